// The hospice's kitchen at night, climbed into from the back through its window: the fridge, the
// counter and the chairs in the dark, and on the table a newspaper and, forgotten by someone on
// the night shift, a badge.
#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"

namespace {

using namespace cap5::lines;

// The steps lean on one another: addHotspots reads the window that buildSet made, and
// addCompanions raises the table, paper and badge that addHotspots laid out, so they must run in
// that order.
class Cap5OspizioCucina : public cap5::Room<> {
protected:
    double heroFloorOffset() const override { return -3; }
    std::vector<play::Entrance> entrances() const override { return {{previousScene(), "l", 50}}; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/cucinaOspizioBg.png", cx, cy);
        bg->name = "kitchen";
        window_ = util::createFinestra(50, back(), "img/finestraGiardino.png");
        window_->name = "kitchenWindow";
        window_->y = cy;
        window_->xScale = window_->yScale = 0.8;
    }

    void addHotspots() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        // The way out takes its place from the window itself, so moving the window moves the exit
        // with it.
        exitTo(window_->x, cap5::kBack, false)->fields["name"] = "kitchenWindowExit";
        fridge_ = util::createFrigo(*hotspots, cx - 100);
        fridge_->obj->name = "kitchenFridge";
        back()->insert(fridge_->obj);
        util::SetItemYToBottom(fridge_->obj.get(), bg.get(), -8);
        auto counter = standing("img/cucina.png", cx + 100, -10);
        counter->name = "kitchenCounter";
        auto chair = standing("img/sedia3.png", counter->x + 200, -10);
        chair->name = "kitchenChair";
        // The two extra chairs go in only where the gap is wide enough. With the window at 50 and
        // the fridge at 260 the gap is 210, so they stand at 210 and 160; at a gap of exactly 150
        // there are none. The fridge is then raised, since chairs added after it would otherwise
        // be drawn over it.
        if (fridge_->obj->x - window_->x > 150) {
            for (double dx : {50.0, 100.0}) standing("img/sedia3.png", fridge_->obj->x - dx, -10)->name = "kitchenChair";
            fridge_->obj->toFront();
        }
        // This comes after the back furniture is placed and before anything goes into front(), so
        // the table and what lies on it are not darkened along with the back.
        util::endark(back());
        util::createDarkAtmosphere(bg, back());

        table_ = standing("img/tavoloCucina.png", cx, 0, front());
        table_->name = "kitchenTable";
        // Once the badge has been taken, badge_ stays null on later visits, which is why
        // addCompanions tests it.
        if (!cap5::kBadgeTaken.isSet()) {
            badge_ = image("img/bedge.png", table_->x - 30, table_->y - 6, front());
            badge_->name = "badgeOnTable";
            // Taking it hands over the item, drops its hotspot and clears the pointer; the flag
            // set last keeps the next visit from laying out a second badge.
            examine(badge_, kBadgeOnTable, [this](util::Hotspot& h) {
                inventario::addItem(cap5::kBadge.record());
                removeHotspot(h.shared_from_this());
                badge_ = nullptr;
                cap5::kBadgeTaken.set();
            });
        }
        paper_ = image("img/newspaper.png", table_->x + 30, table_->y - 16, front());
        paper_->name = "kitchenNewspaper";
        examine(paper_, kNewspaper);
        for (double dx : {-150.0, 150.0}) image("img/neon.png", cx + dx, cy - 80, front())->name = "neon";
    }

    // The table stands in front of the hero.
    void addCompanions() override {
        // The table is raised first and the things on it after, or it would cover them.
        table_->toFront();
        paper_->toFront();
        if (badge_) badge_->toFront();
    }

    void enter() override {
        Room::enter();
        util::playSoundEffect("landingIn", 0);
    }

private:
    util::SpritePtr window_;
    util::HotspotPtr fridge_;
    std::shared_ptr<engine::ImageObject> table_, badge_, paper_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kKitchen.name, Cap5OspizioCucina);
