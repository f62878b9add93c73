/*
 * Tests how banner file names are made and claimed, and how rows are split across shards.
 * safeFileName turns any text into one safe name with the given extension. NamePattern fills
 * {{column}} and {{row}} from a row and then makes the result safe. NameRegistry reports the first
 * row to claim a name, and Shard parses "index/count" and decides which rows it takes.
 */
#include "campaign/output_names.h"
#include "campaign/shard.h"

#include <gtest/gtest.h>

#include <set>

namespace plakio::campaign {
namespace {

TEST(OutputNames, SafeFileNames) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    // Path separators, control bytes, NUL, bytes that are not UTF-8 and an empty input each become
    // _, as does a dot that leads, ends or follows another dot. So ../../etc/passwd turns into
    // ___.__etc_passwd, where the one dot that follows a slash is kept.
    const Case cases[] = {
        {"plain", "summer-sale", "summer-sale.jpg"},
        {"slash", "a/b", "a_b.jpg"},
        {"backslash", "a\\b", "a_b.jpg"},
        {"parent folder", "../../etc/passwd", "___.__etc_passwd.jpg"},
        {"two dots inside", "a..b", "a._b.jpg"},
        {"leading dot", ".hidden", "_hidden.jpg"},
        {"control characters", std::string("a\nb\tc\x7F") + '\0' + "d", "a_b_c__d.jpg"},
        {"empty", "", "_.jpg"},
        {"non-Latin kept", "Москва 東京", "Москва 東京.jpg"},
        {"emoji kept", "🎉 sale", "🎉 sale.jpg"},
        {"not UTF-8",
         "a\xFF"
         "b",
         "a_b.jpg"},
        {"trailing dot", "name.", "name_.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(safeFileName(c.input, ".jpg"), c.expected) << c.name;
}

TEST(OutputNames, LongNamesAreCutWithinTheLimitAtACharacter) {
    for (const std::string& unit :
         {std::string("x"), std::string("é"), std::string("東"), std::string("🎉")}) {
        std::string longName;
        while (longName.size() < 1000)
            longName += unit;
        const std::string name = safeFileName(longName, ".jpeg");
        EXPECT_LE(name.size(), kMaxFileNameBytes) << unit;
        // The lower bound leaves 4 bytes for the widest unit plus 5 for .jpeg below the limit. The
        // stem's size being a multiple of the unit shows the cut fell between characters.
        EXPECT_GT(name.size(), kMaxFileNameBytes - 4 - 5) << unit;
        ASSERT_EQ(name.substr(name.size() - 5), ".jpeg");
        const std::string stem = name.substr(0, name.size() - 5);
        EXPECT_EQ(stem.size() % unit.size(), 0u) << unit << ": a character was split";
    }
}

TEST(OutputNames, PatternsFillFromTheRow) {
    const std::vector<std::string> columns = {"City", "Offer"};
    const std::vector<std::string> cells = {"Berlin", "20/30"};
    struct Case {
        std::string pattern;
        std::string expected;
    };
    // Both cell values and the pattern's own text are made safe: 20/30 becomes 20_30, and /../
    // between the cities becomes _.__.
    const Case cases[] = {
        {kDefaultNamePattern, "7.png"},
        {"{{City}}-{{row}}", "Berlin-7.png"},
        {"{{Offer}}", "20_30.png"},
        {"{{City}}/../{{City}}", "Berlin_.__Berlin.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ((NamePattern{c.pattern, columns}.fileName(7, cells, ".png")), c.expected) << c.pattern;
    // A column named "row" is the table's.
    EXPECT_EQ((NamePattern{"{{row}}", {"row"}}.fileName(7, {"first"}, ".png")), "first.png");
    // unknownNames lists only the names that match neither a column nor row.
    EXPECT_EQ((NamePattern{"{{City}}-{{Nope}}-{{row}}", columns}.unknownNames()),
              std::vector<std::string>{"Nope"});
}

TEST(OutputNames, CollisionsNameTheFirstRow) {
    NameRegistry names;
    // claim returns nothing for a new name, and otherwise the row that claimed it first, so row 4
    // is told 1, not 3.
    EXPECT_EQ(names.claim("a.jpg", 1), std::nullopt);
    EXPECT_EQ(names.claim("b.jpg", 2), std::nullopt);
    EXPECT_EQ(names.claim("a.jpg", 3), 1u);
    EXPECT_EQ(names.claim("a.jpg", 4), 1u);
    // Two names that are made the same by making them safe collide too.
    EXPECT_EQ(names.claim(safeFileName("x/y", ".jpg"), 5), std::nullopt);
    EXPECT_EQ(names.claim(safeFileName("x\\y", ".jpg"), 6), 5u);
}

TEST(Shards, Parse) {
    struct Case {
        const char* text;
        std::optional<std::pair<std::size_t, std::size_t>> expected;
    };
    // Only two plain decimal numbers with 1 ≤ index ≤ count are accepted. A sign, a space,
    // trailing text, a zero or a count of 100001 is refused.
    const Case cases[] = {
        {"1/1", std::pair{1u, 1u}}, {"3/4", std::pair{3u, 4u}}, {"4/4", std::pair{4u, 4u}},
        {"0/4", std::nullopt},      {"5/4", std::nullopt},      {"1/0", std::nullopt},
        {"-1/4", std::nullopt},     {"1/4x", std::nullopt},     {"1", std::nullopt},
        {"", std::nullopt},         {"1/100001", std::nullopt}, {"+1/4", std::nullopt},
        {" 1/4", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto shard = Shard::parse(c.text);
        ASSERT_EQ(shard.has_value(), c.expected.has_value()) << c.text;
        if (shard) {
            EXPECT_EQ((std::pair{shard->index, shard->count}), *c.expected) << c.text;
        }
    }
}

TEST(Shards, EveryRowBelongsToExactlyOneShard) {
    for (std::size_t count : {1u, 2u, 4u, 7u}) {
        std::vector<std::size_t> sizes(count, 0);
        for (std::size_t row = 1; row <= 101; ++row) {
            std::size_t owners = 0;
            for (std::size_t k = 1; k <= count; ++k) {
                if (Shard{k, count}.takes(row)) {
                    ++owners;
                    ++sizes[k - 1];
                }
            }
            EXPECT_EQ(owners, 1u) << "row " << row << " of " << count << " shards";
        }
        // Fair shares: no shard has more than one row above another.
        const auto [least, most] = std::minmax_element(sizes.begin(), sizes.end());
        // With 101 rows and 4 shards, this allows only the sizes 26, 25, 25, 25.
        EXPECT_LE(*most - *least, 1u) << count;
    }
}

} // namespace
} // namespace plakio::campaign
