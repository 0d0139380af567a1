// A player's actions in a room: the action button, the arrows, the dialogue.
#include "tests/harness/play_harness.h"

#include <cmath>
#include <limits>

#include "play/fields.h"
#include "play/personaggi.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"

namespace harness {

// Plays a room through the same touches a player would make, and decides when to make them by
// reading the state of the storyboard and the walker. The action button and the arrows use
// separate finger ids, which is why multitouch is switched on at construction. Waiting for a line
// comes before tapping it, and the look calls chain walking, focus, button and comment.
Player::Player(Game& game) : game_(game) { game_.eng().input().multitouch = true; }

// Measures the object anew for each phase, so the release follows a button that has moved since
// the press.
void Player::touchAt(engine::TouchPhase phase, const engine::DisplayObjectPtr& obj, int id) {
    const engine::Point c = Game::centreOf(*obj);
    game_.touch(phase, c.x, c.y, id);
}

void Player::pressAction() {
    auto button = storyboard::tastoAlert();
    touchAt(engine::TouchPhase::Began, button, kActionFinger);
    touchAt(engine::TouchPhase::Ended, button, kActionFinger);
}

void Player::tapMessage() {
    auto area = storyboard::tastoMsg();
    touchAt(engine::TouchPhase::Began, area, kActionFinger);
    touchAt(engine::TouchPhase::Ended, area, kActionFinger);
}

bool Player::lineReady(int id) const {
    return storyboard::tapEnabled() && !storyboard::isTyping() && !storyboard::isGuarded() &&
           (id <= 0 || storyboard::currentId() == id);
}

bool Player::waitForLine(int id, int maxFrames) {
    return game_.runUntil([this, id] { return lineReady(id); }, maxFrames);
}

bool Player::nextLine(int maxFrames) {
    if (!waitForLine(0, maxFrames)) return false;
    tapMessage();
    return true;
}

bool Player::dismiss(int id, int maxFrames) {
    if (!waitForLine(id, maxFrames)) return false;
    tapMessage();
    return true;
}

bool Player::tapUntilLine(int id, int maxFrames) {
    // One deadline is shared by all the waits below: with 3600 frames allowed and 500 spent, the
    // next wait gets 3100.
    const long long end = game_.frame() + maxFrames;
    while (game_.frame() < end) {
        if (lineReady(id)) return true;
        if (!waitForLine(0, static_cast<int>(end - game_.frame()))) break;
        // Stops before the tap, which would otherwise dismiss the very line being looked for.
        if (storyboard::currentId() == id) return waitForLine(id, static_cast<int>(end - game_.frame()));
        tapMessage();
    }
    return false;
}

bool Player::walkUntilLine(const std::string& side, int id, int maxFrames) {
    holdArrow(side);
    // Looser than lineReady: the line may still be typing, so the arrow is let go as soon as it
    // shows.
    const bool ok = game_.runUntil([id] { return storyboard::tapEnabled() && storyboard::currentId() == id; }, maxFrames);
    releaseArrow();
    return ok;
}

bool Player::waitUntilWalking(int maxFrames) {
    return game_.runUntil(
        [] { return walker::canWalk && walker::joystickOn && !storyboard::narrationOn && !storyboard::tapEnabled(); },
        maxFrames);
}

bool Player::waitForScene(const std::string& name, int maxFrames) {
    if (!game_.runUntil([&] { return game_.currentScene() == name; }, maxFrames)) return false;
    game_.advance();
    return true;
}

bool Player::look(double x, int id) {
    if (!walkTo(x, 2)) return false;
    game_.advance();  // the focus search runs with the hero in place
    pressAction();
    return id <= 0 || waitForLine(id);
}

bool Player::look(const util::HotspotPtr& spot, int id) {
    if (!spot || !spot->x() || !waitUntilWalking()) return false;
    const double x = *spot->x();
    // The result is ignored on purpose; what counts is the check below, that the hero is within 10
    // units and this very hotspot has the focus.
    walkTo(x, 2);
    game_.advance();
    if (std::abs(heroX() - x) >= 10 || storyboard::focusedItem != spot) return false;  // short of it, or another in reach
    pressAction();
    return id <= 0 || waitForLine(id);
}

bool Player::lookAndDismiss(const util::HotspotPtr& spot, int id) {
    if (!look(spot, id)) return false;
    tapMessage();
    return true;
}

util::HotspotPtr Player::hotspot(const std::string& name) const {
    play::Room* r = play::currentRoom();
    if (!r) return nullptr;
    // Both names are tested on one hotspot before the next, so an earlier match by field wins over
    // a later match by object.
    for (const auto& h : *r->hotspotList()) {
        if (!h) continue;
        if (h->obj && h->obj->name == name) return h;
        if (h->fields.value("name", std::string()) == name) return h;
    }
    return nullptr;
}

std::string Player::where() const {
    std::string s = "in " + game_.currentScene() + ", the board shows ";
    s += storyboard::tapEnabled() ? std::to_string(storyboard::currentId()) + " \"" + currentLine() + "\"" : "nothing";
    if (auto h = hero()) s += ", the hero at " + std::to_string(h->x);
    if (auto f = storyboard::focusedItem; f && f->x()) s += ", in reach a hotspot at " + std::to_string(*f->x());
    return s;
}

void Player::holdArrow(const std::string& side) {
    // The arrows share one finger id, so the held one must be lifted before another is pressed.
    if (held_) releaseArrow();
    auto arrow = side == "l" ? walker::tastoLeft() : walker::tastoRight();
    heldAt_ = Game::centreOf(*arrow);
    held_ = side;
    game_.touch(engine::TouchPhase::Began, heldAt_.x, heldAt_.y, kArrowFinger);
}

void Player::releaseArrow() {
    if (!held_) return;
    held_.reset();
    // Lifts at the place stored on pressing, so the arrow need not be looked up again.
    game_.touch(engine::TouchPhase::Ended, heldAt_.x, heldAt_.y, kArrowFinger);
}

bool Player::walkTo(double x, double tolerance, int maxFrames) {
    auto h = hero();
    if (!h) return false;
    if (std::abs(h->x - x) <= tolerance) return true;
    holdArrow(x < h->x ? "l" : "r");
    double last = h->x;
    int still = 0;
    bool reached = false;
    for (int i = 0; i < maxFrames; ++i) {
        game_.advance();
        if (std::abs(h->x - x) <= tolerance) {
            reached = true;
            break;
        }
        // Walked past it (the speed is larger than the tolerance): close enough to stop here.
        if ((last - x) * (h->x - x) < 0) {
            // With a step of 6 and a tolerance of 2, a hero going from 197 to 203 never comes
            // within 2 of 200; being 3 past it is within one step and counts as reached.
            reached = std::abs(h->x - x) <= std::max(tolerance, std::abs(h->x - last));
            break;
        }
        // Not moving for a second: a bound, an entrance, walking switched off.
        still = h->x == last ? still + 1 : 0;
        // Gives up on the 31st frame in a row without movement; a single moving frame starts the
        // count again.
        if (still > 30) break;
        last = h->x;
    }
    releaseArrow();
    return reached;
}

std::string Player::currentLine() const { return storyboard::msgtext()->text(); }
std::string Player::talkerLabel() const { return storyboard::talkerLabel()->text(); }
int Player::lineId() const { return storyboard::tapEnabled() ? storyboard::currentId() : 0; }
bool Player::isLineComplete() const { return storyboard::tapEnabled() && !storyboard::isTyping(); }

engine::DisplayObjectPtr Player::hero() const {
    const auto& list = walker::walkers();
    if (list && !list->empty() && list->front()) return list->front();
    const auto& reg = personaggi::personaggiAttivi();
    // Searched from the back, so the latest registration wins when several share the name.
    for (auto it = reg.rbegin(); it != reg.rend(); ++it)
        if (play::text(*it, "name") == "Junior") return *it;
    return nullptr;
}

double Player::heroX() const {
    auto h = hero();
    // NaN compares false with everything, so a test such as heroX() > 100 fails when there is no
    // hero.
    return h ? h->x : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace harness
