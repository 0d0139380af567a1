#include "engine/utf8.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Utf8, LengthCountsCharactersAndEachBadByteOnce) {
    struct Case { std::string text; size_t chars; };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"h\xc3\xa9llo", 5},                    // é
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 3},  // three CJK letters
        {"\xf0\x9f\x98\x80" "a", 2},            // an emoji
        {"\xff", 1},                            // never valid
        {"a\x80" "b", 3},                       // stray continuation byte
        {"\xe6\x97", 2},                        // a cut sequence: two bad bytes
        {"\xc0\xaf", 2},                        // overlong "/"
        {"\xed\xa0\x80", 3},                    // a surrogate
        {"\xf4\x90\x80\x80", 4},                // past U+10FFFF
        {"\xc3\xa9\xc3", 2},                    // good then cut at the end
    };
    for (const auto& c : cases) EXPECT_EQ(utf8::length(c.text), c.chars) << c.text;
}

TEST(Utf8, SubTakesWholeCharactersAndClamps) {
    const std::string word = "h\xc3\xa9llo";
    EXPECT_EQ(utf8::sub(word, 1, 3), "\xc3\xa9ll");
    EXPECT_EQ(utf8::sub(word, 0, 2), "h\xc3\xa9");
    EXPECT_EQ(utf8::sub(word, 4), "o");
    EXPECT_EQ(utf8::sub(word, 5), "");
    EXPECT_EQ(utf8::sub(word, 99, 3), "");
    EXPECT_EQ(utf8::sub(word, 3, 99), "lo");
    const std::string cjk = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";
    EXPECT_EQ(utf8::sub(cjk, 1), "\xe6\x9c\xac\xe8\xaa\x9e");
    // A bad byte is a character of its own and is kept as it is.
    EXPECT_EQ(utf8::sub("a\xff" "b", 1, 1), "\xff");
    EXPECT_EQ(utf8::sub("\xe6\x97" "x", 1), "\x97x");
}

TEST(Utf8, RotatingASignKeepsEveryByte) {
    // A scrolling sign moves its first character to the end, again and again.
    std::string sign = "\xc3\x80" "B\xce\xa9 \xff";
    std::string s = sign;
    for (size_t i = 0; i < utf8::length(sign); ++i) s = utf8::sub(s, 1) + utf8::sub(s, 0, 1);
    EXPECT_EQ(s, sign);
    EXPECT_EQ(utf8::sub(sign, 1) + utf8::sub(sign, 0, 1), "B\xce\xa9 \xff\xc3\x80");
}

TEST(Utf8, DecodeAndEncodeRoundTrip) {
    for (char32_t cp : {U'A', U'\u00e9', U'\u65e5', U'\U0001F600', U'\u0000', U'\U0010FFFF'}) {
        auto v = utf8::decode(utf8::encode(cp));
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0], cp);
    }
    EXPECT_EQ(utf8::encode(0xD800), "\xef\xbf\xbd");    // a surrogate cannot be written: U+FFFD
    EXPECT_EQ(utf8::encode(0x110000), "\xef\xbf\xbd");
    EXPECT_EQ(utf8::decode("a\xff"), (std::vector<char32_t>{U'a', 0xFFFD}));
}

TEST(Utf8, UpperCasesAsciiLatinGreekAndCyrillic) {
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"ze pruno", "ZE PRUNO"},
        {"Ze Pruno 42!", "ZE PRUNO 42!"},
        {"\xc3\xa0\xc3\xa9\xc3\xae\xc3\xb5\xc3\xbc \xc3\xbf", "\xc3\x80\xc3\x89\xc3\x8e\xc3\x95\xc3\x9c \xc5\xb8"},  // àéîõü ÿ
        {"stra\xc3\x9f" "e", "STRA\xc3\x9f" "E"},                        // ß stays
        {"\xc3\xb7", "\xc3\xb7"},                                       // ÷ is no letter
        {"\xc5\x82\xc4\x85\xc4\x87", "\xc5\x81\xc4\x84\xc4\x86"},       // łąć
        {"\xc4\xb1\xc4\x9f\xc5\x9f", "I\xc4\x9e\xc5\x9e"},              // ığş
        {"\xc5\xa3\xc8\x99", "\xc5\xa2\xc8\x98"},                       // ţș
        {"\xce\xb1\xce\xb2\xce\xb3 \xcf\x82 \xce\xac\xcf\x8e", "\xce\x91\xce\x92\xce\x93 \xce\xa3 \xce\x86\xce\x8f"},  // αβγ ς άώ
        {"\xd0\xbf\xd1\x80\xd0\xb8 \xd1\x91\xd1\x97", "\xd0\x9f\xd0\xa0\xd0\x98 \xd0\x81\xd0\x87"},  // при ёї
        {"\xc6\xa1\xc6\xb0 \xe1\xba\xa1", "\xc6\xa0\xc6\xaf \xe1\xba\xa0"},  // ơư ạ
        {"\xe6\x97\xa5", "\xe6\x97\xa5"},                               // no case
        {"a\xff" "b\xe6\x97", "A\xff" "B\xe6\x97"},                     // bad bytes kept
    };
    for (const auto& c : cases) EXPECT_EQ(utf8::upper(c.in), c.out) << c.in;
}

TEST(Utf8, ByteCutNeverSplitsACharacter) {
    EXPECT_EQ(utf8::truncateBytes("\xc3\xa9\xc3\xa9\xc3\xa9", 5), "\xc3\xa9\xc3\xa9");
    EXPECT_EQ(utf8::truncateBytes("abc", 30), "abc");
    EXPECT_EQ(utf8::truncateBytes("ab\xe6\x97\xa5", 4), "ab");
    EXPECT_EQ(utf8::truncateBytes("a\xff", 2), "a\xff");
    EXPECT_EQ(utf8::truncateBytes("abc", 0), "");
    EXPECT_EQ(utf8::byteOffset("h\xc3\xa9llo", 2), 3u);
    EXPECT_EQ(utf8::byteOffset("h\xc3\xa9llo", 50), 6u);
    EXPECT_TRUE(utf8::isValid("h\xc3\xa9llo"));
    EXPECT_FALSE(utf8::isValid("h\xc3"));
}
