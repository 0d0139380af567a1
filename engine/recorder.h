// Recording and replaying input: every input event with the frame it was dispatched in, one a
// line of plain text, so that a replay with the same seed plays exactly the same game.
//
//   # comment lines and blank lines are ignored
//   120 touch began 100.5 200 0      frame, "touch", phase, x, y (canvas units), touch id
//   121 key down left                frame, "key", "down" or "up", key name (may hold spaces)
//   130 text hello\sworld            frame, "text", typed UTF-8 as one word: "\s" space, "\n", "\r",
//                                    "\t", "\\", and "\xHH" for every other control character
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/input.h"

namespace engine {

struct InputEvent {
    enum class Type { Touch, Key, Text } type = Type::Touch;
    TouchPhase phase = TouchPhase::Began;  // touch
    double x = 0, y = 0;
    int id = 0;
    std::string key;                        // key name, or the typed text
    KeyEvent::Phase keyPhase = KeyEvent::Phase::Down;

    static InputEvent touch(TouchPhase phase, double x, double y, int id);
    static InputEvent keyEvent(const std::string& name, KeyEvent::Phase phase);
    static InputEvent textEvent(const std::string& text);
    bool operator==(const InputEvent&) const = default;
};

// One line without the newline ("120 touch began 100.5 200 0").
std::string formatInputEvent(long long frame, const InputEvent& e);
// False with a reason (without file or line) when the line is not an event.
bool parseInputEvent(const std::string& line, long long& frame, InputEvent& out, std::string& error);

// Writes events as they are dispatched.
class Recorder {
public:
    // nullptr with a message when the file cannot be written.
    static std::unique_ptr<Recorder> open(const std::string& path, const std::string& header, std::string& error);
    ~Recorder();
    void record(long long frame, const InputEvent& e);
    const std::string& path() const { return path_; }

private:
    Recorder() = default;
    std::string path_;
    std::FILE* file_ = nullptr;
};

// Reads a whole recording up front and hands out each frame's events.
class Replay {
public:
    // nullptr with "file:line: reason" when the file cannot be read or a line is malformed.
    static std::unique_ptr<Replay> load(const std::string& path, std::string& error);
    static std::unique_ptr<Replay> fromText(const std::string& text, const std::string& name, std::string& error);
    // The events recorded for this frame, in order (frames must be asked for in rising order).
    std::vector<InputEvent> take(long long frame);
    bool finished() const { return next_ >= events_.size(); }
    size_t size() const { return events_.size(); }

private:
    Replay() = default;
    std::vector<std::pair<long long, InputEvent>> events_;
    size_t next_ = 0;
};

}  // namespace engine
