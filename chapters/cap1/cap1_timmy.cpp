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

#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_props.h"
#include "chapters/cap1/cap1_timmy.h"
#include "play/fields.h"
#include "play/inventario.h"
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

// These names go into each hotspot's "name" field. The switch has no default, so a compiler can
// warn when a new Target is left out; the empty string after it covers a value outside the enum.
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

// Read by decide() as its last test but one, so a drop with an effect of its own, such as the
// stick on the hanging key, is settled before distance counts.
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

using namespace cap1::lines;

// The stick keeps its reach in all three forms: plain, with gum on it, and with the glasses stuck
// to it.
bool isStick(const std::string& item) {
    return cap1::kStick.is(item) || cap1::kStickyStick.is(item) || cap1::kGlassesStick.is(item);
}

}  // namespace

// Picks the outcome of a drop and changes nothing itself; use() carries it out. The tests run from
// the particular to the general and the first match wins, so their order is part of the rules:
// moving the distance test up, for instance, would put the hanging key out of the stick's reach.
Outcome decide(Target target, const std::string& item, bool secondPhase) {
    if (target == Target::Cage) {
        // Built once, on the first call, and looked up by item name. The anchor's 3 is an
        // achievement number, which use() unlocks along with the reply.
        static const std::map<std::string, Outcome> cage = {
            {cap1::kBoomerang.name, {Effect::Reply, kBarsTooClose}},
            {cap1::kGlasses.name, {Effect::Reply, kTimmySeesTheCage}},
            {cap1::kToolbox.name, {Effect::Reply, kMagnetStoleATool}},
            {cap1::kKeys.name, {Effect::Reply, kMagnetYankedTheKeys}},
            {cap1::kAnchor.name, {Effect::Reply, kDropAnchor, 3}},
            {cap1::kGum.name, {Effect::Reply, kGumOnCage}},
            {cap1::kJellyBeans.name, {Effect::Reply, kNotAHamster}},
            {cap1::kChewedGum.name, {Effect::Reply, kGumOnTheCageGross}},
            {cap1::kStick.name, {Effect::Reply, kStickDoesNotBend}},
            {cap1::kStickyStick.name, {Effect::Reply, kStickDoesNotBend}},
            {cap1::kGlassesStick.name, {Effect::Reply, kStickDoesNotBend}},
        };
        // A thing that is not in the table falls through to the general rules: the rope dropped on
        // the cage ends at kNoEffect. The boomerang is in the table, so at the cage it gets a
        // reply and is not thrown.
        if (auto it = cage.find(item); it != cage.end()) return it->second;
    }
    // Stands ahead of the item tests, so whatever is dropped on the gecko gets the joke.
    if (target == Target::Gecko) return {Effect::GeckoJoke, kGeckoJoke};
    if (target == Target::SecondBeam && cap1::kRope.is(item)) return {Effect::NinjaRope, kTieTheAnchor};
    // Other things fall through: in the first phase a boomerang dropped on the figure is still
    // thrown, and chewed gum gets kNoEffect.
    if (target == Target::HoleFigure) {
        if (cap1::kJellyBeans.is(item)) return {Effect::JellyBean};
        if (cap1::kGum.is(item)) return {Effect::ChewGum, kChomp};
        if (cap1::kGlasses.is(item)) return {Effect::Reply, kNotWearingTonysGlasses};
    }
    // In the second phase the hole figure is gone, and a boomerang only gets the usual reply.
    if (!secondPhase && cap1::kBoomerang.is(item)) return {Effect::Boomerang};
    if (target == Target::Anvil && isStick(item)) return {Effect::AnvilSwings, kStopPokingTheAnvil};
    // Has to come before isTooFar(), which lists the hanging key as well.
    if (target == Target::HangingKey && isStick(item)) return {Effect::KeyFalls, kKeyFell};
    if (target == Target::Beam && cap1::kGlassesStick.is(item)) return {Effect::Laser, kLaser};
    if (target == Target::SecondBeam && cap1::kNinjaRope.is(item)) return {Effect::Climb, kRopeCaught};
    if (isTooFar(target)) return {Effect::Reply, play::lines::kOutOfReach};
    return {Effect::Reply, play::lines::kNoEffect};
}

}  // namespace cap1::timmy

