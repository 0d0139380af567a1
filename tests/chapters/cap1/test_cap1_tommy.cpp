// Tommy's room "cap1_tommy": the zoom onto Tommy, the witch's entrance, the recipe shown step by
// step, the choice menu, the candles going out and the chandelier's fall into the end scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "chapters/cap1/cap1_tommy.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "shell/util.h"
#include "tests/chapters/cap1/cap1_steps_second_half.h"

namespace {

using cap1::TommyRoom;

// The expected levels are twice the share of lit candles, capped at 1: 6 of 11 would give 12/11
// and stays at 1, while 5 of 11 gives 10/11. A total of 0 counts as full light, so there is no
// division by zero.
TEST(Cap1TommyLight, FullUntilHalfTheCandlesAreOutThenDarker) {
    struct Case {
        int remaining, total;
        double level;
    };
    for (const Case& c : {Case{11, 11, 1}, Case{6, 11, 1}, Case{5, 11, 10.0 / 11}, Case{1, 11, 2.0 / 11},
                          Case{0, 11, 0}, Case{2, 4, 1}, Case{1, 4, 0.5}, Case{0, 0, 1}})
        EXPECT_DOUBLE_EQ(cap1::candleLight(c.remaining, c.total), c.level) << c.remaining << " of " << c.total;
}

// Brings Tommy's room to the points where the tests begin. Each helper builds on the one before:
// enterRoom starts the zoom, toCooking goes through the dialogue up to the menu, and to224 goes on
// to the line after which the candles are blown out.
class TommyTest : public cap1second::SecondHalfTest {
protected:
    // The options go through the constructor so that a derived fixture can choose another screen
    // before the test body starts.
    explicit TommyTest(harness::Options o = {}) : RoomTest(std::move(o)) {}
    TommyRoom* tommyRoom() { return play::currentRoomAs<cap1::TommyRoom>(); }
    void enterRoom() {
        ASSERT_NO_FATAL_FAILURE(enter(cap1::kTommyRoom, "cap1_topRoom", {{"backFromTony", true}}));
    }
    // From the zoom to the cooking: lines 108 to 127 dismissed, the menu up.
    void toCooking() {
        ASSERT_NO_FATAL_FAILURE(enterRoom());
        // The lines are dismissed strictly in order of their ids, so a skipped or repeated line
        // stops the test here and the message tells where.
        for (int id = 108; id <= 127; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
        ASSERT_TRUE(tommyRoom()->isCooking());
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 5));
        g.advance();
    }
    // 220 heard, then 223 chosen: line 224 up and whole.
    void to224() {
        ASSERT_NO_FATAL_FAILURE(toCooking());
        ASSERT_TRUE(p.chooseOption(220));
        ASSERT_TRUE(p.dismiss(221)) << p.where();
        ASSERT_TRUE(p.dismiss(222)) << p.where();
        // The menu is still performing the answer when 222 has been dismissed, so the next choice
        // has to wait for it to finish.
        ASSERT_TRUE(g.runUntil([] { return !personaggiConversation::isPerformingNow(); }, 30));
        g.advance();
        ASSERT_TRUE(p.chooseOption(223));
        EXPECT_TRUE(tommyRoom()->closingChosen()) << "set at the moment it is chosen";
        ASSERT_TRUE(p.waitForLine(224)) << p.where();
    }
    // Counts by sequence and not by list size, because a candle that has gone out stays in the
    // list, unlike its glow.
    int litCandles() {
        int n = 0;
        for (const auto& c : tommyRoom()->candles()) n += c->sequence() == "on" ? 1 : 0;
        return n;
    }
};

