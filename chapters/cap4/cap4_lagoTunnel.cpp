// The railway tunnel "cap4_lagoTunnel". The detective walks in along the rails, greying as the dark
// closes round him; at the middle his legs go on by themselves while the rails slide past (783).
// When the walk stops he may only turn: turning back (782) brings two green ghosts up behind him,
// then dripping water (769), little paws (770) and something running at him (771): a dog (772).
// The room goes black; when it comes back, Eliseo lies by the rails and the lost child stands
// beyond him. The child's lines (774 to 778) end the chapter's nights, and the room fades out.
#include <optional>

#include "chapters/cap4/cap4.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_weather.h"

namespace {

using namespace cap4::lines;
using personaggi::CharacterPtr;

constexpr double kRailsX = 25, kRailsHeight = 15, kHeroHeight = 17, kChildHeight = 15, kBodyDepth = 15;
constexpr double kBeamsShiftX = -150, kBeamsShiftY = -10, kBeamsStretch = 2;
constexpr double kBodyFromCentre = -100, kChildFromCentre = 200, kGreyed = 0.5;
constexpr double kSlide = 600, kSlideMs = 8000;
constexpr double kStepsEveryMs = 10;
constexpr int kStepsTries = 100;
constexpr double kGhostsAfterMs = 1000, kGhostsInMs = 3000, kGhostAlpha = 0.5, kGhostHeight = 50;
constexpr double kAgneseBehind = 100, kAnacletoBehind = 50, kAgneseSwayMs = 2000, kAnacletoSwayMs = 1500;
constexpr double kGhostSway = 5, kGhostBob = 10;
constexpr double kNoisesEveryMs = 10000;
constexpr double kDogHeight = 5, kDogStartPastEdge = 50, kDogRunMs = 5000, kDogLeaves = 100;
constexpr double kGhostsOutMs = 500, kBlackAfterDogMs = 5000, kBlackMs = 2000, kLastFadeMs = 2000;

class Cap4LagoTunnel : public cap4::Room<>, public cap4::TunnelView {
public:
    bool walkStarted() const override { return walkStarted_; }
    bool stepsStarted() const override { return stepsStarted_; }

protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/forrestHorrorBg.png", cx, cy);
        bg->name = "tunnelBg";
        bg->setFillColor(0);
        rails_ = image("img/binari.png", kRailsX, cy);
        rails_->name = "tunnelRails";
        util::SetItemYToBottom(rails_.get(), bg.get(), -kRailsHeight);
    }

    double heroFloorOffset() const override { return -kHeroHeight; }

    void addCompanions() override {
        const double cx = engine::centerX();
        // The faint beams on the wall, in a group of their own that slides with the rails.
        beams_ = newLayer();
        beams_->name = "tunnelBeams";
        util::createLight(beams_, "l");
        beams_->x += kBeamsShiftX;
        beams_->y += kBeamsShiftY;
        beams_->xScale = kBeamsStretch;

        body_ = personaggi::createEliseo();
        front()->insert(body_);
        body_->name = "eliseoBody";
        body_->rotation = 90;
        body_->setSequence("died");
        body_->x = cx + kBodyFromCentre;
        util::SetItemYToBottom(body_.get(), bg.get(), kBodyDepth);
        child_ = personaggi::createBimbo();
        front()->insert(child_);
        child_->name = "tunnelChild";
        child_->x = cx + kChildFromCentre;
        util::SetItemYToBottom(child_.get(), bg.get(), -kChildHeight);
        for (const auto& c : {body_, child_}) {
            c->setFillColor(kGreyed);
            c->isVisible = false;
        }
    }

    // He walks in from the left whichever way he came, and may walk at once.
    void enter() override {
        personaggi::makeComingFrom("l", hero, bg);
        startWalking();
    }

    void script() override {
        after(kChildLast, [this] {
            cursor = 0;
            clearBoard();
            narration(false);
            fadeToBlackThen(kLastFadeMs, [this] { leaveTo(cap4::kEnd); });
        });
    }

    void everyFrame() override {
        if (!hero) return;
        const double W = engine::contentWidth();
        if (hero->x < W / 2)
            hero->setFillColor((W - hero->x) / W);
        else if (!walkStarted_)
            scriptedWalk();
    }

    void teardown() override {
        if (leftArrow_) {
            if (auto arrow = walker::tastoLeft()) arrow->removeTouchListener(leftArrow_);
            leftArrow_ = 0;
        }
        // What loops without end here ends with the room, whichever way it is left.
        if (loopingEffect_) util::stopEffect();
        if (stepsLooping_) util::stopWalkSound();
    }

private:
    // The middle reached: the rails slide by under him as he walks in place, the steps sounding.
    void scriptedWalk() {
        walkStarted_ = true;
        tween(rails_, {{"x", rails_->x - kSlide}}, kSlideMs);
        tween(beams_, {{"x", beams_->x - kSlide}}, kSlideMs, [this] { walkEnds(); });
        walker::destroywalker();
        play::setText(hero, "prefix", "walk");
        play::playSequence(hero, "walkstay");
        timer(kStepsEveryMs, [this] {
            if (stepsStarted_ || util::iSPlayingWalkingSound) return;
            stepsStarted_ = stepsLooping_ = true;
            util::playWalkSound(-1);
        }, kStepsTries);
        say(kTunnelDark);
    }

