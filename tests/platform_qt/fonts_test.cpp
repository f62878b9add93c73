#include "platform/qt/qt_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

using namespace plakio;

TEST(QtFonts, PlatformNamesResolveToMetricCompatibleFaces) {
    struct Case {
        const char* name;
        const char* family;
        bool bold, italic;
    };
    for (const Case& c : {Case{"Helvetica", "Liberation Sans", false, false},
                          Case{"Helvetica-BoldOblique", "Liberation Sans", true, true},
                          Case{"Arial-BoldMT", "Liberation Sans", true, false},
                          Case{"TimesNewRomanPS-ItalicMT", "Liberation Serif", false, true},
                          Case{"Courier-Bold", "Liberation Mono", true, false},
                          // Unknown faces keep the weight and slant their names ask for.
                          Case{"Futura-CondensedExtraBold", "Liberation Sans", true, false},
                          Case{"Avenir-BookOblique", "Liberation Sans", false, true},
                          Case{"", "Liberation Sans", false, false}}) {
        const qt::FontFace face = qt::resolveFontFace(c.name);
        EXPECT_EQ(face.family.toStdString(), c.family) << c.name;
        EXPECT_EQ(face.bold, c.bold) << c.name;
        EXPECT_EQ(face.italic, c.italic) << c.name;
    }
    // An installed family is used as it is.
    EXPECT_EQ(qt::resolveFontFace("DejaVu Serif").family.toStdString(), "DejaVu Serif");
}

TEST(QtFonts, TheResolvedFacesAreInstalled) {
    for (const std::string& name : qt::offeredFontNames()) {
        const qt::FontFace face = qt::resolveFontFace(name);
        EXPECT_TRUE(QFontDatabase::hasFamily(face.family)) << name << " -> " << face.family.toStdString();
        const QFontInfo info(qt::qtFont(Font{name, 20}));
        EXPECT_EQ(info.family(), face.family) << name;
        EXPECT_EQ(info.bold(), face.bold) << name;
    }
}
