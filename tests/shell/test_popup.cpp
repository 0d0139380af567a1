// The modal "popup" overlay, driven like a player over a room: the difficulty choice stored once
// however often OK is pressed, the callback after the overlay has gone, the message of the day
// leaving the settings alone, and a dimmed area that lets nothing through.
#include <gtest/gtest.h>

#include "shell/popup.h"
#include "shell/util_widgets.h"
#include "tests/shell/test_widgets_fixture.h"

using namespace uitest;
using engine::TouchPhase;

namespace {

// Drives the overlay the way a player does. Every test starts in "uitest_room", opens the popup
// through popup::show or straight from the scene manager, finds its parts by name with live and
// liveAs, and presses them with real taps. The results are then read from outside the popup: the
// name of the open overlay, the number of saves, the stored settings and the taps that reached the
// room. Since OK closes only after 500 ms, a test has to run the clock past that before it looks
// for the effect.
class PopupOverlayTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g.gotoScene("uitest_room");
        g.advance();
    }

    // The difficulty question as the main menu asks it.
    void askDifficulty(std::function<void()> callback) {
        // The final flag asks for the two radio buttons; the message of the day passes false and
        // gets none. An ASSERT that fails in here returns from this helper only, so the calling
        // test still runs on.
        ASSERT_TRUE(popup::show({engine::contentWidth() - 20.0, 200, conversation::getStory(1700),
                                 conversation::getStory(1701), conversation::getStory(306), std::move(callback), true}));
        g.advance();
    }

    // Presses and releases the OK button once (two frames).
    void pressOk() {
        // The label is looked up afresh on each press, so a second press within the 500 ms finds
        // the button as long as the overlay still stands. The tap goes to the middle of the
        // label's frame, not of its text.
        auto frame = util::bgOf(live("popupOk").get());
        ASSERT_TRUE(frame) << "the OK label is framed as a button";
        auto c = harness::Game::centreOf(*frame);
        g.tap(c.x, c.y);
    }

    // Reads the file back, whereas util::settingsTable is the copy in memory. Tests that look at
    // both would notice a choice that reached only one of them.
    nlohmann::json storedSettings() const { return util::loadTable(util::kSettingsFile); }

    std::string overlay() { return g.eng().scenes().overlayName(); }
};

}  // namespace

