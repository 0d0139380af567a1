// The timer registry, the per-frame driver, and the layout and platform basics every scene uses.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/display.h"
#include "engine/timer.h"

namespace util {

// true while the return to the menu tears a scene down: makeTimer starts nothing.
inline bool exiting = false;
inline bool isOnMenu = false;
// true while NO popup puzzle is open.
inline bool isInPopupGameMode = true;
// Frames since util was loaded (init).
inline long long frameCount = 0;

// The game's font names (the font table of the runtime maps them to files).
inline const std::string pixelFont = "Minecraft";
inline const std::string timerFont = "MinecraftTimer";
inline const std::string systemFont = "system";

// Loads util: registers the per-frame driver with the live engine (once per engine). Start-up
// calls it; tests that run without the start-up call it themselves. The driver, every frame:
// play time (from the 10th frame, while a saved game is loaded and neither the menu nor a bonus
// episode is shown, playedForSec grows by the frame's length, 1000/30 ms), the weather
// (weatherFrame), then the music switch once reproducTheme was called.
void init();

// A registry timer: cancelled together by stopAllTimers. nullptr while exiting.
engine::TimerHandle makeTimer(double ms, std::function<void(const engine::TimerEvent&)> fn, int iterations = 1);
engine::TimerHandle makeTimer(double ms, std::function<void()> fn, int iterations = 1);
// Cancels every registry timer, newest first, and empties the registry.
void stopAllTimers();
// Timers in the registry now (finished ones leave it when the next one is made).
size_t registeredTimerCount();

// The floor line: the canvas centre y + 100.
double bottom();
double calcBottom(const engine::DisplayObject* obj, const engine::DisplayObject* bg);
void SetItemYToBottom(engine::DisplayObject* obj, const engine::DisplayObject* bg, double dy = 0);
double buttonPos(const engine::DisplayObject* textObj, const std::string& side);
double getOsShiftText();
std::string getfont();
std::string getTimerFont();
bool startsWith(const std::string& text, const std::string& prefix);
bool networkConnection();
void nowOnMenu(bool flag);
bool isIos();
bool isDebug();
inline void printMemUsage() {}

}  // namespace util
