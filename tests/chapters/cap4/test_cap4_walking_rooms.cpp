// The lake's walking rooms "cap4_lagoPanoramica", "cap4_lagoBosco", "cap4_lagoCase" and
// "cap4_lagoCase2", and near the chapter's end "cap4_lagoAltalena" and "cap4_lagoBinari": how the
// detective comes in from each neighbour or stands in the room by Continue, where each edge leads,
// what he says of things, the lakeside's opening and music, the owl, the hint on the way back from
// Irma's, the swing's creak and the walk into the tunnel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio_recording.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "shell/util_effects.h"
#include "text/conversation.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;
using cap4steps::plays;

// Shared base for the plain and the table-driven tests below. The game g, the player p and enter()
// come from Chapter4Test, and both helpers read live state, so call them after the frames that
// matter.
class WalkingRooms : public cap4steps::Chapter4Test {
protected:
    double W() const { return engine::contentWidth(); }
    // Facing is kept as a text field on the hero's object, "l" or "r", apart from the mirroring in
    // xScale.
    std::string heroDir() { return play::text(p.hero(), "dir"); }
};

// ---- Arrivals ---------------------------------------------------------------------------------------

enum class Stand { WalksInFromLeft, WalksInFromRight, AtTheCentre };

// One row of the arrivals table. For example {kWood, "cap4_lagoCase", WalksInFromRight} enters the
// wood with the houses as the previous scene and expects the hero at the right edge.
struct Arrival {
    play::SceneId scene;
    const char* from;  // "" : Continue (the room itself is the resume point)
    Stand stand;
};
// GoogleTest finds this by the argument's type and uses it to name the row when a check fails, so
// it has to stay in Arrival's namespace. It reads the first character of from, which therefore
// must not be null.
void PrintTo(const Arrival& a, std::ostream* os) { *os << a.scene << " from " << (*a.from ? a.from : "Continue"); }

// WithParamInterface is mixed in instead of deriving from TestWithParam, because WalkingRooms is
// already a test class and a second Test base would make the fixture ambiguous.
class Arrivals : public WalkingRooms, public ::testing::WithParamInterface<Arrival> {};

TEST_P(Arrivals, TheHeroComesInFromTheNeighbourOrStandsAtTheCentreFacingRight) {
    const Arrival& a = GetParam();
    // A fatal failure inside a helper only returns from that helper. The wrapper stops the test as
    // well, so the checks below do not run in the wrong room.
    ASSERT_NO_FATAL_FAILURE(enter(a.scene, a.from));
    EXPECT_EQ(p.savedVar("lastScene"), a.scene.str());
    switch (a.stand) {
        case Stand::WalksInFromLeft:
            // The room has already run a frame when enter() returns, so he may have taken a first
            // small step. The tolerance of 2 allows for it.
            EXPECT_NEAR(p.heroX(), 0, 2);
            EXPECT_EQ(heroDir(), "r");
            g.advanceMs(1600);
            // After 1600 ms the walk-in is over. The exact 50 shows that he stops there and does
            // not drift on.
            EXPECT_DOUBLE_EQ(p.heroX(), 50);
            break;
        case Stand::WalksInFromRight:
            EXPECT_NEAR(p.heroX(), W(), 2);
            EXPECT_EQ(heroDir(), "l");
            g.advanceMs(1600);
            EXPECT_DOUBLE_EQ(p.heroX(), W() - 50);
            break;
        case Stand::AtTheCentre:
            EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX());
            EXPECT_EQ(heroDir(), "r");
            EXPECT_LT(p.hero()->xScale, 0) << "turned once: mirrored";
            break;
    }
    EXPECT_TRUE(p.waitUntilWalking(30 * 2)) << p.where();
    EXPECT_EQ(storyboard::currentId(), 0) << "no opening lines";
}

