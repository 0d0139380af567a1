// The chapter's end, "fineCap5": the boss's office (1068 to 1071), the morgue where the coroner
// shows the tattoo and the hero pieces it together (1072 to 1091), the vision of the pentacle with
// letters and then faces raining down and Anacleto rising (1092 to 1096), and the snowy street
// where someone knocks the hero out (1098 to 1100). Timmy's den follows.
#include <cmath>

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_coronerGame.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/ufficio_boss.h"
#include "shell/scene_registry.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace {

using namespace cap5::lines;
using personaggi::CharacterPtr;

// The tag of the vision's moves (the falling symbols and Anacleto), which the street freezes.
const char* const kVision = "cap5Vision";

// Plays the end of the chapter as one scene whose set is swapped in place: office, morgue, vision,
// street. Spoken lines drive it: script() ties a step to certain lines, and each step either says
// the next line itself or calls stop(). After a stop the talk resumes only when a walk or the
// coroner's game calls back, sets the cursor and calls sayNext(). The characters made in
// buildMorgue() are used by the later steps, so the order of the steps matters. The last timer of
// knockOut() leaves for the next scene.
class FineCap5 : public cap5::Room<> {
protected:
    // The template's own hero stays empty; the detective of this scene is hero_, made only when
    // the morgue is built.
    personaggi::CharacterPtr createHero() override { return nullptr; }
    std::string walkingSound() const override { return ""; }  // the step sound stays as it was
    int firstLine() const override { return kEndFirst; }
    std::string theme() const override { return util::theme_mainFlute; }
    void startWalking() override {}  // nobody walks here

    void buildSet() override {
        personaggi::setJrPrefix("");  // the nurse's costume comes off
        ufficioBoss::createUfficioBoss();
        bg = ufficioBoss::bg();
    }

    void script() override {
        after(kOfficeEnd, [this] {
            // Stopping first keeps taps from advancing the talk while the characters walk in; the
            // boss's arrival starts it again.
            stop();
            buildMorgue();
        });
        after(kToTheDesk, [this] { toTheDesk(); });
        after(kTattoo, [this] {
            // This is a shared storyboard value, not the scene's own, so it is put back to 1 both
            // after the game and in teardown().
            storyboard::buttonsBgAlpha = 0.01;
            coronerGame::show([this] {
                narration(true);
                cursor = kTattooDone;
                sayNext();
                personaggi::turn(hero_);
            });
            stop();
        });
        after(kTattooAfter, [this] {
            storyboard::buttonsBgAlpha = 1;
            coronerGame::hide();
            sayNext();
        });
        // The next line is said at once, while the symbols wait for the short fade to finish, so
        // the pentacle and the letters appear over black.
        after(kPentacle, [this] {
            util::fadeOut(front(), 100, util::Area(morgue_), [this] {
                auto pentacle = image("img/pentacoloAterra.png", engine::centerX(), engine::centerY() + 50, front());
                pentacle->name = "pentacle";
                symbols_ = timer(100, [this] { dropSymbol(); }, 0);
            });
            sayNext();
        });
        after(kAnacleto, [this] {
            anacletoRises();
            sayNext();
        });
        after(kFaces, [this] {
            // The running timer is kept: dropSymbol() reads this flag on each tick, so letters
            // already falling finish their fall among the first faces.
            faces_ = true;
            sayNext();
        });
        after(kStreet, [this] {
            toTheStreet();
            stop();
        });
        after(kStreetLine, [this] {
            knockOut();
            sayNext();
        });
        // Nothing is said after this line; the timers started in knockOut() carry the scene to its
        // exit.
        after(kKnockOut, [this] { stop(); });
    }

    void teardown() override {
        // The scene can be left at any stage, so what every stage may have started is undone here,
        // the office included even though buildMorgue() also destroys it.
        ufficioBoss::destroyUfficioBoss();
        coronerGame::hide();
        util::stopAllTimers();
        util::stopSnowPrinting();
        util::stopSnow();
        storyboard::buttonsBgAlpha = 1;
    }

private:
    // The board cleared, the cursor at 0 and narration off: taps only clear the board.
    void stop() {
        cursor = 0;
        clearBoard();
        narration(false);
    }

