// The replay reader: any bytes as a recording. Every event read is written as a line that reads
// back as the same event; any bytes as typed text are recorded and read back unchanged.
#include <cstdint>
#include <sstream>

#include "engine/recorder.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void roundTrip(long long frame, const engine::InputEvent& e) {
    const std::string line = engine::formatInputEvent(frame, e);
    long long backFrame = -1;
    engine::InputEvent back;
    std::string error;
    if (!engine::parseInputEvent(line, backFrame, back, error)) fuzz::fail("the recorder wrote \"" + line + "\": " + error);
    if (backFrame != frame || !(back == e)) fuzz::fail("\"" + line + "\" reads back as another event");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::bytes(data, size);
    std::string error;
    if (!engine::Replay::fromText(input, "fuzz.txt", error) && error.rfind("fuzz.txt:", 0) != 0)
        fuzz::fail("a refusal that does not name the file and line: " + error);
    // Each line on its own, as the reader takes them.
    std::istringstream lines(input);
    std::string line;
    while (std::getline(lines, line)) {
        long long frame = 0;
        engine::InputEvent e;
        if (engine::parseInputEvent(line, frame, e, error)) roundTrip(frame, e);
    }
    roundTrip(7, engine::InputEvent::textEvent(input));
    return 0;
}
