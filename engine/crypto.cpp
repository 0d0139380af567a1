// Digests, Base64 and AES-256-CBC through OpenSSL's EVP layer. Every decoder checks its input
// before it touches a buffer, so a damaged file reads as nothing instead of crashing the game.
#include "engine/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <random>

namespace engine::crypto {

std::string md5Hex(const std::string& data) {
    // The buffer fits the largest digest OpenSSL produces; n receives the real length, 16 for MD5,
    // which becomes 32 digits. If the digest call fails, the result is an empty string.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &n, EVP_md5(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (unsigned int i = 0; i < n; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of a Base64 letter, -1 for anything outside the alphabet (padding included).
constexpr std::array<int, 256> makeDecodeTable() {
    // Starting from -1 makes every byte that is not a letter of the alphabet read as an error. The
    // unsigned char index keeps bytes above 127 from becoming negative subscripts.
    std::array<int, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
    return t;
}
constexpr auto kDecode = makeDecodeTable();

}  // namespace

std::string base64Encode(const std::string& bytes) {
    std::string out;
    // Rounds up to whole groups of four: 4 input bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Going through unsigned char first stops a byte such as 0xFF from being sign-extended and
    // flooding the higher bits of v.
    auto byte = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes become one 24-bit number, read back as four 6-bit indexes: "Man" is
        // 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
        unsigned v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out.push_back(kAlphabet[v >> 18 & 63]);
        out.push_back(kAlphabet[v >> 12 & 63]);
        out.push_back(kAlphabet[v >> 6 & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        // The missing bytes count as zero bits: a lone "M" (0x4D) gives the indexes 19 and 16, so
        // "TQ==".
        unsigned v = byte(i) << 16;
        out.push_back(kAlphabet[v >> 18 & 63]);
        out.push_back(kAlphabet[v >> 12 & 63]);
        out += "==";
    } else if (rest == 2) {
        unsigned v = byte(i) << 16 | byte(i + 1) << 8;
        out.push_back(kAlphabet[v >> 18 & 63]);
        out.push_back(kAlphabet[v >> 12 & 63]);
        out.push_back(kAlphabet[v >> 6 & 63]);
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> base64Decode(const std::string& text) {
    // Strict: whole groups of four, letters of the alphabet only, "=" only as the last one or two
    // characters, and no stray bits under the padding (our encoder never writes any).
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int v[4];
        for (int k = 0; k < 4; ++k) {
            size_t pos = i + k;
            // Only the tail of the last group may be padding. An "=" anywhere else goes through
            // the table, reads as -1 and rejects the text.
            bool padded = last && pos >= text.size() - pad;
            if (padded) {
                v[k] = 0;
                continue;
            }
            v[k] = kDecode[static_cast<unsigned char>(text[pos])];
            if (v[k] < 0) return std::nullopt;
        }
        unsigned bits = static_cast<unsigned>(v[0]) << 18 | static_cast<unsigned>(v[1]) << 12 |
                        static_cast<unsigned>(v[2]) << 6 | static_cast<unsigned>(v[3]);
        out.push_back(static_cast<char>(bits >> 16 & 255));
        // Two padding characters leave one real byte in the last group, one leaves two; the others
        // are not written.
        if (!last || pad < 2) out.push_back(static_cast<char>(bits >> 8 & 255));
        if (!last || pad < 1) out.push_back(static_cast<char>(bits & 255));
        // "TQ==" decodes to 0x4D0000 and passes, while "TR==" gives 0x4D1000 and is refused, so
        // one byte string has just one accepted spelling.
        if (last && pad == 2 && (bits & 0xFFFF) != 0) return std::nullopt;
        if (last && pad == 1 && (bits & 0xFF) != 0) return std::nullopt;
    }
    return out;
}

std::string randomBytes(size_t n) {
    std::string out(n, '\0');
    if (n == 0) return out;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) == 1) return out;
    // OpenSSL could not seed itself: fall back to the system's source rather than hand out zeros.
    std::random_device rd;
    for (auto& c : out) c = static_cast<char>(rd() & 255);
    return out;
}

namespace {

// Lets unique_ptr release the cipher context on each early return in aesCbc.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<std::string> aesCbc(const std::string& in, const std::string& key, const std::string& iv, bool encrypt) {
    // OpenSSL gets the key and IV as bare pointers and reads 32 and 16 bytes from them, so shorter
    // strings would be read past their end.
    if (key.size() != 32 || iv.size() != 16) return std::nullopt;
    // Padded CBC output is at least one block and a multiple of 16 bytes. Encryption has no such
    // limit: an empty text becomes one block of padding.
    if (!encrypt && (in.empty() || in.size() % 16 != 0)) return std::nullopt;
    // The EVP calls count in int; the margin of 32 keeps the padded length within that range too.
    if (in.size() > static_cast<size_t>(INT32_MAX) - 32) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    auto k = reinterpret_cast<const unsigned char*>(key.data());
    auto v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1) return std::nullopt;
    // Padding adds 1 to 16 bytes, so the buffer has room for both calls and is cut to size at the
    // end.
    std::string out(in.size() + 32, '\0');
    auto o = reinterpret_cast<unsigned char*>(out.data());
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1)
        return std::nullopt;
    // Decrypting: a wrong key or damaged text shows up here as bad padding.
    if (EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1) return std::nullopt;
    // A 20-byte text encrypts as 16 bytes from the update and 16 from the final call, 32 in all.
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

}  // namespace

std::optional<std::string> aes256CbcEncrypt(const std::string& plain, const std::string& key, const std::string& iv) {
    return aesCbc(plain, key, iv, true);
}

std::optional<std::string> aes256CbcDecrypt(const std::string& cipher, const std::string& key, const std::string& iv) {
    return aesCbc(cipher, key, iv, false);
}

void releaseThreadState() { OPENSSL_thread_stop(); }

}  // namespace engine::crypto
