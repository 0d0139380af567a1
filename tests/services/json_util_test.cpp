#include "engine/json_util.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(JsonUtil, PrettyPrintsWithFourSpacesAndReadsBackEqual) {
    nlohmann::json v = {{"lastScene", "cap1_basement"},
                        {"list", nlohmann::json::array()},
                        {"shift", {{"hour", 22}, {"min", 0}}},
                        {"ratio", 0.5},
                        {"flag", true},
                        {"name", "Ren\xc3\xa9"}};
    std::string text = json::pretty(v);
    EXPECT_NE(text.find("\n    \"flag\": true"), std::string::npos) << text;
    EXPECT_NE(text.find("\n        \"hour\": 22"), std::string::npos) << text;
    auto back = json::parse(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, v);
    EXPECT_TRUE((*back)["list"].is_array());
    EXPECT_TRUE((*back)["shift"]["hour"].is_number_integer());
    EXPECT_TRUE((*back)["ratio"].is_number_float());
}

TEST(JsonUtil, MalformedInputGivesNothingAndAReason) {
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}}", "\xff", "{'a':1}"}) {
        std::string why;
        EXPECT_FALSE(json::parse(bad, &why).has_value()) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(JsonUtil, DeepNestingDoesNotCrash) {
    std::string deep(50000, '[');
    EXPECT_FALSE(json::parse(deep).has_value());
    std::string balanced = std::string(5000, '[') + std::string(5000, ']');
    auto v = json::parse(balanced);
    ASSERT_TRUE(v.has_value());
    EXPECT_FALSE(json::compact(*v).empty());
}

TEST(JsonUtil, BadUtf8InATextIsWrittenReplacedInsteadOfThrowing) {
    nlohmann::json v = {{"name", std::string("a\xff" "b")}};
    std::string text;
    EXPECT_NO_THROW(text = json::pretty(v));
    auto back = json::parse(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)["name"], "a\xef\xbf\xbd" "b");
}
