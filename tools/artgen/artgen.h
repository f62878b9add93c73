#pragma once
// The application's artwork, drawn by code: the wallpapers of the four ad formats, the brand designs,
// their previews and the pictures of the screens. Everything is a pure function of the design number,
// so a build always produces the same files and a template generator can draw the same artwork.
//
// Text is drawn with the installed fonts, so a QGuiApplication must exist before any of these run.
// The functions may be called from several threads at once.
#include "formats/ad_format_table.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace plakio::artgen {

struct AdFormat {
    int digit;
    int width;
    int height;
    const char* prefix;
};

// The ad formats of the formats' table in the order of their format digits, from 1 up.
inline constexpr auto kAdFormats = [] {
    std::array<AdFormat, formats::kAdFormats.size()> out{};
    const auto byDigit = formats::formatsByDigit();
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {byDigit[i]->digit, byDigit[i]->width, byDigit[i]->height, byDigit[i]->wallpaperPrefix};
    return out;
}();

inline constexpr int kWallpaperCount = 70;
inline constexpr int kBrandDesignCount = 272;
inline constexpr int kBrandDesignSide = 600;
// Previews are this long on their longer side.
inline constexpr int kPreviewLongSide = 300;
inline constexpr int kJpegQuality = 88;

// Nothing (a null pointer) for a digit no format has.
const AdFormat* adFormat(int formatDigit);

// Resource base names, without the file type.
QString wallpaperBaseName(int number, int formatDigit); // wp1200x628_7
QString brandDesignBaseName(int number);                // brandDesign12
QString previewBaseName(const QString& baseName);       // prew-wp1200x628_7

// Wallpaper `number` (1 to 70) composed for the format's pixel size (opaque).
QImage renderWallpaper(int number, int formatDigit);
// The same design composed for any size (at least 16 x 16), for templates of other proportions.
QImage renderWallpaper(int number, QSize size);

// Brand design `number` (1 to 272) on a transparent square of kBrandDesignSide pixels, with a
// transparent margin around the artwork.
QImage renderBrandDesign(int number);

// A preview at most kPreviewLongSide long, flattened onto white when the image has transparency.
QImage makePreview(const QImage& image, int longSide = kPreviewLongSide);

// The sound of the size alerts ("right_answer.wav"): a short rising chime, 16-bit mono WAV.
inline constexpr const char* kChimeSoundName = "right_answer.wav";
QByteArray renderChimeSound();

QByteArray encodeJpeg(const QImage& image, int quality = kJpegQuality);
QByteArray encodePng(const QImage& image);

struct NamedPicture {
    QString fileName; // with ".png", and "@2x"/"@3x" for the larger renderings
    QImage image;
};

// The pictures of the screens: every SVG source `<name>.svg` of `svgDirectory` rendered as "<name>.png"
// at twice its nominal size and as "<name>@2x.png" and "<name>@3x.png", plus the pictures drawn by code
// (the transparent checkerboard tile). Unreadable sources are reported in `errors`.
std::vector<NamedPicture> renderInterfacePictures(const QString& svgDirectory, QStringList* errors);

// One image of all previews in a grid, for people to judge the catalogue, followed by the interface
// pictures (their plain renderings) on a grey ground so that white forms show.
QImage renderContactSheet(const std::vector<QImage>& wallpaperPreviews,
                          const std::vector<QImage>& brandPreviews,
                          const std::vector<QImage>& interfacePictures = {});

} // namespace plakio::artgen
