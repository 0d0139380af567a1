// The options panel over the menu, driven by taps: the language cycle with its wrap-around and
// the relabelling, the volume stops, the bells switch live only in its one moment of chapter 3,
// the privacy link, and closing.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform.h"
#include "shell/config.h"
#include "shell/options_panel.h"
#include "shell/scene_registry.h"
#include "shell/startup.h"
#include "shell/util_widgets.h"
#include "tests/shell/test_widgets_fixture.h"

using namespace uitest;

namespace {

// Opens the options panel over a probe room flagged as the menu, taps its named parts, then
// compares four places where a change must show: the live text objects, the in-memory tables, the
// files read back from storage, and the recorded sounds and saves. The fixture's open() shows the
// panel and steps the game once, and has to come before a part is looked up by name. Language,
// volume and saved-game values are set before open(), so the panel starts from them. The settings
// and game tables are globals, so a test that loops over cases sets its own start values and hides
// the panel before the next case.
class OptionsPanelTest : public UiTest {
protected:
    // The base fixture comes first because the scene registration and the room change below go
    // through its game object g.
    void SetUp() override {
        UiTest::SetUp();
        // The scenes a saved game may name as its resume point in these tests.
        for (const char* name : {soundOptions::kBellsScene, "cap3_istitutoGiardino"})
            game::registerRunScene(g.eng().scenes(), name, game::SceneKind::Room,
                                   [] { return std::make_unique<ProbeRoom>(); });
        g.gotoScene("uitest_room");
        // Set before any test opens the panel: with this flag on, opening and closing play the
        // button click. A test for the silent behaviour turns it off again before open().
        util::nowOnMenu(true);
        g.advance();
    }
    // Closes the panel for tests that end with it still open; after a test that already hid it,
    // this second hide does nothing more.
    void TearDown() override { soundOptions::hide(); }

    // onHidden runs when the panel closes, not when it opens. A test that captures locals by
    // reference must therefore hide the panel while those locals still exist.
    void open(std::function<void()> onHidden = {}) {
        soundOptions::show({}, std::move(onHidden));
        g.advance();
    }
    std::string textOf(const std::string& name) const {
        auto t = liveAs<engine::TextObject>(name);
        return t ? t->text() : "<none>";
    }
    void tapArrow(const std::string& name) { tapObject(live(name)); }
    std::string storedLang() const {
        auto s = util::loadTable(util::kSettingsFile);
        return s.is_object() && s.contains("lang") ? s["lang"].get<std::string>() : "<none>";
    }
    // The cast is unchecked and holds only while the fixture's engine runs on the recording
    // platform.
    engine::RecordingPlatform& platform() { return static_cast<engine::RecordingPlatform&>(g.eng().platform()); }
};

}  // namespace

// Codes, names and credits are parallel lists joined by row number, so a row inserted in one must
// be inserted at the same place in the others.
TEST_F(OptionsPanelTest, TheLanguageTableHasItsTwentyOneRowsInCycleOrder) {
    const auto& codes = soundOptions::languageCodes();
    const std::vector<std::string> expected = {"ARA", "CZE", "DEU", "ENG", "ESP", "FRA", "IND", "IT",  "HIN", "HUN", "POL",
                                               "POR", "RUS", "UKR", "TGL", "TUR", "GRE", "ZHO", "VIE", "KOR", "AZE"};
    EXPECT_EQ(codes, expected);
    // Compared as sets because the text lookup may list its codes in another order; the order
    // itself is pinned by the comparison above.
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()),
              std::set<std::string>(conversation::langCodes().begin(), conversation::langCodes().end()))
        << "every row is a table the text lookup has";
    const auto& names = soundOptions::languageNames();
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(names[0], "العربية");
    EXPECT_EQ(names[3], "English");
    EXPECT_EQ(names[6], "B. Indonesia");
    // The expected name starts with a Latin Y and carries a combining accent (U+0301), so retyping
    // it with look-alike letters would make the comparison fail.
    EXPECT_EQ(names[13], "Y\u043a\u0440\u0430\u0457\u0301\u043d\u0441\u044c\u043a\u0430");
    EXPECT_EQ(names[17], "中文（繁體）");
    EXPECT_EQ(names[20], "Azərbaycanca");
    EXPECT_EQ(soundOptions::translatorCredits().size(), 21u);
    for (size_t i = 0; i < 21; ++i) {
        // A line break in a credit makes it two lines tall. Five languages are expected to have
        // one, and the remaining rows must stay on a single line.
        const bool twoLines = soundOptions::translatorCredits()[i].find('\n') != std::string::npos;
        const bool expectTwo = std::set<std::string>{"ARA", "ENG", "FRA", "HUN", "POL"}.count(codes[i]) > 0;
        EXPECT_EQ(twoLines, expectTwo) << codes[i];
    }
}

