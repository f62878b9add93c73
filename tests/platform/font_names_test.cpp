/*
 * Tests the two readings of a font name, splitFontName and fontNameTraits, each with a table of
 * cases run in a loop that streams the name into every failure message. The first test fixes where
 * the family ends and the style begins. The second fixes the genre, weight and slant read from the
 * name. It also fixes the default face's traits (Sans, 400, upright) when the name gives nothing
 * to go by, including an empty name and one of raw bytes.
 */
#include "platform/font_names.h"

#include <gtest/gtest.h>

namespace plakio {
namespace {

// Earlier dashes stay in the family, so "Noto-Sans-Bold" splits into "Noto-Sans" and "Bold". An
// empty name and a lone dash both give two empty parts rather than a failure.
TEST(FontNames, TheFamilyAndTheStyleSplitAtTheLastDash) {
    struct Case {
        const char* name;
        const char* family;
        const char* style;
    };
    // The "Arial Black" row has no dash but still expects a style of "Black" while the family
    // keeps the whole name. A style can therefore come from more than the text after a dash.
    for (const Case& c :
         {Case{"Helvetica", "Helvetica", ""}, Case{"Helvetica-BoldOblique", "Helvetica", "BoldOblique"},
          Case{"Noto-Sans-Bold", "Noto-Sans", "Bold"}, Case{"Arial Black", "Arial Black", "Black"},
          Case{"", "", ""}, Case{"-", "", ""}}) {
        const FontNameParts parts = splitFontName(c.name);
        EXPECT_EQ(parts.family, c.family) << c.name;
        EXPECT_EQ(parts.style, c.style) << c.name;
    }
}

// Weights follow the hundreds scale the table uses: 100 for Hairline, 400 for Regular, Roman, Book
// or no style, 700 for Bold and its short form Bd, and 900 for Black. Italic is set by Oblique,
// Italic or the short Ita in the style.
TEST(FontNames, GenreWeightAndSlantComeFromTheName) {
    using G = FontGenre;
    struct Case {
        const char* name;
        FontNameTraits expected;
    };
    for (const Case& c : {
             Case{"Helvetica", {G::Sans, 400, false}},
             Case{"Helvetica-BoldOblique", {G::Sans, 700, true}},
             Case{"Futura-CondensedExtraBold", {G::Sans, 800, false}},
             Case{"Avenir-BookOblique", {G::Sans, 400, true}},
             Case{"AvenirNext-UltraLight", {G::Sans, 200, false}},
             Case{"GillSans-SemiBold", {G::Sans, 600, false}},
             Case{"Montserrat-Semibold", {G::Sans, 600, false}},
             Case{"AvantGarde-DemiOblique", {G::Sans, 600, true}},
             Case{"Arial-BoldItalicMT", {G::Sans, 700, true}},
             Case{"Arial Black", {G::Sans, 900, false}},
             Case{"PTSans-Regular", {G::Sans, 400, false}},
             Case{"Lato-Hairline", {G::Sans, 100, false}},
             Case{"Lato-Heavy", {G::Sans, 800, false}},
             Case{"Times-Roman", {G::Serif, 400, false}},
             Case{"TimesNewRomanPS-ItalicMT", {G::Serif, 400, true}},
             Case{"Georgia-BoldItalic", {G::Serif, 700, true}},
             Case{"Baskerville-SemiBoldItalic", {G::Serif, 600, true}},
             Case{"BodoniSvtyTwoITCTT-BookIta", {G::Serif, 400, true}},
             Case{"C059-BdIta", {G::Serif, 700, true}},
             Case{"NewCenturySchlbk-Roman", {G::Serif, 400, false}},
             Case{"Bookman-Light", {G::Serif, 300, false}},
             Case{"RobotoSlab-Bold", {G::Serif, 700, false}},
             Case{"Courier", {G::Mono, 400, false}},
             Case{"CourierNewPS-BoldMT", {G::Mono, 700, false}},
             Case{"Menlo-Regular", {G::Mono, 400, false}},
             Case{"SourceCodePro-Medium", {G::Mono, 500, false}},
             Case{"ZapfChancery-MediumItalic", {G::Script, 500, true}},
             Case{"SnellRoundhand-Black", {G::Script, 900, false}},
             Case{"BradleyHandITCTT-Bold", {G::Script, 700, false}},
             Case{"Pacifico-Regular", {G::Script, 400, false}},
             // Nothing to go by: the default face's traits.
             Case{"", {G::Sans, 400, false}},
             Case{"X-Y-Z", {G::Sans, 400, false}},
             Case{"\xff\xfe-\x01", {G::Sans, 400, false}},
         }) {
        // Each trait is compared on its own, so a failing row names the field that went wrong.
        const FontNameTraits t = fontNameTraits(c.name);
        EXPECT_EQ(t.genre, c.expected.genre) << c.name;
        EXPECT_EQ(t.weight, c.expected.weight) << c.name;
        EXPECT_EQ(t.italic, c.expected.italic) << c.name;
    }
}

} // namespace
} // namespace plakio
