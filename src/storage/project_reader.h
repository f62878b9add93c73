#pragma once
// The one way into a project folder. Folders come from anywhere (templates, copies from a phone or a
// colleague, backups), so the editor, the gallery and plakio-cli's list, info and render all read them
// through these guarded readers: regular files directly inside the folder only (no symbolic link, FIFO or
// device), sizes bounded by content_limits.h, and a message that names the file and the cause.
#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/picture/image.h"
#include "platform/picture/lazy_picture.h"
#include "storage/drawing_layer.h"
#include "storage/state_archive.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plakio::storage {

// A layer identifier names three files: itself, itself + ".png" and itself + "Label". It is usable when
// all three are single path components.
bool isUsableLayerIdentifier(std::string_view layerID);
std::string labelFileName(const std::string& layerID);
std::string imageFileName(const std::string& layerID);

// "layers.txt": the layer records, front-most first. Refused (nothing, with the reason in `error`) when
// the file is missing or not a regular file, cannot be decoded, lists more than limits::kMaxLayers layers
// or names a layer whose identifier cannot name its files.
std::optional<std::vector<LayerRef>> readLayerList(const std::filesystem::path& folder, std::string* error);

// A state file (image state or label state). `present` tells whether an entry of that name exists; one
// that exists but is no regular file, or cannot be decoded, gives nothing with the reason in `error`.
std::optional<StateDictionary> readStateFile(const std::filesystem::path& folder, const std::string& name,
                                             bool* present, std::string* error);

// A layer's image, decoded, when its ".png" exists. `pixelBudget` is what the project's images may still
// take together (limits::kMaxProjectImagePixels at the start of a load); the image's pixels are taken
// from it. Nothing with the reason in `error` when the file exists but cannot be used. `wholeFile`
// receives the stamp of the file read when the image holds all of it (not scaled down to the limit).
std::optional<Image> readLayerImage(const std::filesystem::path& folder, const std::string& layerID,
                                    const ImageCodec& codec, std::int64_t& pixelBudget, bool* present,
                                    std::string* error, std::optional<FileStamp>* wholeFile = nullptr);

// A layer's picture for a drawing made once (an export from the files): when its ".png" is one of our own
// banded files within the budget, opened to be decoded as it is drawn, its pixels taken from
// `pixelBudget`; nothing otherwise (readLayerImage then decodes it whole, or says what is wrong).
LazyPictureRef openLazyLayerPicture(const std::filesystem::path& folder, const std::string& layerID,
                                    std::int64_t& pixelBudget);

// "title.txt", when it is a regular file of at most limits::kMaxTitleBytes.
std::optional<std::string> readTitle(const std::filesystem::path& folder);

// The project's pixel size, from the header of "flat.png".
struct FlatCopySize {
    // Only when the header is whole and the canvas within limits::kMaxCanvasPixels a side.
    std::optional<Size> pixels;
    // Why there is no size, for a message; empty when the file is simply missing.
    std::string problem;
    // The header is whole but gives a canvas larger than the product supports.
    bool oversized = false;
};
// `otherEncodings`, when given, reads the size of a flat copy that is not a PNG (only test codecs write
// such files).
FlatCopySize readFlatCopySize(const std::filesystem::path& folder,
                              const ImageCodec* otherEncodings = nullptr);

// Nothing when a canvas of this many pixels can be made; otherwise why not, naming `what` (for example
// "\"flat.png\" gives").
std::optional<std::string> canvasSizeProblem(Size pixels, const std::string& what);

} // namespace plakio::storage