TEST_F(OptionsPanelTest, PanelShowsTheCurrentValuesAndLabelsInThePlayersLanguage) {
    // loadLang switches the text lookup and its result goes into the settings, so the labels and
    // the language value shown by the panel agree.
    util::settingsTable["lang"] = conversation::loadLang(std::string("FRA"));
    util::setGeneralVolume(7);
    open();
    ASSERT_TRUE(soundOptions::isVisibleNow());
    EXPECT_EQ(textOf("optionsTitle"), "- " + conversation::getStory(237) + " -");
    EXPECT_EQ(textOf("volumeLabel"), conversation::getStory(238));
    EXPECT_EQ(textOf("langLabel"), conversation::getStory(239));
    EXPECT_EQ(textOf("bellsLabel"), conversation::getStory(240));
    EXPECT_EQ(textOf("volumeValue"), "7");
    EXPECT_EQ(textOf("langValue"), "Français");
    EXPECT_EQ(textOf("bellsValue"), "ON");
    EXPECT_EQ(textOf("optionsClose"), conversation::getStory(306));
    // Row 5 of the parallel lists is FRA, counting from ARA as row 0.
    EXPECT_EQ(textOf("credits"), "Credits: " + soundOptions::translatorCredits()[5]);
    EXPECT_EQ(textOf("optionsVersion"), "V: 1.1.23");
    EXPECT_EQ(textOf("privacyLink"), "Privacy policy");
    EXPECT_EQ(live("volume")->x, engine::centerX() - 150);
    EXPECT_EQ(live("lang")->x, engine::centerX());
    EXPECT_EQ(live("bells")->x, engine::centerX() + 150);
    EXPECT_EQ(live("lang")->y, engine::centerY() - 60);
    EXPECT_EQ(live("credits")->y, engine::centerY() - 60 + 65);
    EXPECT_EQ(playsOn("sound/button.wav", kCommonChannel), 1) << "the panel clicks itself on the menu";
}

