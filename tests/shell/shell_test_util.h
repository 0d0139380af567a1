// Helpers of the shell's tests: the stored files of a harness game, read raw or decoded.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/audio_recording.h"
#include "shell/util_storage.h"
#include "tests/harness/harness.h"

namespace shelltest {

inline std::filesystem::path pathIn(harness::Game& g, const std::string& file) { return g.dataDir() / file; }

// The raw helpers first let the saved-game writer finish, as the game's own reads do.
inline std::string readRaw(harness::Game& g, const std::string& file) {
    util::flushSaves();
    std::ifstream in(pathIn(g, file), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeRaw(harness::Game& g, const std::string& file, const std::string& text) {
    util::flushSaves();
    std::ofstream(pathIn(g, file), std::ios::binary) << text;
}

inline bool fileExists(harness::Game& g, const std::string& file) {
    util::flushSaves();
    return std::filesystem::exists(pathIn(g, file));
}

// What a stored file holds, decoded (null when it is missing or unreadable).
inline nlohmann::json stored(harness::Game& g, const std::string& file) {
    (void)g;
    return util::loadTable(file);
}

// How many times the game wrote the file.
inline long saves(harness::Game& g, const std::string& file) {
    return std::count(g.events().begin(), g.events().end(), "save " + file);
}

inline long consoleCount(harness::Game& g, const std::string& fragment) {
    return std::count_if(g.console().begin(), g.console().end(),
                         [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

inline engine::RecordingAudio& rec() { return *engine::recordingAudio(); }

// Operations of one kind on one channel.
inline std::vector<engine::AudioRecord> ops(const std::string& op, int channel) {
    std::vector<engine::AudioRecord> out;
    for (const auto& r : rec().records())
        if (r.op == op && r.channel == channel) out.push_back(r);
    return out;
}

}  // namespace shelltest
