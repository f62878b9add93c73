/*
 * Builds a new canvas whose layer container has the source container's size, and carries over the
 * canvas colours, the two background flags and the title. It then clones each image and text
 * sticker view of the container in order, remembering which copy belongs to which original. The
 * layer records and the label list are rebuilt through that map, so they point only at the copies.
 */
#include "relayout/canvas_copy.h"

#include <map>

namespace plakio::relayout {

using namespace plakio::storage;

namespace {

// Tree links are untouched; the caller attaches the copy.
void copyViewProperties(const View& from, View& to) {
    to.setBounds(from.bounds());
    to.setCenter(from.center());
    to.setTransform(from.transform());
    to.setAlpha(from.alpha());
    to.setHidden(from.isHidden());
    to.setTag(from.tag());
    to.setUserInteractionEnabled(from.isUserInteractionEnabled());
    to.setClipsToBounds(from.clipsToBounds());
    to.setBackgroundColor(from.backgroundColor());
    to.setBorderWidth(from.borderWidth());
    to.setBorderColor(from.borderColor());
    to.layerShadow() = from.layerShadow();
}

std::shared_ptr<ImageView> copyImageView(const ImageView& from) {
    auto to = std::make_shared<ImageView>();
    copyViewProperties(from, *to);
    // Each setter clears the other picture, so the copy holds either the lazy picture or the
    // image, never both.
    if (from.lazyPicture())
        to->setLazyPicture(from.lazyPicture());
    else
        to->setImage(from.image());
    return to;
}

std::shared_ptr<TextStickerView> copySticker(const TextStickerView& from) {
    auto to = std::make_shared<TextStickerView>();
    copyViewProperties(from, *to);
    const LabelView& a = from.label();
    LabelView& b = to->label();
    // This overwrites the label geometry that the new sticker's constructor set.
    copyViewProperties(a, b);
    b.text = a.text;
    b.font = a.font;
    b.textColor = a.textColor;
    b.strokeColor = a.strokeColor;
    b.strokeWidth = a.strokeWidth;
    b.underlineStyle = a.underlineStyle;
    b.alignment = a.alignment;
    b.textShadow = a.textShadow;
    return to;
}

} // namespace

DrawingCanvas copyOf(const DrawingCanvas& source) {
    DrawingCanvas copy = DrawingCanvas::withSize(source.layersView->bounds().size);
    copy.setCanvasColor(source.canvasColor());
    copy.canvasView->setBackgroundColor(source.canvasView->backgroundColor());
    copy.setUpBackgroundColor = source.setUpBackgroundColor;
    copy.userDidChangeBackgroundColor = source.userDidChangeBackgroundColor;
    copy.drawingTitle = source.drawingTitle;

    // Each view of the container copied once, in the container's order; the records point at the copies.
    std::map<const View*, std::shared_ptr<View>> copies;
    for (const auto& view : source.layersView->subviews()) {
        std::shared_ptr<View> made;
        // Views of any other kind are skipped, so they are absent from the copy and no record can
        // point at them.
        if (view->kind() == View::Kind::Image)
            made = copyImageView(static_cast<const ImageView&>(*view));
        else if (view->kind() == View::Kind::TextSticker)
            made = copySticker(static_cast<const TextStickerView&>(*view));
        else
            continue;
        copy.layersView->addSubview(made);
        copies[view.get()] = made;
    }
    // Yields nothing for an expired view or for one that is not in the container, so a record
    // pointing outside the container gets an empty field.
    auto copied = [&](const auto& weak) -> std::shared_ptr<View> {
        const auto view = weak.lock();
        if (!view) return nullptr;
        const auto it = copies.find(view.get());
        return it == copies.end() ? nullptr : it->second;
    };
    for (const auto& layer : source.layers) {
        // Null records are dropped rather than copied.
        if (!layer) continue;
        auto record = std::make_shared<KVDrawingLayer>();
        record->visible = layer->visible;
        record->transparency = layer->transparency;
        record->layerID = layer->layerID;
        record->layerName = layer->layerName;
        record->artworkName = layer->artworkName;
        // A copy is made by the same kind() branch as its source, which decides the cast.
        if (auto view = copied(layer->imageView))
            record->imageView = std::static_pointer_cast<ImageView>(view);
        if (auto view = copied(layer->label)) record->label = std::static_pointer_cast<TextStickerView>(view);
        if (auto view = copied(layer->view)) record->view = view;
        copy.layers.push_back(std::move(record));
    }
    // Labels whose views are not in the container are left out of the copy's list.
    for (const auto& label : source.labels)
        if (auto view = copied(std::weak_ptr<TextStickerView>(label)))
            copy.labels.push_back(std::static_pointer_cast<TextStickerView>(view));
    return copy;
}

} // namespace plakio::relayout
