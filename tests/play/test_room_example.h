// A small room built on the room template, as a chapter room is: "test_cellar", with its two
// neighbours "test_cellarLeft" (through its left edge) and "test_cellarRight" (its right edge),
// registered for every test. Read test_room_example.cpp as a worked example of play/ROOMS.md.
//
// The cellar (W the canvas width, all things on the floor of its background):
//   x 100   a filing cabinet to examine (comment 61);
//   x 200   the phone to take (comment 60; the item "phone", label 1384), left out once taken;
//   x 300   the calendar (comment 143): the phone dropped on it is used up and stores
//           "phoneHung"; anything else gets line 155 and stays;
//   x 380   a window: its comment (143) is followed by a run of lines 47, 48, 49 whose cue at 49
//           opens the window menu (144, 147, both persistent and closing); the menu's end stores
//           "windowQuest";
//   x 430   a drawer: opens the lock with the code {3, 7, 1}; opening it stores "drawerOpen";
//   x 470   a trap: at once, game over and the room starts again;
//   x 30    the left exit, to "test_cellarLeft"; x W - 30 the right exit, to "test_cellarRight".
// Entering from "test_cellarLeft" the hero walks in from the left edge, from "test_cellarRight" from
// the right edge; from anywhere else he stands at the centre and walks at once. The theme is
// amb_windy; the floor sounds of wood.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "play/room.h"
#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"

namespace roomtest {

inline constexpr play::SceneId kCellar{"test_cellar"};
inline constexpr play::SceneId kLeft{"test_cellarLeft"};
inline constexpr play::SceneId kRight{"test_cellarRight"};
inline constexpr play::Item kPhone{"phone", 1384};

inline constexpr double kCabinetX = 100, kPhoneX = 200, kCalendarX = 300, kWindowX = 380, kDrawerX = 430,
                        kTrapX = 470;

// The live cellar (nullptr when another scene is shown).
play::Room* cellar();

// Hotspots of the live cellar by what they are: "cabinet", "phone", "calendar", "window",
// "drawer", "trap", "left", "right" (nullptr when not in its list).
util::HotspotPtr hotspot(const std::string& what);

// How many times the cellar's create ran in this test (a restart makes a new one).
int cellarVisits();

// A game started as the application starts it (without the splash), with a fresh saved game.
struct CellarGame {
    explicit CellarGame(harness::Options o = {});
    // The cellar entered as if coming from prev ("": as Continue enters it, its own name being the
    // resume scene), and the frame of its building run.
    void enterCellar(const std::string& prev = "");
    // Frames until the hero can walk (an entrance ends) or maxFrames.
    bool waitUntilWalking(int maxFrames = 90);
    // Walks to the hotspot, presses the action button and waits for its comment.
    bool look(const std::string& what);

    harness::Game g;
    harness::Player p;
};

class RoomTest : public ::testing::Test, public CellarGame {};

}  // namespace roomtest
