/*
 * Gathers the game's settings once, on first use, and hands them out through small getters.
 * Built-in defaults come first, then the JSON file overrides them key by key, and two environment
 * variables override both. The result stays cached until reload empties the slot, after which the
 * next getter reads everything again. A missing or malformed file is reported on the console and
 * leaves the defaults in force, so the getters always have an answer.
 */
#include "shell/config.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/engine.h"
#include "engine/json_util.h"
#include "shell/lifetime.h"

namespace game::config {

namespace {

// The settings, read on first use (and again after reload).
struct State {
    std::optional<Settings> loaded;
};
std::optional<Settings>& slot() { return untilReset<State>().loaded; }

// Sets no passPhrase; that comes from the file or the environment.
Settings defaults() {
    Settings s;
    s.packageId = "com.brindlemoor.game";
    s.storeUrl = "https://play.brindlemoor.example/store/brindlemoor";
    s.storeUrlIos = "https://apps.brindlemoor.example/store/brindlemoor";
    s.sequelStoreUrl = "https://play.brindlemoor.example/store/brindlemoor-2";
    s.sequelStoreUrlIos = "https://apps.brindlemoor.example/store/brindlemoor-2";
    s.walkthroughUrl = "https://www.brindlemoor.example/walkthrough";
    s.socialUrl = "https://www.brindlemoor.example/social";
    s.privacyUrl = "https://www.brindlemoor.example/privacy";
    s.makerServerUrl = "https://www.brindlemoor.example/";
    return s;
}

// Without an engine the bare file name is used, relative to the working directory.
std::string configPath() {
    if (engine::Engine::exists()) return engine::Engine::get().resourcePath(kConfigFile);
    return kConfigFile;
}

// Changes only the fields the file supplies properly. An absent key is passed over silently, while
// one of the wrong type is reported and loses only itself.
void readInto(Settings& s) {
    const std::string path = configPath();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::consoleLine("Configuration: cannot read " + path + "; using the default addresses");
        return;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::string error;
    auto value = engine::json::parse(buf.str(), &error);
    if (!value || !value->is_object()) {
        engine::consoleLine("Configuration: " + path + " is not a JSON record (" + error + "); using the default addresses");
        return;
    }
    auto take = [&](const char* key, std::string& field) {
        auto it = value->find(key);
        if (it == value->end()) return;
        if (it->is_string()) field = it->get<std::string>();
        else engine::consoleLine(std::string("Configuration: \"") + key + "\" is not a text; keeping its default");
    };
    take("packageId", s.packageId);
    take("passPhrase", s.passPhrase);
    take("storeUrl", s.storeUrl);
    take("storeUrlIos", s.storeUrlIos);
    take("sequelStoreUrl", s.sequelStoreUrl);
    take("sequelStoreUrlIos", s.sequelStoreUrlIos);
    take("walkthroughUrl", s.walkthroughUrl);
    take("socialUrl", s.socialUrl);
    take("privacyUrl", s.privacyUrl);
    take("makerServerUrl", s.makerServerUrl);
    // messageOfTheDayUrl appends its path directly, so the slash must be there: an address ending
    // in "/maker" becomes "/maker/". An empty one stays empty, which means no server.
    if (!s.makerServerUrl.empty() && s.makerServerUrl.back() != '/') s.makerServerUrl += '/';
}

}  // namespace

void canvasFor(int deviceW, int deviceH, int& canvasW, int& canvasH) {
    engine::canvasSizeFor(deviceW, deviceH, canvasW, canvasH);
}

// The reference is valid until reload. The record is completed in a local and moved into the slot
// at the end, so the slot never holds half-read settings.
const Settings& settings() {
    auto& s = slot();
    if (!s) {
        Settings fresh = defaults();
        readInto(fresh);
        // An empty variable is ignored here and the file's value stays, unlike the server address
        // below, where empty counts as a value.
        if (const char* env = std::getenv("BRINDLEMOOR_PASSPHRASE"); env && *env) fresh.passPhrase = env;
        // Development and tests point the message of the day at a server of their own; set but
        // empty, it switches the request off.
        if (const char* env = std::getenv("BRINDLEMOOR_MAKER_SERVER_URL")) {
            fresh.makerServerUrl = env;
            if (!fresh.makerServerUrl.empty() && fresh.makerServerUrl.back() != '/') fresh.makerServerUrl += '/';
        }
        if (fresh.passPhrase.empty())
            engine::consoleLine("Configuration: no pass phrase for the stored files; saving is off");
        s = std::move(fresh);
    }
    return *s;
}

// The getters return copies, so their results outlive a reload.
std::string passPhrase() { return settings().passPhrase; }
std::string storeUrl() { return settings().storeUrl; }
std::string storeUrlIos() { return settings().storeUrlIos; }
std::string sequelStoreUrl() { return settings().sequelStoreUrl; }
std::string sequelStoreUrlIos() { return settings().sequelStoreUrlIos; }
std::string walkthroughUrl() { return settings().walkthroughUrl; }
std::string socialUrl() { return settings().socialUrl; }
std::string privacyUrl() { return settings().privacyUrl; }
std::string makerServerUrl() { return settings().makerServerUrl; }
std::string messageOfTheDayUrl() {
    const std::string& server = settings().makerServerUrl;
    return server.empty() ? std::string() : server + "msn/msg.txt";
}

// Reads nothing itself; changes to the file or the environment show at the next getter call.
void reload() { slot().reset(); }

}  // namespace game::config
