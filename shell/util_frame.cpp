// The timer registry, the per-frame driver and the layout and platform basics.
#include "shell/util_frame.h"

#include <algorithm>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/network.h"
#include "shell/lifetime.h"
#include "shell/util_audio.h"
#include "shell/util_internal.h"
#include "shell/util_saved.h"
#include "shell/util_weather.h"

namespace util {

namespace {

struct FrameState {
    std::vector<engine::TimerHandle> timers;  // the registry, oldest first
    bool menuFlag = false;                    // the driver's copy of isOnMenu
    engine::Engine* driverEngine = nullptr;   // the engine the driver listens to
    int driverId = 0;
    void release() {
        if (driverEngine && engine::Engine::exists() && &engine::Engine::get() == driverEngine)
            driverEngine->removeFrameListener(driverId);
    }
};
FrameState& st() { return game::untilReset<FrameState>(); }

void countPlayTime() {
    if (!gameData.is_object() || st().menuFlag || isOnExtra) return;
    auto it = gameData.find("playedForSec");
    double ms = it != gameData.end() && it->is_number() ? it->get<double>() : 0;
    // The real length of a frame, so that the hours and minutes shown at the end are true.
    gameData["playedForSec"] = ms + engine::kFrameMs;
}

void frameDriver() {
    ++frameCount;
    if (frameCount >= 10) countPlayTime();
    weatherFrame();
    if (detail::themeSwitchOn()) themeDriver();
}

engine::Device* device() { return engine::Engine::exists() ? &engine::Engine::get().device() : nullptr; }

}  // namespace

namespace detail {

// util's public fields (the saved game, the settings, the switches), shared by its families' files,
// go back as they were at load with one slot; each family keeps its own state in a slot of its own.
struct Slots {
    void release() {
        resetAudio();
        resetFrame();
        resetSaved();
        resetStorage();
    }
};

void touch() { game::untilReset<Slots>(); }

void resetFrame() {
    exiting = false;
    isOnMenu = false;
    isInPopupGameMode = true;
    frameCount = 0;
}

}  // namespace detail

void init() {
    detail::touch();
    auto& s = st();
    if (!engine::Engine::exists()) return;
    engine::Engine& eng = engine::Engine::get();
    if (s.driverEngine == &eng) return;
    s.driverEngine = &eng;
    frameCount = 0;
    s.driverId = eng.addFrameListener(frameDriver);
}

engine::TimerHandle makeTimer(double ms, std::function<void(const engine::TimerEvent&)> fn, int iterations) {
    if (exiting || !engine::Engine::exists()) return nullptr;
    detail::touch();
    auto& list = st().timers;
    // Timers that have run their course leave the list, so that it stays as long as what runs.
    std::erase_if(list, [](const engine::TimerHandle& t) { return !t->isActive(); });
    auto t = engine::Engine::get().timers().performWithDelay(ms, std::move(fn), iterations);
    list.push_back(t);
    return t;
}

engine::TimerHandle makeTimer(double ms, std::function<void()> fn, int iterations) {
    return makeTimer(ms, [fn = std::move(fn)](const engine::TimerEvent&) {
        if (fn) fn();
    }, iterations);
}

void stopAllTimers() {
    auto list = std::move(st().timers);
    st().timers.clear();
    if (!engine::Engine::exists()) return;
    auto& timers = engine::Engine::get().timers();
    for (auto it = list.rbegin(); it != list.rend(); ++it) timers.cancel(*it);
}

size_t registeredTimerCount() { return st().timers.size(); }

double bottom() { return engine::centerY() + 100; }

double calcBottom(const engine::DisplayObject* obj, const engine::DisplayObject* bg) {
    if (!obj || !bg) return 0;
    return bg->y + bg->height() / 2 - obj->height() / 2;
}

void SetItemYToBottom(engine::DisplayObject* obj, const engine::DisplayObject* bg, double dy) {
    if (!obj || !bg) return;
    obj->y = calcBottom(obj, bg) + dy;
}

double buttonPos(const engine::DisplayObject* textObj, const std::string& side) {
    const double w = textObj ? textObj->width() : 0;
    const double cw = engine::contentWidth(), ch = engine::contentHeight();
    const double inward = cw > 1.7 * ch ? 20 : 0;
    if (side == "l") return w / 2 + 30 + inward;
    return cw - 30 - w / 2 - inward;
}

double getOsShiftText() { return isIos() ? 5 : 0; }

std::string getfont() {
    auto lang = settingsTable.find("lang");
    if (lang != settingsTable.end() && lang->is_string() && (*lang == "VIE" || *lang == "KOR")) return systemFont;
    const std::string locale = device() ? device()->languagePreference() : std::string();
    if (locale.find("VI") != std::string::npos || locale.find("KO") != std::string::npos) return systemFont;
    return pixelFont;
}

std::string getTimerFont() {
    auto lang = settingsTable.find("lang");
    if (lang != settingsTable.end() && lang->is_string() && (*lang == "IT" || *lang == "ENG")) return timerFont;
    return getfont();
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool networkConnection() { return engine::Engine::exists() && engine::Engine::get().network().isConnected(); }

void nowOnMenu(bool flag) {
    detail::touch();
    st().menuFlag = flag;
    isOnMenu = flag;
}

bool isIos() { return device() && device()->platform() == "ios"; }
bool isDebug() { return device() && device()->isDevelopment(); }

}  // namespace util
