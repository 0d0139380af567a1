// The desktop device: values from the options (so tests fix them), the language preference from
// SDL's locale list, and SDL's screen saver switch for the idle timer.
#include "engine/device.h"

#include <SDL.h>

#include "engine/engine.h"
#include "engine/services.h"

#ifndef BRINDLEMOOR_VERSION
#define BRINDLEMOOR_VERSION "1.1.23"
#endif

namespace engine {

namespace {

std::string buildPlatform() {
#if defined(_WIN32)
    return "win32";
#elif defined(__APPLE__)
    return "macos";
#else
    return "linux";
#endif
}

// "en-GB" from the first preferred locale; "" when the system names none (or only "C").
std::string systemLanguage() {
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return "";
    std::string out;
    if (list[0].language) {
        std::string lang = list[0].language;
        if (!lang.empty() && lang != "C" && lang != "POSIX") {
            out = lang;
            if (list[0].country && *list[0].country) out += std::string("-") + list[0].country;
        }
    }
    SDL_free(list);
    return out;
}

class DesktopDevice : public Device {
public:
    explicit DesktopDevice(const Options& o)
        : platform_(o.platform.empty() ? buildPlatform() : o.platform),
          development_(o.development),
          windowed_(!o.headless),
          replaying_(!o.replay.empty()),
          lang_(o.lang.empty() ? systemLanguage() : o.lang) {}

    ~DesktopDevice() override {
        if (haptic_) SDL_HapticClose(haptic_);
        if (hapticStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }

    std::string platform() const override { return platform_; }
    bool isDevelopment() const override { return development_; }
    std::string appVersion() const override { return BRINDLEMOOR_VERSION; }
    std::string languagePreference() const override { return lang_; }
    // Headless runs and replays have the touch screen of the phones the game is made for, which
    // follows more than one finger, so that they play as a recording made there and as the tests
    // do; a window has one when SDL finds a touch device.
    bool hasMultitouch() const override { return !windowed_ || replaying_ || SDL_GetNumTouchDevices() > 0; }

    void setIdleTimer(bool enabled) override {
        idleTimer_ = enabled;
        if (!windowed_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
        if (enabled)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    }
    bool idleTimerEnabled() const override { return idleTimer_; }
    void setStatusBarHidden(bool) override {}  // a desktop window has no status bar
    void setImmersiveSticky() override {}

    void vibrate() override {
        ++vibrations_;
        if (!windowed_) return;
        if (!hapticTried_) {
            hapticTried_ = true;
            if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
                hapticStarted_ = true;
                if (SDL_NumHaptics() > 0) haptic_ = SDL_HapticOpen(0);
                if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
                    SDL_HapticClose(haptic_);
                    haptic_ = nullptr;
                }
            }
        }
        if (haptic_) SDL_HapticRumblePlay(haptic_, 0.75f, 100);
    }
    int vibrationCount() const override { return vibrations_; }

    // The whole canvas is visible (letterboxed) and a desktop window has no notch.
    Bounds safeArea() const override {
        if (!Engine::exists()) return {};
        const Engine& e = Engine::get();
        return {0, 0, static_cast<double>(e.contentWidth()), static_cast<double>(e.contentHeight())};
    }

private:
    std::string platform_;
    bool development_;
    bool windowed_;
    bool replaying_;
    std::string lang_;
    bool idleTimer_ = true;
    int vibrations_ = 0;
    bool hapticTried_ = false, hapticStarted_ = false;
    SDL_Haptic* haptic_ = nullptr;
};

}  // namespace

std::unique_ptr<Device> makeDevice(const Options& options) { return std::make_unique<DesktopDevice>(options); }

}  // namespace engine
