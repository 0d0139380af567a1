// The cost of one frame of heavy weather on the 569 x 320 canvas: snow (one flake a frame after
// its burst), rain of 10 drops a frame with lightning, a walker printing the snow, and dust at the
// rate rooms use (one mote a frame) or at its densest (dark dust, 50 motes a frame). The weather
// runs its 10 seconds first, so that every kind is at its steady count when the frames are timed.
#include <benchmark/benchmark.h>

#include "shell/util.h"
#include "tests/harness/harness.h"

namespace {

void BM_HeavyWeather(benchmark::State& state) {
    harness::Options o;
    o.draw = state.range(1) != 0;
    harness::Game g(o);
    util::init();
    auto room = engine::newGroup();
    auto bg = engine::newRect(room.get(), g.eng().centerX(), g.eng().centerY(), 569, 320);
    bg->setFillColor(0.2, 0.25, 0.3);
    auto hero = engine::newRect(room.get(), 200, 220, 30, 80);
    const bool dark = state.range(0) != 0;
    util::makeDustyAir(bg, dark);
    util::makeSnowing(bg);
    util::makeRaining(bg, 10);
    util::makeSnowPrinting(hero, room);
    util::setWalkingDir(1.7);
    g.advance(30 * 10);
    for (auto _ : state) g.advance(1);
    state.SetItemsProcessed(state.iterations());
    state.counters["motes"] = util::dustGroup()->numChildren();
    state.counters["flakes"] = util::snowGroup()->numChildren();
    state.counters["drops"] = util::rainGroup()->numChildren();
    state.SetLabel(std::string(dark ? "dark dust, " : "light dust, ") + (o.draw ? "update+draw" : "update only"));
    util::stopSnowPrinting();
    util::stopSnow();
    util::stopRain();
    util::stopDustyAir();
}
BENCHMARK(BM_HeavyWeather)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);

}  // namespace
