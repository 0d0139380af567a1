// Agata's end, out in the institute's yard by night: out of her coffin she rises over a flight of
// running stairs, and the player ends her by taking her with a finger and letting go: she spins
// down to the floor, the dark lifts, and he walks in to look at her and at the photo she dropped.
// Held, or left floating, for 300 frames while she can be taken, she gives achievement 8. Once
// both are examined, in either order, the night fades to the chapter's end.
#pragma once

#include "chapters/cap3/cap3.h"
#include "engine/input.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "shell/achievements.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace cap3 {

inline constexpr int kAgataAchievement = 8, kGrabbableFrames = 300;

class AgataDies : public Room<> {
public:
    bool grabbable() const { return grabbable_; }
    bool held() const { return held_; }
    int grabbableFrames() const { return frames_; }

protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/istitutoBg.png", cx, cy);
        bg->name = "agataYard";
        image("img/arcoIstituto.png", cx, cy - 8)->name = "agataArch";
        stairs_ = sprite("img/runningStairs.png", {engine::Sequence{"on", {}, 1, 2, 250}}, cx, cy + 100);
        stairs_->name = "runningStairs";
        stairs_->alpha = 0;
        stairs_->play();
        util::endark(back());
        // The dark over the yard, not greyed itself: it lifts once she lies on the floor.
        cover_ = engine::newRect(back().get(), cx, cy, bg->width() + 100, bg->height());
        cover_->setFillColor(0, 0, 0);
        cover_->name = "agataDark";
        window_ = standing("img/window.png", 100, -50);
        window_->setFillColor(0.5, 0, 0.7);
        window_->name = "agataWindow";
    }

    void addCompanions() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        agata_ = personaggi::createAgnese(std::string("Agata"));
        agata_->name = "agata";
        back()->insert(agata_);
        play::playSequence(agata_, "stand");
        agata_->x = 120;
        util::SetItemYToBottom(agata_.get(), bg.get(), -10);
        play::setFlag(agata_, "walking");  // her lines never switch her to talking
        band_ = engine::newRect(front().get(), cx, cy, W + 100, 200);
        band_->setFillColor(0, 0, 0);
        band_->alpha = 0;
        band_->name = "agataFlash";
        photo_ = image("img/foto.png", cx, util::bottom() - 15, front());
        photo_->alpha = 0;
        photo_->name = "agataPhoto";
    }

    // Out of sight until the dark lifts.
    double heroX() const override { return engine::contentWidth() + 50; }

    double heroFloorOffset() const override { return -2; }
    int firstLine() const override { return lines::kAgataFirst; }

    void script() override {
        before(lines::kAgataFlash, [this] {
            band_->alpha = 1;
            timer(300, [this] { band_->alpha = 0; });
            util::playSoundEffect("demonwhosh", 0);
            util::setTheme(util::theme_spiders);
        });
        before(lines::kAgataRises, [this] { rise(); });
        after(lines::kAgataRises, [this] { restLines(); });
        after(lines::kAgataThrown, [this] { restLines(); });
        endRunAfter(lines::kAgataAfter);
    }

    void music() override {
        playAmbient(util::amb_grilli);
        util::musicFadeOut();
    }

    void everyFrame() override {
        if (grabbable_ && ++frames_ == kGrabbableFrames) achievements::unlock(achievements::keyAt(kAgataAchievement));
    }

    void teardown() override {
        if (touch_ && agata_) agata_->removeTouchListener(touch_);
        touch_ = 0;
        util::stopBlinkingObj();
        inventario::destroy();
    }