// The swing wood has him walk in from the left in all three rows, even by Continue and from the
// railway wood on its right. Arrivals that open with a line, such as the lakeside from the title
// card, cannot be rows here, since the test ends by expecting no line.
INSTANTIATE_TEST_SUITE_P(
    Lake, Arrivals,
    ::testing::Values(Arrival{cap4::kLakeside, "cap4_lagoBosco", Stand::WalksInFromRight},
                      Arrival{cap4::kLakeside, "", Stand::AtTheCentre},
                      Arrival{cap4::kLakeside, "cap4_lagoCasaIrma", Stand::AtTheCentre},
                      Arrival{cap4::kWood, "cap4_lagoPanoramica", Stand::WalksInFromLeft},
                      Arrival{cap4::kWood, "cap4_lagoCase", Stand::WalksInFromRight},
                      Arrival{cap4::kWood, "", Stand::AtTheCentre},
                      Arrival{cap4::kHouses, "cap4_lagoBosco", Stand::WalksInFromLeft},
                      Arrival{cap4::kHouses, "cap4_lagoCase2", Stand::WalksInFromRight},
                      Arrival{cap4::kHouses, "", Stand::AtTheCentre},
                      Arrival{cap4::kHouses2, "cap4_lagoCase", Stand::WalksInFromLeft},
                      Arrival{cap4::kHouses2, "cap4_lagoCasaIrma", Stand::WalksInFromRight},
                      Arrival{cap4::kHouses2, "", Stand::AtTheCentre},
                      Arrival{cap4::kSwingWood, "cap4_lagoEliseo", Stand::WalksInFromLeft},
                      Arrival{cap4::kSwingWood, "", Stand::WalksInFromLeft},
                      Arrival{cap4::kSwingWood, "cap4_lagoBinari", Stand::WalksInFromLeft}));

// ---- Edges ------------------------------------------------------------------------------------------

struct Edge {
    play::SceneId scene;
    bool right;  // the right edge (W - 30), else the left one (30)
    play::SceneId next;
};
void PrintTo(const Edge& e, std::ostream* os) { *os << e.scene << (e.right ? " right" : " left") << " to " << e.next; }

class Edges : public WalkingRooms, public ::testing::WithParamInterface<Edge> {};

// Each row is entered by Continue and left by using one edge. The same two x positions, 30 and W()
// - 30, serve every room in the table.
TEST_P(Edges, LeadOnAtOnceWithNoSoundAndNoFade) {
    const Edge& e = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(e.scene));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The recording keeps earlier sounds too, so the count is taken before the edge is used and
    // only the difference is judged.
    const size_t creaks = plays("doorCreak").size();
    ASSERT_TRUE(p.look(e.right ? W() - 30 : 30)) << p.where();
    // No frame is run between look() and this check, so a fade or a delayed change would still
    // show the old room and fail.
    EXPECT_EQ(g.currentScene(), e.next.str()) << "at once";
    EXPECT_EQ(plays("doorCreak").size(), creaks);
}

// The lakeside's left edge is no row here, because it answers with a remark and leads nowhere. The
// swing wood's left edge has its own test below.
INSTANTIATE_TEST_SUITE_P(Lake, Edges,
                         ::testing::Values(Edge{cap4::kLakeside, true, cap4::kWood},
                                           Edge{cap4::kWood, false, cap4::kLakeside},
                                           Edge{cap4::kWood, true, cap4::kHouses},
                                           Edge{cap4::kHouses, false, cap4::kWood},
                                           Edge{cap4::kHouses, true, cap4::kHouses2},
                                           Edge{cap4::kHouses2, false, cap4::kHouses},
                                           Edge{cap4::kHouses2, true, cap4::kIrmaHouse},
                                           Edge{cap4::kSwingWood, true, cap4::kRailwayWood}));

TEST_F(WalkingRooms, TheSwingWoodHasNoWayBack) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kSwingWood, cap4::kVision));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(30)) << p.where();
    // Two frames give the room time to notice where he stands before the focused item is read.
    // Checked at once, a null could simply be stale.
    g.advance(2);
    EXPECT_EQ(storyboard::focusedItem, nullptr) << "nothing at the left edge";
}

// ---- Remarks ----------------------------------------------------------------------------------------

struct Remark {
    play::SceneId scene;
    const char* thing;  // the object's name, or "" for a point
    double x;           // of a point: its x (negative: from the right edge)
    int line;
};
void PrintTo(const Remark& r, std::ostream* os) { *os << r.scene << " " << r.line; }

class Remarks : public WalkingRooms, public ::testing::WithParamInterface<Remark> {};

