/*
 * Guarded readers for a project folder's files: the layer list, per-layer state files and images,
 * the title, and the flat copy's pixel size. Every read goes through readFileInFolder or its
 * head-and-tail variant, with a size cap from content_limits. Failures become messages that quote
 * the file name and give the cause. readLayerImage and openLazyLayerPicture draw from one
 * caller-held pixel budget, so a load's images stay within a total. Layer identifiers are checked
 * in readLayerList before they build file names.
 */
#include "storage/project_reader.h"

#include "platform/content_limits.h"
#include "platform/picture/codecs/png_lazy.h"
#include "storage/flat_copy.h"
#include "storage/project_store.h"

#include <cmath>
#include <cstdio>

namespace plakio::storage {

namespace fs = std::filesystem;

namespace {

std::string quoteName(const std::string& name) {
    return "\"" + name + "\"";
}

// `"NAME" is not a regular file`, and so on.
std::string fileProblemMessage(const std::string& name, FileProblem problem) {
    return quoteName(name) + " " + describe(problem);
}

std::string pixelsText(Size pixels) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.0f x %.0f pixels", pixels.width, pixels.height);
    return buf;
}

} // namespace

// Example: layer "ab12" names "ab12Label" and "ab12.png".
std::string labelFileName(const std::string& layerID) {
    return layerID + "Label";
}

std::string imageFileName(const std::string& layerID) {
    return layerID + ".png";
}

// The derived names are checked as well, since each one is opened inside the folder.
bool isUsableLayerIdentifier(std::string_view layerID) {
    const std::string id(layerID);
    return isSafePathComponent(id) && isSafePathComponent(labelFileName(id)) &&
           isSafePathComponent(imageFileName(id));
}

std::optional<std::vector<LayerRef>> readLayerList(const fs::path& folder, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<std::vector<LayerRef>> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    FileProblem problem = FileProblem::None;
    // On failure, problem says why (missing, not a regular file, too large, and so on) for the
    // message.
    const auto bytes = readFileInFolder(folder, kLayersFileName, limits::kMaxLayerListBytes, &problem);
    if (!bytes) return fail(fileProblemMessage(kLayersFileName, problem));
    std::string why;
    // The decoder receives the layer cap, so an over-long list is refused as damaged.
    auto layers = unarchiveLayerList(*bytes, &why, limits::kMaxLayers);
    if (!layers) return fail(quoteName(kLayersFileName) + " is damaged: " + why);
    // One unusable identifier refuses the whole list; the layer is not skipped.
    for (const auto& layer : *layers) {
        if (!isUsableLayerIdentifier(layer->layerID)) {
            // Shown as JSON would quote it, so that a control character or a slash is visible.
            std::string shown = layer->layerID.substr(0, 64);
            for (char& c : shown)
                if (static_cast<unsigned char>(c) < 0x20) c = '?';
            return fail(quoteName(kLayersFileName) + " names a layer with an unusable identifier " +
                        quoteName(shown));
        }
    }
    return layers;
}

// present is always written, so it must not be null; error is filled only when non-null. A missing
// file gives nothing, with present false and no error.
std::optional<StateDictionary> readStateFile(const fs::path& folder, const std::string& name, bool* present,
                                             std::string* error) {
    *present = entryKindInFolder(folder, name) != EntryKind::Missing;
    if (!*present) return std::nullopt;
    FileProblem problem = FileProblem::None;
    const auto bytes = readFileInFolder(folder, name, limits::kMaxStateFileBytes, &problem);
    if (!bytes) {
        if (error) *error = fileProblemMessage(name, problem) + ".";
        return std::nullopt;
    }
    std::string why;
    auto d = unarchiveStateDictionary(*bytes, &why);
    // The decoder's reason is appended only when it gave one.
    if (!d && error) *error = quoteName(name) + " is damaged" + (why.empty() ? "" : ": " + why);
    return d;
}

// Gives nullptr when the file cannot be opened, is larger than kMaxLayerImageBytes, or the codec
// declines. The budget is reduced only when a picture comes back.
LazyPictureRef openLazyLayerPicture(const fs::path& folder, const std::string& layerID, std::int64_t& pixelBudget) {
    auto file = FileReader::openInFolder(folder, imageFileName(layerID));
    if (!file || file->size() > limits::kMaxLayerImageBytes) return nullptr;
    auto picture = codecs::openLazyPng(std::move(*file), std::min(kDefaultMaxDecodePixels, pixelBudget));
    // The product is taken in 64 bits so that large dimensions cannot overflow.
    if (picture) pixelBudget -= static_cast<std::int64_t>(picture->width()) * picture->height();
    return picture;
}

