// The scene "menu": the game's hub, built afresh on every entry. Continue, New game and Play
// chapter on the left; Extras, Achievements and Options on the right; the walkthrough link at the
// top, the heart (supporters) and the share button beside it, the sequel link under the columns.
// Three quick taps on the title reveal the console icon; two taps on it open the cheat console.
// Entered with the parameter {goToExtra = true} (an episode that ended), it opens the extras menu.
//
// Every way out removes the scene "menu" first and then goes to the next scene by name; a scene
// that is not there (a chapter not built yet, a resume scene written by the console) is not left
// for: one console line, and the menu stays.
//
// Parts are named for tests: "menuBackground", "menuBlood", "menuTitle", "menuContinue",
// "menuNewGame", "menuPlayChapter", "menuExtras", "menuAchievements", "menuOptions" (the labels;
// each frame is the label's name + "Frame"), "menuWalkthrough", "menuSequel", "menuHeart" (the
// sprite) in "menuHeartGroup", "menuShare", "menuConsoleIcon", "menuPeek" (the peeking Anacleto),
// "menuSpecks", "menuCoverTop", "menuCoverBottom".
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/scene.h"
#include "engine/timer.h"
#include "engine/transition.h"
#include "shell/util_widgets.h"
#include "shell/scene_registry.h"

namespace menus {

class MainMenu : public engine::Scene {
public:
    static constexpr game::SceneKind sceneKind = game::SceneKind::Menu;
    MainMenu();
    ~MainMenu() override;
    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void destroy(const engine::SceneEvent& e) override;

    // What tests read.
    bool hasSavedGame() const { return hasSavedGame_; }
    // A saved game whose resume scene is a room or a title card.
    bool canContinue() const { return canContinue_; }
    int titleTapCount() const { return *tapCount_; }
    bool shareBusy() const { return shareBusy_; }

    // The labels' texts in the current language (at create, when the options or the extras close).
    void refreshMenuTexts();

    // The player's choices, as the labels run them.
    void continueGame();
    void startNewGame();
    void openPlayChapter();
    void openExtras();
    void openAchievements();
    void openSupporters();
    void openOptions(const engine::TouchEvent& e);
    void shareGame();

private:
    struct Label {
        std::shared_ptr<engine::TextObject> text;
        util::ButtonBgParts parts;
        int textId = 0;
    };
    Label makeLabel(int textId, double x, double y, const std::string& name, void (MainMenu::*action)());
    void buildBackdrop();
    void buildButtons();
    void buildHeartAndShare();
    void buildPeek();
    void buildSpecks();
    void reveal();
    void countTitleTap(const engine::TapEvent& e);
    void openConsole();
    void askDifficulty(std::function<void()> callback, bool fromChapterSelection);
    void startFresh();
    void startChapter();
    void playExtra();
    // Removes the scene "menu" and goes to target; when target is not a scene, one console line
    // and the menu stays (false).
    bool leaveFor(const std::string& target);
    static bool canGo(const std::string& target, const std::string& why);

    engine::GroupPtr group_;
    std::shared_ptr<engine::ImageObject> background_, blood_, title_, consoleIcon_, share_;
    std::shared_ptr<engine::SpriteObject> heart_, peek_;
    engine::GroupPtr heartGroup_;
    Label continue_, newGame_, playChapter_, extras_, achievements_, options_, walkthrough_;
    std::shared_ptr<engine::TextObject> sequel_;
    util::ButtonBgParts sequelParts_;
    engine::TimerHandle revealTimer_, peekTimer_;
    engine::TransitionHandle drip_;
    std::shared_ptr<int> tapCount_ = std::make_shared<int>(0);
    int systemListener_ = 0;
    bool hasSavedGame_ = false;
    bool canContinue_ = false;
    bool shareBusy_ = false;
    bool leaving_ = false;
    std::string chosenChapter_;
};

// The menu now shown (nullptr when the current scene is not the menu).
MainMenu* currentMenu();

}  // namespace menus
