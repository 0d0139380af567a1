/*
 * Plays the tunnel as a loop: choose() darkens the screen, judge() compares the arch with the next
 * entry of kLabyrinthSolution, and the detective then walks in again, leaves for the entrance or
 * finds the ladder through solve(). path_ is the shared state: its length says which entry is due,
 * which tint to use and where the chase must run next. Once the snake is placed, guide_ is set and
 * runGuide() is called again after each right arch. choose() switches the arches off and
 * startWalking() switches them back on, so a choice can't overlap the one before it.
 */
#include "chapters/cap2/cap2_labirinto.h"

#include <cmath>

#include "engine/engine.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_weather.h"

namespace cap2 {

namespace {

using namespace lines;

constexpr double kArchMargin = 150;
constexpr double kFadeMs = 500;
constexpr double kMousePerUnitMs = 10, kSnakePerUnitMs = 12;  // about 3.3 and 2.8 units a frame
constexpr double kVanishRise = 15, kVanishMs = 500;

struct ArchLook {
    const char* image;
    const char* name;
    int comment;
};
// Rows follow the order of Arch, because buildSet() and addHotspots() cast the row index to an
// Arch.
constexpr ArchLook kArchLooks[] = {
    {"img/arco.png", "archLeft", kLeftArch},
    {"img/arco1.png", "archCentre", kCentreArch},
    {"img/arco2.png", "archRight", kRightArch},
};

// The tunnel's tint after k right arches (1 to 9).
engine::Color tintAfter(size_t k) {
    // The tint has a period of six: k = 7 gives 7 % 6 = 1, red again, and k = 6 falls to the
    // default, blue. The tenth right arch never gets here, since judge() solves first.
    switch (k % 6) {
        case 1: return {1, 0, 0};  // 1 and 7 red
        case 2: return {1, 1, 0};  // 2 and 8 yellow
        case 3: return {1, 0, 1};  // 3 and 9 magenta
        case 4: return {0, 1, 0};
        case 5: return {0, 1, 1};
        default: return {0, 0, 1};
    }
}

}  // namespace

// On a canvas 480 wide the arches stand at 150, 240 and 330.
double archX(Arch a, double w) {
    switch (a) {
        case Arch::Left: return kArchMargin;
        case Arch::Centre: return w / 2;
        case Arch::Right: return w - kArchMargin;
    }
    return 0;
}

void Labyrinth::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth();
    // The entrance reads and clears this flag in its buildSet(), to put the detective by the arch
    // instead of by the ladder.
    kInLabyrinth.set();
    bg = image("img/tunnel2.png", cx, cy);
    bg->name = "labyrinthBg";
    util::createDarkAtmosphere(bg, back());
    for (int i = 0; i < 3; ++i) {
        arches_[i] = standing(kArchLooks[i].image, archX(static_cast<Arch>(i), w), -10);
        arches_[i]->name = kArchLooks[i].name;
    }
    ladder_ = image("img/scaletta.png", cx, 0);
    ladder_->name = "labyrinthLadder";
    ladder_->y = cy - ladder_->height() / 2;
    // The ladder is there from the start but unseen; solve() shows it and gives it its hotspot.
    ladder_->alpha = 0;

    mouse_ = sprite("img/mouse.png", {engine::seq("walk", {1, 2}, 500)}, archX(Arch::Left, w), 0);
    mouse_->name = "mouse";
    util::SetItemYToBottom(mouse_.get(), bg.get(), -10);
    // Kept because runGuide() lifts the mouse as he vanishes and has to put him back at this
    // height for the next run.
    mouseY_ = mouse_->y;
    mouse_->xScale = -1;  // the picture faces left: he sets off to the right
    mouse_->play();
    // The distance between the outer arches: 480 - 300 = 180 on a canvas 480 wide.
    play::setNumber(mouse_, "deltaX", w - 2 * kArchMargin);
    play::setNumber(mouse_, "timeX", (w - kArchMargin) * 15);
    play::setNumber(mouse_, "deltaY", 0);
    play::setNumber(mouse_, "timeY", 0);
    play::setFlag(mouse_, "doReverse");
    util::moveAnimal(mouse_);
}

