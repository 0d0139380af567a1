// Timmy's room. Junior is stuck in a hole in the wall up to his belly, Timmy cries in a cage under
// a hanging anvil, and the key to the cage dangles out of reach. Junior cannot walk: everything is
// done by dropping the eight things in his pockets on the room. Chewed gum sticks the glasses to
// the stick; held in the beam of light they make a laser that melts the cage. Then the set changes:
// Junior stands under another beam, ties the anchor to a rope and climbs to the floor above.
//
// Nothing here is saved: every visit starts with the opening lines and the same eight things, and
// the pockets are emptied again when the room is left.
#include <algorithm>
#include <array>
#include <map>

#include "chapters/cap1/cap1_common.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace cap1::timmy {

const char* targetName(Target t) {
    switch (t) {
        case Target::Beam: return "beam";
        case Target::HangingKey: return "hangingKey";
        case Target::Magnet: return "magnet";
        case Target::Candle: return "candle";
        case Target::Anvil: return "anvil";
        case Target::HoleFigure: return "holeFigure";
        case Target::Cage: return "cage";
        case Target::Lamp: return "lamp";
        case Target::Candelabrum: return "candelabrum";
        case Target::Photo: return "photo";
        case Target::Chandelier: return "chandelier";
        case Target::Sofa: return "sofa";
        case Target::BedsideTable: return "bedsideTable";
        case Target::SmallTable: return "smallTable";
        case Target::Door: return "door";
        case Target::Hole: return "hole";
        case Target::Gecko: return "gecko";
        case Target::SecondBeam: return "secondBeam";
    }
    return "";
}

bool isTooFar(Target t) {
    switch (t) {
        case Target::HangingKey:
        case Target::Magnet:
        case Target::Candle:
        case Target::Lamp:
        case Target::Candelabrum:
        case Target::Photo:
        case Target::Chandelier: return true;
        default: return false;
    }
}

namespace {

bool isStick(const std::string& item) {
    return item == "bastone" || item == "bastoneColloso" || item == "bastoneOcchiali";
}

}  // namespace

Outcome decide(Target target, const std::string& item, bool secondPhase) {
    if (target == Target::Cage) {
        static const std::map<std::string, Outcome> cage = {
            {"boomerang", {Effect::Reply, 135}},      {"occhiali", {Effect::Reply, 136}},
            {"cassetta", {Effect::Reply, 134}},       {"keys", {Effect::Reply, 163}},
            {"ancora", {Effect::Reply, 133, 3}},      {"cicche", {Effect::Reply, 130}},
            {"jellybeans", {Effect::Reply, 131}},     {"ciccaMasticata", {Effect::Reply, 199}},
            {"bastone", {Effect::Reply, 132}},        {"bastoneColloso", {Effect::Reply, 132}},
            {"bastoneOcchiali", {Effect::Reply, 132}},
        };
        if (auto it = cage.find(item); it != cage.end()) return it->second;
    }
    if (target == Target::Gecko) return {Effect::GeckoJoke, 142};
    if (target == Target::SecondBeam && item == "corda") return {Effect::NinjaRope, 141};
    if (target == Target::HoleFigure) {
        if (item == "jellybeans") return {Effect::JellyBean};
        if (item == "cicche") return {Effect::ChewGum, 179};
        if (item == "occhiali") return {Effect::Reply, 197};
    }
    // In the second phase the hole figure is gone, and a boomerang only gets the usual reply.
    if (!secondPhase && item == "boomerang") return {Effect::Boomerang};
    if (target == Target::Anvil && isStick(item)) return {Effect::AnvilSwings, 158};
    if (target == Target::HangingKey && isStick(item)) return {Effect::KeyFalls, 159};
    if (target == Target::Beam && item == "bastoneOcchiali") return {Effect::Laser, 160};
    if (target == Target::SecondBeam && item == "cordaNinja") return {Effect::Climb, 167};
    if (isTooFar(target)) return {Effect::Reply, 154};
    return {Effect::Reply, 155};
}

}  // namespace cap1::timmy

