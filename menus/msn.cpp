/*
 * Fetches the message of the day and holds it until it can be shown over the main menu. show()
 * sends the request, msgListener() filters the raw response, and handleMessage() has readMessage()
 * check it before keeping it as pending. deliver() is the one place that turns the pending message
 * into a popup; when the menu is not free, a frame listener calls it again until it succeeds.
 * Pending message, listener and request count share one State, while the last id shown lives in
 * the settings table.
 */
#include "menus/msn.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/json_util.h"
#include "engine/utf8.h"
#include "shell/config.h"
#include "shell/lifetime.h"
#include "shell/options_panel.h"
#include "shell/popup.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "text/conversation.h"

namespace msn {

namespace {

struct State {
    std::optional<Message> pending;
    engine::Engine* owner = nullptr;  // the engine the watcher listens on
    int watcher = 0;
    int requests = 0;
    // The watcher leaves the engine it listens on (when that engine still runs).
    void stopWatching() {
        // The stored owner is compared with the running engine before it is used, so a pointer to
        // an engine that is gone is never followed. Both fields are cleared either way, which lets
        // watch() register again.
        if (watcher && owner && engine::Engine::exists() && &engine::Engine::get() == owner)
            owner->removeFrameListener(watcher);
        watcher = 0;
        owner = nullptr;
    }
    void release() { stopWatching(); }
};
State& st() { return game::untilReset<State>(); }

void note(const std::string& line) { engine::log("Message of the day: " + line); }

// Empty when the setting is absent or not a number; callers then treat whatever id they hold as
// new.
std::optional<double> storedLastMsg() {
    auto it = util::settingsTable.find("lastMsg");
    if (it == util::settingsTable.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// A missing or non-string field becomes an empty text, so it does not reject the message.
std::string textOf(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The menu is up and free: no popup already open, the options panel closed.
bool menuFree() {
    if (!engine::Engine::exists() || !util::isOnMenu) return false;
    auto& scenes = engine::scenes();
    return scenes.currentName() == "menu" && !scenes.overlay() && !soundOptions::isVisibleNow();
}

void stopWatching() { st().stopWatching(); }

// Shows the pending message when the menu is free; true when it is dealt with.
bool deliver() {
    // True also means there is nothing left to wait for, which is what ends the frame listener;
    // false leaves the message pending.
    auto& s = st();
    if (!s.pending) return true;
    if (!menuFree()) return false;
    Message m = *s.pending;
    s.pending.reset();
    // Another message may have been shown meanwhile.
    if (auto last = storedLastMsg(); last && !(*last < m.id)) return true;
    // A whole id is stored as an integer, so 7.0 is written as 7 while 7.5 stays a fraction. The
    // cast cannot overflow because readMessage() refuses magnitudes from kMaxId up.
    util::settingsTable["lastMsg"] = (std::floor(m.id) == m.id) ? nlohmann::json(static_cast<long long>(m.id))
                                                                : nlohmann::json(m.id);
    // Saved before the popup opens, so the id is already recorded when the player sees the message
    // and it does not come back at the next start.
    util::saveSetting();
    popup::popupParams p;
    p.w = engine::contentWidth() - 20;
    p.h = 200;
    p.title = m.title;
    p.descr = m.descr;
    p.okdescr = conversation::getStory(306);
    popup::show(std::move(p));
    note("showing message " + engine::json::compact(util::settingsTable["lastMsg"]));
    return true;
}

void watch() {
    auto& s = st();
    // One listener at most: a second call while one is registered does nothing.
    if (s.watcher || !engine::Engine::exists()) return;
    s.owner = &engine::Engine::get();
    s.watcher = s.owner->addFrameListener([] {
        if (deliver()) stopWatching();
    });
}

}  // namespace

std::string address() {
    // The path is appended directly, so the configured server address has to end with a slash.
    const std::string server = game::config::makerServerUrl();
    if (server.empty()) return "";
    return server + "msn/" + (util::isDebug() ? "msg_test.txt" : "msg.txt");
}

void show() {
    auto& s = st();
    // A message left from an earlier fetch is taken up again first, even if the device is now
    // offline and no new request goes out.
    if (s.pending) watch();
    const std::string url = address();
    if (url.empty() || !util::networkConnection()) return;
    ++s.requests;
    engine::eng().network().get(url, kTimeoutMs, msgListener, kMaxReplyBytes);
}

// Line feeds stay; other control characters, including tabs and carriage returns, and the Unicode
// line and paragraph separators are dropped. The cut comes after the filtering, so only kept
// characters count: "A\r\nB\tC" with a limit of 3 gives A, a line break and B.
std::string plainText(const std::string& text, size_t maxChars) {
    std::string out;
    for (char32_t c : engine::utf8::decode(text)) {
        if (c == U'\n') {
            out += '\n';
            continue;
        }
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029) continue;
        out += engine::utf8::encode(c);
    }
    return engine::utf8::sub(out, 0, maxChars);
}

std::optional<Message> readMessage(const nlohmann::json& reply, std::string* why) {
    auto fail = [why](const std::string& reason) -> std::optional<Message> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!reply.is_object()) return fail("the reply is not a JSON object");
    auto idIt = reply.find("id");
    if (idIt == reply.end() || !idIt->is_number()) return fail("the reply has no numeric id");
    const double id = idIt->get<double>();
    if (!std::isfinite(id) || std::abs(id) >= kMaxId) return fail("the reply's id is out of range");
    // Equal ids are refused too: with lastMsg 5, id 5 is ignored and 6 passes.
    if (auto last = storedLastMsg(); last && !(*last < id)) return fail("nothing newer than the last message shown");

    std::string lang = "ENG";
    if (auto it = util::settingsTable.find("lang"); it != util::settingsTable.end() && it->is_string())
        lang = it->get<std::string>();
    const nlohmann::json* entry = nullptr;
    // The player's language is tried first, then English. The first entry that is an object wins,
    // even when its title or text is missing.
    for (const std::string& code : {lang, std::string("ENG")}) {
        auto it = reply.find(code);
        if (it != reply.end() && it->is_object()) {
            entry = &*it;
            break;
        }
    }
    if (!entry) return fail("no entry in " + lang + " or ENG");
    Message m;
    m.id = id;
    m.title = plainText(textOf(*entry, "title"), kMaxTitleChars);
    m.descr = plainText(textOf(*entry, "descr"), kMaxDescrChars);
    return m;
}

void handleMessage(const nlohmann::json& reply) {
    std::string why;
    auto m = readMessage(reply, &why);
    if (!m) {
        note("ignored (" + why + ")");
        return;
    }
    auto& s = st();
    // While several messages wait, only the one with the highest id is kept; an equal or lower id
    // leaves the pending one in place.
    if (!s.pending || s.pending->id < m->id) s.pending = *m;
    if (!deliver()) {
        note("waiting for the menu");
        watch();
    }
}

bool hasPending() { return st().pending.has_value(); }
int requestCount() { return st().requests; }

}  // namespace msn

void msgListener(const engine::HttpResponse& response) {
    if (!response.ok) {
        engine::log("Message of the day: no reply (" + (response.error.empty() ? std::string("failed") : response.error) + ")");
        return;
    }
    // Tested apart from ok, so the body of an error answer such as 404 is never parsed as a
    // message.
    if (response.status >= 400) {
        engine::log("Message of the day: the server answered " + std::to_string(response.status));
        return;
    }
    std::string error;
    auto decoded = engine::json::parse(response.body, &error);
    if (!decoded) {
        engine::log("Message of the day: ignored (the reply is not JSON)");
        return;
    }
    msn::handleMessage(*decoded);
}
