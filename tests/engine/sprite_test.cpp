// Sprite sequences on the virtual clock: frame lists, bounce, loop counts, events, pause.
#include <gtest/gtest.h>

#include "engine/texture.h"
#include "tests/harness/harness.h"

using engine::LoopDirection;
using engine::Sequence;
using engine::SpritePhase;

namespace {

std::shared_ptr<engine::ImageSheet> sheet8() {
    // A sheet that does not exist: the placeholder keeps its size, so frames still cut.
    return engine::ImageSheet::load("img/test-sheet-missing.png", engine::SheetOptions{10, 10, 8, 0, 80, 10});
}

// The time is in milliseconds for one pass over the whole list, and 0 means one entry per frame. A
// loop count of 0 repeats without end.
Sequence seq(std::string name, std::vector<int> frames, double time, int loops, LoopDirection dir = LoopDirection::Forward) {
    Sequence s;
    s.name = std::move(name);
    s.frames = std::move(frames);
    s.time = time;
    s.loopCount = loops;
    s.loopDirection = dir;
    return s;
}

// The sheet frame shown on each of the next n frames.
std::vector<int> shown(harness::Game& g, const engine::SpriteObject& s, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        // The clock moves before the frame is read, so the list begins with the frame after play()
        // and not with the entry play() itself shows.
        g.advance(1);
        out.push_back(s.sheetFrame());
    }
    return out;
}

TEST(Sprites, NewSpriteShowsTheFirstFrameOfItsFirstSequenceWithoutPlaying) {
    harness::Game g;
    // The first sequence in the list is chosen, and its first entry is sheet frame 3. No time
    // counts until play() is called, so 20 frames later it still shows 3.
    auto s = engine::newSprite(nullptr, sheet8(), {seq("walk", {3, 4, 5}, 300, 0), seq("stay", {1}, 100, 0)});
    EXPECT_EQ(s->sequence(), "walk");
    EXPECT_EQ(s->sheetFrame(), 3);
    EXPECT_FALSE(s->isPlaying());
    g.advance(20);
    EXPECT_EQ(s->sheetFrame(), 3);
    EXPECT_EQ(s->width(), 10);
    EXPECT_EQ(s->height(), 10);
}

TEST(Sprites, FrameListsWithRepeatsShareTheTimeEvenly) {
    harness::Game g;
    // Four entries in 400 ms: 100 ms (three frames) each.
    auto s = engine::newSprite(nullptr, sheet8(), {seq("blink", {2, 2, 3, 1}, 400, 0)});
    s->play();
    // One frame is 33.3 ms. Entries 1 and 2 both show sheet frame 2 and last until 200 ms, reached
    // on the sixth frame, which gives five 2s. Then come three 3s and three 1s, and at 400 ms the
    // list starts again with 2.
    EXPECT_EQ(shown(g, *s, 13), (std::vector<int>{2, 2, 2, 2, 2, 3, 3, 3, 1, 1, 1, 2, 2}));
}

TEST(Sprites, StartAndCountMeanTheSameList) {
    harness::Game g;
    Sequence s1;
    s1.name = "run";
    // A start of 4 and a count of 3 stand for the list 4, 5, 6.
    s1.start = 4;
    s1.count = 3;
    s1.time = 0;  // one entry a frame
    auto s = engine::newSprite(nullptr, sheet8(), {s1});
    EXPECT_EQ(s->numFrames(), 3);
    s->play();
    EXPECT_EQ(shown(g, *s, 7), (std::vector<int>{5, 6, 4, 5, 6, 4, 5}));
}

TEST(Sprites, BounceGoesForwardThenBack) {
    harness::Game g;
    auto s = engine::newSprite(nullptr, sheet8(), {seq("swing", {1, 2, 3, 4}, 0, 0, LoopDirection::Bounce)});
    s->play();
    // The turning points are not doubled. Four entries make a cycle of six frames, 1 2 3 4 3 2,
    // and the output starts at 2 because the first advance has already moved on.
    EXPECT_EQ(shown(g, *s, 10), (std::vector<int>{2, 3, 4, 3, 2, 1, 2, 3, 4, 3}));
}

