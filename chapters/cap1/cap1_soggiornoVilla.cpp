// The villa's living room: a pouf, a stick, a stone hand clutching the keys (the statue-hand
// puzzle) and a window over the drop. The basement lies to the left; the spider room to the right
// stays open until its black hole has been stirred.
#include <algorithm>

#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_manoStatua.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"

namespace {

using namespace cap1::lines;
using ImagePtr = std::shared_ptr<engine::ImageObject>;

class Cap1SoggiornoVilla : public cap1::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), floor = util::bottom();
        auto wall = image("img/soggiornoVillaLayer0.png", cx, cy);
        wall->name = "livingRoomBack";
        bg = image("img/soggiornoVillaLayer2.png", cx, cy, front());
        bg->name = "livingRoomFront";
        if (!cap1::kPouf.isTaken()) {
            pouf_ = image("img/puff.png", cx - 180, floor - 20, front());
            pouf_->name = "pouf";
            pouf_->xScale = pouf_->yScale = 0.8;
        }
        util::tripleLight(front());
        hand_ = image("img/manoEnigma.png", cx - 50, floor - 60, front());
        hand_->name = "statueHand";
        hand_->xScale = -1;
        if (!cap1::kKeys.isTaken()) {
            keys_ = image("img/keys.png", hand_->x, hand_->y, front());
            keys_->name = "keys";
            keys_->xScale = keys_->yScale = 0.8;
        }
        if (cap1::kHandSolved.isSet()) {
            if (keys_) keysOnFloor(0);
        } else {
            hand_->toFront();
        }
        if (!cap1::kStick.isTaken()) {
            stick_ = image("img/bastone.png", cx + 113, floor - 25, front());
            stick_->name = "stick";
        }
    }

    void addHotspots() override {
        if (pouf_) takeable(pouf_, cap1::kPouf, kPoufFound);
        if (cap1::kHandSolved.isSet()) {
            if (keys_) takeable(keys_, cap1::kKeys, kKeysFallen);
        } else {
            handSpot_ = addHotspot(util::makeHotspot(hand_));
            handSpot_->changeScene = [this](util::Hotspot&) { startRun(kStoneHand); };
        }
        if (stick_) takeable(stick_, cap1::kStick, kStickFound);
        if (!cap1::kWindowQuest.isSet()) {
            windowSpot_ = addHotspot(util::makeHotspot(engine::centerX()));
            windowSpot_->changeScene = [this](util::Hotspot&) { startRun(kWindow); };
        }
        exitAt(30, [this] {
            // Down again only with everything this room gives, and the window looked out of.
            if (cap1::kPouf.isTaken() && cap1::kKeys.isTaken() && cap1::kStick.isTaken() && cap1::kWindowQuest.isSet()) {
                util::playOldDoor();
                leaveTo(cap1::kBasement);
            } else {
                say(kNotYet);
            }
        });
        if (cap1::kSpidersLoose.isSet())
            examine(util::makeHotspot(engine::contentWidth() - 30), kNeverAgain);
        else
            exitTo(engine::contentWidth() - 30, cap1::kSpiderRoom);
    }

    // Every run here is one line long, and each ends as a comment does.
    void script() override {
        // The hand, then its turning fingers; the tap after them opens the puzzle.
        jumpAfter(kStoneHand, kHandTurns);
        after(kHandTurns, [this] {
            if (!manoStatua::isShowing()) manoStatua::show([this] { handSolved(); });
            dismissLine();
        });
        after(kWindow, [this] {
            personaggiConversation::show({{kClimbOut, true, true}, {kShout, true, true}}, hero, hero, [this] {
                if (windowSpot_) removeHotspot(windowSpot_, true);
                windowSpot_ = nullptr;
                cap1::kWindowQuest.set();
            });
            dismissLine();
        });
    }

    double heroFloorOffset() const override { return -2; }
    void addCompanions() override { util::createLight(front(), "r"); }

    void enter() override {
        if (cameFrom(cap1::kSpiderRoom)) {
            // Running from the spiders: a quick, silent entrance.
            setStepSound(false);
            util::musicFadeIn();
            const double ms = cap1::kSpidersLoose.isSet() ? 300 : 1500;
            personaggi::makeComingFrom("r", hero, bg, [this] {
                setStepSound(true);
                startWalking();
            }, 0, true, ms);
        } else {
            personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); });
        }
    }

    void startWalking() override {
        walker::setSoundOn(true);
        Room::startWalking();
    }

    void everyFrame() override {
        if (++leafFrames_ > 100) {
            leafFrames_ = 0;
            auto leaf = image("img/leaf.png", engine::centerX(), util::bottom() - 180);
            leaf->name = "leaf";
            if (engine::eng().randomInt(0, 2) % 2 == 0) leaf->setFillColor(0.8, 0, 0);
            util::fallLikeLeaf(leaf, 130);
        }
    }

private:
    // The keys lie on the floor left of the hand, their bottom on the front layer's floor.
    void keysOnFloor(double ms) {
        const double x = hand_->x - 40;
        const double y = util::calcBottom(keys_.get(), bg.get());
        if (ms <= 0) {
            keys_->x = x;
            keys_->y = y;
        } else {
            tween(keys_, {{"x", x}, {"y", y}}, ms);
        }
    }

    void handSolved() {
        cap1::kHandSolved.set();
        auto& list = *hotspots;
        auto at = std::find(list.begin(), list.end(), handSpot_);
        if (keys_ && !keys_->isRemoved()) {
            auto keysSpot = util::makeHotspot(keys_);
            keysSpot->index = kKeysFallen;
            keysSpot->action = inventario::takeItem;
            keysSpot->inventarioObj = cap1::kKeys.record();
            keysSpot->removeAfterTaken = 1;
            // The keys take the hand's place in the list.
            if (at != list.end())
                *at = keysSpot;
            else
                list.push_back(keysSpot);
            keysOnFloor(200);
        } else if (at != list.end()) {
            list.erase(at);
        }
        handSpot_ = nullptr;
        say(kHandOpens);
    }

    ImagePtr pouf_, hand_, keys_, stick_;
    util::HotspotPtr handSpot_, windowSpot_;
    int leafFrames_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap1::kLivingRoom.name, Cap1SoggiornoVilla);