void Labyrinth::addHotspots() {
    for (int i = 0; i < 3; ++i) {
        const Arch a = static_cast<Arch>(i);
        archSpots_[i] = examine(arches_[i], kArchLooks[i].comment, [this, a](util::Hotspot&) { choose(a); });
    }
    // With the snake already placed on an earlier visit the mouse takes no item; addCompanions()
    // starts the chase instead.
    if (!kSnakePlaced.isSet()) {
        mouseSpot_ = util::createSmartItem(
            -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(mouse_), {kMouseRunsAbout, kMouseRunsAbout}, {}, {},
            [this](int, const util::InventarioItem&) { placeSnake(); }, kMouse.key, {},
            {util::Reaction{kSnake.name, true, kSnakeOnTheMouse, {}}});
        mouseSpot_->detectableSurfaceIncreasedOf = 20;
    }
}

void Labyrinth::addCompanions() {
    personaggi::turn(hero);  // facing into the tunnel
    if (kSnakePlaced.isSet()) {
        guide_ = true;
        // The snake must exist before runGuide(), which moves both sprites without checking them.
        makeSnake(mouse_->x + 100);
        runGuide();
        util::playSoundEffect("hiss", -1);
    }
}

void Labyrinth::enter() {
    personaggi::makeComingFrom("l", hero, bg, {}, 0, false);
    if (!kLabyrinthVisited.isSet()) {
        kLabyrinthVisited.set();
        timer(500, [this] { say(kLabyrinthOpening); });
    }
    // Called directly, as the entry above is given no arrival callback; walkInAgain() and solve()
    // pass startWalking() as theirs.
    startWalking();
}

// Walking again: the line on the board goes (line 452 stays until then), the arches answer.
void Labyrinth::startWalking() {
    clearBoard();
    Room::startWalking();
    enableArches(true);
}

void Labyrinth::teardown() { util::stopEffect(); }

// Empty slots are skipped: solve() clears them all, and startWalking() still calls this
// afterwards.
void Labyrinth::enableArches(bool on) {
    for (auto& s : archSpots_)
        if (s) s->disabled = !on;
}

// Ignores further choices while the fade runs or once the way is open. The verdict waits for the
// dark, so the change of tunnel isn't seen, and the callback does nothing if the scene has been
// destroyed meanwhile.
void Labyrinth::choose(Arch a) {
    if (judging_ || solved_) return;
    judging_ = true;
    judged_ = a;
    util::fadeOut(front(), kFadeMs, util::Area(bg), [this] {
        if (!isDestroyed()) judge();
    });
    walker::destroywalker();
    enableArches(false);
}

void Labyrinth::judge() {
    judging_ = false;
    util::destroyFader();
    // Added before the test, so k counts this choice and entry k - 1 is the one it must match. A
    // wrong arch is added too, but then the scene is left or solved, so no later choice is judged
    // against it.
    path_.push_back(judged_);
    const size_t k = path_.size();
    if (judged_ == kLabyrinthSolution[k - 1]) {
        if (guide_) {
            // Both start off the left edge, the mouse 50 ahead. As path_ has already grown,
            // runGuide() aims at the arch after the one just taken.
            snake_->x = -100;
            mouse_->x = -50;
            runGuide();
        }
        if (k == kLabyrinthSolution.size()) {
            solve();
            return;
        }
        // Flipped at each right arch, so the tunnel is mirrored after an odd number of them.
        bg->xScale = -bg->xScale;
        const engine::Color c = tintAfter(k);
        bg->setFillColor(c.r, c.g, c.b);
        walkInAgain();
        return;
    }
    const int errors = kLabyrinthErrors.add();
    // Error 29 still sends him back; error 30 goes on to solve().
    if (errors < kErrorsThatOpenTheWay) {
        leaveTo(kLabyrinthEntrance);
        return;
    }
    say(kWayOutAtLast);
    solve();
    achievements::unlock(achievements::keyAt(5));
}

