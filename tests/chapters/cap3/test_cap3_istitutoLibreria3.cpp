// The third library "cap3_istitutoLibreria3": the book that falls on the first visit (and lies
// there on the next), the ghost over it and his lines, what is saved when he has had his say (and
// not when the hero leaves before), the reading books that are there only once the office has been
// seen, and the combination book, which gives a new code at every reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio_recording.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

class Library3Test : public cap3steps::Chapter3Test {
protected:
    // Declaring the constructor below removes the implicit default one, which TEST_F needs to
    // build the fixture.
    Library3Test() = default;
    explicit Library3Test(harness::Options o) : cap3steps::Chapter3Test(std::move(o)) {}
    void SetUp() override { cap3steps::standInForTheNextRooms(g); }
    double W() const { return engine::contentWidth(); }
    double cx() const { return engine::centerX(); }
    // Returns once he can walk, by which time part of the room's opening may have played. A failed
    // ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    void fromLibrary2(const json& vars = json::object()) {
        ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary3, cap3::kLibrary2, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // The combination book read through: its title, then the code; returns the code saved.
    json readTheCode() {
        // EXPECT_ only: a fatal ASSERT_ returns without a value and would not compile in a
        // function returning json.
        EXPECT_TRUE(p.look(cx() + 100, kCodeBook)) << p.where();
        // Read while the title is still up, so the code has to be stored before the digits are
        // shown.
        const json code = p.savedVar("combinzazioneAgnese");
        EXPECT_TRUE(p.dismiss(kCodeBook)) << p.where();
        EXPECT_TRUE(p.waitForLine(kCodeDigits)) << p.where();
        std::string digits;
        // The digits 4, 7 and 2 become "4, 7, 2", and rfind from position 0 then asks whether the
        // line starts with that. A missing code gives an empty string, which fits the start of any
        // line, so the caller checks the size.
        for (const auto& d : code) digits += (digits.empty() ? "" : ", ") + std::to_string(d.get<int>());
        EXPECT_EQ(p.currentLine().rfind(digits, 0), 0u) << p.currentLine() << " / " << code.dump();
        EXPECT_TRUE(p.dismiss(kCodeDigits)) << p.where();
        EXPECT_TRUE(p.waitUntilWalking()) << p.where();
        return code;
    }
};

TEST_F(Library3Test, OnTheFirstVisitABookFallsAndTheMusicFades) {
    engine::recordingAudio()->clearRecords();
    // Entered directly, since fromLibrary2 waits and the book could already be moving.
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary3, cap3::kLibrary2));
    EXPECT_EQ(p.savedVar("libroDropped"), nullptr);
    auto book = g.find("fallenBook");
    ASSERT_TRUE(book);
    const double x0 = book->x, y0 = book->y;
    g.advanceMs(300);
    EXPECT_EQ(p.savedVar("libroDropped"), true) << "stored as it starts to fall";
    g.advanceMs(600);
    EXPECT_NEAR(book->x, x0 + 15, 0.01);
    EXPECT_NEAR(book->y, y0 + 155, 0.01);
    EXPECT_DOUBLE_EQ(book->rotation, 0);
    EXPECT_EQ(cap3steps::channelsOf("bookFall").size(), 1u);
    EXPECT_EQ(p.savedVar("lastScene"), cap3::kLibrary3.name);
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
}

TEST_F(Library3Test, OnTheNextVisitTheBookLiesThereAlready) {
    engine::recordingAudio()->clearRecords();
    ASSERT_NO_FATAL_FAILURE(fromLibrary2(json{{"libroDropped", true}}));
    auto book = g.find("fallenBook");
    ASSERT_TRUE(book);
    // Start height 65 above the centre plus the fall of 155: it lies 90 below the centre.
    EXPECT_NEAR(book->y, engine::centerY() - 65 + 155, 0.01);
    // Longer than the 900 ms the first visit allows for the fall, so a replay would be recorded.
    g.advanceMs(1000);
    EXPECT_TRUE(cap3steps::channelsOf("bookFall").empty());
}

