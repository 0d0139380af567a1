/*
 * Covers printing, parsing, measuring the nesting depth and reading numbers within a range. Values
 * are printed and parsed back to show that nothing is lost. Malformed, too deeply nested or
 * overflowing text must come back as an empty optional with a reason in the caller's string, and
 * not as an exception.
 */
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
    // The line break and the exact blanks are part of the search: four for the first level, eight
    // for the second.
    EXPECT_NE(text.find("\n    \"flag\": true"), std::string::npos) << text;
    EXPECT_NE(text.find("\n        \"hour\": 22"), std::string::npos) << text;
    auto back = json::parse(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, v);
    EXPECT_TRUE((*back)["list"].is_array());
    // The kind of number must survive as well: 22 stays an integer and 0.5 a float.
    EXPECT_TRUE((*back)["shift"]["hour"].is_number_integer());
    EXPECT_TRUE((*back)["ratio"].is_number_float());
}

TEST(JsonUtil, MalformedInputGivesNothingAndAReason) {
    // Text after a complete value, as in the extra closing brace, is refused too, and so is empty
    // input.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}}", "\xff", "{'a':1}"}) {
        std::string why;
        EXPECT_FALSE(json::parse(bad, &why).has_value()) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(JsonUtil, NestingDeeperThanTheLimitIsRefusedWithAReason) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The unclosed runs are also malformed, yet the reason must be the depth, so the limit has to
    // act before the parser reaches the missing end. kMaxDepth + 1 is the smallest depth refused.
    for (const std::string& deep : {std::string(50000, '['), nested(json::kMaxDepth + 1), nested(100000),
                                    std::string(300000, '{')}) {
        std::string why;
        EXPECT_FALSE(json::parse(deep, &why).has_value()) << deep.size();
        EXPECT_NE(why.find("nested deeper than"), std::string::npos) << why;
    }
    // At the limit the value reads and prints (printing recurses once per level).
    auto v = json::parse(nested(json::kMaxDepth));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(json::parse(json::pretty(*v)), v);
}

TEST(JsonUtil, ANumberBeyondADoubleIsMalformed) {
    std::string why;
    // The largest double is about 1.8e308; 1e400 must be refused and not read as infinity.
    EXPECT_FALSE(json::parse(R"({"generalVolume": 1e400})", &why).has_value());
    EXPECT_NE(why.find("number overflow"), std::string::npos) << why;
}

TEST(JsonUtil, BracketsInsideTextsDoNotCountAsNesting) {
    // The text value holds 500 brackets, one escaped quote and three braces, 504 characters in
    // all. Taking the escaped quote for the end of the text would count the braces. The real depth
    // is 3: the object and two arrays.
    const std::string text = "{\"a\": \"" + std::string(500, '[') + "\\\"{{{\", \"b\": [[1]]}";
    EXPECT_EQ(json::nestingDepth(text), 3);
    auto v = json::parse(text);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ((*v)["a"].get<std::string>().size(), 504u);
    EXPECT_EQ(json::nestingDepth("5"), 0);
    EXPECT_EQ(json::nestingDepth("[]"), 1);
    EXPECT_EQ(json::nestingDepth("[{}, [[]]]"), 3);
}

struct RangeCase {
    const char* text;  // a JSON value
    // No value means that the number must be refused.
    std::optional<int> whole;  // intIn(v, -5, 10)
};

class NumbersInRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(NumbersInRange, AreCheckedBeforeTheyAreConverted) {
    const auto parsed = json::parse(GetParam().text);
    ASSERT_TRUE(parsed.has_value()) << GetParam().text;
    const nlohmann::json& v = *parsed;
    EXPECT_EQ(json::intIn(v, -5, 10), GetParam().whole) << GetParam().text;
    EXPECT_EQ(json::numberIn(v, -5, 10).has_value(), GetParam().whole.has_value()) << GetParam().text;
}

// Fractions are cut towards zero, but the range is tested first: 10.5 is refused although it would
// be cut to 10. The two huge integers would narrow to -1 and 0 in an int, both inside -5 to 10, so
// converting before checking would accept them.
INSTANTIATE_TEST_SUITE_P(
    JsonUtil, NumbersInRange,
    ::testing::Values(RangeCase{"7", 7}, RangeCase{"7.9", 7}, RangeCase{"-4.5", -4}, RangeCase{"10", 10},
                      RangeCase{"-5", -5}, RangeCase{"0", 0}, RangeCase{"11", std::nullopt},
                      RangeCase{"10.5", std::nullopt}, RangeCase{"-6", std::nullopt}, RangeCase{"1e308", std::nullopt},
                      RangeCase{"-1e308", std::nullopt},
                      RangeCase{"18446744073709551615", std::nullopt}, RangeCase{"-9223372036854775808", std::nullopt},
                      RangeCase{"\"7\"", std::nullopt}, RangeCase{"true", std::nullopt}, RangeCase{"null", std::nullopt},
                      RangeCase{"[7]", std::nullopt}));

TEST(JsonUtil, BadUtf8InATextIsWrittenReplacedInsteadOfThrowing) {
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape.
    nlohmann::json v = {{"name", std::string("a\xff" "b")}};
    std::string text;
    EXPECT_NO_THROW(text = json::pretty(v));
    auto back = json::parse(text);
    ASSERT_TRUE(back.has_value());
    // The three bytes are U+FFFD, the replacement character, in UTF-8.
    EXPECT_EQ((*back)["name"], "a\xef\xbf\xbd" "b");
}