    // The slide over: he stands, may turn but not walk, and turning back is what comes next.
    void walkEnds() {
        util::stopWalkSound();
        stepsLooping_ = false;
        play::setText(hero, "prefix", personaggi::getJrPrefix());
        play::playSequence(hero, "stay");
        startWalking();
        play::setFlag(hero, "stay");
        walker::setOnTurned(hero, [this] { turnedBack(); });
    }

    void turnedBack() {
        if (turnedBack_ || play::text(hero, "dir") != "l") return;
        turnedBack_ = true;
        say(kNotBack);
        play::setFlag(hero, "walkingDisabled");
        walker::destroyLeft();
        timer(kGhostsAfterMs, [this] { ghosts(); });
        int noise = 0;
        timer(kNoisesEveryMs, [this, noise]() mutable { noises(++noise); }, 3);
    }

    void ghosts() {
        personaggi::turn(hero);
        play::setFlag(hero, "walkingDisabled", false);
        play::playSequence(hero, "stay");
        agnese_ = ghost(personaggi::createAgnese(), hero->x - kAgneseBehind, kAgneseSwayMs);
        agnese_->name = "ghostAgnese";
        anacleto_ = personaggi::createAnacleto();
        personaggi::turn(anacleto_);
        anacleto_->play();
        ghost(anacleto_, hero->x - kAnacletoBehind, kAnacletoSwayMs);
        anacleto_->name = "ghostAnacleto";
        util::setTheme(util::amb_ghostly);
        util::makeDustyAir(util::Area(bg));
        if (auto arrow = walker::tastoLeft())
            leftArrow_ = arrow->addTouchListener([this](const engine::TouchEvent& e) {
                if (warnsBack_ && e.phase == engine::TouchPhase::Ended && !lineOnBoard()) say(kNotBack);
                return false;  // the arrow's own listener reads it too
            });
        warnsBack_ = true;
    }

    CharacterPtr ghost(CharacterPtr c, double x, double swayMs) {
        front()->insert(c);
        c->x = x;
        util::SetItemYToBottom(c.get(), bg.get(), -kGhostHeight);
        c->setFillColor(0, 1, 0.5);
        c->alpha = 0;
        tween(c, {{"alpha", kGhostAlpha}}, kGhostsInMs);
        c->data["swingValue"] = kGhostSway;
        c->data["yDelta"] = kGhostBob;
        c->data["time"] = swayMs;
        util::swingAnimal(c, true);
        return c;
    }

    // 10, 20 and 30 seconds after the turn: the drip, the paws, and the dog running in.
    void noises(int which) {
        if (which == 1) {
            say(kDripping);
            util::playSoundEffect("rainDrop", -1);
            loopingEffect_ = true;
        } else if (which == 2) {
            say(kPaws);
            util::playSoundEffect("paws", -1);
        } else {
            say(kSomethingComing);
            play::setFlag(hero, "walkingDisabled");
            dog_ = util::createDog(front());
            dog_->name = "tunnelDog";
            dog_->xScale = -1;  // our dog faces right: it runs at him from the right
            dog_->x = engine::contentWidth() + kDogStartPastEdge;
            util::SetItemYToBottom(dog_.get(), bg.get(), -kDogHeight);
            tween(dog_, {{"x", hero->x}}, kDogRunMs, [this] { dogArrives(); });
            util::stopDustyAir();
        }
    }

    void dogArrives() {
        say(kDog);
        play::playSequence(dog_, "stay");
        for (const auto& g : {agnese_, anacleto_}) tween(g, {{"alpha", 0}}, kGhostsOutMs);
        util::setTheme(util::amb_underground);
        util::stopEffect();
        loopingEffect_ = false;
        timer(kBlackAfterDogMs, [this] {
            util::fadeOut(top(), kBlackMs, util::Area(bg), [this] {
                if (!isDestroyed()) backInTheDark();
            });
            play::playSequence(dog_, "walk");
            tween(dog_, {{"x", dog_->x - kDogLeaves}, {"alpha", 0}}, kBlackMs);
            walker::createLeft();
            walker::setOnTurned(hero, {});
            util::playSoundEffect("paws", 0);
        });
    }

    // Out of the black: he walks in again, and Eliseo and the child are there.
    void backInTheDark() {
        clearBoard();
        warnsBack_ = false;
        personaggi::makeComingFrom("l", hero, bg, [this] {
            play::setFlag(hero, "stay", false);
            play::setFlag(hero, "walkingDisabled", false);
        });
        body_->isVisible = child_->isVisible = true;
        examine(body_, kEliseoBody);
        actAt(child_, [this] { lastTalk(); });
    }

    void lastTalk() {
        startRun(kChildFirst);
        inventario::destroy();
    }

    std::shared_ptr<engine::ImageObject> rails_;
    engine::GroupPtr beams_;
    CharacterPtr body_, child_, agnese_, anacleto_;
    std::shared_ptr<engine::SpriteObject> dog_;
    int leftArrow_ = 0;
    bool walkStarted_ = false, stepsStarted_ = false, turnedBack_ = false, warnsBack_ = false;
    bool loopingEffect_ = false, stepsLooping_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kTunnel.name, Cap4LagoTunnel);
