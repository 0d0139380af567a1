/*
 * Starts the game's services and a new saved game, then enters scenes on request. The saved
 * variables and the last scene are written before the entry, so the entered scene finds them in
 * place.
 */
#include "tests/harness/room_test.h"

#include "shell/startup.h"
#include "shell/util_saved.h"

namespace harness {

RoomTest::RoomTest(Options o) : g(o), p(g) {
    game::startServices(g.eng());
    util::newGame();
}

void RoomTest::enter(const std::string& scene, const std::string& prev, const nlohmann::json& vars) {
    if (vars.is_object())
        for (auto it = vars.begin(); it != vars.end(); ++it) util::setVar(it.key(), it.value());
    util::setLastScene(prev.empty() ? scene : prev);
    if (const std::string shown = g.currentScene(); !shown.empty()) g.eng().scenes().removeScene(shown);
    // A failed entry returns from enter() before the frame runs, but the calling test goes on.
    ASSERT_TRUE(g.gotoScene(scene));
    g.advance();
}

}  // namespace harness
