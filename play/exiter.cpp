// The orderly return to the main menu.
#include "play/exiter.h"

#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/personaggi.h"
#include "play/popup_game.h"
#include "play/storyboard.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hooks.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "shell/util_weather.h"

namespace exiter {

namespace {

// Start-up's exit button reaches the return through util's hook table.
[[maybe_unused]] const bool kHooked = [] {
    util::hooks::table().exitPlease = [] { exitPlease(); };
    return true;
}();

}  // namespace

void exitPlease() {
    if (!engine::Engine::exists()) return;
    // 1. The saved game's writes on their way are waited for, so the scene is torn down only with
    //    its saves on the disk. A save or load still running: try again in 100 ms (a plain timer,
    //    which the registry's cancelling leaves alone).
    util::flushSaves();
    if (!util::canExit) {
        engine::timers().performWithDelay(100, [](const engine::TimerEvent&) { exitPlease(); });
        return;
    }
    // 2.
    if (util::currScene.empty()) return;
    // 3.
    util::exiting = true;
    personaggiConversation::clean();
    personaggi::resetJrPrefix();
    util::stopAllTimers();
    engine::transitions().cancelAll();
    util::stopChat();
    util::stopWalkSound();
    util::stopEffect();
    util::stopAmbient();
    util::stopSnowPrinting();
    util::stopSnow();
    util::stopRain();
    inventario::destroy();
    util::playCommonSound(util::se_buttonOkHandle);
    engine::scenes().removeScene(util::currScene);
    // What a scene's teardown could not take down while no timer may start, or did not know of.
    play::PopupGame::dropAll();
    personaggiConversation::hide();
    util::destroyFader();
    storyboard::clean();
    storyboard::tastoAudioOff();
    storyboard::alertEnabled = true;
    storyboard::focusOff = false;
    storyboard::focusedItem = nullptr;
    engine::scenes().gotoScene("menu");
    util::exiting = false;
}

}  // namespace exiter
