// Small helpers for the audio tests: WAV files of a given length and a frame clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace audiotest {

// A silent 16-bit mono PCM WAV of ms milliseconds at 8000 Hz.
inline void writeWav(const std::filesystem::path& file, int ms, int rate = 8000) {
    std::filesystem::create_directories(file.parent_path());
    uint32_t samples = static_cast<uint32_t>(static_cast<int64_t>(rate) * ms / 1000);
    uint32_t data = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i) & 255)); };
    auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 255)); out.put(static_cast<char>(v >> 8)); };
    out.write("RIFF", 4);
    u32(4 + 12 + 24 + 8 + data);
    out.write("WAVE", 4);
    out.write("LIST", 4);  // a chunk the reader must step over
    u32(4);
    out.write("INFO", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    for (uint32_t i = 0; i < samples; ++i) u16(0);
}

}  // namespace audiotest
