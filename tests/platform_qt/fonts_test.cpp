/*
 * Tests how font names resolve to installed faces under Qt. Platform PostScript names map to
 * compatible families, installed families are found under their PostScript names, and unknown
 * names fall back to a face of the same kind with the weight and slant the name asks for. The font
 * library reports which face stands in for a missing one. Further tests render each offered font
 * to show it is installed, drawn from its own outlines and distinct from every other offered font,
 * write a sheet of them to the test output directory, and check that emoji have outline glyphs.
 */
#include "platform/qt/qt_codec.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_renderer.h"
#include "platform/view/view.h"
#include "text/font_catalogue.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QPainterPath>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <filesystem>

using namespace plakio;

namespace {

// Qt names a family that several foundries make with the foundry: "Nimbus Sans [urw]".
std::string withoutFoundry(const QString& family) {
    // The foundry is stripped only when " [" appears after index 0; a family without it is
    // returned unchanged.
    const qsizetype bracket = family.indexOf(QLatin1String(" ["));
    return (bracket > 0 ? family.left(bracket) : family).toStdString();
}

struct Expected {
    const char* name;
    const char* family;
    int weight;
    bool italic;
    bool substituted;
};

void expectFace(const Expected& c) {
    const qt::FontFace face = qt::resolveFontFace(c.name);
    EXPECT_EQ(face.family.toStdString(), c.family) << c.name;
    EXPECT_EQ(face.weight, c.weight) << c.name;
    EXPECT_EQ(face.italic, c.italic) << c.name;
    EXPECT_EQ(face.substituted, c.substituted) << c.name;
}

// A label of one line in the face of `name`, black on nothing.
Image specimen(const std::string& name, const std::string& text, double scale = 1) {
    // The 420 x 80 sticker with 44-point text gives every specimen the same pixel grid, so
    // specimens can be compared pixel by pixel.
    auto s = std::make_shared<TextStickerView>(Rect::make(0, 0, 420, 80));
    s->label().text = text;
    s->label().font = Font{name, 44};
    s->label().alignment = kTextAlignLeft;
    return qt::QtRenderer().render(*s, {scale, false, std::nullopt});
}

std::vector<bool> inked(const Image& img) {
    std::vector<bool> out(img.pixels.size());
    for (size_t i = 0; i < img.pixels.size(); ++i)
        out[i] = (img.pixels[i] >> 24) > 128;
    return out;
}

} // namespace

// Every name here must resolve without substitution. Weights use the 100 to 900 scale, with 400 as
// regular and 700 as bold.
TEST(QtFonts, PlatformNamesResolveToMetricCompatibleFaces) {
    for (const Expected& c : {
             Expected{"Helvetica", "Nimbus Sans", 400, false, false},
             Expected{"Helvetica-BoldOblique", "Nimbus Sans", 700, true, false},
             Expected{"Helvetica-Narrow-Bold", "Nimbus Sans Narrow", 700, false, false},
             Expected{"Arial-BoldMT", "Liberation Sans", 700, false, false},
             Expected{"ArialMT", "Liberation Sans", 400, false, false},
             Expected{"TimesNewRomanPS-ItalicMT", "Liberation Serif", 400, true, false},
             Expected{"Times-Roman", "Nimbus Roman", 400, false, false},
             Expected{"Times-BoldItalic", "Nimbus Roman", 700, true, false},
             Expected{"Courier-Bold", "Nimbus Mono PS", 700, false, false},
             Expected{"CourierNewPSMT", "Liberation Mono", 400, false, false},
             Expected{"Palatino-Roman", "P052", 500, false, false}, // URW gave its roman weight 500
             Expected{"AvantGarde-DemiOblique", "URW Gothic", 600, true, false},
             Expected{"Bookman-Light", "URW Bookman", 300, false, false},
             Expected{"NewCenturySchlbk-BoldItalic", "C059", 700, true, false},
             Expected{"ZapfChancery-MediumItalic", "Z003", 500, true, false},
         })
        expectFace(c);
}

