// The prequel's garden, "extra_cap0_retro": the lawn behind the villa with a bush, the cellar
// grating the chained boy looks out of, and a locked trapdoor. In Junior's turn he hides from a
// passing torch, meets the boy and breaks the trapdoor's padlock with his boomerang; in Tony's turn
// the trapdoor stands open. Both go down the tunnel beneath it to the cellar door.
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
#include "shell/util_props.h"
#include "shell/util_widgets.h"

namespace cap0 {

using namespace lines;

namespace {

constexpr double kFadeMs = 1500, kThrowMs = 300;

// Junior's turn is a chain in which each link arms the next: the bush runs hide(), which puts the
// grating's spot in play; that runs meeting(), whose last line calls lockedTrapdoor(); the
// boomerang then lets open() through to tunnelView(). Tony's turn skips all that and goes from the
// trapdoor straight to tunnelView(). Both end at the tunnel's door, which leaves for the basement.
class Garden : public Room<> {
public:
    Turn turn() const { return turn_; }
    bool inTheTunnel() const { return tunnel_; }

protected:
    void buildSet() override {
        walker::setSoundOn(true);
        // A record that is unset or names no turn plays as Junior's. A turn other than Junior or
        // Tony also gets Junior as hero and his hotspots, because the later checks ask just for
        // Tony.
        turn_ = savedTurn().value_or(Turn::Junior);
        const double cx = engine::centerX(), floor = util::bottom();
        // The boy peers out of the cellar grating, small behind its bars, until he calls.
        child_ = personaggi::createBambino();
        child_->name = "child";
        child_->x = cx - 20;
        child_->y = floor - 40;
        child_->xScale = child_->yScale = 0.5;
        personaggi::turn(child_);
        child_->alpha = 0;
        // Made here but not yet in play: hide() gives it its action and adds it, so the boy can't
        // be spoken to before Junior has hidden.
        childSpot_ = util::makeHotspot(cx);
        childSpot_->fields["name"] = "childSpot";
        bg = image("img/villa2retro.png", cx, engine::centerY());
        bg->name = "gardenBack";
        back()->insert(child_);
        trapdoor_ = util::createbotola2(cx - 150, floor - 30, back());
        trapdoor_->name = "trapdoor";
        broken_ = image("img/boomerangRotto.png", trapdoor_->x, trapdoor_->y);
        broken_->name = "brokenBoomerang";
        broken_->xScale = broken_->yScale = 0.8;
        broken_->isVisible = false;
        junior_ = character(personaggi::createYoungJr(), engine::contentWidth() + 50, "junior");
        tony_ = character(personaggi::createTony(), engine::contentWidth() + 80, "tony");
    }

    // The trapdoor's saved state is overwritten on entry, 2 (open) for Tony and 1 (locked)
    // otherwise, so a value left by an earlier visit can't decide how the scene starts.
    void addHotspots() override {
        bush_ = image("img/cespuglio1.png", engine::centerX() + 150, util::bottom() - 25, front());
        bush_->name = "bush";
        inventario::renewInventario();
        if (turn_ == Turn::Tony) {
            kTrapdoor.set(2);
            play::playSequence(trapdoor_, "opened");
            broken_->isVisible = true;
            broken_->x = trapdoor_->x - 70;
            broken_->y = util::bottom() - 15;
            examine(broken_, kBrokenBoomerang);
            examine(bush_, kTonysBush);
            examine(trapdoor_, kTonysTrapdoor, [this](util::Hotspot&) { tunnelView(); });
            inventario::addItem(kNelsa.record(), true);
        } else {
            kTrapdoor.set(1);
            play::playSequence(trapdoor_, "locked");
            // The spot is kept because hide() later changes its line and takes its action away.
            bushSpot_ = examine(bush_, kBush, [this](util::Hotspot&) { hide(); });
            inventario::addItem(kBoomerang.record(), true);
        }
    }

    void script() override {
        before(kBoyAppears, [this] { tween(child_, {{"alpha", 1}}, 500); });
        endRunAfter(kHiddenLast);
        // The trapdoor becomes a smart item here and not in addHotspots(), so the boomerang has
        // nothing to hit until the boy has been met. The boy's spot, disabled by meeting(), comes
        // back as a plain look: with changeScene cleared, a tap gives kBoyAfter and can't replay
        // the meeting.
        after(kMeetingLast, [this] {
            childSpot_->index = kBoyAfter;
            childSpot_->disabled = false;
            childSpot_->changeScene = nullptr;
            lockedTrapdoor();
            endRun();
        });
    }

    personaggi::CharacterPtr createHero() override { return turn_ == Turn::Tony ? tony_ : junior_; }
    double heroFloorOffset() const override { return -5; }
    double heroX() const override { return hero ? hero->x : engine::centerX(); }

    void enter() override {
        hero->alpha = 1;
        personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); }, std::nullopt, false);
        // Junior can arrive with the hub's opening theme still playing, so it fades and the night
        // sound follows after five seconds. In Tony's turn the hub's theme is already amb_grilli.
        if (turn_ == Turn::Junior) {
            util::musicFadeOut();
            timer(5000, [] { util::setTheme(util::amb_grilli); });
        }
    }

