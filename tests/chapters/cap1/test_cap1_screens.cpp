// A screenshot tour of chapter 1 and the menus, for people to look at: it plays the chapter through
// the player's steps and saves a picture at every milestone (a scene settled after its entrance,
// each speaker's first line in a scene and the longest line of each scene, every hotspot the alert
// icon lands on, the inventory panel, a choice menu, the statue hand), then the main menu, the
// options panel, the new-game confirmation with the difficulty question, the chapter selection, the
// extras, the achievements and the supporters.
// Beside the pictures, shots.txt says what each one shows (scene, line, speaker, where the hero
// and the other characters stand against the floor).
//
// It is slow and writes files, so it runs only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots ctest --test-dir build -R Cap1Screens --output-on-failure
// (BRINDLEMOOR_SCREENS_DEVICE and BRINDLEMOOR_SCREENS_LANG, below, choose the screen and language.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_manoStatua.h"
#include "chapters/cap1/cap1_timmyRun.h"
#include "engine/engine.h"
#include "menus/new_game_confirmation.h"
#include "menus/play_chapter.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/personaggi.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/options_panel.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap1/cap1_steps.h"
#include "tests/chapters/cap1/cap1_steps_second_half.h"
#include "tests/harness/menu_harness.h"

namespace {

namespace fs = std::filesystem;

std::string screensDir() {
    const char* d = std::getenv("BRINDLEMOOR_SCREENS");
    return d ? d : "";
}

// The screen the tour plays on: BRINDLEMOOR_SCREENS_DEVICE=<width>x<height> (a tablet's 1024x768,
// a tall phone's 2340x1080), else the harness's 1138 x 640; and the device language:
// BRINDLEMOOR_SCREENS_LANG=<preference> (as "ru-RU", "ar-SA", "zh-TW"), else British English.
harness::Options deviceOptions() {
    harness::Options o;
    if (const char* l = std::getenv("BRINDLEMOOR_SCREENS_LANG"); l && *l) o.lang = l;
    if (const char* d = std::getenv("BRINDLEMOOR_SCREENS_DEVICE")) {
        int w = 0, h = 0;
        if (std::sscanf(d, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
            o.deviceWidth = w;
            o.deviceHeight = h;
        }
    }
    return o;
}

// Takes the pictures. Watches every frame for the moments worth a picture; the tour adds its own.
class Photographer {
public:
    Photographer(harness::Game& g, harness::Player& p, fs::path dir) : g_(g), p_(p), dir_(std::move(dir)) {
        fs::create_directories(dir_);
        log_.open(dir_ / "shots.txt", std::ios::app);
        listener_ = g_.eng().addFrameListener([this] { watch(); });
    }
    ~Photographer() {
        g_.eng().removeFrameListener(listener_);
        saveConsole();
    }

    // A picture every that many frames while scene is shown.
    void every(const std::string& scene, int frames) { periodic_[scene] = frames; }
    // Lines worth a picture of their own (a moment that no speaker change marks).
    void wantLines(std::set<int> ids) { wanted_.insert(ids.begin(), ids.end()); }
    // The console as it stands, for people to read beside the pictures.
    void saveConsole() {
        std::ofstream c(dir_ / "console.txt");
        for (const auto& l : g_.console()) c << l << "\n";
    }

    void shot(const std::string& what) {
        char num[16];
        std::snprintf(num, sizeof num, "%03d", ++count_);
        std::string file = std::string(num) + "-" + g_.currentScene() + "-" + what + ".png";
        for (char& c : file)
            if (c == '/' || c == ' ' || c == ':') c = '_';
        g_.screenshot((dir_ / file).string());
        log_ << file << "\n" << describe() << "\n";
        log_.flush();
    }

private:
    std::string describe() const {
        std::ostringstream o;
        o << "  frame " << g_.frame();
        if (storyboard::currentId() > 0)
            o << "  line " << storyboard::currentId() << " [" << p_.talkerLabel() << "] \"" << storyboard::fullText()
              << "\"";
        o << "\n";
        play::Room* r = play::currentRoom();
        const engine::DisplayObject* bg = r && r->background() ? r->background().get() : nullptr;
        for (const auto& c : personaggi::personaggiAttivi()) {
            if (!c || !c->isOnStage()) continue;
            const engine::Bounds b = c->contentBounds();
            o << "  " << c->data.value("name", c->name) << " x " << c->x << " feet " << b.yMax;
            if (bg) o << " (floor " << bg->contentBounds().yMax << ")";
            o << " alpha " << c->alpha << " dir " << c->data.value("dir", std::string("?")) << "\n";
        }
        if (storyboard::focusedItem && storyboard::focusedItem->x())
            o << "  focus x " << *storyboard::focusedItem->x() << " comment " << storyboard::focusedItem->index << "\n";
        return o.str();
    }

    void watch() {
        const std::string scene = g_.currentScene();
        if (scene != scene_) {
            scene_ = scene;
            enteredAt_ = g_.frame();
            settled_ = false;
            speakers_.clear();
            longest_ = 0;
            inventoryShot_ = menuShot_ = false;
            shot("entered");
        }
        if (!settled_ && (g_.frame() - enteredAt_ > 60 || storyboard::currentId() > 0 ||
                          (!storyboard::narrationOn && walker::canWalk))) {
            settled_ = true;
            shot("settled");
        }
        if (auto it = periodic_.find(scene); it != periodic_.end() && (g_.frame() - enteredAt_) % it->second == 0 &&
                                             g_.frame() > enteredAt_)
            shot("t" + std::to_string((g_.frame() - enteredAt_) / 30) + "s");
        const int id = storyboard::currentId();
        if (id > 0 && p_.isLineComplete() && id != lastLine_) {
            lastLine_ = id;
            const std::string label = p_.talkerLabel();
            const size_t len = storyboard::fullText().size();
            if (wanted_.count(id))
                shot("line" + std::to_string(id));
            else if (speakers_.insert(label).second)
                shot("line" + std::to_string(id) + "-" + (label.empty() ? "narration" : label));
            else if (len > longest_ + 20)
                shot("line" + std::to_string(id) + "-long");
            longest_ = std::max(longest_, len);
        }
        if (id == 0) lastLine_ = 0;
        const auto& f = storyboard::focusedItem;
        if (f && f.get() != lastFocus_ && alertShown()) {
            lastFocus_ = f.get();
            if (focused_.insert(scene + "/" + std::to_string(f->index) + "/" + std::to_string(int(f->x().value_or(-1)))).second)
                shot("focus" + std::to_string(f->index));
        }
        if (!f) lastFocus_ = nullptr;
        // The panel slides in: the picture a few frames after it opened.
        if (inventario::opened() && !inventoryShot_ && inventoryOpenedAt_ < 0) inventoryOpenedAt_ = g_.frame();
        if (!inventario::opened()) inventoryOpenedAt_ = -1;
        if (inventoryOpenedAt_ >= 0 && !inventoryShot_ && g_.frame() - inventoryOpenedAt_ >= 4) {
            inventoryShot_ = true;
            shot("inventory");
        }
        // The menu two frames after it opened, when the room has hidden the alert icon.
        if (personaggiConversation::showing() && personaggiConversation::phase() == 0) {
            if (menuSince_ < 0) menuSince_ = g_.frame();
            if (!menuShot_ && g_.frame() - menuSince_ >= 2) {
                menuShot_ = true;
                shot("choiceMenu");
            }
        } else {
            menuSince_ = -1;
            menuShot_ = false;
        }
        if (manoStatua::isShowing() != handShown_) {
            handShown_ = manoStatua::isShowing();
            if (handShown_) shot("statueHand");
        }
    }

    bool alertShown() const {
        auto a = g_.find("alert");
        return a && a->isOnStage() && a->isVisible && a->alpha > 0.05;
    }

    harness::Game& g_;
    harness::Player& p_;
    fs::path dir_;
    std::ofstream log_;
    int listener_ = 0;
    int count_ = 0;
    std::string scene_;
    long long enteredAt_ = 0;
    bool settled_ = false;
    std::set<std::string> speakers_;
    size_t longest_ = 0;
    int lastLine_ = 0;
    const util::Hotspot* lastFocus_ = nullptr;
    std::set<std::string> focused_;
    bool inventoryShot_ = false, menuShot_ = false, handShown_ = false;
    long long inventoryOpenedAt_ = -1, menuSince_ = -1;
    std::set<int> wanted_;
    std::map<std::string, int> periodic_;
};

class Cap1Screens : public cap1steps::Chapter1Test {
protected:
    Cap1Screens() : RoomTest(deviceOptions()) {}
    void SetUp() override {
        if (screensDir().empty()) GTEST_SKIP() << "set BRINDLEMOOR_SCREENS=<dir> to take the screenshot tour";
    }
};

TEST_F(Cap1Screens, TheChapterAsThePlayerSeesIt) {
    Photographer cam(g, p, fs::path(screensDir()) / "cap1");
    // The torch finding each friend and the witch, the peek, the laser, the cage gone, the climb.
    cam.wantLines({33, 37, 40, 46, 65, 160, 76, 141, 167});
    ASSERT_TRUE(g.gotoScene("cap1"));
    g.advance();
    g.advanceMs(3500);
    cam.shot("titleCardColoured");
    ASSERT_NO_FATAL_FAILURE(cap1steps::playTitleCard(p));
    ASSERT_TRUE(p.tapUntilLine(10)) << p.where();
    cam.shot("atTheHouse");
    ASSERT_TRUE(p.tapUntilLine(18)) << p.where();
    cam.shot("backyard");
    ASSERT_TRUE(p.tapUntilLine(21)) << p.where();
    g.advanceMs(1200);
    cam.shot("ghost");
    ASSERT_NO_FATAL_FAILURE(cap1steps::playIntro(p));
    ASSERT_TRUE(p.tapUntilLine(32)) << p.where();
    cam.shot("torchLit");
    ASSERT_NO_FATAL_FAILURE(cap1steps::playHole(p));
    ASSERT_NO_FATAL_FAILURE(cap1steps::playBasementFirstVisit(p));
    ASSERT_NO_FATAL_FAILURE(cap1steps::playLivingRoom(p));
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.openInventory());
    g.advance(5);
    cam.shot("pocketsAfterTheLivingRoom");
    ASSERT_TRUE(p.openInventory() || !inventario::opened());
    g.advance(5);
    ASSERT_NO_FATAL_FAILURE(cap1steps::playBasementSecondVisit(p));
    ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyOpening(p));
    ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyFirstPhase(p));
    cam.shot("secondPhase");
    ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmySecondPhase(p));

    // Upstairs and the finale.
    cam.every(cap1::kChase, 90);  // the chase, every three seconds
    cam.wantLines({208, 212, 166, 213, 226, 175, 176, 200, 204, 110, 224, 128, 247, 250, 257, 258, 261, 264});
    ASSERT_NO_FATAL_FAILURE(cap1second::playUpstairs(p));
    ASSERT_NO_FATAL_FAILURE(cap1second::playFinale(p));
    g.advance(10);

    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The spider room is off the main road: the living room's right edge, the black hole's menu, the
