/*
 * Reads a face's genre, weight and slant from its name text alone, without looking at any
 * installed font. splitFontName cuts the name into family and style parts. fontNameTraits matches
 * substrings of the lowercased family to pick the genre, then splits the style into words with
 * styleWords. Each word may set the weight or the slant, and a one-word memory lets "extra" or
 * "semi" change the word after it.
 */
#include "platform/font_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace plakio {

namespace {

// Each char is passed to tolower as unsigned char, so bytes above 127 do not reach it as negative
// values.
std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return out;
}

// This is a plain substring test, so a word matches anywhere inside the family, even in the middle
// of a longer word.
bool containsAny(const std::string& text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

// "CondensedExtraBold" -> condensed, extra, bold; "BdIta" -> bd, ita; "Bold Italic" -> bold, italic.
// A run of capitals stays one word ("MT"), except that its last capital starts the next word ("MTBold").
std::vector<std::string> styleWords(std::string_view style) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(lowered(word));
        word.clear();
    };
    for (size_t i = 0; i < style.size(); ++i) {
        const auto ch = static_cast<unsigned char>(style[i]);
        // Digits, dashes, spaces and other non-letters end the current word and are dropped
        // themselves.
        if (!std::isalpha(ch)) {
            flush();
            continue;
        }
        // A capital starts a new word when the letter before it is lowercase (a camel-case join,
        // as in "ExtraBold") or the letter after it is lowercase. The second case splits "MTBold"
        // into "MT" and "Bold", while "MT" alone stays one word.
        if (std::isupper(ch) && !word.empty()) {
            const bool afterLower = std::islower(static_cast<unsigned char>(word.back())) != 0;
            const bool beforeLower =
                i + 1 < style.size() && std::islower(static_cast<unsigned char>(style[i + 1])) != 0;
            if (afterLower || beforeLower) flush();
        }
        word.push_back(static_cast<char>(ch));
    }
    flush();
    return words;
}

} // namespace

// The last dash wins over any space: "Futura-CondensedExtraBold" gives family "Futura" and style
// "CondensedExtraBold". For a spaced name the family keeps the whole text, so "Arial Black" has
// family "Arial Black" and style "Black".
FontNameParts splitFontName(std::string_view name) {
    if (const size_t dash = name.rfind('-'); dash != std::string_view::npos)
        return {name.substr(0, dash), name.substr(dash + 1)};
    if (const size_t space = name.find(' '); space != std::string_view::npos)
        return {name, name.substr(space + 1)};
    // With no dash and no space the style is empty, so the face reads as weight 400, upright.
    return {name, {}};
}

FontNameTraits fontNameTraits(std::string_view name) {
    FontNameTraits traits;
    const FontNameParts parts = splitFontName(name);
    const std::string family = lowered(parts.family);
    // The checks run in order and the first match wins. Mono comes before sans, so
    // "DejaVuSansMono" is Mono. A family matching nothing keeps the default Sans.
    if (containsAny(family,
                    {"mono", "courier", "consol", "menlo", "monaco", "typewriter", "code", "terminal"}))
        traits.genre = FontGenre::Mono;
    else if (containsAny(family, {"script", "chancery", "hand", "brush", "callig", "cursive", "lobster",
                                  "pacifico", "zapfino", "snell", "marker", "signature", "dancing", "kaushan",
                                  "chalk", "savoye", "bradley"}))
        traits.genre = FontGenre::Script;
    else if (family.find("sans") != std::string::npos)
        traits.genre = FontGenre::Sans;
    else if (containsAny(family,
                         {"serif",      "times",        "roman",    "georgia", "garamond", "baskerville",
                          "bodoni",     "didot",        "palatino", "book",    "century",  "cambria",
                          "caslon",     "minion",       "charter",  "cochin",  "hoefler",  "iowan",
                          "constantia", "merriweather", "playfair", "slab",    "rockwell", "clarendon",
                          "perpetua",   "goudy",        "plantin",  "sabon",   "utopia",   "bembo",
                          "antiqua",    "trajan",       "c059",     "p052"}))
        traits.genre = FontGenre::Serif;

    // Words of weight: a prefix ("extra", "semi") moves the word that follows it.
    const std::vector<std::string> words = styleWords(parts.style);
    // prefix holds the previous word only when it was extra, ultra, semi or demi, and otherwise is
    // empty. It points into an element of words.
    std::string_view prefix;
    for (const std::string& w : words) {
        // Zero means the word names no weight; a later weight word replaces an earlier one. Trace
        // for "CondensedExtraBold": condensed sets nothing, extra only becomes the prefix, and
        // bold after extra gives 800.
        int weight = 0;
        if (w == "thin" || w == "hairline")
            weight = 100;
        else if (w == "extralight" || w == "ultralight")
            weight = 200;
        else if (w == "light" || w == "lt")
            weight = prefix == "extra" || prefix == "ultra" ? 200 : 300;
        else if (w == "medium" || w == "md")
            weight = 500;
        else if (w == "semibold" || w == "demibold" || w == "demi" || w == "sb")
            weight = 600;
        else if (w == "bold" || w == "bd")
            weight = prefix == "semi" || prefix == "demi"     ? 600
                     : prefix == "extra" || prefix == "ultra" ? 800
                                                              : 700;
        else if (w == "extrabold" || w == "ultrabold" || w == "heavy")
            weight = 800;
        else if (w == "black" || w == "extrablack" || w == "ultrablack" || w == "fat")
            weight = 900;
        else if (w == "italic" || w == "ita" || w == "it" || w == "oblique" || w == "slanted" ||
                 w == "kursiv")
            traits.italic = true;
        // A slant word leaves the weight unchanged, and a weight word never clears italic. Words
        // such as "regular" or "roman" change neither, so the face stays at 400.
        if (weight > 0) traits.weight = weight;
        // "Demi" alone is a weight; before "Bold" it only qualifies it.
        prefix = w == "extra" || w == "ultra" || w == "semi" || w == "demi" ? std::string_view(w) : "";
    }
    return traits;
}

} // namespace plakio
