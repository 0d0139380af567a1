// The prequel's basement, "extra_cap0_scantinato": the cellar under the villa, with an iron door to
// the storeroom, five floor buttons and five cages hanging over them. Junior reaches for the key on
// the last button and is caged; Tony gets the key from him and opens the door; Tommy and Timmy only
// talk to him on their way through; then the four come tumbling back out of the door together and
// must be caught under the other four cages on purpose, which lifts all five.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "extras/cap0/cap0.h"
#include "extras/cap0/cap0_cages.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_saved.h"

namespace cap0 {

using namespace lines;

namespace {

// Runs one cellar room whose content depends on whose turn is saved. buildSet picks the turn and
// creates the full cast hidden, addHotspots and script wire up what that turn can click and hear,
// and enter shows the right figures and starts their lines. everyFrame then turns walkers'
// positions into pressed buttons and, once gameOn_ is set, into dropped cages. The down flags of
// the cages link catchUnder to allDown, which ends the puzzle. Shared walker limits and sound
// channels are put back in teardown.
constexpr double kCageDropMs = 300, kCagesRiseMs = 3000, kFadeMs = 1500;
constexpr int kFirstButtonChannel = 11;

// The scene is built around turn_, which buildSet settles before the rest reads it. The public
// getters only report state and change nothing.
class Basement : public Room<> {
public:
    Turn turn() const { return turn_; }
    bool cageGameOn() const { return gameOn_; }
    bool cageDown(int i) const { return cages_[i].down; }
    const personaggi::CharacterPtr& junior() const { return junior_; }

protected:
    void buildSet() override {
        // A valid step parameter is saved first and then read back with the saved turn, so it wins
        // over an older save. An unknown name is ignored, and with nothing saved the room starts
        // on Junior's turn.
        if (auto step = textParam("step"); step && turnNamed(*step)) saveTurn(*turnNamed(*step));
        turn_ = savedTurn().value_or(Turn::Junior);
        const double w = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/tunnel2.png", cx, cy);
        bg->name = "basementBack";
        door_ = util::createClosedDoor(bg, cages::buttonX(cages::kDoorSlot, w), hotspots.get(), back());
        door_->obj->name = "ironDoor";
        util::SetItemYToBottom(door_->obj.get(), bg.get(), -18);
        door_->makeSound = [] { util::playDoorClosed(); };
        // The black opening and the loose leaf sit exactly where the closed door is, hidden until
        // everyoneTumblesOut swaps them in for it.
        doorway_ = image("img/doorOpenedBlack.png", door_->obj->x, door_->obj->y);
        doorway_->name = "doorway";
        doorway_->isVisible = false;
        leaf_ = image("img/portaSenzaStipiti.png", door_->obj->x, door_->obj->y);
        leaf_->name = "doorLeaf";
        leaf_->setFillColor(0.5, 0.5, 0.5);
        leaf_->isVisible = false;
        for (int i = 0; i < cages::kButtons; ++i) {
            buttons_[i].sprite = util::createbottone2(cages::buttonX(i, w), util::bottom() - 10, back());
            buttons_[i].sprite->name = "floorButton" + std::to_string(i + 1);
            showRaised(i);
        }
        key_ = image("img/key.png", cages::buttonX(cages::kButtons - 1, w), cy + 50);
        key_->name = "key";
        key_->isVisible = false;
        // The cast is created on every turn, transparent, so later code can use these pointers
        // without null checks. Four of them queue beyond the right edge: on a 480 wide screen
        // Junior stands at 530, Tony at 560, Tommy at 590 and Timmy at 620.
        child_ = character(personaggi::createBambino(), cx - 20, "child");
        junior_ = character(personaggi::createYoungJr(), w + 50, "junior");
        tony_ = character(personaggi::createTony(), junior_->x + 30, "tony");
        tommy_ = character(personaggi::createTommy(), tony_->x + 30, "tommy");
        timmy_ = character(personaggi::createYoungTimmy(), tommy_->x + 30, "timmy");
        // The step to hand over travels as a text field on the figure; the kCaught handler reads
        // it back when it fades to the hub.
        play::setText(junior_, "nextStep", turnName(Turn::Tony));
        for (int i = 0; i < cages::kButtons; ++i) {
            // A raised cage has y 0 and a lowered one has y at the screen centre. Its x comes from
            // the same buttonX call as its button, which the exact comparison in everyFrame
            // depends on.
            cages_[i].img = image("img/cage2.png", cages::buttonX(i, w), 0, front());
            cages_[i].img->name = "cage" + std::to_string(i + 1);
        }
        util::endark(back());
        util::endark(front());
        util::createDarkAtmosphere(bg, newLayer());
        lightLayer_ = newLayer();
        util::createLight(lightLayer_, "l");
        // The limit is shared by the walker code, so it starts from the default here and only
        // limitRight narrows it for this room.
        walker::limitR() = walker::defaultLimitR();
    }