// The first two cases cross the ends of the table (row 20 to 0, and row 0 to 20); the others take
// one step inside it, such as IT in row 7 to HIN in row 8.
TEST_F(OptionsPanelTest, LanguageArrowsWrapAroundAtBothEndsAndApplyStoreAndRelabelAtOnce) {
    const struct {
        const char* from;
        const char* arrow;
        const char* to;
    } cases[] = {
        {"AZE", "langRight", "ARA"},
        {"ARA", "langLeft", "AZE"},
        {"ENG", "langRight", "ESP"},
        {"ENG", "langLeft", "DEU"},
        {"IT", "langRight", "HIN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.arrow);
        util::settingsTable["lang"] = conversation::loadLang(std::string(c.from));
        std::string titleSeenOnHidden;
        // Reads the title at the moment of closing, which shows that the new language is already
        // loaded when the menu's callback runs.
        open([&] { titleSeenOnHidden = conversation::getStory(237); });
        // Saves and sounds add up over the cases, so the checks below compare with the counts
        // taken just before the tap.
        const long savesBefore = saves(util::kSettingsFile);
        const int spitsBefore = playsOn("sound/spit.wav", kEffectChannel);
        tapArrow(c.arrow);
        EXPECT_EQ(util::settingsTable["lang"], c.to);
        EXPECT_EQ(conversation::currentLang(), c.to);
        EXPECT_EQ(storedLang(), c.to) << "saved at once";
        EXPECT_EQ(saves(util::kSettingsFile), savesBefore + 1);
        EXPECT_EQ(playsOn("sound/spit.wav", kEffectChannel), spitsBefore + 1);
        const auto& codes = soundOptions::languageCodes();
        // The row found from the code also picks the name and the credit, which works only because
        // the three lists share one order.
        const size_t row = std::find(codes.begin(), codes.end(), c.to) - codes.begin();
        EXPECT_EQ(textOf("langValue"), soundOptions::languageNames()[row]);
        EXPECT_EQ(textOf("credits"), "Credits: " + soundOptions::translatorCredits()[row]);
        EXPECT_EQ(textOf("optionsTitle"), "- " + conversation::getStory(237) + " -") << "relabelled in the new language";
        EXPECT_EQ(textOf("volumeLabel"), conversation::getStory(238));
        EXPECT_EQ(textOf("bellsLabel"), conversation::getStory(240));
        EXPECT_EQ(textOf("optionsClose"), conversation::getStory(306));
        const std::string titleNow = conversation::getStory(237);
        // Hiding inside the loop runs the callback while this case's titleSeenOnHidden still
        // exists, and lets the next case open a new panel.
        soundOptions::hide();
        EXPECT_EQ(titleSeenOnHidden, titleNow) << "the menu relabels itself in the new language";
    }
}

// From ENG in row 3, the 17th step reaches AZE in row 20, the 18th wraps to ARA in row 0 and the
// 21st is back on ENG. With 21 steps and 21 different codes, none is skipped or repeated.
TEST_F(OptionsPanelTest, TwentyOneStepsRightVisitEveryLanguageOnceAndComeBack) {
    util::settingsTable["lang"] = conversation::loadLang(std::string("ENG"));
    open();
    std::vector<std::string> seen;
    for (int i = 0; i < 21; ++i) {
        tapArrow("langRight");
        seen.push_back(util::settingsTable["lang"].get<std::string>());
    }
    EXPECT_EQ(seen.back(), "ENG");
    std::set<std::string> unique(seen.begin(), seen.end());
    EXPECT_EQ(unique.size(), 21u);
    EXPECT_EQ(seen[0], "ESP");
}

TEST_F(OptionsPanelTest, ALanguageChangeSurvivesARestart) {
    util::settingsTable["lang"] = conversation::loadLang(std::string("ENG"));
    open();
    tapArrow("langLeft");
    soundOptions::hide();
    // A fresh start reads what was stored.
    util::settingsTable = nlohmann::json::object();
    // The table in memory was emptied just above, so DEU, one step left of ENG, can only come from
    // the file.
    EXPECT_EQ(util::loadTable(util::kSettingsFile)["lang"], "DEU");
}

// Unlike the language cycle, the volume is clamped to 0 to 10: left at 0 stays 0 and right at 10
// stays 10, yet the tap still sounds and the value is still stored.
TEST_F(OptionsPanelTest, VolumeArrowsStopAtBothEndsAndAlwaysSpit) {
    const struct {
        int start;
        const char* arrow;
        int expected;
    } cases[] = {
        {0, "volumeLeft", 0}, {10, "volumeRight", 10}, {5, "volumeRight", 6}, {5, "volumeLeft", 4}, {1, "volumeLeft", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + c.arrow);
        util::setGeneralVolume(c.start);
        open();
        const int spitsBefore = playsOn("sound/spit.wav", kEffectChannel);
        tapArrow(c.arrow);
        EXPECT_EQ(textOf("volumeValue"), std::to_string(c.expected));
        EXPECT_EQ(util::settingsTable["generalVolume"], c.expected);
        // The audio engine takes a fraction, so step 6 must arrive as 0.6.
        EXPECT_NEAR(g.eng().audio().volume(0), c.expected / 10.0, 1e-9) << "the master volume changes at once";
        EXPECT_EQ(playsOn("sound/spit.wav", kEffectChannel), spitsBefore + 1);
        EXPECT_EQ(util::loadTable(util::kSettingsFile)["generalVolume"], c.expected) << "kept for the next start";
        soundOptions::hide();
    }
}

// The switch needs both the saved game's last scene and a true flag; the cases drop one condition
// at a time. The value shown is independent of that: a dead switch still shows OFF when campaneOn
// is false.
TEST_F(OptionsPanelTest, BellsSwitchIsLiveOnlyInTheCorridorWithItsFlag) {
    enum class Game { None, Saved };
    const struct {
        const char* what;
        Game game;
        const char* lastScene;
        nlohmann::json flag;
        nlohmann::json campaneOn;
        bool live;
        const char* shown;
    } cases[] = {
        {"no saved game", Game::None, nullptr, nullptr, nullptr, false, "ON"},
        {"another scene", Game::Saved, "cap3_istitutoGiardino", true, nullptr, false, "ON"},
        {"the corridor without the flag", Game::Saved, soundOptions::kBellsScene, nullptr, nullptr, false, "ON"},
        {"the corridor with the flag false", Game::Saved, soundOptions::kBellsScene, false, false, false, "OFF"},
        {"the corridor with the flag", Game::Saved, soundOptions::kBellsScene, true, nullptr, true, "ON"},
        {"the corridor with the flag, bells off", Game::Saved, soundOptions::kBellsScene, true, false, true, "OFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the game left by the previous case, so the first row really runs without one.
        util::gameData = nullptr;
        if (c.game == Game::Saved) {
            util::newGame();
            util::setLastScene(c.lastScene);
            util::setVar("showCampaneSettings", c.flag);
            // A null in the row means that campaneOn stays as newGame left it, and the panel then
            // shows ON.
            if (!c.campaneOn.is_null()) util::setVar("campaneOn", c.campaneOn);
        }
        open();
        EXPECT_EQ(textOf("bellsValue"), c.shown);
        for (const char* part : {"bellsLabel", "bellsValue", "bellsLeft", "bellsRight"}) {
            const auto& fill = live(part)->fill;
            // Grey means that all three colour channels are at 0.5; label, value and both arrows
            // must turn grey together.
            const bool grey = std::abs(fill.r - 0.5) < 1e-9 && std::abs(fill.g - 0.5) < 1e-9 && std::abs(fill.b - 0.5) < 1e-9;
            EXPECT_EQ(grey, !c.live) << part;
        }
        const long gameSaves = saves(util::kGameFile);
        // A full copy, so that the later comparison catches a change to any entry, not just to
        // campaneOn.
        const nlohmann::json before = util::gameData;
        // Left sets the bells off and right sets them on; neither toggles. In the last row the
        // bells are already off, so the first left tap leaves them off and still counts as a
        // change, with its save and spit sound.
        for (const char* arrow : {"bellsLeft", "bellsRight", "bellsLeft"}) {
            // Cleared before the tap so that the sound counts below belong to this arrow alone.
            rec().clearRecords();
            tapArrow(arrow);
            const bool left = std::string(arrow) == "bellsLeft";
            if (c.live) {
                EXPECT_EQ(util::gameData["campaneOn"], !left);
                EXPECT_EQ(util::loadTable(util::kGameFile)["campaneOn"], !left) << "written to the saved game";
                EXPECT_EQ(textOf("bellsValue"), left ? "OFF" : "ON");
                EXPECT_EQ(playsOn("sound/spit.wav", kEffectChannel), 1);
                EXPECT_EQ(plays("sound/chatEnd.wav"), 0);
            } else {
                EXPECT_EQ(playsOn("sound/chatEnd.wav", kEffectChannel), 1);
                EXPECT_EQ(plays("sound/spit.wav"), 0);
                EXPECT_EQ(textOf("bellsValue"), c.shown);
            }
        }
        if (!c.live) {
            EXPECT_EQ(util::gameData, before) << "nothing changes";
            EXPECT_EQ(saves(util::kGameFile), gameSaves);
        }
        soundOptions::hide();
    }
}

TEST_F(OptionsPanelTest, PrivacyLinkClicksAndOpensThePrivacyPage) {
    open();
    // The frame behind the text is what takes the tap, and its fill shows the pressed state.
    auto frame = util::bgOf(live("privacyLink").get());
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->fill.a, 0.05, 1e-9) << "the link's frame rests faint";
    // Opening on the menu has already played the button sound once; without clearing, the count
    // below would include it.
    rec().clearRecords();
    tapObject(frame);
    // An assertion, because the next lines index the first opened address.
    ASSERT_EQ(platform().opened.size(), 1u);
    EXPECT_EQ(platform().opened[0], game::config::privacyUrl());
    EXPECT_FALSE(platform().opened[0].empty());
    EXPECT_EQ(playsOn("sound/button.wav", kCommonChannel), 1);
    EXPECT_NEAR(frame->fill.a, 0.05, 1e-9) << "and faint again after the release";
    EXPECT_NEAR(frame->fill.r, 0.6, 1e-9);
}

TEST_F(OptionsPanelTest, CloseButtonHidesOnceCallsOnHiddenOnceAndClicksOnTheMenu) {
    int hidden = 0;
    bool visibleInOnHidden = false;
    open([&] {
        ++hidden;
        // The callback runs before the panel counts as closed, so code called from onHidden still
        // sees it as visible.
        visibleInOnHidden = soundOptions::isVisibleNow();
    });
    // Starts something on the effect channel, so that the later check has a sound for the close to
    // stop.
    util::playSoundEffect("spit", -1);
    rec().clearRecords();
    auto frame = util::bgOf(live("optionsClose").get());
    ASSERT_TRUE(frame);
    tapObject(frame);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(visibleInOnHidden);
    EXPECT_FALSE(soundOptions::isVisibleNow());
    EXPECT_FALSE(live("soundOptions"));
    EXPECT_EQ(playsOn("sound/button.wav", kCommonChannel), 1);
    EXPECT_FALSE(g.eng().audio().isActive(kEffectChannel)) << "the effect channel is stopped";
    EXPECT_TRUE(soundOptions::hide()) << "hide on a closed panel is harmless";
    EXPECT_EQ(hidden, 1);
    // A tap in the middle, where the panel stood, must now reach the room; a leftover blocker
    // would swallow it.
    const int tapsBefore = roomProbe().taps;
    g.tap(engine::centerX(), engine::centerY());
    EXPECT_EQ(roomProbe().taps, tapsBefore + 1) << "the menu takes taps again";
}

TEST_F(OptionsPanelTest, WhileOpenNothingReachesTheMenuBeneath) {
    open();
    // The points lie in a corner, at the top edge and to the left, so the blocking has to reach
    // beyond the panel's own controls.
    for (auto p : {engine::Point{5, 5}, engine::Point{engine::centerX(), 10}, engine::Point{engine::centerX() - 240, 300}})
        g.tap(p.x, p.y);
    EXPECT_EQ(roomProbe().taps, 0);
    EXPECT_EQ(roomProbe().touches, 0);
}

TEST_F(OptionsPanelTest, AwayFromTheMenuHidingIsSilentAndOpeningDoesNotClick) {
    // Overrides the flag from SetUp and has to come before open(), since opening is where the
    // first click would sound.
    util::nowOnMenu(false);
    open();
    EXPECT_EQ(playsOn("sound/button.wav", kCommonChannel), 0);
    EXPECT_TRUE(soundOptions::hide());
    EXPECT_EQ(playsOn("sound/button.wav", kCommonChannel), 0);
    EXPECT_FALSE(soundOptions::isVisibleNow());
}

TEST_F(OptionsPanelTest, OpeningTwiceLeavesOnePanel) {
    open();
    open();
    int panels = 0;
    // A removed object can still be among the stage's children, so only those not marked as
    // removed are counted.
    for (const auto& c : g.eng().stage()->children())
        if (c->name == "soundOptions" && !c->isRemoved()) ++panels;
    EXPECT_EQ(panels, 1);
    soundOptions::hide();
    // One tap reaching the room shows that a single hide was enough, with no second panel left to
    // catch it.
    g.tap(engine::centerX(), engine::centerY());
    EXPECT_EQ(roomProbe().taps, 1);
}

// The key runs the hook, the hook hides the panel, and hiding runs onHidden, which clears the
// hook. The second press therefore finds no hook and the count stays at 1.
TEST_F(OptionsPanelTest, TheBackKeyClosesThePanelOnceThroughTheMenusHook) {
    // Started before the key press, as the back key is handled by the game's services and not by
    // the panel.
    game::startServices(g.eng());
    int hidden = 0;
    open([&] {
        ++hidden;
        game::actionOnBack = nullptr;  // the menu's onHidden clears the back hook
    });
    game::actionOnBack = [] { soundOptions::hide(); };
    g.pressKey("back");
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(soundOptions::isVisibleNow());
    EXPECT_FALSE(live("soundOptions"));
    EXPECT_FALSE(game::actionOnBack);
    EXPECT_TRUE(onStage("toast").empty()) << "the release closed the panel and showed no leave toast";
    g.pressKey("back");
    EXPECT_EQ(hidden, 1);
}
