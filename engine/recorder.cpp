// The plain-text input recording: writing, parsing and replaying it.
#include "engine/recorder.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

// Fields that belong to other kinds of event keep their defaults, here and in parseInputEvent. The
// defaulted operator== compares all fields, so an event read back equals the one written only
// while both sides leave the unused ones alone.
InputEvent InputEvent::touch(TouchPhase phase, double x, double y, int id) {
    InputEvent e;
    e.type = Type::Touch;
    e.phase = phase;
    e.x = x;
    e.y = y;
    e.id = id;
    return e;
}

InputEvent InputEvent::keyEvent(const std::string& name, KeyEvent::Phase phase) {
    InputEvent e;
    e.type = Type::Key;
    e.key = name;
    e.keyPhase = phase;
    return e;
}

InputEvent InputEvent::textEvent(const std::string& text) {
    InputEvent e;
    e.type = Type::Text;
    // Typed text shares the field that holds the name in a key event; type tells which it is.
    e.key = text;
    return e;
}

namespace {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "began";
}

// The shortest text that reads back as the same double.
std::string number(double v) {
    // The shortest form of a double takes at most 24 characters, so the buffer can't run out and
    // the error code needs no test. to_chars writes no terminator, hence the string made from a
    // range.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Typed text as one word: a space and every control character are escaped, so that nothing in it
// splits the line or reads as white space. The common ones have a letter; the others are \xHH.
std::string escapeText(const std::string& s) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (char c : s) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass the test
        // for control characters below; as unsigned values they are copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            // The backslash needs its own escape, or a typed backslash followed by s would come
            // back as a space.
            case '\\': out += "\\\\"; break;
            case ' ': out += "\\s"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    out += "\\x";
                    // Two digits, high half first: byte 0x1b gives 1 and 11, written as "\x1b".
                    out += kHex[u >> 4];
                    out += kHex[u & 15];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reverse of escapeText. On false, out holds what was decoded up to the bad escape, so the
// caller must drop it.
bool unescapeText(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (++i >= s.size()) return false;
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'x': {
                // A digit past the end counts as -1, like a wrong one, so "\x4" at the end of the
                // word is refused without reading beyond it.
                const int hi = i + 1 < s.size() ? hexDigit(s[i + 1]) : -1;
                const int lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) return false;
                out += static_cast<char>(hi * 16 + lo);
                // i stands on the x; this skips the two digits and the loop's own step moves past
                // the second.
                i += 2;
                break;
            }
            default: return false;
        }
    }
    return true;
}

// Splits at runs of white space, so blanks at either end or in a row leave no empty words. Typed
// text has to be escaped to come through this as one word.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    std::string s;
    while (in >> s) w.push_back(s);
    return w;
}