    void addHotspots() override {
        switch (turn_) {
            case Turn::Junior:
                break;
            case Turn::Tony:
                // The box is a 100 by 100 area whose position is taken 30 to the left of the last
                // cage. It exists on Tony's turn alone, so cageTalk must not be called on another.
                cageBox_ = util::makeHotspot(cageX() - 30, engine::centerY());
                cageBox_->plainWidth = cageBox_->plainHeight = 100;
                cageBox_->fields["name"] = "juniorsCage";
                util::createSmartItem(
                    -1, [this](int id) { say(id); }, *hotspots, cageBox_, {-1}, {}, [this](util::Hotspot&) { cageTalk(); },
                    {}, kJuniorsCage.key, {}, {{kNelsa.name, false, kNelsaOnTheCage, {}}});
                // The plain door from buildSet leaves the hotspot list before door_ is replaced by
                // an item that can answer to the key.
                removeHotspot(door_, true);
                // The door's saved value is put at 1 before its key is given to the new item, so
                // every visit on Tony's turn begins from the same value.
                kIronDoor.set(1);
                door_ = util::createSmartItem(
                    -1, [this](int id) { say(id); }, *hotspots, door_, {kDoorLocked, kDoorOpens},
                    {}, {}, [this](int, const util::InventarioItem&) { doorOpened(); }, kIronDoor.key, {},
                    {{kKey.name, true, kDoorOpens, [] { util::playSoundEffect("doorOpened", 0); }}});
                // The thud belongs to the locked door. Once doorOpened has moved the index to
                // kDoorOpens, this function stays silent.
                door_->makeSound = [this] {
                    if (door_ && door_->index == kDoorLocked) util::playDoorClosed();
                };
                break;
            default:
                break;
        }
    }

    void script() override {
        // Junior's turn.
        after(kCellarSecond, [this] { endRun(); });
        // Talking is shut down before the fade, and the step is read when the line ends, not when
        // the script is wired.
        after(kCaught, [this] {
            stopTalking();
            fadeOutTo(kHub, kFadeMs, {{"step", play::text(junior_, "nextStep")}});
        });
        // Tony's.
        before(kSlam, [this] { lightsOut(); });
        endRunAfter(kTonyCellarLast);
        // The key goes into the inventory before the run ends, so Tony already holds it when he
        // can act again.
        after(kKeyGiven, [this] {
            inventario::addItem(kKey.record());
            endRun();
        });
        // Tommy's and Timmy's: on through the open door.
        before(kTommySlam, [this] { lightsOut(); });
        after(kTommyCellarLast, [this] { leaveTo(kStoreroom); });
        after(kTimmyCellarLast, [this] { leaveTo(kStoreroom); });
        // Everyone's: the puzzle explained, then the four walk together.
        endRunAfter(kTogetherLast);
        // Timmy carries the next step here, written by everyoneTumblesOut, just as Junior does on
        // his own turn.
        after(kCagesUp, [this] {
            stopTalking();
            fadeOutTo(kHub, kFadeMs, {{"step", play::text(timmy_, "nextStep")}});
        });
    }

    // The hero is one of the figures buildSet made, not a new one, so it has to run after
    // buildSet. Timmy also serves as the hero when the turn is none of the three named.
    personaggi::CharacterPtr createHero() override {
        switch (turn_) {
            case Turn::Junior: return junior_;
            case Turn::Tony: return tony_;
            case Turn::Tommy: return tommy_;
            default: return timmy_;
        }
    }
    double heroFloorOffset() const override { return -5; }
    double heroX() const override { return hero ? hero->x : engine::centerX(); }