// BebasNeue-Regular and BebasNeue-Book share a weight, so only styleName tells them apart.
TEST(QtFonts, InstalledFamiliesAreFoundUnderTheirPostScriptNames) {
    for (const Expected& c : {
             Expected{"DejaVu Serif", "DejaVu Serif", 400, false, false},
             Expected{"Roboto-Medium", "Roboto", 500, false, false},
             Expected{"OpenSans-Bold", "Open Sans", 700, false, false},
             Expected{"Lato-Hairline", "Lato", 100, false, false},
             Expected{"BebasNeue-Bold", "Bebas Neue", 700, false, false},
             Expected{"Lobster-Regular", "Lobster Two", 700, true, false},
         })
        expectFace(c);
    // Of two faces of one weight, the one the name names.
    EXPECT_EQ(qt::resolveFontFace("BebasNeue-Regular").styleName.toStdString(), "Regular");
    EXPECT_EQ(qt::resolveFontFace("BebasNeue-Book").styleName.toStdString(), "Book");
}

// Weight and slant come from the name's suffix: CondensedExtraBold gives 800, and BookOblique
// gives 400 italic. The family falls back to a face of the same kind, such as sans, serif, mono or
// script.
TEST(QtFonts, MissingFacesFallBackToACloseFaceOfTheirKindWeightAndSlant) {
    for (const Expected& c : {
             // Unknown faces keep the weight and slant their names ask for.
             Expected{"Futura-CondensedExtraBold", "Nimbus Sans", 800, false, true},
             Expected{"Avenir-BookOblique", "Nimbus Sans", 400, true, true},
             Expected{"HelveticaNeue-Bold", "Nimbus Sans", 700, false, true},
             Expected{"Didot-Bold", "Nimbus Roman", 700, false, true},
             Expected{"Georgia-Italic", "Nimbus Roman", 400, true, true},
             Expected{"SourceCodePro-Medium", "Nimbus Mono PS", 500, false, true},
             Expected{"Pacifico-Regular", "Dancing Script", 400, false, true},
             Expected{"SnellRoundhand-Bold", "Dancing Script", 700, false, true},
             Expected{"Verdana-Bold", "DejaVu Sans", 700, false, true},
             Expected{"Menlo-Regular", "DejaVu Sans Mono", 400, false, true},
             // A known family without the weight asked for only stands in.
             Expected{"Helvetica-Black", "Nimbus Sans", 900, false, true},
             Expected{"Lobster-Bold", "Dancing Script", 700, false, true},
             Expected{"", "Nimbus Sans", 400, false, true},
             Expected{"\xff\xfe\x01-\x80", "Nimbus Sans", 400, false, true},
         })
        expectFace(c);
}

TEST(QtFonts, TheLibraryTellsWhichFaceStandsInForAMissingOne) {
    const qt::QtFontLibrary fonts;
    struct Case {
        const char* name;
        bool installed;
        const char* shownAs;
    };
    for (const Case& c : {
             Case{"Helvetica", true, "Nimbus Sans"},
             Case{"Helvetica-Bold", true, "Nimbus Sans Bold"},
             Case{"Bookman-Demi", true, "URW Bookman Demi"},
             Case{"BebasNeue-Regular", true, "Bebas Neue"},
             Case{"Futura-Bold", false, "Nimbus Sans Bold"},
             Case{"Avenir-BookOblique", false, "Nimbus Sans Italic"},
             Case{"Georgia", false, "Nimbus Roman"},
             Case{"Baskerville-SemiBold", false, "Nimbus Roman Bold"},
             Case{"Helvetica-Light", false, "Nimbus Sans"},
         }) {
        EXPECT_EQ(fonts.isInstalled(c.name), c.installed) << c.name;
        EXPECT_EQ(fonts.shownAs(c.name), c.shownAs) << c.name;
    }
}