private:
    personaggi::CharacterPtr character(personaggi::CharacterPtr c, double x, const char* name) {
        c->name = name;
        c->x = x;
        c->alpha = 0;
        return c;
    }

    // Into the bush while someone with a torch goes by; then the voice from the grating.
    void hide() {
        // Walking, the bush and taps are all blocked for the length of the fade; the callback must
        // release all three, or the player stays stuck.
        walker::joystickOn = false;
        bushSpot_->disabled = true;
        inventario::playSound();
        holdTaps();
        util::fadeOutAndIn(front(), kFadeMs, util::Area(bg), [this] {
            walker::joystickOn = true;
            bushSpot_->disabled = false;
            // From now on the bush has a new line and no action, so hiding happens once.
            bushSpot_->index = kBushAfter;
            bushSpot_->action = nullptr;
            childSpot_->changeScene = [this](util::Hotspot&) { meeting(); };
            addHotspot(childSpot_);
            inventario::playSound();
            holdTaps(false);
            startRun(kHidden);
        });
    }

    void meeting() {
        // Disabled at once so that a second tap can't restart the run; the handler after
        // kMeetingLast enables it again.
        childSpot_->disabled = true;
        if (play::text(hero, "dir") == "r") personaggi::turn(hero);
        startRun(kMeeting);
    }

    // The trapdoor, padlocked until the boomerang breaks the lock; then it opens.
    void lockedTrapdoor() {
        // Both states name the picture "locked", so the change of look is left to the handlers:
        // throwBoomerang() plays "closed" when the lock breaks, and open() plays "opened".
        trapdoorSpot_ = util::createSmartItem(
            -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(trapdoor_), {kTrapdoorLocked, kTrapdoorOpen},
            [this](util::Hotspot&) { open(); }, {}, [this](int, const util::InventarioItem&) { throwBoomerang(); },
            kTrapdoor.key, {"locked", "locked"}, {{kBoomerang.name, true, 0, {}}});
    }

    void throwBoomerang() {
        auto flying = image("img/boomerang.png", hero->x, hero->y, front());
        flying->name = "flyingBoomerang";
        util::playSoundEffect("whoosh", -1);
        // The copy spins 1900 degrees, a little over five turns, in 300 ms. The whoosh runs until
        // stopEffect(), which has to come before the metal sound starts so as not to cut it off.
        tween(flying, {{"x", trapdoor_->x}, {"y", trapdoor_->y}, {"rotation", 1900}}, kThrowMs, [this, flying] {
            flying->removeSelf();
            util::stopEffect();
            play::playSequence(trapdoor_, "closed");
            broken_->isVisible = true;
            // It comes to rest where addHotspots() puts it for Tony, 70 left of the trapdoor, so
            // the two turns agree.
            tween(broken_, {{"x", trapdoor_->x - 70}, {"y", util::bottom() - 15}, {"rotation", 1750}}, 500);
            util::playSoundEffect("metallico", 0);
        });
    }

    void open() {
        // The tap handler also runs while the padlock holds; until the state has reached 2 the tap
        // gives no more than the item's line.
        if (util::smartItemState(*trapdoorSpot_) != 2) return;
        trapdoorSpot_->disabled = true;
        play::playSequence(trapdoor_, "opened");
        inventario::destroy();
        util::playSoundEffect("fornitureFall", 0);
        holdTaps();
        util::fadeOut(front(), kFadeMs, util::Area(bg), [this] { tunnelView(); });
    }

    // Down the trapdoor: the tunnel to the cellar door, walked from the left.
    void tunnelView() {
        // The tunnel is a layer laid over the garden within the same scene, so the garden's
        // objects and hotspots still exist beneath it. After open(), this is also where the black
        // fader is removed and taps are let go.
        tunnel_ = true;
        util::destroyFader();
        holdTaps(false);
        // The garden's spots would otherwise still answer taps under the tunnel picture. The sweep
        // comes before the door gets its action, so the door is not caught in it.
        for (const auto& h : *hotspots)
            if (h) h->disabled = true;
        auto tunnel = newLayer();
        tunnel->name = "tunnelView";
        auto back = util::createNewImage("img/tunnel2.png", engine::centerX(), engine::centerY(), tunnel);
        back->name = "tunnelBack";
        const double w = engine::contentWidth();
        auto door = util::createNewImage("img/cellarDoor.png", w - 150, 0, tunnel);
        door->name = "cellarDoor";
        util::SetItemYToBottom(door.get(), back.get(), -18);
        auto stone = util::createNewImage("img/sasso2.png", w - 80, util::bottom() - 20, tunnel);
        stone->name = "stone";
        stone->xScale = stone->yScale = 0.3;
        actAt(door, [this] { leaveTo(kBasement); });
        // The hero and the alert move into the new layer to be seen in front of the tunnel.
        tunnel->insert(hero);
        tunnel->insert(alert);
        play::setFlag(hero, "noDark");
        // The door stands at w - 150, so the limit is w - 120: the hero can reach the door but
        // stops 40 short of the stone's centre at w - 80.
        play::setNumber(hero, "customLimitR", door->x + 30);
        util::endark(tunnel);
        util::createDarkAtmosphere(back, tunnel);
        util::createLight(tunnel, "l");
        personaggi::makeComingFrom("l", hero, back, [this] { startWalking(); }, std::nullopt, false);
    }

    Turn turn_ = Turn::Junior;
    personaggi::CharacterPtr child_, junior_, tony_;
    std::shared_ptr<engine::SpriteObject> trapdoor_;
    std::shared_ptr<engine::ImageObject> broken_, bush_;
    util::HotspotPtr childSpot_, bushSpot_, trapdoorSpot_;
    bool tunnel_ = false;
};

}  // namespace

}  // namespace cap0

BRINDLEMOOR_SCENE(cap0::kGarden.name, cap0::Garden);