    void buildMorgue() {
        const double cx = engine::centerX(), cy = engine::centerY(), floor = util::bottom();
        util::setWalkingSound(util::jr_walk_wood);
        ufficioBoss::destroyUfficioBoss();
        morgue_ = image("img/cucinaOspizioBg.png", cx, cy);
        morgue_->name = "morgue";
        morgue_->setFillColor(0.2, 0.2, 0.4);
        // bg must point to the morgue before the characters are placed, because their floor height
        // and their entrances are worked out from it.
        bg = morgue_;
        auto fan = util::createVentola(cx, back());
        fan->y -= 5;

        hero_ = personaggi::createDetective();
        boss_ = personaggi::createBossStanding();
        coroner_ = personaggi::createCoroner();
        for (const CharacterPtr& c : {hero_, boss_, coroner_}) {
            back()->insert(c);
            util::SetItemYToBottom(c.get(), bg.get(), -3);
        }
        coroner_->x = 150;

        // Positions chain from the coroner: 150 puts the desk at 220, the lamp at 197 and the
        // corpses beyond the desk at 340, 440, 540 and 640. Moving him here moves them all.
        desk_ = standing("img/scrivania.png", coroner_->x + 70, 5);
        desk_->name = "autopsyDesk";
        desk_->yScale = 0.8;
        desk_->setFillColor(0.2);
        lamp_ = image("img/lampada2.png", desk_->x - 23, desk_->y - 35);
        lamp_->name = "deskLamp";
        const double bodyY = floor - 25;
        image("img/corpse2.png", 100, bodyY)->name = "corpse";
        image("img/corpse1.png", desk_->x + 120, bodyY)->name = "corpse";
        for (double dx : {220.0, 320.0, 420.0}) image("img/corpse3.png", desk_->x + dx, bodyY)->name = "corpse";

        personaggi::makeComingFrom("l", hero_, bg, {}, 50.0);
        // Only the boss's entrance carries the callback that opens the morgue talk.
        personaggi::makeComingFrom("l", boss_, bg, [this] {
            narration(true);
            cursor = kMorgue;
            sayNext();
        }, 0.0);
        for (double dx : {-150.0, 150.0}) image("img/neon.png", cx + dx, cy - 80)->name = "neon";
    }

    void toTheDesk() {
        const double x = desk_->x;
        // With the desk at 220 the boss stops at 170, the hero at 220 and the coroner at 270. All
        // three walks last 3000, so the coroner's callback can end the walking state for the whole
        // group.
        personaggi::walkTo(hero_, "r", x, 3000);
        personaggi::walkTo(boss_, "r", x - 50, 3000);
        personaggi::walkTo(coroner_, "r", x + 50, 3000, [this] {
            personaggi::turn(coroner_);
            for (const CharacterPtr& c : {hero_, boss_, coroner_}) play::setFlag(c, "walking", false);
            auto glow = util::createLightTonda(lamp_->x + 13, lamp_->y, back());
            glow->name = "lampGlow";
            // The glow was created after the lamp, so the lamp is raised again to stay visible
            // over it.
            lamp_->toFront();
            glow->setFillColor(1, 1, 1);
            glow->alpha = 0.2;
            glow->xScale = glow->yScale = 0.5;
            glow->pause();
        });
        util::playWalkSound(3);
        sayNext();
    }

    // One letter (later one face) falls down the vision every 100 ms.
    void dropSymbol() {
        auto& rnd = engine::eng();
        engine::DisplayObjectPtr s;
        if (!faces_) {
            // The number is a character code: 65 gives 'A' and 85 gives 'U'.
            const char letter = static_cast<char>(rnd.randomInt(65, 85));
            engine::TextOptions o;
            o.text = std::string(1, letter);
            o.font = util::pixelFont;
            o.fontSize = 20;
            o.align = engine::TextAlign::Center;
            auto t = engine::newText(front().get(), o);
            t->setFillColor(1, 0.1, 0.2);
            s = t;
        } else {
            auto face = util::createFaces(rnd.randomInt(1, 9));
            front()->insert(face);
            face->rotation = 36.5 * rnd.randomInt(1, 10);
            face->xScale = face->yScale = 2;
            s = face;
        }
        s->name = "fallingSymbol";
        // Symbols fall in columns a tenth of the width apart; a draw of 3 puts one at three
        // tenths.
        s->x = engine::contentWidth() / 10.0 * rnd.randomInt(1, 10);
        s->y = engine::centerY() - 100;
        // Each new symbol is added on top of the layer, so Anacleto has to be raised again every
        // time.
        if (anacleto_) anacleto_->toFront();
        std::weak_ptr<engine::DisplayObject> weak = s;
        engine::TweenOptions o;
        o.tag = kVision;
        // The callback holds a weak reference so that it does not keep the symbol alive; if the
        // symbol is already gone, nothing happens.
        o.onComplete = [weak] {
            if (auto d = weak.lock()) d->removeSelf();
        };
        tween(s, {{"y", engine::centerY() + 100}, {"alpha", 0}}, o);
    }

