/*
 * Lays a target picture, then a heap of pieces over it, and lets a finger drag them one at a time.
 * The derived class chooses the pieces: show() calls its cover() for each point, and that calls
 * piece(). The target and the pieces share one touch handler, which tells them apart at release by
 * comparing dragged_ with target_.
 */
#include "chapters/cap6/cap6_coverPuzzle.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_widgets.h"

namespace cap6 {

CoverPuzzle::CoverPuzzle(Look look) : PopupGame(Restore::Later), look_(look) {}

// The order of the points is the order of laying, so later pieces lie over earlier ones. The grid
// has three even rows of 4 and three odd rows of 5, 27 in all. On a canvas 480 wide u is 48: an
// even row starts at 96 and ends at 384, an odd one runs from 48 to 432.
std::vector<engine::Point> CoverPuzzle::points(double tx, double ty, double side, double w, double floor) {
    std::vector<engine::Point> p;
    for (const engine::Point d : {engine::Point{-10, -10}, {10, -10}, {-10, 10}, {10, 10}}) p.push_back({tx + d.x, ty + d.y});
    const engine::Point beside[] = {{110, -10}, {100, -10}, {110, 10}, {100, 10},
                                    {210, -10}, {200, -10}, {210, 10}, {200, 10}};
    // The side multiplies x alone, so -1 mirrors the columns: 110 becomes -110.
    for (const engine::Point d : beside) p.push_back({tx + side * d.x, ty + d.y});
    const double u = w / 10;
    struct Row {
        double up;
        bool odd;  // on u, 3u, 5u... (else 2u, 4u...)
    };
    for (const Row r : {Row{160, false}, Row{120, false}, Row{140, true}, Row{100, true}, Row{80, true}, Row{60, false}})
        for (int k = r.odd ? 1 : 2; k <= (r.odd ? 9 : 8); k += 2) p.push_back({k * u, floor - r.up});
    return p;
}

void CoverPuzzle::show(std::function<void()> onSolved) {
    onSolved_ = std::move(onSolved);
    solved_ = false;
    dragged_.reset();
    pieces_.clear();
    group_ = open();
    const double tx = engine::centerX() + look_.targetDx, ty = util::bottom() - 100;
    // The thing first, so that every piece lies over it; it is dragged like them.
    target_ = util::createNewImage(look_.target, tx, ty, group_);
    target_->name = look_.targetName;
    target_->data["isTarget"] = true;
    draggable(target_);
    for (const engine::Point at : points(tx, ty, look_.side, engine::contentWidth(), util::bottom())) cover(at.x, at.y);
    exit_ = addExitButton();
}

// Needs the open group_, so it may be called only while show() is building the heap or later in
// that showing.
std::shared_ptr<engine::ImageObject> CoverPuzzle::piece(const std::string& path, double x, double y,
                                                        const std::string& name) {
    auto p = util::createNewImage(path, x, y, group_);
    p->name = name;
    draggable(p);
    pieces_.push_back(p);
    return p;
}

void CoverPuzzle::draggable(const std::shared_ptr<engine::ImageObject>& obj) {
    // The listener is kept by the object itself. A shared pointer in it would make the object own
    // itself and never be freed.
    std::weak_ptr<engine::ImageObject> weak = obj;
    obj->addTouchListener([this, weak](const engine::TouchEvent& e) {
        auto o = weak.lock();
        return o ? touched(o, e) : true;
    });
    obj->addTapListener([](const engine::TapEvent&) { return true; });
}

bool CoverPuzzle::touched(const std::shared_ptr<engine::ImageObject>& obj, const engine::TouchEvent& e) {
    if (solved_ || !acceptsInput()) return true;
    switch (e.phase) {
        case engine::TouchPhase::Began:
            dragged_ = obj;
            engine::input().setFocus(obj, e.id);
            break;
        case engine::TouchPhase::Moved:
            if (!dragged_) break;
            dragged_->x = e.x;
            dragged_->y = e.y;
            dragged_->toFront();
            // The dragged piece has just gone to the front, so the exit button is raised again to
            // stay above it.
            if (exit_) exit_->toFront();
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled: {
            if (!dragged_) break;
            // Compared before dragged_ is emptied. Where the target was dropped doesn't matter,
            // and a cancelled touch counts like an ended one.
            const bool found = dragged_ == target_;
            dragged_.reset();
            engine::input().setFocus(nullptr, e.id);
            if (found) {
                solved_ = true;
                util::playSoundEffect(look_.foundSound, 0);
                solved(onSolved_);
                break;
            }
            const double now = engine::eng().nowMs();
            // The gap runs from the last sound heard, not the last release. With a gap of 300,
            // releases at 1000, 1200 and 1300 sound at 1000 and 1300.
            if (look_.pieceSoundGapMs <= 0 || now - lastPieceSound_ >= look_.pieceSoundGapMs) {
                util::playSoundEffect(look_.pieceSound, 0);
                lastPieceSound_ = now;
            }
            break;
        }
    }
    return true;
}

void CoverPuzzle::onRemoved() {
    target_.reset();
    pieces_.clear();
    dragged_.reset();
    exit_.reset();
    group_.reset();
}

}  // namespace cap6
