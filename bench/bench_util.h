// What the benchmarks share: a game on the build's resources, generated sprite sheets, the
// scenes entered as the game enters them, and the process's memory.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/display.h"
#include "tests/harness/harness.h"

namespace bench {

// A PNG sheet of frameW x frameH frames, cols x rows of them, drawn here: a round creature with a
// soft (partly transparent) rim on a clear ground, a different colour and pose in every frame.
// Written once per run into a temporary folder; the path is absolute, so Texture::load takes it
// as it stands.
std::string sheetPath(int frameW, int frameH, int cols, int rows);
std::shared_ptr<engine::ImageSheet> sheet(int frameW, int frameH, int cols, int rows);

// A headless game that draws every frame (or not), with the game's services started as the
// application starts them, and a fresh saved game.
std::unique_ptr<harness::Game> playingGame(bool draw);

// Enters scene as the game does coming from prev, with these saved variables set first.
void enter(harness::Game& g, const std::string& scene, const std::string& prev = "",
           const nlohmann::json& vars = nullptr);

// Runs frames, one per timed iteration, after two that warm the caches.
void timeFrames(benchmark::State& state, harness::Game& g);

// The process's resident memory now and at its peak since the last resetPeak(), in MiB.
double residentMiB();
double peakMiB();
void resetPeak();

}  // namespace bench
