#pragma once
// What the editor benchmarks share: a delegate that only answers the project's size.
#include "editor/drawing_view_controller.h"

#include <string>

namespace plakio::bench {

class FixedSizeDelegate final : public editor::KVDrawingViewControllerDelegate {
  public:
    FixedSizeDelegate(unsigned long width, unsigned long height) : width_(width), height_(height) {}
    void viewControllerDidSaveDrawing(editor::KVDrawingViewController&) override {}
    void viewControllerDidCancelDrawing(editor::KVDrawingViewController&) override {}
    void viewControllerDidDeleteDrawing(editor::KVDrawingViewController&) override {}
    void didPickTool(editor::KVDrawingViewController&, const std::string&) override {}
    unsigned long projectWidthValue() const override { return width_; }
    void setProjectWidthValue(unsigned long) override {}
    unsigned long projectHeightValue() const override { return height_; }
    void setProjectHeightValue(unsigned long) override {}

  private:
    unsigned long width_;
    unsigned long height_;
};

} // namespace plakio::bench