template <class T>
bool readNumber(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// A key name is written as it stands and may take up several words; parseInputEvent joins them
// again.
std::string formatInputEvent(long long frame, const InputEvent& e) {
    std::string s = std::to_string(frame) + " ";
    switch (e.type) {
        case InputEvent::Type::Touch:
            s += std::string("touch ") + phaseName(e.phase) + " " + number(e.x) + " " + number(e.y) + " " + std::to_string(e.id);
            break;
        case InputEvent::Type::Key:
            s += std::string("key ") + (e.keyPhase == KeyEvent::Phase::Down ? "down " : "up ") + e.key;
            break;
        case InputEvent::Type::Text: s += "text " + escapeText(e.key); break;
    }
    return s;
}

// out is written only on success, but frame is already set when a later part of the line fails.
bool parseInputEvent(const std::string& line, long long& frame, InputEvent& out, std::string& error) {
    auto w = words(line);
    if (w.size() < 2) {
        error = "expected \"<frame> touch|key|text ...\"";
        return false;
    }
    if (!readNumber(w[0], frame) || frame < 0) {
        error = "\"" + w[0] + "\" is not a frame number";
        return false;
    }
    if (w[1] == "touch") {
        if (w.size() != 6) {
            error = "a touch needs a phase, x, y and an id (\"120 touch began 100.5 200 0\")";
            return false;
        }
        InputEvent e;
        e.type = InputEvent::Type::Touch;
        if (w[2] == "began") e.phase = TouchPhase::Began;
        else if (w[2] == "moved") e.phase = TouchPhase::Moved;
        else if (w[2] == "ended") e.phase = TouchPhase::Ended;
        else if (w[2] == "cancelled") e.phase = TouchPhase::Cancelled;
        else {
            error = "unknown touch phase \"" + w[2] + "\" (began, moved, ended or cancelled)";
            return false;
        }
        // from_chars also reads "inf" and "nan" as doubles, so being a number is not enough for a
        // position.
        if (!readNumber(w[3], e.x) || !readNumber(w[4], e.y) || !std::isfinite(e.x) || !std::isfinite(e.y)) {
            error = "the touch position \"" + w[3] + " " + w[4] + "\" is not two numbers";
            return false;
        }
        if (!readNumber(w[5], e.id) || e.id < 0) {
            error = "\"" + w[5] + "\" is not a touch id";
            return false;
        }
        out = e;
        return true;
    }
    if (w[1] == "key") {
        if (w.size() < 4) {
            error = "a key needs \"down\" or \"up\" and a name (\"121 key down left\")";
            return false;
        }
        InputEvent e;
        e.type = InputEvent::Type::Key;
        if (w[2] == "down") e.keyPhase = KeyEvent::Phase::Down;
        else if (w[2] == "up") e.keyPhase = KeyEvent::Phase::Up;
        else {
            error = "unknown key phase \"" + w[2] + "\" (down or up)";
            return false;
        }
        // Puts a name with spaces together again: "121 key down page up" has the words "page" and
        // "up" from index 3 on and gives "page up".
        for (size_t i = 3; i < w.size(); ++i) e.key += (i > 3 ? " " : "") + w[i];
        out = e;
        return true;
    }
    if (w[1] == "text") {
        // No word is the empty text (the recorder writes it so).
        if (w.size() > 3) {
            error = "a text event holds one word, spaces written as \\s (\"130 text hello\\sworld\")";
            return false;
        }
        InputEvent e;
        e.type = InputEvent::Type::Text;
        // An empty text is written as "130 text " and splits into two words, so the key stays
        // empty and there is nothing to decode.
        if (w.size() == 3 && !unescapeText(w[2], e.key)) {
            error = "bad escape in \"" + w[2] + "\" (\\s, \\n, \\r, \\t, \\xHH or \\\\)";
            return false;
        }
        out = e;
        return true;
    }
    error = "unknown event \"" + w[1] + "\" (touch, key or text)";
    return false;
}

// Mode "w" empties an existing file. Each header line gets a leading "# ", which makes
// Replay::fromText skip it as a comment.
std::unique_ptr<Recorder> Recorder::open(const std::string& path, const std::string& header, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write the recording \"" + path + "\"";
        return nullptr;
    }
    // The constructor is private, so make_unique can't reach it.
    auto r = std::unique_ptr<Recorder>(new Recorder());
    r->path_ = path;
    r->file_ = f;
    std::istringstream in(header);
    std::string line;
    while (std::getline(in, line)) std::fprintf(f, "# %s\n", line.c_str());
    std::fflush(f);
    return r;
}

Recorder::~Recorder() {
    if (file_) std::fclose(file_);
}

void Recorder::record(long long frame, const InputEvent& e) {
    if (!file_) return;
    std::string line = formatInputEvent(frame, e);
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);  // a crash keeps everything up to it
}

// Either the whole text becomes a replay or none of it does: the first bad line gives nullptr.
// Comment and blank lines count in lineNo, so the number in a message is the line in the file.
std::unique_ptr<Replay> Replay::fromText(const std::string& text, const std::string& name, std::string& error) {
    auto r = std::unique_ptr<Replay>(new Replay());
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Starts below the lowest valid frame, so that an event in frame 0 passes the order check.
    long long last = -1;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline removes only the newline, and load() reads in binary mode, so files with CRLF
        // line ends still carry the carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        long long frame = 0;
        InputEvent e;
        std::string why;
        if (!parseInputEvent(line, frame, e, why)) {
            error = name + ":" + std::to_string(lineNo) + ": " + why;
            return nullptr;
        }
        // Equal frames are allowed, as one frame can hold several events. take() walks the list
        // once and relies on this order.
        if (frame < last) {
            error = name + ":" + std::to_string(lineNo) + ": frame " + std::to_string(frame) + " comes after frame " +
                    std::to_string(last) + " (events must be in frame order)";
            return nullptr;
        }
        last = frame;
        r->events_.emplace_back(frame, std::move(e));
    }
    return r;
}

std::unique_ptr<Replay> Replay::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the recording";
        return nullptr;
    }
    std::ostringstream text;
    // An empty file is no error: it gives a replay without events that is finished from the start.
    text << in.rdbuf();
    return fromText(text.str(), path, error);
}

// next_ only moves forward. With events in frames 5, 5 and 8, take(5) returns two, take(6) none,
// and take(8) the last; had take(9) come first, the event of frame 8 would be passed over for
// good. Events are copied out, so size() stays the full count.
std::vector<InputEvent> Replay::take(long long frame) {
    std::vector<InputEvent> out;
    while (next_ < events_.size() && events_[next_].first < frame) ++next_;  // frames already gone
    while (next_ < events_.size() && events_[next_].first == frame) out.push_back(events_[next_++].second);
    return out;
}

}  // namespace engine
