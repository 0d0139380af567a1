// The punch: freed, the hero flies out of a wheel of light at the mayor by his cauldron and hits
// him with everything he has. Three lines, then the chapel goes white and the fight begins.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "text/conversation.h"
#include "engine/easing.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_widgets.h"

namespace {

using namespace cap6::lines;

// The scene runs by itself as a chain: addCompanions() sets the starting pose, enter() launches
// the flight, the end of the flight calls punch(), the landing starts the three lines, and the end
// of those lines fades to the next scene. Each link is started by the callback of the one before,
// so a dropped callback would stop the scene there.
class Cap6Fight : public cap6::Room<> {
protected:
    static constexpr double kFlightMs = 2000, kWheelMs = 2100, kWhiteMs = 1900, kAmbienceVolume = 0.025;

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), floor = util::bottom();
        bg = image("img/cappella.png", cx, cy);
        bg->name = "chapel";
        util::createDarkAtmosphere(bg, back());
        image("img/noPhone.png", cx + 35, cy + 25)->name = "phone";
        auto pentacle = image("img/pentacoloAterra.png", cx, floor - 20);
        pentacle->name = "pentacle";
        pentacle->xScale = pentacle->yScale = 0.5;
    }

    void addCompanions() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        mayor_ = personaggi::createSindaco(std::string(cap6::kMayorKey));
        mayor_->name = "mayor";
        back()->insert(mayor_);
        play::setText(mayor_, "prefix", "bad");
        play::playSequence(mayor_, "badhandsuptalk");
        mayor_->x = cx - 100;
        util::SetItemYToBottom(mayor_.get(), bg.get(), -20);
        // Placed from the mayor's x, so he must be positioned first.
        auto cauldron = util::createcalderone(mayor_->x - 50, 0, back());
        cauldron->name = "cauldron";
        util::SetItemYToBottom(cauldron.get(), bg.get(), -5);
        wheel_ = image("img/ruotaLuce.png", cx + 100, cy);
        wheel_->name = "lightWheel";
        wheel_->alpha = 0.2;
        wheel_->xScale = wheel_->yScale = 2;
        wheel_->toFront();
        // The hero starts exactly at the wheel's centre, which makes him seem to come out of it.
        hero->x = wheel_->x;
        hero->y = wheel_->y;
        play::playSequence(hero, "punch");
        image("img/cappellaLayer2.png", cx, cy, front())->name = "chapelFront";
        shout_ = util::createFumetto(front(), conversation::getStory(kShout));
        shout_->name = "shout";
        // Made ahead but hidden; punch() shows it for the time of the blow.
        shout_->isVisible = false;
        util::createLight(front(), "l");
        util::createLight(front(), "r");
    }

    // Left empty because tweens alone move the hero here; walking would pull him away from his
    // path.
    void startWalking() override {}
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }

    void enter() override {
        playAmbient(util::theme_spiders, kAmbienceVolume);
        // Both fly to a point 30 to the right of the mayor. The mayor stands at the centre - 100
        // and the wheel at the centre + 100, so they travel 170 to the left.
        const double toX = mayor_->x + 30;
        tween(hero, {{"x", toX}, {"y", mayor_->y - 60}}, kFlightMs, [this] { punch(); }, engine::easing::outInExpo);
        // The wheel needs 2100 ms against the hero's 2000, so it is still in sight for 100 ms
        // after the blow lands.
        tween(wheel_, {{"rotation", 360}}, kWheelMs);
        tween(wheel_, {{"x", toX}, {"y", mayor_->y - 40}}, kWheelMs, [this] { wheel_->isVisible = false; },
              engine::easing::outInExpo);
    }

    void script() override {
        after(kAfterThePunchEnd, [this] {
            clearBoard();
            cursor = 0;
            // The scene changes from the fade's callback, when the white has covered the chapel.
            // The fader is coloured afterwards, and only if one was made.
            auto fader = util::fadeOut(front(), kWhiteMs, util::Area(bg), [this] { leaveTo(cap6::kFight); });
            if (fader) fader->setFillColor(1, 1, 1);
        });
    }

private:
    void punch() {
        shout_->isVisible = true;
        shout_->alpha = 1;
        play::playSequence(mayor_, "hit");
        play::playSequence(hero, "jump");
        util::playSoundEffect("singleWoosh");
        // The target is worked out at the moment of the blow: from the centre - 70 the hero is
        // thrown back to the centre + 30, down to his standing height. The time is the engine's
        // default for tweens.
        tween(hero, {{"x", hero->x + 100}, {"y", util::bottom() - 60}}, engine::TweenOptions{}.time, [this] {
            play::playSequence(hero, "stay");
            play::playSequence(mayor_, "badstay");
            personaggi::turn(mayor_);
            shout_->isVisible = false;
            // Started after the landing, so that nobody speaks while the hero is still in the air.
            startRun(kAfterThePunch);
        });
    }

    personaggi::CharacterPtr mayor_;
    std::shared_ptr<engine::ImageObject> wheel_;
    std::shared_ptr<engine::TextObject> shout_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kPunch.name, Cap6Fight);