namespace {

using cap1::timmy::Effect;
using cap1::timmy::Outcome;
using cap1::timmy::Target;
using ImagePtr = std::shared_ptr<engine::ImageObject>;
using SpritePtr = std::shared_ptr<engine::SpriteObject>;

constexpr std::array<int, 3> kHints = {1659, 1660, 1661};

// The pockets on entry, in order.
const std::vector<util::InventarioItem>& startingItems() {
    static const std::vector<util::InventarioItem> items = {
        util::InventarioItem{"occhiali", 1384},   util::InventarioItem{"boomerang", 1374},
        util::InventarioItem{"cassetta", 1385},   util::InventarioItem{"ancora", 1386},
        util::InventarioItem{"cicche", 1375},     util::InventarioItem{"jellybeans", 1376},
        util::InventarioItem{"keys", 1378},       util::InventarioItem{"bastone", 1379, 0, 1.2, 1.2},
    };
    return items;
}

// The tools the magnet can snatch out of the toolbox.
constexpr std::array<const char*, 4> kTools = {"tronchesi", "cannello", "trapano", "seghetto"};

class Cap1Timmy : public play::Room {
public:
    bool isSecondPhase() const { return secondPhase_; }
    bool inventoryAllowed() const { return inventoryAllowed_; }
    int pendingReply() const { return pendingReply_; }
    int useCount() const { return useCount_; }
    int hintPosition() const { return hintPos_; }

protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth();
        const double floor = util::bottom();
        bg = util::createNewImage("img/holeBg.png", cx, cy, back());
        bg->name = "timmyRoomBg";
        const double bgTop = bg->y - bg->height() / 2;

        // Everything of the first phase lies in one group, cleared when the set changes.
        set_ = newLayer();
        set_->name = "timmyRoomSet";
        shelf_ = image("img/mensola.png", 250, bgTop + 50, "shelf");
        shelf_->setFillColor(0.5);

        chandelier_ = util::createLampadario("off", cx + 100, set_, bg);
        chandelier_->name = "chandelier";
        chandelier_->play();
        photo_ = image("img/fotina.png", cx, cy, "photo");
        photo_->xScale = photo_->yScale = 0.5;
        sofa_ = image("img/divano.png", cx, 0, "sofa");
        util::SetItemYToBottom(sofa_.get(), bg.get(), 0);
        sofa_->setFillColor(0.2);
        sofa_->xScale = sofa_->yScale = 0.8;
        bedside_ = image("img/comodino.png", sofa_->x + 80, 0, "bedsideTable");
        util::SetItemYToBottom(bedside_.get(), bg.get(), 5);
        bedside_->xScale = bedside_->yScale = 0.5;
        bedside_->setFillColor(0.3);
        lamp_ = image("img/lampada.png", bedside_->x, bedside_->y - 30, "lamp");
        lamp_->setFillColor(0.3);
        smallTable_ = image("img/tavolino.png", w - 70, floor - 32, "smallTable");
        candelabrum_ = image("img/candelabro.png", smallTable_->x, floor - 72, "candelabrum");
        candelabrum_->setFillColor(0.5);

        candle_ = cap1::sheetSprite(set_, "img/candela.png", {32, 32, 3, 64, 64}, {cap1::seq("walk", {1, 2}, 300)});
        candle_->name = "candle";
        candle_->x = shelf_->x - 30;
        candle_->y = shelf_->y - 9;
        candle_->play();
        glow_ = cap1::makeGlow(set_, candle_->x, candle_->y, 0.1);
        magnet_ = image("img/magnet.png", candle_->x + 50, candle_->y, "magnet");

        timmy_ = personaggi::createYoungTimmy();
        set_->insert(timmy_);
        timmy_->x = 50;
        util::SetItemYToBottom(timmy_.get(), bg.get(), 2);
        cap1::playSequence(timmy_, "cry");

