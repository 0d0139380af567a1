/*
 * Replaces the stored list of unlocked chapters: 3 stores cap1, cap2 and cap3, and 0 an empty
 * list.
 */
#include "tests/harness/walkthrough.h"

#include <nlohmann/json.hpp>

#include "shell/util.h"
#include "shell/util_storage.h"

namespace harness {

bool reachedChapter(int n) {
    nlohmann::json chapters = nlohmann::json::array();
    for (int c = 1; c <= n; ++c) chapters.push_back("cap" + std::to_string(c));
    return util::saveTable(chapters, util::kUnlockedChaptersFile);
}

}  // namespace harness
