// The achievements: catalogue, unlock, and the toast and list cards.
#include "shell/achievements.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/sheets.h"
#include "engine/engine.h"
#include "engine/timer.h"
#include "shell/lifetime.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_storage.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace achievements {

namespace {

// The keys in catalogue order; the position is the sheet frame and chooses the texts.
const char* const kKeys[] = {
    "jellybeanLikedOnce",  //  1 cap1_timmy: the jellybeans draw line 106 for the first time in a visit
    "jellybeanLuckTwice",  //  2 cap1_timmy: ... for the second time in the same visit
    "anchorOnTimmysCage",  //  3 cap1_timmy: the anchor used on Timmy's cage
    "anacletoNeverShook",  //  4 cap2_anacletoForrest: every musing heard without a shake
    "lostInTheLabyrinth",  //  5 cap2_labirinto: 30 wrong ways
    "corridorCaughtFive",  //  6 cap3_istitutoStealth: caught for the fifth time
    "fourDifferentBooks",  //  7 bookRidden: four different books read
    "agataFloatsTenSecs",  //  8 cap3_istitutoAgataDie: Agata kept floating for 10 s
    "boatSinksFiveTimes",  //  9 cap4_lagoGiocoContadino: the boat sinks for the fifth time
    "motorboatTenWrecks",  // 10 cap4_lagoMotoscafo: the tenth crash
    "crowbarOnMachinery",  // 11 cap4_lagoBenzinaio(Retro): the crowbar on the pump or the coffee machine
    "openLighterStation",  // 12 cap4_lagoBenzinaio(Retro): the open lighter on the pump or the coffee machine
    "bikeRunTenWipeouts",  // 13 cap4_bikeRunGame: the tenth crash
    "oldWomanDraggedTen",  // 14 cap5_ospizioCorridoio(3): the old woman dragged ten times in a visit
    "pianoTenWrongNotes",  // 15 pianoGame: the tenth wrong or missed key
    "tenFallsOffTheRope",  // 16 cap6_boscoFune: the tenth fall from the rope
    "villaFinalRoomSeen",  // 17 cap6_villaStanzaTortureFinale: the finale room entered
    "hitTwentyGameOvers",  // 18 addGameOver: the twentieth game over
    "interrogationEnded",  // 19 extra_boss: the interrogation ends
    "prequelEpisodeDone",  // 20 extra_cap0_intro: the prequel ends
    "ghostDodgeSurvived",  // 21 extra_ipziaGame: the dodge game survived
    "zombieRunCompleted",  // 22 extra_zombie: the zombie run reaches its end
    "winterThousandKill",  // 23 extra_xmas: 1000 or more monsters in one run
    "streetCameoSpotted",  // 24 cap5_ospizioViaCommerciale: the cameo asked for and then seen
};

constexpr double kBannerMs = 1500;
constexpr double kRemovalMs = 5000;
constexpr double kCardW = 400, kCardH = 80;
constexpr double kStackStep = 50;

struct ToastState {
    std::vector<engine::GroupPtr> cards;    // toast cards on screen, oldest first
    std::vector<engine::GroupPtr> banners;  // their banners, in the same order
    engine::TimerHandle bannerTimer, removalTimer;
    std::weak_ptr<engine::Group> shownNow;  // the card shown now (a toast card or a list card)
    engine::Engine* raisingEngine = nullptr;
    int raisingListener = 0;
    void release();
};
ToastState& st() { return game::untilReset<ToastState>(); }

void stopRaising() {
    auto& s = st();
    if (s.raisingEngine && engine::Engine::exists() && &engine::Engine::get() == s.raisingEngine)
        s.raisingEngine->removeFrameListener(s.raisingListener);
    s.raisingEngine = nullptr;
    s.raisingListener = 0;
}

void cancelTimer(engine::TimerHandle& t) {
    if (t && engine::Engine::exists()) engine::timers().cancel(t);
    t.reset();
}

void clearStack() {
    auto& s = st();
    cancelTimer(s.bannerTimer);
    cancelTimer(s.removalTimer);
    for (auto& c : s.cards) c->removeSelf();
    for (auto& b : s.banners) b->removeSelf();
    s.cards.clear();
    s.banners.clear();
    stopRaising();
}

void ToastState::release() { clearStack(); }

// Every frame while cards are shown: the cards, then the banners, to the front of the display,
// above whatever a scene adds and above the next scene after a change.
void startRaising() {
    auto& s = st();
    engine::Engine& eng = engine::Engine::get();
    if (s.raisingEngine == &eng) return;
    s.raisingEngine = &eng;
    s.raisingListener = eng.addFrameListener([] {
        for (auto& c : st().cards) c->toFront();
        for (auto& b : st().banners) b->toFront();
    });
}

// The dark red panel of cards and banners, with its black stroke and edge bars.
std::shared_ptr<engine::RectObject> cardPanel(engine::Group* g, double x, double y) {
    auto panel = engine::newRect(g, x, y, kCardW, kCardH);
    panel->setFillColor(0.2, 0.01, 0.01);
    panel->setStrokeColor(0, 0, 0);
    panel->strokeWidth = 2;
    util::pixelizeRect(panel, engine::Color{0, 0, 0, 1});
    return panel;
}

std::shared_ptr<engine::SpriteObject> picture(engine::Group* g, int position) {
    auto sheet = engine::loadSheet("img/obbiettivi.png");
    std::vector<engine::Sequence> seqs;
    for (int n = 1; n <= 24; ++n)
        seqs.push_back(engine::Sequence{std::to_string(n), {n}, 1, 1, 0, 1, engine::LoopDirection::Forward});
    auto sprite = engine::newSprite(g, sheet, std::move(seqs));
    sprite->setSequence(std::to_string(position));
    return sprite;
}

engine::GroupPtr buildCard(const achEntry& entry, bool locked) {
    const double cx = engine::centerX(), cy = engine::centerY();
    auto card = engine::newGroup(nullptr);
    card->name = "achCard";
    card->data["key"] = entry.key;
    engine::Group* g = card.get();

    auto panel = cardPanel(g, cx, cy);
    panel->name = "achPanel";
    if (locked) panel->setFillColor(0, 0, 0, 0.5);

    const double px = cx - 160;
    auto pic = picture(g, entry.img);
    pic->name = "achPicture";
    pic->x = px;
    pic->y = cy;
    pic->xScale = pic->yScale = 0.3;
    auto outline = engine::newRect(g, px, cy, 60, 60);
    outline->name = "achOutline";
    outline->setFillColor(0, 0, 0, locked ? 1 : 0);
    outline->setStrokeColor(0.5, 0.1, 0.05, 0.7);
    outline->strokeWidth = 2;

    auto title = util::newGameText(g, conversation::getStory(entry.title), 13, 300, 30, engine::TextAlign::Left,
                                   cx + 30, cy - 15, {1, 0.1, 0.15, 1});
    title->name = "achTitle";
    auto descr = util::newGameText(g, locked ? std::string("???") : conversation::getStory(entry.descr), 12, 300, 40,
                                   engine::TextAlign::Left, cx + 30, cy + 10);
    descr->name = "achDescr";

    if (locked) {
        auto lock = engine::newImage(g, "img/locked.png", px, cy);
        lock->name = "achLocked";
    }
    return card;
}

engine::GroupPtr buildBanner() {
    const double cx = engine::centerX(), cy = engine::centerY();
    auto banner = engine::newGroup(nullptr);
    banner->name = "achBanner";
    engine::Group* g = banner.get();
    cardPanel(g, cx, cy)->name = "achBannerPanel";
    auto t = util::newGameText(g, conversation::getStory(20100), 16, 300, 30, engine::TextAlign::Center, cx, cy,
                               util::kGold);
    t->name = "achBannerText";
    auto cup = engine::newImage(g, "img/cup.png", cx - 150, cy);
    cup->name = "achCup";
    cup->setFillColor(util::kGold.r, util::kGold.g, util::kGold.b);
    return banner;
}

const achEntry* find(const std::string& key) {
    for (const auto& e : achs())
        if (e.key == key) return &e;
    return nullptr;
}

}  // namespace

