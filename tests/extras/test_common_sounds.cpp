// The common sounds the arcade episodes play through playCommonSound: each loaded at start-up
// from a recipe of ours, so that a pickup, a power-up or a cancel is heard.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio_recording.h"
#include "shell/util_audio.h"
#include "tests/harness/harness.h"

namespace {

TEST(ArcadeCommonSounds, AreLoadedFromOurRecipesAndPlayOnTheCommonChannel) {
    harness::Options o;
    o.boot = true;
    harness::Game g(o);
    g.advance(5);
    struct Row {
        const char* what;
        const engine::SoundHandle* handle;
        const char* file;
    };
    const Row rows[] = {{"a new weapon", &util::se_newWeapon, "sound/newWeapon.wav"},
                        {"an energy drink", &util::se_energyDrink, "sound/allowed.wav"},
                        {"a cancel", &util::se_buttonCancelHandle, "sound/cancelButton.wav"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(*r.handle);
        EXPECT_TRUE(std::filesystem::exists(g.eng().resourcePath(r.file)));
        engine::recordingAudio()->clearRecords();
        util::playCommonSound(*r.handle);
        bool heard = false;
        for (const auto& rec : engine::recordingAudio()->records())
            if (rec.op == "play" && rec.sound == r.file) heard = true;
        EXPECT_TRUE(heard);
    }
}

}  // namespace
