#pragma once
// A picture opened with Plakio from the desktop (the file manager's "Open with", `plakio FILE`) becomes a
// new project with the picture as its background. The file comes from outside and is taken like a photo
// of the library: a regular file of at most `limits::kMaxPhotoFileBytes` that decodes, checked before
// anything changes; otherwise the user gets the photo import's message.
#include "export/export_size.h"
#include "platform/files.h"
#include "platform/picture/image.h"
#include "platform/services.h"

#include <filesystem>
#include <optional>

namespace plakio::gallery {

// Two proportions whose ratio is at most this are one format's: a phone's 4032 x 3024 photo is an
// "Image ad" of 1200 x 900, a 1080 x 1080 picture a "Carousel ad".
inline constexpr double kSameProportions = 1.02;

// The project a picture of `picture` pixels opens as: the ad format of its proportions; else a canvas of
// the picture's own size when both sides lie within what a custom project may be (200 to 4800 pixels);
// else the ad format nearest to its proportions. Nothing for a picture without pixels.
std::optional<exporting::PixelSize> projectSizeForPicture(exporting::PixelSize picture);

struct PictureToOpen {
    Bytes bytes;
    exporting::PixelSize projectSize;
};

// The picture in `file`, checked: an absolute path to a regular file (never a FIFO or a device), at most
// as large as a photo may be, that decodes as PNG or JPEG at the size its project will show it.
// Otherwise nothing, after telling the user with the photo import's alert.
std::optional<PictureToOpen> readPictureToOpen(const std::filesystem::path& file, const ImageCodec& codec,
                                               AlertService& alerts);

} // namespace plakio::gallery
