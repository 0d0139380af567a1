// The file envelope: any bytes as a stored file, read through loadTable (the prefix, Base64, the
// cipher, JSON). What reads back is written and read again as the same value; any text
// enciphered deciphers to itself.
#include <cstdint>

#include "shell/util_storage.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshGame();
    const std::string input = fuzz::bytes(data, size);
    fuzz::writeFile("envelope.txt", input);
    const nlohmann::json value = util::loadTable("envelope.txt");
    if (!value.is_null()) {
        if (!util::saveTable(value, "again.txt")) fuzz::fail("a value read could not be written");
        if (util::loadTable("again.txt") != value) fuzz::fail("a value read does not come back unchanged");
    }
    (void)puppatore::spuppa(input);
    if (puppatore::spuppa(puppatore::puppa(input)) != input) fuzz::fail("the cipher does not give the text back");
    return 0;
}
