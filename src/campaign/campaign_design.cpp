/*
 * Fills a design from table rows. The constructor records each label whose text has placeholders,
 * and each picture layer whose name marks a placeholder and whose view is still alive, together
 * with the designed text, image and lazy picture. placeholders and missingFrom check the names
 * against a table's columns. fill rewrites the recorded labels and views from one row, always
 * starting from the saved designs, so a previous row's values never carry over.
 */
#include "campaign/campaign_design.h"

#include "campaign/cover_fit.h"
#include "campaign/placeholders.h"
#include "platform/content_limits.h"

#include <algorithm>

namespace plakio::campaign {

namespace {

void addOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

} // namespace

CampaignDesign::CampaignDesign(storage::DrawingCanvas& canvas) {
    for (const auto& label : canvas.labels) {
        // Labels without placeholders are not recorded, so fill never touches them.
        if (label && !placeholderNames(label->label().text).empty())
            texts_.push_back({label, label->label().text});
    }
    // Back to front, as the layers are drawn.
    for (auto it = canvas.layers.rbegin(); it != canvas.layers.rend(); ++it) {
        const auto& layer = *it;
        if (!layer) continue;
        auto name = pictureLayerPlaceholder(layer->layerName);
        // The layer holds its view weakly, and a layer whose view is gone is skipped.
        auto view = layer->imageView.lock();
        // The designed image and lazy picture are kept so that an empty cell can restore them.
        if (name && view) pictures_.push_back({view, *name, view->image(), view->lazyPicture()});
    }
}

std::vector<std::string> CampaignDesign::placeholders() const {
    std::vector<std::string> names;
    for (const auto& slot : texts_)
        for (const std::string& name : placeholderNames(slot.text))
            addOnce(names, name);
    for (const auto& slot : pictures_)
        addOnce(names, slot.column);
    return names;
}

std::vector<std::string> CampaignDesign::missingFrom(const std::vector<std::string>& columns) const {
    std::vector<std::string> missing;
    for (const std::string& name : placeholders())
        if (std::find(columns.begin(), columns.end(), name) == columns.end()) missing.push_back(name);
    return missing;
}

std::optional<std::string> CampaignDesign::fill(const std::vector<std::string>& columns,
                                                const std::vector<std::string>& cells,
                                                const RowPictures& pictures) {
    // Maps a column name to its cell. An unknown column gives nothing, and a row shorter than the
    // column list gives empty text; for example, columns {name, city} with cells {"Ana"} give ""
    // for city.
    auto cell = [&](std::string_view name) -> std::optional<std::string_view> {
        const auto it = std::find(columns.begin(), columns.end(), name);
        if (it == columns.end()) return std::nullopt;
        const auto index = static_cast<std::size_t>(it - columns.begin());
        if (index >= cells.size()) return std::string_view();
        return std::string_view(cells[index]);
    };
    for (auto& slot : texts_) {
        // Substitution works on the designed text, not on the label's current text, which holds
        // the previous row.
        Substituted filled = substitute(slot.text, cell);
        if (!filled.missing.empty()) return "the table has no column \"" + filled.missing.front() + "\"";
        // The size check runs before the label is written, so an over-long result leaves this
        // label as it was.
        if (filled.text.size() > limits::kMaxLabelTextBytes)
            return "a label's text would be " + std::to_string(filled.text.size()) +
                   " bytes, over the limit of " + std::to_string(limits::kMaxLabelTextBytes);
        slot.label->label().text = std::move(filled.text);
    }
    for (auto& slot : pictures_) {
        const auto value = cell(slot.column);
        if (!value) return "the table has no column \"" + slot.column + "\"";
        // An empty cell keeps the design's own picture.
        if (value->empty()) {
            // When restoring, a lazy picture takes precedence over the stored image.
            if (slot.lazy)
                slot.view->setLazyPicture(slot.lazy);
            else
                slot.view->setImage(slot.image);
            continue;
        }
        auto loaded = pictures.load(*value);
        if (auto* problem = std::get_if<PictureProblem>(&loaded)) return problem->message;
        const Image& picture = std::get<Image>(loaded);
        // The loaded picture is cropped to the proportions of the view's bounds at the time of the
        // fill.
        slot.view->setImage(
            std::make_shared<const Image>(coveringPicture(picture, slot.view->bounds().size)));
    }
    return std::nullopt;
}

} // namespace plakio::campaign