TEST_F(PopupOverlayTest, DifficultyQuestionIsLaidOutWithNormalPreselected) {
    askDifficulty({});
    EXPECT_EQ(overlay(), "popup");
    const double cx = engine::centerX(), cy = engine::centerY();
    auto panel = live("popupPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->width(), engine::contentWidth() - 20);
    EXPECT_EQ(panel->height(), 200);
    auto title = liveAs<engine::TextObject>("popupTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), conversation::getStory(1700));
    // With a height of 200 the panel's top is at cy - 100. That puts the title at cy - 60, the
    // normal line at cy - 20, the easy line at cy + 10 and OK at cy + 60.
    EXPECT_EQ(title->y, cy - 100 + 40);
    auto normal = liveAs<engine::TextObject>("popupDescr");
    auto easy = liveAs<engine::TextObject>("popupEasy");
    ASSERT_TRUE(normal && easy);
    EXPECT_EQ(normal->text(), conversation::getStory(1701));
    EXPECT_EQ(easy->text(), conversation::getStory(1702));
    EXPECT_EQ(normal->x, cx + 50);
    EXPECT_EQ(normal->y, title->y + 40);
    EXPECT_EQ(easy->y, normal->y + 30);
    EXPECT_EQ(normal->options().align, engine::TextAlign::Left);
    auto rn = liveAs<engine::SpriteObject>("radioNormal");
    auto re = liveAs<engine::SpriteObject>("radioEasy");
    ASSERT_TRUE(rn && re);
    EXPECT_EQ(rn->x, normal->x - 180);
    EXPECT_EQ(rn->y, normal->y);
    EXPECT_EQ(re->y, easy->y);
    EXPECT_EQ(rn->sequence(), "selected");
    EXPECT_EQ(re->sequence(), "unselected");
    auto ok = liveAs<engine::TextObject>("popupOk");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text(), conversation::getStory(306));
    EXPECT_EQ(ok->x, util::buttonPos(ok.get(), "r"));
    EXPECT_EQ(ok->y, cy + 100 - 40);
}

TEST_F(PopupOverlayTest, EasyAndADoublePressStoreTheChoiceOnceAndCallBackOnceAfterTheOverlayIsGone) {
    int calls = 0;
    // Starts as "?" so that a callback that never ran can't pass for one that found no overlay,
    // which reads as "".
    std::string overlayAtCallback = "?";
    askDifficulty([&] {
        ++calls;
        overlayAtCallback = overlay();
    });
    tapObject(live("radioEasy"));
    // Counted after the radio has been tapped, so the single save expected below belongs to OK
    // alone.
    const long savesBefore = saves(util::kSettingsFile);
    const int clicksBefore = playsOn("sound/button.wav", kCommonChannel);
    pressOk();
    pressOk();
    EXPECT_EQ(playsOn("sound/button.wav", kCommonChannel), clicksBefore + 1) << "only the first release clicks";
    // The wait runs from the first release. The second press has already used two frames of it, so
    // 500 ms less three frames ends one frame short of the limit, and the single frame added below
    // reaches it exactly.
    g.advanceMs(500 - 3 * engine::kFrameMs);
    EXPECT_EQ(calls, 0) << "nothing before 500 ms";
    EXPECT_EQ(overlay(), "popup");
    g.advanceMs(engine::kFrameMs);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(overlayAtCallback, "") << "the callback runs once the overlay is gone";
    // Long enough for a second close to show itself, had the second press started one.
    g.advanceMs(2000);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(saves(util::kSettingsFile), savesBefore + 1);
    EXPECT_EQ(util::settingsTable["easyMode"], true);
    EXPECT_TRUE(util::easyMode());
    EXPECT_EQ(storedSettings()["easyMode"], true);
}

TEST_F(PopupOverlayTest, WithoutATapOnTheRadiosNormalIsStored) {
    // Changed in memory only. The question still opens on normal, so OK has to overwrite this
    // value with false rather than keep it.
    util::settingsTable["easyMode"] = true;  // the last game was easy
    int calls = 0;
    askDifficulty([&] { ++calls; });
    pressOk();
    g.advanceMs(600);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(storedSettings()["easyMode"], false);
    EXPECT_FALSE(util::easyMode());
}

TEST_F(PopupOverlayTest, RadiosAreExclusiveAndEachTapSpits) {
    askDifficulty({});
    // Both sprites are fetched once and kept through all the taps, so the taps must change these
    // very objects and not put new ones in their place.
    auto rn = liveAs<engine::SpriteObject>("radioNormal");
    auto re = liveAs<engine::SpriteObject>("radioEasy");
    const struct {
        const char* tap;
        const char* normal;
        const char* easy;
    } steps[] = {
        {"radioEasy", "unselected", "selected"},
        {"radioEasy", "unselected", "selected"},  // tapping the selected one keeps it
        {"radioNormal", "selected", "unselected"},
        {"radioNormal", "selected", "unselected"},
        {"radioEasy", "unselected", "selected"},
    };
    // Counts the taps and is also the number of sounds expected so far: five taps give five, the
    // two on an already selected radio included.
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "tap " << ++n << " on " << s.tap);
        tapObject(live(s.tap));
        EXPECT_EQ(rn->sequence(), s.normal);
        EXPECT_EQ(re->sequence(), s.easy);
        EXPECT_EQ(playsOn("sound/spit.wav", kEffectChannel), n);
    }
}

TEST_F(PopupOverlayTest, MessageOfTheDayClosesWithoutTouchingTheSettings) {
    util::settingsTable["easyMode"] = true;
    ASSERT_TRUE(popup::show({engine::contentWidth() - 20.0, 200, "News", "A new episode is out.", conversation::getStory(306),
                             {}, false}));
    g.advance();
    auto descr = liveAs<engine::TextObject>("popupDescr");
    ASSERT_TRUE(descr);
    EXPECT_EQ(descr->text(), "A new episode is out.");
    EXPECT_EQ(descr->x, engine::centerX());
    // The title stands at cy - 60 and the text 60 below it, which puts the text on the centre
    // line. Its width leaves 30 free on either side of the panel.
    EXPECT_EQ(descr->y, engine::centerY() - 60 + 60);
    EXPECT_EQ(descr->width(), engine::contentWidth() - 20 - 60);
    EXPECT_EQ(descr->height(), 70);
    EXPECT_FALSE(live("radioNormal"));
    const long savesBefore = saves(util::kSettingsFile);
    pressOk();
    g.advanceMs(600);
    EXPECT_EQ(overlay(), "");
    EXPECT_EQ(saves(util::kSettingsFile), savesBefore);
    // Had OK stored a choice here as it does for the question, this would have turned false.
    EXPECT_EQ(util::settingsTable["easyMode"], true);
}

