// The ward by night: an old man in the bed by the right window, his monitor beeping. The hero walks
// up to him and they talk through six menus; the old man knows Renee, and her colleague's locker.
// Then the hero walks back out, into the dark, to the locker room.
#include <deque>

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ward.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/hotspot.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace {

using namespace cap5::lines;
using personaggiConversation::conversationOption;

class Cap5OspizioNonnoFigo : public cap5::Room<> {
protected:
    double heroFloorOffset() const override { return -2; }

    void buildSet() override {
        bg = image("img/ospedaleRoomBg.png", engine::centerX(), engine::centerY());
        bg->name = "wardRoom";
        util::endark(back());  // the room only
        ward_ = cap5::ward::build(back(), bg);
        cap5::ward::beat(ward_.oldMan.monitor);
    }

    void addHotspots() override {
        talkSpot_ = addHotspot(util::makeHotspot(ward_.rightWindow->x - 9));
        talkSpot_->fields["name"] = "oldMansBed";
        talkSpot_->changeScene = [this](util::Hotspot&) {
            startRun(kGrandpaFirst);
            inventario::destroy();  // no more walking, and no hotspot left for the button
        };
    }

    void addCompanions() override {
        walker::limitR() = ward_.rightWindow->x;  // the hero stops short of the bed
        util::createLight(front(), "l");
        util::createLight(front(), "r");
    }

    // Every visit starts at the door on the left.
    void enter() override { personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); }); }

    void script() override {
        after(kGrandpaLastBefore, [this] {
            stop();
            for (const auto& set : kGrandpaSets) {
                std::vector<conversationOption> options{{set[0], true, true}};
                if (set[1] > 0) options.emplace_back(set[1], true, true);
                sets_.push_back(options);
            }
            nextMenu();
        });
        after(kGrandpaLast, [this] {
            stop();
            util::playWalkSound(1);
            personaggi::walkTo(hero, "l", hero->x - 50, 1500);
            fadeOutTo(cap5::kLockerRoom, 1500);
        });
    }

private:
    void stop() {
        cursor = 0;
        clearBoard();
        narration(false);
    }

    // The next set of the queue; when the last one closes, the old man's closing lines.
    void nextMenu() {
        cursor = 0;
        auto options = sets_.front();
        sets_.pop_front();
        personaggiConversation::show(options, ward_.oldMan.patient, hero, [this] {
            if (!sets_.empty()) {
                timer(500, [this] { nextMenu(); });
                return;
            }
            cap5::kGrandpaTalked.set();
            cursor = kGrandpaAfter;
            timer(500, [this] { startRun(kGrandpaAfter); });
        });
    }

    cap5::ward::Ward ward_;
    util::HotspotPtr talkSpot_;
    std::deque<std::vector<conversationOption>> sets_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kGrandpa.name, Cap5OspizioNonnoFigo);
