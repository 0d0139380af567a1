// Timmy's den: the hero comes round by a fire barrel, his eyes opening on a black figure in the
// haze. Two choice menus, then Timmy steps into the light; the two stand and talk, a third menu
// makes Timmy sick, and the chapter ends. Lines 1101 to 1134; the tap after 1134 opens chapter 6.
#include <cmath>
#include <deque>

#include "chapters/cap5/cap5.h"
#include "engine/easing.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_weather.h"

namespace {

using namespace cap5::lines;
using personaggi::CharacterPtr;
using personaggiConversation::conversationOption;

// Plays a scripted scene in which narration and choice menus take turns. enter() starts the
// narration, and the steps hung on certain lines in script() halt it with stop() and run an
// animation or open a menu. nextMenu takes menus from queue_, an option may leave its id in
// chosen_, and afterMenu reacts to it, then opens the next menu or resumes the narration at
// final_. A later step refills queue_ and changes final_ to run a further menu through the same
// path. In between, standingView replaces both characters while the picture is faded out.
class Cap5TanaTimmy : public cap5::Room<> {
protected:
    // The base room gets no hero, so its own hero pointer is of no use here; the scene places and
    // moves hero_ itself.
    personaggi::CharacterPtr createHero() override { return nullptr; }
    std::string walkingSound() const override { return ""; }  // the step sound stays as it was
    void startWalking() override {}  // nobody walks here
    // Taps count only while the story speaks (the choice menus take their own).
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }

    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/tanaTimmyBg.png", cx, cy);
        bg->name = "den";
        util::endark(back());

        auto barrel = util::createBidone(cx, util::bottom() - 50, back());
        barrel->name = "fireBarrel";
        auto barrelGlow = util::createLightTonda(barrel->x, barrel->y - 30, back());
        barrel->xScale = 1.3;
        barrel->yScale = 1.5;
        barrelGlow->xScale = barrelGlow->yScale = 1.5;
        auto candle = util::createCandela();
        back()->insert(candle);
        candle->name = "candle";
        candle->x = cx - 180;
        candle->y = cy - 5;
        play::playSequence(candle, "on");
        util::createLightTonda(candle->x, candle->y - 10, back());

        // Order in the group is depth: the haze covers barrel and candle, the face goes over the
        // haze, and the eyelids come after both so that they can hide them.
        haze_ = engine::newRect(back().get(), cx, cy, W + 100, 200);
        haze_->name = "haze";
        haze_->setFillColor(1, 1, 1);
        haze_->alpha = 0.5;

        timmy_ = personaggi::createTimmyFace();
        timmy_->name = "timmyFace";
        back()->insert(timmy_);
        timmy_->x = cx;
        timmy_->y = cy + 4;
        timmy_->setFillColor(0);  // a black figure against the haze

        // Both lids start at the centre, 200 high, and so cover the same band from 100 above to
        // 100 below it: eyes shut. lids(75, 0.25) makes each 50 high and 75 away, which leaves a
        // gap of 100; lids(100, 0.01) leaves two slivers 2 high at the edges.
        for (auto* lid : {&upperLid_, &lowerLid_}) {
            *lid = engine::newRect(back().get(), cx, cy, W + 100, 200);
            (*lid)->setFillColor(0, 0, 0);
        }
        upperLid_->name = "upperEyelid";
        lowerLid_->name = "lowerEyelid";

        hero_ = personaggi::createDetective();
        back()->insert(hero_);
        personaggi::turn(hero_);
        hero_->alpha = 0;  // only the other party of the menus

        util::makeSnowing(util::Area(bg));
        back()->toFront();
    }

    void enter() override {
        // The first line waits for the fade to finish, as the cursor is only set in its callback.
        util::fadeIn(front(), 1000, util::Area(bg), [this] {
            cursor = kDenFirst;
            sayOn();
        });
    }

    void music() override {
        util::musicFadeOut();
        timer(5000, [] { util::setTheme(util::amb_ghostly); });
    }

    void script() override {
        // The eyes open; the haze clears and the first menu opens.
        after(kDenFirst, [this] {
            // These run side by side: the eyes half open in 500 ms and go wide from 2000 ms, while
            // the haze takes 5000 ms and opens the menu when it is gone. stop() acts at once, so
            // taps do nothing in the meantime.
            lids(75, 0.25, 500);
            tween(haze_, {{"alpha", 0}}, 5000, [this] { nextMenu(); });
            timer(2000, [this] { lids(100, 0.01, 1000); });
            stop();
        });
        // The exchange of figures happens between the two fades, where it can't be seen. The
        // narration does not wait for it: sayOn runs as soon as the fade out has started.
        after(kStandUp, [this] {
            util::fadeOut(front(), 1000, util::Area(bg), [this] {
                standingView();
                util::fadeIn(front(), 1000, util::Area(bg));
            });
            sayOn();
        });
        after(kMenuC, [this] {
            // Queue and final_ must both be set before nextMenu: it returns at once on an empty
            // queue, and afterMenu reads final_ when this single menu is over.
            queue_ = {{{kVomit1, true, true, false, [this](int id) { vomit(id); }},
                       {kVomit2, true, true, false, [this](int id) { vomit(id); }}}};
            final_ = kAfterVomit;
            nextMenu();
            stop();
        });
        after(kDenLast, [this] {
            util::fadeOut(front(), 1500, util::Area(bg), [this] { leaveTo(cap5::kNextChapter); });
            stop();
        });
    }

    void teardown() override { util::stopSnow(); }

    // Say next: narration on, the cursor's line, the cursor up by one.
    void sayOn() {
        narration(true);
        sayNext();
    }

