// The combination lock: a popup puzzle of three digit wheels that opens when the wheels show the
// code the caller gives. The chapter-3 office drawer and the chapter-5 lockers use it (the module
// cap5_ospizioLocker publishes it as the global locker).
//
//     if (!locker::isShowing()) locker::show({3, 7, 1}, [this] { ...the drawer opens... });
//
// Every 1000 ms the lock reads its wheels; when they show the code and the last touch on a wheel
// was a release, it calls onOpen and then closes. A wheel shows digit d while its content offset y
// (0 at rest, negative once scrolled up) has |y + 50 d| below 13; between two digits it shows none
// (there is no snapping). A release more than 10 units from where the touch began ticks. The close
// button closes the lock without calling onOpen.
//
// Pieces are named for tests: "popupGame" (the group), "popupLayer", "lockerFace",
// "lockerWheel1".."lockerWheel3" (the scroll views), "lockerDigit" (the digits), "exitButton".
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/widgets.h"

namespace locker {

// Opens the lock for a code of three digits 0..9 (missing or out-of-range digits never match).
void show(std::vector<int> code, std::function<void()> onOpen);
// Stops the checks, gives walking and the inventory back at once and removes the lock 500 ms later.
void hide();
// True from show until hide.
bool isShowing();

// The wheel 1..3 (nullptr while the lock is closed) and the digit it shows now (-1 for none).
std::shared_ptr<engine::ScrollView> wheel(int n);
int shownDigit(int n);
// The digit a wheel whose content offset is y shows (-1 for none).
int digitAt(double y);

}  // namespace locker

// The module that publishes the lock: the hospice's locker room loads it by this name and then
// calls the global locker (cap5_ospizioLocker::show is locker::show, one lock for the run).
namespace cap5_ospizioLocker = locker;
