// A player's actions on the main menu, on top of harness::Game: tap the menu's labels, answer
// the new-game confirmation and the difficulty question, pick a chapter or an episode, open and
// close the panels, the console gesture and its codes, the back key.
//
//     harness::Options o;
//     o.boot = true;                       // the real start-up, splash and all
//     harness::Game g(o);
//     harness::MenuPlayer menu(g);
//     menu.waitForMenu();
//     menu.tapNewGame();
//     menu.chooseDifficulty(false);        // normal; the popup closes and the game starts
//     EXPECT_EQ(g.currentScene(), "cap1");
//
// Every action taps the real objects on screen (their centres), so the game sees what a finger
// does; an action whose object is not on screen returns false and does nothing.
#pragma once

#include <string>

#include "tests/harness/harness.h"

namespace harness {

class MenuPlayer {
public:
    explicit MenuPlayer(Game& game) : game_(game) {}
    Game& game() { return game_; }

    // Runs frames until the scene "menu" is shown and built (the splash's 3000 ms included).
    bool waitForMenu(int maxFrames = 30 * 10);
    // Taps a label or button by its object name (see menus/*.h): false when it is not on screen.
    bool tapNamed(const std::string& name);

    bool tapContinue() { return tapNamed("menuContinue"); }
    bool tapNewGame() { return tapNamed("menuNewGame"); }
    bool confirmNewGame() { return tapNamed("newGameConfirm"); }
    bool cancelNewGame() { return tapNamed("newGameCancel"); }
    // Answers the difficulty question (easy or normal) with OK and waits the popup's 500 ms, so
    // that what it starts has run. False when the question is not shown.
    bool chooseDifficulty(bool easy);

    bool openChapters() { return tapNamed("menuPlayChapter"); }
    // Scrolls the list until the row is in view and taps it.
    bool selectChapter(const std::string& code) { return selectRow("chapterRow_" + code, "playChapterScroll"); }
    bool confirmChapter() { return tapNamed("playChapterConfirm"); }
    bool cancelChapters() { return tapNamed("playChapterCancel"); }
    // A player who has reached chapter `code` plays it: waits for the menu, opens Play chapter,
    // picks the chapter, confirms and answers the difficulty question. False at the first step
    // whose object is not on screen.
    bool playChapter(const std::string& code, bool easy);

    bool openExtras() { return tapNamed("menuExtras"); }
    bool selectEpisode(const std::string& code) { return selectRow("episodeRow_" + code, "extraScroll"); }
    bool confirmEpisode() { return tapNamed("extraConfirm"); }
    bool cancelExtras() { return tapNamed("extraCancel"); }

    bool openAchievements() { return tapNamed("menuAchievements"); }
    bool closeAchievements() { return tapNamed("achievementsClose"); }
    bool openSupporters() { return tapNamed("menuHeart"); }
    bool closeSupporters() { return tapNamed("supportersClose"); }
    bool openOptions() { return tapNamed("menuOptions"); }

    // The hidden gesture: three quick taps on the title, then two on the icon they reveal. True
    // when the console is open afterwards.
    bool openConsole();
    // Gives the console's field the keyboard (a tap on the gold box) and types text.
    bool typeCode(const std::string& text);
    bool tryCode() { return tapNamed("secretTry"); }
    bool closeConsole() { return tapNamed("tastoClose"); }

    void pressBack() { game_.pressKey("back"); }

    // Drags the list under a panel by dy (negative: the content moves up), resting before the
    // release so that it does not glide on.
    void dragList(const std::string& scrollName, double dy);

private:
    bool selectRow(const std::string& rowName, const std::string& scrollName);
    Game& game_;
};

}  // namespace harness
