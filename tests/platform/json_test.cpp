/*
 * Checks the JSON reader and writer. Parsed values serialize back with escapes turned into raw
 * UTF-8. Input the grammar forbids is refused, including over-deep nesting. Text that is not UTF-8
 * is written as replacement characters, and object members keep insertion order in both output
 * styles.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

using namespace plakio;

TEST(JsonTest, ParsesAndWritesBack) {
    auto v = json::parse(R"( {"a": [1, 2.5, -3e2, true, null], "s": "x\"\u00e9\ud83d\ude00", "o": {}} )");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["a"][0].get<std::int64_t>(), 1);
    EXPECT_EQ((*v)["a"][2].get<double>(), -300);
    EXPECT_EQ((*v)["s"].get<std::string>(), "x\"\u00e9\U0001F600");
    // The double -300 is written with a trailing .0 so it stays a real, and é and the emoji are
    // written raw rather than escaped again.
    EXPECT_EQ(json::serialize(*v, false), R"({"a":[1,2.5,-300.0,true,null],"s":"x\"é😀","o":{}})");
}

TEST(JsonTest, RefusesWhatJsonForbids) {
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "01x", "\"\\q\"", "[1] 2", "\"a\nb\"",
                            // numbers: leading zeros, bare decimal points
                            "01", "-01", "1.", ".5", "[1.e3]", "+1",
                            // a lone surrogate would become bytes that are not UTF-8
                            "\"\\ud800\"", "\"\\udc00x\"", "\"\\ud800\\u0041\"",
                            // raw bytes that are not UTF-8
                            "\"\xff\"", "\"\xc3\""})
        EXPECT_FALSE(json::parse(bad)) << bad;
    EXPECT_FALSE(json::parse(std::string(200, '[') + std::string(200, ']'))); // bounded depth
    // Exactly kMaxDepth levels must parse, so the depth limit is inclusive.
    EXPECT_TRUE(json::parse(std::string(json::kMaxDepth, '[') + std::string(json::kMaxDepth, ']')));
}

TEST(JsonTest, WritesValidUtf8WhateverTheTextHolds) {
    const json::Value v = {{"title", std::string("Sale \xff\xfe 50%")}};
    const std::string text = json::serialize(v, false);
    // Each of the two invalid bytes becomes its own replacement character U+FFFD, three bytes each
    // in UTF-8, so the output parses again.
    EXPECT_EQ(text, "{\"title\":\"Sale \xEF\xBF\xBD\xEF\xBF\xBD 50%\"}");
    EXPECT_TRUE(json::parse(text));
}

TEST(JsonTest, KeepsMembersInWritingOrder) {
    json::Value v = json::Value::object();
    v["zeta"] = 1;
    v["alpha"] = 2;
    EXPECT_EQ(json::serialize(v, false), R"({"zeta":1,"alpha":2})");
    // The default style indents by two spaces and puts a space after each colon.
    EXPECT_EQ(json::serialize(v), "{\n  \"zeta\": 1,\n  \"alpha\": 2\n}");
}
