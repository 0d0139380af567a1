// The second corridor: the stairs that lift the hero step by step and let him down again, the
// memory's door until the memory has been seen, the return from it, and the clocks' ticking that
// goes on into the next corridors.
#include <gtest/gtest.h>

#include <vector>

#include "chapters/cap5/cap5.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;

constexpr int kAmbienceChannel = 5;

class Cap5Corridor2 : public Chapter5Test {
protected:
    void arrive(const std::string& from = cap5::kCorridor.name, const nlohmann::json& vars = nullptr) {
        standInUnlessBuilt(g, cap5::kMemory.name);  // a saved game may name it as the scene left
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kCorridor2, from, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        normalY = p.hero()->y;
        auto stairs = g.find("stairs");
        ASSERT_TRUE(stairs);
        zone = stairs->x - stairs->width() / 2 + 20;
    }
    double normalY = 0, zone = 0;
};

TEST_F(Cap5Corridor2, TheStairsLiftTheHero8ForEvery15UnitsAndLetHimDownAgain) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kCorridor2.name);
    ASSERT_TRUE(p.walkTo(zone - 1, 1)) << p.where();
    EXPECT_DOUBLE_EQ(p.hero()->y, normalY) << "the floor before the stairs";
    // Up: each rise comes where the hero's x first passes the last step's by more than 15.
    std::vector<double> rises;
    double y = p.hero()->y;
    const auto rose = [&] {
        if (p.hero()->y == y) return;
        EXPECT_DOUBLE_EQ(p.hero()->y, y - 8);
        y = p.hero()->y;
        rises.push_back(p.heroX());
    };
    p.holdArrow("r");
    rose();
    while (p.heroX() < g.eng().contentWidth() - 35) {
        g.advance();
        rose();
    }
    p.releaseArrow();
    ASSERT_GE(rises.size(), 6u);
    EXPECT_GT(rises.front(), zone);
    EXPECT_LE(rises.front(), zone + 3) << "the first step comes as he reaches the stairs";
    for (size_t i = 1; i < rises.size(); ++i) EXPECT_DOUBLE_EQ(rises[i] - rises[i - 1], 18) << "at the walking pace";
    const double top = p.hero()->y;
    EXPECT_DOUBLE_EQ(top, normalY - 8.0 * rises.size());

    // Down: 8 for every step walked back, and the floor at once off the stairs.
    p.holdArrow("l");
    int downs = 0;
    while (p.heroX() > zone + 1) {
        const double before = p.hero()->y;
        g.advance();
        if (p.heroX() > zone && p.hero()->y != before) {
            EXPECT_DOUBLE_EQ(p.hero()->y, before + 8);
            ++downs;
        }
    }
    g.advance(2);
    p.releaseArrow();
    EXPECT_GE(downs, 1);
    EXPECT_LT(p.heroX(), zone + 1);
    EXPECT_DOUBLE_EQ(p.hero()->y, normalY);
}

TEST_F(Cap5Corridor2, TheDoorOpensOnTheMemoryWithACreakUntilTheMemoryHasBeenSeen) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    auto door = p.hotspot("memoryDoor");
    ASSERT_TRUE(door);
    const int creaks = timesPlayed("doorCreak");
    ASSERT_TRUE(p.look(door)) << p.where();
    EXPECT_EQ(timesPlayed("doorCreak"), creaks + 1);
    EXPECT_TRUE(headedFor(g, cap5::kMemory.name)) << p.where();
}

TEST_F(Cap5Corridor2, BackFromTheMemoryTheHeroStandsAtItsDoorAndTheDoorOffersNothing) {
    ASSERT_NO_FATAL_FAILURE(arrive(cap5::kMemory.name, {{"ricordoNonniDone", true}}));
    EXPECT_DOUBLE_EQ(p.heroX(), 200) << "no entrance walk";
    EXPECT_EQ(p.hotspot("memoryDoor"), nullptr);
    auto door = g.find("memoryDoor");
    ASSERT_TRUE(door);
    EXPECT_TRUE(door->isOnStage()) << "the door is still there";
    p.pressAction();
    g.advance(30);
    EXPECT_EQ(g.currentScene(), cap5::kCorridor2.name);
}

TEST_F(Cap5Corridor2, TheLeftEdgeLeadsBackToTheFirstCorridor) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kCorridor.name)) << p.where();
}

TEST_F(Cap5Corridor2, TheClocksTickOnThroughTheThirdAndFourthCorridors) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    auto* audio = engine::recordingAudio();
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->playingOn(kAmbienceChannel), "sound/clockLoop.wav");
    EXPECT_EQ(p.savedVar("theme"), "");
    ASSERT_TRUE(p.walkTo(g.eng().contentWidth() - 30)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap5::kCorridor3.name)) << p.where();
    EXPECT_EQ(audio->playingOn(kAmbienceChannel), "sound/clockLoop.wav");
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kCorridor3.name);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kCorridor4, cap5::kCorridor3));
    g.advanceMs(20000);
    EXPECT_EQ(audio->playingOn(kAmbienceChannel), "sound/clockLoop.wav");
}

}  // namespace