TEST_F(Library3Test, TheBookPickedUpBringsOutTheGhostWhoHasHisSayAndGoes) {
    ASSERT_NO_FATAL_FAILURE(fromLibrary2());
    g.advanceMs(800);
    ASSERT_TRUE(p.walkTo(cx() + 15)) << p.where();
    engine::recordingAudio()->clearRecords();
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(kGhostFirst)) << "at once, no comment; " << p.where();
    const auto picked = g.find("fallenBook");
    // Either way of taking it off the floor counts: the object gone or just hidden.
    EXPECT_TRUE(!picked || !picked->isVisible) << "picked up";
    EXPECT_FALSE(p.hotspot("fallenBook"));
    EXPECT_EQ(p.savedVar("theme"), "amb_ghostly");
    auto ghost = g.find("ghost");
    g.advanceMs(2100);
    EXPECT_NEAR(ghost->alpha, 0.5, 0.01);
    EXPECT_NEAR(std::abs(ghost->x - p.heroX()), 100, 0.5) << "beside him";
    // Stops with the last line still up, so that the next checks see the state before it is
    // dismissed.
    for (int line = kGhostFirst; line < kGhostLast; ++line) {
        ASSERT_TRUE(p.dismiss(line)) << p.where();
        ASSERT_TRUE(p.waitForLine(line + 1)) << p.where();
    }
    EXPECT_EQ(cap3steps::channelsOf("page").size(), 3u) << "a page turned for each of his readings";
    EXPECT_EQ(p.savedVar("libroTaken"), nullptr) << "not before his last line";
    ASSERT_TRUE(p.dismiss(kGhostLast)) << p.where();
    g.advance();
    EXPECT_EQ(p.savedVar("libroTaken"), true);
    g.advanceMs(1100);
    EXPECT_NEAR(ghost->alpha, 0, 0.01);
    EXPECT_TRUE(walker::joystickOn);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_FALSE(p.hotspot("codeBook")) << "no reading books before the office";
}

TEST_F(Library3Test, FacingLeftTheGhostBarsHisWayUntilHeHasGone) {
    ASSERT_NO_FATAL_FAILURE(fromLibrary2());
    g.advanceMs(800);
    ASSERT_TRUE(p.walkTo(cx() + 15)) << p.where();
    // He came in from the right, so he faces left and the ghost, 100 to his right, stands behind
    // him.
    ASSERT_EQ(play::text(p.hero(), "dir"), "l");
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(kGhostFirst)) << p.where();
    EXPECT_NEAR(g.find("ghost")->x, p.heroX() + 100, 0.5);
    EXPECT_FALSE(walker::joystickOn);
}

TEST_F(Library3Test, LeavingDuringTheGhostsLinesLeavesTheBookOnTheFloor) {
    ASSERT_NO_FATAL_FAILURE(fromLibrary2(json{{"libroDropped", true}}));
    ASSERT_TRUE(p.walkTo(cx() + 15)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(kGhostFirst)) << p.where();
    ASSERT_TRUE(p.dismiss(kGhostFirst)) << p.where();
    g.eng().scenes().removeScene(cap3::kLibrary3);
    // No flags are passed this time: the second entry goes by what the broken-off visit stored.
    ASSERT_NO_FATAL_FAILURE(fromLibrary2());
    EXPECT_TRUE(g.find("fallenBook")) << "the ghost scene can be played again";
}

