// A player's actions in a room: the action button, the arrows, the dialogue.
#include "tests/harness/play_harness.h"

#include <cmath>
#include <limits>

#include "play/fields.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "play/walker.h"

namespace harness {

Player::Player(Game& game) : game_(game) { game_.eng().input().multitouch = true; }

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

bool Player::waitForLine(int maxFrames) {
    return game_.runUntil(
        [] { return storyboard::tapEnabled() && !storyboard::isTyping() && !storyboard::isGuarded(); }, maxFrames);
}

bool Player::nextLine(int maxFrames) {
    if (!waitForLine(maxFrames)) return false;
    tapMessage();
    return true;
}

void Player::holdArrow(const std::string& side) {
    if (held_) releaseArrow();
    auto arrow = side == "l" ? walker::tastoLeft() : walker::tastoRight();
    heldAt_ = Game::centreOf(*arrow);
    held_ = side;
    game_.touch(engine::TouchPhase::Began, heldAt_.x, heldAt_.y, kArrowFinger);
}

void Player::releaseArrow() {
    if (!held_) return;
    held_.reset();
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
            reached = std::abs(h->x - x) <= std::max(tolerance, std::abs(h->x - last));
            break;
        }
        // Not moving for a second: a bound, an entrance, walking switched off.
        still = h->x == last ? still + 1 : 0;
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
    for (auto it = reg.rbegin(); it != reg.rend(); ++it)
        if (play::text(*it, "name") == "Junior") return *it;
    return nullptr;
}

double Player::heroX() const {
    auto h = hero();
    return h ? h->x : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace harness
