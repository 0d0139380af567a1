// The top room "cap1_topRoom": its four entry states, the bedside table that only slides once the
// bathroom's curtain was pulled, the hole to Tony's room, and the night with the firefly and the
// light beam to Tommy's room.
#include <gtest/gtest.h>

#include <algorithm>

#include "chapters/cap1/cap1_topRoom.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "shell/util.h"
#include "tests/chapters/cap1/cap1_steps_second_half.h"

namespace {

using cap1::EntryState;
using cap1::TopRoom;

class TopRoomTest : public cap1second::SecondHalfTest {
protected:
    TopRoom* room() { return play::currentRoomAs<cap1::TopRoom>(); }
    // Expected positions are worked out from the running engine's width and centre, so they hold
    // for whatever content size it uses.
    double W() { return g.eng().contentWidth(); }
    double cx() { return g.eng().centerX(); }
};

// ---- Entry states ---------------------------------------------------------------------------------

struct EntryCase {
    const char* what;
    // Together with vars this decides the entry state. The Continue cases show that the saved
    // variables alone are enough to reach it.
    const char* prev;  // "" for Continue (the room's own name)
    // A null value stands for a save with nothing done yet.
    nlohmann::json vars;
    EntryState state;
    int firstLine;
    // The line spoken at the window. It goes with windowOpens: 170 where the window has an action,
    // 207 where it has none.
    int windowComment;
    bool windowOpens;
    // A name instead of a number, because two of the positions depend on the engine's width or
    // centre, which are not available when the table of cases is built.
    const char* heroAt;  // "arrival" (W - 145), "window" (70), "table" (cx - 70)
    // Drives several expectations at once: the table already moved, the beam present, the
    // chandelier off and still, and the ghostly music.
    bool night;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EntryCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.what; }

class TopRoomEntryTest : public TopRoomTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TopRoomEntryTest, StartsInItsState) {
    const EntryCase c = GetParam();
    // Sets a known theme before entering, so that finding mainStrings afterwards proves the
    // daytime states left the music alone.
    util::setTheme("mainStrings");
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTopRoom, c.prev, c.vars));
    ASSERT_TRUE(room());
    EXPECT_EQ(room()->entryState(), c.state) << c.what;
    EXPECT_EQ(storyboard::currentId(), c.firstLine) << c.what;
    EXPECT_TRUE(storyboard::narrationOn);
    EXPECT_EQ(room()->windowSpot()->index, c.windowComment) << c.what;
    // Only checks whether an action is attached; it is not run here.
    EXPECT_EQ(static_cast<bool>(room()->windowSpot()->action), c.windowOpens) << c.what;
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>(cap1::kTopRoom));

    g.advanceMs(600);  // the arrival's climb
    const std::string at = c.heroAt;
    // Anything but "arrival" or "window" is taken as "table", so a new position needs its own
    // branch here.
    const double expectX = at == "arrival" ? W() - 145 : at == "window" ? 50 + 20 : cx() - 70;
    EXPECT_DOUBLE_EQ(p.heroX(), expectX) << c.what;
    // The y axis points down, so subtracting 5 raises the hero.
    EXPECT_DOUBLE_EQ(room()->heroObject()->y, util::calcBottom(room()->heroObject().get(), room()->background().get()) - 5)
        << "the hero stands 5 above the floor: " << c.what;
    EXPECT_EQ(play::text(room()->heroObject(), "dir"), "r");

    EXPECT_EQ(room()->tableSlid(), c.night);
    EXPECT_EQ(static_cast<bool>(room()->beamSpot()), c.night);
    EXPECT_EQ(room()->chandelier()->sequence(), c.night ? "off" : "on");
    EXPECT_EQ(room()->chandelier()->isPlaying(), !c.night);
    EXPECT_EQ(p.savedVar("theme"), c.night ? util::amb_ghostly : "mainStrings")
        << "only the night changes the music: " << c.what;
    // The chandelier is also lit in the two balcony states, yet the glow belongs to the arrival
    // alone.
    EXPECT_EQ(static_cast<bool>(g.find("topRoom_glow")), c.state == EntryState::Arrival);
}