    // In the joint turn four figures can press buttons. The order matters only in that presser's
    // result is used as an index into this same list.
    std::vector<engine::DisplayObjectPtr> walkers() const override {
        if (turn_ == Turn::Tutti) return {tony_, tommy_, timmy_, child_};
        return Room::walkers();
    }

    std::string theme() const override { return util::amb_underground; }

    void enter() override {
        // Junior must be in place before anyone walks in, since from Tony's turn on his weight
        // holds the last button down.
        if (turn_ != Turn::Junior) juniorCaged();
        switch (turn_) {
            case Turn::Junior:
                show(junior_);
                personaggi::makeComingFrom("l", junior_, bg, [this] { juniorArrives(); });
                // The key is visible on Junior's turn alone; actAt ties reaching it to caught.
                key_->isVisible = true;
                actAt(key_, [this] { caught(); });
                break;
            case Turn::Tony:
                // Tony's inventory is renewed before the item is added, so nothing carried over
                // from an earlier visit stays beside it.
                inventario::renewInventario();
                inventario::addItem(kNelsa.record(), true);
                limitRight({tony_});
                walkIn(tony_, kTonyCellar);
                break;
            case Turn::Tommy:
                walkIn(tommy_, kTommyCellar);
                break;
            case Turn::Timmy:
                walkIn(timmy_, kTimmyCellar);
                break;
            case Turn::Tutti:
            case Turn::Boss:
                everyoneTumblesOut();
                break;
        }
        if (turn_ != Turn::Tutti) util::playSoundEffect("ironGate", 0);
        inventario::setSceneItems(hotspots);
    }

    // Works out each button from scratch every frame: a walker found by presser or the caged
    // Junior holds it down, otherwise it is raised. Catching happens inside the loop, and the test
    // for all cages comes after it, so the last catch ends the game in the same frame.
    void everyFrame() override {
        const double jx = junior_->x;
        const auto list = walkers();
        for (int i = 0; i < cages::kButtons; ++i) {
            Button& b = buttons_[i];
            std::vector<double> xs;
            for (const auto& wk : list) xs.push_back(wk->x);
            const int by = cages::presser(xs, b.sprite->x);
            // Exact equality of doubles works because juniorCaged copies the cage's x, which was
            // computed like the button's. On his own turn he is excluded here and counts only as a
            // walker.
            const bool pressed = by >= 0 || (turn_ != Turn::Junior && jx == b.sprite->x);
            if (pressed) {
                showPressed(i);
                // presser can return a negative number, so by is checked before it indexes the
                // list. The down flag keeps a walker standing still from being caught again in
                // each frame.
                if (gameOn_ && by >= 0 && !cages_[i].down) catchUnder(i, list[by]);
            } else {
                showRaised(i);
            }
            const bool byWalker = by >= 0;
            // Sound follows changes in walkers' presses only. Junior's constant weight on the last
            // button therefore makes no grinding when the room opens.
            if (byWalker != b.pressedByWalker) {
                b.pressedByWalker = byWalker;
                dragSound(i);
            }
        }
        if (gameOn_ && std::all_of(cages_.begin(), cages_.end(), [](const Cage& c) { return c.down; })) allDown();
    }

    void teardown() override {
        // The channels are stopped before the sound they may be playing is disposed of. The five
        // buttons use 11 to 15.
        if (auto* a = audio())
            for (int i = 0; i < cages::kButtons; ++i) a->stop(kFirstButtonChannel + i);
        if (auto* a = audio(); a && drag_) a->dispose(drag_);
        drag_ = nullptr;
        walker::limitR() = walker::defaultLimitR();
    }

private:
    struct Button {
        std::shared_ptr<engine::SpriteObject> sprite;
        bool pressedByWalker = false;
    };
    struct Cage {
        std::shared_ptr<engine::ImageObject> img;
        // Set as the drop starts, not when the cage lands, and it stays set after the cages rise
        // again.
        bool down = false;
    };

