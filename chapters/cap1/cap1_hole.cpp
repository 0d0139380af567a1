// Inside the hole: pitch dark at first, then Junior's torch. He walks about and the beam reveals
// whoever it falls on: Tony, then Timmy by a door, then Tommy stuck in the wall, and at last the
// witch behind the door. Each find stops the walk for a few lines.
#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_hole.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_widgets.h"

namespace {

using namespace cap1::lines;
using personaggi::CharacterPtr;
using SpritePtr = std::shared_ptr<engine::SpriteObject>;

class Cap1Hole : public cap1::Room<> {
public:
    int stage() const { return stage_; }

protected:
    // Nothing to see yet: the set comes with the light.
    void buildSet() override {}
    personaggi::CharacterPtr createHero() override { return nullptr; }

    // Taps count only while a line of the run is up.
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }

    void script() override {
        before(kLightsOn, [this] {
            util::playSoundEffect("lightsOn", 0);
            timer(500, [] { util::playSoundEffect("lightBuzz", -1, 0.02); });
            buildRoom();
        });
        // Off to find them: the torch walks; each find says the next line.
        after(kOneByOne, [this] {
            clearBoard();
            startWalking();
        });
        before(kLeaveItToMe, [this] { tonyWalksBlind(); });
        after(kLeaveItToMe, [this] {
            pauseRun();
            placeTimmyAndDoor();
        });
        pauseAfter(kTimmyDoor);
        before(kDoorOpens, [this] { openDoor(); });
        pauseAfter(kTimmyScreams);
        after(kWitch, [this] {
            clearBoard();
            climbOut();
        });
    }

    void enter() override {
        narration(true);
        clearBoard();
        startRun(kOof);
        // An effect played once takes 0 repeats: without a count it would be heard twice.
        util::playSoundEffect("tommyAss", 0);
    }

    std::string theme() const override { return util::amb_ghostly; }

    std::vector<engine::DisplayObjectPtr> walkers() const override { return {hero, beam_}; }

    // Walking with the torch: no hotspots down here, so neither the action button nor the items.
    void startWalking() override {
        walker::createWalk({hero, beam_});
        narration(false);
    }

    void everyFrame() override {
        if (!hero) return;
        reveal(tony_);
        reveal(timmy_);
        reveal(tommy_);
        if (stage_ < 3) reveal(door_);
        reveal(witch_);
    }

private:
    void buildRoom() {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/holeBg.png", cx, cy);
        bg->alpha = 0.1;

        tommy_ = sprite("img/tommyIncastrato.png", {engine::seq("stuck", {1, 2}, 1000)}, 50, 0, front());
        personaggi::createPersonaggio(tommy_, "Tommy");
        play::playSequence(tommy_, "stuck");
        tommy_->name = "tommyStuck";
        util::SetItemYToBottom(tommy_.get(), bg.get(), 0);
        personaggi::turn(tommy_);
        tommy_->alpha = 0.8;

        hero = personaggi::createYoungJr();
        front()->insert(hero);
        hero->x = 80;
        util::SetItemYToBottom(hero.get(), bg.get(), 0);
        play::setFlag(hero, "light");
        play::playSequence(hero, "stayLight");

        beam_ = sprite("img/fascioTorcia.png",
                       {engine::seq("walk", {1, 2, 3, 4, 1, 2, 3, 4}, 1000), engine::seq("stay", {2, 4, 2, 4, 4, 4, 4, 4}, 300)},
                       hero->x, hero->y, front());
        beam_->name = "torchBeam";
        play::setText(beam_, "dir", "l");
        play::playSequence(beam_, "stay");

        tony_ = personaggi::createTony();
        front()->insert(tony_);
        play::setFlag(tony_, "blind");
        play::playSequence(tony_, "stayBlind");
        tony_->x = hero->x + 100;
        util::SetItemYToBottom(tony_.get(), bg.get(), 0);
        tony_->alpha = 0;

        hero->toFront();
        beam_->toFront();
    }

    void tonyWalksBlind() {
        play::playSequence(tony_, "walkBlind");
        tween(tony_, {{"x", tommy_->x + 25}}, 2000, [this] { play::playSequence(tony_, "push"); });
        walker::playWalkSound(2);
    }

    void placeTimmyAndDoor() {
        const double w = engine::contentWidth();
        play::setFlag(tony_, "canStay");
        timmy_ = personaggi::createYoungTimmy();
        front()->insert(timmy_);
        timmy_->x = w - 121;
        util::SetItemYToBottom(timmy_.get(), bg.get(), 0);
        timmy_->alpha = 0;

        door_ = sprite("img/door.png", {engine::seq("walk", {1, 2, 3}, 1000, 1)}, w - 51, 0);
        door_->name = "holeDoor";
        util::SetItemYToBottom(door_.get(), bg.get(), -10);
        door_->alpha = 0;
        // Junior cannot walk through the door.
        play::setNumber(hero, "customLimitR", door_->x - 10);
        play::setNumber(beam_, "customLimitR", door_->x - 10);
    }

    void openDoor() {
        play::setFlag(timmy_, "gone");
        door_->alpha = 0.5;
        door_->play();
        witch_ = personaggi::createStrega();
        front()->insert(witch_);
        witch_->x = door_->x + 30;
        util::SetItemYToBottom(witch_.get(), bg.get(), 0);
        witch_->alpha = 0;
        hero->toFront();
        beam_->toFront();
        util::playOldDoor();
    }

    // The torch on one figure; a find in its own stage stops the walk for the next lines.
    void reveal(const SpritePtr& fig) {
        if (!fig || fig->isRemoved()) return;
        const cap1::hole::Light l =
            cap1::hole::torchLight(fig->x, hero->x, play::text(hero, "dir"), play::flag(fig, "gone"));
        fig->alpha = l.lit ? 1 : 0;
        if (l.lit) fig->setFillColor(l.grey);
        if (!l.found) return;
        const SpritePtr wanted[] = {tony_, timmy_, tommy_, witch_};
        if (stage_ > 3 || fig != wanted[stage_]) return;
        ++stage_;
        narration(true);
        sayNext();
        if (stage_ == 4) {
            util::musicFadeOut();
            util::playSoundEffect("pianoHit", 0);
        }
    }

    void climbOut() {
        if (climbing_) return;
        climbing_ = true;
        tween(back(), {{"alpha", 0}}, 1000);
        tween(front(), {{"alpha", 0}}, 1000, [this] { leaveTo(cap1::kBasement); });
    }

    SpritePtr beam_, tony_, timmy_, tommy_, door_, witch_;
    int stage_ = 0;
    bool climbing_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap1::kHole.name, Cap1Hole);
