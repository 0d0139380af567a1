// The villa's first room "cap2_villaStanza1", behind the goat's jaws: five paintings in a row, two of
// them missing. With both hung in their places the middle painting slides up and uncovers the
// mosaic piece in a hole in the wall. The left edge leads back to the corridor; the door on the
// right stays locked.
#include <array>

#include "chapters/cap2/cap2.h"
#include "chapters/cap2/cap2_props.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"

namespace {

using namespace cap2::lines;
using ImagePtr = std::shared_ptr<engine::ImageObject>;

constexpr double kEdgeMargin = 20;
// The rise is used twice, by the slide in openTheMechanism and by buildSet on a later visit, so
// the painting ends at the same height either way.
constexpr double kRaise = 40, kRaiseMs = 2000;
constexpr double kCheckAfterDropMs = 1000;

// One of the two empty places and the painting that belongs there.
struct Place {
    // Compared with the dropped item in hang; the painting fits no other place.
    const play::Item* painting;
    // Outlives the room: buildSet reads it to show the place filled on the next visit.
    const play::Flag* hung;
    int emptyComment;
    const char* name;
};
// The order matters: entry i describes places_[i], which buildSet creates as painting i + 1.
const std::array<Place, 2> kPlaces = {{
    {&cap2::kPainting1, &cap2::kPainting1Hung, kPlace1, "place1"},
    {&cap2::kPainting2, &cap2::kPainting2Hung, kPlace2, "place2"},
}};

bool bothHung() { return cap2::kPainting1Hung.isSet() && cap2::kPainting2Hung.isSet(); }

// The hung flags drive the room. buildSet turns them into mechanismOpen_, and addHotspots relies
// on that value to choose which spots exist. During a visit, hang sets a flag and a delayed check
// opens the mechanism.
class Cap2VillaStanza1 : public cap2::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth();
        bg = image("img/vetrataBg.png", cx, cy);
        bg->name = "firstRoomBg";
        util::createDarkAtmosphere(bg, back());
        image("img/hole.png", cx, cy + 40)->name = "wallHole";
        piece_ = image("img/mosaicoPiece1.png", cx - 5, cy + 40);
        piece_->name = "mosaicPiece";
        piece_->xScale = piece_->yScale = 0.2;
        // Invisible until uncoverThePiece runs, and it stays so on visits after the piece was
        // taken.
        piece_->alpha = 0;
        const struct {
            int n;
            double x;
            const char* name;
        } hung[] = {{3, 50, "painting3"}, {4, w - 50, "painting4"}, {5, cx, "painting5"}};
        for (int i = 0; i < 3; ++i) {
            paintings_[i] = util::createQuadro(hung[i].n, back(), hung[i].x);
            paintings_[i]->obj->name = hung[i].name;
        }
        // With a width of 500 these are 150 and 350, so the five paintings stand at 50, 150, 250,
        // 350 and 450.
        const double placeX[] = {50 + w / 5, w - 50 - w / 5};
        for (int i = 0; i < 2; ++i) {
            places_[i] = util::createQuadro(i + 1, back(), placeX[i]);
            places_[i]->obj->name = kPlaces[i].name;
            showPlace(i, kPlaces[i].hung->isSet());
        }
        // Runs after both arrays are filled, because each plate takes its x from its painting's
        // spot.
        for (const auto& p : {paintings_[0], paintings_[1], paintings_[2], places_[0], places_[1]}) {
            auto plate = image("img/targhetta.png", *p->x(), cy + 70);
            plate->name = "nameplate";
            plate->setFillColor(0.2);
            plate->xScale = plate->yScale = 0.5;
        }
        for (double x : {100.0, cx, w - 100.0}) {
            auto c = util::createLampadario("off", x, back(), bg);
            // The exact comparison of doubles holds because the list contains a copy of cx itself.
            if (x == cx) middleChandelier_ = c;
        }
        // On a return with both paintings hung, the middle one starts already raised, without the
        // slide or its sound.
        mechanismOpen_ = bothHung();
        if (mechanismOpen_) paintings_[2]->obj->y -= kRaise;

