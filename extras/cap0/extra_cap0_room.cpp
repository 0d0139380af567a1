// The prequel's storeroom, "extra_cap0_room": a pantry cabinet in front of an arch, and in the corner
// a boy chained by the ankle. Tony pushes the cabinet aside and slips through the arch before it
// slides back; Tommy pushes it and sticks in the arch; Timmy finds wire cutters on the floor, frees
// the boy, and everyone pops through the arch at once.
#include <memory>

#include "engine/easing.h"
#include "engine/engine.h"
#include "extras/cap0/cap0.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace cap0 {

using namespace lines;

namespace {

constexpr double kPushMs = 2500, kPush = 100;

// Each turn is a chain of spoken runs and movements: the handlers in script() start a movement
// when a line is done, and the movement's callback starts the next line. The turn is read here but
// not saved; the scene hands the following one on as the "step" parameter when it leaves, to the
// hub after Tony and Tommy, to the basement after Timmy.
class Storeroom : public Room<> {
public:
    Turn turn() const { return turn_; }

protected:
    void buildSet() override {
        // An unset turn plays as Tony's. Junior, Tutti and Boss have no part of their own here and
        // fall to Timmy's in the switches below.
        turn_ = savedTurn().value_or(Turn::Tony);
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/tunnel2.png", cx, cy);
        bg->name = "storeroomBack";
        arch_ = image("img/arco.png", cx, cy + 15);
        arch_->name = "arch";
        cabinet_ = image("img/mobileDispensa.png", arch_->x, arch_->y);
        cabinet_->name = "cabinet";
        // Taken while the cabinet still stands at the arch, since later code moves it. With the
        // arch at x 240 this is 205, and tommyBlockedX_ is 260; tommyPushes() ends at these two
        // places and timmysTurn() starts from them.
        cabinetBlockedX_ = cabinet_->x - 35;
        archSpot_ = util::makeHotspot(arch_->x + 50);
        archSpot_->fields["name"] = "archSpot";
        child_ = character(personaggi::createBambino(), 100, "child", -15, back());
        personaggi::turn(child_);
        child_->alpha = 1;
        chain_ = image("img/catenaPiede.png", child_->x - 13, child_->y + 25);
        chain_->name = "chain";
        chain_->xScale = chain_->yScale = 0.8;
        cutters_ = image("img/tronchesi.png", cx, util::bottom() - 20, front());
        cutters_->name = "cutters";
        cutters_->isVisible = false;
        tony_ = character(personaggi::createTony(), engine::contentWidth() + 50, "tony");
        tommy_ = character(personaggi::createTommy(), tony_->x + 30, "tommy");
        timmy_ = character(personaggi::createYoungTimmy(), tommy_->x + 30, "timmy");
        // Each boy carries the name of the turn after his own, which the leaving code reads back
        // as the "step" to pass on.
        play::setText(tony_, "nextStep", turnName(Turn::Tommy));
        play::setText(tommy_, "nextStep", turnName(Turn::Timmy));
        play::setText(timmy_, "nextStep", turnName(Turn::Tutti));
        tommyBlockedX_ = arch_->x + 20;
        util::endark(back());
        util::createDarkAtmosphere(bg, newLayer());
        util::createLight(newLayer(), "l");
    }

    void addHotspots() override {
        inventario::renewInventario();
        switch (turn_) {
            case Turn::Tony:
                examine(archSpot_, kArch, [this](util::Hotspot&) { tonyPushes(); });
                inventario::addItem(kNelsa.record(), true);
                break;
            case Turn::Tommy: {
                // The spot is disabled before the run starts, so a second tap can't begin it
                // again; the run leads on to kTommyPushes and so to tommyPushes().
                archSpot_->changeScene = [this](util::Hotspot&) {
                    archSpot_->disabled = true;
                    startRun(kTonyBehind);
                };
                addHotspot(archSpot_);
                inventario::addItem(kSnack.record(), true);
                auto spot = util::createSmartItem(
                    -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(tommy_), {-1}, {}, {}, {},
                    kPushingTommy.key, {}, {{kSnack.name, false, kSnackForTommy, [] { util::playSoundEffect("chew", 0); }}});
                spot->disabled = true;
                break;
            }
            default:
                timmysTurn();
                break;
        }
    }

    void script() override {
        endRunAfter(kStoreroomFirst);
        // The run stops being driven by taps here: tonyGoesThrough() clears the board and later
        // sets the cursor itself to kCabinetBack, from where the lines go on to kTonyThroughLast.
        after(kPushed, [this] { tonyGoesThrough(); });
        after(kTonyThroughLast, [this] { leaveTo(kHub, {{"step", play::text(tony_, "nextStep")}}); });
        endRunAfter(kTommyStore);
        after(kTommyPushes, [this] { tommyPushes(); });
        after(kTommyStuckLast, [this] { leaveTo(kHub, {{"step", play::text(tommy_, "nextStep")}}); });
        after(kFloorThing, [this] { cuttersSlideOut(); });
        endRunAfter(kThankYou);
        // The handler has to call sayNext() itself to reach kOnThree, whose own handler sets
        // everyone moving. The sound started here runs on until everyonePops() stops it.
        after(kBoyPushes, [this] {
            util::playSoundEffect("rullo", -1);
            sayNext();
        });
        after(kOnThree, [this] { everyonePops(); });
    }

