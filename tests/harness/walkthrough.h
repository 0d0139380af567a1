// What a chapter walkthrough starts from: the real start-up (the splash, the settings, then the
// main menu) with a player and the menu's actions on it, a documents folder whose player has
// reached a chapter, and the two difficulties a walkthrough is played in.
//
//     class Chapter5Walkthrough : public ::testing::TestWithParam<harness::Difficulty>,
//                                 protected harness::BootedGame {};
//     TEST_P(Chapter5Walkthrough, FromPlayChapterToChapterSix) {
//         ASSERT_TRUE(harness::reachedChapter(5));
//         ASSERT_TRUE(menu.playChapter("cap5", GetParam().easy));
//         ...
//     }
//     INSTANTIATE_TEST_SUITE_P(Chapter5, Chapter5Walkthrough, harness::bothDifficulties(),
//                              harness::difficultyName);
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/harness/harness.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/play_harness.h"

namespace harness {

// The options of a game that boots as on a device.
inline Options booting() {
    Options o;
    o.boot = true;
    return o;
}

struct BootedGame {
    Game g{booting()};
    Player p{g};
    MenuPlayer menu{g};
};

// Writes the unlocked chapters of a player who has reached chapter n (1 to 6), as the game does
// when a chapter's title card is first shown. False when the file cannot be written.
bool reachedChapter(int n);

struct Difficulty {
    const char* name;
    bool easy;
};

inline void PrintTo(const Difficulty& d, std::ostream* os) { *os << d.name; }

inline auto bothDifficulties() { return ::testing::Values(Difficulty{"normal", false}, Difficulty{"easy", true}); }

inline std::string difficultyName(const ::testing::TestParamInfo<Difficulty>& info) { return info.param.name; }

}  // namespace harness
