/*
 * Checks the MD5, Base64, AES-256-CBC and random byte functions against fixed expected values and
 * by round trips. The AES tests share one key and one IV, which are built from hex text before the
 * tests run. Refused input is expected as an empty optional, so a result is tested with has_value
 * before it is dereferenced, while value() throws and so fails the test if there is nothing.
 */
#include "engine/crypto.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

namespace {

// Each pair of digits becomes one byte, so "603d" gives 0x60 and 0x3d. A single digit left at the
// end is dropped, and std::stoi throws when a pair does not begin with a hex digit.
std::string unhex(const std::string& h) {
    std::string out;
    for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

// 64 digits give the 32 bytes AES-256 needs; the IV below has 32 digits for one block of 16 bytes.
const std::string kKey = unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::string kIv = unhex("000102030405060708090a0b0c0d0e0f");

}  // namespace

TEST(Md5, KnownDigestsInLowerCaseHex) {
    EXPECT_EQ(crypto::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(crypto::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(crypto::md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // The explicit length keeps the NUL and the "b", which a plain literal would lose. The next
    // check shows that bytes after the NUL change the digest.
    EXPECT_EQ(crypto::md5Hex(std::string("a\0b", 3)), crypto::md5Hex(std::string("a\0b", 3)));
    EXPECT_NE(crypto::md5Hex(std::string("a\0b", 3)), crypto::md5Hex("a"));
}

TEST(Base64, EncodesAndDecodesTheStandardTable) {
    struct Case { std::string plain, text; };
    // Inputs of one, two and three bytes end in two, one and no "=". The high bytes reach the end
    // of the alphabet: fb ff splits into 62, 63 and 60, which is "+/8=".
    const Case cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
        {std::string("\0\0\0", 3), "AAAA"},          {"\xfb\xff", "+/8="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crypto::base64Encode(c.plain), c.text) << c.text;
        auto back = crypto::base64Decode(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(*back, c.plain) << c.text;
    }
}

TEST(Base64, LongInputHasNoLineBreaks) {
    std::string plain(1000, 'x');
    std::string text = crypto::base64Encode(plain);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // 1000 bytes are 333 groups of three and one byte over, so 334 groups of four characters.
    EXPECT_EQ(text.size(), 1336u);
    EXPECT_EQ(crypto::base64Decode(text).value(), plain);
}

TEST(Base64, RejectsGarbageAndBadPadding) {
    // For the stray bits: "h" is 33, binary 100001, and only its top two bits belong to the byte,
    // so the lower 0001 must be refused. Otherwise "Zg==" and "Zh==" would both decode to "f".
    const char* bad[] = {
        "Zg=",       // not whole groups of four
        "Zg",        //
        "Z===",      // too much padding
        "====",      //
        "Zm9v====",  // a whole group of padding
        "Zm=v",      // padding inside a group
        "=Zm9",      //
        "Zm9v\n",    // a line break
        "Zm 9v",     // a blank
        "Zm9-",      // the URL alphabet
        "Zm9_",      //
        "Zh==",      // stray bits under the padding
        "Zm9=",      //
        "\xc3\xa9""AAA",  // a letter outside the alphabet
        "AA\0A",     // a NUL byte
    };
    for (const char* b : bad) {
        // Both sides of the comparison end at the NUL and read "AA", which is how this entry is
        // recognised. The length 4 then restores the NUL and the last letter.
        std::string text = (std::string(b) == "AA\0A") ? std::string("AA\0A", 4) : std::string(b);
        EXPECT_FALSE(crypto::base64Decode(text).has_value()) << '"' << b << '"';
    }
}

TEST(Aes, MatchesTheStandardTestVectorAndRoundTrips) {
    auto c = crypto::aes256CbcEncrypt(unhex("6bc1bee22e409f96e93d7e117393172a"), kKey, kIv);
    ASSERT_TRUE(c.has_value());
    ASSERT_EQ(c->size(), 32u);  // one block of text and one of PKCS#7 padding
    // In CBC the first block depends only on key, IV and the first 16 bytes of text, so the
    // padding block behind it cannot change it.
    EXPECT_EQ(c->substr(0, 16), unhex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));

    for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 1000u}) {
        std::string plain;
        for (size_t i = 0; i < n; ++i) plain.push_back(static_cast<char>(i * 37));  // zeros and high bytes too
        auto cipher = crypto::aes256CbcEncrypt(plain, kKey, kIv);
        ASSERT_TRUE(cipher.has_value());
        // Padding is added even to whole blocks: 15 bytes give 16, 16 give 32 and 1000 give 1008.
        EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16) << n;
        auto back = crypto::aes256CbcDecrypt(*cipher, kKey, kIv);
        ASSERT_TRUE(back.has_value()) << n;
        EXPECT_EQ(*back, plain);
    }
}

