// The ward, with the old man in his bed: Renee comes back for him. After the kill the player takes
// her by hand and throws her about the room; four throws knock the furniture over, the fifth sends
// her out through the window, down to the inner garden.
#include <cmath>

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ward.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_widgets.h"

namespace {

using namespace cap5::lines;

// Plays a scripted killing, then hands the scene to the player's finger. enter() walks Renee in
// and starts the lines, and script() hangs the poses and sounds on them until the line kCry is
// over and grabbable_ is set. From then on onTouch() drags her and letGo() counts the throw:
// before the fifth she goes through fallTo() to land(), which lets her be taken again; the fifth
// goes to throughTheWindow(), which sets the story flag and leaves. dragging_ and touchId_ tie a
// hold to one finger.
constexpr int kThrows = 5;

class Cap5OspizioReinaDead : public cap5::Room<> {
protected:
    personaggi::CharacterPtr createHero() override { return nullptr; }  // the hero watches from the dark
    std::string theme() const override { return util::theme_spiders; }

    void buildSet() override {
        bg = image("img/ospedaleRoomBg.png", engine::centerX(), engine::centerY());
        bg->name = "wardRoom";
        util::endark(back());  // the room only
        ward_ = cap5::ward::build(back(), bg);
        cap5::ward::beat(ward_.oldMan.monitor);
        const auto& oldMan = ward_.oldMan.patient;
        pillow_ = image("img/cuscino.png", oldMan->x + 5, oldMan->y - 5);
        pillow_->name = "pillow";
        pillow_->alpha = 0;

        renee_ = personaggi::createReina();
        renee_->name = "renee";
        back()->insert(renee_);
        play::setText(renee_, "prefix", "old");
        play::playSequence(renee_, "oldstay");
        util::SetItemYToBottom(renee_.get(), bg.get(), -2);
        // Her blink: a sickly green, then her own colours.
        play::setNumber(renee_, "r1", 0.7);
        play::setNumber(renee_, "g1", 1);
        play::setNumber(renee_, "b1", 0);
        for (const char* c : {"r2", "g2", "b2"}) play::setNumber(renee_, c, 1);
        renee_->addTouchListener([this](const engine::TouchEvent& e) { return onTouch(e); });
        util::createLight(back(), "l");
        util::createLight(back(), "r");
    }

    void enter() override {
        const double windowX = ward_.rightWindow->x;
        personaggi::makeComingFrom("r", renee_, bg, [this] {
            play::playSequence(renee_, "back");
            personaggi::turn(renee_);
            startRun(kReneeComes);
        }, windowX - engine::contentWidth() + 50);
    }

    void script() override {
        // Hooked to the line before kKill, so the poses are in place when sayNext() brings kKill
        // itself. The step of 20 to the right is taken back after kCry.
        after(kKill - 1, [this] {
            play::playSequence(renee_, "kill");
            renee_->x += 20;
            play::setFlag(ward_.oldMan.patient, "walking");
            play::playSequence(ward_.oldMan.patient, "Nonnettodie");
            pillow_->alpha = 1;
            tip(ward_.plant);
            timer(200, [] { util::playSoundEffect("fornitureFall", 0); });
            sayNext();
        });
        // The board stays empty two seconds, then the hero's cry.
        after(kKill, [this] {
            stop();
            timer(2000, [this] { startRun(kCry); });
        });
        after(kCry, [this] {
            stop();
            renee_->x -= 20;
            play::playSequence(renee_, "back");
            pillow_->isVisible = false;
            ward_.oldMan.monitor->setSequence("off");
            grabbable_ = true;
            util::startBlinkingObj(renee_);
        });
    }

    void teardown() override {
        // Leaving in the middle of a hold would otherwise keep the touch focused on her.
        if (dragging_) engine::input().setFocus(nullptr, touchId_);
        if (util::blinkingObj() == renee_) util::stopBlinkingObj();
    }

private:
    void stop() {
        // Breaks off the run without leaving the room: once for the silence before kCry, once to
        // hand over to the throws.
        cursor = 0;
        clearBoard();
        narration(false);
    }

    // She is taken, held and let go by one touch at a time; while she falls or flies nobody can
    // take her, so every throw counts once.
    bool onTouch(const engine::TouchEvent& e) {
        switch (e.phase) {
            case engine::TouchPhase::Began:
                if (!grabbable_ || dragging_) break;
                engine::input().setFocus(renee_, e.id);
                touchId_ = e.id;
                dragging_ = true;
                renee_->rotation = -15;
                util::playSoundEffect("singleWoosh", 0);
                break;
            case engine::TouchPhase::Moved:
                if (!dragging_ || e.id != touchId_) break;
                // x and y are checked apart: a finger below her floor position still moves her
                // sideways, and one past a side edge still moves her up and down.
                if (e.y < util::calcBottom(renee_.get(), bg.get())) renee_->y = e.y;
                if (e.x > 0 && e.x < engine::contentWidth()) renee_->x = e.x;
                break;
            case engine::TouchPhase::Ended:
            // A cancelled touch counts as a throw too, so she is not left hanging with dragging_
            // set.
            case engine::TouchPhase::Cancelled:
                if (dragging_ && e.id == touchId_) letGo();
                break;
        }
        return true;
    }

