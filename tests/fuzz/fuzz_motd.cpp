// The message-of-the-day reader: any bytes as the server's reply, decoded and read for the
// player's language. A message shown has an id in range and plain texts within their lengths.
#include <cmath>
#include <cstdint>

#include "engine/json_util.h"
#include "engine/utf8.h"
#include "menus/msn.h"
#include "shell/util_saved.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void checkText(const std::string& text, size_t maxChars) {
    if (engine::utf8::length(text) > maxChars) fuzz::fail("a text longer than its limit");
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\n') || c == 0x7f) fuzz::fail("a control character in a text shown");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body = fuzz::bytes(data, size);
    util::settingsTable = util::defaultSettings();
    util::settingsTable["lang"] = size % 2 ? "IT" : "ENG";
    if (size % 3 == 0) util::settingsTable["lastMsg"] = 5;
    if (auto reply = engine::json::parse(body)) {
        if (auto m = msn::readMessage(*reply)) {
            if (!std::isfinite(m->id) || std::abs(m->id) >= msn::kMaxId) fuzz::fail("an id out of range");
            checkText(m->title, msn::kMaxTitleChars);
            checkText(m->descr, msn::kMaxDescrChars);
        }
    }
    checkText(msn::plainText(body, 80), 80);
    return 0;
}
