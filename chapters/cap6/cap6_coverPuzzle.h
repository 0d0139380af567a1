// The villa door's two popup puzzles share one game: something lies under a heap (a paper under a
// pot plant's leaves, a key under a pile of stones) and the player drags the heap aside with a
// finger until the thing itself can be touched. Any touch that begins on the thing solves the
// puzzle when it ends; where the heap covers it, the pieces have to be dragged away first.
//
// The heap lies on 39 points: four round the thing (10 units each way), eight in two pairs of
// columns beside it (100 and 110, 200 and 210 units along, on the puzzle's side), and 27 on a grid
// over the play strip (u = a tenth of the canvas width: rows 160, 120, 140, 100, 80 and 60 above
// the floor, on the even or the odd tenths). The flags come back only when the overlay goes, 500 ms
// after hide. Every show builds a fresh heap.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "play/popup_game.h"

namespace cap6 {

class CoverPuzzle : public play::PopupGame {
public:
    struct Look {
        const char* target;       // the thing under the heap
        const char* targetName;   // its display name (for tests)
        double targetDx;          // its x from the canvas centre (its y is bottom - 100)
        double side;              // +1: the side columns lie to its right, -1: to its left
        const char* foundSound;   // when the thing is let go of
        const char* pieceSound;   // when a piece is let go of
        double pieceSoundGapMs;   // a piece's sound waits this long after the last one (0: always)
    };
    explicit CoverPuzzle(Look look);

    // Opens the puzzle with a fresh heap; onSolved runs once, when the thing is let go of.
    void show(std::function<void()> onSolved);

    // The 39 points of the heap in their order, for a target at (tx, ty) on a canvas w wide whose
    // floor line is floor.
    static std::vector<engine::Point> points(double tx, double ty, double side, double w, double floor);

    // Whether the thing was let go of in this showing (touches are ignored from then on).
    bool isSolved() const { return solved_; }
    // What the overlay holds now (empty when it is closed): the thing and the pieces, bottom first.
    const std::shared_ptr<engine::ImageObject>& target() const { return target_; }
    const std::vector<std::shared_ptr<engine::ImageObject>>& pieces() const { return pieces_; }

protected:
    // The pieces laid at one point of the heap (each made with piece()).
    virtual void cover(double x, double y) = 0;
    // A piece of the heap: the picture at (x, y), dragged like the thing.
    std::shared_ptr<engine::ImageObject> piece(const std::string& path, double x, double y, const std::string& name);
    void onRemoved() override;

private:
    void draggable(const std::shared_ptr<engine::ImageObject>& obj);
    bool touched(const std::shared_ptr<engine::ImageObject>& obj, const engine::TouchEvent& e);

    Look look_;
    std::function<void()> onSolved_;
    engine::GroupPtr group_;
    std::shared_ptr<engine::ImageObject> target_;
    std::vector<std::shared_ptr<engine::ImageObject>> pieces_;
    std::shared_ptr<engine::SpriteObject> exit_;
    std::shared_ptr<engine::ImageObject> dragged_;
    double lastPieceSound_ = -1e9;
    bool solved_ = false;
};

}  // namespace cap6
