// The button bar and the black bands: where everything stands on phones and tablets, raised above
// whatever a scene draws every frame in play, left beneath popups, the options panel and the
// main menu; the exit button's two presses and the inventory button's refusal.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/options_panel.h"
#include "shell/util.h"
#include "shell/util_hooks.h"
#include "tests/play/test_storyboard_room.h"

using namespace playtest;

namespace {

// A null object gives -1, lower than any place on the stage. In barAbove a missing bar object
// therefore counts as lying below, while a null obj counts as covered.
int stageIndex(const engine::DisplayObject* obj) { return obj ? harness::stageIndexOf(*obj) : -1; }

// The arrows belong to the walker but are part of the bar. The four bands are not listed here;
// they are looked up by name.
std::vector<engine::DisplayObjectPtr> barObjects() {
    return {storyboard::storyboardGrp(), storyboard::tastoExit(), storyboard::tastoInventario(),
            storyboard::tastoAlert(),    walker::tastoLeft(),     walker::tastoRight()};
}

// Whether the bands and the whole bar lie above obj.
bool barAbove(harness::Game& g, const engine::DisplayObject* obj) {
    // One object below obj is enough for false, so a false result does not mean that the whole bar
    // lies beneath it.
    for (const auto& o : barObjects())
        if (stageIndex(o.get()) < stageIndex(obj)) return false;
    // With no band on the stage this loop passes unseen, so a test that relies on the bands has to
    // count them itself.
    for (const auto& b : g.findAll("storyboardBand"))
        if (stageIndex(b.get()) < stageIndex(obj)) return false;
    return true;
}

}  // namespace

struct Layout {
    // The device size is in pixels, while w and h are the expected canvas in content units:
    // 1138x640 becomes 569x320 at half scale.
    int deviceW, deviceH;
    double w, h;
    double boardH, arrowY, fontSize;
};

class BarLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(BarLayout, TheBarAndTheBoardStandInTheirPlaces) {
    const Layout l = GetParam();
    harness::Options o;
    o.deviceWidth = l.deviceW;
    o.deviceHeight = l.deviceH;
    harness::Game g(o);
    // All the places below are worked out from w and h, so a wrong canvas ends the test here
    // instead of failing every check.
    ASSERT_EQ(engine::contentWidth(), l.w);
    ASSERT_EQ(engine::contentHeight(), l.h);
    storyboard::init();
    // The bar is laid out in sevenths of the width. On the phone a slot is 569 / 7, about 81.3
    // units, which puts the action button at about 406.4, and y is 290.
    const double slot = l.w / 7, y = l.h - 30;
    struct Place {
        engine::DisplayObjectPtr obj;
        double x, rotation;
    };
    // The exit button stands at the middle, 3.5 slots, between the inventory at 2 and the action
    // button at 5. The two arrows are turned in opposite directions.
    for (const Place& pl : {Place{walker::tastoLeft(), slot, 90}, Place{storyboard::tastoInventario(), 2 * slot, 0},
                            Place{storyboard::tastoExit(), l.w / 2, 0}, Place{storyboard::tastoAlert(), 5 * slot, 0},
                            Place{walker::tastoRight(), 6 * slot, 270}}) {
        SCOPED_TRACE(pl.obj->name);
        EXPECT_DOUBLE_EQ(pl.obj->x, pl.x);
        EXPECT_DOUBLE_EQ(pl.obj->y, y);
        EXPECT_DOUBLE_EQ(pl.obj->xScale, 0.8);
        EXPECT_DOUBLE_EQ(pl.obj->rotation, pl.rotation);
        EXPECT_DOUBLE_EQ(pl.obj->fill.b, 0.8);  // the pale tint of the controls
    }
    // The dialogue's tap area and its guard lie over the action button.
    for (const engine::DisplayObjectPtr& r : {engine::DisplayObjectPtr(storyboard::tastoMsg()),
                                              engine::DisplayObjectPtr(storyboard::guardRect())}) {
        EXPECT_DOUBLE_EQ(r->x, 5 * slot);
        EXPECT_DOUBLE_EQ(r->y, y);
        EXPECT_DOUBLE_EQ(r->width(), 79);
    }
    // A higher index in the group lies on top, so the guard comes before the tap area when a
    // finger lands on both.
    EXPECT_GT(storyboard::storyboardGrp()->indexOf(storyboard::guardRect().get()),
              storyboard::storyboardGrp()->indexOf(storyboard::tastoMsg().get()));
    auto board = storyboard::msgBoard();
    EXPECT_DOUBLE_EQ(board->x, l.w / 2);
    // The board is centred on y 35 in both layouts. At 70 units high it begins at the top edge of
    // the canvas; at 90 it begins 10 units above the edge and ends at 80.
    EXPECT_DOUBLE_EQ(board->y, 35);
    EXPECT_DOUBLE_EQ(board->width(), l.w);
    EXPECT_DOUBLE_EQ(board->height(), l.boardH);
    EXPECT_DOUBLE_EQ(storyboard::arrow()->x, l.w - 30);
    EXPECT_DOUBLE_EQ(storyboard::arrow()->y, l.arrowY);
    EXPECT_DOUBLE_EQ(storyboard::msgtext()->options().fontSize, l.fontSize);
    EXPECT_DOUBLE_EQ(storyboard::talkerLabel()->options().fontSize, l.fontSize);
    EXPECT_DOUBLE_EQ(storyboard::msgtext()->options().width, l.w - 80);
}

