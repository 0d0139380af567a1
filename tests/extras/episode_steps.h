// What the arcade episodes' tests share: the real start-up to the main menu, an episode started
// from the extras menu's CONFIRM as a player starts it, and the files an episode must not touch.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/harness/harness.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/play_harness.h"

namespace extrasteps {

// A main saved game that every episode must leave as it is.
const nlohmann::json& mainGame();

class EpisodeTest : public ::testing::Test {
protected:
    // Boots the game on these options to the main menu with mainGame() stored, opens the extras
    // menu, selects the episode and presses CONFIRM; the episode's first scene is then shown.
    void startEpisode(const std::string& code, harness::Options o = {});
    // The stored file, decoded (null when absent).
    nlohmann::json stored(const std::string& file) const;
    // The achievement at that catalogue position is stored as unlocked.
    bool unlocked(int position) const;
    // The scene shown is the main menu with the extras menu open on it.
    bool backOnTheExtrasMenu() const;

    std::unique_ptr<harness::Game> game;
    std::unique_ptr<harness::MenuPlayer> menu;
    std::unique_ptr<harness::Player> player;
};

// The one key an arcade player keeps down ("" for none): each hold() is one key press or
// release, or one plain frame when that key is down already.
struct HeldKey {
    std::string key;
    void hold(harness::Player& p, const std::string& want) {
        auto& g = p.game();
        if (want == key) {
            g.advance();
        } else if (!key.empty()) {
            g.releaseKey(key);
            key.clear();
        } else {
            g.holdKey(want);
            key = want;
        }
    }
};

}  // namespace extrasteps
