// The piano's popup: five keys and a tune of thirty notes lit one at a time, one every tick (500 ms,
// 1000 ms in easy mode). A lit key must be touched before the next tick; a key not lit, touched
// while one is, fails the attempt, and so does a lit key let pass. A failure tells the room (true
// for a missed note), counts in the saved game and starts the tune again 2000 ms later. The last
// note needs no hurry and no aim: once it is lit, any key plays the tune through.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/timer.h"
#include "play/popup_game.h"

namespace cap6 {

class PianoGame : public play::PopupGame {
public:
    static constexpr std::array<int, 30> kTune{1, 2, 3, 1, 5, 1, 4, 1, 5, 1, 4, 1, 5, 1, 2,
                                               5, 4, 3, 1, 5, 4, 3, 1, 5, 4, 3, 5, 2, 5, 1};
    static constexpr int kKeys = 5;
    static constexpr double kTickMs = 500, kEasyTickMs = 1000;
    static constexpr double kRestartMs = 2000;
    static constexpr double kNoteGapMs = 200;       // a key sounds at most once in this time
    static constexpr int kFailuresForAchievement = 10;
    static constexpr int kAchievement = 15;

    PianoGame();
    // Opens the piano and starts the first attempt. onPlayed runs when the tune is played through;
    // onFailed at every failure, given true for a note let pass and false for a wrong key.
    void show(std::function<void()> onPlayed, std::function<void(bool missed)> onFailed);
    // A new attempt from the first note (also the restart after a failure).
    void startGame();
    // The key's sound, "note1" to "note5", unless a note sounded in the last 200 ms.
    void playNote(int key);

    // The tick in use: 1000 ms in easy mode, else 500 ms.
    static double tickMs();

    // What the popup shows now.
    int litKey() const { return lit_; }
    bool isIdle() const { return idle_; }
    std::size_t notesLeft() const { return queue_.size(); }
    // The key sprite of id 1 to 5 (nullptr when the popup is closed).
    std::shared_ptr<engine::ImageObject> key(int id) const;

protected:
    // Closed, the piano takes no more notes (its keys still sound until they go).
    void stopOwnTimers() override { idle_ = true; }
    void onRemoved() override;

private:
    void tick();
    void touched(int key);
    void fail(bool missed);
    void win();
    void reset();
    void allKeys(double r, double g, double b);
    void paint(int key, double r, double g, double b);

    std::function<void()> onPlayed_;
    std::function<void(bool)> onFailed_;
    std::deque<int> queue_;
    std::vector<std::shared_ptr<engine::ImageObject>> keys_;
    engine::TimerHandle current_;
    int lit_ = 0;
    bool hit_ = false;
    bool idle_ = true;
    double lastNoteMs_ = -1e9;
};

}  // namespace cap6

namespace pianoGame {

bool isShowing();
void show(std::function<void()> onPlayed, std::function<void(bool missed)> onFailed);
void hide();
void startGame();
void playNote(int key);
cap6::PianoGame& get();

}  // namespace pianoGame
