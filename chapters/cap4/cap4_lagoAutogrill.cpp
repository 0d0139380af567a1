// The service station, one picture at two depths. Through the shutter the detective walks the shop
// floor, in front of the shop front and behind its counters: a watermelon, an energy drink, the
// pump key and a napkin holder knocked over onto a key. Through the cellar door he walks the back
// room behind the shop front, dim and higher up: the token box, the pump control panel and the
// still. Lit, fed coffee, watermelon and energy drink, the still makes fuel; the jerry can takes it,
// the pockets are emptied, and the night goes on in the motorboat.
#include <algorithm>

#include "chapters/cap4/cap4.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace {

using namespace cap4::lines;
using ImagePtr = std::shared_ptr<engine::ImageObject>;
using SpritePtr = std::shared_ptr<engine::SpriteObject>;

constexpr double kStillX = 130;
constexpr double kCounterGap = 20;
constexpr double kHolderSettle = 5;  // the holder lies 5 lower, and stands 5 left of its place
constexpr double kCookerVolume = 0.05;
constexpr double kGasReadyDelayMs = 500;
constexpr double kFinalFadeMs = 5000;

class Cap4LagoAutogrill : public cap4::StationRoom<> {
public:
    bool showsBackRoom() const { return backRoom_; }

protected:
    // A run left during the final fade goes on to the motorboat with no stop here.
    bool fuelMade() const { return cap4::kStillReady.asInt() == 2; }
    play::ResumePoint resumePoint() const override {
        return fuelMade() ? play::ResumePoint::SceneOnly : play::ResumePoint::Record;
    }
    std::string walkingSound() const override { return fuelMade() ? "" : util::jr_walk_wood; }
    double heroFloorOffset() const override { return backRoom_ ? -35 : -2; }
    personaggi::CharacterPtr createHero() override { return fuelMade() ? nullptr : Room::createHero(); }

    void buildSet() override {
        if (fuelMade()) return;
        backRoom_ = cap4::kInBackRoom.isSet();
        const double cx = engine::centerX(), cy = engine::centerY();
        // 1. The back room.
        bg = image("img/bagnoAutogrillBg.png", cx, cy);
        bg->name = "backRoomBg";
        panel_ = image("img/controlloPompe.png", cx + 45, cy + 8);
        panel_->name = "pumpPanel";
        image("img/tavolino.png", 100, cy + 50)->name = "table";
        image("img/tavolino.png", 200, cy + 50)->name = "table2";
        tokenBox_ = image("img/gettoni.png", 65, cy + 19);
        tokenBox_->name = "tokenBox";
        const std::vector<engine::Sequence> stillSequences{engine::seq("off", {1}, 2000, 1),
                                                           engine::seq("on", {2, 3}, 500, 0)};
        for (auto* s : {&unlit_, &lit_, &ready_}) {
            *s = sprite("img/alambicco.png", stillSequences, kStillX, cy + 3);
            (*s)->isVisible = false;
        }
        unlit_->name = "still";
        lit_->name = "stillLit";
        ready_->name = "stillReady";
        unlit_->isVisible = true;
        // 2. On the shop floor the still is only seen, lit while it cooks.
        const int fed = cap4::kStillLit.asInt();
        if (!backRoom_ && fed >= 1 && fed < cap4::kStillFed) {
            unlit_->isVisible = false;
            show(lit_, "on");
        }
        // 3. The shop front, over all of the back room.
        shopFront_ = image("img/autogrillBg.png", cx, cy);
        shopFront_->name = "shopFront";
        // 5. The pump key, 6. the napkin holder over the back-room key, 7. the energy drink.
        if (!cap4::kPumpKeyTaken.isSet()) {
            pumpKey_ = image("img/chiaveModerna.png", cx - 32, cy + 44);
            pumpKey_->name = "pumpKey";
            pumpKey_->xScale = pumpKey_->yScale = 0.4;
        }
        const double holderX = cx + 135, holderY = cy + 35;
        if (!cap4::kBackRoomKeyTaken.isSet()) {
            backRoomKey_ = image("img/chiaveModerna2.png", holderX + 2, holderY + 4);
            backRoomKey_->name = "backRoomKey";
            backRoomKey_->xScale = backRoomKey_->yScale = 0.4;
        }
        holder_ = image("img/portaTovaglioli.png", holderX, holderY);
        holder_->name = "napkinHolder";
        if (holderLying()) {
            holder_->rotation = 90;
            holder_->y += kHolderSettle;
        } else {
            holder_->x -= kHolderSettle;
        }
        if (!cap4::kEnergyDrinkTaken.isSet()) {
            energyDrink_ = image("img/energyDrink.png", panel_->x + 140, cy + 37);
            energyDrink_->name = "energyDrink";
        }
    }

