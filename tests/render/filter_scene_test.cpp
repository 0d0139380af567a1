// Chapter 1's title card colours its picture in from sepia over 3 s: drawn every frame, the
// picture keeps one filtered copy the whole time, and the copy goes with the card.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/renderer.h"
#include "shell/startup.h"
#include "shell/util.h"
#include "tests/harness/harness.h"

namespace {

TEST(TitleCardFilter, TheFadeKeepsOneCopyThatGoesWithTheCard) {
    harness::Options o;
    o.draw = true;
    harness::Game g(o);
    game::startServices(g.eng());
    util::newGame();
    ASSERT_TRUE(g.gotoScene("cap1"));
    auto& renderer = g.eng().renderer();
    size_t most = 0, bytes = 0, firstBytes = 0;
    for (int i = 0; i < 95; ++i) {  // the 3 s of the fade and a little more
        g.advance();
        const auto stats = renderer.cacheStats();
        most = std::max(most, stats.filtered);
        bytes = std::max(bytes, stats.filteredBytes);
        if (i == 0) firstBytes = stats.filteredBytes;
    }
    EXPECT_EQ(most, 1u) << "one copy for the picture, whatever the intensity";
    EXPECT_GT(firstBytes, 0u);
    EXPECT_EQ(bytes, firstBytes) << "the copy does not grow";
    g.eng().scenes().removeScene("cap1");
    ASSERT_TRUE(g.gotoScene("menu"));
    g.advance(2);
    EXPECT_EQ(renderer.cacheStats().filtered, 0u) << "the card's copy went with it";
}

}  // namespace
