// The spider room: a dark side room with a black hole spinning in the floor. Stirring the hole lets
// out a flood of spiders, and Junior runs back to the living room; after that he never goes in
// again.
#include <vector>

#include "chapters/cap1/cap1.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_widgets.h"

namespace {

using namespace cap1::lines;

constexpr size_t kMaxSpiders = 500;
constexpr size_t kSpidersBeforeFlight = 100;

class Cap1StanzaRagni : public cap1::Room<> {
public:
    size_t spiderCount() const { return spiders_.size(); }
    bool hasFled() const { return fled_; }

protected:
    void buildSet() override {
        cap1::kSpidersLoose.set(false);
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/holeBg.png", cx, cy);
        bg->name = "spiderRoomBg";
        util::createDarkAtmosphere(bg, back());
        // The hole lies in the floor: its spinning disc is seen from the side, squashed flat.
        floorHole_ = engine::newGroup(back().get());
        floorHole_->x = cx;
        floorHole_->y = util::bottom() - 12;
        floorHole_->yScale = 0.22;
        blackHole_ = image("img/blackHole.png", 0, 0, floorHole_);
        blackHole_->name = "blackHole";
    }

    void addHotspots() override {
        // A locked door on the right; the way back on the left.
        util::addDetectableItem(*hotspots, util::makeHotspot(engine::contentWidth() - 30), play::lines::kLocked, {}, {},
                                [] { util::playDoorClosed(); });
        exitAt(30, [this] { runBack(); });
        examine(floorHole_, kSpinningHole, [this](util::Hotspot&) { stirTheHole(); });
    }

    // The line of a comment or of the flood waits for a tap while narration is on, and no longer.
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }

    double heroFloorOffset() const override { return -2; }
    void addCompanions() override { util::createLight(front(), "r"); }

    void enter() override {
        personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); });
    }

    std::string theme() const override { return util::amb_windy; }

    void everyFrame() override {
        if (blackHole_->rotation <= -360) blackHole_->rotation = 0;
        blackHole_->rotation -= 50;
        if (spidersRun_ && spiders_.size() < kMaxSpiders) spawnSpider();
        for (const auto& s : spiders_) s->xScale *= -1;  // their legs flicker
    }

    void teardown() override { util::setTheme(util::amb_windy); }

private:
    void stirTheHole() {
        personaggiConversation::show({{kPokeIt, true, true}, {kShoutIntoIt, true, true}}, hero, hero, [this] {
            cap1::kSpidersLoose.set();
            util::setTheme(util::theme_spiders, true);
            spidersRun_ = true;
            timer(500, [this] { say(kSpiders); });
        });
        actionButton(false);
        inventario::destroy();
    }

    void spawnSpider() {
        auto& eng = engine::eng();
        const double hx = floorHole_->x, hy = floorHole_->y;
        auto s = image("img/spiderFront.png", hx + eng.randomInt(-10, 10), hy - 10, front());
        s->name = "spider";
        spiders_.push_back(s);
        const double landX = eng.randomInt(static_cast<int>(hx - 50), static_cast<int>(hx + 50));
        std::weak_ptr<engine::ImageObject> weak = s;
        tween(s, {{"x", landX}, {"y", util::bottom() - 10}}, 300, [this, weak] {
            const double away = engine::eng().randomInt(0, 1) == 0 ? -50 : engine::contentWidth() + 50;
            tween(weak.lock(), {{"x", away}}, 3000);
            if (spiders_.size() > kSpidersBeforeFlight && !fled_) flee();
        });
    }

    void flee() {
        fled_ = true;
        personaggi::walkTo(hero, "l", -50, engine::centerX() * 5, [this] {
            if (!isDestroyed()) runBack();
        });
        util::playSoundEffect("stairsRunning", 6);
    }

    void runBack() {
        util::stopEffect();
        util::playOldDoor();
        leaveTo(cap1::kLivingRoom);
    }

    engine::GroupPtr floorHole_;
    std::shared_ptr<engine::ImageObject> blackHole_;
    std::vector<std::shared_ptr<engine::ImageObject>> spiders_;
    bool spidersRun_ = false, fled_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap1::kSpiderRoom.name, Cap1StanzaRagni);
