// The saved record's readers: any bytes as the saved game, the episode record, the inventory and
// the unlock lists, read the way the menu, Continue, the console, the achievements and the
// inventory read them, then written back the way play writes them.
#include <cstdint>

#include "shell/achievements.h"
#include "shell/hotspot.h"
#include "shell/util.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshGame();
    const std::string input = fuzz::bytes(data, size);
    for (const char* file : {util::kGameFile, util::kExtraFile, util::kInventarioFile, util::kUnlockedChaptersFile,
                             util::kUnlockedAchievementsFile})
        fuzz::writeFile(file, input);

    if (util::loadGame()) {
        (void)util::getLastScene();
        (void)util::isCampaneOn();
        (void)util::getGameOverCount();
        (void)util::getVar("playedForSec");
        util::setPlayedFrom(1);
        util::setVar("fuzzVisited", true);
        util::saveGame();
    }
    util::isOnExtra = true;
    util::loadGame();
    (void)util::getLastSceneExtra("extra_cap0_intro");
    util::setLastSceneExtra("extra_cap0_intro", "extra_cap0_intro");
    util::isOnExtra = false;

    const nlohmann::json items = util::loadTable(util::kInventarioFile);
    if (items.is_array())
        for (const auto& entry : items) {
            const util::InventarioItem item = entry;
            const nlohmann::json back = item;
            (void)back;
        }

    const nlohmann::json unlocked = util::getUnlockedAchievements();
    for (const auto& entry : achievements::achs()) (void)achievements::isUnlocked(entry.key, unlocked);
    (void)util::getUnlockedChapters();
    util::unlockedChapter("cap2");
    return 0;
}