// flood.
TEST_F(Cap1Screens, TheSpiderRoom) {
    Photographer cam(g, p, fs::path(screensDir()) / "spiders");
    enter(cap1::kSpiderRoom, cap1::kLivingRoom);
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(engine::centerX(), 1200)) << p.where();
    ASSERT_TRUE(p.dismiss(1200)) << p.where();
    ASSERT_TRUE(g.runUntil([&] { return personaggiConversation::showing(); }, 30 * 2));
    g.advance(5);
    ASSERT_TRUE(p.chooseOption(1201));
    ASSERT_TRUE(p.dismiss(1202)) << p.where();
    ASSERT_TRUE(p.dismiss(1203)) << p.where();
    g.advanceMs(1500);
    cam.shot("flood");
    g.runUntil([&] { return g.currentScene() == cap1::kLivingRoom; }, 30 * 20);
    g.advanceMs(1000);
    cam.shot("backInTheLivingRoom");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The first half's rooms one by one, each entered as the walkthrough enters it and its opening
// lines tapped through: in a language whose lines run long the walkthrough's waits may run out
// before the rooms are reached, and these pictures still come.
TEST_F(Cap1Screens, TheFirstHalfRoomByRoom) {
    Photographer cam(g, p, fs::path(screensDir()) / "rooms");
    const std::pair<play::SceneId, play::SceneId> rooms[] = {
        {cap1::kBasement, cap1::kHole}, {cap1::kLivingRoom, cap1::kBasement}, {cap1::kTimmyRoom, cap1::kBasement}};
    for (const auto& [scene, from] : rooms) {
        SCOPED_TRACE(scene);
        enter(scene, from);
        // Every line of the opening, tapped once it is whole, until the hero may walk.
        const long long end = g.frame() + 30 * 60;
        while (g.frame() < end && g.currentScene() == scene) {
            if (p.lineId() > 0 && p.isLineComplete() && !storyboard::isGuarded())
                p.tapMessage();
            else if (p.lineId() == 0 && walker::canWalk && g.frame() > end - 30 * 58)
                break;
            g.advance();
        }
        if (p.openInventory()) {
            g.advance(5);
            cam.shot("pockets");
            p.openInventory();
            g.advance(5);
        }
    }
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The chase in easy mode (its obstacles brightened), and caught: the witch's leap, the kill and the
// "GAME OVER" card.
TEST_F(Cap1Screens, TheChaseInEasyModeAndCaught) {
    Photographer cam(g, p, fs::path(screensDir()) / "chase");
    util::settingsTable["easyMode"] = true;
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kChase, cap1::kBalcony));
    cam.every(cap1::kChase, 60);
    cap1second::ChasePolicy policy;
    policy.ignore = [](int placement) { return placement == 3; };  // runs into the bucket
    ASSERT_FALSE(cap1second::playChaseRun(p, policy, 30 * 20)) << "the chase did not catch Timmy";
    cam.shot("hit");
    g.advanceMs(500);
    cam.shot("leap");
    g.advanceMs(700);
    cam.shot("caught");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The menus, from the real start-up.