TEST(QtFonts, EveryOfferedFontIsInstalledAndDrawnInItsOwnFace) {
    // This passing on a fresh machine is what proves the set-up installs every face the picker offers.
    for (const text::OfferedFont& offered : text::offeredFonts()) {
        SCOPED_TRACE(offered.name);
        const qt::FontFace face = qt::resolveFontFace(offered.name);
        EXPECT_FALSE(face.substituted);
        EXPECT_TRUE(QFontDatabase::hasFamily(face.family)) << face.family.toStdString();
        const QFont font = qt::qtFont(Font{offered.name, 20});
        // QFontInfo reports the font Qt actually matched, not the one requested, so these checks
        // catch a silent match to another family.
        const QFontInfo info(font);
        EXPECT_EQ(withoutFoundry(info.family()), face.family.toStdString());
        EXPECT_EQ(info.weight(), face.weight);
        // Either italic or oblique counts as slanted.
        EXPECT_EQ(info.italic() || info.style() == QFont::StyleOblique, face.italic);
        if (!face.styleName.isEmpty()) {
            EXPECT_EQ(info.styleName(), face.styleName);
        }
        // The outlines drawn come from that face, not from a fallback of the font engine.
        const QRawFont raw = QRawFont::fromFont(font);
        // QRawFont names the face whose outlines are actually drawn.
        ASSERT_TRUE(raw.isValid());
        EXPECT_EQ(withoutFoundry(raw.familyName()), face.family.toStdString());
    }
}

TEST(QtFonts, EachOfferedFontHasOutlinesOfItsOwn) {
    // Two entries drawn alike would mean one of them resolved to the wrong face. Names sharing a family
    // still differ in weight, so every pair must differ in a good share of their ink.
    const auto& fonts = text::offeredFonts();
    std::vector<std::vector<bool>> ink;
    for (const text::OfferedFont& f : fonts) {
        const std::vector<bool> pixels = inked(specimen(f.name, "Rag Quest 47"));
        ink.push_back(pixels);
        // Fewer than 500 inked pixels means the font drew little or nothing.
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), true), 500) << f.name << " draws (almost) nothing";
    }
    for (size_t a = 0; a < fonts.size(); ++a)
        for (size_t b = a + 1; b < fonts.size(); ++b) {
            std::size_t either = 0, differ = 0;
            for (size_t i = 0; i < ink[a].size(); ++i) {
                either += ink[a][i] || ink[b][i];
                differ += ink[a][i] != ink[b][i];
            }
            // For example, if 2000 pixels are inked in either specimen, more than 300 must differ
            // between the two.
            EXPECT_GT(static_cast<double>(differ), 0.15 * static_cast<double>(either))
                << fonts[a].name << " and " << fonts[b].name << " draw alike";
        }
}

TEST(QtFonts, WritesASheetOfTheOfferedFontsToLookAt) {
    const auto& fonts = text::offeredFonts();
    // One 50-unit row per offered font.
    auto sheet = std::make_shared<View>(Rect::make(0, 0, 640, 50.0 * static_cast<double>(fonts.size())));
    sheet->setBackgroundColor(Color::rgb(1, 1, 1));
    double y = 0;
    for (const text::OfferedFont& f : fonts) {
        auto s = std::make_shared<TextStickerView>(Rect::make(10, y, 620, 50));
        s->label().text = f.displayName + " — Sale 47%";
        s->label().font = Font{f.name, 30};
        s->label().alignment = kTextAlignLeft;
        sheet->addSubview(s);
        y += 50;
    }
    // Rendered at scale 2 and saved as PNG for a person to look at; only a failed encode or a
    // failed write fails the test.
    const Image img = qt::QtRenderer().render(*sheet, {2, false, std::nullopt});
    const auto png = qt::QtImageCodec().encodePng(img);
    ASSERT_TRUE(png);
    EXPECT_TRUE(
        writeFileAtomically(std::filesystem::path(PLAKIO_QT_TEST_OUTPUT_DIR) / "offered_fonts.png", *png));
}

namespace plakio {
namespace {

TEST(QtFonts, EmojiTypedIntoALabelHaveOutlinesToDraw) {
    // Labels are drawn from glyph outlines: an emoji needs a face with outlines, not colour bitmaps.
    QTextLayout layout(QStringLiteral("\U0001F389\u2764"), qt::qtFont(Font{"Helvetica", 40}));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int drawn = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph != 0 && !raw.pathForGlyph(glyph).isEmpty()) ++drawn;
    }
    // One counted glyph is expected for each of the two characters.
    EXPECT_EQ(drawn, 2) << "no installed face draws these emoji as outlines";
}

} // namespace
} // namespace plakio