namespace {

using namespace cap1::lines;
using cap1::timmy::Effect;
using cap1::timmy::Outcome;
using cap1::timmy::Target;
using ImagePtr = std::shared_ptr<engine::ImageObject>;
using SpritePtr = std::shared_ptr<engine::SpriteObject>;

// The pockets on entry, in order.
constexpr const play::Item* kStartingItems[] = {&cap1::kGlasses, &cap1::kBoomerang, &cap1::kToolbox, &cap1::kAnchor,
                                                &cap1::kGum,     &cap1::kJellyBeans, &cap1::kKeys,    &cap1::kBigStick};

// The tools the magnet can snatch out of the toolbox (pictures only).
constexpr std::array<const char*, 4> kTools = {"tronchesi", "cannello", "trapano", "seghetto"};

// A mini-game of drops: Junior cannot walk, and every drop gets a reply that keeps the pockets
// shut until its tap.
class Cap1Timmy : public cap1::Room<play::MiniGame> {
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
        bg = image("img/holeBg.png", cx, cy);
        bg->name = "timmyRoomBg";
        // The backdrop's y is its middle, so half its height up is its top edge; the shelf hangs
        // 50 below that.
        const double bgTop = bg->y - bg->height() / 2;

        // Everything of the first phase lies in one group, cleared when the set changes.
        set_ = newLayer();
        set_->name = "timmyRoomSet";
        shelf_ = onSet("img/mensola.png", 250, bgTop + 50, "shelf");
        shelf_->setFillColor(0.5);

        chandelier_ = util::createLampadario("off", cx + 100, set_, bg);
        chandelier_->name = "chandelier";
        chandelier_->play();
        photo_ = onSet("img/fotina.png", cx, cy, "photo");
        photo_->xScale = photo_->yScale = 0.5;
        sofa_ = onSet("img/divano.png", cx, 0, "sofa");
        util::SetItemYToBottom(sofa_.get(), bg.get(), 0);
        sofa_->setFillColor(0.2);
        sofa_->xScale = sofa_->yScale = 0.8;
        bedside_ = onSet("img/comodino.png", sofa_->x + 80, 0, "bedsideTable");
        util::SetItemYToBottom(bedside_.get(), bg.get(), 5);
        bedside_->xScale = bedside_->yScale = 0.5;
        bedside_->setFillColor(0.3);
        // Reads the bedside table's y, so the table must already have been set on the floor.
        lamp_ = onSet("img/lampada.png", bedside_->x, bedside_->y - 30, "lamp");
        lamp_->setFillColor(0.3);
        smallTable_ = onSet("img/tavolino.png", w - 70, floor - 32, "smallTable");
        candelabrum_ = onSet("img/candelabro.png", smallTable_->x, floor - 72, "candelabrum");
        candelabrum_->setFillColor(0.5);

        candle_ = sprite("img/candela.png", {engine::seq("walk", {1, 2}, 300)}, shelf_->x - 30, shelf_->y - 9, set_);
        candle_->name = "candle";
        candle_->play();
        glow_ = cap1::makeGlow(set_, candle_->x, candle_->y, 0.1);
        magnet_ = onSet("img/magnet.png", candle_->x + 50, candle_->y, "magnet");

        timmy_ = personaggi::createYoungTimmy();
        set_->insert(timmy_);
        // The whole left side is measured from this x of 50: the key hangs at 10, the anvil at 45,
        // the cage stands at 50, the figure at 90 and the beam falls at 150. Moving Timmy moves
        // them all.
        timmy_->x = 50;
        util::SetItemYToBottom(timmy_.get(), bg.get(), 2);
        play::playSequence(timmy_, "cry");

