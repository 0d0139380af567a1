// The timer registry, the per-frame driver, and the layout and platform basics every scene uses.
#pragma once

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
inline long long frameCount = 0;

// Loads util: registers the per-frame driver (once per run).
void init();

// A registry timer: cancelled together by stopAllTimers. nullptr while exiting.
engine::TimerHandle makeTimer(double ms, std::function<void(const engine::TimerEvent&)> fn, int iterations = 1);
engine::TimerHandle makeTimer(double ms, std::function<void()> fn, int iterations = 1);
void stopAllTimers();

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