const std::vector<achEntry>& achs() {
    static const std::vector<achEntry> catalogue = [] {
        std::vector<achEntry> out;
        int position = 1;
        for (const char* key : kKeys) {
            const int title = 20002 + 2 * (position - 1);
            out.push_back(achEntry{key, position, title, title + 1});
            ++position;
        }
        return out;
    }();
    return catalogue;
}

const std::string& keyAt(int position) {
    static const std::string none;
    const auto& list = achs();
    if (position < 1 || position > static_cast<int>(list.size())) return none;
    return list[static_cast<size_t>(position - 1)].key;
}

bool isUnlocked(const std::string& key, const nlohmann::json& list) {
    if (!list.is_array()) return false;
    for (const auto& k : list)
        if (k.is_string() && k.get_ref<const std::string&>() == key) return true;
    return false;
}

engine::GroupPtr createAch(const achEntry& entry, const std::optional<nlohmann::json>& list) {
    if (!engine::Engine::exists()) return nullptr;
    auto& s = st();
    const bool locked = list.has_value() && !isUnlocked(entry.key, *list);
    auto card = buildCard(entry, locked);
    if (!list) {
        auto shown = s.shownNow.lock();
        if (shown && !s.cards.empty() && shown == s.cards.back()) {
            // Stacking: the shown card and its banner move up; the new card goes 50 below the centre.
            shown->y -= kStackStep;
            cancelTimer(s.removalTimer);
            if (!s.banners.empty()) {
                s.banners.back()->y = shown->y;
                cancelTimer(s.bannerTimer);
            }
            card->y = kStackStep;
        }
    }
    s.shownNow = card;
    return card;
}

void unlock(const std::string& key) {
    const nlohmann::json stored = util::getUnlockedAchievements();
    if (isUnlocked(key, stored)) return;
    const achEntry* entry = find(key);
    if (!entry) return;
    util::unlockedAchievement(entry->key);
    if (!engine::Engine::exists()) return;
    auto& s = st();
    const bool alone = s.cards.empty();

    auto card = createAch(*entry);
    // The shade beneath the card, half dark for a card alone and clear over a stack.
    auto shield = util::newShade(card.get());
    shield->name = "achShield";
    shield->setFillColor(0, 0, 0);
    shield->alpha = alone ? 0.5 : 0;
    card->insert(0, shield);
    s.cards.push_back(card);

    // The banner lies on its own card: 100 below the previous banner, which stacking moved onto the
    // previous card, is the new card's place only while the stack holds two cards.
    auto banner = buildBanner();
    banner->y = card->y;
    s.banners.push_back(banner);

    // The latest unlock sets both times for the whole stack.
    cancelTimer(s.bannerTimer);
    cancelTimer(s.removalTimer);
    s.bannerTimer = engine::timers().performWithDelay(kBannerMs, [](const engine::TimerEvent&) {
        for (auto& b : st().banners) b->alpha = 0;
    });
    s.removalTimer = engine::timers().performWithDelay(kRemovalMs, [](const engine::TimerEvent&) {
        st().removalTimer.reset();
        clearStack();
    });
    startRaising();
}

void clean() { st().shownNow.reset(); }

void bind() { achs(); }

std::vector<engine::GroupPtr> shownCards() { return st().cards; }

}  // namespace achievements
