// UTF-8 by character: length and substring, safe on malformed text (a bad byte counts as one
// character and is kept as it is).
#pragma once

#include <string>
#include <vector>

namespace engine::utf8 {

size_t length(const std::string& s);
// Characters [first, first + count) counted from 0; clamped to the text.
std::string sub(const std::string& s, size_t first, size_t count = std::string::npos);
std::vector<char32_t> decode(const std::string& s);
std::string encode(char32_t cp);
// Appends the UTF-8 form of cp (U+FFFD for a surrogate or a value past U+10FFFF).
void append(std::string& out, char32_t cp);
std::string upper(const std::string& s);  // ASCII and the common Latin, Greek and Cyrillic letters

// Byte position where character number `chars` (from 0) starts; the text's size past its end.
size_t byteOffset(const std::string& s, size_t chars);
// The longest start of s that fits in maxBytes without cutting a character in two.
std::string truncateBytes(const std::string& s, size_t maxBytes);
// True when every byte belongs to a well-formed character.
bool isValid(const std::string& s);

}  // namespace engine::utf8