    personaggi::CharacterPtr createHero() override {
        switch (turn_) {
            case Turn::Tony: return tony_;
            case Turn::Tommy: return tommy_;
            default: return timmy_;
        }
    }
    double heroFloorOffset() const override { return -5; }
    double heroX() const override { return hero ? hero->x : engine::centerX(); }

    // Unlike in the garden, the walk in ends in a spoken run rather than in startWalking(); the
    // player gets control when that run ends.
    void enter() override {
        hero->alpha = 1;
        const int first = turn_ == Turn::Tony ? kStoreroomFirst : turn_ == Turn::Tommy ? kTommyStore : kTimmyStore;
        personaggi::makeComingFrom("r", hero, bg, [this, first] { startRun(first); }, std::nullopt, false);
        util::playOldDoor();
    }

    // Covers leaving while the sound started after kBoyPushes is still running.
    void teardown() override { util::stopEffect(); }

private:
    // Needs bg to be set already, as the height is measured from it. Everyone starts transparent;
    // the callers show whom they need.
    personaggi::CharacterPtr character(personaggi::CharacterPtr c, double x, const char* name, double dy = -5,
                                       engine::GroupPtr group = nullptr) {
        c->name = name;
        (group ? group : front())->insert(c);
        util::SetItemYToBottom(c.get(), bg.get(), dy);
        c->x = x;
        c->alpha = 0;
        return c;
    }

    void stopTalking() {
        clearBoard();
        narration(false);
        cursor = 0;
    }

    // Tony: the cabinet shoved left off the arch.
    void tonyPushes() {
        // The turn is made just when he faces the wrong way, as an unconditional one would set him
        // facing away from the cabinet.
        if (play::text(tony_, "dir") != "l") personaggi::turn(tony_);
        inventario::destroy();
        play::playSequence(tony_, "push2");
        play::setFlag(tony_, "walking");
        util::playSoundEffect("slidingDoor", 0);
        // Both move 100 in 2500 ms, so Tony stays against the cabinet all the way. One callback is
        // enough, since the two tweens end together.
        tween(tony_, {{"x", tony_->x - kPush}}, kPushMs);
        tween(cabinet_, {{"x", cabinet_->x - kPush}}, kPushMs, [this] {
            play::setFlag(tony_, "walking", false);
            play::playSequence(tony_, "stay");
            startRun(kPushed);
        });
    }

    // Through the arch and gone; the cabinet slides back behind him.
    void tonyGoesThrough() {
        stopTalking();
        personaggi::walkTo(tony_, "r", arch_->x, 1000, [this] {
            tween(tony_, {{"y", tony_->y - 30}, {"alpha", 0}}, 500, [this] {
                // stopTalking() turned narration off and set the cursor to 0, so both must be set
                // again before sayNext() can go on from the right line.
                narration(true);
                cursor = kCabinetBack;
                sayNext();
                util::playSoundEffect("slidingDoor", 0);
                // The same 100 back again, which leaves the cabinet over the arch, as Tommy's turn
                // finds it.
                tween(cabinet_, {{"x", cabinet_->x + kPush}}, kPushMs);
            });
        });
    }

    // Tommy: he pushes, and the arch takes him by the hips.
    void tommyPushes() {
        if (play::text(tommy_, "dir") != "r") personaggi::turn(tommy_);
        inventario::destroy();
        play::playSequence(tommy_, "push");
        play::setFlag(tommy_, "walking");
        util::playSoundEffect("slidingDoor", 0);
        // The pushing line is put up first and taps are held after it, so it stays on the board
        // until the cabinet stops; the callback then sets the cursor to kStuck.
        sayNext();
        holdTaps();
        // The cabinet moves 35 where Tony's went 100, so the arch is just partly cleared.
        tween(cabinet_, {{"x", cabinetBlockedX_}}, kPushMs);
        tween(tommy_, {{"x", tommyBlockedX_}}, kPushMs, [this] {
            holdTaps(false);
            stuck(tommy_);
            util::playSoundEffect("tommyAss", 0);
            cursor = kStuck;
            sayNext();
        });
    }

    void stuck(const personaggi::CharacterPtr& c) {
        play::setFlag(c, "walking", false);
        // The sequence below is this prefix with "stay" added, the stuck form of the usual "stay".
        // Both tommyPushes() and timmysTurn() come through here, so Tommy looks the same in either
        // turn.
        play::setText(c, "prefix", "incastrato");
        play::playSequence(c, "incastratostay");
    }

