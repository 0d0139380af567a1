// The night entrance "cap3_istitutoIngressoStealth": the nuns' greeting as he walks in from the
// courtyard's door, their walk away, his line when they have gone, and the fade into the stealth
// corridor, once.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "play/fields.h"
#include "play/storyboard.h"
#include "shell/util_audio.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using namespace cap3::lines;

// Plays the night entrance from the walk in to the change of scene, checking at each stage who
// stands where, which line is up and what is saved. The stages must come in order: he reaches the
// centre, the greeting is dismissed, the nuns walk off, and only then does his own line come with
// the fade. One test follows that whole path, the other taps during the nuns' walk. entriesOf
// watches every frame, so a second change into the corridor would be counted and not missed.
class NightEntrance : public cap3steps::Chapter3Test {
protected:
    // Counts the frames on which the scene shown became name.
    int entriesOf(const std::string& name, int frames) {
        int n = 0;
        // Starts from the scene now showing, so one that is already up is not counted as an entry.
        std::string last = g.currentScene();
        for (int i = 0; i < frames; ++i) {
            g.advance();
            if (g.currentScene() != last && g.currentScene() == name) ++n;
            last = g.currentScene();
        }
        return n;
    }
    // Any n other than 1 gives the second nun.
    engine::DisplayObjectPtr nun(int n) { return g.find(n == 1 ? "firstNun" : "secondNun"); }
};

TEST_F(NightEntrance, TheNunsGreetHimWalkAwayAndHeFollowsThemIntoTheCorridorOnce) {
    // Started before entry so that the silence checked below has to come from the scene stopping
    // it.
    util::playAmbient("rockinChair", -1);  // the courtyard's chair, still rocking
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kNightEntrance, cap3::kCourtyard));
    EXPECT_EQ(cap3steps::soundingOn(cap3steps::kAmbienceChannel), "") << "the hall is silent";
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoIngressoStealth");
    EXPECT_EQ(storyboard::currentId(), 0) << "no line during the walk in";
    EXPECT_LT(p.heroX(), engine::centerX() - 45) << "in from the middle of the hall";

    ASSERT_TRUE(p.waitForLine(kNightGreeting)) << p.where();
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX());
    EXPECT_EQ(p.talkerLabel(), "Sister Ursula:");
    ASSERT_TRUE(nun(1) && nun(2));
    EXPECT_EQ(play::text(nun(1), "dir"), "l") << "she turns to him";
    // Taken before the nuns move, as the base for the distances below.
    const double first = nun(1)->x, second = nun(2)->x, half = engine::contentWidth() / 2;

    ASSERT_TRUE(p.dismiss(kNightGreeting)) << p.where();
    g.advance();
    EXPECT_EQ(storyboard::currentId(), 0);
    EXPECT_FALSE(storyboard::narrationOn);
    g.advanceMs(2500);
    for (const auto& n : {nun(1), nun(2)}) EXPECT_EQ(play::text(n, "dir"), "r") << "both walk off to the right";
    // Each nun covers half the canvas in all. On one 600 wide that is 300, and after 2500 ms the
    // first is about 150 along, halfway through her walk.
    EXPECT_NEAR(nun(1)->x, first + half / 2, 3);
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX()) << "he waits for them to go";

    // They are gone: his line, and he goes after them as the hall fades.
    ASSERT_TRUE(p.waitForLine(kFollowThem, 30 * 5)) << p.where();
    EXPECT_NEAR(nun(1)->x, first + half, 0.5);
    EXPECT_NEAR(nun(2)->x, second + half, 0.5);
    // A bare tap and not dismiss(), since this line is meant to stay up.
    p.tapMessage();
    g.advance();
    EXPECT_EQ(storyboard::currentId(), kFollowThem) << "his line stays: taps do nothing now";
    EXPECT_EQ(entriesOf("cap3_istitutoStealth", 30 * 3), 1) << "the walk and the fade end together; one change";
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>("cap3_istitutoStealth"));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
}

TEST_F(NightEntrance, TapsDuringTheNunsWalkDoNotHurryThem) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kNightEntrance, cap3::kCourtyard));
    ASSERT_TRUE(p.waitForLine(kNightGreeting)) << p.where();
    ASSERT_TRUE(p.dismiss(kNightGreeting)) << p.where();
    // Five taps 500 ms apart cover 2500 ms, about half the nuns' walk, so his line must not be up
    // yet when the loop ends.
    for (int i = 0; i < 5; ++i) {
        p.tapMessage();
        g.advanceMs(500);
    }
    EXPECT_EQ(g.currentScene(), "cap3_istitutoIngressoStealth");
    EXPECT_EQ(storyboard::currentId(), 0) << "518 waits for the nuns to be gone";
    ASSERT_TRUE(p.waitForLine(kFollowThem, 30 * 5)) << p.where();
}

}  // namespace
