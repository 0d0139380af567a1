// Agnese's room: Junior bursts through the door into a dark room where Agnese sits before a
// television showing nothing but static. Lines 409 to 416; from 414 the room fades to black over
// 10 s while the board stays readable; the tap after 416 leaves for the courtyard, the music fading.
#include "chapters/cap3/cap3.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"

namespace {

using namespace cap3::lines;

class Cap3IstitutoStanzaAgnese : public cap3::Room<play::Cutscene> {
protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }
    int firstLine() const override { return kAgneseFirst; }
    int lastLine() const override { return kAgneseLast; }
    play::SceneId nextScene() const override { return cap3::kCourtyard; }

    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/istitutoInternoBg.png", cx, cy);
        bg->name = "agneseRoomWall";
        util::createLampadario("off", cx + 20, back(), bg);
        auto wardrobe = standing("img/armadio2.png", cx + 100);
        standing("img/sedia2.png", cx + 70);
        standing("img/libreria.png", wardrobe->x + 100);
        auto bed = standing("img/bed.png", W - 100);
        bed->xScale = bed->yScale = 1.2;
        auto plant = standing("img/pianta2.png", W - 20);
        plant->xScale = plant->yScale = 0.5;
        doorway_ = util::createClosedDoorFromImage("img/doorOpened.png", bg, 40, nullptr, back())->obj;
        util::endark(back());
        bg->setFillColor(0.2);
        util::createTv("gray", cx, back(), bg);
        util::createLight(back(), "l");
    }

    double heroX() const override { return 40; }
    double heroFloorOffset() const override { return -5; }

    void addCompanions() override {
        personaggi::turn(hero);  // into the room
        agnese_ = personaggi::createAgnese();
        back()->insert(agnese_);
        agnese_->x = engine::centerX() - 60;
        util::SetItemYToBottom(agnese_.get(), bg.get(), 0);
        personaggi::turn(agnese_);  // watching the static
        // The door leaf, flung open: it stands mirrored in the doorway and swings round.
        leaf_ = image("img/portaSenzaStipiti.png", doorway_->x, doorway_->y, front());
        leaf_->setFillColor(0.5);
        leaf_->xScale = -1;
    }

    void enter() override {
        tween(leaf_, {{"xScale", 1}, {"x", leaf_->x + leaf_->width() - 10}}, 300, [this] {
            hero->toFront();
            personaggi::turn(agnese_);  // to him
        });
        util::playSoundEffect("doorSmash", 0);
        Cutscene::enter();
        // The tap after the last line also fades the music out.
        after(kAgneseLast, [this] {
            util::musicFadeOut();
            finish();
        });
    }

    Ambience ambience() const override { return {"tvNoise", 0.02}; }

    void script() override {
        before(kAgneseFade, [this] { util::fadeOut(front(), 10000, util::Area(bg)); });
    }

private:
    engine::DisplayObjectPtr doorway_;
    std::shared_ptr<engine::ImageObject> leaf_;
    personaggi::CharacterPtr agnese_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap3::kAgneseRoom.name, Cap3IstitutoStanzaAgnese);