TEST(Cap1ScreensMenus, TheMenusAsThePlayerSeesThem) {
    if (screensDir().empty()) GTEST_SKIP() << "set BRINDLEMOOR_SCREENS=<dir> to take the screenshot tour";
    harness::Options o = deviceOptions();
    o.boot = true;
    harness::Game g(o);
    harness::Player p(g);
    harness::MenuPlayer menu(g);
    Photographer cam(g, p, fs::path(screensDir()) / "menus");
    g.advanceMs(1500);
    cam.shot("splash");
    // A game played before: Continue is live, New game asks first, two chapters can be chosen.
    ASSERT_TRUE(util::saveTable(nlohmann::json{{"lastScene", "cap1_basement"}, {"campaneOn", true}}, "gameFile.txt"));
    ASSERT_TRUE(util::saveTable(nlohmann::json::array({"cap1", "cap2"}), "unlockedChapters.txt"));
    ASSERT_TRUE(menu.waitForMenu());
    g.advanceMs(2500);
    cam.shot("mainMenu");
    ASSERT_TRUE(menu.openOptions());
    g.advanceMs(500);
    cam.shot("options");
    menu.pressBack();
    g.advanceMs(500);
    ASSERT_TRUE(menu.tapNewGame());
    g.advanceMs(300);
    cam.shot("newGameConfirmation");
    ASSERT_TRUE(menu.confirmNewGame());
    g.advanceMs(500);
    cam.shot("difficulty");
    menu.pressBack();
    g.advanceMs(500);
    ASSERT_TRUE(menu.openChapters());
    g.advanceMs(500);
    cam.shot("chapterSelection");
    ASSERT_TRUE(menu.selectChapter("cap1"));
    g.advance(3);
    cam.shot("chapterChosen");
    ASSERT_TRUE(menu.cancelChapters());
    g.advanceMs(500);
    ASSERT_TRUE(menu.openExtras());
    g.advanceMs(500);
    cam.shot("extras");
    ASSERT_TRUE(menu.cancelExtras());
    ASSERT_TRUE(menu.openAchievements());
    g.advanceMs(500);
    cam.shot("achievements");
    ASSERT_TRUE(menu.closeAchievements());
    g.advanceMs(500);
    ASSERT_TRUE(menu.openSupporters());
    g.advanceMs(500);
    cam.shot("supporters");
    ASSERT_TRUE(menu.closeSupporters());
    g.advanceMs(60000);
    cam.shot("peek");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
