// The stones: one at each point of the heap, one of three pictures, turned any whole number of
// degrees. The key lies right of the centre, the side columns to its left; every stone let go of
// clatters.
#include "chapters/cap6/cap6_sassiGame.h"

#include <string>

#include "engine/engine.h"

namespace {

class SassiGame : public cap6::CoverPuzzle {
public:
    SassiGame() : CoverPuzzle({"img/chiaveGiga.png", "bigKey", 150, -1, "keys", "rockFall", 0}) {}

protected:
    void cover(double x, double y) override {
        auto& e = engine::eng();
        const int n = e.randomInt(1, 3);
        auto stone = piece("img/sasso" + std::to_string(n) + ".png", x, y, "stone");
        stone->rotation = e.randomInt(0, 360);
    }
};

SassiGame& get() { return play::popupInstance<SassiGame>(); }

}  // namespace

namespace sassiGame {

bool isShowing() { return get().isShowing(); }
void show(std::function<void()> onSolved) { get().show(std::move(onSolved)); }
void hide() { get().hide(); }
const cap6::CoverPuzzle& puzzle() { return get(); }

}  // namespace sassiGame