TEST_F(TommyTest, TheZoomOntoTommyThenTheCandlesTheWitchOutOfSightAndLine108) {
    ASSERT_NO_FATAL_FAILURE(enterRoom());
    TommyRoom* room = tommyRoom();
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>(cap1::kTommyRoom));
    EXPECT_EQ(p.savedVar("theme"), util::amb_ghostly);
    EXPECT_EQ(engine::recordingAudio()->playingOn(5), "sound/bat.wav");
    EXPECT_DOUBLE_EQ(cap1second::lastVolume("bat"), 0.05);
    EXPECT_EQ(cap1second::timesPlayed("pianoHit", 3), 1);
    // The zoom begins with Tommy more than eleven times as large as the 0.8 he ends at.
    EXPECT_GT(room->tommy()->xScale, 9);
    EXPECT_FALSE(storyboard::tapEnabled());
    // The witch does not exist until the zoom is done, so code that runs before then must expect a
    // null here.
    EXPECT_FALSE(room->witch());

    g.advanceMs(500);
    EXPECT_FALSE(room->zoomDone());
    // Together with the 500 ms above this makes 1050, so the zoom has to end between those two
    // points.
    g.advanceMs(550);
    ASSERT_TRUE(room->zoomDone());
    EXPECT_NEAR(room->tommy()->xScale, 0.8, 1e-9);
    EXPECT_NEAR(room->tommy()->yScale, 0.8, 1e-9);
    const double W = g.eng().contentWidth();
    EXPECT_DOUBLE_EQ(room->witch()->x, W + 50);
    EXPECT_EQ(room->witch()->sequence(), "walk");

    const auto wall = g.find("tommy_wall");
    ASSERT_TRUE(wall);
    const auto& candles = room->candles();
    // One candle for every full 50 units of width: a canvas of 720 gives 14.
    ASSERT_EQ(candles.size(), static_cast<size_t>(std::floor(W / 50)));
    ASSERT_EQ(room->glows().size(), candles.size());
    for (size_t i = 0; i < candles.size(); ++i) {
        // The first candle hangs 50 units from the wall's x and not on it, hence i + 1.
        EXPECT_DOUBLE_EQ(candles[i]->x, wall->x + 50.0 * (i + 1));
        EXPECT_EQ(candles[i]->sequence(), "on");
        EXPECT_DOUBLE_EQ(room->glows()[i]->x, candles[i]->x);
        EXPECT_DOUBLE_EQ(room->glows()[i]->alpha, 0.1);
    }
    EXPECT_EQ(room->chandelier()->sequence(), "off");
    EXPECT_FALSE(room->chandelier()->isPlaying());
    ASSERT_TRUE(p.waitForLine(108)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Tommy:");
}

TEST_F(TommyTest, EachCandleGlowFlickersItsBrightFrameFirstBothEvery300ms) {
    ASSERT_NO_FATAL_FAILURE(enterRoom());
    // The glows are made when the zoom ends, so front() would have nothing to return before that.
    ASSERT_TRUE(g.runUntil([&] { return tommyRoom()->zoomDone(); }, 30 * 2));
    ASSERT_FALSE(tommyRoom()->glows().empty());
    const auto glow = tommyRoom()->glows().front();
    EXPECT_DOUBLE_EQ(glow->fill.r, 1);
    EXPECT_DOUBLE_EQ(glow->fill.b, 0);
    const auto seen = cap1second::watchFrames(g, glow, 1500);
    // A change every 150 ms makes about ten in the 1500 watched; at least six are asked for so
    // that the average below means something.
    ASSERT_GE(seen.size(), 6u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].frame, i % 2 == 0 ? 2 : 1) << "change " << i;
    // Two frames share the 300 ms cycle, so on average the picture changes every 150.
    EXPECT_NEAR(cap1second::meanChangeMs(seen), 150, 20);
    // The candle under it keeps the same pace.
    const auto candle = cap1second::watchFrames(g, tommyRoom()->candles().front(), 1500);
    EXPECT_NEAR(cap1second::meanChangeMs(candle), 150, 20);
}

TEST_F(TommyTest, TheWitchWalksInToTheCauldronWithLine110) {
    ASSERT_NO_FATAL_FAILURE(enterRoom());
    ASSERT_TRUE(p.dismiss(108)) << p.where();
    ASSERT_TRUE(p.waitForLine(109)) << p.where();
    EXPECT_DOUBLE_EQ(tommyRoom()->witch()->x, g.eng().contentWidth() + 50) << "not yet";
    // The tap that dismisses 109 both starts her walk and brings up 110, so the next two checks
    // need no frame in between.
    p.tapMessage();
    auto witch = tommyRoom()->witch();
    EXPECT_TRUE(play::flag(witch, "walking"));
    EXPECT_EQ(storyboard::currentId(), 110);
    // Half way through the walk she must be on the screen but not yet at the chandelier.
    g.advanceMs(2500);
    EXPECT_LT(witch->x, g.eng().contentWidth());
    EXPECT_GT(witch->x, tommyRoom()->chandelier()->x);
    EXPECT_EQ(witch->sequence(), "walk") << "walking, her line does not make her talk";
    // 5100 ms after the tap she has arrived, stands exactly at the chandelier's x and has her
    // walking flag cleared.
    g.advanceMs(2600);
    EXPECT_DOUBLE_EQ(witch->x, tommyRoom()->chandelier()->x);
    EXPECT_EQ(witch->sequence(), "stay");
    EXPECT_FALSE(play::flag(witch, "walking"));
}