        key_ = image("img/key.png", timmy_->x - 40, timmy_->y - 80, "hangingKey");
        anvil_ = image("img/incudine.png", timmy_->x - 5, 0, "anvil");
        anvil_->anchorY = 0;
        anvil_->y = bg->y - anvil_->height();

        cage_ = cap1::sheetSprite(set_, "img/cage.png", {70, 70, 6, 140, 210}, {cap1::seq("fall", {1, 2, 3, 4, 5, 6}, 5000, 1)});
        cage_->name = "cage";
        cage_->x = timmy_->x;
        util::SetItemYToBottom(cage_.get(), bg.get(), 2);

        figure_ = personaggi::createJrHole();
        set_->insert(figure_);
        personaggi::turn(figure_);
        figure_->x = timmy_->x + 40;
        util::SetItemYToBottom(figure_.get(), bg.get(), -60);

        beam_ = cap1::makeLightBeam(set_, figure_->x + 60, cy);

        // Thrown things land in front of everything.
        thrown_ = newLayer();
        thrown_->name = "thrown";
    }

    void addHotspots() override {
        auto beamRecord = util::makeHotspot(beam_->x, beam_->y);
        beamRecord->plainWidth = 40;
        beamRecord->plainHeight = 200;
        target(beamRecord, Target::Beam);
        target(util::makeHotspot(key_), Target::HangingKey);
        target(util::makeHotspot(magnet_), Target::Magnet);
        target(util::makeHotspot(candle_), Target::Candle);
        target(util::makeHotspot(anvil_), Target::Anvil);
        target(util::makeHotspot(figure_), Target::HoleFigure);
        target(util::makeHotspot(cage_), Target::Cage);
        target(util::makeHotspot(lamp_), Target::Lamp);
        target(util::makeHotspot(candelabrum_), Target::Candelabrum);
        target(util::makeHotspot(photo_), Target::Photo);
        target(util::makeHotspot(chandelier_), Target::Chandelier);
        target(util::makeHotspot(sofa_), Target::Sofa);
        // The bedside table is listed but takes nothing: a drop there goes to what lies beneath.
        auto bedside = addHotspot(util::makeHotspot(bedside_));
        bedside->fields["name"] = cap1::timmy::targetName(Target::BedsideTable);
        target(util::makeHotspot(smallTable_), Target::SmallTable);

        inventario::renewInventario();
        for (const auto& item : startingItems()) inventario::addItem(item, true);
    }

    void enter() override {
        startRun(66);
        storyboard::alertBlocked = true;
        util::playSoundEffect("pianoHit", 0);  // once (no count would be heard twice)
    }

    // No hotspots for the action button here.
    void searchFocus() override {}
    void startWalking() override {}

    void onTap() override {
        if (!storyboard::tapEnabled()) return;
        if (pendingReply_ > 0) {
            const int id = pendingReply_;
            pendingReply_ = 0;
            reply(id);
            if (inventoryAllowed_) inventario::enableButton();
            return;
        }
        switch (cursor) {
            case 67:
                personaggi::turn(timmy_);
                play::setFlag(timmy_, "sit");
                cap1::playSequence(timmy_, "sit");
                sayNext();
                break;
            case 143:
                util::playSoundEffect("badumtish");
                cursor = 0;
                storyboard::clean();
                break;
            case 76:
                // The line stays up until the next tap; the pockets and the arrows answer from now.
                cursor = 0;
                inventario::enableButton();
                listenToArrows();
                break;
            case 79:
                secondPhase();
                cursor = 0;
                inventoryAllowed_ = true;
                inventario::enableButton();
                util::playWalkSound(10);
                break;
            default:
                if (cursor <= 0) {
                    storyboard::clean();
                    if (inventoryAllowed_) inventario::enableButton();
                } else {
                    sayNext();
                }
                break;
        }
    }