    void addHotspots() override {
        if (fuelMade()) return;
        if (backRoom_) {
            if (!cap4::kTokenTaken.isSet()) takeAs(tokenBox_, cap4::kToken, cap4::kTokenTaken, kTokenFound, true);
            addStill();
            addPanel();
            exitTo(engine::contentWidth() - 30, cap4::kPetrolStationBack);
        } else {
            exitTo(30, cap4::kPetrolStation);
            examine(panel_, kPanelOutOfReach);
        }
        if (pumpKey_) takeAs(pumpKey_, cap4::kPumpKey, cap4::kPumpKeyTaken, kPumpKeyFound);
        if (!cap4::kBackRoomKeyTaken.isSet()) addHolder();
        if (energyDrink_ && !backRoom_) takeAs(energyDrink_, cap4::kEnergyDrink, cap4::kEnergyDrinkTaken, kEnergyDrinkFound);
    }

    void addCompanions() override {
        if (fuelMade()) return;
        if (backRoom_) {
            // 2. In the back room he walks behind the shop front, dimmed with the rest.
            back()->insert(back()->indexOf(shopFront_.get()), hero);
        }
        // 8. Everything so far is seen through the dark; the alert icon stays bright.
        util::endark(back(), 0.5);
        // 10. Faint beams on the left wall, 11. the counters, 12. the watermelon: in front of him.
        util::createLight(front(), "l");
        double x = 0;
        for (int i = 0; i < 5; ++i) {
            auto counter = image("img/autogrillLayer.png", x, util::bottom() - 16, front());
            counter->name = i == 0 ? "counter" : "counter" + std::to_string(i + 1);
            if (i == 0) firstCounterX_ = x;
            x += counter->width() + kCounterGap;
        }
        if (!cap4::kWatermelonTaken.isSet()) {
            watermelon_ = image("img/anguria.png", firstCounterX_ + 130, util::bottom() - 24, front());
            watermelon_->name = "watermelon";
            if (!backRoom_) takeAs(watermelon_, cap4::kWatermelon, cap4::kWatermelonTaken, kWatermelonFound);
        }
        countHintVisit();
    }

    std::vector<play::Entrance> entrances() const override {
        // The back room is always walked into from the cellar door, on the right.
        if (backRoom_) return {{prev, "r"}};
        return {{cap4::kPetrolStation, "l"}};
    }

    void enter() override {
        if (fuelMade()) {
            leaveTo(cap4::kMotorboatRide);
            return;
        }
        Room::enter();
    }

    // Whatever plays on the ambience channel here (the cooker, the fuel's hiss, the holder's
    // click) stops with the room.
    void teardown() override { util::stopAmbient(); }

private:
    static bool holderLying() { return !cap4::kHolderTouched.isSet() && !cap4::kBackRoomKeyTaken.isSet(); }

    // Visits made with the holder still lying on the key; the hint comes on the fourth.
    void countHintVisit() {
        if (!holderLying()) return;
        const nlohmann::json v = cap4::kHolderHint.get();
        const int count = v.is_number() ? v.get<int>() + 1 : 0;
        cap4::kHolderHint.set(count);
        if (count == cap4::kHolderHintAt) util::showHint(conversation::getStory(kNapkinHint));
    }

    void show(const SpritePtr& s, const std::string& sequence) {
        s->isVisible = true;
        s->setSequence(sequence);
        s->play();
    }

    // ---- The still -------------------------------------------------------------------------------

    void addStill() {
        if (cap4::kStillLit.asInt() == cap4::kStillFed) {
            unlit_->isVisible = false;
            readyStill();
        } else if (cap4::kStillUnlit.asInt(1) <= 1) {
            unlitStill();
        } else {
            unlit_->isVisible = false;
            litStill();
            playAmbient("cooker", kCookerVolume);
        }
    }

    void unlitStill() {
        using util::Reaction;
        util::createSmartItem(
            -1, sayer(), *hotspots, util::makeHotspot(unlit_), {kStill}, {}, {},
            [this](int, const util::InventarioItem&) { stillLit(); }, cap4::kStillUnlit.key, {"off", "on"},
            {Reaction{cap4::kLighter.name, true, kStillCatches, [] { util::playSoundEffect("zippo", 0); }},
             Reaction{cap4::kJerryCan.name, false, kCanNotYet, {}}},
            kStillCold);
    }

    // The lighter has caught: the lit still takes the unlit one's place, and the cooker hums.
    void stillLit() {
        if (auto spot = findSpot(unlit_)) removeHotspot(spot);
        unlit_->removeSelf();
        litStill();
        playAmbient("cooker", kCookerVolume);
    }