private:
    // Parks the narration. With it off, tapRules ignores taps, so whoever calls this must have
    // something under way that later leads to sayOn, a menu or another scene.
    void stop() {
        cursor = 0;
        clearBoard();
        narration(false);
    }

    // The eyelids move to dy above and below the centre, squeezed to yScale.
    void lids(double dy, double yScale, double ms) {
        const double cy = engine::centerY();
        tween(upperLid_, {{"y", cy - dy}, {"yScale", yScale}}, ms);
        tween(lowerLid_, {{"y", cy + dy}, {"yScale", yScale}}, ms);
    }

    // The menu is copied out before pop_front destroys it, and taken off before it is shown, so
    // that afterMenu sees only what is still to come.
    void nextMenu() {
        if (queue_.empty()) return;
        cursor = 0;
        std::vector<conversationOption> options = queue_.front();
        queue_.pop_front();
        personaggiConversation::show(std::move(options), timmy_, hero_, [this] { afterMenu(); });
    }

    // The first menu's options set nothing, so chosen_ is 0 and the second menu follows after 500
    // ms. That one leaves kSquint or kReveal: both bring Timmy out, kSquint also narrows the eyes
    // for a while. The queue is then empty and the narration goes on from final_, while the 2000
    // ms of reveal() are still running.
    void afterMenu() {
        if (chosen_ == kSquint) {
            lids(75, 0.25, 500);
            timer(2000, [this] { lids(100, 0.01, 1000); });
            reveal();
        } else if (chosen_ == kReveal) {
            reveal();
        }
        chosen_ = 0;
        if (queue_.empty()) {
            cursor = final_;
            timer(500, [this] { sayOn(); });
        } else {
            timer(500, [this] { nextMenu(); });
        }
    }

    // Timmy comes out of the dark.
    void reveal() {
        // The cubic easing keeps him dark for long: halfway, at 1000 ms, the colour has only
        // reached 0.5 cubed, or 0.125.
        tween(timmy_, {{"fillR", 1}, {"fillG", 1}, {"fillB", 1}, {"fillA", 1}}, 2000,
              [this] {
                  util::musicFadeOut();
                  timer(5000, [] { util::setTheme(util::amb_bonfire); });
              },
              engine::easing::inCubic);
    }

    // The new figures go into the same two members, so the menu opened after this and the
    // particles use the standing pair.
    void standingView() {
        const double cx = engine::centerX(), cy = engine::centerY();
        timmy_->removeSelf();
        hero_->removeSelf();
        personaggi::CleanpersonaggiAttivi();
        hero_ = personaggi::createDetective();
        back()->insert(hero_);
        personaggi::turn(hero_);
        hero_->x = cx - 50;
        hero_->y = cy + 35;
        // Multiplied, not assigned, so that a mirrored scale left by turn() keeps its sign.
        hero_->xScale *= 1.5;
        hero_->yScale = 1.5;
        timmy_ = personaggi::createTimmy();
        back()->insert(timmy_);
        timmy_->name = "timmyStanding";
        play::setText(timmy_, "prefix", "stand");
        play::playSequence(timmy_, "standstay");
        timmy_->x = cx + 50;
        timmy_->y = cy + 35;
        timmy_->xScale = timmy_->yScale = 1.5;
    }

    void vomit(int id) {
        chosen_ = id;
        util::playSoundEffect("puke", 0);
        shots_ = 0;
        // 200 particles at 10 ms apart make a stream of about two seconds; shots_ numbers them
        // from 1.
        timer(10, [this] { particle(++shots_); }, 200);
    }

    void particle(int n) {
        auto& e = engine::eng();
        const double x = hero_->x + 8, y = hero_->y - 22;
        auto p = engine::newRect(back().get(), x, y, e.randomInt(2, 3), e.randomInt(2, 3));
        p->name = "vomit";
        p->setFillColor(0.7, 1, 0);
        // The number spreads the stream over three heights: 1 ends at y - 3, 2 at y + 3, 3 at y, 4
        // at y + 3, 5 at y - 3.
        const double landY = n % 3 == 0 ? y : (n % 2 == 0 ? y + 3 : y - 3);
        const double landX = timmy_->x;
        // The callbacks hold the rectangle weakly, so they do not keep it alive and simply give up
        // if it has gone. Each one flies for 200 ms, scatters and fades for 200 more, then removes
        // itself, which keeps about 40 on screen at a time.
        std::weak_ptr<engine::RectObject> weak = p;
        tween(p, {{"x", landX}, {"y", landY}}, 200, [this, weak, landX, landY] {
            auto q = weak.lock();
            if (!q) return;
            auto& r = engine::eng();
            tween(q, {{"x", std::round(landX) + r.randomInt(-20, 20)}, {"y", std::round(landY) + r.randomInt(-30, 30)}, {"alpha", 0}}, 200,
                  [weak] {
                      if (auto d = weak.lock()) d->removeSelf();
                  });
        });
    }

    CharacterPtr timmy_, hero_;
    std::shared_ptr<engine::RectObject> haze_, upperLid_, lowerLid_;
    std::deque<std::vector<conversationOption>> queue_ = {
        {{kMenuA1, true, true}, {kMenuA2, true, true}},
        {{kSquint, true, true, false, [this](int id) { chosen_ = id; }},
         {kReveal, true, true, false, [this](int id) { chosen_ = id; }}}};
    int final_ = kAfterReveal;
    int chosen_ = 0;
    int shots_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kDen.name, Cap5TanaTimmy);
