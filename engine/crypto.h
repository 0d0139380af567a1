// Digests, Base64 and AES-256-CBC through OpenSSL. Decoding and decrypting bad input returns
// nullopt, never crashes.
#pragma once

#include <optional>
#include <string>

namespace engine::crypto {

std::string md5Hex(const std::string& data);                   // 32 lower-case hex digits
std::string base64Encode(const std::string& bytes);            // standard alphabet, "=" padding, no line breaks
std::optional<std::string> base64Decode(const std::string& text);  // nullopt on any character outside the alphabet
std::string randomBytes(size_t n);
// Frees the calling thread's own OpenSSL state (its random generator). A worker thread that may
// outlive OpenSSL's clean-up at exit calls it whenever it goes idle; the next call above makes a
// new one.
void releaseThreadState();
// key: 32 bytes; iv: 16 bytes. PKCS#7 padding.
std::optional<std::string> aes256CbcEncrypt(const std::string& plain, const std::string& key, const std::string& iv);
std::optional<std::string> aes256CbcDecrypt(const std::string& cipher, const std::string& key, const std::string& iv);

}  // namespace engine::crypto
