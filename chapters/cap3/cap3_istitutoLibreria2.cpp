// The second library "cap3_istitutoLibreria2": more shelves, a reading table worth a remark, and
// the door on to the third library. The first time he makes for that door, a grey figure slips
// across the room behind the shelves and he runs after it.
#include "chapters/cap3/cap3.h"
#include "play/catalogue.h"
#include "play/personaggi.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_saved.h"

namespace {

using namespace cap3::lines;

class Cap3IstitutoLibreria2 : public cap3::Room<> {
protected:
    std::string walkingSound() const override { return ""; }  // the first library's boards go on
    std::string theme() const override { return util::amb_church; }
    double heroFloorOffset() const override { return -2; }
    double heroX() const override { return engine::centerX() + 20; }

    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        // Agnese goes in first, so that the shelves are drawn over her: she passes behind them.
        agnese_ = personaggi::createAgnese();
        agnese_->name = "agnese";
        back()->insert(agnese_);
        agnese_->x = W;
        agnese_->y = cy + 30;
        play::playSequence(agnese_, "stand");
        agnese_->setFillColor(0.7);
        bg = image("img/biblioteca2Bg.png", cx, cy);
        bg->name = "library2Shelves";
        util::createDarkAtmosphere(bg, back());
    }

    void addCompanions() override {
        util::createLight(front(), "r");
        auto near = newLayer();
        near->name = "libraryFront";
        image("img/bibliotecaLayer2.png", engine::centerX(), engine::centerY(), near);
    }

    void addHotspots() override {
        const double W = engine::contentWidth();
        exitTo(W - 30, cap3::kLibrary)->fields["name"] = "toLibrary";
        examine(util::makeHotspot(engine::centerX()), kReadingTable)->fields["name"] = "readingTable";
        if (cap3::kAgnesePassed.isSet())
            exitTo(30, cap3::kLibrary3)->fields["name"] = "toLibrary3";
        else
            exitAt(30, [this] { agneseCrosses(); })->fields["name"] = "toLibrary3";
    }

    std::vector<play::Entrance> entrances() const override { return {{cap3::kLibrary, "r"}, {cap3::kLibrary3, "l"}}; }

private:
    // The figure crosses behind the shelves to the far door; he runs after her, and the door she
    // went through takes him into the third library when she reaches it.
    void agneseCrosses() {
        if (crossing_) return;
        crossing_ = true;
        cap3::kAgnesePassed.set();
        walker::destroywalker();
        personaggi::walkTo(hero, "l", -50, 1500);
        tween(agnese_, {{"x", -50}}, engine::contentWidth() * 5, [this] {
            util::playOldDoor();
            leaveTo(cap3::kLibrary3);
        });
        util::playSoundEffect("runningSilently", 1);
    }

    personaggi::CharacterPtr agnese_;
    bool crossing_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap3::kLibrary2.name, Cap3IstitutoLibreria2);
