// The back of the hospice: where its window leads by the story's keys, where the hero stands when
// he climbs out of it, and the two edges.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "engine/texture.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using nlohmann::json;

// One row of the table: the saved keys the scene is entered with, and the picture, window place
// and destination they must produce.
struct WindowCase {
    const char* name;
    json keys;
    const char* backdrop;  // the picture of the back
    // Not read when the destination is empty, which is why the rows without a window leave it at
    // 0.
    double dx;             // the window from the centre
    const char* to;        // "" without a window
};

class Cap5BackWindow : public Chapter5Test, public ::testing::WithParamInterface<WindowCase> {};

// The backdrop and the window are chosen from the same keys, so both are checked in one visit:
// first the texture's path, then the action key pressed at the window.
TEST_P(Cap5BackWindow, LeadsWhereTheStoryKeysSay) {
    const WindowCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kBack, cap5::kNightFront, c.keys));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kBack.name);
    auto back = std::dynamic_pointer_cast<engine::ImageObject>(g.find("hospiceBack"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->texture()->path(), std::string("img/") + c.backdrop + ".png");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Without a window he still walks to 170 right of the centre, where the badge window would be,
    // so the key press shows that nothing opens there.
    const double x = g.eng().centerX() + (std::string(c.to).empty() ? 170 : c.dx);
    ASSERT_TRUE(p.walkTo(x)) << p.where();
    p.pressAction();
    g.advance(15);
    if (std::string(c.to).empty())
        EXPECT_EQ(g.currentScene(), cap5::kBack.name) << "no window to climb through";
    else
        EXPECT_TRUE(headedFor(g, c.to)) << p.where();
}

// The rows fix which key wins. talkedRasta alone gives the window at -75, mocioTaken on top of it
// takes that window away, and needBadge gives the window at 170 whatever the other two say.
INSTANTIATE_TEST_SUITE_P(
    Keys, Cap5BackWindow,
    ::testing::Values(
        WindowCase{"Nothing", json::object(), "ospizioRetro2Bg", 0, ""},
        WindowCase{"RastaTalked", {{"talkedRasta", true}}, "ospizioRetroBg", -75, "cap5_ospizioSpogliatoio"},
        WindowCase{"Disguised", {{"talkedRasta", true}, {"mocioTaken", true}}, "ospizioRetro2Bg", 0, ""},
        WindowCase{"BadgeNeeded", {{"needBadge", true}}, "ospizioRetro3Bg", 170, "cap5_ospizioCucina"},
        WindowCase{"BadgeNeededWhateverElse", {{"needBadge", true}, {"talkedRasta", true}}, "ospizioRetro3Bg", 170,
                   "cap5_ospizioCucina"},
        WindowCase{"BadgeNeededDisguised", {{"needBadge", true}, {"mocioTaken", true}, {"talkedRasta", true}},
                   "ospizioRetro3Bg", 170, "cap5_ospizioCucina"}),
    [](const auto& info) { return std::string(info.param.name); });

class Cap5BackResumed : public Chapter5Test, public ::testing::WithParamInterface<bool> {};

// The scene is entered with no previous scene, so only the window decides where he stands: 170
// right of the centre with the landing sound played once, or the centre in silence.
TEST_P(Cap5BackResumed, WithAWindowTheHeroLandsUnderItWithoutOneAtTheCentre) {
    const bool window = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kBack, "", window ? json{{"needBadge", true}} : json::object()));
    const double cx = g.eng().centerX();
    EXPECT_NEAR(p.hero()->x, window ? cx + 170 : cx, 1);
    EXPECT_EQ(timesPlayed("landingOut"), window ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Window, Cap5BackResumed, ::testing::Bool());

class Cap5Back : public Chapter5Test {};

// The scene is entered twice because the first edge really leaves it; the second visit starts from
// the right again and crosses to the left edge.
TEST_F(Cap5Back, TheBacksEdgesLeadToTheFrontAndTheGarden) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kBack, cap5::kNightFront));
    EXPECT_GT(p.hero()->x, g.eng().centerX()) << "from the front he comes in from the right";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Coming from the front he walks in, so the sound of landing from the window must not play.
    EXPECT_EQ(timesPlayed("landingOut"), 0);
    ASSERT_TRUE(p.walkTo(g.eng().contentWidth() - 30)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap5::kNightFront.name, 30 * 2)) << p.where();
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kBack, cap5::kNightFront));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(30)) << p.where();
    p.pressAction();
    EXPECT_TRUE(headedFor(g, cap5::kInnerGarden.name)) << p.where();
    // Checked last, so that pictures and sounds asked for during both visits are covered.
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
