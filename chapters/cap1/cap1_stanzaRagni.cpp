// The spider room: a dark side room with a black hole spinning in the floor. Stirring the hole lets
// out a flood of spiders, and Junior runs back to the living room; after that he never goes in
// again.
#include <vector>

#include "chapters/cap1/cap1_common.h"
#include "play/catalogue.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_saved.h"
#include "shell/util_widgets.h"

namespace {

constexpr size_t kMaxSpiders = 500;
constexpr size_t kSpidersBeforeFlight = 100;

class Cap1StanzaRagni : public play::Room {
public:
    size_t spiderCount() const { return spiders_.size(); }
    bool hasFled() const { return fled_; }

protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }

    void buildSet() override {
        util::setVar("stanzaRagniDone", false);
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = util::createNewImage("img/holeBg.png", cx, cy, back());
        bg->name = "spiderRoomBg";
        util::createDarkAtmosphere(bg, back());
        blackHole_ = util::createNewImage("img/blackHole.png", cx, util::bottom() - 50, back());
        blackHole_->name = "blackHole";
    }

    void addHotspots() override {
        // A locked door on the right; the way back on the left.
        util::addDetectableItem(*hotspots, util::makeHotspot(engine::contentWidth() - 30), 56, {}, {},
                                [] { util::playDoorClosed(); });
        exitAt(30, [this] {
            util::stopEffect();
            util::playOldDoor();
            leaveTo(cap1::kLivingRoom);
        });
        examine(blackHole_, 1200, [this](util::Hotspot&) { stirTheHole(); });
    }

    personaggi::CharacterPtr createHero() override { return personaggi::createYoungJr(); }
    double heroFloorOffset() const override { return -2; }
    void addCompanions() override { util::createLight(front(), "r"); }

    void enter() override {
        personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); });
    }

    std::string theme() const override { return util::amb_windy; }

    void onTap() override {
        if (!storyboard::tapEnabled()) return;
        if (personaggiConversation::showing() || personaggiConversation::isPerformingNow()) return;
        if (!storyboard::narrationOn) return;
        commentDismissed();
    }

    void everyFrame() override {
        if (blackHole_->rotation <= -360) blackHole_->rotation = 0;
        blackHole_->rotation -= 50;
        if (spidersRun_ && spiders_.size() < kMaxSpiders) spawnSpider();
        for (const auto& s : spiders_) s->xScale *= -1;  // their legs flicker
    }

    void teardown() override { util::setTheme(util::amb_windy); }

private:
    void stirTheHole() {
        personaggiConversation::show({{1201, true, true}, {1204, true, true}}, hero, hero, [this] {
            util::setVar("stanzaRagniDone", true);
            util::setTheme(util::theme_spiders, true);
            spidersRun_ = true;
            timer(500, [] { storyboard::chat(198); });
        });
        storyboard::destroyAlertButton();
        inventario::destroy();
    }

    void spawnSpider() {
        auto& eng = engine::eng();
        const double hx = blackHole_->x, hy = blackHole_->y;
        auto s = util::createNewImage("img/spiderFront.png", hx + eng.randomInt(-10, 10), hy - 10, front());
        s->name = "spider";
        spiders_.push_back(s);
        const double landX = eng.randomInt(static_cast<int>(hx - 50), static_cast<int>(hx + 50));
        std::weak_ptr<engine::ImageObject> weak = s;
        cap1::moveTo(s, {{"x", landX}, {"y", util::bottom() - 10}}, 300, [this, weak] {
            if (isDestroyed()) return;
            const double away = engine::eng().randomInt(0, 1) == 0 ? -50 : engine::contentWidth() + 50;
            cap1::moveTo(weak.lock(), {{"x", away}}, 3000);
            if (spiders_.size() > kSpidersBeforeFlight && !fled_) flee();
        });
    }

    void flee() {
        fled_ = true;
        personaggi::walkTo(hero, "l", -50, engine::centerX() * 5, [this] {
            if (isDestroyed()) return;
            util::stopEffect();
            util::playOldDoor();
            leaveTo(cap1::kLivingRoom);
        });
        util::playSoundEffect("stairsRunning", 6);
    }

    std::shared_ptr<engine::ImageObject> blackHole_;
    std::vector<std::shared_ptr<engine::ImageObject>> spiders_;
    bool spidersRun_ = false, fled_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE("cap1_stanzaRagni", Cap1StanzaRagni);
