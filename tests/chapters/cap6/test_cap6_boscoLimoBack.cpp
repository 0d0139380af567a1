// Behind the wreck: a black shape breathing beside the overturned car, the blood tracks that lead
// to it and show the mayor (saved), his talk, after which the pockets, the action button and the
// arrows are gone, and the walk into the endless forest. A later visit finds him shown already.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_effects.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

// Plays the room behind the wreck through the hero's own looks, taps and arrows, and checks what
// they change. Most tests start with inTheRoom, which enters and waits until he can walk. The
// saved variable sindacoShowed decides the course: unset, the mayor is a black shape without a
// hotspot until the blood tracks are read to the end; set, he is lit again and can be spoken to.
// His talk empties the hotspot list and sends the hero on to the endless forest, so the way back
// to the road is tried in a test that leaves the talk out.
class Cap6BehindTheWreck : public cap6steps::Chapter6Test {
protected:
    // vars holds the saved variables the visit starts with. A failed ASSERT returns from this
    // helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void inTheRoom(const nlohmann::json& vars = nullptr) {
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kBehindTheWreck, cap6::kForestRoad, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    engine::DisplayObjectPtr mayor() { return g.find("mayor"); }
};

TEST_F(Cap6BehindTheWreck, WhereverHeComesFromHeWalksInFromTheRight) {
    const double w = engine::contentWidth();
    for (const std::string from : {"cap6_boscoLimo", "", "cap6_boscoLoop"}) {
        SCOPED_TRACE(from);
        // Removed before each entry, so no pass meets the room as the one before it left it.
        g.eng().scenes().removeScene(cap6::kBehindTheWreck);
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kBehindTheWreck, from));
        EXPECT_NEAR(p.heroX(), w, 4);
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        EXPECT_NEAR(p.heroX(), w - 50, 1);
        EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoLimoBack");
    }
}

TEST_F(Cap6BehindTheWreck, TheMayorWaitsInTheDarkAndBreathes) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    EXPECT_NEAR(p.heroX(), engine::contentWidth() - 50, 1) << "in from the right";
    auto m = mayor();
    ASSERT_TRUE(m);
    auto car = g.find("overturnedCar");
    ASSERT_TRUE(car);
    EXPECT_DOUBLE_EQ(m->x, car->x - 15);
    EXPECT_DOUBLE_EQ(m->fill.r, 0) << "a silhouette";
    EXPECT_EQ(p.hotspot("mayorSpot"), nullptr);
    EXPECT_EQ(play::number(*m, "yShift"), 60);
    // His breath shows in the cold every 80 frames, three puffs at a time.
    auto puffsByHim = [&] {
        int n = 0;
        // Only puffs within 30 units of him in his own group count, which keeps out breath rising
        // elsewhere.
        for (const auto& c : m->parentShared()->children())
            if (c->name == "breath" && std::abs(c->x - m->x) < 30) ++n;
        return n;
    };
    EXPECT_EQ(puffsByHim(), 0);
    // One frame past the 80 of a breath, so the first three puffs are out.
    g.advance(81);
    EXPECT_GE(puffsByHim(), 3);
}

TEST_F(Cap6BehindTheWreck, TheBloodTracksLeadToTheMayor) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    auto tracks = g.find("bloodTracks");
    ASSERT_TRUE(tracks);
    EXPECT_DOUBLE_EQ(tracks->yScale, 0.5);
    ASSERT_TRUE(p.look(p.hotspot("bloodTracks"), kBloodTracks)) << p.where();
    // The variable must still be unset with the last line on the board; only the tap that puts
    // that line away saves it.
    for (int line = kBloodTracks + 1; line <= kBloodTracksEnd; ++line) {
        ASSERT_TRUE(p.nextLine()) << p.where();
        ASSERT_TRUE(p.waitForLine(line)) << p.where();
        EXPECT_TRUE(p.savedVar("sindacoShowed").is_null()) << "not before the run's end";
    }
    p.tapMessage();
    g.advance(2);
    EXPECT_EQ(p.savedVar("sindacoShowed"), true);
    g.advanceMs(500);
    EXPECT_GT(mayor()->fill.r, 0);
    // Half way through a one-second fade to 0.7 a linear one would stand at 0.35, an in-cubic one
    // near 0.7 * 0.125, about 0.09, so this bound tells them apart.
    EXPECT_LT(mayor()->fill.r, 0.35) << "in-cubic: slow at first";
    g.advanceMs(600);
    EXPECT_DOUBLE_EQ(mayor()->fill.r, 0.7);
    auto spot = p.hotspot("mayorSpot");
    ASSERT_TRUE(spot);
    EXPECT_DOUBLE_EQ(*spot->x(), mayor()->x + 20);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

