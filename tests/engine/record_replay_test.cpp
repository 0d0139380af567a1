// Recording input and replaying it: the format, malformed files, and a replay that plays the
// same game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/recorder.h"
#include "tests/harness/harness.h"

using engine::InputEvent;
using engine::TouchPhase;

namespace {

// Returns the whole file as one string. A file that can't be opened gives an empty string, so a
// later search in it fails instead of throwing.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One event in both its forms: the frame and event in memory, and the exact line that stands for
// them in a recording.
struct LineCase {
    long long frame;
    InputEvent event;
    const char* line;
};

class EventLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(EventLines, FormatAndParseBothWays) {
    const LineCase& c = GetParam();
    EXPECT_EQ(engine::formatInputEvent(c.frame, c.event), c.line);
    // No row uses frame -1, so a parser that succeeds without setting the frame is caught.
    long long frame = -1;
    InputEvent back;
    std::string error;
    ASSERT_TRUE(engine::parseInputEvent(c.line, frame, back, error)) << error;
    EXPECT_EQ(frame, c.frame);
    EXPECT_EQ(back, c.event);
}

// Coordinates are written so that they read back as the same double: 0.1 + 0.2 needs all its
// digits, while 100.5 and 200 stay short. A key name runs to the end of the line and may hold a
// raw space, as in "Left Shift". Typed text must be a single word, so its spaces become \s, its
// backslashes are doubled and its line ends become \n.
INSTANTIATE_TEST_SUITE_P(
    Lines, EventLines,
    ::testing::Values(LineCase{120, InputEvent::touch(TouchPhase::Began, 100.5, 200, 0), "120 touch began 100.5 200 0"},
                      LineCase{121, InputEvent::touch(TouchPhase::Moved, 0.1 + 0.2, -3, 2), "121 touch moved 0.30000000000000004 -3 2"},
                      LineCase{5, InputEvent::touch(TouchPhase::Cancelled, 1, 2, 1004), "5 touch cancelled 1 2 1004"},
                      LineCase{121, InputEvent::keyEvent("left", engine::KeyEvent::Phase::Down), "121 key down left"},
                      LineCase{9, InputEvent::keyEvent("Left Shift", engine::KeyEvent::Phase::Up), "9 key up Left Shift"},
                      LineCase{130, InputEvent::textEvent("ciao a\\tutti\n"), "130 text ciao\\sa\\\\tutti\\n"}));

// A line the parser must refuse, and a fragment of the reason it must give.
struct BadLine {
    const char* line;
    const char* says;
};

class BadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLines, AreRefusedWithAReason) {
    long long frame;
    InputEvent e;
    std::string error;
    EXPECT_FALSE(engine::parseInputEvent(GetParam().line, frame, e, error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// The frame number comes first and can't be negative. "nan" is refused as a coordinate although
// the standard C number readers accept it. A text event with a raw space has two words and is
// refused, not joined. The escapes cover an unknown letter, \x with one digit, \x with a digit
// that is not hexadecimal, and a backslash with nothing after it.
INSTANTIATE_TEST_SUITE_P(Lines, BadLines,
                         ::testing::Values(BadLine{"touch began 1 2 0", "is not a frame number"},
                                           BadLine{"-4 key down left", "is not a frame number"},
                                           BadLine{"12", "expected"}, BadLine{"12 mouse down", "unknown event \"mouse\""},
                                           BadLine{"12 touch begun 1 2 0", "unknown touch phase \"begun\""},
                                           BadLine{"12 touch began 1 2", "needs a phase, x, y and an id"},
                                           BadLine{"12 touch began 1 two 0", "is not two numbers"},
                                           BadLine{"12 touch began 1 nan 0", "is not two numbers"},
                                           BadLine{"12 touch began 1 2 -1", "is not a touch id"},
                                           BadLine{"12 key press left", "unknown key phase \"press\""},
                                           BadLine{"12 key down", "needs \"down\" or \"up\" and a name"},
                                           BadLine{"12 text a b", "holds one word"}, BadLine{"12 text a\\q", "bad escape"},
                                           BadLine{"12 text a\\x4", "bad escape"}, BadLine{"12 text a\\xg1", "bad escape"},
                                           BadLine{"12 text a\\", "bad escape"}));

// Every control character (and the space, the backslash and a few non-ASCII letters) in typed text
// is written as an escape that reads back as the same text; the written line holds nothing that
// splits it or is white space.
TEST(Recording, EveryControlCharacterInTypedTextRoundTrips) {
    // The empty text must survive although nothing follows the word "text". "\\x41" is four plain
    // characters, a backslash and x41, and must not come back as the letter A. The zero byte needs
    // the constructor with a length, since one that takes a C string would stop at it and give an
    // empty text.
    std::vector<std::string> texts = {"", " ", "\\", "\\x41", "caf\xc3\xa9 \xe2\x80\x8b", std::string("\0", 1)};
    std::string all;
    // Together with 0x7f this makes 33 bytes, the whole ASCII control range.
    for (int c = 0; c < 0x20; ++c) all += static_cast<char>(c);
    all += '\x7f';
    texts.push_back(all);
    // Each byte is tried in the middle and at the very end, where trimming a line would lose it.
    // The letter b is also a hexadecimal digit, so a reader that takes more than two digits after
    // \x would swallow it.
    for (char c : all) texts.push_back(std::string("a") + c + "b" + c);
    for (const std::string& text : texts) {
        const std::string line = engine::formatInputEvent(42, InputEvent::textEvent(text));
        // substr throws if the line is shorter than this prefix, so even an empty text must leave
        // the space after "text" in place.
        const std::string word = line.substr(std::string("42 text ").size());
        for (char c : word) {
            // char may be signed, and then the bytes of the non-ASCII letters would be negative
            // and fail the comparison. Bytes above 0x7f may stand unescaped in the line.
            const auto u = static_cast<unsigned char>(c);
            EXPECT_TRUE(u > 0x20 && u != 0x7f) << "raw byte " << int(u) << " in " << line;
        }
        long long frame = -1;
        InputEvent back;
        std::string error;
        ASSERT_TRUE(engine::parseInputEvent(line, frame, back, error)) << line << ": " << error;
        EXPECT_EQ(frame, 42);
        EXPECT_EQ(back, InputEvent::textEvent(text)) << line;
    }
    // A round trip would pass with any consistent spelling, so this pins the written form: two
    // lower-case hexadecimal digits.
    EXPECT_EQ(engine::formatInputEvent(1, InputEvent::textEvent("\v\f")), "1 text \\x0b\\x0c");
}

TEST(Recording, ARecordedFileWithEveryControlCharacterReplays) {
    auto dir = harness::makeTempDir();
    const auto path = (dir / "typed.txt").string();
    std::string all;
    for (int c = 0; c < 0x20; ++c) all += static_cast<char>(c);
    // The space after \x7f matters in the source too, because a \x escape in a literal takes in
    // every hexadecimal digit that follows it.
    all += "\x7f tail";
    std::string error;
    {
        // rec lives only inside this block, so it is gone before Replay::load reads the file.
        auto rec = engine::Recorder::open(path, "seed 1", error);
        ASSERT_TRUE(rec) << error;
        rec->record(3, InputEvent::textEvent(all));
        rec->record(4, InputEvent::textEvent("form\ffeed and\vtab"));
        rec->record(5, InputEvent::keyEvent("left", engine::KeyEvent::Phase::Down));
    }
    auto replay = engine::Replay::load(path, error);
    ASSERT_TRUE(replay) << error;
    // The text holds a line feed and a carriage return. Written raw, they would split the record
    // over several lines, so getting exactly one equal event back shows that they were escaped.
    EXPECT_EQ(replay->take(3), std::vector<InputEvent>{InputEvent::textEvent(all)});
    EXPECT_EQ(replay->take(4), std::vector<InputEvent>{InputEvent::textEvent("form\ffeed and\vtab")});
    EXPECT_EQ(replay->take(5).size(), 1u);
    EXPECT_TRUE(replay->finished());
    std::filesystem::remove_all(dir);
}

TEST(Replay, MalformedLinesNameTheFileAndLine) {
    std::string error;
    auto r = engine::Replay::fromText("# a recording\n\n3 key down left\n4 touch began 1 2\n", "run.txt", error);
    EXPECT_EQ(r, nullptr);
    // rfind with position 0 can only match at the start, so this checks that the message begins
    // with the file and line.
    EXPECT_EQ(error.rfind("run.txt:4: ", 0), 0u) << error;
    // Both lines are well formed and only their order is wrong. Frame numbers may repeat but may
    // not go down.
    r = engine::Replay::fromText("3 key down left\n2 key up left\n", "run.txt", error);
    EXPECT_EQ(r, nullptr);
    EXPECT_NE(error.find("run.txt:2: frame 2 comes after frame 3"), std::string::npos) << error;
}

TEST(Replay, HandsOutEachFramesEventsInOrder) {
    std::string error;
    // The second line ends in a carriage return and a line feed, which is accepted like a plain
    // line feed.
    auto r = engine::Replay::fromText("3 key down left\n3 key up left\r\n7 touch began 1 2 0\n", "r", error);
    ASSERT_TRUE(r) << error;
    // Asking for a frame without events gives an empty list and does not use up the events of
    // later frames.
    EXPECT_TRUE(r->take(2).empty());
    auto three = r->take(3);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[1].keyPhase, engine::KeyEvent::Phase::Up);
    EXPECT_EQ(r->take(7).size(), 1u);
    EXPECT_TRUE(r->finished());
}

TEST(Replay, AnEngineWithABadReplayDoesNotStart) {
    auto dir = harness::makeTempDir();
    auto path = dir / "bad.txt";
    std::ofstream(path) << "1 touch began 10 10 0\nnonsense\n";
    engine::Options o;
    o.headless = true;
    o.replay = path.string();
    o.dataDir = dir.string();
    {
        // Construction does not throw on a bad replay. The engine keeps the exit code and the
        // message, and run() then returns that same code.
        engine::Engine eng(o);
        EXPECT_EQ(eng.startupExitCode(), 2);
        EXPECT_NE(eng.startupError().find(path.string() + ":2: "), std::string::npos) << eng.startupError();
        EXPECT_EQ(eng.run(), 2);
    }
    // A replay file that does not exist stops the start with the same code as a malformed one.
    o.replay = (dir / "absent.txt").string();
    {
        engine::Engine eng(o);
        EXPECT_EQ(eng.startupExitCode(), 2);
    }
    std::filesystem::remove_all(dir);
}

TEST(Replay, TheProgramExitsWithCodeTwoOnAMalformedReplay) {
    auto dir = harness::makeTempDir();
    auto path = dir / "bad.txt";
    std::ofstream(path) << "3 key sideways left\n";
    // The error stream is joined to standard output after that has been sent to the file, so both
    // end up in out.txt. In the other order the messages would miss the file.
    std::string cmd = std::string(BRINDLEMOOR_BUILD_DIR) + "/brindlemoor --headless --frames 5 --silent --data-dir " + dir.string() +
                      " --replay " + path.string() + " > " + (dir / "out.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    // system() returns a wait status, not the exit code. WEXITSTATUS has a meaning only when the
    // process ended normally, so that is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(readFile(dir / "out.txt").find("bad.txt:1: unknown key phase"), std::string::npos) << readFile(dir / "out.txt");
    std::filesystem::remove_all(dir);
}

// A little game that answers input with random numbers, so that any difference in timing or in
// the random source would show in its console.
class Dice : public engine::Scene {
public:
    void create(const engine::SceneEvent&) override {
        auto pad = engine::newRect(view().get(), 200, 150, 300, 200);
        pad->name = "pad";
        // The listener holds pad weakly. A shared pointer captured in pad's own listener would
        // make the object keep itself alive.
        std::weak_ptr<engine::RectObject> weak = pad;
        // Every touch draws two random numbers while pad lives, one for the rotation and one for
        // the log. A touch that is missing, added or out of order therefore shifts all later
        // rolls, and the logged frame number shows a touch that came at the wrong time.
        pad->addTouchListener([weak](const engine::TouchEvent& e) {
            auto& eng = engine::eng();
            if (auto p = weak.lock()) {
                p->x = e.x;
                p->rotation += eng.randomInt(1, 90);
            }
            eng.log("touch " + std::to_string(static_cast<int>(e.phase)) + " " + std::to_string(eng.frame()) + " roll " +
                    std::to_string(eng.randomInt(1, 1000)));
            return true;
        });
        pad->addTapListener([](const engine::TapEvent&) {
            auto& eng = engine::eng();
            // The delay is itself random, so the frame in which the late roll is drawn depends on
            // all the rolls before it.
            eng.timers().performWithDelay(eng.randomInt(10, 500), [](const engine::TimerEvent&) {
                engine::eng().log("late roll " + std::to_string(engine::eng().randomInt(1, 6)) + " at " + std::to_string(engine::eng().frame()));
            });
            return true;
        });
        engine::input().addKeyListener([](const engine::KeyEvent& e) {
            engine::eng().log("key " + e.keyName + " " + std::to_string(engine::eng().frame()) + " roll " +
                              std::to_string(engine::eng().randomInt(1, 6)));
            return e.keyName == "back";
        });
        engine::input().addTextListener([](const std::string& t) {
            engine::eng().log("typed " + t);
            return true;
        });
    }
};

TEST(Replay, PlaysExactlyTheSameGame) {
    auto dir = harness::makeTempDir();
    auto rec = dir / "session.txt";
    std::vector<std::string> recordedConsole;
    std::string recordedTree;
    long long frames = 0;
    // Both runs register this same factory, so they build the same scene. The explicit
    // unique_ptr<Scene> makes the lambda return the base type.
    auto scene = [] { return std::unique_ptr<engine::Scene>(std::make_unique<Dice>()); };
    {
        harness::Options o;
        // The replaying game below must get the same seed, or its rolls differ even when the input
        // is identical.
        o.seed = 7;
        o.record = rec.string();
        harness::Game g(o);
        g.eng().scenes().registerScene("dice", scene);
        g.gotoScene("dice");
        g.advance(3);
        g.tap(150, 120);
        g.advance(5);
        g.drag({100, 100}, {250, 180}, 6);
        g.pressKey("left");
        g.type("ciao a tutti");
        g.type("vertical\vtab and form\ffeed");  // control characters the recording escapes
        g.advance(2);
        // Queuing directly does not move the clock, so the touch and the key wait for the same
        // advance. The fractions have to pass through the file unchanged.
        g.eng().queueTouch(TouchPhase::Began, 210.25, 140.125, 0);  // two events in one frame
        g.eng().queueKey("back", engine::KeyEvent::Phase::Down);
        g.advance(1);
        g.touch(TouchPhase::Ended, 211, 141);
        // Thirty frames are one second. The tap's timer runs 500 ms at most, so its late roll is
        // in the console before it is copied.
        g.advance(30);
        recordedConsole = g.console();
        recordedTree = g.dumpTree();
        frames = g.frame();
    }
    // The recording game ended with the block above, so the file is read after its last write.
    std::string text = readFile(rec);
    EXPECT_NE(text.find("touch began 150 120 0"), std::string::npos) << text;
    EXPECT_NE(text.find("key down left"), std::string::npos);
    EXPECT_NE(text.find("text ciao\\sa\\stutti"), std::string::npos);
    EXPECT_EQ(text.rfind("# ", 0), 0u);  // a commented header

    harness::Options o;
    o.seed = 7;
    o.replay = rec.string();
    harness::Game g(o);
    g.eng().scenes().registerScene("dice", scene);
    // A recording holds touches, keys and text but no scene changes, so the scene is entered by
    // hand at the same point as in the first run.
    g.gotoScene("dice");
    g.tap(10, 10);  // live input is ignored while a replay runs
    // The frames that gotoScene and tap have already used are subtracted, so both games stop on
    // the same frame number and their consoles cover the same span.
    g.advance(static_cast<int>(frames - g.frame()));
    EXPECT_EQ(g.console(), recordedConsole);
    EXPECT_EQ(g.dumpTree(), recordedTree);
    std::filesystem::remove_all(dir);
}

}  // namespace