        key_ = onSet("img/key.png", timmy_->x - 40, timmy_->y - 80, "hangingKey");
        anvil_ = onSet("img/incudine.png", timmy_->x - 5, 0, "anvil");
        // With the anchor at the top, y is the anvil's upper edge. One anvil height above the
        // backdrop's middle puts its lower edge on that middle. throwBoomerang() allows for this
        // anchor when it aims.
        anvil_->anchorY = 0;
        anvil_->y = bg->y - anvil_->height();

        // A single run of six frames, left standing on entry; laser() plays it to melt the cage.
        cage_ = sprite("img/cage.png", {engine::seq("fall", engine::range(1, 6), 5000, 1)}, timmy_->x, 0, set_);
        cage_->name = "cage";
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
        // Made from a bare point and not from the beam's picture, so the area that takes drops is
        // given by hand: 40 wide and 200 high.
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

        // Emptied before filling, so that things carried in from other rooms do not mix with the
        // eight.
        inventario::renewInventario();
        for (const play::Item* item : kStartingItems) inventario::addItem(item->record(), true);
    }

    // The first phase has no walking hero: figure_ stands in for Junior, and hero stays null until
    // secondPhase() makes him. Code that can run before then must use figure_.
    personaggi::CharacterPtr createHero() override { return nullptr; }

    void script() override {
        before(kTimmySeesJunior, [this] {
            personaggi::turn(timmy_);
            // laser() clears this flag again when Timmy gets up.
            play::setFlag(timmy_, "sit");
            play::playSequence(timmy_, "sit");
        });
        // The gecko joke's drum roll.
        after(kGeckoJoke, [this] {
            util::playSoundEffect("badumtish");
            cursor = 0;
            clearBoard();
        });
        // The line stays up until the next tap; the pockets and the arrows answer from now.
        after(kPocketsPlan, [this] {
            cursor = 0;
            inventario::enableButton();
            listenToArrows();
        });
        // The pockets have been shut since laser(). The flag must go back to true here, or the
        // next reply() would close them and its tap would not open them again.
        after(kTimmyRunsOff, [this] {
            secondPhase();
            cursor = 0;
            inventoryAllowed_ = true;
            inventario::enableButton();
            util::playWalkSound(10);
        });
    }

    void enter() override {
        startRun(kTimmySniffs);
        blockAction();
        util::playSoundEffect("pianoHit", 0);  // once (no count would be heard twice)
    }

    // No hotspots for the action button here.
    void searchFocus() override {}
    // There is nobody to set walking: the first phase has no hero, and secondPhase() brings hers
    // in with a callback that just turns the step sound back on.
    void startWalking() override {}

    // Shows a hint once use() has counted more than five drops, so on the sixth from zero, and
    // starts counting anew. A count pushed down to -1000 would need 1006 drops, which in practice
    // keeps the hints quiet.
    void everyFrame() override {
        if (useCount_ <= 5) return;
        useCount_ = 0;
        // Until the gum is chewed the position stays at 1. After that it goes 2, 3, 2, 3 and so
        // on, so the first hint does not come back. It must stay within 1 to 3, as kHints is read
        // at one less.
        if (gumChewed_) hintPos_ = hintPos_ >= 3 ? 2 : hintPos_ + 1;
        util::showHint(conversation::getStory(kHints[static_cast<size_t>(hintPos_ - 1)]));
    }

    // Runs the clean-up for both phases: the crawling gecko is stopped along with any other moving
    // animal, and nothing gathered here goes on to the next room.
    void endGame() override {
        util::stopAnimals();
        inventario::renewInventario();
    }

private:
    ImagePtr onSet(const std::string& path, double x, double y, const std::string& name) {
        auto img = image(path, x, y, set_);
        img->name = name;
        return img;
    }

