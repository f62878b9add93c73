#include "platform/qt/qt_fonts.h"

#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <cctype>

namespace plakio::qt {

namespace {

// Liberation (fonts-liberation2) is metric-compatible with Helvetica/Arial, Times and Courier, so a
// label wraps where it wrapped when the project was made. DejaVu stands in for the wide Verdana.
constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kWide = "DejaVu Sans";

struct Entry {
    std::string_view name;
    const char* family;
    bool bold;
    bool italic;
};

constexpr std::array kFaces{
    Entry{"Helvetica", kSans, false, false},
    Entry{"Helvetica-Bold", kSans, true, false},
    Entry{"Helvetica-Oblique", kSans, false, true},
    Entry{"Helvetica-BoldOblique", kSans, true, true},
    Entry{"Helvetica-Light", kSans, false, false},
    Entry{"HelveticaNeue", kSans, false, false},
    Entry{"HelveticaNeue-Bold", kSans, true, false},
    Entry{"HelveticaNeue-Italic", kSans, false, true},
    Entry{"HelveticaNeue-BoldItalic", kSans, true, true},
    Entry{"HelveticaNeue-Medium", kSans, false, false},
    Entry{"HelveticaNeue-Light", kSans, false, false},
    Entry{"Arial", kSans, false, false},
    Entry{"ArialMT", kSans, false, false},
    Entry{"Arial-BoldMT", kSans, true, false},
    Entry{"Arial-ItalicMT", kSans, false, true},
    Entry{"Arial-BoldItalicMT", kSans, true, true},
    Entry{"Times", kSerif, false, false},
    Entry{"Times-Roman", kSerif, false, false},
    Entry{"Times-Bold", kSerif, true, false},
    Entry{"Times-Italic", kSerif, false, true},
    Entry{"Times-BoldItalic", kSerif, true, true},
    Entry{"Times New Roman", kSerif, false, false},
    Entry{"TimesNewRomanPSMT", kSerif, false, false},
    Entry{"TimesNewRomanPS-BoldMT", kSerif, true, false},
    Entry{"TimesNewRomanPS-ItalicMT", kSerif, false, true},
    Entry{"TimesNewRomanPS-BoldItalicMT", kSerif, true, true},
    Entry{"Georgia", kSerif, false, false},
    Entry{"Georgia-Bold", kSerif, true, false},
    Entry{"Georgia-Italic", kSerif, false, true},
    Entry{"Georgia-BoldItalic", kSerif, true, true},
    Entry{"Courier", kMono, false, false},
    Entry{"Courier-Bold", kMono, true, false},
    Entry{"Courier-Oblique", kMono, false, true},
    Entry{"Courier-BoldOblique", kMono, true, true},
    Entry{"Courier New", kMono, false, false},
    Entry{"CourierNewPSMT", kMono, false, false},
    Entry{"CourierNewPS-BoldMT", kMono, true, false},
    Entry{"CourierNewPS-ItalicMT", kMono, false, true},
    Entry{"CourierNewPS-BoldItalicMT", kMono, true, true},
    Entry{"Menlo-Regular", kMono, false, false},
    Entry{"Menlo-Bold", kMono, true, false},
    Entry{"Verdana", kWide, false, false},
    Entry{"Verdana-Bold", kWide, true, false},
    Entry{"Verdana-Italic", kWide, false, true},
    Entry{"Verdana-BoldItalic", kWide, true, true},
};

bool containsWord(std::string_view text, std::string_view word) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        return out;
    };
    return lower(text).find(lower(word)) != std::string::npos;
}

} // namespace

FontFace resolveFontFace(std::string_view name) {
    for (const Entry& e : kFaces)
        if (e.name == name) return {QString::fromLatin1(e.family), e.bold, e.italic};
    const QString family = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (!family.isEmpty() && QFontDatabase::hasFamily(family)) return {family, false, false};
    // An unknown PostScript-style name: keep what its style suffix says.
    const size_t dash = name.rfind('-');
    const std::string_view style =
        dash == std::string_view::npos ? std::string_view{} : name.substr(dash + 1);
    return {QString::fromLatin1(kSans), containsWord(style, "bold") || containsWord(style, "black"),
            containsWord(style, "italic") || containsWord(style, "oblique")};
}

QFont qtFont(const Font& font) {
    const FontFace face = resolveFontFace(font.name);
    QFont f(face.family);
    f.setBold(face.bold);
    f.setItalic(face.italic);
    f.setPointSizeF(std::max(0.5, font.pointSize));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));
    return f;
}

const std::vector<std::string>& offeredFontNames() {
    static const std::vector<std::string> names{
        "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
        "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
        "Courier",     "Courier-Bold",   "Verdana",           "Verdana-Bold",
    };
    return names;
}

} // namespace plakio::qt
