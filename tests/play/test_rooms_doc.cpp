// The guide to writing rooms shows real code: every long example in play/ROOMS.md stands, to the
// letter, in a file of the tree, so the guide cannot drift from the rooms it describes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> cppBlocks(const std::string& doc) {
    std::vector<std::string> blocks;
    size_t at = 0;
    while ((at = doc.find("```cpp\n", at)) != std::string::npos) {
        at += 7;
        const size_t end = doc.find("```", at);
        if (end == std::string::npos) break;
        blocks.push_back(doc.substr(at, end - at));
        at = end + 3;
    }
    return blocks;
}

TEST(RoomsGuide, ItsLongExamplesAreRealCodeOfTheTree) {
    const fs::path root = BRINDLEMOOR_SOURCE_DIR;
    const auto blocks = cppBlocks(readAll(root / "play" / "ROOMS.md"));
    std::vector<std::string> sources;
    for (const char* dir : {"chapters", "tests"})
        for (const auto& e : fs::recursive_directory_iterator(root / dir))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                sources.push_back(readAll(e.path()));
    int long_ = 0;
    for (const std::string& block : blocks) {
        if (std::count(block.begin(), block.end(), '\n') < 20) continue;
        ++long_;
        bool found = false;
        for (const std::string& s : sources) found = found || s.find(block) != std::string::npos;
        EXPECT_TRUE(found) << "this example of ROOMS.md is in no file of the tree:\n" << block.substr(0, 400);
    }
    EXPECT_GE(long_, 2) << "the guide shows a room and its test";
}

}  // namespace