    // Ties a hotspot to its Target: the name is for lookup, while the drop handler carries the
    // enum value itself, so use() does not have to read the name back.
    util::HotspotPtr target(util::HotspotPtr h, Target t) {
        h->fields["name"] = cap1::timmy::targetName(t);
        h->useWith = [this, t](const util::InventarioItem& item, util::Hotspot& on) { return use(item, on, t); };
        return addHotspot(std::move(h));
    }

    // A reply: the pockets closed until the tap that clears it, then the line.
    void reply(int id) {
        inventario::disableButton();
        say(id);
        onNextTap([this] {
            // The flag is read when the tap comes, not when the reply is made, so laser() and
            // climb() can still lower it after calling reply() and keep the pockets shut.
            if (inventoryAllowed_) inventario::enableButton();
            return sayPendingReply();
        });
    }

    // A second reply waiting for the tap after the first (the sticky stick, the glasses stick).
    bool sayPendingReply() {
        if (pendingReply_ <= 0) return false;
        // The waiting id is cleared before it is spoken, so the tap that ends this second reply
        // finds 0 and does not say it again.
        reply(std::exchange(pendingReply_, 0));
        // reply() has just closed the pockets; they are opened again at once, so this second line
        // does not hold them shut as a first one does.
        if (inventoryAllowed_) inventario::enableButton();
        return true;
    }

    void give(const play::Item& item) { inventario::addItem(item.record(), true); }
    // Goes by name, so the item does not have to be the one that was dropped: making the glasses
    // stick takes the glasses too.
    void take(const play::Item& item) { inventario::removeItemFromInventarioByName(item.name); }

