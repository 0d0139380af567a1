// The command line.
#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/engine.h"

namespace engine {

namespace {

// The whole string must be the number. from_chars skips no white space and takes no leading plus,
// and it reports a value that doesn't fit T through ec. For "12x" it succeeds but stops at the x,
// so only the pointer test refuses it; out then already holds 12, so callers must not use out
// after false.
template <class T>
bool readInt(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits at the first x: "1138x640" gives 1138 and 640, while "10x20x30" fails because "20x30" is
// not a whole number. Both sides must lie in 1 to 16384. The width may be written although the
// height fails.
bool readSize(std::string_view s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    return readInt(s.substr(0, x), w) && readInt(s.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

bool validLanguage(std::string_view s) {
    if (s.empty() || s.size() > 35) return false;
    // isalnum is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

bool validSceneName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

std::string usage() {
    return "Usage: brindlemoor [options]\n"
           "  --headless           no window: software drawing, virtual clock (1000/30 ms a frame)\n"
           "  --frames N           run N frames, then quit\n"
           "  --screenshot FILE    write a PNG of the last frame\n"
           "  --data-dir DIR       the documents folder (saved game, settings)\n"
           "  --lang CODE          the device language preference, as en-GB\n"
           "  --scene NAME         the first scene instead of the start-up sequence\n"
           "  --seed N             the seed of the one random source\n"
           "  --record FILE        write every input event with its frame number\n"
           "  --replay FILE        play input events back from a recording\n"
           "  --log FILE           console lines, scene changes and saves, with frame numbers\n"
           "  --resources DIR      where img/, sound/, text/ and fonts/ are\n"
           "  --device WxH         the screen the canvas is fitted to (default 1138x640)\n"
           "  --platform NAME      android, ios or linux\n"
           "  --dev                run as a development build\n"
           "  --silent             no audio device\n"
           "  --help               this text\n";
}

// Returns 0 with out filled, 1 for help with the usage text in error, or 2 for a mistake with its
// message in error. Arguments are read left to right and the first mistake or --help ends the
// parse, so "--help --bad" shows the help. An option given twice keeps its last value.
int parseOptions(int argc, char** argv, Options& out, std::string& error) {
    // Values gather in a local copy, so a failed parse leaves the caller's options as they were,
    // even when a reader has stored half a value.
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::string value;
        bool hasInline = false;
        if (arg.rfind("--", 0) == 0) {
            // Only the first equals sign splits: "--log=a=b" gives the value "a=b". Words with a
            // single dash are not split, so "-h=1" ends as an unknown option.
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInline = true;
            }
        }
        // For options without a value: "--dev=1" is an error instead of being read as true or
        // false.
        auto flag = [&](bool& target) {
            if (hasInline) {
                error = arg + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        // Leaves the option's value in value, from the part after the equals sign or else from the
        // next argument. On false, error is set and the caller only has to return 2.
        auto take = [&]() {
            if (hasInline) {
                if (value.empty()) {
                    error = arg + " needs a value";
                    return false;
                }
                return true;
            }
            // The bound is tested before argv is read. A next word that begins with "--" counts as
            // a forgotten value, so "--log --dev" fails, but "--log=--dev" is accepted. A single
            // dash passes: "--frames -5" reaches the range check and gets its more exact message.
            if (i + 1 >= argc || !argv[i + 1] || std::strncmp(argv[i + 1], "--", 2) == 0) {
                error = arg + " needs a value";
                return false;
            }
            // Moving i here keeps the main loop from reading the value as an argument of its own.
            value = argv[++i];
            if (value.empty()) {
                error = arg + " needs a value";
                return false;
            }
            return true;
        };

        if (arg == "--help" || arg == "-h") {
            error = usage();
            return 1;
        } else if (arg == "--headless") {
            if (!flag(o.headless)) return 2;
        } else if (arg == "--dev") {
            if (!flag(o.development)) return 2;
        } else if (arg == "--silent") {
            if (!flag(o.silent)) return 2;
        } else if (arg == "--frames") {
            if (!take()) return 2;
            if (!readInt(value, o.frames) || o.frames < 0) {
                error = "--frames wants a whole number of frames, 0 or more, not \"" + value + "\"";
                return 2;
            }
        } else if (arg == "--seed") {
            if (!take()) return 2;
            if (!readInt(value, o.seed)) {
                error = "--seed wants a whole number from 0 to 18446744073709551615, not \"" + value + "\"";
                return 2;
            }
            // Notes that a seed was given, which the number alone can't tell.
            o.seedGiven = true;
        } else if (arg == "--device") {
            if (!take()) return 2;
            if (!readSize(value, o.deviceWidth, o.deviceHeight)) {
                error = "--device wants a size as WxH (1138x640), not \"" + value + "\"";
                return 2;
            }
        } else if (arg == "--platform") {
            if (!take()) return 2;
            if (value != "android" && value != "ios" && value != "linux") {
                error = "--platform is android, ios or linux, not \"" + value + "\"";
                return 2;
            }
            o.platform = value;
        } else if (arg == "--lang") {
            if (!take()) return 2;
            if (!validLanguage(value)) {
                error = "--lang wants a language preference such as en-GB, not \"" + value + "\"";
                return 2;
            }
            o.lang = value;
        } else if (arg == "--scene") {
            if (!take()) return 2;
            if (!validSceneName(value)) {
                error = "--scene wants a scene name (letters, digits, _ and -), not \"" + value + "\"";
                return 2;
            }
            o.scene = value;
        } else if (arg == "--screenshot") {
            if (!take()) return 2;
            o.screenshot = value;
        } else if (arg == "--data-dir") {
            if (!take()) return 2;
            o.dataDir = value;
        } else if (arg == "--record") {
            if (!take()) return 2;
            o.record = value;
        } else if (arg == "--replay") {
            if (!take()) return 2;
            o.replay = value;
        } else if (arg == "--log") {
            if (!take()) return 2;
            o.log = value;
        } else if (arg == "--resources") {
            if (!take()) return 2;
            // Must stay behind the known options, since they begin with a dash too.
            o.resourceDir = value;
        } else if (arg.rfind("-", 0) == 0) {
            error = "unknown option \"" + arg + "\" (brindlemoor --help lists the options)";
            return 2;
        } else {
            error = "unexpected argument \"" + arg + "\" (brindlemoor --help lists the options)";
            return 2;
        }
    }
    // Checked after the loop because the two options may come in either order. Recorder::open
    // empties its file, so one name for both would put the recording to be replayed at risk.
    // Without the test for empty, two names left empty would count as the same file.
    if (!o.record.empty() && o.record == o.replay) {
        error = "--record and --replay name the same file \"" + o.record + "\"";
        return 2;
    }
    out = o;
    return 0;
}

}  // namespace engine