// One remark from start to end: the line comes up under the detective's name, holds him, and on
// being dismissed gives the controls back in the same room.
TEST_P(Remarks, SayTheirLineAndLeaveTheHeroWalking) {
    const Remark& r = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(r.scene));
    // The railway wood opens with a line of its own that holds the hero, so waitUntilWalking()
    // below would run out if it were not dismissed first.
    if (r.scene == cap4::kRailwayWood) {
        ASSERT_TRUE(p.dismiss(kRailsArrival)) << p.where();
    }
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    if (*r.thing) {
        auto spot = p.hotspot(r.thing);
        ASSERT_TRUE(spot) << r.thing << " is no hotspot";
        ASSERT_TRUE(p.look(spot, r.line)) << p.where();
    } else {
        // A negative x counts from the right edge: with -30 the point is W() - 30, while 30 stays
        // 30.
        ASSERT_TRUE(p.look(r.x < 0 ? W() + r.x : r.x, r.line)) << p.where();
    }
    EXPECT_EQ(p.talkerLabel(), "Junior:");
    EXPECT_FALSE(walker::canWalk) << "the comment holds him";
    ASSERT_TRUE(p.dismiss(r.line)) << p.where();
    EXPECT_TRUE(p.waitUntilWalking(5)) << p.where();
    EXPECT_EQ(g.currentScene(), r.scene.str());
}

// A row that names a thing is found by its hotspot, so its x of 0 is not read. Only the lakeside's
// left edge is given as a point.
INSTANTIATE_TEST_SUITE_P(Lake, Remarks,
                         ::testing::Values(Remark{cap4::kLakeside, "", 30, kLakeLeftEdge},
                                           Remark{cap4::kLakeside, "magazine", 0, kMagazine},
                                           Remark{cap4::kLakeside, "beachedBoat", 0, kBeachedBoat},
                                           Remark{cap4::kWood, "newspaper", 0, kNewspaper},
                                           Remark{cap4::kWood, "campfire", 0, kCampfire},
                                           Remark{cap4::kHouses, "pine", 0, kPine},
                                           Remark{cap4::kSwingWood, "swing", 0, kSwing},
                                           Remark{cap4::kRailwayWood, "backpack", 0, kBackpack}));

TEST_F(WalkingRooms, TheHousesDoorsAnswerAKnockWithSilenceAndNeverOpen) {
    for (play::SceneId room : {cap4::kHouses, cap4::kHouses2}) {
        SCOPED_TRACE(room);
        ASSERT_NO_FATAL_FAILURE(enter(room));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        auto door = p.hotspot("houseDoor");
        ASSERT_TRUE(door);
        // The two rooms place the door differently: 200 from the right edge in kHouses, 150 in
        // kHouses2.
        EXPECT_DOUBLE_EQ(*door->x(), W() - (room == cap4::kHouses ? 200 : 150));
        const auto bottom = door->obj->contentBounds().yMax;
        play::Room* r = play::currentRoom();
        EXPECT_NEAR(bottom, r->background()->contentBounds().yMax - 18, 0.5) << "its bottom 18 above the floor";
        const size_t knocks = plays("knocking").size();
        ASSERT_TRUE(p.look(door, kHouseDoor)) << p.where();
        EXPECT_EQ(plays("knocking").size(), knocks + 1);
        // loops counts repeats, so 0 is a single knock. A sound without end is recorded with -1.
        EXPECT_EQ(plays("knocking").back().loops, 0) << "once";
        ASSERT_TRUE(p.dismiss(kHouseDoor)) << p.where();
        EXPECT_EQ(g.currentScene(), room.str());
        ASSERT_TRUE(p.look(door, kHouseDoor)) << "the same answer again; " << p.where();
    }
}

// ---- The lakeside's opening and music ---------------------------------------------------------------