TEST(Sprites, BounceWithALoopCountEndsBackAtTheStart) {
    harness::Game g;
    auto s = engine::newSprite(nullptr, sheet8(), {seq("crow", {1, 2, 3}, 0, 2, LoopDirection::Bounce)});
    int ended = 0;
    s->addSpriteListener([&](const engine::SpriteEvent& e) { ended += e.phase == SpritePhase::Ended; });
    s->play();
    // One bounce loop takes four steps from 1 back to 1: 2, 3, 2, 1. Two loops use up eight
    // frames, and the sprite then rests on the first entry, whereas a forward sequence stops on
    // its last.
    EXPECT_EQ(shown(g, *s, 10), (std::vector<int>{2, 3, 2, 1, 2, 3, 2, 1, 1, 1}));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(s->isPlaying());
}

// A loop count, the number of frames to watch and the sheet frame expected on each.
struct LoopCase {
    int loopCount;
    int frames;
    std::vector<int> shown;
};

class SpriteLoops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(SpriteLoops, LoopCountsStopOnTheLastEntry) {
    const LoopCase& c = GetParam();
    harness::Game g;
    auto s = engine::newSprite(nullptr, sheet8(), {seq("once", {1, 2, 3}, 0, c.loopCount)});
    s->play();
    EXPECT_EQ(shown(g, *s, c.frames), c.shown);
}

// With one loop the sprite reaches 3 and stays there. With two it passes through 1 once more and
// then stays on 3. With 0 it keeps wrapping round.
INSTANTIATE_TEST_SUITE_P(Counts, SpriteLoops,
                         ::testing::Values(LoopCase{1, 5, {2, 3, 3, 3, 3}}, LoopCase{2, 8, {2, 3, 1, 2, 3, 3, 3, 3}},
                                           LoopCase{0, 8, {2, 3, 1, 2, 3, 1, 2, 3}}));

TEST(Sprites, EventsComeInOrder) {
    harness::Game g;
    auto s = engine::newSprite(nullptr, sheet8(), {seq("twice", {1, 2}, 0, 2)});
    std::vector<std::string> events;
    s->addSpriteListener([&](const engine::SpriteEvent& e) {
        // The names are indexed by the enum's value, so they must stand in the same order as the
        // SpritePhase constants.
        const char* names[] = {"began", "next", "loop", "ended"};
        // The position is read inside the callback, which shows that the sprite is already on the
        // new entry when the event is sent.
        events.push_back(std::string(names[static_cast<int>(e.phase)]) + std::to_string(s->frame()));
        EXPECT_EQ(e.target, s.get());
    });
    s->play();
    g.advance(6);
    // "began" is sent by play() itself. A step that wraps round sends "loop" in place of "next".
    // "ended" comes one step after the last entry appeared, with the position still 2, and the two
    // remaining frames send nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"began1", "next2", "loop1", "next2", "ended2"}));
}

TEST(Sprites, UnknownSequenceKeepsTheCurrentOne) {
    harness::Game g;
    auto s = engine::newSprite(nullptr, sheet8(), {seq("walk", {1, 2, 3, 4}, 0, 0), seq("stay", {5}, 0, 0)});
    s->play();
    g.advance(2);
    int frame = s->sheetFrame();
    // An unknown name is ignored completely: the sprite stays on its entry and goes on playing. A
    // known name, as below, switches to that sequence's first entry and stops until the next
    // play().
    s->setSequence("talkBlind");
    EXPECT_EQ(s->sequence(), "walk");
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->sheetFrame(), frame);
    s->setSequence("stay");
    EXPECT_EQ(s->sequence(), "stay");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->sheetFrame(), 5);
}

TEST(Sprites, PauseAndPlayResumeWhereItWas) {
    harness::Game g;
    auto s = engine::newSprite(nullptr, sheet8(), {seq("walk", {1, 2, 3, 4, 5, 6, 7, 8}, 0, 0)});
    int began = 0;
    s->addSpriteListener([&](const engine::SpriteEvent& e) { began += e.phase == SpritePhase::Began; });
    s->play();
    g.advance(3);
    EXPECT_EQ(s->sheetFrame(), 4);
    s->pause();
    g.advance(10);
    EXPECT_EQ(s->sheetFrame(), 4);
    s->play();
    // The ten paused frames don't count as elapsed time, so the walk goes on with 5 instead of
    // jumping ahead.
    EXPECT_EQ(shown(g, *s, 2), (std::vector<int>{5, 6}));
    EXPECT_EQ(began, 1);  // a resume is not a new start
}

