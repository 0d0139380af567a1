// The chapters' and the bonus episodes' kits: every scene a kit names is a scene of the game once its
// chapter is built, and the story's code (chapters/ and extras/) names its scenes, saved keys and
// items only through the kits, and says its lines only through the room template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "chapters/cap1/cap1.h"
#include "chapters/cap2/cap2.h"
#include "chapters/cap3/cap3.h"
#include "chapters/cap4/cap4.h"
#include "chapters/cap5/cap5.h"
#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "extras/boss/boss.h"
#include "extras/cap0/cap0.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;

struct Kit {
    const char* chapter;
    std::vector<play::SceneId> scenes;
    play::SceneId firstScene;
    play::SceneId end;
    play::SceneId leadsTo;
};

std::vector<Kit> kits() {
    auto all = [](const auto& list) { return std::vector<play::SceneId>(std::begin(list), std::end(list)); };
    return {
        {"cap1", all(cap1::kScenes), cap1::kIntro, cap1::kEnd, cap1::kNextChapter},
        {"cap2", all(cap2::kScenes), cap2::kFirstScene, cap2::kEnd, cap2::kNextChapter},
        {"cap3", all(cap3::kScenes), cap3::kFirstScene, cap3::kEnd, cap3::kNextChapter},
        {"cap4", all(cap4::kScenes), cap4::kFirstScene, cap4::kEnd, cap4::kNextChapter},
        {"cap5", all(cap5::kScenes), cap5::kFirstScene, cap5::kEnd, cap5::kNextChapter},
        {"cap6", all(cap6::kScenes), cap6::kFirstScene, cap6::kEnd, cap6::kAfterTheEnd},
    };
}

TEST(ChapterKits, EverySceneAKitNamesIsRegisteredOnceItsChapterIsBuilt) {
    harness::Game g;
    auto& scenes = g.eng().scenes();
    for (const Kit& kit : kits()) {
        SCOPED_TRACE(kit.chapter);
        // The title card is always there; a card whose chapter is not built yet stays up.
        EXPECT_TRUE(scenes.isRegistered(kit.chapter));
        if (!scenes.isRegistered(kit.firstScene)) continue;
        for (const play::SceneId& s : kit.scenes) EXPECT_TRUE(scenes.isRegistered(s)) << s << " is not a scene";
        // A chapter built in parts leads on only once its end is built.
        if (!scenes.isRegistered(kit.end)) continue;
        EXPECT_TRUE(scenes.isRegistered(kit.leadsTo)) << "the chapter leads to " << kit.leadsTo << ", not a scene";
    }
}

TEST(ChapterKits, EverySceneAnEpisodeKitNamesIsRegistered) {
    harness::Game g;
    auto& scenes = g.eng().scenes();
    for (const play::SceneId& s : boss::kScenes) EXPECT_TRUE(scenes.isRegistered(s)) << s << " is not a scene";
    for (const play::SceneId& s : cap0::kScenes) EXPECT_TRUE(scenes.isRegistered(s)) << s << " is not a scene";
}

// The story's source files, without their comments, with the lines that break a rule. A kit is the
// header named after its directory (chapters/cap1/cap1.h, extras/boss/boss.h).
struct Finding {
    std::string file;
    int line;
    std::string text;
};

// One file's lines that break rule (comments left out).
void findInFile(const fs::path& file, const fs::path& source, const std::regex& rule, std::vector<Finding>& found) {
    std::ifstream in(file);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (const auto c = line.find("//"); c != std::string::npos) line.resize(c);
        if (std::regex_search(line, rule)) found.push_back({fs::relative(file, source).string(), n, line});
    }
}

std::vector<Finding> findInChapters(const std::regex& rule, bool kitsToo) {
    std::vector<Finding> found;
    const fs::path source(BRINDLEMOOR_SOURCE_DIR);
    for (const char* tree : {"chapters", "extras"}) {
        const fs::path root = source / tree;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const bool isKit = ext == ".h" && entry.path().stem() == entry.path().parent_path().filename();
            if (isKit && !kitsToo) continue;
            findInFile(entry.path(), source, rule, found);
        }
    }
    return found;
}

std::string list(const std::vector<Finding>& found) {
    std::ostringstream os;
    for (const auto& f : found) os << "\n  " << f.file << ":" << f.line << ": " << f.text;
    return os.str();
}

struct SourceRule {
    const char* what;
    const char* pattern;
};

void PrintTo(const SourceRule& r, std::ostream* os) { *os << r.what; }

class TheStoryNamesThingsOnlyThroughItsKit : public ::testing::TestWithParam<SourceRule> {};

TEST_P(TheStoryNamesThingsOnlyThroughItsKit, OutsideTheKits) {
    const auto found = findInChapters(std::regex(GetParam().pattern), false);
    EXPECT_TRUE(found.empty()) << GetParam().what << " written out of the kit:" << list(found);
}

INSTANTIATE_TEST_SUITE_P(
    Chapters, TheStoryNamesThingsOnlyThroughItsKit,
    ::testing::Values(SourceRule{"a scene name", R"re("(cap[1-6](_[A-Za-z0-9]+)?|fineCap[1-6]|extra_[A-Za-z]+)")re"},
                      SourceRule{"a saved key", R"((getVar|setVar)\(\s*")"},
                      SourceRule{"an item", R"(InventarioItem\s*\{\s*")"},
                      SourceRule{"a line said past the room template", R"(storyboard::(chat|tellStory|clean|setNarration|executeAction))"},
                      SourceRule{"a tap handler of its own", R"(void\s+onTap\s*\(\s*\)\s*override)"}),
    [](const ::testing::TestParamInfo<SourceRule>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace
