// The fixture of a test that plays rooms: the game started as the application starts it (without
// the splash), a fresh saved game, and a player.
//
//     class BasementTest : public harness::RoomTest {};
//     TEST_F(BasementTest, ...) {
//         enter(cap1::kBasement, cap1::kHole);           // as if coming from the hole
//         ASSERT_TRUE(p.dismiss(47)) << p.where();
//     }
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"

namespace harness {

class RoomTest : public ::testing::Test {
protected:
    explicit RoomTest(Options o = {});
    // Enters scene as if coming from prev ("": as Continue enters it, its own name being the
    // resume scene), with these saved variables; as the game leaves a scene, the one shown goes
    // first, then the next is entered, and one frame runs.
    void enter(const std::string& scene, const std::string& prev = "", const nlohmann::json& vars = nullptr);

    Game g;
    Player p;
};

}  // namespace harness