TEST(Sprites, PlayingAgainAfterTheEndStartsOver) {
    harness::Game g;
    auto s = engine::newSprite(nullptr, sheet8(), {seq("take", {6, 7}, 0, 1)});
    int began = 0;
    s->addSpriteListener([&](const engine::SpriteEvent& e) { began += e.phase == SpritePhase::Began; });
    s->play();
    g.advance(3);
    EXPECT_EQ(s->sheetFrame(), 7);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    // A finished sequence goes back to its first entry within play(), before the clock moves, and
    // that sends a second "began".
    EXPECT_EQ(s->sheetFrame(), 6);
    EXPECT_EQ(began, 2);
    EXPECT_EQ(shown(g, *s, 2), (std::vector<int>{7, 7}));
}

TEST(Sprites, SetFrameShowsAnEntryAndPlayGoesOnFromIt) {
    harness::Game g;
    auto s = engine::newSprite(nullptr, sheet8(), {seq("walk", {1, 2, 3, 4}, 0, 0)});
    // The argument is a position in the list, counted from 1. It is not a sheet frame number,
    // although the two agree for this list. Playing from position 3 shows 4 next and then wraps to
    // 1.
    s->setFrame(3);
    EXPECT_EQ(s->sheetFrame(), 3);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_EQ(shown(g, *s, 2), (std::vector<int>{4, 1}));
    s->setFrame(99);  // clamped to the last entry
    EXPECT_EQ(s->frame(), 4);
}

// The splash logo: 34 entries over 2000 ms, played once.
TEST(Sprites, SplashFlickerShowsTheRightFrameAtKnownTimes) {
    harness::Game g;
    std::vector<int> frames = {2, 1, 2, 2, 2, 2, 2, 1, 2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 3, 4, 3, 4, 2, 3, 2, 3, 2};
    // The times below are worked out for exactly 34 entries, so a list of another length stops the
    // test here.
    ASSERT_EQ(frames.size(), 34u);
    auto sheet = engine::ImageSheet::load("img/pruno.png", engine::SheetOptions{160, 128, 4, 0, 320, 256});
    auto s = engine::newSprite(nullptr, sheet, {seq("gray", frames, 2000, 1)});
    long long endedAt = -1;
    s->addSpriteListener([&](const engine::SpriteEvent& e) {
        if (e.phase == SpritePhase::Ended) endedAt = g.frame();
    });
    // Starting five frames late shows that a sprite counts from its own play() and not from the
    // start of the game.
    g.advance(5);
    s->play();  // between frames 5 and 6: counts from 166.7 ms
    struct At {
        int afterFrames;
        int entry;
    };
    // Entry k (from 0) shows from k * 2000/34 ms on.
    for (At at : {At{1, 1}, At{2, 2}, At{10, 6}, At{30, 18}, At{42, 24}, At{47, 27}, At{59, 34}}) {
        while (g.frame() < 5 + at.afterFrames) g.advance(1);
        EXPECT_EQ(s->frame(), at.entry) << "after " << at.afterFrames << " frames";
        // frame() counts from 1 and the vector from 0.
        EXPECT_EQ(s->sheetFrame(), frames[static_cast<size_t>(at.entry - 1)]);
        EXPECT_TRUE(s->isPlaying());
    }
    g.advance(1);  // 2000 ms after the start
    // The sprite started at frame 5, and 2000 ms are 60 frames.
    EXPECT_EQ(endedAt, 65);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->frame(), 34);
    EXPECT_EQ(s->sheetFrame(), 2);
}

TEST(Sprites, PlayedDuringAFrameShowsItsFirstEntryThatFrame) {
    harness::Game g;
    auto s = engine::newSprite(nullptr, sheet8(), {seq("walk", {1, 2, 3}, 300, 0)});
    // The timer fires in the third frame. The sprite must show its first entry in that frame and
    // count its time from there, so the second entry comes 100 ms later, in the sixth.
    g.eng().timers().performWithDelay(100, [&](const engine::TimerEvent&) { s->play(); });
    g.advance(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->sheetFrame(), 1);
    g.advance(3);  // 100 ms later
    EXPECT_EQ(s->sheetFrame(), 2);
}