TEST_F(WalkingRooms, FromTheTitleCardTheDetectiveTalksAsHeWalksInAndWalksOnlyAfterBothLines) {
    // The title card as previous scene is what brings the opening: the walk-in and the first line
    // run together, and a second line follows before the controls are given.
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kLakeside, cap4::kTitleCard));
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_outside");
    EXPECT_EQ(storyboard::currentId(), kLakeArrival) << "at once, while he walks in";
    EXPECT_NEAR(p.heroX(), 0, 2);
    ASSERT_TRUE(p.dismiss(kLakeArrival)) << p.where();
    EXPECT_DOUBLE_EQ(p.heroX(), 50);
    ASSERT_TRUE(p.waitForLine(kLakeArrival + 1)) << p.where();
    // The arrow is held for ten frames while the second line is up and released before that line
    // is closed. Still held, it could walk him off as soon as he is free.
    p.holdArrow("r");
    g.advance(10);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(p.heroX(), 50) << "no walking during the lines";
    p.tapMessage();
    EXPECT_EQ(storyboard::currentId(), 0);
    EXPECT_TRUE(p.waitUntilWalking(5)) << p.where();
    ASSERT_TRUE(p.look(30, kLakeLeftEdge)) << "the hotspots answer now; " << p.where();
}

TEST_F(WalkingRooms, TheTitleCardsMusicFadesAndTheCricketsComeFiveSecondsLaterEvenElsewhere) {
    // The theme is set by hand and the lakeside entered by Continue, so the music changes without
    // the title card being the previous scene.
    util::setTheme(util::theme_mainXilo);
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kLakeside));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.savedVar("theme"), "mainXilo");
    // Straight on to the wood before the five seconds are over.
    ASSERT_TRUE(p.look(W() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kWood)) << p.where();
    EXPECT_EQ(p.savedVar("theme"), "mainXilo");
    // The five seconds began at the lakeside and some have already passed, so a further 5000 ms is
    // sure to go beyond them. The change has to survive leaving the room that started it.
    g.advanceMs(5000);
    EXPECT_EQ(p.savedVar("theme"), "amb_grilli");
}

// ---- The wood's owl ---------------------------------------------------------------------------------

TEST_F(WalkingRooms, TheOwlHootsOnceEvery201Frames) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kWood));
    const size_t before = plays("owl").size();
    // enter() ran the room's first frame: frame 1 of the count.
    g.advance(199);
    // Frame 200 of the count: one from enter() and 199 here.
    EXPECT_EQ(plays("owl").size(), before);
    g.advance(1);
    ASSERT_EQ(plays("owl").size(), before + 1) << "the 201st frame";
    EXPECT_EQ(plays("owl").back().loops, 0);
    // From frame 201 to 401, still one short of the second hoot at 402. Checking both sides of two
    // hoots proves the period as well as the first delay.
    g.advance(200);
    EXPECT_EQ(plays("owl").size(), before + 1);
    g.advance(1);
    EXPECT_EQ(plays("owl").size(), before + 2);
}

// ---- The hint on the way back from Irma's -----------------------------------------------------------

TEST_F(WalkingRooms, ReturnsFromIrmasHouseAreCountedAndTheSecondBringsTheHint) {
    const std::string hint = conversation::getStory(kIrmaHint);
    // A toast counts as the hint only if it exists, is on stage and carries this very text, so
    // another toast or a removed one gives false.
    auto hintShown = [&] {
        auto t = g.find("toastText");
        return t && t->isOnStage() && std::static_pointer_cast<engine::TextObject>(t)->text() == hint;
    };
    // The first return stores 0, not 1, so the second return is the one that stores 1 and shows
    // the hint. The count runs on to 3 without showing it again.
    const nlohmann::json counts[] = {0, 1, 2, 3};
    for (int visit = 0; visit < 4; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kHouses2, cap4::kIrmaHouse));
        EXPECT_EQ(p.savedVar("hintIrma"), counts[visit]);
        EXPECT_EQ(hintShown(), visit == 1);
        // Waiting past the toast's 5 s also clears it before the next visit, where a leftover
        // would be taken for a new hint.
        g.advanceMs(5100);
        EXPECT_FALSE(hintShown()) << "a toast of 5 s";
    }
    // From the other side, or by Continue, the count stays.
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kHouses2, cap4::kHouses));
    EXPECT_EQ(p.savedVar("hintIrma"), 3);
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kHouses2));
    EXPECT_EQ(p.savedVar("hintIrma"), 3);
}

// ---- The swing wood ---------------------------------------------------------------------------------

