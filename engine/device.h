// What the game asks of the device: platform, build, language, screen and a few switches that are
// no-ops on the desktop. Values come from the options, so tests fix them.
#pragma once

#include <functional>
#include <string>

#include "engine/types.h"

namespace engine {

class Device {
public:
    virtual ~Device() = default;
    virtual std::string platform() const = 0;            // "android", "ios", "linux"...
    virtual bool isDevelopment() const = 0;              // development build or simulator
    virtual std::string appVersion() const = 0;          // "1.1.23"
    virtual std::string languagePreference() const = 0;  // "en-GB"; "" when unknown
    virtual bool hasMultitouch() const = 0;              // a touch screen that follows more than one finger

    virtual void setIdleTimer(bool enabled) = 0;         // false: keep the screen on
    virtual void setStatusBarHidden(bool hidden) = 0;
    virtual void setImmersiveSticky() = 0;               // Android system UI; no-op elsewhere
    virtual void vibrate() = 0;
    // How often vibrate() was asked for in this run (tests read it; the desktop has no motor).
    virtual int vibrationCount() const { return 0; }
    // The last setIdleTimer value (true: the system may dim and lock the screen).
    virtual bool idleTimerEnabled() const { return true; }

    // Visible bounds and safe area in canvas units.
    virtual Bounds safeArea() const = 0;
};

}  // namespace engine