TEST_F(Cap6BehindTheWreck, AfterTheMayorsTalkOnlyTheWayIntoTheWoodsIsLeft) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom({{"sindacoShowed", true}}));
    // The fade from black runs again on this visit, so it is waited out before the colour is read.
    g.advanceMs(1100);
    EXPECT_DOUBLE_EQ(mayor()->fill.r, 0.7) << "shown again on a later visit";
    ASSERT_TRUE(p.look(p.hotspot("mayorSpot"), kMayorTalk)) << p.where();
    auto* room = play::currentRoom();
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->hotspotList()->empty()) << "the tracks and the way back are gone";
    EXPECT_EQ(play::text(*room->heroObject(), "dir"), "l") << "he faces the mayor";
    EXPECT_EQ(p.talkerLabel(), "Junior:");
    const int sirensBefore = cap6steps::timesPlayed(g, "siren");
    // Stopping one line short pins the siren to its own line; the count is compared with the
    // earlier one, so sounds played before do not matter.
    ASSERT_TRUE(p.tapUntilLine(kMayorSiren - 1)) << p.where();
    EXPECT_EQ(cap6steps::timesPlayed(g, "siren"), sirensBefore);
    ASSERT_TRUE(p.tapUntilLine(kMayorSiren)) << p.where();
    EXPECT_EQ(cap6steps::timesPlayed(g, "siren"), sirensBefore + 1);
    ASSERT_TRUE(p.tapUntilLine(kMayorTalkEnd)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Mayor:");
    const double x = p.heroX();
    p.tapMessage();
    g.advanceMs(1000);
    EXPECT_EQ(storyboard::currentId(), 0);
    EXPECT_GT(p.heroX(), x) << "he walks off to the right";
    auto fader = util::currentFader();
    ASSERT_TRUE(fader);
    EXPECT_TRUE(fader->isOnStage());
    // A linear fade of 1900 ms stands at about 0.53 after one second.
    EXPECT_NEAR(fader->alpha, 1000.0 / 1900, 0.05) << "the woods go dark as he walks";
    // The arrows and the action button do nothing any more.
    p.holdArrow("l");
    g.advance(3);
    EXPECT_GT(p.heroX(), x);
    p.releaseArrow();
    EXPECT_FALSE(walker::canWalk && walker::isMarching() != 0);
    ASSERT_TRUE(cap6steps::headedFor(g, cap6::kEndlessForest, 30 * 2)) << p.where();
    EXPECT_EQ(g.currentScene(), cap6::kEndlessForest);
}

TEST_F(Cap6BehindTheWreck, OnALaterVisitTheTracksCanBeReadAgain) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom({{"sindacoShowed", true}}));
    ASSERT_TRUE(p.hotspot("mayorSpot"));
    ASSERT_NO_FATAL_FAILURE(cap6steps::followTheBloodTracks(p));
    EXPECT_EQ(p.savedVar("sindacoShowed"), true);
    int mayorSpots = 0;
    // Counted over the whole list, since a lookup by name yields a single spot and would hide a
    // duplicate.
    for (const auto& h : *play::currentRoom()->hotspotList())
        if (h && h->fields.value("name", std::string()) == "mayorSpot") ++mayorSpots;
    EXPECT_EQ(mayorSpots, 1) << "reading the tracks again adds no second mayor";
    // The right-hand edge leads back to the road.
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kForestRoad)) << p.where();
}

}  // namespace