    // Timmy: Tommy corks the arch; the boy, the chain and the cutters under the dust.
    void timmysTurn() {
        // The set is built afresh on each entry, so the end of tommyPushes() is restored by hand:
        // both positions, then the stuck pose.
        cabinet_->x = cabinetBlockedX_;
        tommy_->x = tommyBlockedX_;
        tommy_->alpha = 1;
        personaggi::turn(tommy_);
        stuck(tommy_);
        inventario::addItem(kCard.record(), true);
        // The cutters can be registered now although they are still invisible; cuttersSlideOut()
        // brings them into view.
        takeable(cutters_, kCutters, kCuttersFound);
        const std::vector<util::Reaction> onTommy = {{kCard.name, false, kNotTheSticker, {}},
                                                     {kCutters.name, false, kCutThat, {}}};
        tommySpot_ = util::createSmartItem(-1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(tommy_),
                                           {kStuckTommyLook}, {}, {}, {}, kStuckTommy.key, {}, onTommy);
        // Set before the item is made, so the chain begins uncut even if an earlier game left
        // another state in the record.
        kChain.set(1);
        // The cutters are the one entry marked true, and their use leads to chainCut(). The other
        // items just draw a line in answer.
        chainSpot_ = util::createSmartItem(
            -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(chain_), {kChainLook, kChainLook}, {}, {},
            [this](int, const util::InventarioItem&) { chainCut(); }, kChain.key, {},
            {{kCard.name, false, kNotTheSticker, {}},
             {kNelsa.name, false, kNelsaOnTheCage, {}},
             {kSnack.name, false, kSnackForTommy, {}},
             {kCutters.name, true, kChainCut, [] { util::playSoundEffect("keys", 0); }}});
        // The boy gets a box with its own size instead of one made from his sprite. Cutters used
        // on him give kCutThat and change nothing: the chain has to be the target.
        auto box = util::makeHotspot(child_->x, child_->y - 10);
        box->plainWidth = 40;
        box->plainHeight = 50;
        box->fields["name"] = "chainedBoy";
        childSpot_ = util::createSmartItem(-1, [this](int id) { say(id); }, *hotspots, box, {kChainedBoy}, {}, {}, {},
                                           kChainedChild.key, {},
                                           {{kCard.name, false, kNotTheSticker, {}},
                                            {kNelsa.name, false, kNelsaOnTheCage, {}},
                                            {kSnack.name, false, kSnackForTommy, {}},
                                            {kCutters.name, false, kCutThat, {}}});
    }

    void cuttersSlideOut() {
        // Ending the run first gives the player control, needed to pick the cutters up.
        endRun();
        util::playSoundEffect("slip", 0, 0.25);
        cutters_->isVisible = true;
        // They slide to 50 left of wherever Timmy stands, slowing towards the end.
        tween(cutters_, {{"x", timmy_->x - 50}}, 1000, {}, engine::easing::outCubic);
    }

    // The chain falls from the boy's ankle; the way through the arch is the only thing left.
    void chainCut() {
        for (const auto& s : {chainSpot_, childSpot_, tommySpot_})
            if (s) s->disabled = true;
        // In Timmy's turn the arch is not in play until now, so nobody can leave before the boy is
        // free.
        archSpot_->changeScene = [this](util::Hotspot&) { walkOut(); };
        addHotspot(archSpot_);
        chain_->rotation = 180;
        chain_->x -= 15;
        narration(true);
        // The cursor is set without sayNext(), because the cutters' own line, kChainCut, comes
        // first; the thanks follow as the next line, and the run then ends so that the arch can be
        // tapped.
        cursor = kThankYou;
    }

    void walkOut() {
        archSpot_->disabled = true;
        inventario::destroy();
        // The boy was placed in the back group with an offset of -15, the others in front with -5.
        // He takes Timmy's height and moves to the front group so that they stand on one level.
        child_->y = timmy_->y;
        front()->insert(child_);
        if (play::text(timmy_, "dir") != "l") personaggi::turn(timmy_);
        // The time grows with Tommy's x: at 260 the boy walks to 230 in 2600 ms.
        personaggi::walkTo(child_, "r", tommy_->x - 30, tommy_->x * 10, [this] { startRun(kBoyPushes); });
    }

    void everyonePops() {
        stopTalking();
        // Tony has been transparent at the right edge since buildSet(); he is set behind Tommy
        // here to join in the push.
        tony_->x = tommy_->x - 15;
        tony_->y = timmy_->y;
        tony_->alpha = 1;
        const double w = engine::contentWidth();
        for (const auto& c : {timmy_, tommy_, tony_, child_}) tween(c, {{"x", w}, {"rotation", 1900}}, 1500);
        util::stopEffect();
        util::playSoundEffect("stappo", 0);
        // The tweens last 1500 ms, so half a second passes after they end before the scene is left
        // with the step for all four.
        timer(2000, [this] { leaveTo(kBasement, {{"step", play::text(timmy_, "nextStep")}}); });
    }

    Turn turn_ = Turn::Tony;
    std::shared_ptr<engine::ImageObject> arch_, cabinet_, chain_, cutters_;
    personaggi::CharacterPtr child_, tony_, tommy_, timmy_;
    util::HotspotPtr archSpot_, tommySpot_, chainSpot_, childSpot_;
    double cabinetBlockedX_ = 0, tommyBlockedX_ = 0;
};

}  // namespace

}  // namespace cap0

BRINDLEMOOR_SCENE(cap0::kStoreroom.name, cap0::Storeroom);
