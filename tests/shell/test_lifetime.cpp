// A module's state for the run (game::untilReset) and its reset between games in one process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/lifetime.h"
#include "tests/harness/harness.h"
#include "text/conversation.h"

namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

struct Counter {
    int value = 0;
};

struct Held {
    int value = 7;
    Held() { journal().push_back("made"); }
    ~Held() { journal().push_back("gone"); }
    void release() { journal().push_back("release " + std::to_string(value)); }
};

// A module whose release uses another module (as the inventory's uses the dialogue box).
struct Other {
    int value = 0;
};
struct UsesOther {
    void release() { game::untilReset<Other>().value += 1; }
};

class LifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::resetAll();
        journal().clear();
    }
    void TearDown() override { game::resetAll(); }
};

}  // namespace

TEST_F(LifetimeTest, TheStateIsMadeOnFirstUseKeptAndMadeAnewAfterAReset) {
    game::untilReset<Counter>().value = 5;
    EXPECT_EQ(&game::untilReset<Counter>(), &game::untilReset<Counter>());
    EXPECT_EQ(game::untilReset<Counter>().value, 5);
    game::resetAll();
    EXPECT_EQ(game::untilReset<Counter>().value, 0);
    game::untilReset<Counter>().value = 2;
    game::resetAll();
    EXPECT_EQ(game::untilReset<Counter>().value, 0) << "reset again after being made anew";
}

TEST_F(LifetimeTest, ReleaseRunsOnceBeforeTheStateGoesAndNotForAStateNeverMade) {
    game::resetAll();
    EXPECT_TRUE(journal().empty());
    game::untilReset<Held>().value = 3;
    game::untilReset<Held>();
    EXPECT_EQ(journal(), (std::vector<std::string>{"made"}));
    game::resetAll();
    EXPECT_EQ(journal(), (std::vector<std::string>{"made", "release 3", "gone"}));
    game::resetAll();
    EXPECT_EQ(journal().size(), 3u) << "nothing made, nothing released";
}

TEST_F(LifetimeTest, AReleaseThatUsesAnotherModuleLeavesItForTheNextReset) {
    game::untilReset<Other>();     // made first, so reset last
    game::untilReset<UsesOther>();
    game::resetAll();              // UsesOther's release runs first and bumps Other, then Other goes
    EXPECT_EQ(game::untilReset<Other>().value, 0);
    game::resetAll();
    game::untilReset<UsesOther>();
    game::untilReset<Other>();
    game::resetAll();  // Other (made last) goes first; the release makes it anew
    EXPECT_EQ(game::untilReset<Other>().value, 1) << "made anew by the release";
    game::resetAll();
    EXPECT_EQ(game::untilReset<Other>().value, 0) << "and dropped by the next reset";
}

// The text lookup is module state too: a folder of tables that one game pointed it at (and that
// went with that game) is not where the next game reads its tables.
TEST(LifetimeBetweenGames, TheTextTablesOfOneGameAreNotThoseOfTheNext) {
    const std::string english = [] {
        harness::Game g;
        conversation::loadLang("ENG");
        return conversation::getStory(235);
    }();
    ASSERT_FALSE(english.empty());
    {
        harness::Game g;
        conversation::setTableFolder((g.dataDir() / "none").string());
        conversation::loadLang("ENG");
        EXPECT_EQ(conversation::getStory(235), "");
    }
    harness::Game next;
    conversation::loadLang("ENG");
    EXPECT_EQ(conversation::getStory(235), english);
}