    void letGo() {
        engine::input().setFocus(nullptr, touchId_);
        dragging_ = false;
        // land() sets this again; after the fifth throw nothing does, so the window is final.
        grabbable_ = false;
        ++throws_;
        // The first throw says kFirstThrow + 0, the fifth kFirstThrow + 4.
        say(kFirstThrow - 1 + throws_);
        tween(renee_, {{"rotation", 90}}, 200);
        if (throws_ < kThrows) {
            // Two ms for each unit above the bottom: let go 100 above it, she falls for 200 ms.
            const double ms = (util::bottom() - renee_->y) * 2;
            fallTo(util::calcBottom(renee_.get(), bg.get()) + 25, ms);
        } else {
            const double windowX = ward_.rightWindow->x;
            const double ms = std::abs(renee_->x - windowX);
            if (ms <= 0) {
                renee_->y = engine::centerY();
                throughTheWindow();
            } else {
                tween(renee_, {{"x", windowX}, {"y", engine::centerY()}}, ms, [this] { throughTheWindow(); });
            }
        }
    }

    void fallTo(double y, double ms) {
        // With no time to fall there is no tween to wait for, so land() is called directly;
        // without it she could not be taken again.
        if (ms <= 0) {
            renee_->y = y;
            land();
        } else {
            tween(renee_, {{"y", y}}, ms, [this] { land(); });
        }
    }

    void land() {
        play::playSequence(renee_, "die");
        const double floorY = util::bottom() - 5, x = renee_->x;
        const struct {
            double dx, xScale, yScale;
        } pools[] = {{-30, 0.5, 0.25}, {30, -0.5, 0.25}, {0, 1, 0.5}};
        for (const auto& p : pools) {
            auto pool = image("img/pozza.png", x + p.dx, floorY);
            pool->name = "bloodPool";
            pool->alpha = 0.7;
            pool->xScale = p.xScale;
            pool->yScale = p.yScale;
        }
        // Each landing mirrors her, so after the fourth her yScale has its first sign again.
        // toFront() then lifts her over the new pools.
        renee_->yScale = -renee_->yScale;
        renee_->toFront();
        for (auto* piece : {&ward_.plant, &ward_.chair160, &ward_.chair120, &ward_.wardrobe, &ward_.cabinet}) {
            const auto& img = *piece->image;
            // Centres are compared with the full width and height: a piece 40 wide is struck from
            // less than 40 away on either side, if the height agrees. A piece struck twice tips
            // back.
            if (std::abs(renee_->x - img.x) < img.width() && std::abs(renee_->y - img.y) < img.height()) tip(*piece);
        }
        util::playSoundEffect("doorSmash", 0);
        grabbable_ = true;
    }

    // Each tip turns the piece the other way from the one before: first left, then back right.
    void tip(cap5::ward::Piece& piece) {
        // From 0 the first tip gives -1: rotation -90 and 50 to the left; the next gives 90 and 50
        // to the right. Lying down, a piece's width becomes its height, so one 40 wide has its
        // centre 20 above the bottom, before spread is added to y.
        if (piece.direction == 0) piece.direction = 1;
        piece.direction = -piece.direction;
        const auto& img = piece.image;
        tween(img,
              {{"rotation", 90 * piece.direction},
               {"x", img->x + 50 * piece.direction},
               {"y", util::bottom() - img->width() / 2 + piece.spread}},
              200);
    }

    void throughTheWindow() {
        cap5::kReneeDied.set();
        ward_.rightWindow->setSequence("crash");
        ward_.rightWindow->play();
        util::playSoundEffect("windowCrash", 0);
        util::musicFadeOut();
        renee_->rotation = 90;
        util::stopBlinkingObj();
        // The scales are absolute goals, so the flips done in land() do not change how she ends;
        // the room is left once she has faded.
        tween(renee_, {{"alpha", 0}, {"xScale", -0.5}, {"yScale", 0.5}, {"x", renee_->x + 20}, {"y", renee_->y + 20}}, 200,
              [this] { fadeOutTo(cap5::kInnerGarden, 1000); });
    }

    cap5::ward::Ward ward_;
    personaggi::CharacterPtr renee_;
    std::shared_ptr<engine::ImageObject> pillow_;
    int throws_ = 0;
    int touchId_ = 0;
    bool grabbable_ = false;  // she can be taken now (not before the throws, nor while she falls)
    bool dragging_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kReneeDead.name, Cap5OspizioReinaDead);
