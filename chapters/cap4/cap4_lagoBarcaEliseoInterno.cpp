// Eliseo's cabin: a cramped room under deck with a goldfish in its bowl, a pile of his things and
// his chest, locked by the five mouths of its popup. Once open, the chest holds four pages the
// detective reads, and the story goes on at the playground. The deck lies back to the left.
#include "chapters/cap4/cap4.h"
#include "chapters/cap4/cap4_forziere.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"

namespace {

using namespace cap4::lines;

constexpr double kLimitL = 100, kLimitR = 500;
constexpr double kPagesFadeMs = 1500;

class Cap4LagoBarcaEliseoInterno : public cap4::Room<> {
public:
    const std::shared_ptr<engine::SpriteObject>& chest() const { return chest_; }

protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
        bg = image("img/internoBarca.png", cx, cy);
        bg->name = "cabinBg";
        bg->x = cx + (bg->width() - W) / 2;  // its left edge on the screen's
        walker::limitL() = kLimitL;
        if (W - 30 > kLimitR) walker::limitR() = kLimitR;
        chest_ = sprite("img/forziere.png", {engine::seq("closed", {2}, 0, 1), engine::seq("opened", {1}, 0, 1)}, 350,
                        cy + 40, front());
        chest_->name = "chest";
        chest_->xScale = chest_->yScale = 0.5;
        if (cap4::kChestOpened.isSet()) play::playSequence(chest_, "opened");
    }

    double heroFloorOffset() const override { return -15; }
    double heroX() const override { return kLimitL + 50; }

    void addCompanions() override {
        const double W = engine::contentWidth();
        util::createLight(front(), "l");
        auto layer2 = image("img/internoBarcaLayer2.png", engine::centerX(), engine::centerY(), fore());
        layer2->name = "cabinFore";
        layer2->x = engine::centerX() + (layer2->width() - W) / 2;
        auto fish = util::createPesceRosso(300, util::bottom() - 31, fore());
        fish->name = "goldfish";
        fish->setFillColor(0.7);
    }

    void addHotspots() override {
        edgeTo(kLimitL + 9, cap4::kEliseoBoat);
        examine(util::makeHotspot(250), kCabinClutter);
        if (cap4::kChestOpened.isSet()) {
            chestSpot_ = actAt(chest_, [this] { readPages(); });
        } else {
            chestSpot_ = examine(chest_, kChest, [this](util::Hotspot&) {
                if (!forziereGame::isShowing()) forziereGame::show([this] { chestOpened(); });
            });
        }
    }

    void script() override {
        for (int page = kFirstPage + 1; page <= kLastPage; ++page) before(page, [] { util::playSoundEffect("page", 0); });
        after(kLastPage, [this] {
            fadeToBlackThen(kPagesFadeMs, [this] { leaveTo(cap4::kPlayground); });
            clearBoard();
            narration(false);
            cursor = 0;
        });
    }

    std::vector<play::Entrance> entrances() const override { return {{cap4::kEliseoBoat, "l", 100}}; }

private:
    // From now on the chest's button reads the pages at once.
    void chestOpened() {
        cap4::kChestOpened.set();
        play::playSequence(chest_, "opened");
        if (chestSpot_) {
            chestSpot_->index = 0;
            chestSpot_->action = nullptr;
            chestSpot_->changeScene = [this](util::Hotspot&) { readPages(); };
        }
        say(kChestOpens);
    }

    void readPages() {
        startRun(kFirstPage);
        inventario::destroy();
    }

    std::shared_ptr<engine::SpriteObject> chest_;
    util::HotspotPtr chestSpot_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kEliseoCabin.name, Cap4LagoBarcaEliseoInterno);
