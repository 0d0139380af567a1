/*
 * Boots a real game, stores a known main save and drives the extras menu into an episode, leaving
 * the three drivers ready for a test that later checks the files on disk and the scene shown.
 */
#include "tests/extras/episode_steps.h"

#include "menus/extra.h"
#include "shell/achievements.h"
#include "shell/util.h"
#include "shell/util_storage.h"

namespace extrasteps {

const nlohmann::json& mainGame() {
    static const nlohmann::json g = {{"lastScene", "cap2"}, {"campaneOn", true}, {"theme", "mainFlute"}};
    return g;
}

void EpisodeTest::startEpisode(const std::string& code, harness::Options o) {
    o.boot = true;
    game = std::make_unique<harness::Game>(o);
    menu = std::make_unique<harness::MenuPlayer>(*game);
    player = std::make_unique<harness::Player>(*game);
    // Written after the boot but before the extras menu is driven, so comparing gameFile.txt with
    // mainGame() later shows whether anything from the menu onwards changed it.
    ASSERT_TRUE(util::saveTable(mainGame(), "gameFile.txt"));
    ASSERT_TRUE(menu->waitForMenu());
    ASSERT_TRUE(menu->openExtras());
    ASSERT_TRUE(menu->selectEpisode(code));
    ASSERT_TRUE(menu->confirmEpisode());
    ASSERT_TRUE(util::isOnExtra) << "the episode runs on the episode record";
    game->advance();
}

nlohmann::json EpisodeTest::stored(const std::string& file) const { return util::loadTable(file); }

bool EpisodeTest::unlocked(int position) const {
    return achievements::isUnlocked(achievements::keyAt(position), util::loadTable("unlockedAchievements.txt"));
}

bool EpisodeTest::backOnTheExtrasMenu() const {
    return game->currentScene() == "menu" && extra::isShowing() && !util::isOnExtra;
}

}  // namespace extrasteps