private:
    // The board cleared, the run over; narration stays on, so he cannot walk.
    void restLines() {
        clearBoard();
        cursor = 0;
    }

    void rise() {
        const double cx = engine::centerX(), cy = engine::centerY();
        play::playSequence(agata_, "jump");
        playAmbient("stairsRunning", 0.25);
        tween(agata_, {{"x", cx}}, 3000, [this, cy] {
            tween(agata_, {{"y", cy - 25}}, 2000, [this] { becomeGrabbable(); });
        });
        tween(window_, {{"alpha", 0}}, 500);
        tween(stairs_, {{"alpha", 1}, {"y", cy}}, 5000);
    }

    void becomeGrabbable() {
        grabbable_ = true;
        touch_ = agata_->addTouchListener([this](const engine::TouchEvent& e) { return onTouch(e); });
        play::setNumber(agata_, "r1", 0.7);
        play::setNumber(agata_, "g1", 1);
        play::setNumber(agata_, "b1", 0);
        play::setNumber(agata_, "r2", 1);
        play::setNumber(agata_, "g2", 1);
        play::setNumber(agata_, "b2", 1);
        util::startBlinkingObj(agata_);
    }

    double floorLine() const { return util::calcBottom(agata_.get(), bg.get()); }

    bool onTouch(const engine::TouchEvent& e) {
        switch (e.phase) {
            case engine::TouchPhase::Began:
                if (!grabbable_) return true;
                engine::input().setFocus(agata_, e.id);
                agata_->rotation = -15;
                util::stopBlinkingObj();
                agata_->setFillColor(1, 1, 1);
                held_ = true;
                return true;
            case engine::TouchPhase::Moved:
                if (!held_) return true;
                agata_->x = e.x;
                if (e.y < floorLine()) agata_->y = e.y;  // never pushed into the floor
                return true;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Cancelled:
                if (held_) thrown(e.id);
                return true;
        }
        return true;
    }

    // Ten turns and a bit down to the floor; the stairs fade with her.
    void thrown(int touchId) {
        held_ = grabbable_ = false;
        engine::input().setFocus(nullptr, touchId);
        if (touch_) agata_->removeTouchListener(touch_);
        touch_ = 0;
        tween(agata_, {{"rotation", 3700}, {"x", engine::centerX()}, {"y", floorLine() + 5}}, 3000, [this] { landed(); });
        tween(stairs_, {{"alpha", 0}}, 3000);
        util::stopAmbient();
        startRun(lines::kAgataThrown);
        util::playSoundEffect("singleWoosh", 0);
        timer(500, [] { util::playSoundEffect("hit1", -1, 0.5); });
    }

    void landed() {
        agata_->pause();
        stairs_->pause();
        tween(cover_, {{"alpha", 0}}, 3000, [this] { heWalksIn(); });
        photo_->x = agata_->x + 100;
        tween(photo_, {{"alpha", 1}}, 3000);
        playAmbient(util::amb_grilli);
        timer(500, [] { util::playSoundEffect("pianoHit", 0); });
        struct Puddle {
            double dx, xs, ys;
        };
        for (const Puddle& pd : {Puddle{-30, 0.5, 0.25}, Puddle{30, -0.5, 0.25}, Puddle{0, 1, 0.5}}) {
            auto puddle = image("img/pozza.png", agata_->x + pd.dx, util::bottom() - 15);
            puddle->alpha = 0.7;
            puddle->xScale = pd.xs;
            puddle->yScale = pd.ys;
            puddle->name = "agataPuddle";
        }
        agata_->toFront();
        hero->toFront();
        util::setTheme("");
    }

    void heWalksIn() {
        hero->x = engine::contentWidth();
        personaggi::makeComingFrom("r", hero, bg, {}, 0, false);
        examine(agata_, lines::kAgataOnTheFloor, [this](util::Hotspot&) {
            agataSeen_ = true;
            bothSeen();
        });
        examine(photo_, lines::kAgataPhoto, [this](util::Hotspot& h) {
            if (photoSeen_) return;
            photoSeen_ = true;
            inventario::removeSceneItem(h);
            inventario::playSound();
            bothSeen();
        });
        startRun(lines::kAgataAfter);
    }

    void bothSeen() {
        if (!agataSeen_ || !photoSeen_ || isFadingOut()) return;
        inventario::destroy();
        fadeOutOver(front(), 3000, kEnd);
    }

    std::shared_ptr<engine::SpriteObject> stairs_;
    std::shared_ptr<engine::RectObject> cover_, band_;
    std::shared_ptr<engine::ImageObject> window_, photo_;
    personaggi::CharacterPtr agata_;
    int touch_ = 0;
    bool grabbable_ = false, held_ = false, agataSeen_ = false, photoSeen_ = false;
    int frames_ = 0;
};

}  // namespace cap3