TEST_F(WalkingRooms, TheSwingCreaksWithoutEndUntilTheWoodIsLeft) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kSwingWood, cap4::kVision));
    EXPECT_EQ(p.savedVar("theme"), "amb_nightyWood");
    ASSERT_FALSE(plays("altalena").empty());
    EXPECT_EQ(plays("altalena").back().loops, -1);
    auto* audio = engine::recordingAudio();
    ASSERT_TRUE(audio);
    // The channel is kept because the later checks ask what is playing on it, not whether the
    // sound was once started.
    const int channel = plays("altalena").back().channel;
    g.advanceMs(20000);
    EXPECT_EQ(audio->playingOn(channel), "sound/altalena.wav");
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, W() - 30, cap4::kRailwayWood));
    // Not equal, instead of empty, because another sound may have taken over the channel once the
    // creak has stopped.
    EXPECT_NE(audio->playingOn(channel), "sound/altalena.wav");
}

// ---- The railway wood -------------------------------------------------------------------------------

TEST_F(WalkingRooms, TheRailwayWoodsLineComesAsHeWalksInEvenByContinue) {
    for (const char* from : {"cap4_lagoAltalena", ""}) {
        SCOPED_TRACE(from);
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kRailwayWood, from));
        EXPECT_EQ(storyboard::currentId(), kRailsArrival);
        EXPECT_NEAR(p.heroX(), 0, 2) << "from the left";
        // 1600 ms is enough for the walk-in to end, so it is the open line, not the walk, that
        // still holds him.
        g.advanceMs(1600);
        EXPECT_FALSE(walker::canWalk);
        ASSERT_TRUE(p.dismiss(kRailsArrival)) << p.where();
        EXPECT_TRUE(p.waitUntilWalking(5)) << p.where();
        ASSERT_TRUE(p.walkTo(25)) << p.where();
        g.advance(2);
        EXPECT_EQ(storyboard::focusedItem, nullptr) << "the rails are scenery; no way back";
    }
}

TEST_F(WalkingRooms, WalkingIntoTheTunnelMouthSlidesTheWoodAndFadesOnceThenTheTunnel) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kRailwayWood, cap4::kSwingWood));
    ASSERT_TRUE(p.dismiss(kRailsArrival)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto mouth = g.find("tunnelMouth");
    ASSERT_TRUE(mouth);
    // The mouth's left side plus 100. For a mouth 200 wide centred at x 400 the left side is 300
    // and the trigger 400.
    const double trigger = mouth->x - mouth->width() / 2 + 100;
    ASSERT_TRUE(p.walkTo(trigger - 1)) << p.where();
    g.advance(5);
    play::Room* room = play::currentRoom();
    ASSERT_TRUE(room);
    EXPECT_DOUBLE_EQ(room->back()->x, 0) << "not yet";
    // One step more, and the hero keeps walking right.
    EXPECT_EQ(util::currentFader(), nullptr);
    // The arrow stays down for the first second after the trigger, so a walk that restarted on
    // each step would show up in the half-way values below.
    p.holdArrow("r");
    ASSERT_TRUE(g.runUntil([] { return util::currentFader() != nullptr; }, 10));
    const double startMs = g.nowMs();  // the frame the walk into the tunnel began
    g.advanceMs(1000);
    EXPECT_NEAR(room->back()->x, -75, 3) << "half of the 150 in half the time";
    EXPECT_NEAR(room->front()->x, -75, 3) << "the hero moves with the wood";
    EXPECT_NEAR(util::currentFader()->alpha, 0.5, 0.05);
    p.releaseArrow();
    // The scene changes in the frame the fade ends, and only then.
    double lastAlpha = 0;
    // The limit of 3000 ms ends the loop if the scene does not change. The alpha is read before
    // each frame, so the last value belongs to the frame before the change.
    while (g.currentScene() == cap4::kRailwayWood.str() && g.nowMs() < startMs + 3000) {
        lastAlpha = util::currentFader() ? util::currentFader()->alpha : -1;
        g.advance();
    }
    EXPECT_LT(lastAlpha, 1);
    EXPECT_NEAR(g.nowMs() - startMs, 2000, engine::kFrameMs);
    EXPECT_EQ(g.currentScene(), cap4::kTunnel.str()) << "at the end of the 2000 ms fade";
}

}  // namespace
