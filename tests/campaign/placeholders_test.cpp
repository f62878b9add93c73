/*
 * Tests finding {{name}} placeholders in text, recognising a picture layer by its name, and
 * replacing placeholders with a row's cells. The cell callback given to substitute answers a name
 * with its value or with nothing. substitute reports each name it could not fill.
 */
#include "campaign/placeholders.h"

#include <gtest/gtest.h>

#include <map>

namespace plakio::campaign {
namespace {

using Names = std::vector<std::string>;

TEST(Placeholders, NamesInText) {
    struct Case {
        const char* name;
        std::string text;
        Names expected;
    };
    // A name is the text between {{ and }}, holding no brace and at least one character. Names
    // come back in order of first use with repeats dropped, and in {{{Name}} the first brace stays
    // as text.
    const Case cases[] = {
        {"none", "Summer sale", {}},
        {"one", "{{Headline}}", {"Headline"}},
        {"several, in order, each once", "{{A}} and {{B}}, again {{A}}", {"A", "B"}},
        {"inside words", "x{{City}}y", {"City"}},
        {"spaces kept in the name", "{{Product name}}", {"Product name"}},
        {"non-Latin name", "{{Город}} {{都市}}", {"Город", "都市"}},
        {"unclosed is text", "{{Name", {}},
        {"empty is text", "{{}}", {}},
        {"single braces are text", "{Name}", {}},
        {"extra opening brace is text", "{{{Name}}", {"Name"}},
        {"brace inside is text", "{{a}b}}", {}},
        {"across a line break", "{{A}}\n{{B}}", {"A", "B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeholderNames(c.text), c.expected) << c.name;
}

TEST(Placeholders, PictureLayerNames) {
    struct Case {
        std::string layerName;
        std::optional<std::string> expected;
    };
    // Only a layer name that is exactly one placeholder, with nothing before or after it, names a
    // picture column.
    const Case cases[] = {
        {"{{Photo}}", "Photo"},         {"Wallpaper", std::nullopt},  {"{{Photo}} ", std::nullopt},
        {"my {{Photo}}", std::nullopt}, {"{{A}}{{B}}", std::nullopt}, {"{{}}", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureLayerPlaceholder(c.layerName), c.expected) << c.layerName;
}

TEST(Placeholders, Substitution) {
    // std::less<> lets find take the string_view the callback receives without building a
    // std::string.
    const std::map<std::string, std::string, std::less<>> row = {
        {"Headline", "Sommerschlussverkauf"}, {"Offer", "−30 %"}, {"City", "東京"},
        {"Emoji", "🎉👩‍👩‍👧"},  {"Empty", ""},      {"Braces", "{{Offer}}"},
    };
    // The returned view points into row, which outlives every substitute call below.
    auto cell = [&](std::string_view name) -> std::optional<std::string_view> {
        auto it = row.find(name);
        if (it == row.end()) return std::nullopt;
        return std::string_view(it->second);
    };
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
        Names missing;
    };
    // Values go in as they are and are not searched again, so {{Braces}} yields the literal
    // {{Offer}}. Unknown names stay as written and are listed once, however often they appear.
    const Case cases[] = {
        {"several per text", "{{Headline}}: {{Offer}}!", "Sommerschlussverkauf: −30 %!", {}},
        {"non-Latin value", "Hello {{City}}", "Hello 東京", {}},
        {"emoji value", "{{Emoji}} party", "🎉👩‍👩‍👧 party", {}},
        {"empty value", "[{{Empty}}]", "[]", {}},
        {"a value is not searched again", "{{Braces}}", "{{Offer}}", {}},
        {"missing kept as written, named once",
         "{{Nope}} {{Headline}} {{Nope}}",
         "{{Nope}} Sommerschlussverkauf {{Nope}}",
         {"Nope"}},
        {"plain text untouched", "no placeholders {here}", "no placeholders {here}", {}},
        {"repeated", "{{Offer}}{{Offer}}", "−30 %−30 %", {}},
    };
    for (const Case& c : cases) {
        const Substituted s = substitute(c.text, cell);
        EXPECT_EQ(s.text, c.expected) << c.name;
        EXPECT_EQ(s.missing, c.missing) << c.name;
    }
}

} // namespace
} // namespace plakio::campaign
