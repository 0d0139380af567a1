// The cost of saving the game, which every story variable change does on the play path: a record
// of about 10 KB as pretty JSON, enciphered, Base64, written atomically (temporary file, flush,
// rename, the folder flushed). Also its parts, and reading it back.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/json_util.h"
#include "shell/util.h"
#include "tests/harness/harness.h"

namespace {

// A saved game late in the story: scene flags, counters, the asked-question map, book ids and the
// nurse's shift, about 10 KB as pretty-printed JSON.
nlohmann::json lateGameRecord() {
    nlohmann::json r = {{"lastScene", "cap5_ospizioCorridoioNotte"}, {"campaneOn", true}, {"theme", "spiders"},
                        {"walkingFileName", "jr_walk_wood"}, {"playedForSec", 18734512.3}, {"totalGameOver", 7},
                        {"playedFrom", 1}, {"ach_books", {2, 5, 1, 6}}, {"JrPrefix", "old"}};
    for (int i = 0; i < 140; ++i) r["item" + std::to_string(i) + "Taken"] = true;
    for (int i = 0; i < 60; ++i) r["room" + std::to_string(i) + "Visited"] = i % 3 != 0;
    for (int i = 0; i < 20; ++i) r["ach_counter" + std::to_string(i)] = i * 3;
    nlohmann::json dialogs = nlohmann::json::object();
    for (int i = 0; i < 90; ++i) dialogs["Junior-Character" + std::to_string(i % 12) + "-" + std::to_string(100 + i * 3)] = i % 4 != 0;
    r["dialogs"] = dialogs;
    r["ReneeShiftStart"] = {{"year", 2025}, {"month", 3}, {"day", 10}, {"hour", 0}, {"min", 0}, {"sec", 41}, {"wday", 2}, {"yday", 69}, {"isdst", false}};
    r["ReneeShiftEnd"] = {{"year", 2025}, {"month", 3}, {"day", 10}, {"hour", 7}, {"min", 0}, {"sec", 41}, {"wday", 2}, {"yday", 69}, {"isdst", false}};
    return r;
}

struct SaveGame {
    SaveGame() {
        // Without the game's resources beside the benchmark the pass phrase comes from here.
        setenv("BRINDLEMOOR_PASSPHRASE", "benchmark pass phrase 24", 0);
        game = std::make_unique<harness::Game>();
        util::gameData = lateGameRecord();
    }
    std::unique_ptr<harness::Game> game;
};

// One story variable change on the frame: setVar, then the rest of that frame (nothing drawn).
// Less BM_FrameWithoutSave, this is what a setVar costs the frame; the disk is the writer's.
void BM_SaveGameSetVar(benchmark::State& state) {
    SaveGame s;
    int i = 0;
    const size_t before = util::writtenSaves();
    for (auto _ : state) {
        util::setVar("hintCounter", ++i);
        s.game->advance();
    }
    util::flushSaves();
    state.counters["bytes"] = static_cast<double>(engine::json::pretty(util::gameData).size());
    // Saves that came while the writer was busy were folded into the next write.
    state.counters["writes_per_save"] = static_cast<double>(util::writtenSaves() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveGameSetVar)->Unit(benchmark::kMicrosecond);

// The same change waited for until it is on the disk: what the writer does off the frame.
void BM_SaveGameSetVarToDisk(benchmark::State& state) {
    SaveGame s;
    int i = 0;
    for (auto _ : state) {
        util::setVar("hintCounter", ++i);
        util::flushSaves();
    }
}
BENCHMARK(BM_SaveGameSetVarToDisk)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutSave(benchmark::State& state) {
    SaveGame s;
    for (auto _ : state) s.game->advance();
}
BENCHMARK(BM_FrameWithoutSave)->Unit(benchmark::kMicrosecond);

// The envelope alone: pretty JSON, cipher and Base64, no file.
void BM_SaveGameEncodeOnly(benchmark::State& state) {
    SaveGame s;
    for (auto _ : state) {
        std::string text = "puppa:" + puppatore::puppa(engine::json::pretty(util::gameData));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveGameEncodeOnly)->Unit(benchmark::kMicrosecond);

void BM_LoadGame(benchmark::State& state) {
    SaveGame s;
    util::saveGame();
    for (auto _ : state) benchmark::DoNotOptimize(util::loadGame());
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

}  // namespace