    void everyFrame() override {
        if (useCount_ <= 5) return;
        useCount_ = 0;
        if (gumChewed_) hintPos_ = hintPos_ >= 3 ? 2 : hintPos_ + 1;
        util::showHint(conversation::getStory(kHints[static_cast<size_t>(hintPos_ - 1)]));
    }

    void teardown() override {
        for (auto& [arrow, id] : arrowListeners_)
            if (auto a = arrow.lock()) a->removeTouchListener(id);
        arrowListeners_.clear();
        storyboard::alertBlocked = false;
        util::stopAnimals();
        inventario::renewInventario();
    }

private:
    ImagePtr image(const std::string& path, double x, double y, const std::string& name) {
        auto img = util::createNewImage(path, x, y, set_);
        img->name = name;
        return img;
    }

    util::HotspotPtr target(util::HotspotPtr h, Target t) {
        h->fields["name"] = cap1::timmy::targetName(t);
        h->useWith = [this, t](const util::InventarioItem& item, util::Hotspot& on) { return use(item, on, t); };
        return addHotspot(std::move(h));
    }

    // A reply: the pockets closed until the tap that clears it, then the line.
    void reply(int id) {
        inventario::disableButton();
        storyboard::chat(id);
    }

    void give(const util::InventarioItem& item) { inventario::addItem(item, true); }
    void take(const std::string& name) { inventario::removeItemFromInventarioByName(name); }

    bool use(const util::InventarioItem& item, util::Hotspot& on, Target t) {
        ++useCount_;
        const std::string& name = item.name;
        if (name == "bastoneColloso") {
            pendingReply_ = 157;
            give(util::InventarioItem{"bastoneOcchiali", 1381, 0, 1.2, 1.2});
            take("bastoneColloso");
            take("occhiali");
            useCount_ = 3;
        } else if (name == "ciccaMasticata" && !stickyMade_) {
            stickyMade_ = true;
            give(util::InventarioItem{"bastoneColloso", 1379, 0, 1.2, 1.2});
            take("bastone");
            pendingReply_ = 140;
        }
        if (t == Target::Cage && (name == "keys" || name == "cassetta")) magnetSnatches(name);

        const Outcome o = cap1::timmy::decide(t, name, secondPhase_);
        switch (o.effect) {
            case Effect::Reply: reply(o.reply); break;
            case Effect::GeckoJoke:
                cursor = o.reply;
                sayNext();
                break;
            case Effect::NinjaRope:
                give(util::InventarioItem{"cordaNinja", 1382});
                take("ancora");
                take("corda");
                pendingReply_ = 165;
                reply(o.reply);
                break;
            case Effect::JellyBean: {
                const int flavour = 104 + engine::eng().randomInt(0, 2);
                if (flavour == 106) {
                    const double taste = play::number(figure_, "taste") + 1;
                    play::setNumber(figure_, "taste", taste);
                    if (taste == 1) achievements::unlock(achievements::keyAt(1));
                    if (taste == 2) achievements::unlock(achievements::keyAt(2));
                }
                reply(flavour);
                break;
            }
            case Effect::ChewGum:
                give(util::InventarioItem{"ciccaMasticata", 1383});
                take("cicche");
                reply(o.reply);
                util::playSoundEffect("chew");
                gumChewed_ = true;
                useCount_ = -1000;
                break;
            case Effect::Boomerang: throwBoomerang(on, t); break;
            case Effect::AnvilSwings:
                util::swingAnimal(anvil_, false);
                reply(o.reply);
                break;
            case Effect::KeyFalls:
                keyFalls();
                reply(o.reply);
                util::playSoundEffect("sillyFall");
                break;
            case Effect::Laser: laser(); break;
            case Effect::Climb: climb(); break;
        }
        if (o.achievement > 0) achievements::unlock(achievements::keyAt(o.achievement));
        return false;  // the room takes items away by name itself
    }

