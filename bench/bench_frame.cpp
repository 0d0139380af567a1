// The cost of one frame: update and software drawing on the 569 x 320 canvas, for many sprites
// and for many live transitions.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_util.h"
#include "tests/harness/harness.h"

namespace {

// Sprites of 16 x 16 frames, walking through an 8-frame loop, spread over the canvas.
void addSprites(harness::Game& g, int n) {
    // All n sprites share this one 8-frame sheet and the two sequences below, so only the number
    // of sprites grows with n.
    auto sheet = bench::sheet(16, 16, 8, 1);
    std::vector<engine::Sequence> seqs = {engine::Sequence{"walk", {}, 1, 8, 800, 0, engine::LoopDirection::Forward},
                                          engine::Sequence{"bounce", {}, 1, 8, 500, 0, engine::LoopDirection::Bounce}};
    auto group = engine::newGroup();
    for (int i = 0; i < n; ++i) {
        auto s = engine::newSprite(group.get(), sheet, seqs);
        s->x = g.eng().randomInt(0, g.eng().contentWidth());
        s->y = g.eng().randomInt(0, g.eng().contentHeight());
        // Every third sprite is mirrored while the sequence alternates on odd and even i, so six
        // sprites in a row cover each pairing of mirroring and sequence.
        if (i % 3 == 0) s->xScale = -1;
        s->setSequence(i % 2 ? "walk" : "bounce");
        s->play();
    }
}

void BM_FrameSprites(benchmark::State& state) {
    harness::Options o;
    // The first argument is the number of sprites and the second turns drawing on. Less the
    // "update only" time, an "update+draw" time at the same count shows what drawing costs.
    o.draw = state.range(1) != 0;
    harness::Game g(o);
    addSprites(g, static_cast<int>(state.range(0)));
    bench::timeFrames(state, g);
    state.SetLabel(o.draw ? "update+draw" : "update only");
}
BENCHMARK(BM_FrameSprites)->Args({1000, 1})->Args({10000, 1})->Args({1000, 0})->Args({10000, 0})->Unit(benchmark::kMillisecond);

// The classic load of 2D sprite benchmarks: sprites of 50 x 50 frames from one sheet, each of
// them moved, rotated and faded every frame, bouncing off the canvas edges.
struct Mover {
    std::shared_ptr<engine::SpriteObject> sprite;
    double vx, vy, spin, phase;
};

void BM_FrameMovingSprites(benchmark::State& state) {
    harness::Options o;
    o.draw = state.range(1) != 0;
    harness::Game g(o);
    auto sheet = bench::sheet(50, 50, 4, 2);
    std::vector<engine::Sequence> seqs = {engine::Sequence{"spin", {}, 1, 8, 800, 0, engine::LoopDirection::Forward}};
    auto group = engine::newGroup();
    auto& eng = g.eng();
    const double w = eng.contentWidth(), h = eng.contentHeight();
    std::vector<Mover> movers;
    for (int i = 0; i < state.range(0); ++i) {
        auto s = engine::newSprite(group.get(), sheet, seqs);
        s->x = eng.random() * w;
        s->y = eng.random() * h;
        s->play();
        // With random() between 0 and 1, speeds run from -3 to 3 a frame on each axis and spin
        // from -4 to 4. The phase covers about one full turn of the sine, so the sprites don't
        // fade in step.
        movers.push_back({s, eng.random() * 6 - 3, eng.random() * 6 - 3, eng.random() * 8 - 4, eng.random() * 6.28});
    }
    // The listener holds movers by reference, so the vector has to outlive every frame that is
    // run; w and h are copied.
    eng.addFrameListener([&movers, &eng, w, h] {
        const double t = eng.nowMs() / 1000.0;
        for (Mover& m : movers) {
            auto& s = *m.sprite;
            s.x += m.vx;
            s.y += m.vy;
            // The test comes after the move. A sprite that steps from 1 to -2 at speed -3 turns to
            // +3 and is back at 1 on the next frame, so it can't stick outside the edge.
            if (s.x < 0 || s.x > w) m.vx = -m.vx;
            if (s.y < 0 || s.y > h) m.vy = -m.vy;
            s.rotation += m.spin;
            // Alpha swings between 0.1 and 1.0, once in about 3.14 s of engine time.
            s.alpha = 0.55 + 0.45 * std::sin(m.phase + 2 * t);
        }
    });
    bench::timeFrames(state, g);
    state.SetLabel(o.draw ? "update+draw" : "update only");
}
BENCHMARK(BM_FrameMovingSprites)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_FrameTransitions(benchmark::State& state) {
    harness::Options o;
    o.draw = state.range(1) != 0;
    harness::Game g(o);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto r = engine::newRect(nullptr, g.eng().randomInt(0, 569), g.eng().randomInt(0, 320), 6, 6);
        r->setFillColor(0.2, 0.6, 0.9);
        engine::TweenOptions t;
        // Times run from 1000 to 1490 in steps of 10 and start over at i = 50, which keeps the
        // transitions from all ending a round on the same frame.
        t.time = 1000 + 10 * (i % 50);
        t.iterations = 0;  // without end: the count of live transitions stays at n
        t.easing = i % 2 ? engine::easing::continuousLoop : engine::easing::inOutQuad;
        g.eng().transitions().to(r, {{"x", r->x + 40}, {"alpha", 0.2}, {"rotation", 90}}, t);
    }
    bench::timeFrames(state, g);
    // Read after the timed frames, so the report shows how many transitions were still running at
    // the end.
    state.counters["live"] = static_cast<double>(g.eng().transitions().activeCount());
    state.SetLabel(o.draw ? "update+draw" : "update only");
}
BENCHMARK(BM_FrameTransitions)->Args({200, 1})->Args({200, 0})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
