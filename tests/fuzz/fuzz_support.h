// What the fuzz targets share: one headless engine for the whole run, over a documents folder of
// its own, and the stored files written from the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The game as at start for the next input: its state reset (game::resetAll), over an engine made
// on the first call and made anew now and then (its console keeps every line). The documents
// folder is a fresh temporary folder, in memory where the system has one.
void freshGame();
// Replaces a file of the documents folder with these bytes.
void writeFile(const std::string& name, const std::string& bytes);
inline std::string bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }
// Stops the run as a crash: a property the target checks does not hold.
[[noreturn]] void fail(const std::string& what);

}  // namespace fuzz
