// The settings reader: any bytes as "settings.txt", read at start-up (loadSettings twice, then the
// start-up save), with the levels the audio and the mini-games take from it.
#include <cstdint>

#include "shell/util.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshGame();
    fuzz::writeFile(util::kSettingsFile, fuzz::bytes(data, size));
    util::loadSettings();
    util::loadSettings();
    util::saveSetting();
    const auto volume = util::settingsTable.find("generalVolume");
    if (volume == util::settingsTable.end() || !volume->is_number()) fuzz::fail("no master volume after reading");
    const double v = volume->get<double>();
    if (!(v >= 0 && v <= 10)) fuzz::fail("a master volume out of range was kept");
    (void)util::getChatVolumeLevel();
    (void)util::effetti();
    (void)util::easyMode();
    return 0;
}
