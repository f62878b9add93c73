/*
 * A project editor delegate that always reports the width and height given to its constructor, for
 * benchmarks that need a fixed project size. It ignores save, cancel, delete and tool callbacks.
 * Requests to set the size are dropped too, so the reported size never changes.
 */
#pragma once
// What the editor benchmarks share: a delegate that only answers the project's size.
#include "editor/project_editor.h"

#include <string>

namespace plakio::bench {

class FixedSizeDelegate final : public editor::ProjectEditorDelegate {
  public:
    FixedSizeDelegate(unsigned long width, unsigned long height) : width_(width), height_(height) {}
    void editorDidSave(editor::ProjectEditor&) override {}
    void editorDidCancel(editor::ProjectEditor&) override {}
    void editorDidDelete(editor::ProjectEditor&) override {}
    void didPickTool(editor::ProjectEditor&, const std::string&) override {}
    unsigned long projectWidthValue() const override { return width_; }
    void setProjectWidthValue(unsigned long) override {}
    unsigned long projectHeightValue() const override { return height_; }
    void setProjectHeightValue(unsigned long) override {}

  private:
    unsigned long width_;
    unsigned long height_;
};

} // namespace plakio::bench