// The case from Tony's room sets both flags and still expects Night, so backFromTony outranks
// bagnoVisited. The cases are named by index, case0 to case6, because GoogleTest allows only
// letters, digits and underscores in names and the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    TopRoom, TopRoomEntryTest,
    ::testing::Values(
        EntryCase{"the climb from Timmy's room", "cap1_timmy", nullptr, EntryState::Arrival, 168, 170, true, "arrival",
                  false},
        EntryCase{"Continue with nothing done", "", nullptr, EntryState::Arrival, 168, 170, true, "arrival", false},
        EntryCase{"back from the balcony after the chase", "cap1_balcone", {{"timmyRunDone", true}},
                  EntryState::BackFromBalcony, 211, 170, true, "window", false},
        EntryCase{"back from the balcony after the bathroom", "cap1_balcone", {{"bagnoVisited", true}},
                  EntryState::AfterBathroom, 211, 207, false, "window", false},
        EntryCase{"Continue after the bathroom", "", {{"bagnoVisited", true}}, EntryState::AfterBathroom, 211, 207,
                  false, "window", false},
        EntryCase{"back from Tony's room", "cap1_tony", {{"bagnoVisited", true}, {"backFromTony", true}},
                  EntryState::Night, 200, 207, false, "table", true},
        EntryCase{"Continue at night", "", {{"backFromTony", true}}, EntryState::Night, 200, 207, false, "table",
                  true}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(TopRoomTest, OnArrivalTheLitChandelierCastsAFlickeringYellowGlowTwiceItsSize) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTopRoom, "cap1_timmy"));
    // The cast gives null for a missing object as well as for one that is no sprite, so the
    // assertion below covers both.
    const auto glow = std::dynamic_pointer_cast<engine::SpriteObject>(g.find("topRoom_glow"));
    ASSERT_TRUE(glow);
    EXPECT_DOUBLE_EQ(glow->x, room()->chandelier()->x);
    EXPECT_DOUBLE_EQ(glow->y, room()->chandelier()->y);
    EXPECT_DOUBLE_EQ(glow->xScale, 2);
    EXPECT_DOUBLE_EQ(glow->yScale, 2);
    EXPECT_DOUBLE_EQ(glow->alpha, 0.1);
    EXPECT_DOUBLE_EQ(glow->fill.r, 1);
    EXPECT_DOUBLE_EQ(glow->fill.g, 1);
    EXPECT_DOUBLE_EQ(glow->fill.b, 0);
    // The bright frame first, then the two take turns: both every 300 ms.
    const auto seen = cap1second::watchFrames(g, glow, 1500);
    // Changes about 150 ms apart give roughly ten in 1500 ms. Asking for six leaves slack, yet
    // keeps the loop and the mean from passing on too few.
    ASSERT_GE(seen.size(), 6u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].frame, i % 2 == 0 ? 2 : 1) << "change " << i;
    // Two frames sharing 300 ms means a change every 150 ms. The mean is used because a single
    // change can only land on a frame of the game loop.
    EXPECT_NEAR(cap1second::meanChangeMs(seen), 150, 20);
}

// ---- The day ----------------------------------------------------------------------------------------

TEST_F(TopRoomTest, OnArrivalLooksAtTheTableOnlyCountAndTheWindowSavesTheCount) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTopRoom, "cap1_timmy"));
    // Both arrival lines have to go before the hero is free to walk.
    ASSERT_TRUE(p.dismiss(168)) << p.where();
    ASSERT_TRUE(p.dismiss(169)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking());
    EXPECT_EQ(room()->dialogueCursor(), 0);

    for (int looks = 1; looks <= 2; ++looks) {
        // Read before each look, so the check asks for exactly one more sound whatever was played
        // earlier.
        const long drawer = cap1second::timesPlayed("drawer");
        ASSERT_TRUE(p.lookAndDismiss(room()->bedsideSpot(), 172)) << p.where();
        EXPECT_EQ(cap1second::timesPlayed("drawer"), drawer + 1) << "the drawer sounds with the look";
        // The count goes up with each look by day, but without bagnoVisited it changes nothing in
        // what the table says.
        EXPECT_EQ(room()->bedsideCount(), looks);
        EXPECT_EQ(room()->bedsideSpot()->index, 172) << "no draught before the bathroom";
        EXPECT_FALSE(room()->tableSlid());
    }
    EXPECT_EQ(p.savedVar("comodinoCount"), nullptr) << "kept until the hero leaves by the window";
    ASSERT_TRUE(p.lookAndDismiss(room()->windowSpot(), 170)) << p.where();
    ASSERT_TRUE(p.waitForScene("cap1_balcone")) << p.where();
    EXPECT_EQ(p.savedVar("comodinoCount"), 2);
}