    void litStill() {
        using util::Reaction;
        lit_->isVisible = true;
        auto feed = [](const play::Item& item, int line) {
            return Reaction{item.name, true, line, [] { util::playSoundEffect("slime", 0); }};
        };
        util::createSmartItem(
            -1, sayer(), *hotspots, util::makeHotspot(lit_), {kStill, kStillHungry, kStillHungry, kStillBrewed}, {}, {},
            [this](int state, const util::InventarioItem&) {
                if (state >= cap4::kStillFed) stillBrewed();
            },
            cap4::kStillLit.key, {"on", "on", "on", "off"},
            {feed(cap4::kCoffee, kCoffeeIn), feed(cap4::kWatermelon, kWatermelonIn),
             feed(cap4::kEnergyDrink, kEnergyDrinkIn), Reaction{cap4::kJerryCan.name, false, kCanNotYet, {}},
             Reaction{cap4::kToken.name, false, kStillRefuses, {}},
             Reaction{cap4::kPumpKey.name, false, kStillRefuses, {}}},
            play::lines::kNoEffect);
    }

    // All three are in: the ready still replaces the lit one, and half a second later the fuel
    // hisses in place of the cooker.
    void stillBrewed() {
        if (auto spot = findSpot(lit_)) removeHotspot(spot);
        lit_->removeSelf();
        readyStill();
        timer(kGasReadyDelayMs, [] { util::playAmbient("gasReady", 0, 1.0); });
    }

    void readyStill() {
        using util::Reaction;
        ready_->isVisible = true;
        util::createSmartItem(
            -1, sayer(), *hotspots, util::makeHotspot(ready_), {kStillBrewed}, {}, {},
            [this](int, const util::InventarioItem&) { canFilled(); }, cap4::kStillReady.key, {},
            {Reaction{cap4::kJerryCan.name, true, kCanFilled, [] { util::playSoundEffect("fillingWater", 0); }}},
            play::lines::kNoEffect);
    }

    // The can is full: the pockets emptied, no more walking, and the night fades into the boat.
    void canFilled() {
        inventario::renewInventario();
        walker::destroywalker();
        fadeOutTo(cap4::kMotorboatRide, kFinalFadeMs);
    }

    // ---- The pump control panel -------------------------------------------------------------------

    void addPanel() {
        using util::Reaction;
        util::createSmartItem(
            -1, sayer(), *hotspots, util::makeHotspot(panel_), {kPanel, kPanelHasItsKey}, {}, {}, {},
            cap4::kPumpPanel.key, {},
            {Reaction{cap4::kPumpKey.name, true, kPanelHasItsKey, [] { util::playSoundEffect("swordPing", 0); }},
             Reaction{cap4::kWatermelon.name, false, kNotOnTheDoor, {}},
             Reaction{cap4::kLighter.name, false, kNakedFlame, {}},
             Reaction{cap4::kEnergyDrink.name, false, kPanelDrinkDrenched, {}}},
            play::lines::kNoEffect);
    }

    // ---- The napkin holder -------------------------------------------------------------------------

    void addHolder() {
        if (holderLying()) {
            holderSpot_ = examine(holder_, kHolderLying);
            // A finger on the holder itself, wherever he stands, knocks it upright (once a visit).
            holder_->addTouchListener([this](const engine::TouchEvent& e) {
                if (e.phase == engine::TouchPhase::Began) touchHolder();
                return true;
            });
            holder_->addTapListener([this](const engine::TapEvent&) {
                touchHolder();
                return true;
            });
        } else {
            holderSpot_ = holderGivesKey();
        }
    }

    util::HotspotPtr holderGivesKey() {
        return takeAs(holder_, cap4::kBackRoomKey, cap4::kBackRoomKeyTaken, kBackRoomKeyFound, true, [this] {
            if (backRoomKey_) backRoomKey_->isVisible = false;
            holderSpot_ = nullptr;
        });
    }

    void touchHolder() {
        if (touched_ || isLeaving() || !holderSpot_) return;
        touched_ = true;
        holder_->rotation = 0;
        holder_->x -= kHolderSettle;
        holder_->y -= kHolderSettle;
        cap4::kHolderTouched.set();
        // The lying holder's hotspot becomes the one that gives the key, at the same place in the list.
        auto& list = *hotspots;
        auto at = std::find(list.begin(), list.end(), holderSpot_);
        const bool listed = at != list.end();
        const auto index = at - list.begin();
        removeHotspot(holderSpot_, true);
        holderSpot_ = holderGivesKey();
        if (listed && static_cast<size_t>(index) < list.size() - 1) {
            list.pop_back();
            list.insert(list.begin() + index, holderSpot_);
        }
        util::playAmbient("click", 0);
    }

    util::HotspotPtr findSpot(const engine::DisplayObjectPtr& obj) const {
        for (const auto& h : *hotspots)
            if (h && h->obj == obj) return h;
        return nullptr;
    }

    bool backRoom_ = false;
    bool touched_ = false;
    double firstCounterX_ = 0;
    ImagePtr panel_, tokenBox_, shopFront_, pumpKey_, backRoomKey_, holder_, energyDrink_, watermelon_;
    SpritePtr unlit_, lit_, ready_;
    util::HotspotPtr holderSpot_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kServiceStation.name, Cap4LagoAutogrill);
