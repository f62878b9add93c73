#pragma once
// A loaded design filled from one table row after another: the labels' texts with their placeholders
// replaced (their styling untouched) and each picture layer's picture replaced by the row's, fitted to
// cover the layer's box. The design's own texts and pictures are kept, so every row starts from them.
#include "campaign/row_pictures.h"
#include "storage/drawing_canvas.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plakio::campaign {

class CampaignDesign {
  public:
    // `canvas` must outlive this object, which changes its labels and pictures.
    explicit CampaignDesign(storage::DrawingCanvas& canvas);

    // Every placeholder of the design, each once: the labels' (back to front), then the picture layers'.
    std::vector<std::string> placeholders() const;
    // Those placeholders that name none of `columns`.
    std::vector<std::string> missingFrom(const std::vector<std::string>& columns) const;

    // Puts the row into the design. Nothing on success; the reason the row cannot be made otherwise (the
    // design is then partly filled and the next fill starts afresh).
    std::optional<std::string> fill(const std::vector<std::string>& columns,
                                    const std::vector<std::string>& cells, const RowPictures& pictures);

  private:
    struct TextSlot {
        std::shared_ptr<TextStickerView> label;
        std::string text; // as designed
    };
    struct PictureSlot {
        std::shared_ptr<ImageView> view;
        std::string column;
        ImageRef image; // as designed
        LazyPictureRef lazy;
    };
    std::vector<TextSlot> texts_;
    std::vector<PictureSlot> pictures_;
};

} // namespace plakio::campaign