    // Returns null when no engine exists, so callers test it before touching sound.
    static engine::Audio* audio() { return engine::Engine::exists() ? &engine::Engine::get().audio() : nullptr; }
    double cageX() const { return cages_[cages::kButtons - 1].img->x; }

    personaggi::CharacterPtr character(personaggi::CharacterPtr c, double x, const char* name) {
        c->name = name;
        front()->insert(c);
        // This y is the figure's standing height; everyoneTumblesOut later reads it back as the
        // floor to return to.
        util::SetItemYToBottom(c.get(), bg.get(), -5);
        c->x = x;
        c->alpha = 0;
        return c;
    }
    static void show(const personaggi::CharacterPtr& c) { c->alpha = 1; }

    void showRaised(int i) {
        buttons_[i].sprite->setSequence("goup");
        buttons_[i].sprite->setFrame(1);
    }
    void showPressed(int i) {
        buttons_[i].sprite->setSequence("godown");
        buttons_[i].sprite->setFrame(1);
    }

    // A stone grinds under the button as it goes down or comes up.
    void dragSound(int i) {
        auto* a = audio();
        if (!a) return;
        // The sound is loaded at the first press and then reused. If loading fails, the button
        // works silently and the next change tries again.
        if (!drag_) drag_ = a->loadSound("sound/rockDrag.wav");
        if (!drag_) return;
        // One channel per button lets two stones grind at once without cutting each other off.
        const int channel = kFirstButtonChannel + i;
        a->setVolume(util::effetti() / 10.0, channel);
        engine::PlayOptions o;
        o.channel = channel;
        a->play(drag_, o);
    }

    // The walkers stop 30 short of the last button.
    void limitRight(std::initializer_list<personaggi::CharacterPtr> who) {
        const double limit = cages::walkersRightLimit(engine::contentWidth());
        // The limit is written both to the shared walker value and to each figure's own field.
        walker::limitR() = limit;
        for (const auto& c : who) play::setNumber(c, "customLimitR", limit);
    }

    void stopTalking() {
        clearBoard();
        narration(false);
        cursor = 0;
    }

    void lightsOut() {
        // Dropping the pointer along with the layer makes a second call harmless: it only plays
        // the slam.
        if (lightLayer_) lightLayer_->removeSelf();
        lightLayer_ = nullptr;
        util::playSoundEffect("doorIronSlam", 0);
    }

    // From Tony's turn on Junior sits under his lowered cage on the last button.
    void juniorCaged() {
        show(junior_);
        junior_->x = cageX();
        cages_[cages::kButtons - 1].img->y = engine::centerY();
        cages_[cages::kButtons - 1].down = true;
        cages_[cages::kButtons - 1].img->toFront();
        key_->isVisible = false;
    }

    void walkIn(const personaggi::CharacterPtr& c, int firstLine) {
        show(c);
        personaggi::makeComingFrom("l", c, bg, [this, firstLine] { startRun(firstLine); }, std::nullopt, false);
    }

    // Junior's turn: the door slams behind him in the dark, and a second later he speaks.
    void juniorArrives() {
        narration(true);
        // Taps are held for the second of darkness, so the player cannot move on from the slam
        // before the timer starts the real run.
        holdTaps();
        say(kSlam);  // the light goes with it
        timer(1000, [this] {
            holdTaps(false);
            startRun(kCellarFirst);
        });
    }

    // The key lies on the last button: its cage comes down on Junior.
    void caught() {
        startRun(kCaughtClang);
        inventario::destroy();
        auto& cage = cages_[cages::kButtons - 1];
        cage.down = true;
        cage.img->toFront();
        tween(cage.img, {{"y", engine::centerY()}}, kCageDropMs);
        timer(200, [] { util::playSoundEffect("sword", 0); });
        key_->removeSelf();
    }

    void cageTalk() {
        // Disabling the box first means the key is handed over once, even if it is tapped again
        // during the talk.
        cageBox_->disabled = true;
        startRun(kKeyThroughTheBars);
    }

    void doorOpened() {
        // The way out is attached only now, so the door leads to the storeroom after the key has
        // been used.
        door_->changeScene = [this](util::Hotspot&) { leaveTo(kStoreroom); };
        door_->index = kDoorOpens;
    }

