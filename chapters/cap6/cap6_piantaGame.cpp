// The plant's leaves: two at each point of the heap, 10 units up-left and 10 down-right of it,
// each turned the other way at random. The paper lies left of the centre, the leaves' side
// columns to its right; a leaf let go of rustles, at most once every 500 ms.
#include "chapters/cap6/cap6_piantaGame.h"

#include "engine/engine.h"

namespace {

class PiantaGame : public cap6::CoverPuzzle {
public:
    PiantaGame() : CoverPuzzle({"img/nah.png", "plantNote", -150, 1, "page", "bush", 500}) {}

protected:
    void cover(double x, double y) override {
        for (const double d : {-10.0, 10.0}) {
            auto leaf = piece("img/frondina.png", x + d, y + d, "leaf");
            if (engine::eng().randomInt(0, 1) == 1) leaf->xScale = -1;
        }
    }
};

PiantaGame& get() { return play::popupInstance<PiantaGame>(); }

}  // namespace

namespace piantaGame {

bool isShowing() { return get().isShowing(); }
void show(std::function<void()> onSolved) { get().show(std::move(onSolved)); }
void hide() { get().hide(); }
const cap6::CoverPuzzle& puzzle() { return get(); }

}  // namespace piantaGame