INSTANTIATE_TEST_SUITE_P(Screens, BarLayout,
                         ::testing::Values(Layout{1138, 640, 569, 320, 70, 50, 15},    // a phone
                                           Layout{1024, 768, 480, 360, 90, 60, 14}));  // a tablet: a small canvas

namespace {

class BarTest : public PlayTest {};

}  // namespace

TEST_F(BarTest, TheBandsAndTheBarRiseAboveWhatTheSceneDrawsEveryFrame) {
    enterRoom();
    auto late = engine::newRect(nullptr, 100, 100, 50, 50);  // drawn after the bar was raised
    // The rect must start on top, or the check after the frame would prove nothing about raising.
    ASSERT_FALSE(barAbove(g, late.get()));
    g.advance();
    EXPECT_TRUE(barAbove(g, late.get()));
    auto bands = g.findAll("storyboardBand");
    // The checks below use fixed positions in this list: lower band, upper band, left, right.
    ASSERT_EQ(bands.size(), 4u);
    // The play strip: 200 units from the centre line up and down.
    const double cy = engine::centerY();
    // On a canvas 320 units high the centre is 160, so the lower band begins at 260 and the upper
    // one ends at 60.
    EXPECT_DOUBLE_EQ(bands[0]->y - bands[0]->height() / 2, cy + 100);
    EXPECT_DOUBLE_EQ(bands[1]->y + bands[1]->height() / 2, cy - 100);
    // Each side band reaches 2 units into the canvas.
    EXPECT_DOUBLE_EQ(bands[2]->x + bands[2]->width() / 2, 2);
    EXPECT_DOUBLE_EQ(bands[3]->x - bands[3]->width() / 2, engine::contentWidth() - 2);
    // The rect was put on the stage and not in the room's view, so it is removed by hand.
    late->removeSelf();
}

TEST_F(BarTest, TheUpperBandFollowsButtonsBgAlphaAndStillSwallowsTaps) {
    enterRoom();
    int reached = 0;
    // At y 20 this rect lies under the upper band, which ends 100 units above the centre line.
    auto under = engine::newRect(room()->view().get(), engine::centerX(), 20, 100, 30);
    // The comparison is true from the first tap on, so one expression both counts the tap and
    // reports it as handled.
    under->addTapListener([&](const engine::TapEvent&) { return ++reached > 0; });
    storyboard::buttonsBgAlpha = 0;  // a full-screen mini-game
    // The new alpha reaches the band on the next frame, not at the assignment.
    g.advance();
    EXPECT_EQ(g.findAll("storyboardBand")[1]->alpha, 0);
    g.tap(engine::centerX(), 20);
    EXPECT_EQ(reached, 0);
    storyboard::buttonsBgAlpha = 1;
    g.advance();
    EXPECT_EQ(g.findAll("storyboardBand")[1]->alpha, 1);
}

TEST_F(BarTest, APopupPuzzleTheOptionsPanelAndTheMainMenuAreNotCovered) {
    enterRoom();
    auto popup = engine::newRect(nullptr, 100, 100, 50, 50);
    // The flag reads the other way round from its name: false while a popup is open, true in
    // ordinary play.
    util::isInPopupGameMode = false;  // a popup puzzle is open
    g.advance(3);
    EXPECT_FALSE(barAbove(g, popup.get()));
    util::isInPopupGameMode = true;
    g.advance();
    EXPECT_TRUE(barAbove(g, popup.get()));
    popup->removeSelf();

    soundOptions::show();
    g.advance(3);
    auto panel = g.find("soundOptions");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(barAbove(g, panel.get()));
    soundOptions::hide();
    g.advance();
    // Either outcome will do once the panel is hidden: it is gone from the stage, or it is still
    // there with the bar above it.
    EXPECT_TRUE(barAbove(g, panel.get()) || panel->isRemoved());

    util::isOnMenu = true;  // the bar stays down beneath the menu
    g.advance();
    EXPECT_FALSE(barAbove(g, room()->view().get()));
    // barAbove is already false when a single object lies below, so each one is checked here to
    // show that the whole bar stays down.
    for (const auto& o : barObjects()) EXPECT_LT(stageIndex(o.get()), stageIndex(room()->view().get())) << o->name;
    util::isOnMenu = false;
    g.advance();
    EXPECT_TRUE(barAbove(g, room()->view().get()));
}