void Labyrinth::walkInAgain() {
    personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); });
}

// Reached by the tenth right arch or by the thirtieth error. Arches and mouse stop answering, the
// tint goes back to white and the ladder becomes the way out to the garden.
void Labyrinth::solve() {
    solved_ = true;
    bg->setFillColor(1, 1, 1);
    for (int i = 0; i < 3; ++i) {
        removeHotspot(archSpots_[i]);
        archSpots_[i] = nullptr;
    }
    ladder_->alpha = 1;
    ladderSpot_ = examine(ladder_, kLadderUp, [this](util::Hotspot&) { fadeOutTo(kGarden, kFadeMs); });
    personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); });
    if (mouseSpot_) {
        mouseSpot_->disabled = true;
        removeHotspot(mouseSpot_, true);
    }
}

// The snake set on the mouse: from now on the chase shows the way.
void Labyrinth::placeSnake() {
    kSnakePlaced.set();
    // The disabled hotspot marks a snake already set or a labyrinth already solved, so no second
    // snake is made.
    if (!mouseSpot_ || mouseSpot_->disabled) return;
    mouseSpot_->disabled = true;
    guide_ = true;
    util::playSoundEffect("squeak", 0);
    makeSnake(mouse_->x + 100);
    runGuide();
    timer(1000, [] { util::playSoundEffect("hiss", -1); });
}

void Labyrinth::makeSnake(double x) {
    snake_ = sprite("img/snake.png", {engine::seq("walk", {1, 2}, 700)}, x, 0);
    snake_->name = "labyrinthSnake";
    util::SetItemYToBottom(snake_.get(), bg.get(), -5);
    snakeY_ = snake_->y;
    snake_->play();
}

// The mouse runs for the next arch (off to the right once the way is found), the snake after it;
// each rises and fades on arrival.
void Labyrinth::runGuide() {
    const double w = engine::contentWidth();
    // At width 480 and with the arch at 150 due, the mouse coming from -50 takes 200 * 10 = 2000
    // ms and the snake from -100 takes 250 * 12 = 3000 ms.
    const double target =
        path_.size() < kLabyrinthSolution.size() ? archX(kLabyrinthSolution[path_.size()], w) : w + 50;
    // Patrol and unfinished runs or fades have to end first, or they would pull the sprites
    // against the new tweens.
    util::stopAnimals();
    engine::transitions().cancel(mouse_.get());
    engine::transitions().cancel(snake_.get());
    const bool offToTheRight = target > w;
    struct Runner {
        std::shared_ptr<engine::SpriteObject> sprite;
        double y;
        double msPerUnit;
        bool facesLeft;
    };
    for (const Runner& r : {Runner{mouse_, mouseY_, kMousePerUnitMs, true}, Runner{snake_, snakeY_, kSnakePerUnitMs, false}}) {
        auto s = r.sprite;
        s->alpha = 1;
        s->y = r.y;
        const bool goingRight = target > s->x;
        // The two pictures face opposite ways, so a run to the right flips the mouse and leaves
        // the snake as drawn.
        s->xScale = (goingRight == r.facesLeft) ? -1 : 1;
        const bool isMouse = s == mouse_;
        tween(s, {{"x", target}}, std::abs(target - s->x) * r.msPerUnit, [this, s, isMouse, offToTheRight] {
            tween(s, {{"y", s->y - kVanishRise}, {"alpha", 0}}, kVanishMs);
            // Only the mouse leaving the canvas for good ends the ambient sound; at an arch he
            // merely vanishes until the next stretch.
            if (isMouse && offToTheRight) util::stopAmbient();
        });
    }
}

}  // namespace cap2

BRINDLEMOOR_SCENE(cap2::kLabyrinth.name, cap2::Labyrinth);
