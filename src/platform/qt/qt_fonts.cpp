#include "platform/qt/qt_fonts.h"

#include "platform/font_names.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace plakio::qt {

namespace {

// A face a name may be drawn in. A copy has the metrics of the face the name means (URW's and
// Liberation's faces of the PostScript and core web names, the same design under another name), so a
// label wraps where it wrapped when the project was made; anything else only stands in.
struct Candidate {
    const char* family;
    bool copy;
    // The one face of a family whose name fits no rule (Debian's Lobster calls itself "Lobster Two Bold
    // Italic"): the family's regular.
    const char* style = nullptr;
};

struct Known {
    std::string_view family; // the name, or its family part ("Helvetica" of "Helvetica-BoldOblique")
    std::vector<Candidate> candidates;
};

// Weight and slant come from the name's style part, or from a style of the face of that name.
const std::vector<Known>& knownFamilies() {
    static const std::vector<Known> known{
        // The 35 PostScript faces, by URW (fonts-urw-base35); Liberation has the metrics of the first three.
        {"Helvetica", {{"Nimbus Sans", true}, {"Liberation Sans", true}}},
        {"Helvetica-Narrow", {{"Nimbus Sans Narrow", true}}},
        {"Times", {{"Nimbus Roman", true}, {"Liberation Serif", true}}},
        {"Courier", {{"Nimbus Mono PS", true}, {"Liberation Mono", true}}},
        {"Palatino", {{"P052", true}}},
        {"AvantGarde", {{"URW Gothic", true}}},
        {"Bookman", {{"URW Bookman", true}}},
        {"NewCenturySchlbk", {{"C059", true}}},
        {"ZapfChancery", {{"Z003", true}}},
        {"Symbol", {{"Standard Symbols PS", true}}},
        {"ZapfDingbats", {{"D050000L", true}}},
        // The core web faces by their platform names, drawn by Liberation (fonts-liberation2).
        {"Arial", {{"Liberation Sans", true}, {"Nimbus Sans", true}}},
        {"ArialMT", {{"Liberation Sans", true}, {"Nimbus Sans", true}}},
        {"Times New Roman", {{"Liberation Serif", true}, {"Nimbus Roman", true}}},
        {"TimesNewRomanPS", {{"Liberation Serif", true}, {"Nimbus Roman", true}}},
        {"TimesNewRomanPSMT", {{"Liberation Serif", true}, {"Nimbus Roman", true}}},
        {"Courier New", {{"Liberation Mono", true}, {"Nimbus Mono PS", true}}},
        {"CourierNewPS", {{"Liberation Mono", true}, {"Nimbus Mono PS", true}}},
        {"CourierNewPSMT", {{"Liberation Mono", true}, {"Nimbus Mono PS", true}}},
        // Closer stand-ins than the genre's: the wide Verdana, and Menlo, which grew out of DejaVu's
        // ancestor.
        {"Verdana", {{"DejaVu Sans", false}}},
        {"Menlo", {{"DejaVu Sans Mono", false}}},
        // Display faces whose installed names differ from their PostScript names.
        {"Lobster", {{"Lobster", true}, {"Lobster Two", true, "Bold Italic"}}},
    };
    return known;
}

// The genre's stand-ins, in order of preference.
std::vector<Candidate> standIns(FontGenre genre) {
    switch (genre) {
    case FontGenre::Serif:
        return {{"Nimbus Roman", false}, {"Liberation Serif", false}, {"DejaVu Serif", false}};
    case FontGenre::Mono:
        return {{"Nimbus Mono PS", false}, {"Liberation Mono", false}, {"DejaVu Sans Mono", false}};
    case FontGenre::Script:
        return {{"Dancing Script", false}, {"Z003", false}, {"Nimbus Roman", false}};
    case FontGenre::Sans:
        break;
    }
    return {{"Nimbus Sans", false}, {"Liberation Sans", false}, {"DejaVu Sans", false}};
}

// Lower-case letters and digits only: "Open Sans" and "OpenSans" meet, as do "Book Oblique" and
// "BookOblique".
std::string folded(std::string_view s) {
    std::string out;
    for (const char ch : s)
        if (std::isalnum(static_cast<unsigned char>(ch)))
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    return out;
}

std::string folded(const QString& s) {
    return folded(std::string_view(s.toStdString()));
}

bool slanted(const QString& family, const QString& style) {
    // Qt counts an oblique face as upright; for a label both are the slanted style.
    return QFontDatabase::italic(family, style) ||
           style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive) ||
           style.contains(QLatin1String("Italic"), Qt::CaseInsensitive);
}

// The installed families by folded name ("nimbussans" -> "Nimbus Sans"); a family that several foundries
// make is listed once, without the foundry.
const std::map<std::string, QString>& installedFamilies() {
    static const std::map<std::string, QString> families = [] {
        std::map<std::string, QString> out;
        for (QString family : QFontDatabase::families()) {
            if (const qsizetype bracket = family.indexOf(QLatin1String(" [")); bracket > 0)
                family.truncate(bracket);
            out.emplace(folded(family), family);
        }
        return out;
    }();
    return families;
}

std::optional<QString> installedFamily(std::string_view name) {
    const auto& families = installedFamilies();
    const auto it = families.find(folded(name));
    if (it == families.end()) return std::nullopt;
    return it->second;
}