TEST_F(PopupOverlayTest, TapsAndTouchesOnTheDimmedAreaReachNothing) {
    askDifficulty({});
    // Two of the points lie near opposite corners of the screen, the third in the middle of the
    // panel, which must hold back touches as well.
    for (auto p : {engine::Point{5, 5}, engine::Point{engine::centerX(), engine::centerY()},
                   engine::Point{engine::contentWidth() - 3.0, engine::contentHeight() - 3.0}}) {
        g.tap(p.x, p.y);
        g.drag(p, {p.x + 40, p.y + 20}, 4);
    }
    EXPECT_EQ(roomProbe().taps, 0);
    EXPECT_EQ(roomProbe().touches, 0);
    EXPECT_EQ(overlay(), "popup");
    EXPECT_EQ(liveAs<engine::SpriteObject>("radioNormal")->sequence(), "selected");
}

TEST_F(PopupOverlayTest, ACallbackThatChangesSceneLeavesNoOverlayAboveTheNextScene) {
    askDifficulty([&] { g.eng().scenes().gotoScene("uitest_other"); });
    pressOk();
    g.advanceMs(600);
    EXPECT_EQ(g.currentScene(), "uitest_other");
    EXPECT_EQ(overlay(), "");
    EXPECT_FALSE(live("popupPanel"));
    // Taps where the panel stood; a leftover overlay would swallow it and leave the count at 0.
    g.tap(engine::centerX(), engine::centerY());
    EXPECT_EQ(roomProbe().taps, 1) << "the next scene takes taps again";
}

TEST_F(PopupOverlayTest, AQuestionWithdrawnWhileItsCloseIsPendingStartsNothing) {
    int calls = 0;
    askDifficulty([&] { ++calls; });
    tapObject(live("radioEasy"));
    // Set to the opposite of the radio just tapped, so that a late store of the easy choice would
    // show.
    util::settingsTable["easyMode"] = false;
    const long savesBefore = saves(util::kSettingsFile);
    pressOk();
    // Less than the 500 ms the close needs, so it is still pending when the overlay is hidden.
    g.advanceMs(200);
    g.eng().scenes().hideOverlay();  // the back key withdraws the question
    ASSERT_TRUE(popup::show({300, 150, "News", "Hello", "OK", {}, false}));  // and something else is shown
    g.advanceMs(1000);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(saves(util::kSettingsFile), savesBefore);
    EXPECT_EQ(util::settingsTable["easyMode"], false);
    EXPECT_EQ(overlay(), "popup") << "the pending close does not take the next overlay away";
    // Both showings have the overlay name "popup"; only the title tells that the second one is on
    // screen.
    EXPECT_EQ(liveAs<engine::TextObject>("popupTitle")->text(), "News");
}

TEST_F(PopupOverlayTest, EachShowingWorksOnceAndAFreshShowingWorksAgain) {
    int calls = 0;
    for (int round = 0; round < 2; ++round) {
        askDifficulty([&] { ++calls; });
        pressOk();
        g.advanceMs(600);
        EXPECT_EQ(calls, round + 1);
        EXPECT_EQ(overlay(), "");
    }
}

TEST_F(PopupOverlayTest, AShowingWithoutItsRecordIsAnEmptyPanelThatStillCloses) {
    // Goes past popup::show, so nothing says what to display and the panel falls back to its
    // default size.
    ASSERT_TRUE(g.eng().scenes().showOverlay("popup"));
    g.advance();
    auto panel = live("popupPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->width(), engine::contentWidth() - 20);
    EXPECT_EQ(panel->height(), 200);
    pressOk();
    g.advanceMs(600);
    EXPECT_EQ(overlay(), "");
}
