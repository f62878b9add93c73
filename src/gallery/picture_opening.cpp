/*
 * Turns a picture file into a new project's bytes and size. projectSizeForPicture matches the
 * picture's proportions against the ad format table. readPictureToOpen reads the file under the
 * photo size limit, asks the codec for its pixel size, picks the project size from that, and then
 * decodes the whole picture before returning it. Every failure on that path ends in one log line
 * and the photo import's error alert, and returns nothing.
 */
#include "gallery/picture_opening.h"

#include "content/content_placement.h"
#include "formats/ad_format_table.h"
#include "platform/content_limits.h"
#include "platform/log.h"

#include <cmath>
#include <limits>

namespace plakio::gallery {

namespace {

// How far apart two proportions are, the same either way round.
double proportionDistance(double w1, double h1, double w2, double h2) {
    // The log of the ratio of ratios is symmetric: 2:1 against 1:1 and 1:1 against 2:1 both give
    // about 0.693, and equal proportions give 0.
    return std::abs(std::log((w1 / h1) / (w2 / h2)));
}

bool withinCustomSizes(std::uint64_t side) {
    return side >= exporting::kSmallestSide && side <= exporting::kLargestSide;
}

void sayUnreadable(AlertService& alerts) {
    AlertRequest alert;
    alert.title = content::kPhotoErrorTitle;
    alert.message = content::kPhotoUnreadableMessage;
    alert.style = AlertStyle::Error;
    alert.actions.push_back({content::kContentErrorButton, AlertActionStyle::Cancel, {}});
    alerts.show(std::move(alert));
}

} // namespace

std::optional<exporting::PixelSize> projectSizeForPicture(exporting::PixelSize picture) {
    if (picture.width == 0 || picture.height == 0) return std::nullopt;
    const auto w = static_cast<double>(picture.width);
    const auto h = static_cast<double>(picture.height);
    const formats::AdFormat* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const formats::AdFormat& format : formats::kAdFormats) {
        const double distance = proportionDistance(w, h, format.width, format.height);
        // Strict less-than keeps the first format in table order when two formats are equally
        // near.
        if (distance < nearestDistance) {
            nearest = &format;
            nearestDistance = distance;
        }
    }
    const auto formatSize = [](const formats::AdFormat& format) {
        return exporting::PixelSize{static_cast<std::uint64_t>(format.width),
                                    static_cast<std::uint64_t>(format.height)};
    };
    // Comparing in logs keeps the threshold symmetric: a distance of at most ln 1.02, about
    // 0.0198, accepts proportions from 1/1.02 to 1.02 times the format's.
    if (nearest && nearestDistance <= std::log(kSameProportions)) return formatSize(*nearest);
    // A picture that matches no format keeps its own size when both sides lie within the custom
    // limits. Otherwise it falls back to the nearest format, however far away that is.
    if (withinCustomSizes(picture.width) && withinCustomSizes(picture.height)) return picture;
    if (nearest) return formatSize(*nearest);
    return std::nullopt;
}

std::optional<PictureToOpen> readPictureToOpen(const std::filesystem::path& file, const ImageCodec& codec,
                                               AlertService& alerts) {
    std::optional<PictureToOpen> picture;
    // Relative paths mean nothing to a process started elsewhere; the starting program makes them absolute.
    if (file.is_absolute()) {
        if (std::optional<Bytes> bytes = readFile(file, limits::kMaxPhotoFileBytes)) {
            const std::optional<Size> pixels = codec.pixelSize(*bytes);
            std::optional<exporting::PixelSize> project;
            // Sizes under one pixel are refused here, before the conversion to integers.
            if (pixels && pixels->width >= 1 && pixels->height >= 1)
                project = projectSizeForPicture({limits::toInteger<std::uint64_t>(pixels->width),
                                                 limits::toInteger<std::uint64_t>(pixels->height)});
            // Decoded once here, as the import will, so that a damaged file never opens an empty project.
            if (project) {
                const Size canvas{static_cast<double>(project->width), static_cast<double>(project->height)};
                // The decode budget follows the project canvas, not the picture, so the check
                // decodes at the size the project will show.
                const std::optional<Image> decoded = codec.decode(*bytes, content::photoDecodeBudget(canvas));
                if (decoded && !decoded->isNull()) picture = PictureToOpen{std::move(*bytes), *project};
            }
        }
    }
    // A relative path, an unreadable or oversized file, an unknown size and a failed decode all
    // arrive here the same way.
    if (!picture) {
        plakioLog("Picture not opened");
        sayUnreadable(alerts);
    }
    return picture;
}

} // namespace plakio::gallery
