// The arrival "cap3_istitutoIngresso": the nuns' greeting, the walk out to the walking corridor
// (once), and the music handed from the title card's piano to the church.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "play/storyboard.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using namespace cap3::lines;

class Arrival : public cap3steps::Chapter3Test {
protected:
    // Counts the frames on which the scene shown became name.
    int entriesOf(const std::string& name, int frames) {
        int n = 0;
        std::string last = g.currentScene();
        for (int i = 0; i < frames; ++i) {
            g.advance();
            if (g.currentScene() != last && g.currentScene() == name) ++n;
            last = g.currentScene();
        }
        return n;
    }
};

TEST_F(Arrival, TheArrivalGreetsOnArrivalAndWalksOffToTheCorridorOnce) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kArrival, cap3::kTitleCard));
    EXPECT_EQ(storyboard::currentId(), 0) << "no line during the walk in";
    EXPECT_LT(p.heroX(), engine::centerX() - 45) << "in from the middle of the hall";
    ASSERT_TRUE(p.waitForLine(kArrivalGreeting)) << p.where();
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX());
    EXPECT_EQ(p.talkerLabel(), "Sister Ursula:");
    ASSERT_TRUE(p.tapUntilLine(kArrivalLast)) << p.where();
    p.tapMessage();
    EXPECT_EQ(storyboard::currentId(), 0);
    EXPECT_EQ(entriesOf("cap3_istitutoLoop", 30 * 4), 1) << "the walk and the fade end together; one change";
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>("cap3_istitutoLoop"));
}

TEST_F(Arrival, TheArrivalFadesTheMusicOutAndTheChurchComesIn5000MsLater) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kArrival, cap3::kTitleCard, {{"theme", "mainPiano"}}));
    g.advanceMs(4900);
    EXPECT_EQ(p.savedVar("theme"), "mainPiano");
    g.advanceMs(200);
    EXPECT_EQ(p.savedVar("theme"), "amb_church");
}

}  // namespace
