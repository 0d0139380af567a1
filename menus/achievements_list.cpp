/*
 * Draws the list of achievements over the main menu and takes it down again. show first clears an
 * earlier list, builds the panel, then places the unlocked cards ahead of the locked ones; the
 * heading gets its count once the stored keys have been gone through. The panel, its scroll view
 * and the confetti live in one shared State that show fills and hide empties, so hide may be
 * called at any time, also twice.
 */
#include "menus/achievements_list.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/engine.h"
#include "engine/transition.h"
#include "engine/widgets.h"
#include "menus/panel_kit.h"
#include "shell/achievements.h"
#include "shell/lifetime.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_storage.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace achievementsList {

namespace {

constexpr int kConfetti = 200;
constexpr double kConfettiMs = 5000;

// The confetti has a group of its own beside the panel's, so there are two groups to remove.
struct State {
    engine::GroupPtr group, confetti;
    std::shared_ptr<engine::ScrollView> scroll;
};
State& st() { return game::untilReset<State>(); }

void throwConfetti(engine::Group* into) {
    auto& eng = engine::eng();
    const int w = engine::contentWidth();
    for (int i = 0; i < kConfetti; ++i) {
        const double x = eng.randomInt(1, std::max(1, w));
        auto bit = engine::newRect(into, x, -50, eng.randomInt(1, 3), eng.randomInt(1, 3));
        const int c = eng.randomInt(3, 45);
        // The remainders are cut to 0 or 1, so a channel is either off or full: c = 8 leaves 2, 0
        // and 3, which gives red with blue. Black cannot come up, as the lowest positive number
        // divisible by 3, 4 and 5 is 60 and c ends at 45.
        bit->setFillColor(std::min(1, c % 3), std::min(1, c % 4), std::min(1, c % 5));
        engine::TweenOptions o;
        o.time = kConfettiMs;
        engine::transitions().to(bit,
                                 {{"rotation", static_cast<double>(eng.randomInt(-900, 900))},
                                  {"x", x + eng.randomInt(-100, 100)},
                                  {"y", static_cast<double>(eng.randomInt(500, 1000))}},
                                 o);
    }
}

}  // namespace

void show(std::function<void()> onClose) {
    hide();
    auto& s = st();
    const double cw = engine::contentWidth(), ch = engine::contentHeight();
    const double cx = engine::centerX(), cy = engine::centerY();
    engine::Group* parent = menus::panelParent();
    s.group = engine::newGroup(parent);
    s.group->name = "achievementsList";
    s.confetti = engine::newGroup(parent);
    s.confetti->name = "achievementsConfetti";
    engine::Group* g = s.group.get();

    util::newShade(g)->name = "achievementsShade";
    auto panel = util::newPanelImage(g, cw - 20, ch - 30);
    panel->name = "achievementsPanel";
    const double pw = panel->width(), ph = panel->height();
    auto heading = util::newGameText(g, conversation::getStory(20101), 14, pw - 40, 60, engine::TextAlign::Center, cx,
                                     menus::headingY(ph), menus::kLightGrey);
    heading->name = "achievementsHeading";
    menus::button(g, conversation::getStory(780), "r", 0, cy + ph / 2 - 40, std::move(onClose), "achievementsClose");

    s.scroll = menus::framedList(g, pw, ph, "achievements").scroll;

    // Read once; every card is given the same list by reference.
    const std::optional<nlohmann::json> unlocked = util::getUnlockedAchievements();
    const auto& catalogue = achievements::achs();
    int c = 0;
    auto place = [&](const achievements::achEntry& entry) {
        auto card = achievements::createAch(entry, unlocked);
        if (!card) return;
        ++c;
        // c is already raised here, so the first card lands at -120, the second at -30 and the
        // third at 60. An entry for which no card was made takes no slot.
        card->y = (c - 2) * 90.0 - 30;
        s.scroll->insert(card);
    };
    // The stored keys, each counted and shown once (a hand-edited file may repeat one).
    std::unordered_set<std::string> stored;
    for (const auto& key : *unlocked) {
        if (!key.is_string() || !stored.insert(key.get<std::string>()).second) continue;
        auto it = std::find_if(catalogue.begin(), catalogue.end(),
                               [&](const achievements::achEntry& e) { return e.key == key.get_ref<const std::string&>(); });
        if (it != catalogue.end()) place(*it);
    }
    // The rest of the catalogue keeps its own order behind the unlocked cards.
    for (const auto& entry : catalogue)
        if (!stored.count(entry.key)) place(entry);

    const int total = static_cast<int>(catalogue.size());
    heading->setText("- " + conversation::getStory(20101) + " (" + std::to_string(stored.size()) + "/" +
                     std::to_string(total) + ") -");

    if (static_cast<int>(stored.size()) == total) {
        auto cup = util::createNewImage("img/cup.png", 0, heading->y - 20, s.group);
        cup->name = "achievementsCup";
        // buttonPos works on the finished image, so the x replaces the 0 given at creation.
        cup->x = util::buttonPos(cup.get(), "r");
        heading->setFillColor(util::kGold.r, util::kGold.g, util::kGold.b);
        throwConfetti(s.confetti.get());
    }
}

bool hide() {
    auto& s = st();
    if (!s.group && !s.confetti) return true;
    // The scroll view, its cards and the shade's handlers go with the groups.
    s.scroll = nullptr;
    menus::removeGroup(s.confetti);
    menus::removeGroup(s.group);
    achievements::clean();
    return true;
}

bool isShowing() { return st().group != nullptr; }

}  // namespace achievementsList
