/*
 * A timer and the player's touches work on the same few fields: a tick moves a note from queue_ to
 * lit_ and clears hit_, and the matching touch sets hit_ before the next tick looks at it. show
 * lays out the keys and hands over to startGame, which begins an attempt; tick and touched end it
 * through fail or win. Between attempts idle_ is true, so ticks do nothing and touches only sound.
 */
#include "chapters/cap6/cap6_pianoGame.h"

#include <string>

#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "shell/achievements.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_widgets.h"

namespace cap6 {

namespace {

constexpr double kKeyGap = 50;  // the keys stand 50 apart, the third at the centre
constexpr double kGrey = 0.5;
// The keys' sounds, key 1 to key 5.
const char* const kNotes[] = {"note1", "note2", "note3", "note4", "note5"};

}  // namespace

PianoGame::PianoGame() : PopupGame(Restore::AtOnce) {}

double PianoGame::tickMs() { return util::easyMode() ? kEasyTickMs : kTickMs; }

// Ids count from 1. Anything out of range, such as a lit_ of 0, gives nullptr, which paint passes
// over.
std::shared_ptr<engine::ImageObject> PianoGame::key(int id) const {
    if (id < 1 || id > static_cast<int>(keys_.size())) return nullptr;
    return keys_[static_cast<std::size_t>(id - 1)];
}

void PianoGame::show(std::function<void()> onPlayed, std::function<void(bool)> onFailed) {
    onPlayed_ = std::move(onPlayed);
    onFailed_ = std::move(onFailed);
    reset();
    // A fresh set of keys, also when the last overlay has not gone yet.
    keys_.clear();
    engine::GroupPtr g = open();
    addExitButton();
    const double cx = engine::centerX(), cy = engine::centerY();
    for (int id = 1; id <= kKeys; ++id) {
        auto k = util::createNewImage("img/tastoPiano.png", cx + (id - 3) * kKeyGap, cy, g);
        k->name = "pianoKey" + std::to_string(id);
        play::setNumber(k, "idTasto", id);
        // The odd keys are the even ones turned round: the black key's notch on the other side.
        if (id % 2 == 1) k->xScale = -1;
        k->addTouchListener([this, id](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Began) touched(id);
            return true;
        });
        k->addTapListener([](const engine::TapEvent&) { return true; });
        keys_.push_back(k);
    }
    allKeys(kGrey, kGrey, kGrey);
    startGame();
    // The room's lines show over the piano.
    if (auto box = storyboard::storyboardGrp()) box->toFront();
}

void PianoGame::startGame() {
    // current_ may still hold a running attempt's ticks or a pending restart; left alive, a second
    // ticker would drain the same queue.
    if (current_ && engine::Engine::exists()) engine::timers().cancel(current_);
    queue_.assign(kTune.begin(), kTune.end());
    // No note is lit yet, so there is none to miss: with false here the first tick would fail the
    // attempt at once.
    hit_ = true;
    lit_ = 0;
    allKeys(kGrey, kGrey, kGrey);
    // One tick per note: tick 30 lights note 30 and no tick 31 comes to judge it, so the last note
    // can wait.
    current_ = ownTimer(tickMs(), [this](const engine::TimerEvent&) { tick(); }, static_cast<int>(kTune.size()));
    idle_ = false;
}

// A lit note let pass fails the attempt; else the next note lights.
void PianoGame::tick() {
    if (idle_) return;
    if (!hit_) {
        fail(true);
        paint(lit_, 1, 0, 0);
    } else if (!queue_.empty()) {
        allKeys(kGrey, kGrey, kGrey);
        lit_ = queue_.front();
        queue_.pop_front();
        paint(lit_, 1, 1, 0);
    }
    hit_ = false;
}

void PianoGame::touched(int key) {
    if (!idle_) {
        if (queue_.empty()) {
            // The last note is lit: whatever key, whenever, the tune is played.
            playNote(key);
            win();
            return;
        }
        // lit_ keeps its value after a hit, so a wrong key still fails the attempt until the next
        // tick. Before the first tick it is 0 and no key is wrong.
        if (key == lit_) {
            paint(key, kGrey, kGrey, kGrey);
            hit_ = true;
        } else if (lit_ != 0) {
            paint(key, 1, 0, 0);
            fail(false);
        }
    }
    playNote(key);
}

void PianoGame::playNote(int key) {
    const double now = engine::eng().nowMs();
    // After a note at 1000 ms, one at 1150 is dropped without moving lastNoteMs_, so one at 1200
    // sounds.
    if (now - lastNoteMs_ < kNoteGapMs) return;
    lastNoteMs_ = now;
    if (key < 1 || key > kKeys) return;
    util::playSoundEffect(kNotes[key - 1], 0);
}

void PianoGame::fail(bool missed) {
    idle_ = true;
    if (current_ && engine::Engine::exists()) engine::timers().cancel(current_);
    current_ = nullptr;
    if (onFailed_) onFailed_(missed);
    // The restart takes the ticks' place in current_, so a startGame from elsewhere cancels it.
    // The popup may have closed during the pause, hence the check.
    current_ = ownTimer(kRestartMs, [this](const engine::TimerEvent&) {
        if (isShowing()) startGame();
    });
    // Equality, not a minimum: failures past the tenth do not ask for the unlock again.
    if (kPianoFailures.add() == kFailuresForAchievement) achievements::unlock(achievements::keyAt(kAchievement));
}

void PianoGame::win() {
    idle_ = true;
    if (current_ && engine::Engine::exists()) engine::timers().cancel(current_);
    current_ = nullptr;
    solved(onPlayed_);
    allKeys(0, 1, 0);
    // Clears the attempt's state but not the colours, so the keys stay green.
    reset();
}

void PianoGame::reset() {
    hit_ = false;
    queue_.clear();
    lit_ = 0;
    idle_ = true;
}

void PianoGame::allKeys(double r, double g, double b) {
    for (auto& k : keys_)
        if (k) k->setFillColor(r, g, b);
}

void PianoGame::paint(int key, double r, double g, double b) {
    if (auto k = this->key(key)) k->setFillColor(r, g, b);
}

// With the keys dropped, key returns nullptr and painting does nothing until show builds a new
// set.
void PianoGame::onRemoved() {
    keys_.clear();
    current_ = nullptr;
}

}  // namespace cap6

namespace pianoGame {

cap6::PianoGame& get() { return play::popupInstance<cap6::PianoGame>(); }
bool isShowing() { return get().isShowing(); }
void show(std::function<void()> onPlayed, std::function<void(bool)> onFailed) {
    get().show(std::move(onPlayed), std::move(onFailed));
}
void hide() { get().hide(); }
void startGame() { get().startGame(); }
void playNote(int key) { get().playNote(key); }

}  // namespace pianoGame