TEST_F(TopRoomTest, ASavedCountFindsTheDraughtRightAfterTheArrivalLine) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTopRoom, "cap1_balcone", {{"bagnoVisited", true}, {"comodinoCount", 1}}));
    EXPECT_EQ(room()->bedsideSpot()->index, 172);
    ASSERT_TRUE(p.dismiss(211)) << p.where();
    EXPECT_EQ(room()->bedsideSpot()->index, 175);
    EXPECT_FALSE(room()->bedsideSpot()->makeSound) << "the draught comment has no drawer sound";

    // The next look pushes the table aside and opens the hole where it stood.
    const double home = room()->tableHomeX();
    // Uses look() and not lookAndDismiss(), so that the comment is still on the board and the
    // silence of the drawer can be checked before the tap sets the table moving.
    ASSERT_TRUE(p.look(room()->bedsideSpot(), 175)) << p.where();
    EXPECT_EQ(cap1second::timesPlayed("drawer"), 0);
    const long scrape = cap1second::timesPlayed("comodino");
    p.tapMessage();
    // True from the tap on, while the movement itself takes time; the new place is only checked
    // after 250 ms.
    EXPECT_TRUE(room()->tableSlid());
    EXPECT_EQ(cap1second::timesPlayed("comodino"), scrape + 1);
    ASSERT_TRUE(room()->holeSpot());
    EXPECT_EQ(room()->hotspotList()->back(), room()->holeSpot()) << "added at the end of the list";
    EXPECT_EQ(room()->holeSpot()->index, 176);
    // The hole takes the x the table had before it moved, which is why home was read before the
    // look.
    EXPECT_DOUBLE_EQ(*room()->holeSpot()->x(), home);
    EXPECT_EQ(room()->bedsideSpot()->index, 172) << "the table's own comment again";
    g.advanceMs(250);
    EXPECT_DOUBLE_EQ(*room()->bedsideSpot()->x(), home + 50);

    // It slides once a visit.
    ASSERT_TRUE(p.lookAndDismiss(room()->bedsideSpot(), 172)) << p.where();
    // Still 50 from home and not 100, and the hole is in the list once: a further look neither
    // moves the table again nor adds a second hole.
    EXPECT_DOUBLE_EQ(*room()->bedsideSpot()->x(), home + 50);
    EXPECT_EQ(std::count(room()->hotspotList()->begin(), room()->hotspotList()->end(), room()->holeSpot()), 1);

    ASSERT_TRUE(p.lookAndDismiss(room()->holeSpot(), 176)) << p.where();
    ASSERT_TRUE(p.waitForScene("cap1_tony")) << p.where();
    // This visit had two more looks, but the save still holds the 1 it was entered with.
    EXPECT_EQ(p.savedVar("comodinoCount"), 1) << "not written when leaving by the hole";
}

TEST_F(TopRoomTest, AfterTheBathroomTheFirstLookFindsTheDraughtAndTheWindowStaysShut) {
    // No saved count this time, so one look at 172 has to come first, and only its dismissal
    // brings up the draught, 175.
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTopRoom, "cap1_balcone", {{"bagnoVisited", true}}));
    ASSERT_TRUE(p.dismiss(211)) << p.where();
    EXPECT_EQ(room()->bedsideSpot()->index, 172);

    ASSERT_TRUE(p.lookAndDismiss(room()->windowSpot(), 207)) << p.where();
    // Gives the game some frames in which a change of scene would show.
    g.advance(10);
    EXPECT_EQ(g.currentScene(), cap1::kTopRoom) << "the shut window leads nowhere";

    ASSERT_TRUE(p.lookAndDismiss(room()->bedsideSpot(), 172)) << p.where();
    EXPECT_EQ(room()->bedsideSpot()->index, 175);
    EXPECT_FALSE(room()->tableSlid());
    ASSERT_TRUE(p.lookAndDismiss(room()->bedsideSpot(), 175)) << p.where();
    EXPECT_TRUE(room()->tableSlid());
    // The count is written on leaving by the window, and in this state the window has no action.
    EXPECT_EQ(p.savedVar("comodinoCount"), nullptr);
}

TEST_F(TopRoomTest, AnActionRunsOnTheTapAfterItsCommentNotOnTheLook) {
    // The chase done but not the bathroom is a state in which the window still opens, so its
    // comment has an action to wait for.
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTopRoom, "cap1_balcone", {{"timmyRunDone", true}}));
    ASSERT_TRUE(p.dismiss(211)) << p.where();
    ASSERT_TRUE(p.look(room()->windowSpot(), 170)) << p.where();
    // Lets frames pass without a tap, so an action started by the look or by time alone would have
    // left the room by now.
    g.advance(30);
    EXPECT_EQ(g.currentScene(), cap1::kTopRoom) << "the comment is on the board; the hero is still here";
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene("cap1_balcone", 5)) << p.where();
}