TEST_F(Library3Test, AfterTheOfficeTheShelvesHoldBooksWorthReading) {
    ASSERT_NO_FATAL_FAILURE(fromLibrary2(json{{"libroDropped", true}, {"libroTaken", true}, {"ufficioAgneseVisited", true},
                                              {"ach_books", json::array()}}));
    EXPECT_FALSE(g.find("fallenBook"));
    struct Book {
        double dx;
        int line;
        int id;
    };
    for (const Book& b : {Book{-100, kReadingBook3, 3}, Book{0, kReadingBook4, 4}, Book{-190, kReadingBook5, 5},
                          Book{190, kReadingBook6, 6}}) {
        ASSERT_TRUE(p.look(cx() + b.dx, b.line)) << b.id << ": " << p.where();
        ASSERT_TRUE(p.dismiss(b.line)) << p.where();
        g.advance();
        const json read = p.savedVar("ach_books");
        EXPECT_NE(std::find(read.begin(), read.end(), json(b.id)), read.end()) << b.id;
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // The whole array is compared, so each id must be there once and in the order read.
    EXPECT_EQ(p.savedVar("ach_books"), json::array({3, 4, 5, 6}));
}

TEST_F(Library3Test, EveryReadingOfTheCombinationBookDrawsANewCodeOfDigitsOneToNine) {
    ASSERT_NO_FATAL_FAILURE(fromLibrary2(json{{"libroDropped", true}, {"libroTaken", true}, {"ufficioAgneseVisited", true}}));
    std::set<std::string> codes;
    // Three digits from 1 to 9 give 729 codes, so two readings may agree by chance. The test
    // therefore asks only for more than one code in six readings.
    for (int reading = 0; reading < 6; ++reading) {
        const json code = readTheCode();
        ASSERT_EQ(code.size(), 3u) << code.dump();
        for (const auto& d : code) {
            EXPECT_GE(d.get<int>(), 1);
            EXPECT_LE(d.get<int>(), 9);
        }
        codes.insert(code.dump());
    }
    EXPECT_GT(codes.size(), 1u) << "drawn again at each reading";
}

TEST_F(Library3Test, TakingTheBookAfterTheOfficeBringsTheReadingBooksAtOnce) {
    ASSERT_NO_FATAL_FAILURE(fromLibrary2(json{{"libroDropped", true}, {"ufficioAgneseVisited", true}}));
    EXPECT_FALSE(p.hotspot("codeBook"));
    ASSERT_TRUE(p.walkTo(cx() + 15)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(kGhostFirst)) << p.where();
    // Shown with his first line, while libroTaken is still unset: that is stored after the last
    // one.
    EXPECT_TRUE(p.hotspot("codeBook"));
}

class NarrowLibrary3 : public Library3Test {
protected:
    // Static because it runs as an argument to the base constructor, before the object exists.
    static harness::Options narrow() {
        harness::Options o;
        o.deviceWidth = 1000;  // a canvas 500 wide
        return o;
    }
    NarrowLibrary3() : Library3Test(narrow()) {}
};

TEST_F(NarrowLibrary3, OnANarrowCanvasTheShelvesHoldNoBooksAtTheEnds) {
    ASSERT_NO_FATAL_FAILURE(fromLibrary2(json{{"libroDropped", true}, {"libroTaken", true}, {"ufficioAgneseVisited", true}}));
    // Books 5 and 6 lie 190 from the centre. At 500 wide the centre is 250, which would put them
    // at 60 and 440, close to the ways out at 30 and 470.
    ASSERT_DOUBLE_EQ(W(), 500);
    EXPECT_TRUE(p.hotspot("book3"));
    EXPECT_TRUE(p.hotspot("book4"));
    EXPECT_FALSE(p.hotspot("book5"));
    EXPECT_FALSE(p.hotspot("book6"));
}

TEST_F(Library3Test, TheWaysOutCreakToTheSecondLibraryAndTheOffice) {
    struct Way {
        double x;
        play::SceneId to;
    };
    for (const Way& w : {Way{W() - 30, cap3::kLibrary2}, Way{30, cap3::kAgneseOffice}}) {
        ASSERT_NO_FATAL_FAILURE(fromLibrary2(json{{"libroDropped", true}, {"libroTaken", true}}));
        // Cleared after entry on each turn, so the count of one covers this way out alone.
        engine::recordingAudio()->clearRecords();
        ASSERT_TRUE(p.look(w.x)) << p.where();
        ASSERT_TRUE(p.waitForScene(w.to.name, 30)) << p.where();
        EXPECT_EQ(cap3steps::channelsOf("doorCreak").size(), 1u);
        g.eng().scenes().removeScene(w.to);
    }
}

}  // namespace
