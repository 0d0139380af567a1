// The file cipher: AES-256-CBC under the 32 hexadecimal digits of the MD5 digest of the pass
// phrase of the game's configuration. Every enciphering draws a fresh initialisation vector,
// stored as the first 16 bytes before the cipher text; both go into the Base64 text together.
#include <string>

#include "engine/crypto.h"
#include "shell/config.h"
#include "shell/lifetime.h"
#include "shell/util_storage.h"

namespace puppatore {

namespace {

constexpr size_t kIvSize = 16;

std::string keyOfPhrase() {
    const std::string phrase = game::config::passPhrase();
    return phrase.empty() ? std::string() : engine::crypto::md5Hex(phrase);
}

// The key, made once per run from the configured pass phrase; "" when there is none.
struct Key {
    std::string value = keyOfPhrase();
};
const std::string& key() { return game::untilReset<Key>().value; }

}  // namespace

bool hasKey() { return !key().empty(); }

namespace {
std::string encipher(const std::string& text, const std::string& key) {
    if (key.empty()) return {};
    const std::string iv = engine::crypto::randomBytes(kIvSize);
    auto cipher = engine::crypto::aes256CbcEncrypt(text, key, iv);
    if (!cipher) return {};
    return engine::crypto::base64Encode(iv + *cipher);
}
}  // namespace

std::string puppa(const std::string& text) { return encipher(text, key()); }

std::string Envelope::puppa(const std::string& text) const { return encipher(text, key_); }

Envelope envelope() {
    Envelope e;
    e.key_ = key();
    return e;
}

std::optional<std::string> spuppa(const std::string& text) {
    if (!hasKey()) return std::nullopt;
    auto bytes = engine::crypto::base64Decode(text);
    // At least the vector and one block, in whole blocks.
    if (!bytes || bytes->size() < 2 * kIvSize || bytes->size() % kIvSize != 0) return std::nullopt;
    return engine::crypto::aes256CbcDecrypt(bytes->substr(kIvSize), key(), bytes->substr(0, kIvSize));
}

}  // namespace puppatore