    void anacletoRises() {
        anacleto_ = personaggi::createAnacleto();
        front()->insert(anacleto_);
        anacleto_->x = engine::centerX();
        anacleto_->y = util::calcBottom(anacleto_.get(), morgue_.get()) - 3;
        anacleto_->play();
        personaggi::turn(anacleto_);
        engine::TweenOptions o;
        o.time = 20000;
        o.tag = kVision;
        // The negative xScale makes him grow to ten times his size mirrored, while he sinks by 100
        // and fades over 20 seconds.
        tween(anacleto_, {{"xScale", -10}, {"yScale", 10}, {"y", anacleto_->y + 100}, {"alpha", 0}}, o);
    }

    void toTheStreet() {
        const double cx = engine::centerX();
        util::setWalkingSound(util::jr_walk_outside);
        // Pausing the tag below stops only moves that already exist, so the timer must be
        // cancelled too or new symbols would keep dropping over the street.
        if (symbols_) engine::timers().cancel(symbols_);
        symbols_ = nullptr;
        engine::transitions().pauseTag(kVision);
        // This comes after the pause, since a running tween would write his alpha again.
        if (anacleto_) anacleto_->alpha = 0;

        // The frozen symbols are not removed; this rectangle and the street are added above them
        // in the same layer and hide them.
        auto black = engine::newRect(front().get(), bg->x, bg->y - 100, bg->width() + 100, bg->height());
        black->name = "streetBlack";
        black->setFillColor(0, 0, 0);
        street_ = image("img/streetGray.png", cx, engine::centerY(), front());
        street_->name = "greyStreet";

        front()->insert(hero_);  // in front of the street
        hero_->x = 100;
        // The duration grows with the canvas: a centre at 240 would give 4800. The walk sound
        // started below runs until this callback stops it.
        personaggi::walkTo(hero_, "r", cx, cx * 20, [this] {
            narration(true);
            cursor = kStreetLine;
            sayNext();
            play::setFlag(hero_, "walking");
            play::playSequence(hero_, "think");
            util::stopWalkSound();
        });
        util::playWalkSound(-1);

        auto light = util::createCealingLight2(cx + 60, front());
        light->xScale = light->yScale = 0.85;
        light->y += 10;
        light->alpha = 0.15;
        util::makeSnowing(util::Area(street_));
        util::makeSnowPrinting(hero_, front());
    }

    void knockOut() {
        play::playSequence(hero_, "fall");
        personaggi::turn(hero_);
        util::playAmbient("slip", 0);
        // The fall is staged by delays from one start: he tips over from 250 to 550, drops by 30
        // from 500 to 750, and the blow shows at 750.
        timer(250, [this] { tween(hero_, {{"rotation", 90}}, 300); });
        timer(500, [this] {
            tween(hero_, {{"y", hero_->y + 30}}, 250);
            util::stopSnowPrinting();
        });
        timer(750, [this] {
            auto bonk = util::createFumetto(front(), conversation::getStory(kBonk));
            bonk->x = hero_->x + 60;
            // His y is read after the drop, so 30 above it is about the height he stood at.
            bonk->y = hero_->y - 30;
            bonk->setFillColor(1, 0.1, 0.2);
            bonk->alpha = 1;
            play::playSequence(hero_, "passout");
            util::playSoundEffect("bastoneHit", 0);
            // bg is still the morgue picture here, so its area sets what goes black. The fade
            // starts at 750 and takes 5000, which is why the exit waits for 5750.
            util::fadeOut(front(), 5000, util::Area(bg));
        });
        timer(5750, [this] { leaveTo(cap5::kDen); });
    }

    CharacterPtr hero_, boss_, coroner_, anacleto_;
    std::shared_ptr<engine::ImageObject> morgue_, desk_, lamp_, street_;
    engine::TimerHandle symbols_;
    bool faces_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kEnd.name, FineCap5);