    // The magnet on the shelf pulls the keys, or a tool out of the box, out of Junior's hand.
    void magnetSnatches(const std::string& item) {
        std::string path = "img/key.png";
        if (item == "cassetta") {
            const char* tool = kTools[static_cast<size_t>(engine::eng().randomInt(0, 3))];
            path = std::string("img/") + tool + ".png";
        }
        auto pic = util::createNewImage(path, figure_->x, figure_->y, thrown_);
        pic->name = "snatched";
        cap1::moveTo(pic, {{"x", magnet_->x}, {"y", magnet_->y}, {"rotation", double(engine::eng().randomInt(1, 2000))}}, 300);
        util::playSoundEffect("magnet", 1, 0.25);
    }

    void keyFalls() { cap1::moveTo(key_, {{"y", 1000}, {"rotation", 270}}, 2000); }

    void throwBoomerang(const util::Hotspot& on, Target t) {
        const auto tx = on.x(), ty = on.y();
        if (!tx || !ty) return;
        cap1::playSequence(figure_, "arm");
        util::playSoundEffect("whoosh", -1);
        const double aimY = *ty + (on.anchorY() == 0 ? on.height().value_or(0) / 2 : 0);
        const double flight = std::max(300.0, (*tx + aimY) / 1.5);
        auto b = util::createNewImage("img/boomerang.png", figure_->x, figure_->y, thrown_);
        b->name = "boomerangThrown";
        std::weak_ptr<engine::ImageObject> weak = b;
        const double homeX = figure_->x, homeY = figure_->y;
        cap1::moveTo(b, {{"x", *tx}, {"y", aimY}, {"rotation", 10 * flight}}, flight, [this, weak, homeX, homeY, flight] {
            cap1::moveTo(weak.lock(), {{"x", homeX}, {"y", homeY}, {"rotation", -10 * flight}}, flight, [this, weak] {
                if (isDestroyed()) return;
                if (figure_ && !figure_->isRemoved()) cap1::playSequence(figure_, "stay");
                if (auto s = weak.lock()) s->removeSelf();
                util::stopEffect();
            });
        });
        if (t == Target::HangingKey) {
            timer(300, [this] {
                keyFalls();
                reply(159);
            });
            timer(1000, [] { util::playSoundEffect("sillyFall"); });
        }
    }

    void laser() {
        useCount_ -= 1000;
        auto ray = cap1::sheetSprite(set_, "img/laser.png", {80, 32, 2, 80, 64}, {cap1::seq("walk", {1, 2}, 50, 0, true)});
        ray->name = "laser";
        ray->x = cage_->x + 40;
        ray->y = cage_->y - 5;
        ray->rotation = -20;
        ray->play();
        cage_->play();
        cap1::playSequence(figure_, "arm");
        auto stick = util::createNewImage("img/bastoneOcchiali.png", figure_->x + 18, figure_->y + 10, set_);
        stick->name = "glassesStickHeld";
        stick->xScale = stick->yScale = 1.8;
        stick->rotation = 90;
        reply(160);
        inventoryAllowed_ = false;
        util::playSoundEffect("laser");
        timer(3500, [] { util::playSoundEffect("metallico"); });
        timer(4000, [this, ray, stick] {
            ray->removeSelf();
            stick->removeSelf();
            cap1::playSequence(figure_, "stay");
            timmy_->toFront();
            play::setFlag(timmy_, "sit", false);
            cap1::playSequence(timmy_, "stay");
            cursor = 76;
            sayNext();
        });
    }

    void listenToArrows() {
        for (const auto& arrow : {walker::tastoLeft(), walker::tastoRight()}) {
            if (!arrow) continue;
            const int id = arrow->addTouchListener([this](const engine::TouchEvent& e) {
                if (e.phase == engine::TouchPhase::Ended && !storyboard::tapEnabled())
                    storyboard::chat(secondPhase_ ? 1636 : 1650);
                return false;  // the arrow still shows its own press
            });
            arrowListeners_.emplace_back(arrow, id);
        }
    }

