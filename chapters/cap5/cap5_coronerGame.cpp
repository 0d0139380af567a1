// The coroner's tattoo popup: drag four pieces onto the sheet (see the header).
#include "chapters/cap5/cap5_coronerGame.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "shell/lifetime.h"
#include "shell/util_audio.h"
#include "shell/util_widgets.h"

namespace coronerGame {

namespace {

constexpr int kPieces = 4;
// How far from the sheet's centre a piece may be let go and still snap (both ends included).
constexpr double kSnapX = 150, kSnapY = 100;
// Show draws each piece at this scale and release multiplies it by 3 on placing, so a placed piece
// stands at 0.9.
constexpr double kSmall = 0.3;

struct Piece {
    std::shared_ptr<engine::ImageObject> image;
    double homeX = 0, homeY = 0;    // where show put it
    double startX = 0, startY = 0;  // where it was when the drag began
    int listener = 0;
    bool placed = false;
};

// The popup's single state, shared by the functions below. The member dragged is an index into
// pieces, -1 when none is held, and dragTouch keeps that touch's id so that hide can give up the
// focus in the middle of a drag.
struct State {
    engine::GroupPtr group;
    std::shared_ptr<engine::RectObject> sheet;
    std::vector<Piece> pieces;
    std::function<void()> onDone;
    int dragged = -1;
    int dragTouch = 0;
    bool done = false;
    void release() {
        if (group) group->removeSelf();
    }
};

State& st() { return game::untilReset<State>(); }

// Every piece rests on the one before it: all four lie on the sheet's centre.
bool allTogether() {
    const auto& ps = st().pieces;
    // Neighbours are compared with a tolerance of 5 units on each axis. Pieces still at home share
    // one x but lie a fifth of the content height apart, and home is 250 units left of the sheet's
    // centre, so a piece not yet placed breaks the chain. An empty list counts as not together.
    for (size_t i = 1; i < ps.size(); ++i) {
        const auto& a = ps[i - 1].image;
        const auto& b = ps[i].image;
        if (std::abs(a->x - b->x) > 5 || std::abs(a->y - b->y) > 5) return false;
    }
    return !ps.empty();
}

void release(Piece& p, const engine::TouchEvent& e) {
    State& s = st();
    auto& img = p.image;
    // The limits are half the sheet's 300 by 200, so the piece's centre has to lie over the sheet
    // or on its edge: 150 units off in x still snaps, 151 sends it home. A piece tapped without
    // being moved is 250 units off and stays at home.
    if (std::abs(img->x - s.sheet->x) > kSnapX || std::abs(img->y - s.sheet->y) > kSnapY) {
        img->x = p.homeX;
        img->y = p.homeY;
    } else {
        img->x = s.sheet->x;
        img->y = s.sheet->y;
        img->xScale *= 3;
        img->yScale *= 3;
        img->removeTouchListener(p.listener);
        p.listener = 0;
        p.placed = true;
        if (!s.done && allTogether()) {
            // Set before the callback runs, so that it cannot be called a second time.
            s.done = true;
            if (s.onDone) {
                auto cb = s.onDone;  // the callback may hide the popup
                // If the callback hides the popup, the pieces are destroyed, so p and img must not
                // be used after this call. The reference s stays good, because hide resets the
                // state in place.
                cb();
            }
        }
        util::playSoundEffect("page", 0);
    }
    engine::input().setFocus(nullptr, e.id);
    s.dragged = -1;
}

bool onTouch(int index, const engine::TouchEvent& e) {
    State& s = st();
    // Guards the index against a popup that has been hidden, whose piece list is empty.
    if (!s.group || index >= static_cast<int>(s.pieces.size())) return true;
    Piece& p = s.pieces[static_cast<size_t>(index)];
    switch (e.phase) {
        case engine::TouchPhase::Began:
            engine::input().setFocus(p.image, e.id);
            p.startX = p.image->x;
            p.startY = p.image->y;
            s.dragged = index;
            s.dragTouch = e.id;
            break;
        case engine::TouchPhase::Moved: {
            if (s.dragged != index) break;
            // The piece moves by the finger's travel since the touch began, so it doesn't jump to
            // the finger: begun at x 100 with the touch at 110, it stands at 130 when the touch
            // reaches 140.
            const double x = p.startX + (e.x - e.xStart), y = p.startY + (e.y - e.yStart);
            // Each axis is checked alone: at a screen edge the piece keeps its last good value
            // there and still slides along the other axis.
            if (y > 0 && y < engine::contentHeight()) p.image->y = y;
            if (x > 0 && x < engine::contentWidth()) p.image->x = x;
            break;
        }
        case engine::TouchPhase::Ended:
            if (s.dragged == index) release(p, e);
            break;
        case engine::TouchPhase::Cancelled:
            release(p, e);
            break;
    }
    return true;
}

}  // namespace

void show(std::function<void()> onDone) {
    // Clears the old pieces too; otherwise the new ones would be added after them and the
    // listeners' indexes would point at the wrong pieces.
    hide();
    State& s = st();
    s.onDone = std::move(onDone);
    const double W = engine::contentWidth(), H = engine::contentHeight(), cx = engine::centerX(), cy = engine::centerY();
    engine::Scene* scene = engine::scenes().current();
    s.group = engine::newGroup(scene ? scene->view().get() : nullptr);
    s.group->name = "coronerGame";
    engine::Group* g = s.group.get();

    auto dim = engine::newRect(g, cx, cy, W + 100, H - 100);
    dim->name = "coronerDim";
    dim->setFillColor(0, 0, 0, 0.8);
    dim->addTapListener([](const engine::TapEvent&) { return true; });
    dim->addTouchListener([](const engine::TouchEvent&) { return true; });
    auto panel = engine::newRoundedRect(g, cx, cy, W - 50, H - 100, 5);
    panel->name = "coronerPanel";
    panel->setFillColor(0.2, 0.2, 0.2, 0.5);
    auto board = engine::newRoundedRect(g, cx + 80, cy, 320, 220, 5);
    board->name = "coronerBoard";
    board->setFillColor(0, 0.2, 0.1);
    s.sheet = engine::newRoundedRect(g, board->x, board->y, 300, 200, 5);
    s.sheet->name = "coronerSheet";
    s.sheet->setFillColor(1, 1, 1);
    const double left = s.sheet->x - 150, right = s.sheet->x + 150, top = s.sheet->y - 100, bottom = s.sheet->y + 100;
    auto pencil = util::createNewImage("img/matita.png", left, bottom, s.group);
    pencil->name = "pencil";
    pencil->xScale = -1;
    auto stamp = util::createNewImage("img/posello.png", right, top, s.group);
    stamp->name = "stamp";

    for (int i = 0; i < kPieces; ++i) {
        Piece p;
        p.homeX = left - 100;
        // The four homes lie at 0.2, 0.4, 0.6 and 0.8 of the content height.
        p.homeY = H * (2 * (i + 1)) / 10.0;
        p.image = util::createNewImage("img/tattoo" + std::to_string(i + 1) + ".png", p.homeX, p.homeY, s.group);
        p.image->name = "tattoo" + std::to_string(i + 1);
        p.image->xScale = p.image->yScale = kSmall;
        // The listener captures the index, not a reference, because p is moved into the vector,
        // which may also relocate its elements as it grows.
        p.listener = p.image->addTouchListener([i](const engine::TouchEvent& e) { return onTouch(i, e); });
        s.pieces.push_back(std::move(p));
    }
}

void hide() {
    State& s = st();
    // Display and input are touched only while the engine exists; the state is reset either way.
    if (s.group && engine::Engine::exists()) {
        if (s.dragged >= 0) engine::input().setFocus(nullptr, s.dragTouch);
        s.group->removeSelf();
    }
    s = State();
}

engine::GroupPtr group() { return st().group; }
std::shared_ptr<engine::RectObject> sheet() { return st().sheet; }

std::vector<std::shared_ptr<engine::ImageObject>> pieces() {
    std::vector<std::shared_ptr<engine::ImageObject>> out;
    for (const Piece& p : st().pieces) out.push_back(p.image);
    return out;
}

bool isPlaced(int piece) {
    const auto& ps = st().pieces;
    // Pieces are numbered from 1, like their names; a number out of range, or a hidden popup,
    // gives false.
    return piece >= 1 && piece <= static_cast<int>(ps.size()) && ps[static_cast<size_t>(piece - 1)].placed;
}

}  // namespace coronerGame