    // Handles one drop in a fixed order: count it, make any new stick, let the magnet snatch, then
    // ask decide() and act on the outcome. Making a stick does not replace the normal reply: its
    // own line waits in pendingReply_. Chewed gum dropped on the sofa, say, first gets kNoEffect
    // and then kStickyStickMade.
    bool use(const util::InventarioItem& item, util::Hotspot& on, Target t) {
        ++useCount_;
        const std::string& name = item.name;
        // The target plays no part here: the sticky stick becomes the glasses stick wherever it is
        // dropped.
        if (cap1::kStickyStick.is(name)) {
            pendingReply_ = kGlassesStickMade;
            give(cap1::kGlassesStick);
            take(cap1::kStickyStick);
            take(cap1::kGlasses);
            // Brings the hints back after ChewGum has muted them: from 3, the third drop after
            // this one makes 6 and shows a hint.
            useCount_ = 3;
        } else if (cap1::kChewedGum.is(name) && !stickyMade_) {
            // The chewed gum stays in the pockets, so this flag keeps a later drop of it from
            // giving a second sticky stick.
            stickyMade_ = true;
            give(cap1::kStickyStick);
            take(cap1::kStick);
            pendingReply_ = kStickyStickMade;
        }
        // Just a show beside the reply: neither the keys nor the toolbox is taken out of the
        // pockets.
        if (t == Target::Cage && (cap1::kKeys.is(name) || cap1::kToolbox.is(name))) magnetSnatches(name);

        const Outcome o = cap1::timmy::decide(t, name, secondPhase_);
        switch (o.effect) {
            case Effect::Reply: reply(o.reply); break;
            case Effect::GeckoJoke:
                // Spoken as a scripted line and not through reply(), so that the hook on
                // kGeckoJoke follows it; the pockets are not closed for it.
                cursor = o.reply;
                sayNext();
                break;
            case Effect::NinjaRope:
                give(cap1::kNinjaRope);
                take(cap1::kAnchor);
                take(cap1::kRope);
                // Set before reply(), whose tap handler then finds it and says it as the second
                // line.
                pendingReply_ = kNinjaRopeMade;
                reply(o.reply);
                break;
            case Effect::JellyBean: {
                // Draws one of three ids counted up from kEarwaxBean, so the three flavour lines
                // must keep consecutive ids, with kStrawberryBean among them. The beans are not
                // used up.
                const int flavour = kEarwaxBean + engine::eng().randomInt(0, 2);
                if (flavour == kStrawberryBean) {
                    // The count is kept on the figure, which is made anew on each visit. The first
                    // strawberry unlocks key 1, the second key 2, and later ones nothing.
                    const double taste = play::number(figure_, "taste") + 1;
                    play::setNumber(figure_, "taste", taste);
                    if (taste == 1) achievements::unlock(achievements::keyAt(1));
                    if (taste == 2) achievements::unlock(achievements::keyAt(2));
                }
                reply(flavour);
                break;
            }
            case Effect::ChewGum:
                give(cap1::kChewedGum);
                take(cap1::kGum);
                reply(o.reply);
                util::playSoundEffect("chew");
                gumChewed_ = true;
                // Mutes the hints until the sticky stick is used, which sets the count to 3.
                useCount_ = -1000;
                break;
            // No line goes with a throw, except at the hanging key, and the boomerang stays in the
            // pockets.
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
        // In decide(), the anchor on the cage is the one outcome that names an achievement.
        if (o.achievement > 0) achievements::unlock(achievements::keyAt(o.achievement));
        // A reply made while another waits: the waiting one comes first on the next tap.
        if (pendingReply_ > 0) onNextTap([this] { return sayPendingReply(); });
        return false;  // the room takes items away by name itself
    }

    // The magnet on the shelf pulls the keys, or a tool out of the box, out of Junior's hand.
    void magnetSnatches(const std::string& item) {
        std::string path = "img/key.png";
        if (cap1::kToolbox.is(item)) {
            const char* tool = kTools[static_cast<size_t>(engine::eng().randomInt(0, 3))];
            path = std::string("img/") + tool + ".png";
        }
        auto pic = image(path, figure_->x, figure_->y, thrown_);
        pic->name = "snatched";
        // Flies from the figure to the magnet with a random spin of up to about five and a half
        // turns. The picture is not removed on arrival: it sticks there until secondPhase() clears
        // the layer, and repeated snatches pile up.
        tween(pic, {{"x", magnet_->x}, {"y", magnet_->y}, {"rotation", double(engine::eng().randomInt(1, 2000))}}, 300);
        util::playSoundEffect("magnet", 1, 0.25);
    }

    // Shared by the stick and the boomerang. Repeating it does no harm: the key is already at y
    // 1000 and turned by 270, so nothing moves.
    void keyFalls() { tween(key_, {{"y", 1000}, {"rotation", 270}}, 2000); }

    void throwBoomerang(const util::Hotspot& on, Target t) {
        const auto tx = on.x(), ty = on.y();
        // A hotspot without a position gives nothing to aim at, so the throw is dropped before any
        // sound or picture starts.
        if (!tx || !ty) return;
        play::playSequence(figure_, "arm");
        util::playSoundEffect("whoosh", -1);
        // A target anchored at its top, like the anvil, would be hit on its upper edge; half its
        // height brings the aim to the middle. An unknown height adds 0.
        const double aimY = *ty + (on.anchorY() == 0 ? on.height().value_or(0) / 2 : 0);
        // Time for one way, from the target's x and y added together. A target at 400, 200 takes
        // 600 / 1.5 = 400 ms; one at 250, 50 would take 200 and is held to 300. The spin grows
        // with the time, so it turns equally fast on short and long throws.
        const double flight = std::max(300.0, (*tx + aimY) / 1.5);
        auto b = image("img/boomerang.png", figure_->x, figure_->y, thrown_);
        b->name = "boomerangThrown";
        // Held weakly, as the room may clear the thrown layer while the boomerang is in the air;
        // the figure is checked for the same reason before its pose is reset.
        std::weak_ptr<engine::ImageObject> weak = b;
        const double homeX = figure_->x, homeY = figure_->y;
        tween(b, {{"x", *tx}, {"y", aimY}, {"rotation", 10 * flight}}, flight, [this, weak, homeX, homeY, flight] {
            tween(weak.lock(), {{"x", homeX}, {"y", homeY}, {"rotation", -10 * flight}}, flight, [this, weak] {
                if (figure_ && !figure_->isRemoved()) play::playSequence(figure_, "stay");
                if (auto s = weak.lock()) s->removeSelf();
                util::stopEffect();
            });
        });
        if (t == Target::HangingKey) {
            // Matches the shortest flight: the key hangs at x 10, so while its y is 440 or less
            // the boomerang arrives after the same 300 ms.
            timer(300, [this] {
                keyFalls();
                reply(kKeyFell);
            });
            timer(1000, [] { util::playSoundEffect("sillyFall"); });
        }
    }

    // Plays the melting of the cage. The ray and the held stick are put up with the pockets
    // locked, and at 4 seconds a timer clears them, frees Timmy and starts the lines from
    // kCageMelted. The hook on kTimmyRunsOff later in the script then changes the set.
    void laser() {
        useCount_ -= 1000;
        auto ray = sprite("img/laser.png", {engine::bounce("walk", {1, 2}, 50)}, cage_->x + 40, cage_->y - 5, set_);
        ray->name = "laser";
        ray->rotation = -20;
        ray->play();
        cage_->play();
        play::playSequence(figure_, "arm");
        auto stick = image("img/bastoneOcchiali.png", figure_->x + 18, figure_->y + 10, set_);
        stick->name = "glassesStickHeld";
        stick->xScale = stick->yScale = 1.8;
        stick->rotation = 90;
        reply(kLaser);
        // Stays false past the tap on this reply, so nothing can be dropped while the cage melts
        // and the lines after it run.
        inventoryAllowed_ = false;
        util::playSoundEffect("laser");
        timer(3500, [] { util::playSoundEffect("metallico"); });
        timer(4000, [this, ray, stick] {
            ray->removeSelf();
            stick->removeSelf();
            play::playSequence(figure_, "stay");
            // The cage was put into the set after Timmy and covers him; he is brought forward to
            // step out of it.
            timmy_->toFront();
            play::setFlag(timmy_, "sit", false);
            play::playSequence(timmy_, "stay");
            cursor = kCageMelted;
            sayNext();
        });
    }

    // An arrow pressed while no line is up: Junior says why he cannot walk.
    void listenToArrows() {
        for (const auto& arrow : {walker::tastoLeft(), walker::tastoRight()}) {
            listenTouch(arrow, [this](const engine::TouchEvent& e) {
                // Asked at each press, so one listener serves both phases. The check for a line on
                // the board keeps an arrow from talking over one that is still up.
                if (e.phase == engine::TouchPhase::Ended && !lineOnBoard()) say(secondPhase_ ? kNoWalkingUp : kNoWalkingInWall);
                return false;  // the arrow still shows its own press
            });
        }
    }

    // Swaps the whole set within the same scene. The old characters, layers and hotspots go first,
    // so that no drop can reach a target of the first phase; then the new layer is built and its
    // own targets are added. Members such as figure_ and cage_ still point at removed objects
    // afterwards and must not be used as if they were on show.
    void secondPhase() {
        secondPhase_ = true;
        playAmbient("mice", 0.05);
        // Keeps the hints quiet from here on, as they belong to the first phase's puzzle.
        useCount_ = -1000;
        personaggi::CleanpersonaggiAttivi();
        set_->removeSelf();
        thrown_->removeSelf();
        util::emptyTable(*hotspots);
        clearBoard();

        const double cy = engine::centerY(), w = engine::contentWidth();
        const double floor = util::bottom();
        engine::GroupPtr g = newLayer();
        g->name = "timmyRoomUp";
        auto door = util::createClosedDoor(bg, 200, nullptr, g);
        door->obj->name = "door";
        target(door, Target::Door);
        auto hole = image("img/holeInside.png", 20, 0, g);
        hole->name = "hole";
        hole->xScale = -0.5;
        hole->yScale = 0.5;
        util::SetItemYToBottom(hole.get(), bg.get(), -40);
        target(util::makeHotspot(hole), Target::Hole);
        auto gecko = cap1::makeGecko(g, 50, 100);
        util::moveAnimal(gecko);
        target(util::makeHotspot(gecko), Target::Gecko);
        // The door fixes the rest: the beam falls 75 to its left, the wall stands 70 to its right,
        // and Junior stops 125 to its left, 50 short of the beam's middle.
        const double doorX = *door->x();
        secondBeam_ = cap1::makeLightBeam(g, doorX - 75, cy);
        // Replaces the name that makeLightBeam() gives to every beam.
        secondBeam_->name = "secondBeam";
        target(util::makeHotspot(secondBeam_), Target::SecondBeam);

        auto wall = image("img/muro.png", doorX + 70, cy, g);
        wall->name = "wall";
        auto cabinet = image("img/mobileBottiglie.png", wall->x + 70, floor - 30, g);
        cabinet->name = "cabinet";
        auto stairs = image("img/scaleOspizio.png", w - 100, cy + 10, g);
        stairs->name = "stairs";
        // Keeps the stairs clear of the cabinet on a narrow canvas. With a width of 480 the stairs
        // start at 380; a cabinet at 250 is past 230, so they move to 450, while one at 200 leaves
        // them alone.
        if (cabinet->x >= stairs->x - 150) stairs->x = cabinet->x + 200;

        // The witch goes by, off to the right.
        auto witch = personaggi::createStrega();
        g->insert(witch);
        witch->x = wall->x + 100;
        util::SetItemYToBottom(witch.get(), bg.get(), 0);
        const double witchTo = w + 50;
        // The time grows with the distance, 20 for each unit, so the witch keeps the same pace on
        // a wider canvas.
        personaggi::walkTo(witch, "r", witchTo, (witchTo - witch->x) * 20);

        // Junior walks in under the beam.
        hero = personaggi::createYoungJr();
        g->insert(hero);
        util::SetItemYToBottom(hero.get(), bg.get(), 0);
        setStepSound(false);
        personaggi::makeComingFrom("l", hero, bg, [this] { setStepSound(true); }, doorX - 125, false, 1500);

        // The pockets are not renewed between the phases, so the anchor from the start is still
        // there for the rope to be tied to.
        give(cap1::kRope);
    }

    void climb() {
        auto rope = sprite("img/cordaTirata.png", {engine::seq("pull", engine::range(1, 7), 2000, 1)}, secondBeam_->x,
                           secondBeam_->y, secondBeam_->parentShared());
        rope->name = "rope";
        rope->play();
        hero->toFront();
        secondBeam_->toFront();
        util::playSoundEffect("singleWoosh");
        reply(kRopeCaught);
        // Must be false before the tap on the reply comes, or its handler would try to open
        // pockets that have been destroyed.
        inventoryAllowed_ = false;  // the pockets are packed away for the climb
        inventario::destroy();
        // Leaves time for the rope's single 2000 ms pull to finish before the room changes.
        timer(3000, [this] { leaveTo(cap1::kTopRoom); });
    }

    engine::GroupPtr set_, thrown_;
    ImagePtr shelf_, photo_, sofa_, bedside_, lamp_, smallTable_, candelabrum_, magnet_, key_, anvil_;
    SpritePtr candle_, glow_, chandelier_, cage_, beam_, secondBeam_;
    personaggi::CharacterPtr timmy_, figure_;
    // The line id to say after the current reply; 0 means none, so a waiting line needs an id
    // above 0.
    int pendingReply_ = 0;
    // Drops since the last hint; far below zero it serves as a mute.
    int useCount_ = 0;
    int hintPos_ = 1;
    bool inventoryAllowed_ = true;
    bool secondPhase_ = false;
    bool stickyMade_ = false;
    bool gumChewed_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap1::kTimmyRoom.name, Cap1Timmy);