TEST(Sprites, TimeScaleSpeedsUp) {
    harness::Game g;
    auto s = engine::newSprite(nullptr, sheet8(), {seq("walk", {1, 2, 3, 4}, 400, 0)});
    s->timeScale = 2;
    s->play();
    g.advance(3);  // 100 ms at double speed
    // The 100 ms count as 200, and entries last 100 ms each, so two have passed and the third is
    // shown.
    EXPECT_EQ(s->sheetFrame(), 3);
}

TEST(Sprites, RemovedSpritesStopAndLeaveTheList) {
    harness::Game g;
    auto a = engine::newSprite(nullptr, sheet8(), {seq("walk", {1, 2, 3}, 0, 0)});
    auto b = engine::newSprite(nullptr, sheet8(), {seq("walk", {1, 2, 3}, 0, 0)});
    a->play();
    b->play();
    g.advance(1);
    EXPECT_EQ(engine::playingSpriteCount(), 2u);
    a->removeSelf();
    // The shared pointer keeps the removed sprite readable. Its frame must stay as it is while b
    // goes on playing.
    int frame = a->sheetFrame();
    g.advance(3);
    EXPECT_EQ(a->sheetFrame(), frame);
    EXPECT_EQ(engine::playingSpriteCount(), 1u);
    a->play();  // a removed sprite never plays again
    EXPECT_FALSE(a->isPlaying());
}

TEST(Sprites, SheetFramesAreCutLeftToRightTopToBottom) {
    // 150 / 50 gives three columns and 80 / 40 gives two rows, and five of the six cells are used.
    // Frames are numbered from 1, so frame 4 is the first of the second row, at x = 0 and y = 40.
    auto sheet = engine::ImageSheet::load("img/test-grid-missing.png", engine::SheetOptions{50, 40, 5, 0, 150, 80});
    EXPECT_EQ(sheet->frameCount(), 5);
    auto f1 = sheet->frame(1), f3 = sheet->frame(3), f4 = sheet->frame(4);
    EXPECT_EQ(f1.x, 0);
    EXPECT_EQ(f1.y, 0);
    EXPECT_EQ(f3.x, 100);
    EXPECT_EQ(f3.y, 0);
    EXPECT_EQ(f4.x, 0);
    EXPECT_EQ(f4.y, 40);
    EXPECT_EQ(f4.w, 50);
    EXPECT_EQ(f4.h, 40);
}

TEST(Sprites, MirroringByNegativeXScaleKeepsTheSequence) {
    harness::Game g;
    auto s = engine::newSprite(nullptr, sheet8(), {seq("walk", {1, 2}, 0, 0)});
    s->x = 100;
    s->xScale = -1;
    s->play();
    g.advance(1);
    EXPECT_EQ(s->sheetFrame(), 2);
    // The negative scale flips the picture about x = 100, but the bounds keep their order, with
    // the minimum still below the maximum. A width of 10 gives 95 to 105.
    auto b = s->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 95);
    EXPECT_DOUBLE_EQ(b.xMax, 105);
}

}  // namespace

namespace {

// A missing strip of many large frames: its placeholder is as wide as a placeholder may be, not
// the small default that a size wrapped round to a negative number would give.
TEST(Sprites, AMissingLongStripGetsTheWidestPlaceholder) {
    // No sheet size is given, so the width has to come from the frames: 40000 * 60000 is
    // 2,400,000,000. That is more than the 2,147,483,647 a 32-bit int can hold, so the product
    // needs a wider type before it is limited.
    auto sheet = engine::ImageSheet::load("img/test-long-strip-missing.png", engine::SheetOptions{40000, 30, 60000, 0, 0, 0});
    ASSERT_TRUE(sheet->texture());
    EXPECT_TRUE(sheet->texture()->isMissing());
    // The width is cut to the limit of 4096, while the height of 30 is within it and stays.
    EXPECT_EQ(sheet->texture()->width(), 4096);
    EXPECT_EQ(sheet->texture()->height(), 30);
}

}  // namespace