TEST_F(TommyTest, TheRecipeShowsAStepEverySecondAndStartsAgainAfterEleven) {
    ASSERT_NO_FATAL_FAILURE(toCooking());
    TommyRoom* room = tommyRoom();
    EXPECT_EQ(p.savedVar("theme"), util::theme_spiders);
    ASSERT_TRUE(room->recipeText());
    EXPECT_EQ(room->recipeText()->text(), "");
    EXPECT_DOUBLE_EQ(room->blood()->alpha, 0.5);
    const double start = g.nowMs();

    std::vector<std::string> shown;
    std::string last;
    // About 14 seconds of frames, enough for the eleven steps and the first two of the second
    // round.
    for (int i = 0; i < 30 * 14; ++i) {
        g.advance();
        const std::string now = room->recipeText()->text();
        if (shown.empty() && !now.empty()) {
            EXPECT_NEAR(g.nowMs() - start, 1000, 40) << "the first step a second later";
        }
        if (!shown.empty()) {
            EXPECT_FALSE(now.empty()) << "never an empty step";
        }
        // A step is recorded when the text changes, so two equal neighbours in the recipe would
        // count as one and upset the indexes checked below.
        if (now != last) shown.push_back(now);
        last = now;
    }
    ASSERT_GE(shown.size(), 13u);
    for (size_t i = 0; i < 11; ++i) EXPECT_EQ(shown[i], cap1::kRecipe[i]);
    EXPECT_EQ(shown[11], "Cipolla") << "the list starts again";
    EXPECT_EQ(shown[12], "Aglio");
    EXPECT_GT(room->blood()->y, 0) << "the blood drips down";
    // The angle starts at 5 and grows with each step shown: 13 steps give 5 + 65 = 70 degrees.
    EXPECT_DOUBLE_EQ(room->tommyAngle(), 5 + 5.0 * static_cast<double>(shown.size())) << "5 degrees a step";
    // The sprite may still be on its way to the newest angle, so it may lag by up to one step.
    EXPECT_NEAR(room->tommy()->rotation, room->tommyAngle(), 5) << "and his face turns with it";
}

TEST_F(TommyTest, Option220IsHeardOnceThenOnly223IsOffered) {
    ASSERT_NO_FATAL_FAILURE(toCooking());
    EXPECT_TRUE(personaggiConversation::rowOf(220));
    EXPECT_TRUE(personaggiConversation::rowOf(223));
    ASSERT_TRUE(p.chooseOption(220));
    ASSERT_TRUE(p.dismiss(221)) << p.where();
    ASSERT_TRUE(p.dismiss(222)) << p.where();
    ASSERT_TRUE(g.runUntil([] { return !personaggiConversation::isPerformingNow(); }, 30));
    EXPECT_TRUE(personaggiConversation::showing());
    EXPECT_FALSE(personaggiConversation::rowOf(220));
    EXPECT_TRUE(personaggiConversation::rowOf(223));
    EXPECT_EQ(personaggiConversation::rows().size(), 1u);
    // Hearing 220 must not set off the ending, which belongs to 223.
    EXPECT_FALSE(tommyRoom()->candlesBlown());
    EXPECT_FALSE(tommyRoom()->closingChosen());
}

