// The prequel's steps as a player takes them, shared by the room tests, the walkthrough and the
// screenshot tour: the extras menu's way in, each turn's part of each scene, the cage game.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tests/harness/harness.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/play_harness.h"

namespace cap0steps {

// The prequel opened at scene as the extras menu opens it: the episode record on, with turn saved
// in it (null: none), and step as the scene's parameter (null: none).
void openOnTheEpisodeRecord(harness::Game& g, const std::string& scene, const nlohmann::json& turn,
                            const nlohmann::json& step = nullptr);

// Taps through a run from first to last, each line in order, then taps last away.
void playRun(harness::Player& p, int first, int last);

// The hub's turns, each up to the scene it leads to.
void hubJunior(harness::Player& p);
void hubTony(harness::Player& p);
void hubTommy(harness::Player& p);
void hubTimmy(harness::Player& p);
void hubBoss(harness::Player& p);
// The garden: Junior's hide, meeting, throw and the way down; Tony's way down.
void gardenJunior(harness::Player& p);
void gardenTony(harness::Player& p);
// The basement's turns.
void basementJunior(harness::Player& p);
void basementTony(harness::Player& p);
void basementTommy(harness::Player& p);
void basementTimmy(harness::Player& p);
void basementTogether(harness::Player& p);
// The storeroom's turns.
void storeroomTony(harness::Player& p);
void storeroomTommy(harness::Player& p);
void storeroomTimmy(harness::Player& p);

}  // namespace cap0steps
