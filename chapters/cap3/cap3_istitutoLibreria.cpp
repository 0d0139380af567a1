// The first library "cap3_istitutoLibreria": shelves floor to ceiling, two books worth reading (each
// counts towards the reader's achievement), the door back to the corridor, which he will not take
// again, and the way on to the next library on the left.
#include "chapters/cap3/cap3.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_saved.h"

namespace {

using namespace cap3::lines;

class Cap3IstitutoLibreria : public cap3::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }
    std::string theme() const override { return util::amb_church; }
    double heroFloorOffset() const override { return -2; }
    double heroX() const override { return engine::centerX() + 20; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/bibliotecaBg.png", cx, cy);
        bg->name = "libraryShelves";
        util::createDarkAtmosphere(bg, back());
    }

    void addCompanions() override {
        util::createLight(front(), "r");
        // The shelves' ends and the rafter stand between him and the viewer.
        auto near = newLayer();
        near->name = "libraryFront";
        image("img/bibliotecaLayer2.png", engine::centerX(), engine::centerY(), near);
    }

    void addHotspots() override {
        const double W = engine::contentWidth(), cx = engine::centerX();
        const double d = W < kNarrowLibrary ? 150 : 200;
        examine(util::makeHotspot(W - 30), kNoWayBack)->fields["name"] = "toCorridor";
        book(cx + d, kLibraryBook1, 1)->fields["name"] = "book1";
        book(cx - d, kLibraryBook2, 2)->fields["name"] = "book2";
        exitTo(30, cap3::kLibrary2)->fields["name"] = "toLibrary2";
    }

    std::vector<play::Entrance> entrances() const override { return {{cap3::kStealth, "r"}, {cap3::kLibrary2, "l"}}; }

    void enter() override {
        if (cameFrom(cap3::kStealth)) util::playOldDoor();  // in through the corridor's door
        Room::enter();
    }

private:
    static constexpr double kNarrowLibrary = 520;

    // A book on the shelves: read (with the page's rustle), it counts as one read.
    util::HotspotPtr book(double x, int comment, int id) {
        auto h = examine(util::makeHotspot(x), comment, [id](util::Hotspot&) { util::bookRidden(id); });
        h->makeSound = [] { util::playSoundEffect("page", 0); };
        return h;
    }
};

}  // namespace

BRINDLEMOOR_SCENE(cap3::kLibrary.name, Cap3IstitutoLibreria);