TEST_F(TommyTest, TheCandlesGoOutOneEvery100msAndTheChandelierWakesUp) {
    ASSERT_NO_FATAL_FAILURE(to224());
    TommyRoom* room = tommyRoom();
    const int total = static_cast<int>(room->candles().size());
    p.tapMessage();  // dismisses 224
    ASSERT_TRUE(room->candlesBlown());
    EXPECT_EQ(cap1second::timesPlayed("wind", 3), 1);
    // Taken right after the tap with no frame between, so it is the moment from which the 100 ms
    // steps count.
    const double start = g.nowMs();
    int lastLit = total;
    for (int i = 0; i < 45; ++i) {
        g.advance();
        const int lit = litCandles();
        // The small addition guards against rounding: 299.9999999 / 100 would otherwise give 2
        // candles instead of 3.
        const int expectedOut = static_cast<int>(std::floor((g.nowMs() - start) / 100 + 1e-6));
        // The loop runs on after the last candle, so the expected number is capped at the total.
        EXPECT_EQ(total - lit, std::min(expectedOut, total)) << "at " << g.nowMs() - start << " ms";
        EXPECT_LE(lastLit - lit, 1) << "one at a time";
        // Covers the time between the first candle and the last. With 8 still lit, index 8 is the
        // nearest one already out, which shows that they go from the end of the list.
        if (lit < total && lit > 0) {
            // The last candles go first, and the room dims only past half.
            EXPECT_EQ(room->candles()[static_cast<size_t>(lit)]->sequence(), "off");
            EXPECT_DOUBLE_EQ(room->background()->fill.r, cap1::candleLight(lit, total));
            EXPECT_DOUBLE_EQ(room->witch()->fill.r, cap1::candleLight(lit, total));
            // The beam and the chandelier's glow wait for the last candle and must not fade in
            // along with the dimming.
            EXPECT_DOUBLE_EQ(room->beam()->alpha, 0);
            EXPECT_FALSE(room->chandelierGlow());
        }
        lastLit = lit;
    }
    EXPECT_EQ(litCandles(), 0);
    // Each glow leaves the list with its candle, so none is left over once all are out.
    EXPECT_TRUE(room->glows().empty());
    EXPECT_EQ(room->chandelier()->sequence(), "on");
    EXPECT_TRUE(room->chandelier()->isPlaying());
    ASSERT_TRUE(room->chandelierGlow());
    EXPECT_DOUBLE_EQ(room->chandelierGlow()->x, room->chandelier()->x);
    EXPECT_DOUBLE_EQ(room->chandelierGlow()->y, room->chandelier()->y);
    EXPECT_EQ(storyboard::currentId(), 225) << "the witch's answer was said meanwhile";
    EXPECT_FALSE(room->isFalling());
}

// A wide screen holds more candles (14 on a 720-unit canvas): out one every 100 ms, they outlast
// the quickest way through line 225 and the 500 ms before the fall.
class WideTommyTest : public TommyTest {
protected:
    // A wider device than the fixture's default; 1440 by 640 gives the canvas of 720 units, and
    // floor(720 / 50) makes the 14 candles.
    static harness::Options wide() {
        harness::Options o;
        o.deviceWidth = 1440;
        o.deviceHeight = 640;
        return o;
    }
    WideTommyTest() : TommyTest(wide()) {}
};

TEST_F(WideTommyTest, AQuickPlayerDropsTheChandelierUnlitAndTheLastCandlesStillGoOut) {
    ASSERT_NO_FATAL_FAILURE(to224());
    TommyRoom* room = tommyRoom();
    const int total = static_cast<int>(room->candles().size());
    p.tapMessage();  // dismisses 224: the candles begin to go out
    ASSERT_TRUE(room->candlesBlown());
    const double blownAt = g.nowMs();
    const double hangY = room->chandelier()->y;
    // 225 completed as soon as its guard lets a tap through, and dismissed at once.
    ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() == 225 && !storyboard::isGuarded(); }, 30));
    // A tap while the line is being typed completes it, so a second one is needed to dismiss it.
    if (storyboard::isTyping()) p.tapMessage();
    p.tapMessage();
    const double dismissedAt = g.nowMs() - blownAt;
    ASSERT_TRUE(g.runUntil([&] { return room->isFalling(); }, 30));
    // This is the situation the test is about: with no candle left lit at this point the checks
    // below would prove nothing.
    ASSERT_GT(litCandles(), 0) << total << " candles; 225 dismissed at " << dismissedAt << " ms, the fall at "
                               << g.nowMs() - blownAt << " ms: the fall must begin before the last candle is out";
    EXPECT_EQ(room->chandelier()->sequence(), "off") << "it falls unlit";
    EXPECT_FALSE(room->chandelierGlow());

    ASSERT_TRUE(g.runUntil([&] { return litCandles() == 0; }, 30));
    // The fall must not disturb the timer: 14 candles take 1400 ms, counted from the tap.
    EXPECT_NEAR(g.nowMs() - blownAt, 100.0 * total, 40) << "still one every 100 ms";
    EXPECT_EQ(room->chandelier()->sequence(), "on");
    ASSERT_TRUE(room->chandelierGlow());
    EXPECT_DOUBLE_EQ(room->chandelierGlow()->x, room->chandelier()->x);
    // The y at which the chandelier rests on the bottom of the background, and so the lowest place
    // its glow may appear.
    const double floorY = util::calcBottom(room->chandelier().get(), room->background().get());
    EXPECT_GT(room->chandelierGlow()->y, hangY) << "not where it hung";
    EXPECT_LE(room->chandelierGlow()->y, floorY);
    // The chandelier may still be falling as the glow appears, so the two may differ by a tenth of
    // the whole drop.
    EXPECT_NEAR(room->chandelierGlow()->y, room->chandelier()->y, (floorY - hangY) / 10)
        << "where the chandelier is as the last candle goes out";
    ASSERT_TRUE(p.waitForScene(cap1::kEnd, 30 * 5)) << p.where();
}

