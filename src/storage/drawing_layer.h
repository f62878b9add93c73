#pragma once
// The record of one layer, as "layers.txt" keeps it.
#include "platform/view/view.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plakio::storage {

inline constexpr const char* kLayerWallpaper = "Wallpaper";
inline constexpr const char* kLayerBrand = "Brand";
inline constexpr const char* kLayerText = "Text";
inline constexpr const char* kLayerExtra = "Extra";

struct KVDrawingLayer {
    bool visible = true;
    // Percent transparent: 0 is opaque.
    std::int32_t transparency = 0;
    std::string layerID;
    std::string layerName;
    // The catalogue artwork the layer's picture came from ("wp1200x628_7"), empty when unknown. Kept in
    // a file of our own ("artwork.txt", storage/artwork_record.h), not in "layers.txt".
    std::string artworkName;
    // Not persisted.
    std::weak_ptr<ImageView> imageView;
    std::weak_ptr<View> view;
    // A text layer's label. Not persisted: the label's file carries the layer's identifier in its name.
    std::weak_ptr<TextStickerView> label;
};

using LayerRef = std::shared_ptr<KVDrawingLayer>;

} // namespace plakio::storage
