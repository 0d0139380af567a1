// Chapter 3's libraries and Agnese's office played as a player would: from the first library, as
// the stealth corridor lets him into it, through the second (the grey figure's crossing), the third
// (the falling book and its ghost), a first look at the office, back to the third library for the
// combination book (read twice: the second reading's code is the one that counts), and the office's
// safe opened in the combination lock, to the portrait that takes him on into Agnese's room. At each
// milestone the scene and the saved game are checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "play/locker.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap3/cap3_night_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

class Cap3Libraries : public cap3steps::Chapter3Test {
protected:
    void SetUp() override { cap3steps::standInForTheNextRooms(g); }
    double cx() const { return engine::centerX(); }
};

TEST_F(Cap3Libraries, FromTheFirstLibraryThroughTheOfficesSafeIntoThePortrait) {
    // In from the stealth corridor, as its last crossing leaves it.
    util::setLastScene(cap3::kStealth.str());
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary, cap3::kStealth));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();

    // ---- The first library: one book read, and through the left door. ----
    ASSERT_TRUE(p.look(cx() + 200, kLibraryBook1)) << p.where();
    ASSERT_TRUE(p.dismiss(kLibraryBook1)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveBy(p, 30, cap3::kLibrary2, false));
    EXPECT_EQ(p.savedVar("ach_books"), json::array({1}));

    // ---- The second library and the figure's crossing; the third, its fallen book and ghost. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::followTheFigure(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::pickUpTheFallenBook(p));

    // ---- The office, a first look: his line on arrival; the safe wants a code he has not got. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::firstLookAtTheOffice(p));

    // ---- Back in the third library: the reading books are there now; the code book read twice. ----
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx() - 100, kReadingBook3)) << p.where();
    ASSERT_TRUE(p.dismiss(kReadingBook3)) << p.where();
    std::vector<int> older = cap3steps::readTheCode(p);
    std::vector<int> code = cap3steps::readTheCode(p);
    for (int again = 0; again < 10 && code == older; ++again) code = cap3steps::readTheCode(p);
    ASSERT_NE(code, older) << "each reading draws a new code";
    EXPECT_EQ(p.savedVar("combinzazioneAgnese"), json(code));
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveBy(p, 30, cap3::kAgneseOffice, false));

    // ---- The office: the older code does not open the safe, the last one read does. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::openTheLock(p)) << "no arrival line the second time";
    ASSERT_NO_FATAL_FAILURE(cap3steps::dialLock(g, older));
    EXPECT_TRUE(locker::isShowing()) << "the older code is no good";

    // ---- Into the portrait, and on into Agnese's room. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::openTheSafe(p, code));
    EXPECT_EQ(p.savedVar("ach_books"), json::array({1, 3}));
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
}

}  // namespace
