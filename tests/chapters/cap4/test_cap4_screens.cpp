// A screenshot tour of chapter 4's first third, for people to look at: every line of the stretch
// once it is typed in full (so each can be checked against the dialogue box), each room once its
// entrance is over, the choice menus, the pockets on the pier, and the crossing at its moments (the
// boat under way, a figure carried, a sinking, the goat left with the cabbage). Beside the
// pictures, shots.txt says what each one shows.
//
// It is slow and writes files, so it runs only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots ctest --test-dir build -R Cap4Screens --output-on-failure
// (BRINDLEMOOR_SCREENS_LANG=<preference>, as "ru-RU" or "ar-SA", chooses the device language;
// BRINDLEMOOR_SCREENS_DEVICE=<width>x<height> the screen.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

namespace fs = std::filesystem;

std::string screensDir() {
    const char* d = std::getenv("BRINDLEMOOR_SCREENS");
    return d ? d : "";
}

harness::Options tourOptions() {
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

// Watches every frame and takes a picture of each new line once it is whole, of each scene 50
// frames after it was entered, and of each choice menu as it opens.
class Tour {
public:
    Tour(harness::Game& g, harness::Player& p, fs::path dir) : g_(g), p_(p), dir_(std::move(dir)) {
        fs::create_directories(dir_);
        log_.open(dir_ / "shots.txt");
        listener_ = g_.eng().addFrameListener([this] { watch(); });
    }
    ~Tour() { g_.eng().removeFrameListener(listener_); }

    void shot(const std::string& what) {
        char name[160];
        std::snprintf(name, sizeof name, "%03d-%s-%s.png", ++count_, g_.currentScene().c_str(), what.c_str());
        g_.screenshot((dir_ / name).string());
        log_ << name << "  frame " << g_.frame();
        if (storyboard::currentId() > 0) log_ << "  line " << storyboard::currentId() << " \"" << storyboard::fullText() << "\"";
        log_ << "\n";
    }

private:
    void watch() {
        if (g_.currentScene() != scene_) {
            scene_ = g_.currentScene();
            enteredAt_ = g_.frame();
        }
        if (g_.frame() - enteredAt_ == 50) shot("room");
        const int id = storyboard::currentId();
        if (id > 0 && p_.isLineComplete() && lines_.insert(id).second) shot("line" + std::to_string(id));
        const bool menu = personaggiConversation::showing() && personaggiConversation::phase() == 0;
        if (menu && !menuShown_) shot("menu");
        menuShown_ = menu;
    }

    harness::Game& g_;
    harness::Player& p_;
    fs::path dir_;
    std::ofstream log_;
    int listener_ = 0, count_ = 0;
    std::string scene_;
    long long enteredAt_ = 0;
    std::set<int> lines_;
    bool menuShown_ = false;
};

class Cap4Screens : public cap4steps::Chapter4Test {
protected:
    Cap4Screens() : RoomTest(tourOptions()) {}
    void SetUp() override {
        if (screensDir().empty()) GTEST_SKIP() << "set BRINDLEMOOR_SCREENS=<dir> to take the screenshot tour";
        cap4steps::standIn(g, cap4::kPetrolStationBack);
        cap4steps::standIn(g, cap4::kServiceStation);
        cap4steps::standIn(g, cap4::kTunnel);
    }
};

TEST_F(Cap4Screens, TheFirstThirdAsThePlayerSeesIt) {
    Tour tour(g, p, fs::path(screensDir()) / "cap4");
    ASSERT_TRUE(g.gotoScene(cap4::kTitleCard));
    g.advance();
    g.advanceMs(3500);
    tour.shot("titleCard");
    ASSERT_NO_FATAL_FAILURE(cap4steps::playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::walkToIrma(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::seeIrma(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::setOnline(true));
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockRefused(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::setOnline(false));
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockAndEnter(p));
    g.advance(5);
    tour.shot("irmaAtHerDoor");
    // A wrong answer first, to see the game over.
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, 597));
    g.advanceMs(1000);
    tour.shot("irmaGameOver");
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockAndEnter(p));
    for (int option : {594, 600, 606}) ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, option));
    ASSERT_TRUE(p.waitForLine(cap4::lines::kIrmaSatisfied)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap4::kPier, 30 * 3)) << p.where();
    for (int id = 613; id <= 615; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.openInventory());
    g.advance(5);
    tour.shot("photos");
    p.openInventory();
    g.advance(5);
    // The wrong photo to each fisherman and the fishmonger, then the right one.
    for (const char* who : {"fisherman1", "fisherman3", "fishmonger"}) {
        ASSERT_TRUE(p.dragItemTo(cap4::kStrangersPhoto.name, p.hotspot(who))) << p.where();
        ASSERT_TRUE(p.waitForLine()) << p.where();
        p.tapMessage();
    }
    ASSERT_TRUE(p.dragItemTo(cap4::kEliseoPhoto.name, p.hotspot("fishmonger"))) << p.where();
    ASSERT_TRUE(p.dismiss(cap4::lines::kPhotoKnown)) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("fishmonger"), cap4::lines::kFishmongerQuiz)) << p.where();
    ASSERT_TRUE(p.dismiss(cap4::lines::kFishmongerQuiz)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, 623));
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, 632));  // the slap
    g.advanceMs(300);
    tour.shot("slap");
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p));
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(p.hotspot("fishmonger"), cap4::lines::kFishmongerQuiz)) << p.where();
    ASSERT_TRUE(p.dismiss(cap4::lines::kFishmongerQuiz)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::winPierQuiz(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, 30, cap4::kPierEnd));
    ASSERT_NO_FATAL_FAILURE(cap4steps::playPierEnd(p));

    // The crossing: the boat under way, a passenger, a fall into the lake.
    ASSERT_NO_FATAL_FAILURE(cap4steps::startCrossing(p));
    p.holdArrow("r");
    g.advance(10);
    tour.shot("underWay");
    p.releaseArrow();
    ASSERT_NO_FATAL_FAILURE(cap4steps::driveToSide(p, "r"));
    ASSERT_NO_FATAL_FAILURE(cap4steps::dragFigure(p, "goat", cap4steps::boatDropX(), engine::centerY() - 20));
    g.advance(20);
    tour.shot("goatAboard");
    ASSERT_NO_FATAL_FAILURE(cap4steps::dragFigure(p, "wolf", cap4steps::boatDropX(), engine::centerY() - 20));
    g.advanceMs(600);
    tour.shot("wolfInTheLake");
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::playCrossing(p));

    // The petrol station's front, shut, then with the shutter rolled up.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    tour.shot("petrolStation");
    inventario::addItem(cap4::kCrowbar.record(), true);
    ASSERT_TRUE(p.dragItemTo(cap4::kCrowbar.name, p.hotspot("shutter"))) << p.where();
    g.advanceMs(2500);
    tour.shot("shutterOpen");
    p.tapMessage();

    // The swing wood and the railway wood, at the chapter's end.
    enter(cap4::kSwingWood, cap4::kVision);
    g.advanceMs(2000);
    tour.shot("swing");
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, engine::contentWidth() - 30, cap4::kRailwayWood));
    ASSERT_TRUE(p.dismiss(cap4::lines::kRailsArrival)) << p.where();
    ASSERT_TRUE(p.walkTo(engine::contentWidth() - 100)) << p.where();
    g.advanceMs(1000);
    tour.shot("intoTheTunnel");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
