#include "platform/json.h"

#include <gtest/gtest.h>

using namespace plakio;

TEST(JsonTest, ParsesAndWritesBack) {
    auto v = json::parse(R"( {"a": [1, 2.5, -3e2, true, null], "s": "x\"\u00e9\ud83d\ude00", "o": {}} )");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v->find("a")->asArray()->at(0).asInteger(), 1);
    EXPECT_EQ(*v->find("a")->asArray()->at(2).asNumber(), -300);
    EXPECT_EQ(*v->find("s")->asString(), "x\"\u00e9\U0001F600");
    EXPECT_EQ(json::serialize(*v, false), R"({"a":[1,2.5,-300,true,null],"s":"x\"é😀","o":{}})");
}

TEST(JsonTest, RefusesMalformedText) {
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "01x", "\"\\q\"", "[1] 2", "\"a\nb\""})
        EXPECT_FALSE(json::parse(bad)) << bad;
    EXPECT_FALSE(json::parse(std::string(200, '[') + std::string(200, ']'))); // bounded depth
}
