// A screenshot tour of the boss episode and the prequel, for people to look at: both played from
// the extras menu through the player's steps, with a picture at every milestone (a scene settled,
// each speaker's first line in a scene, every hotspot the alert icon lands on, the pockets).
// Beside the pictures, shots.txt says what each one shows.
//
// It is slow and writes files, so it runs only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots_extras ctest --test-dir build -R ExtrasScreens --output-on-failure
// (tests/harness/tour_camera.h says how to choose the screen and the language.)
#include "tests/menus/menu_test_util.h"

#include "extras/boss/boss.h"
#include "extras/cap0/cap0.h"
#include "tests/extras/cap0/cap0_steps.h"
#include "tests/harness/tour_camera.h"

using namespace menutest;

namespace {

using harness::tour::Camera;

class ExtrasScreens : public MenuTest {
protected:
    void SetUp() override {
        BRINDLEMOOR_SKIP_UNLESS_TOUR();
        boot(harness::tour::deviceOptions());
        enterMenu();
        p = std::make_unique<harness::Player>(*game);
    }
    void start(const char* code) {
        ASSERT_TRUE(menu->openExtras());
        ASSERT_TRUE(menu->selectEpisode(code));
        ASSERT_TRUE(menu->confirmEpisode());
    }
    std::unique_ptr<harness::Player> p;
};

TEST_F(ExtrasScreens, TheInterrogationAsThePlayerSeesIt) {
    Camera cam(*game, *p, "boss", Camera::Lines::Each);
    ASSERT_NO_FATAL_FAILURE(start(boss::kEpisode.name));
    for (int line = boss::lines::kFirst; line <= boss::lines::kLast; ++line) {
        ASSERT_TRUE(p->waitForLine(line)) << p->where();
        if (line == boss::lines::kHeroLeaves) cam.shot("shadowLeaving");
        p->tapMessage();
        game->advanceMs(300);
        if (line == boss::lines::kFirst) cam.shot("cutToBlack");
    }
    game->advanceMs(200);
    cam.shot("noSignal");
    ASSERT_TRUE(p->waitForScene("menu", 30 * 3)) << p->where();
    cam.shot("backOnTheExtrasMenu");
}

TEST_F(ExtrasScreens, ThePrequelAsThePlayerSeesIt) {
    Camera cam(*game, *p, "cap0");
    ASSERT_NO_FATAL_FAILURE(start(cap0::kHub.name));
    for (auto step : {cap0steps::hubJunior, cap0steps::gardenJunior, cap0steps::basementJunior, cap0steps::hubTony,
                      cap0steps::gardenTony, cap0steps::basementTony, cap0steps::storeroomTony, cap0steps::hubTommy,
                      cap0steps::basementTommy, cap0steps::storeroomTommy, cap0steps::hubTimmy,
                      cap0steps::basementTimmy, cap0steps::storeroomTimmy}) {
        ASSERT_NO_FATAL_FAILURE(step(*p));
    }
    game->advanceMs(2000);
    cam.shot("tumbledOut");
    ASSERT_NO_FATAL_FAILURE(cap0steps::basementTogether(*p));
    ASSERT_TRUE(p->waitForLine(cap0::lines::kBossArrives, 30 * 5)) << p->where();
    cam.shot("theBoss");
    ASSERT_NO_FATAL_FAILURE(cap0steps::hubBoss(*p));
}

}  // namespace
