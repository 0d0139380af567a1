// The language table parser: any bytes as a table file. Every record comes with an id above 0; a
// line that is no record is reported with its line number.
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"
#include "text/lang_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::bytes(data, size);
    const conversation::ParsedTable table = conversation::parseTable(input);
    for (const auto& r : table.records)
        if (r.index <= 0) fuzz::fail("a record without an id above 0");
    int last = 0;
    for (const auto& p : table.problems) {
        if (p.line < last || p.line < 1) fuzz::fail("problems out of line order");
        last = p.line;
    }
    return 0;
}