TEST_F(BarTest, TheExitButtonAsksForASecondPressThenReturnsToTheMenu) {
    enterRoom();
    int exits = 0;
    // The hook set below refers to the local counter and must not stay in the shared table after
    // this test, so this stands before the change.
    harness::KeepHooks kept;
    util::hooks::table().exitPlease = [&] { ++exits; };
    ASSERT_TRUE(g.tap("tastoExit"));
    EXPECT_EQ(storyboard::tastoExit()->sequence(), "on");
    EXPECT_EQ(exits, 0);
    // A full second between the presses must not make the button forget the first one.
    g.advanceMs(1000);
    ASSERT_TRUE(g.tap("tastoExit"));
    EXPECT_EQ(exits, 1);
    // A pressed exit button must not stay armed after the bar is set up again.
    storyboard::init();
    EXPECT_EQ(storyboard::tastoExit()->sequence(), "off");
}

TEST_F(BarTest, TheInventoryButtonBlinksItsRefusalUnlessTheInventoryHooksIt) {
    enterRoom();
    auto button = storyboard::tastoInventario();
    g.touch(engine::TouchPhase::Began, button->x, button->y);
    EXPECT_EQ(button->sequence(), "disabled");
    g.touch(engine::TouchPhase::Ended, button->x, button->y);
    // Set back by hand, so that "off" after the next press means the press left the button alone.
    button->setSequence("off");
    play::setFlag(button, "enabled");
    g.touch(engine::TouchPhase::Began, button->x, button->y);
    EXPECT_EQ(button->sequence(), "off");
    g.touch(engine::TouchPhase::Ended, button->x, button->y);
}

TEST_F(BarTest, NarrationStopsTheWalkersAndLetsThemGoAgain) {
    enterRoom();
    ASSERT_TRUE(walker::canWalk);
    p.holdArrow("l");
    g.advance(3);
    ASSERT_EQ(walker::isMarching(), -1);
    storyboard::setNarration(true);
    EXPECT_TRUE(storyboard::narrationOn);
    // Read without a frame in between: setNarration() itself must stop the march.
    EXPECT_EQ(walker::isMarching(), 0);
    EXPECT_EQ(room()->hero->sequence(), "stay");
    storyboard::setNarration(false);
    EXPECT_TRUE(walker::canWalk);
    g.advance(3);
    EXPECT_EQ(walker::isMarching(), 0);  // the march resumes only with a new press
    // The arrow has been held all along, so it has to be let go before a press can count as new.
    p.releaseArrow();
    p.holdArrow("l");
    EXPECT_EQ(walker::isMarching(), -1);
    p.releaseArrow();
}

TEST(SceneplayLifetime, TheBarTheArrowsAndTheRegistryStartAfreshInANewRun) {
    // Two games one after the other in the same process: the second pass shows whether anything
    // held outside the game outlives it.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        harness::Game g;
        harness::Player p(g);
        useTestLines(g);
        util::newGame();
        EXPECT_TRUE(personaggi::personaggiAttivi().empty());
        // The first pass ends with walking allowed and pickit true, so these checks would fail in
        // the second if that state were kept.
        EXPECT_FALSE(walker::canWalk);
        EXPECT_TRUE(storyboard::alertEnabled);
        EXPECT_FALSE(storyboard::pickit);
        auto hero = personaggi::createDetective();
        engine::newGroup(nullptr)->insert(hero);
        hero->x = 200;
        walker::createWalk({hero});
        storyboard::init();
        storyboard::setNarration(false);
        EXPECT_TRUE(walker::tastoLeft()->isOnStage());
        EXPECT_TRUE(storyboard::tastoAlert()->isOnStage());
        g.advance();
        // Bands left over from the first run would bring the count above four.
        EXPECT_EQ(g.findAll("storyboardBand").size(), 4u);
        p.pressAction();  // nothing in reach: the press still counts
        EXPECT_TRUE(storyboard::pickit);
        g.holdKey("right");
        g.advance(3);
        g.releaseKey("right");
        // Three frames at 4 units each take him from 200 to 212. A walker still running from the
        // first pass could move him further.
        EXPECT_DOUBLE_EQ(hero->x, 212);
        storyboard::chat(kFive);
        g.advance(5);
        EXPECT_EQ(p.currentLine(), "Hello");
    }
}
