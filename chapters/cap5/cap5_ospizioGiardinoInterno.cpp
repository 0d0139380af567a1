// The hospice's inner garden at night, round a fountain with a Cupid. After Renee has gone out of
// the window upstairs, the garden is where the chapter turns to its end: the hero finds a hole
// freshly dug and a hand in it, walks away, and her body comes down on the fountain.
#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_props.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace {

using namespace cap5::lines;

class Cap5OspizioGiardinoInterno : public cap5::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }
    double heroFloorOffset() const override { return -3; }
    Ambience ambience() const override { return {"fountain", 0.05}; }
    std::vector<play::Entrance> entrances() const override {
        if (ending()) return {};
        return {{cap5::kBack, "r"}};
    }
    double heroX() const override { return ending() ? hand_->x + 70 : engine::centerX(); }
    void startWalking() override {
        if (ending()) return;  // the end plays by itself
        Room::startWalking();
    }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/ospizioGiardinoInterno.png", cx, cy);
        bg->name = "innerGarden";
        fountain_ = util::createFontanaCupido();
        fountain_->name = "cupidFountain";
        back()->insert(fountain_);
        fountain_->x = cx - 50;
        fountain_->y = cy;
        hole_ = standing("img/bucaScavata.png", fountain_->x - 150, -7);
        hole_->name = "dugHole";
        hand_ = standing("img/mano.png", hole_->x - 20, -8);
        hand_->name = "handInTheHole";
        hole_->isVisible = hand_->isVisible = ending();
    }

    void addHotspots() override {
        if (ending()) return;
        exitTo(engine::contentWidth() - 30, cap5::kBack, false);
        examine(fountain_, kFountain);
    }

    void script() override {
        after(kGardenEndLast, [this] {
            clearBoard();
            narration(false);
            walkAway();
        });
    }

    void addCompanions() override {
        body_ = personaggi::createReina();
        body_->name = "reneeFalling";
        front()->insert(body_);
        body_->x = fountain_->x;
        body_->y = -50;
        body_->rotation = 270;
        play::playSequence(body_, "die");
        personaggi::turn(body_);
    }

    void enter() override {
        Room::enter();
        if (!ending()) return;
        storyboard::buttonsBgAlpha = 0;  // the band above the play strip lets the sky show
        timer(500, [this] { startRun(kGardenEnd); });
    }

    void music() override {
        util::setTheme("");
        Room::music();
    }

    void teardown() override {
        util::stopWalkSound();
        if (ending()) storyboard::buttonsBgAlpha = 1;
    }

private:
    static bool ending() { return cap5::kReneeDied.isSet(); }

    // The hero walks off; three seconds later she falls onto the fountain and the room goes dark.
    void walkAway() {
        util::playWalkSound(-1);
        personaggi::walkTo(hero, "r", hero->x + 100, 2000, [this] {
            const double W = engine::contentWidth();
            personaggi::walkTo(hero, "r", W + 50, (W + 50 - hero->x) * 20);
            timer(3000, [this] { tween(body_, {{"y", fountain_->y - 100}}, 500, [this] { splash(); }); });
        });
    }

    void splash() {
        body_->isVisible = false;
        fountain_->setSequence("body");
        fountain_->play();
        auto shout = util::createFumetto(front(), conversation::getStory(kSplash));
        shout->name = "gardenShout";
        shout->x = fountain_->x + 50;
        shout->y = fountain_->y - 60;
        shout->setFillColor(1, 0.1, 0.2);
        shout->alpha = 1;
        util::playSoundEffect("bloodySplash", 0);
        util::fadeOut(front(), 6000, util::Area(bg), [this] {
            util::stopWalkSound();
            leaveTo(cap5::kEnd);
        });
    }

    util::SpritePtr fountain_;
    std::shared_ptr<engine::ImageObject> hole_, hand_;
    personaggi::CharacterPtr body_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kInnerGarden.name, Cap5OspizioGiardinoInterno);