// The face of `candidate` for a name with these traits and style part; nothing when the family is
// missing. `exact` tells whether the family has that very face.
std::optional<FontFace> faceOf(const Candidate& candidate, const FontNameTraits& traits,
                               std::string_view style, bool& exact) {
    const std::optional<QString> family = installedFamily(candidate.family);
    if (!family) return std::nullopt;
    const QStringList styles = QFontDatabase::styles(*family);
    auto faceWithStyle = [&](const QString& s) {
        return FontFace{*family, s, QFontDatabase::weight(*family, s), slanted(*family, s), false};
    };
    if (candidate.style) {
        // That one face is the name's regular; "Lobster-Bold" is another face, which is not installed.
        if (!style.empty() && folded(style) != "regular") return std::nullopt;
        const QString wanted = QString::fromLatin1(candidate.style);
        if (!styles.contains(wanted)) return std::nullopt;
        exact = true;
        return faceWithStyle(wanted);
    }
    // A style of the face named as the name's style part ("Regular" of "BebasNeue-Regular", "Demi
    // Oblique" of "AvantGarde-DemiOblique") is that very face.
    if (!style.empty())
        for (const QString& s : styles)
            if (folded(s) == folded(style)) {
                exact = true;
                return faceWithStyle(s);
            }
    exact = std::any_of(styles.begin(), styles.end(), [&](const QString& s) {
        return QFontDatabase::weight(*family, s) == traits.weight && slanted(*family, s) == traits.italic;
    });
    return FontFace{*family, {}, traits.weight, traits.italic, false};
}

FontFace resolveUncached(std::string_view name) {
    const FontNameParts parts = splitFontName(name);
    const FontNameTraits traits = fontNameTraits(name);
    auto firstInstalled = [&](const std::vector<Candidate>& candidates,
                              std::string_view style) -> std::optional<FontFace> {
        for (const Candidate& c : candidates) {
            bool exact = false;
            if (auto face = faceOf(c, traits, style, exact)) {
                face->substituted = !(c.copy && exact);
                return face;
            }
        }
        return std::nullopt;
    };
    // The whole name first ("Helvetica-Narrow", "Times New Roman"), then its family part.
    for (const auto& [key, style] :
         {std::pair{name, std::string_view{}}, std::pair{parts.family, parts.style}}) {
        for (const Known& k : knownFamilies())
            if (k.family == key)
                if (auto face = firstInstalled(k.candidates, style)) return *face;
    }
    // A family installed under the name's family part ("Roboto-Medium", "OpenSans-Bold"; not "Lato Black",
    // which fontconfig lists beside "Lato" for "Lato-Black"), or under the whole name ("DejaVu Serif").
    for (const auto& [key, style] :
         {std::pair{parts.family, parts.style}, std::pair{name, std::string_view{}}}) {
        const std::optional<QString> family = key.empty() ? std::nullopt : installedFamily(key);
        if (!family) continue;
        const std::string installed = family->toStdString();
        if (auto face = firstInstalled({{installed.c_str(), true}}, style)) return *face;
    }
    // A stand-in takes the weight and slant the name asks for, never a style by name.
    if (auto face = firstInstalled(standIns(traits.genre), {})) return *face;
    // No font at all that we know: the platform's own choice of the family, still never a failure.
    return FontFace{
        QString::fromLatin1(standIns(traits.genre).front().family), {}, traits.weight, traits.italic, true};
}

} // namespace

FontFace resolveFontFace(std::string_view name) {
    static std::mutex mutex;
    static std::unordered_map<std::string, FontFace> resolved;
    const std::string key(name);
    {
        std::lock_guard lock(mutex);
        if (const auto it = resolved.find(key); it != resolved.end()) return it->second;
    }
    const FontFace face = resolveUncached(name);
    std::lock_guard lock(mutex);
    // Names come from files of anywhere: remember a bounded number of them.
    if (resolved.size() >= 4096) resolved.clear();
    resolved.emplace(key, face);
    return face;
}

QString faceTitle(const FontFace& face) {
    QString style = face.styleName;
    if (style.isEmpty()) {
        // The style the platform picks for that weight and slant; a slant it has to make up is oblique.
        QFont font(face.family);
        font.setWeight(QFont::Weight(face.weight));
        font.setItalic(face.italic);
        style = QFontInfo(font).styleName();
        if (face.italic && !slanted(face.family, style))
            style =
                folded(style) == "regular" ? QStringLiteral("Oblique") : style + QStringLiteral(" Oblique");
    }
    const std::string f = folded(style);
    if (f.empty() || f == "regular" || f == "roman" || f == "book" || f == "normal") return face.family;
    return face.family + QLatin1Char(' ') + style;
}

QFont qtFont(const Font& font) {
    const FontFace face = resolveFontFace(font.name);
    QFont f(face.family);
    f.setWeight(QFont::Weight(face.weight));
    f.setItalic(face.italic);
    if (!face.styleName.isEmpty()) f.setStyleName(face.styleName);
    f.setPointSizeF(std::max(0.5, font.pointSize));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));
    return f;
}

bool QtFontLibrary::isInstalled(std::string_view name) const {
    return !resolveFontFace(name).substituted;
}

std::string QtFontLibrary::shownAs(std::string_view name) const {
    return faceTitle(resolveFontFace(name)).toStdString();
}

} // namespace plakio::qt