TEST(Aes, WrongKeyOrDamagedTextGivesNothing) {
    std::string plain = "{\n    \"lastScene\": \"cap1_basement\"\n}";
    std::string cipher = crypto::aes256CbcEncrypt(plain, kKey, kIv).value();

    std::string otherKey = kKey;
    otherKey[0] ^= 1;
    // The cipher text has no room for a checksum, so a wrong key shows only in the padding. All
    // inputs are fixed, so the outcome is the same in each run.
    EXPECT_FALSE(crypto::aes256CbcDecrypt(cipher, otherKey, kIv).has_value());

    EXPECT_FALSE(crypto::aes256CbcDecrypt(cipher.substr(0, cipher.size() - 1), kKey, kIv).has_value());  // cut
    // The 36 bytes of text make 48 of cipher. The 32 left are still whole blocks, but they decrypt
    // to a last byte of "n" (110), which is no padding length.
    EXPECT_FALSE(crypto::aes256CbcDecrypt(cipher.substr(0, cipher.size() - 16), kKey, kIv).has_value());  // a block short
    EXPECT_FALSE(crypto::aes256CbcDecrypt("", kKey, kIv).has_value());
    EXPECT_FALSE(crypto::aes256CbcDecrypt("short", kKey, kIv).has_value());
    EXPECT_FALSE(crypto::aes256CbcDecrypt(std::string(48, 'A'), kKey, kIv).has_value());  // garbage
    std::string flipped = cipher;
    flipped.back() ^= 0x55;  // the padding block damaged
    EXPECT_FALSE(crypto::aes256CbcDecrypt(flipped, kKey, kIv).has_value());
}

TEST(Aes, RefusesKeysAndIvsOfTheWrongSize) {
    // 16 bytes would be a valid AES-128 key; it is refused, not used with the smaller cipher.
    EXPECT_FALSE(crypto::aes256CbcEncrypt("x", kKey.substr(0, 16), kIv).has_value());
    EXPECT_FALSE(crypto::aes256CbcEncrypt("x", kKey, kIv.substr(0, 8)).has_value());
    EXPECT_FALSE(crypto::aes256CbcDecrypt(std::string(16, 'a'), kKey + "x", kIv).has_value());
    // The file envelope's key: the 32 hex characters of an MD5 digest, used as text.
    std::string hexKey = crypto::md5Hex("a pass phrase of sorts !");
    ASSERT_EQ(hexKey.size(), 32u);
    auto c = crypto::aes256CbcEncrypt("payload", hexKey, std::string(16, '\0'));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(crypto::aes256CbcDecrypt(*c, hexKey, std::string(16, '\0')).value(), "payload");
}

TEST(RandomBytes, GivesTheAskedLengthAndVaries) {
    EXPECT_EQ(crypto::randomBytes(0).size(), 0u);
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        std::string r = crypto::randomBytes(16);
        EXPECT_EQ(r.size(), 16u);
        seen.insert(r);
    }
    // The set drops duplicates, so eight entries mean that no two draws were equal.
    EXPECT_EQ(seen.size(), 8u);
}
