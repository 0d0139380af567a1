// The first library "cap3_istitutoLibreria": the way in through the corridor's door, the two books
// and their count towards the reader's achievement, the door back that stays shut to him, and the
// way on to the second library.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio_recording.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

// Takes him into the first library by each of its ways in, then tries the two books and both
// doors. Tests of what is inside start with fromTheCorridor, which returns once he may walk.
// Entering from the corridor creaks the door, so a test that counts sounds afterwards clears the
// recorder first. A subclass can pass harness options through the second constructor to run the
// same room on a canvas of another size.
class LibraryTest : public cap3steps::Chapter3Test {
protected:
    // Needed because declaring the constructor below takes away the implicit default one, which
    // the plain tests use.
    LibraryTest() = default;
    explicit LibraryTest(harness::Options o) : cap3steps::Chapter3Test(std::move(o)) {}
    void SetUp() override { cap3steps::standInForTheNextRooms(g); }
    double W() const { return engine::contentWidth(); }
    double cx() const { return engine::centerX(); }
    void fromTheCorridor(const json& vars = json::object()) {
        ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary, cap3::kStealth, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
};

TEST_F(LibraryTest, InThroughTheCorridorsCreakingDoorFromTheRight) {
    // Cleared before entering, so the one creak counted is that of this entry.
    engine::recordingAudio()->clearRecords();
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary, cap3::kStealth));
    EXPECT_EQ(cap3steps::channelsOf("doorCreak").size(), 1u);
    // He starts within 10 of the right edge and walks left to stop 50 from it.
    EXPECT_GT(p.heroX(), W() - 10);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.heroX(), W() - 50, 0.5);
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoLibreria");
    EXPECT_EQ(p.savedVar("theme"), "amb_church");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_wood");
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
}

TEST_F(LibraryTest, FromTheSecondLibraryHeComesInFromTheLeftAndAResumeStandsHimAtTheCentre) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary, cap3::kLibrary2));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.heroX(), 50, 0.5);
    // The scene from the first half is removed so that the next enter() starts it anew.
    g.eng().scenes().removeScene(cap3::kLibrary);
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary));
    // With no previous scene there is no walk in, so two frames must be enough.
    ASSERT_TRUE(p.waitUntilWalking(2)) << "walking at once; " << p.where();
    EXPECT_DOUBLE_EQ(p.heroX(), cx() + 20);
}

// A book's place, the line it reads out and the number it adds to ach_books.
struct Book {
    const char* what;
    double dx;  // from the centre, on the default canvas
    int line;
    int id;
};
void PrintTo(const Book& b, std::ostream* os) { *os << b.what; }
class Books : public LibraryTest, public ::testing::WithParamInterface<Book> {};

TEST_P(Books, AreReadWithARustleAndCountOnceEach) {
    const Book& b = GetParam();
    // The list starts with another entry, which shows that reading appends and does not replace.
    // For id 1 it goes from [5] to [5, 1] and stays so after the second reading.
    ASSERT_NO_FATAL_FAILURE(fromTheCorridor(json{{"ach_books", json::array({5})}}));
    engine::recordingAudio()->clearRecords();
    // The line is up but the list is still [5]; the book is added only once the line has been
    // dismissed.
    ASSERT_TRUE(p.look(cx() + b.dx, b.line)) << p.where();
    EXPECT_EQ(cap3steps::channelsOf("page").size(), 1u);
    EXPECT_EQ(p.savedVar("ach_books"), json::array({5})) << "counted when put away";
    ASSERT_TRUE(p.dismiss(b.line)) << p.where();
    g.advance();
    EXPECT_EQ(p.savedVar("ach_books"), json::array({5, b.id}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx() + b.dx, b.line)) << p.where();
    ASSERT_TRUE(p.dismiss(b.line)) << p.where();
    g.advance();
    EXPECT_EQ(p.savedVar("ach_books"), json::array({5, b.id})) << "read again, counted once";
}

INSTANTIATE_TEST_SUITE_P(Library, Books,
                         ::testing::Values(Book{"the book on the right", 200, kLibraryBook1, 1},
                                           Book{"the book on the left", -200, kLibraryBook2, 2}),
                         [](const ::testing::TestParamInfo<Book>& info) { return "case" + std::to_string(info.index); });

TEST_F(LibraryTest, TheCorridorsDoorOnlySaysHeWillNotGoBack) {
    ASSERT_NO_FATAL_FAILURE(fromTheCorridor());
    ASSERT_TRUE(p.look(W() - 30, kNoWayBack)) << p.where();
    ASSERT_TRUE(p.dismiss(kNoWayBack)) << p.where();
    // Leaves time for a change of scene to happen, so that still being here means something.
    g.advanceMs(1500);
    EXPECT_EQ(g.currentScene(), cap3::kLibrary);
}

TEST_F(LibraryTest, TheLeftDoorCreaksOpenIntoTheSecondLibrary) {
    ASSERT_NO_FATAL_FAILURE(fromTheCorridor());
    // Drops the creak of his own arrival; without this the count below would be two.
    engine::recordingAudio()->clearRecords();
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary2.name, 30)) << p.where();
    EXPECT_EQ(cap3steps::channelsOf("doorCreak").size(), 1u);
}

class NarrowLibrary : public LibraryTest {
protected:
    // Static because it is called to build the argument for the base constructor, before any
    // object exists to call it on.
    static harness::Options narrow() {
        harness::Options o;
        o.deviceWidth = 1000;  // a canvas 500 wide
        return o;
    }
    NarrowLibrary() : LibraryTest(narrow()) {}
};

TEST_F(NarrowLibrary, OnANarrowCanvasTheBooksStandCloserToTheCentre) {
    ASSERT_NO_FATAL_FAILURE(fromTheCorridor());
    // The offsets below hold only for this width, so the test stops if the canvas came out
    // otherwise.
    ASSERT_DOUBLE_EQ(W(), 500);
    // The books are looked for 150 from the centre here, where the default canvas has them at 200.
    ASSERT_TRUE(p.look(cx() + 150, kLibraryBook1)) << p.where();
    ASSERT_TRUE(p.dismiss(kLibraryBook1)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx() - 150, kLibraryBook2)) << p.where();
}

}  // namespace