    // The four come out of the storeroom's door in a heap, spinning, and land.
    void everyoneTumblesOut() {
        door_->obj->isVisible = false;
        door_->disabled = true;
        removeHotspot(door_, true);
        doorway_->isVisible = true;
        leaf_->isVisible = true;
        const double dx = door_->obj->x;
        for (const auto& c : {child_, tony_, tommy_, timmy_}) {
            personaggi::turn(c);
            // They start stacked at the door and still transparent; the timer 500 ms later makes
            // them visible as they fly out.
            c->x = dx;
        }
        play::setText(timmy_, "nextStep", turnName(Turn::Boss));
        limitRight({tony_, tommy_, timmy_, child_});
        inventario::renewInventario();
        gameOn_ = true;
        holdTaps();
        timer(500, [this, dx] {
            for (const auto& c : {child_, tony_, tommy_, timmy_}) show(c);
            // Flipping the scale while sliding the leaf left makes it swing on its hinge. A leaf
            // 100 wide moves 85 to the left.
            tween(leaf_, {{"x", leaf_->x - (leaf_->width() - 15)}, {"xScale", -leaf_->xScale}}, 200);
            util::playSoundEffect("doorWoodSlam", 0);
            const std::array<std::pair<personaggi::CharacterPtr, double>, 4> landing = {
                {{timmy_, 45}, {tommy_, 15}, {tony_, -15}, {child_, -45}}};
            for (const auto& [c, off] : landing) {
                // The standing height is read before the tween changes it. Each figure lands 20
                // lower at 450 degrees, one full turn and a quarter, so it lies on its side; 2100
                // ms after the start it rises to 360, which is upright.
                const double floorY = c->y;
                tween(c, {{"x", dx + off}, {"y", floorY + 20}, {"rotation", 450}}, 500);
                timer(500 + 1600, [this, c = c, floorY] { tween(c, {{"y", floorY}, {"rotation", 360}}, 200); });
            }
            timer(500 + 1600 + 200, [this] {
                // 360 looks the same as 0, but later rotations should start from 0. Taps were held
                // through the whole tumble, 2300 ms from the jump.
                for (const auto& c : {child_, tony_, tommy_, timmy_}) c->rotation = 0;
                holdTaps(false);
                startRun(kTogether);
            });
        });
    }

    // A walker on a button whose cage is still up: the cage drops and holds him.
    void catchUnder(int i, const engine::DisplayObjectPtr& who) {
        Cage& cage = cages_[i];
        // Marked before anything moves, so the next frame does not start a second drop.
        cage.down = true;
        tween(cage.img, {{"y", engine::centerY()}}, kCageDropMs);
        play::setFlag(who, "walkingDisabled", true);
        play::setFlag(who, "noTurn", true);
        tween(who, {{"x", cage.img->x}}, kCageDropMs);
        // The walker comes to the front first and the cage after him, which leaves the bars drawn
        // over him.
        who->toFront();
        cage.img->toFront();
        timer(200, [this] {
            // The catch that completes the set ends the game in the same frame, so its clang is
            // skipped and the ticking is heard instead.
            if (gameOn_) util::playSoundEffect("sword", 0);
        });
    }

    // All five down: the cages go back up, the game is over.
    void allDown() {
        // Cleared first, so everyFrame cannot call this again while the cages rise with their down
        // flags still set.
        gameOn_ = false;
        for (auto& c : cages_) tween(c.img, {{"y", 0}}, kCagesRiseMs, [] { util::stopEffect(); });
        walker::disableWalk();
        startRun(kCagesUp);
        util::playSoundEffect("ticking", 0);
    }

    Turn turn_ = Turn::Junior;
    util::HotspotPtr door_, cageBox_;
    std::shared_ptr<engine::ImageObject> doorway_, leaf_, key_;
    std::array<Button, cages::kButtons> buttons_;
    std::array<Cage, cages::kButtons> cages_;
    personaggi::CharacterPtr child_, junior_, tony_, tommy_, timmy_;
    engine::GroupPtr lightLayer_;
    engine::SoundHandle drag_;
    bool gameOn_ = false;
};

}  // namespace

}  // namespace cap0

BRINDLEMOOR_SCENE(cap0::kBasement.name, cap0::Basement);
