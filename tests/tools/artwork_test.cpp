// The artwork the build wrote into resources/: every name the catalogue and the screens ask for is
// there at the right pixel size, brand designs keep a transparent margin around real artwork, the
// designs differ from one another, and drawing is deterministic.
#include "artgen.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace plakio::artgen;

namespace {

const QString kResources = QStringLiteral(PLAKIO_RESOURCES_DIR);

QString resource(const QString& fileName) {
    return kResources + QLatin1Char('/') + fileName;
}

// Size from the header alone; invalid when the file is missing or not an image.
QSize sizeOf(const QString& fileName) {
    QImageReader reader(resource(fileName));
    return reader.size();
}

QByteArray bytesOf(const QString& fileName) {
    QFile file(resource(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The smallest rectangle holding every pixel whose alpha is not 0, as the editor trims artwork.
QRect opaqueArea(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A coarse colour signature: the image squeezed to 12 x 12, as 432 channel values.
std::vector<int> signature(const QImage& image) {
    const QImage small = image.convertToFormat(QImage::Format_RGB32)
                             .scaled(12, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<int> values;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const QRgb px = small.pixel(x, y);
            values.insert(values.end(), {qRed(px), qGreen(px), qBlue(px)});
        }
    return values;
}

double meanDifference(const std::vector<int>& a, const std::vector<int>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

double spread(const std::vector<int>& values) {
    double mean = 0;
    for (int v : values)
        mean += v;
    mean /= static_cast<double>(values.size());
    double var = 0;
    for (int v : values)
        var += (v - mean) * (v - mean);
    return std::sqrt(var / static_cast<double>(values.size()));
}

} // namespace

TEST(ArtworkNamesTest, FollowTheCatalogueRules) {
    EXPECT_EQ(wallpaperBaseName(7, 2), "wp1200x628_7");
    EXPECT_EQ(wallpaperBaseName(10, 1), "wp1200x444_10");
    EXPECT_EQ(wallpaperBaseName(3, 3), "wp1200x900_3");
    EXPECT_EQ(wallpaperBaseName(7, 4), "wp_7");
    EXPECT_EQ(wallpaperBaseName(7, 5), "");
    EXPECT_EQ(brandDesignBaseName(272), "brandDesign272");
    EXPECT_EQ(previewBaseName(wallpaperBaseName(7, 4)), "prew-wp_7");
    EXPECT_EQ(previewBaseName(brandDesignBaseName(12)), "prew-brandDesign12");
}

TEST(WallpaperFilesTest, EveryDesignExistsInEveryFormatWithASmallPreview) {
    for (const AdFormat& format : kAdFormats)
        for (int n = 1; n <= kWallpaperCount; ++n) {
            const QString base = wallpaperBaseName(n, format.digit);
            SCOPED_TRACE(base.toStdString());
            EXPECT_EQ(sizeOf(base + ".jpg"), QSize(format.width, format.height));
            const QSize preview = sizeOf(previewBaseName(base) + ".jpg");
            ASSERT_TRUE(preview.isValid());
            EXPECT_EQ(std::max(preview.width(), preview.height()), kPreviewLongSide);
            // Same proportions as the full image, to the pixel.
            EXPECT_NEAR(preview.height(), 1.0 * kPreviewLongSide * format.height / format.width, 1.0);
        }
    // One past the catalogue does not exist: the strip shows 70 numbers, not 71.
    EXPECT_FALSE(sizeOf(wallpaperBaseName(kWallpaperCount + 1, 4) + ".jpg").isValid());
}

TEST(WallpaperFilesTest, DesignsAreNotFlatAndDifferFromEachOther) {
    for (const AdFormat& format : kAdFormats) {
        std::vector<std::vector<int>> signatures;
        for (int n = 1; n <= kWallpaperCount; ++n) {
            const QString name = previewBaseName(wallpaperBaseName(n, format.digit)) + ".jpg";
            const QImage image(resource(name));
            ASSERT_FALSE(image.isNull()) << name.toStdString();
            signatures.push_back(signature(image));
            // A design that drew nothing would be one flat colour.
            EXPECT_GT(spread(signatures.back()), 3.0) << name.toStdString();
        }
        for (std::size_t a = 0; a < signatures.size(); ++a)
            for (std::size_t b = a + 1; b < signatures.size(); ++b)
                EXPECT_GT(meanDifference(signatures[a], signatures[b]), 4.0)
                    << format.prefix << " designs " << a + 1 << " and " << b + 1 << " look alike";
    }
}

TEST(BrandDesignFilesTest, EveryDesignHasArtworkInsideATransparentMargin) {
    std::vector<std::vector<int>> signatures;
    for (int n = 1; n <= kBrandDesignCount; ++n) {
        const QString base = brandDesignBaseName(n);
        SCOPED_TRACE(base.toStdString());
        const QImage image(resource(base + ".png"));
        ASSERT_EQ(image.size(), QSize(kBrandDesignSide, kBrandDesignSide));
        ASSERT_TRUE(image.hasAlphaChannel());
        const QRect area = opaqueArea(image);
        ASSERT_FALSE(area.isEmpty());
        // A margin on every side, so the editor's trim has something to remove...
        EXPECT_GT(area.left(), 0);
        EXPECT_GT(area.top(), 0);
        EXPECT_LT(area.right(), kBrandDesignSide - 1);
        EXPECT_LT(area.bottom(), kBrandDesignSide - 1);
        // ...and real artwork inside it.
        EXPECT_GT(area.width() * area.height(), kBrandDesignSide * kBrandDesignSide / 8);
        const QSize preview = sizeOf(previewBaseName(base) + ".jpg");
        EXPECT_EQ(preview, QSize(kPreviewLongSide, kPreviewLongSide));
        signatures.push_back(signature(makePreview(image, 96)));
    }
    EXPECT_FALSE(QFile::exists(resource(brandDesignBaseName(kBrandDesignCount + 1) + ".png")));
    for (std::size_t a = 0; a < signatures.size(); ++a)
        for (std::size_t b = a + 1; b < signatures.size(); ++b)
            EXPECT_GT(meanDifference(signatures[a], signatures[b]), 2.0)
                << "brand designs " << a + 1 << " and " << b + 1 << " look alike";
}

TEST(InterfacePictureFilesTest, EveryNamedPictureExistsAtEachScale) {
    const char* const names[] = {
        // tabs
        "MemeWallpaper-mini", "MemeWallpaper-mini-active", "MemeIcon-mini", "MemeIcon-mini-active",
        "EmojiText-mini", "EmojiText-mini-active", "save-mini", "save-mini-active",
        // editor menu and tools
        "exit", "export", "saveImage", "redo", "undo", "layerBack", "layerFront", "defaultColor", "Pen-icon",
        "paint-brush-mini", "eraser-mini",
        // text styling
        "text_align_left", "text_align_left_inactive", "text_align_center", "text_align_center_inactive",
        "text_align_right", "text_align_right_inactive", "text_underline_none",
        "text_underline_none_inactive", "text_underline_single", "text_underline_single_inactive",
        "text_underline_thick", "text_underline_double", "text_underline_double_inactive",
        // layers panel, tour, import and export
        "eyeVisable", "eyeHidden", "activeLayerIndicator", "handIcon", "handIconTouch", "handIconMove",
        "importIcon", "exportIcon", "jpegExport", "pngExport", "pdfExport", "customExport", "iconExport",
        // catalogue side panel, gallery, bars
        "brandWallpaper_colorPicker", "brandWallpaper_clearColor", "brandWallpaper_import", "Blueprint0",
        "tab", "tabPRO", "transparent-checkerboard"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QImage plain(resource(QString::fromLatin1(name) + ".png"));
        ASSERT_FALSE(plain.isNull());
        EXPECT_FALSE(opaqueArea(plain).isEmpty());
        const QSize x2 = sizeOf(QString::fromLatin1(name) + "@2x.png");
        const QSize x3 = sizeOf(QString::fromLatin1(name) + "@3x.png");
        ASSERT_TRUE(x2.isValid());
        ASSERT_TRUE(x3.isValid());
        // @3x is half as large again as @2x.
        EXPECT_NEAR(x3.width(), x2.width() * 1.5, 1.0);
        EXPECT_NEAR(x3.height(), x2.height() * 1.5, 1.0);
    }
}

TEST(InterfacePictureFilesTest, CheckerboardIsARepeatingGreyAndWhiteTile) {
    const QImage tile =
        QImage(resource("transparent-checkerboard.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(tile.isNull());
    const int half = tile.width() / 2;
    ASSERT_EQ(tile.width(), tile.height());
    EXPECT_EQ(tile.pixel(0, 0), tile.pixel(half, half));
    EXPECT_EQ(tile.pixel(half, 0), tile.pixel(0, half));
    EXPECT_NE(tile.pixel(0, 0), tile.pixel(half, 0));
    EXPECT_EQ(qRed(tile.pixel(0, 0)), qGreen(tile.pixel(0, 0))); // grey, not tinted
}

TEST(ArtworkDeterminismTest, DrawingTwiceGivesTheSameBytesAsTheBuild) {
    struct Case {
        int number;
        int digit;
    };
    for (const Case& c : {Case{7, 2}, Case{14, 4}, Case{45, 1}, Case{70, 3}}) {
        const QString base = wallpaperBaseName(c.number, c.digit);
        SCOPED_TRACE(base.toStdString());
        const QByteArray first = encodeJpeg(renderWallpaper(c.number, c.digit));
        EXPECT_EQ(first, encodeJpeg(renderWallpaper(c.number, c.digit)));
        // The build drew it on another thread, among hundreds of others: still the same bytes.
        EXPECT_EQ(first, bytesOf(base + ".jpg"));
    }
    for (int n : {1, 12, 136, 272}) {
        const QString base = brandDesignBaseName(n);
        SCOPED_TRACE(base.toStdString());
        const QByteArray first = encodePng(renderBrandDesign(n));
        EXPECT_EQ(first, encodePng(renderBrandDesign(n)));
        EXPECT_EQ(first, bytesOf(base + ".png"));
    }
}

TEST(ArtworkDeterminismTest, WallpapersAreComposedForTheirFormatNotStretched) {
    // Squeezing the square design into the widest format must not give the widest design.
    int recomposed = 0;
    for (int n = 1; n <= kWallpaperCount; ++n) {
        const QImage square = QImage(resource(wallpaperBaseName(n, 4) + ".jpg"));
        const QImage wide = QImage(resource(wallpaperBaseName(n, 1) + ".jpg"));
        ASSERT_FALSE(square.isNull());
        ASSERT_FALSE(wide.isNull());
        const QImage stretched = square.scaled(wide.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (meanDifference(signature(stretched), signature(wide)) > 6.0) ++recomposed;
    }
    // The softest designs (glows, gradients) may look alike either way; the others must not.
    EXPECT_GT(recomposed, kWallpaperCount * 2 / 3);
}
