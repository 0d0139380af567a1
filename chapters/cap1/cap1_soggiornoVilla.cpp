// The villa's living room: a pouf, a stick, a stone hand clutching the keys (the statue-hand
// puzzle) and a window over the drop. The basement lies to the left; the spider room to the right
// stays open until its black hole has been stirred.
#include <algorithm>
#include <cmath>

#include "chapters/cap1/cap1_common.h"
#include "play/catalogue.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_saved.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"

namespace {

using ImagePtr = std::shared_ptr<engine::ImageObject>;

class Cap1SoggiornoVilla : public play::Room {
protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), floor = util::bottom();
        auto wall = util::createNewImage("img/soggiornoVillaLayer0.png", cx, cy, back());
        wall->name = "livingRoomBack";
        bg = util::createNewImage("img/soggiornoVillaLayer2.png", cx, cy, front());
        bg->name = "livingRoomFront";
        if (!isTaken("puff")) {
            pouf_ = util::createNewImage("img/puff.png", cx - 180, floor - 20, front());
            pouf_->name = "pouf";
            pouf_->xScale = pouf_->yScale = 0.8;
        }
        util::tripleLight(front());
        hand_ = util::createNewImage("img/manoEnigma.png", cx - 50, floor - 60, front());
        hand_->name = "statueHand";
        hand_->xScale = -1;
        if (!isTaken("keys")) {
            keys_ = util::createNewImage("img/keys.png", hand_->x, hand_->y, front());
            keys_->name = "keys";
            keys_->xScale = keys_->yScale = 0.8;
        }
        if (cap1::savedFlag("manoEnigmaDone")) {
            if (keys_) keysOnFloor(0);
        } else {
            hand_->toFront();
        }
        if (!isTaken("bastone")) {
            stick_ = util::createNewImage("img/bastone.png", cx + 113, floor - 25, front());
            stick_->name = "stick";
        }
    }

    void addHotspots() override {
        if (pouf_) takeable(pouf_, util::InventarioItem{"puff", 1377, 0, 0.75, 0.75}, 153);
        if (cap1::savedFlag("manoEnigmaDone")) {
            if (keys_) takeable(keys_, util::InventarioItem{"keys", 1378}, 62);
        } else {
            handSpot_ = addHotspot(util::makeHotspot(hand_));
            handSpot_->changeScene = [this](util::Hotspot&) { startRun(151); };
        }
        if (stick_) takeable(stick_, util::InventarioItem{"bastone", 1379}, 63);
        if (!cap1::savedFlag("windowQuest")) {
            windowSpot_ = addHotspot(util::makeHotspot(engine::centerX()));
            windowSpot_->changeScene = [this](util::Hotspot&) { startRun(143); };
        }
        exitAt(30, [this] {
            if (isTaken("puff") && isTaken("keys") && isTaken("bastone") && cap1::savedFlag("windowQuest")) {
                util::playOldDoor();
                leaveTo(cap1::kBasement);
            } else {
                storyboard::chat(152);
            }
        });
        if (cap1::savedFlag("stanzaRagniDone"))
            examine(util::makeHotspot(engine::contentWidth() - 30), 1207);
        else
            exitTo(engine::contentWidth() - 30, cap1::kSpiderRoom);
    }

    personaggi::CharacterPtr createHero() override { return personaggi::createYoungJr(); }
    double heroFloorOffset() const override { return -2; }

    void addCompanions() override { util::createLight(front(), "r"); }

    void enter() override {
        if (prev == cap1::kSpiderRoom) {
            setStepSound(false);
            util::musicFadeIn();
            const double ms = cap1::savedFlag("stanzaRagniDone") ? 300 : 1500;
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

    void onTap() override {
        if (!storyboard::tapEnabled()) return;
        if (personaggiConversation::showing() || personaggiConversation::isPerformingNow()) return;
        switch (cursor) {
            case 152:
                cursor = 137;
                sayNext();
                return;
            case 138:
                if (!manoStatua::isShowing()) manoStatua::show([this] { handSolved(); });
                break;
            case 144:
                personaggiConversation::show({{144, true, true}, {147, true, true}}, hero, hero, [this] {
                    if (windowSpot_) inventario::removeSceneItem(windowSpot_, true);
                    windowSpot_ = nullptr;
                    util::setVar("windowQuest", true);
                });
                break;
            default: break;
        }
        close();
    }

    void everyFrame() override {
        if (++leafFrames_ > 100) {
            leafFrames_ = 0;
            const double cx = engine::centerX();
            auto leaf = util::createNewImage("img/leaf.png", cx, util::bottom() - 180, back());
            leaf->name = "leaf";
            if (engine::eng().randomInt(0, 2) % 2 == 0) leaf->setFillColor(0.8, 0, 0);
            util::fallLikeLeaf(leaf, 130);
        }
    }

private:
    // The end of a comment or a run: the board cleared, and a take runs when one was waiting.
    void close() {
        storyboard::setNarration(false);
        storyboard::clean();
        cursor = 0;
        storyboard::executeAction();
    }

    // The keys lie on the floor left of the hand, their bottom on the front layer's floor.
    void keysOnFloor(double ms) {
        const double x = hand_->x - 40;
        const double y = util::calcBottom(keys_.get(), bg.get());
        if (ms <= 0) {
            keys_->x = x;
            keys_->y = y;
        } else {
            cap1::moveTo(keys_, {{"x", x}, {"y", y}}, ms);
        }
    }

    void handSolved() {
        util::setVar("manoEnigmaDone", true);
        auto& list = *hotspots;
        auto at = std::find(list.begin(), list.end(), handSpot_);
        if (keys_ && !keys_->isRemoved()) {
            auto keysSpot = util::makeHotspot(keys_);
            keysSpot->index = 62;
            keysSpot->action = inventario::takeItem;
            keysSpot->inventarioObj = util::InventarioItem{"keys", 1378};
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
        storyboard::chat(164);
    }

    ImagePtr pouf_, hand_, keys_, stick_;
    util::HotspotPtr handSpot_, windowSpot_;
    int leafFrames_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE("cap1_soggiornoVilla", Cap1SoggiornoVilla);