// ---- The night -------------------------------------------------------------------------------------

TEST_F(TopRoomTest, AtNightTheRoomIsTintedAndTheBeamLeadsToTommysRoom) {
    ASSERT_NO_FATAL_FAILURE(
        enter(cap1::kTopRoom, "cap1_tony", {{"bagnoVisited", true}, {"backFromTony", true}, {"comodinoCount", 3}}));
    // The hole lies open where the table stood, the table beside it; the hole is no hotspot.
    const auto hole = std::dynamic_pointer_cast<engine::ImageObject>(g.find("topRoom_hole"));
    ASSERT_TRUE(hole);
    EXPECT_DOUBLE_EQ(hole->x, room()->tableHomeX());
    EXPECT_DOUBLE_EQ(*room()->bedsideSpot()->x(), room()->tableHomeX() + 50);
    // By day the opened hole is a hotspot at the end of the list. At night it is only a picture,
    // so the hero cannot go back down to Tony.
    for (const auto& h : *room()->hotspotList()) EXPECT_NE(h->obj, hole);

    // Everything in the room's colours of the night, but the beam (yellow) and the hero.
    const auto tinted = [](const engine::DisplayObjectPtr& o) {
        // Compares exactly, so an object that is still fading towards these colours would not
        // count as tinted.
        return o->fill.r == 0.5 && o->fill.g == 0.3 && o->fill.b == 0.6;
    };
    for (const char* name : {"topRoom_bed", "topRoom_door", "topRoom_skull", "topRoom_bedside", "topRoom_hole", "tende"})
        EXPECT_TRUE(tinted(g.find(name))) << name;
    EXPECT_TRUE(tinted(room()->background()));
    const auto& hero = room()->heroObject();
    // The hero has a tint of his own, lighter than the room's in each channel.
    EXPECT_DOUBLE_EQ(hero->fill.r, 0.55);
    EXPECT_DOUBLE_EQ(hero->fill.g, 0.42);
    EXPECT_DOUBLE_EQ(hero->fill.b, 0.67);
    const auto beam = room()->beamSpot()->obj;
    EXPECT_EQ(room()->hotspotList()->back(), room()->beamSpot());
    EXPECT_EQ(room()->beamSpot()->index, 181);
    EXPECT_DOUBLE_EQ(beam->fill.r, 1);
    EXPECT_DOUBLE_EQ(beam->fill.b, 0);
    EXPECT_DOUBLE_EQ(beam->alpha, 0.1);
    EXPECT_DOUBLE_EQ(beam->x, W() - 20);

    // After 200 to 203 the firefly sits on the skull.
    EXPECT_FALSE(room()->fireflySpot());
    // The firefly can be looked at only after these four lines; the check just before shows it has
    // no hotspot on entry.
    for (int id = 200; id <= 203; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(room()->fireflySpot());
    EXPECT_EQ(room()->fireflySpot()->index, 180);
    EXPECT_DOUBLE_EQ(room()->firefly()->x, *room()->skullSpot()->x());
    EXPECT_EQ(room()->skullSpot()->index, 204);

    // The table never slides at night, whatever the count says.
    ASSERT_TRUE(p.lookAndDismiss(room()->bedsideSpot(), 172)) << p.where();
    // Looked at twice because by day, after the bathroom, a single look is enough to change the
    // comment to 175.
    ASSERT_TRUE(p.lookAndDismiss(room()->bedsideSpot(), 172)) << p.where();
    EXPECT_EQ(room()->bedsideSpot()->index, 172);

    // A look at the skull sends the firefly off.
    const double fireflyX = room()->firefly()->x;
    ASSERT_TRUE(p.lookAndDismiss(room()->skullSpot(), 204)) << p.where();
    // Dismissing 204 sends the firefly off and replaces the comment with 206, which has no action,
    // so looking again cannot repeat the flight.
    EXPECT_EQ(room()->skullSpot()->index, 206);
    EXPECT_FALSE(room()->skullSpot()->action);
    g.advanceMs(1000);
    // Only the direction is checked, a larger x after a second, so the path and speed of the
    // flight can change freely.
    EXPECT_GT(room()->firefly()->x, fireflyX);
    ASSERT_TRUE(p.lookAndDismiss(room()->skullSpot(), 206)) << p.where();

    // Like the window and the hole, the beam speaks its comment first and changes the scene once
    // that is dismissed.
    ASSERT_TRUE(p.lookAndDismiss(room()->beamSpot(), 181)) << p.where();
    ASSERT_TRUE(p.waitForScene("cap1_tommy")) << p.where();
}

}  // namespace
