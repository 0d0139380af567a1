// The game's configuration: what the platform reads before any scene is made (canvas, frame
// rate, name, version, build) and the settings shipped beside the game in
// "config/brindlemoor.json" of the resources: the package identifier, the pass phrase of the file
// cipher and the addresses of the pages the game opens.
//
// The pass phrase lives in the shipped file, not in the code; BRINDLEMOOR_PASSPHRASE in the
// environment overrides it (tests, development). Files written under one pass phrase read back
// only under the same one. BRINDLEMOOR_MAKER_SERVER_URL overrides the maker's web server (a
// development server, a test's loopback server); set but empty, it means no server.
#pragma once

#include <string>

namespace game::config {

inline constexpr const char* kAppName = "Brindlemoor";
inline constexpr const char* kVersion = "1.1.23";
inline constexpr const char* kBuildNumber = "2025.3722";
inline constexpr int kFramesPerSecond = 30;
inline constexpr bool kReleaseBuild = true;

// The logical canvas for a device screen of w x h pixels (landscape: width is the long side):
// short side 320 when long/short > 1.5, else ceil(480 / a); long side 480 when a < 1.5, else
// ceil(320 * a). 1138 x 640 gives 569 x 320, 3:2 gives 480 x 320, 4:3 gives 480 x 360.
void canvasFor(int deviceW, int deviceH, int& canvasW, int& canvasH);

// Where the shipped settings are read from, relative to the resources.
inline constexpr const char* kConfigFile = "config/brindlemoor.json";

struct Settings {
    std::string packageId;       // the maker's reverse-domain package identifier
    std::string passPhrase;      // "" when neither the file nor the environment gives one
    std::string storeUrl;        // the game's store page (sharing, the supporters panel)
    std::string storeUrlIos;     // the same page in the iOS store (the supporters panel on iOS)
    std::string sequelStoreUrl;  // the sequel's store page (main menu)
    std::string sequelStoreUrlIos;  // the sequel's page in the iOS store (main menu on iOS)
    std::string walkthroughUrl;  // the maker's walkthrough (main menu)
    std::string socialUrl;       // the maker's social page (supporters panel)
    std::string privacyUrl;      // the privacy page (options panel)
    std::string makerServerUrl;  // the maker's web server, ending in "/"; the message of the day is under it
};

// The settings, read once (on first use) from the shipped file; a missing or malformed file or
// key keeps the defaults for the addresses and prints one console line.
const Settings& settings();

std::string passPhrase();
std::string storeUrl();
std::string storeUrlIos();
std::string sequelStoreUrl();
std::string sequelStoreUrlIos();
std::string walkthroughUrl();
std::string socialUrl();
std::string privacyUrl();
std::string makerServerUrl();
// makerServerUrl() + "msn/msg.txt" ("" when there is no server).
std::string messageOfTheDayUrl();

// Forgets what was read, so that the next call reads the file and the environment again.
void reload();

}  // namespace game::config
