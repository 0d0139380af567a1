// Chapter 3's libraries and Agnese's office played as a player would: from the first library, as
// the stealth corridor lets him into it, through the second (the grey figure's crossing), the third
// (the falling book and its ghost), a first look at the office, back to the third library for the
// combination book (read twice: the second reading's code is the one that counts), and the office's
// safe opened in the combination lock, to the portrait that takes him on into Agnese's room. At each
// milestone the scene and the saved game are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "play/locker.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

class Cap3Libraries : public cap3steps::Chapter3Test {
protected:
    void SetUp() override { cap3steps::standInForTheNextRooms(g); }
    double W() const { return engine::contentWidth(); }
    double cx() const { return engine::centerX(); }
    // Walks to the way out at x, takes it and waits for the next scene, until he may walk there.
    void leaveBy(double x, const play::SceneId& to) {
        ASSERT_TRUE(p.waitUntilWalking(30 * 6)) << p.where();
        p.walkTo(std::clamp(x, 23.0, W() - 23), 4);
        g.advance();
        p.pressAction();
        ASSERT_TRUE(p.waitForScene(to.name, 30 * 4)) << p.where();
        g.advanceMs(1700);
    }
    // The combination book read to the end; returns the digits as the screen shows them.
    std::vector<int> readTheCode() {
        std::vector<int> digits;
        EXPECT_TRUE(p.waitUntilWalking()) << p.where();
        EXPECT_TRUE(p.look(cx() + 100, kCodeBook)) << p.where();
        EXPECT_TRUE(p.dismiss(kCodeBook)) << p.where();
        EXPECT_TRUE(p.waitForLine(kCodeDigits)) << p.where();
        const std::string shown = p.currentLine();
        std::smatch m;
        if (std::regex_search(shown, m, std::regex("^(\\d), (\\d), (\\d)")))
            for (int k = 1; k <= 3; ++k) digits.push_back(std::stoi(m[k]));
        EXPECT_EQ(digits.size(), 3u) << shown;
        EXPECT_TRUE(p.dismiss(kCodeDigits)) << p.where();
        return digits;
    }
};

TEST_F(Cap3Libraries, FromTheFirstLibraryThroughTheOfficesSafeIntoThePortrait) {
    // In from the stealth corridor, as its last crossing leaves it.
    util::setLastScene(cap3::kStealth.str());
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary, cap3::kStealth));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();

    // ---- The first library: one book read, and through the left door. ----
    ASSERT_TRUE(p.look(cx() + 200, kLibraryBook1)) << p.where();
    ASSERT_TRUE(p.dismiss(kLibraryBook1)) << p.where();
    ASSERT_NO_FATAL_FAILURE(leaveBy(30, cap3::kLibrary2));
    EXPECT_EQ(p.savedVar("ach_books"), json::array({1}));

    // ---- The second library: the far door, the figure's crossing, and after her. ----
    EXPECT_EQ(p.savedVar("lastScene"), cap3::kLibrary2.name);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    p.walkTo(30, 4);
    g.advance();
    p.pressAction();
    g.advance();
    EXPECT_EQ(p.savedVar("agnesePassed"), true);
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary3.name, static_cast<int>(30 * (W() * 5 / 1000 + 2)))) << p.where();

    // ---- The third library: the book falls; picked up, its ghost has his say. ----
    EXPECT_EQ(p.savedVar("lastScene"), cap3::kLibrary3.name);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    g.advanceMs(800);
    EXPECT_EQ(p.savedVar("libroDropped"), true);
    ASSERT_TRUE(p.walkTo(cx() + 15, 4)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(kGhostFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kGhostLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kGhostLast)) << p.where();
    EXPECT_EQ(p.savedVar("libroTaken"), true);
    g.advanceMs(1200);
    ASSERT_NO_FATAL_FAILURE(leaveBy(30, cap3::kAgneseOffice));

    // ---- The office, a first look: his line on arrival; the safe wants a code he has not got. ----
    ASSERT_TRUE(p.waitForLine(kOfficeArrival)) << p.where();
    EXPECT_EQ(p.savedVar("ufficioAgneseVisited"), true);
    EXPECT_EQ(p.savedVar("lastScene"), cap3::kAgneseOffice.name);
    ASSERT_TRUE(p.dismiss(kOfficeArrival)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("safe"), kSafe)) << p.where();
    g.advance(3);
    EXPECT_FALSE(locker::isShowing());
    ASSERT_NO_FATAL_FAILURE(leaveBy(W() - 30, cap3::kLibrary3));

    // ---- Back in the third library: the reading books are there now; the code book read twice. ----
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx() - 100, kReadingBook3)) << p.where();
    ASSERT_TRUE(p.dismiss(kReadingBook3)) << p.where();
    std::vector<int> older = readTheCode();
    std::vector<int> code = readTheCode();
    for (int again = 0; again < 10 && code == older; ++again) code = readTheCode();
    ASSERT_NE(code, older) << "each reading draws a new code";
    EXPECT_EQ(p.savedVar("combinzazioneAgnese"), json(code));
    ASSERT_NO_FATAL_FAILURE(leaveBy(30, cap3::kAgneseOffice));

    // ---- The office: the older code does not open the safe, the last one read does. ----
    ASSERT_TRUE(p.waitUntilWalking()) << "no arrival line the second time; " << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("safe"), kSafe)) << p.where();
    g.advance(3);
    ASSERT_NO_FATAL_FAILURE(cap3steps::dialLock(g, older));
    EXPECT_TRUE(locker::isShowing()) << "the older code is no good";
    ASSERT_NO_FATAL_FAILURE(cap3steps::dialLock(g, code));
    ASSERT_TRUE(p.waitForLine(kSafeOpen)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kSafeLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kSafeLast)) << p.where();

    // ---- Into the portrait, and on into Agnese's room. ----
    ASSERT_TRUE(p.waitForScene(cap3::kAgneseKey.name, 30 * 8)) << p.where();
    EXPECT_EQ(p.savedVar("ach_books"), json::array({1, 3}));
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
}

}  // namespace