std::optional<Image> readLayerImage(const fs::path& folder, const std::string& layerID,
                                    const ImageCodec& codec, std::int64_t& pixelBudget, bool* present,
                                    std::string* error, std::optional<FileStamp>* wholeFile) {
    // Reset first, so that a failure never leaves a stamp behind from an earlier call.
    if (wholeFile) wholeFile->reset();
    const std::string name = imageFileName(layerID);
    *present = entryKindInFolder(folder, name) != EntryKind::Missing;
    if (!*present) return std::nullopt;
    auto fail = [&](std::string message) -> std::optional<Image> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    FileProblem problem = FileProblem::None;
    FileStamp stamp;
    const auto bytes = readFileInFolder(folder, name, limits::kMaxLayerImageBytes, &problem, &stamp);
    if (!bytes) return fail(quoteName(name) + " could not be read: it " + describe(problem));
    // Images larger than the decode limit come out scaled down to it: that is what they will cost.
    const auto size = codec.pixelSize(*bytes);
    // Example: a header of 10000 x 10000 counts as min(1e8, kDefaultMaxDecodePixels) pixels, and
    // is refused before decoding if that exceeds the remaining budget. An unreadable header skips
    // this check and leaves the limit to the decoder.
    if (size) {
        const double pixels =
            std::min(size->width * size->height, static_cast<double>(kDefaultMaxDecodePixels));
        if (pixels > static_cast<double>(pixelBudget))
            return fail(quoteName(name) + " could not be read: the project's images would take more than " +
                        std::to_string(limits::kMaxProjectImagePixels / (1024 * 1024)) + " million pixels");
    }
    CodecError codecError;
    auto image = codec.decode(*bytes, std::min(kDefaultMaxDecodePixels, pixelBudget), &codecError);
    if (!image) return fail(quoteName(name) + " could not be read: " + codecError.message);
    // The budget loses the pixels actually decoded, which may be fewer than the header gives.
    pixelBudget -= static_cast<std::int64_t>(image->width) * image->height;
    // The stamp is kept only when the decoded size equals the header size, meaning the image was
    // not scaled down.
    if (wholeFile && size && size->width == image->width && size->height == image->height) *wholeFile = stamp;
    return image;
}

// Any failure gives nothing, with no reason. The bytes are taken as they are, with no check of
// their encoding.
std::optional<std::string> readTitle(const fs::path& folder) {
    auto bytes = readFileInFolder(folder, kTitleFileName, limits::kMaxTitleBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Each side is compared on its own: a canvas exactly at the limit on both sides passes, and one
// pixel over on either side fails.
std::optional<std::string> canvasSizeProblem(Size pixels, const std::string& what) {
    const double side = limits::kMaxCanvasPixels;
    if (pixels.width <= side && pixels.height <= side) return std::nullopt;
    return what + " " + pixelsText(pixels) + "; a canvas is at most " +
           std::to_string(limits::kMaxCanvasPixels) + " pixels a side";
}

// Only the head and tail bytes are read first. The whole file, up to kMaxFlatCopyBytes, is read
// only when those give no size and otherEncodings is given.
FlatCopySize readFlatCopySize(const fs::path& folder, const ImageCodec* otherEncodings) {
    FlatCopySize out;
    FileProblem problem = FileProblem::None;
    const auto ends =
        readFileEndsInFolder(folder, kFlatFileName, kFlatCopyHeadBytes, kFlatCopyTailBytes, &problem);
    if (!ends) {
        // A missing flat copy is no error: problem stays empty and pixels unset.
        if (problem != FileProblem::Missing) out.problem = fileProblemMessage(kFlatFileName, problem);
        return out;
    }
    std::optional<Size> size = flatCopyPixelSize(*ends);
    if (!size && otherEncodings)
        if (auto bytes = readFileInFolder(folder, kFlatFileName, limits::kMaxFlatCopyBytes))
            size = otherEncodings->pixelSize(*bytes);
    if (!size) {
        out.problem = quoteName(kFlatFileName) + " is damaged";
        return out;
    }
    // oversized separates a canvas that is too large from a damaged header, which sets only
    // problem.
    if (auto tooLarge = canvasSizeProblem(*size, quoteName(kFlatFileName) + " gives")) {
        out.problem = *tooLarge;
        out.oversized = true;
        return out;
    }
    out.pixels = size;
    return out;
}

} // namespace plakio::storage