        auto lights = newLayer();
        lights->name = "wallLights";
        util::createLight(lights);
        auto furniture = newLayer();
        furniture->name = "firstRoomFront";
        auto chair = standing("img/sedia.png", 70, 15, furniture);
        chair->name = "chairOnItsSide";
        chair->rotation = 90;
        chair->setFillColor(0.5);
        cap2::placeTableAndPouf(furniture, bg, 200, 200);
    }

    void addHotspots() override {
        const double w = engine::contentWidth();
        addHotspot(paintings_[0]);
        addHotspot(paintings_[1]);
        // Once raised, the middle painting gets no hotspot, leaving the spot to the piece.
        if (!mechanismOpen_) addHotspot(paintings_[2]);
        for (int i = 0; i < 2; ++i) {
            addHotspot(places_[i]);
            places_[i]->useWith = [this, i](const util::InventarioItem& item, util::Hotspot&) { return hang(i, item); };
        }
        if (mechanismOpen_ && !cap2::kPieceTaken.isSet()) uncoverThePiece();
        auto door = examine(util::makeHotspot(w - kEdgeMargin), play::lines::kLocked);
        door->makeSound = [] { util::playDoorClosed(); };
        edge(kEdgeMargin, cap2::kEastCorridor, kEdgeOfTheRooms);
    }

    double heroFloorOffset() const override { return -2; }

    void enter() override { personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); }); }

private:
    // An empty place shows its painting's dark mark; a filled one the painting, greyed like the rest.
    void showPlace(int i, bool filled) {
        auto& spot = places_[i];
        if (filled) {
            spot->obj->setFillColor(0.5);
            spot->obj->alpha = 1;
            // The painting's own line is used if its fields give one, otherwise the common one.
            spot->index = spot->fields.value("indexInPosition", kPaintingInPlace);
        } else {
            spot->obj->setFillColor(0, 0, 0);
            spot->obj->alpha = 0.5;
            spot->index = kPlaces[i].emptyComment;
        }
    }

    // Any drop on a place silences the middle painting for a second; then, with both paintings up,
    // the mechanism opens (once a visit).
    bool hang(int i, const util::InventarioItem& item) {
        // Switched off before the item is checked, so even a wrong item mutes it. Only the timer's
        // last branch switches it on again; after an opening it stays off.
        paintings_[2]->disabled = true;
        const bool fits = kPlaces[i].painting->is(item.name);
        if (fits) {
            showPlace(i, true);
            // Stored at once, not after the delay: if the room is left within that second, the
            // next visit still finds the mechanism open.
            kPlaces[i].hung->set();
            util::playSoundEffect("hangUp", 0);
        } else {
            say(play::lines::kNoEffect);
        }
        timer(kCheckAfterDropMs, [this] {
            // Each drop starts its own timer. With both paintings up and drops 300 ms apart, the
            // first timer opens the mechanism and the second stops here; otherwise the painting
            // would rise another 40.
            if (mechanismOpen_) return;
            if (bothHung())
                openTheMechanism();
            else
                paintings_[2]->disabled = false;
        });
        return fits;
    }

    void openTheMechanism() {
        mechanismOpen_ = true;
        tween(paintings_[2]->obj, {{"y", paintings_[2]->obj->y - kRaise}}, kRaiseMs);
        uncoverThePiece();
        // The stop must precede the ticking, or it could cut that off too.
        util::stopEffect();
        // Each call puts its object above the previous one, so the painting slides behind the
        // chandelier and the hero.
        paintings_[2]->obj->toFront();
        if (middleChandelier_) middleChandelier_->toFront();
        hero->toFront();
        util::playSoundEffect("ticking", 0);
    }

    // Reached from addHotspots on a return visit or from openTheMechanism during this one;
    // mechanismOpen_ keeps the two from both happening.
    void uncoverThePiece() {
        piece_->alpha = 1;
        pieceSpot_ = examine(piece_, kPiece, [this](util::Hotspot&) { takeThePiece(); });
    }

    void takeThePiece() {
        if (cap2::kPieceTaken.isSet()) return;
        inventario::addItem(cap2::kMosaicPiece.record());
        removeHotspot(pieceSpot_);
        pieceSpot_ = nullptr;
        cap2::kPieceTaken.set();
    }

    std::array<util::HotspotPtr, 3> paintings_;  // paintings 3, 4 and 5
    std::array<util::HotspotPtr, 2> places_;     // the places of paintings 1 and 2
    ImagePtr piece_;
    // Stays null if no chandelier matched the centre, hence the test before it is used.
    std::shared_ptr<engine::SpriteObject> middleChandelier_;
    util::HotspotPtr pieceSpot_;
    bool mechanismOpen_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap2::kFirstRoom.name, Cap2VillaStanza1);