    void secondPhase() {
        secondPhase_ = true;
        playAmbient("mice", 0.05);
        useCount_ = -1000;
        personaggi::CleanpersonaggiAttivi();
        set_->removeSelf();
        thrown_->removeSelf();
        util::emptyTable(*hotspots);
        storyboard::clean();

        const double cy = engine::centerY(), w = engine::contentWidth();
        const double floor = util::bottom();
        engine::GroupPtr g = newLayer();
        g->name = "timmyRoomUp";
        auto door = util::createClosedDoor(bg, 200, nullptr, g);
        door->obj->name = "door";
        target(door, Target::Door);
        auto hole = util::createNewImage("img/holeInside.png", 20, 0, g);
        hole->name = "hole";
        hole->xScale = -0.5;
        hole->yScale = 0.5;
        util::SetItemYToBottom(hole.get(), bg.get(), -40);
        target(util::makeHotspot(hole), Target::Hole);
        auto gecko = cap1::makeGecko(g, 50, 100);
        util::moveAnimal(gecko);
        target(util::makeHotspot(gecko), Target::Gecko);
        const double doorX = *door->x();
        secondBeam_ = cap1::makeLightBeam(g, doorX - 75, cy);
        secondBeam_->name = "secondBeam";
        target(util::makeHotspot(secondBeam_), Target::SecondBeam);

        auto wall = util::createNewImage("img/muro.png", doorX + 70, cy, g);
        wall->name = "wall";
        auto cabinet = util::createNewImage("img/mobileBottiglie.png", wall->x + 70, floor - 30, g);
        cabinet->name = "cabinet";
        auto stairs = util::createNewImage("img/scaleOspizio.png", w - 100, cy + 10, g);
        stairs->name = "stairs";
        if (cabinet->x >= stairs->x - 150) stairs->x = cabinet->x + 200;

        // The witch goes by, off to the right.
        auto witch = personaggi::createStrega();
        g->insert(witch);
        witch->x = wall->x + 100;
        util::SetItemYToBottom(witch.get(), bg.get(), 0);
        const double witchTo = w + 50;
        personaggi::walkTo(witch, "r", witchTo, (witchTo - witch->x) * 20);

        // Junior walks in under the beam.
        hero = personaggi::createYoungJr();
        g->insert(hero);
        util::SetItemYToBottom(hero.get(), bg.get(), 0);
        setStepSound(false);
        personaggi::makeComingFrom("l", hero, bg, [this] { setStepSound(true); }, doorX - 125, false, 1500);

        give(util::InventarioItem{"corda", 1380, 0, 1.5, 1.5});
    }

    void climb() {
        auto rope = cap1::sheetSprite(secondBeam_->parentShared(), "img/cordaTirata.png", {32, 200, 7, 224, 200},
                                      {cap1::seq("pull", {1, 2, 3, 4, 5, 6, 7}, 2000, 1)});
        rope->name = "rope";
        rope->x = secondBeam_->x;
        rope->y = secondBeam_->y;
        rope->play();
        hero->toFront();
        secondBeam_->toFront();
        util::playSoundEffect("singleWoosh");
        reply(167);
        inventoryAllowed_ = false;  // the pockets are packed away for the climb
        inventario::destroy();
        timer(3000, [this] { leaveTo(cap1::kTopRoom); });
    }

    engine::GroupPtr set_, thrown_;
    ImagePtr shelf_, photo_, sofa_, bedside_, lamp_, smallTable_, candelabrum_, magnet_, key_, anvil_;
    SpritePtr candle_, glow_, chandelier_, cage_, beam_, secondBeam_;
    personaggi::CharacterPtr timmy_, figure_;
    std::vector<std::pair<std::weak_ptr<engine::SpriteObject>, int>> arrowListeners_;
    int pendingReply_ = 0;
    int useCount_ = 0;
    int hintPos_ = 1;
    bool inventoryAllowed_ = true;
    bool secondPhase_ = false;
    bool stickyMade_ = false;
    bool gumChewed_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE("cap1_timmy", Cap1Timmy);