TEST_F(TommyTest, TheChandelierFallsOnTheWitchAndTheRoomFadesIntoTheEnd) {
    ASSERT_NO_FATAL_FAILURE(to224());
    TommyRoom* room = tommyRoom();
    p.tapMessage();
    ASSERT_TRUE(p.dismiss(225)) << p.where();
    EXPECT_FALSE(personaggiConversation::showing());
    EXPECT_FALSE(room->isFalling());
    // Stops 50 ms short of the 500, so a fall that starts too early is caught.
    g.advanceMs(450);
    EXPECT_FALSE(room->isFalling()) << "500 ms after the menu closed";
    ASSERT_TRUE(g.runUntil([&] { return room->isFalling(); }, 5));
    EXPECT_DOUBLE_EQ(room->chandelier()->rotation, 30);
    EXPECT_EQ(room->witch()->sequence(), "fall");
    EXPECT_EQ(room->recipeText()->text(), "");
    EXPECT_EQ(storyboard::currentId(), 128);
    EXPECT_EQ(cap1second::timesPlayed("fornitureFall", 3), 1);
    // The record holds the fades since the start of the test, and the last one belongs to the
    // fall.
    const auto fades = engine::recordingAudio()->recordsOf("fadeTo");
    ASSERT_FALSE(fades.empty());
    EXPECT_EQ(fades.back().channel, 1) << "the music fades out";
    EXPECT_DOUBLE_EQ(fades.back().volume, 0);
    EXPECT_DOUBLE_EQ(fades.back().fadeMs, 4000);
    // The glow's height as the fall begins, to compare with after the landing.
    const double glowDrop = room->chandelierGlow()->y;

    const double fallAt = g.nowMs();

    // Taps change nothing now: 128 stays on the board through the fade.
    const int cursor = room->dialogueCursor();
    for (int i = 0; i < 3; ++i) p.tapMessage();
    EXPECT_EQ(storyboard::currentId(), 128);
    EXPECT_EQ(room->dialogueCursor(), cursor);

    // The waits are measured from fallAt and not from the last step, because the taps in between
    // may have used up time of their own.
    g.advanceMs(fallAt + 550 - g.nowMs());
    EXPECT_DOUBLE_EQ(room->chandelier()->y, util::calcBottom(room->chandelier().get(), room->background().get()));
    EXPECT_GT(room->chandelierGlow()->y, glowDrop) << "its glow fell with it";
    // The first piano hit came on entering the room, so the landing makes the second.
    EXPECT_EQ(cap1second::timesPlayed("pianoHit", 3), 2) << "the landing";
    ASSERT_TRUE(p.waitForLine(128)) << p.where();
    p.tapMessage();
    EXPECT_EQ(storyboard::currentId(), 128);
    EXPECT_EQ(room->recipeText()->text(), "") << "no more recipe steps";
    // The fade begins with the landing, 500 ms into the fall; 2900 ms later it has 100 ms to go.
    g.advanceMs(fallAt + 500 + 2900 - g.nowMs());
    EXPECT_EQ(g.currentScene(), cap1::kTommyRoom) << "the fade takes 3000 ms";
    EXPECT_EQ(storyboard::currentId(), 128);
    ASSERT_TRUE(p.waitForScene(cap1::kEnd, 30 * 2)) << p.where();
    EXPECT_EQ(engine::recordingAudio()->playingOn(5), "") << "the bats go quiet";
}

}  // namespace
