// The cost of one frame of the game's real scenes, drawn headless on the 569 x 320 canvas with the
// build's art: the main menu, the heaviest rooms of chapter 1 with a line of dialogue on the
// board, and the title cards of chapters 1 and 2 while their pictures colour in from sepia.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_util.h"
#include "engine/renderer.h"
#include "play/storyboard.h"
#include "shell/util.h"

namespace {

constexpr int kFadeFrames = 90;  // the title card's 3 s of sepia easing off

void BM_SceneMenu(benchmark::State& state) {
    auto g = bench::playingGame(true);
    g->eng().scenes().gotoScene("menu");
    g->advanceMs(3000);  // the menu's entrance is over
    bench::timeFrames(state, *g);
}
BENCHMARK(BM_SceneMenu)->Unit(benchmark::kMillisecond);

// A room entered from the top room, then played on until its first line is on the board, typed out.
void roomWithDialogue(benchmark::State& state, const std::string& scene, const nlohmann::json& vars) {
    auto g = bench::playingGame(true);
    bench::enter(*g, scene, "cap1_topRoom", vars);
    const bool line = g->runUntil([] { return storyboard::currentId() > 0 && !storyboard::isTyping(); }, 30 * 30);
    if (!line) {
        state.SkipWithError(("no line came in " + scene).c_str());
        return;
    }
    bench::timeFrames(state, *g);
    state.counters["line"] = storyboard::currentId();
}

void BM_SceneTommy(benchmark::State& state) { roomWithDialogue(state, "cap1_tommy", {{"backFromTony", true}}); }
BENCHMARK(BM_SceneTommy)->Unit(benchmark::kMillisecond);

void BM_SceneTony(benchmark::State& state) { roomWithDialogue(state, "cap1_tony", nullptr); }
BENCHMARK(BM_SceneTony)->Unit(benchmark::kMillisecond);

// A chapter's title card from the menu: each iteration enters the card and times the frames of
// its fade; the time reported is one frame's. Memory is read in the menu before the first card,
// at its peak while the cards run, and back in the menu after the last one.
void titleCardFade(benchmark::State& state, const std::string& card) {
    auto g = bench::playingGame(true);
    auto& scenes = g->eng().scenes();
    scenes.gotoScene("menu");
    g->advanceMs(3000);
    const double menuMiB = bench::residentMiB();
    bench::resetPeak();
    for (auto _ : state) {
        scenes.removeScene(scenes.currentName());
        scenes.gotoScene(card);
        g->advance();
        const auto start = std::chrono::steady_clock::now();
        g->advance(kFadeFrames);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / kFadeFrames);
        scenes.removeScene(card);
        scenes.gotoScene("menu");
        g->advance(2);
    }
    state.counters["menu_MiB"] = menuMiB;
    state.counters["peak_MiB"] = bench::peakMiB();
    state.counters["after_MiB"] = bench::residentMiB();
    state.counters["filtered"] = static_cast<double>(g->eng().renderer().cacheStats().filtered);
}

// Chapter 1's card: its picture colours in from sepia.
void BM_TitleCardFade(benchmark::State& state) { titleCardFade(state, "cap1"); }
BENCHMARK(BM_TitleCardFade)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Chapter 2's card: the forest and its four rows of bushes, each with a sepia of its own.
void BM_TitleCardFadeForest(benchmark::State& state) { titleCardFade(state, "cap2"); }
BENCHMARK(BM_TitleCardFadeForest)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
