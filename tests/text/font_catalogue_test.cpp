#include "text/font_catalogue.h"
#include "text/font_status.h"

#include "platform/testing/fake_font_library.h"
#include "platform/text_types.h"

#include <gtest/gtest.h>

#include <set>

namespace plakio::text {
namespace {

TEST(FontCatalogue, HelveticaComesFirstAndEveryNameAndTitleIsOfferedOnce) {
    const auto& fonts = offeredFonts();
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.front().name, "Helvetica");
    EXPECT_EQ(fonts.front().name, Font{}.name) << "a new label starts in the first offered face";
    std::set<std::string> names, titles;
    for (const OfferedFont& f : fonts) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(names.insert(f.name).second) << "offered twice";
        EXPECT_TRUE(titles.insert(f.displayName).second) << "two entries read alike";
        EXPECT_FALSE(f.displayName.empty());
        // Stored names are PostScript names: no spaces, and nothing a project file would mangle.
        EXPECT_EQ(f.name.find_first_of(" /\\\n\t"), std::string::npos);
        EXPECT_EQ(findOfferedFont(f.name), &f);
    }
    EXPECT_EQ(findOfferedFont("Futura-Bold"), nullptr);
    EXPECT_EQ(findOfferedFont(""), nullptr);
}

TEST(FontCatalogue, EachNameSaysWhatKindOfFaceItIs) {
    // Where an offered face is missing, the stand-in is chosen from the name alone: it must tell serif,
    // sans, mono and script apart for every face we offer.
    for (const OfferedFont& f : offeredFonts())
        EXPECT_EQ(fontNameTraits(f.name).genre, f.genre) << f.name;
}

TEST(FontStatus, AMissingFaceIsShownAsItsStandInUnderItsOwnName) {
    testing::FakeFontLibrary fonts;
    fonts.install("Helvetica", "Nimbus Sans");
    fonts.setStandIn("Nimbus Roman Bold");
    struct Case {
        const char* name;
        FontStatus expected;
    };
    for (const Case& c : {
             Case{"Helvetica", {"Helvetica", false, ""}},
             Case{"Times-Bold", {"Times Bold", true, "Nimbus Roman Bold"}},
             // A name we do not offer keeps its own title; it is never replaced.
             Case{"Didot-Bold", {"Didot-Bold", true, "Nimbus Roman Bold"}},
         }) {
        EXPECT_EQ(fontStatus(fonts, c.name), c.expected) << c.name;
    }
}

} // namespace
} // namespace plakio::text
