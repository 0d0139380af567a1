/*
 * Builds devices from hand-filled Options and checks that what they report follows those options,
 * or the environment where no language is given. One test goes through a whole Engine, because the
 * safe area is compared with the engine's content size. The last tests pass addresses to the
 * platform's page opener and to isWebAddress, which must accept http and https alone.
 */
#include "engine/device.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/network.h"
#include "engine/platform.h"
#include "engine/services.h"

using namespace engine;

TEST(Device, ValuesComeFromTheOptions) {
    Options o;
    o.headless = true;
    o.platform = "android";
    o.development = true;
    o.lang = "it-IT";
    auto d = makeDevice(o);
    EXPECT_EQ(d->platform(), "android");
    EXPECT_TRUE(d->isDevelopment());
    EXPECT_EQ(d->appVersion(), "1.1.23");
    EXPECT_EQ(d->languagePreference(), "it-IT");
}

TEST(Device, HeadlessRunsAndReplaysHaveATouchScreenForMoreThanOneFinger) {
    // As the phones the game is made for; a window without a touch device has only the mouse.
    Options headless;
    // Each of the two options is set on its own, so either one must be enough for multitouch.
    headless.headless = true;
    EXPECT_TRUE(makeDevice(headless)->hasMultitouch());
    Options replay;
    replay.replay = "session.txt";
    EXPECT_TRUE(makeDevice(replay)->hasMultitouch()) << "a replay in a window plays as it was recorded";
}

TEST(Device, DesktopDefaultsAndTheSystemLanguage) {
    setenv("LANG", "pt_BR.UTF-8", 1);
    // These variables take precedence over LANG, so they are removed to let LANG alone decide.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    Options o;
    o.headless = true;
    auto d = makeDevice(o);
    EXPECT_EQ(d->platform(), "linux");
    EXPECT_FALSE(d->isDevelopment());
    // The encoding after the dot is dropped and the underscore becomes a hyphen.
    EXPECT_EQ(d->languagePreference(), "pt-BR");
    setenv("LANG", "C", 1);
    // "C" names no language, so the preference is empty. A new device is made after the change so
    // that no earlier reading can be seen.
    EXPECT_EQ(makeDevice(o)->languagePreference(), "");
}

TEST(Device, VibrationsAreCountedAndSwitchesAreHarmless) {
    Options o;
    o.headless = true;
    o.draw = false;
    Engine e(o);
    Device& d = e.device();
    for (int i = 0; i < 3; ++i) d.vibrate();
    EXPECT_EQ(d.vibrationCount(), 3);
    EXPECT_TRUE(d.idleTimerEnabled());
    d.setIdleTimer(false);
    EXPECT_FALSE(d.idleTimerEnabled());
    // These two calls have no result to compare; the test only needs them to return.
    d.setStatusBarHidden(true);
    d.setImmersiveSticky();
    Bounds b = d.safeArea();
    EXPECT_EQ(b.xMin, 0);
    EXPECT_EQ(b.width(), e.contentWidth());
    EXPECT_EQ(b.height(), e.contentHeight());
}

// The window build's page opener only takes web pages: an address from the configuration that names
// a file, a program or an option word for the desktop's opener is refused before anything starts.
TEST(Platform, TheWindowBuildOpensOnlyWebPages) {
    Options o;  // not headless: the real opener
    auto p = makePlatform(o);
    // Near misses are included: a leading blank before https, and "httpx", which a bare test for
    // "http" at the start would let through.
    for (const char* url : {"", "file:///etc/passwd", "/usr/bin/xterm", "--help", "javascript:alert(1)",
                            "ftp://example.org/x", " https://example.org", "httpx://example.org"})
        EXPECT_FALSE(p->openURL(url)) << url;
    EXPECT_FALSE(p->canShare());
}

struct WebCase {
    const char* url;
    // The answer expected from isWebAddress for url.
    bool web;
};
class WebAddresses : public ::testing::TestWithParam<WebCase> {};

TEST_P(WebAddresses, OnlyHttpAndHttpsInAnyCase) { EXPECT_EQ(isWebAddress(GetParam().url), GetParam().web) << GetParam().url; }

INSTANTIATE_TEST_SUITE_P(Platform, WebAddresses,
                         ::testing::Values(WebCase{"https://www.example.org/privacy", true}, WebCase{"http://a.example", true},
                                           WebCase{"HTTPS://A.EXAMPLE/", true}, WebCase{"Http://a", true},
                                           WebCase{"https:", false}, WebCase{"file:///tmp/x", false},
                                           WebCase{"mailto:a@example.org", false}, WebCase{"-o x", false},
                                           WebCase{"", false}, WebCase{"www.example.org", false}));
