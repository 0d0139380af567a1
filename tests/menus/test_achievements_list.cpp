// The achievements list: unlocked cards first in unlock order, then the locked ones darkened, the
// count in the heading, the cup and the confetti at 24 of 24; and the supporters panel's links.
#include "menu_test_util.h"

#include "menus/achievements_list.h"
#include "menus/supporters_club.h"
#include "shell/achievements.h"
#include "shell/config.h"
#include "shell/startup.h"

using nlohmann::json;
using namespace menutest;

namespace {

// Opens the list over a chosen set of stored achievements and reads its cards back from the stage
// by their object names.
class AchievementsList : public MenuTest {
protected:
    void openWith(const json& unlocked) {
        boot();
        // The order matters: boot() makes the game, the file is stored next, and only then is the
        // menu entered. A null value writes no file, which is not the same case as an empty list.
        if (!unlocked.is_null()) store("unlockedAchievements.txt", unlocked);
        enterMenu();
        // Start-up sounds are dropped here, so the tests see only the clicks made from the opening
        // on.
        clearSounds();
        ASSERT_TRUE(menu->openAchievements());
        ASSERT_TRUE(achievementsList::isShowing());
    }
    // The cards in the list, top to bottom.
    std::vector<engine::GroupPtr> cards() {
        std::vector<engine::GroupPtr> out;
        auto sv = std::dynamic_pointer_cast<engine::ScrollView>(game->find("achievementsScroll"));
        if (!sv) return out;
        // Keeps the order of the scroll view's children and passes over those that are not cards.
        // No list on display gives an empty result.
        for (const auto& c : sv->content()->children())
            if (c->name == "achCard") out.push_back(std::static_pointer_cast<engine::Group>(c));
        return out;
    }
    // Null when the card has no such child or when that child is not a text, so hasPart() is the
    // one to ask about parts of other kinds.
    static std::shared_ptr<engine::TextObject> part(const engine::GroupPtr& card, const std::string& name) {
        for (const auto& c : card->children())
            if (c->name == name) return std::dynamic_pointer_cast<engine::TextObject>(c);
        return nullptr;
    }
    static bool hasPart(const engine::GroupPtr& card, const std::string& name) {
        for (const auto& c : card->children())
            if (c->name == name) return true;
        return false;
    }
    // Positions count from 1, and the keys keep the order given, which stands for the order of
    // unlocking.
    json keys(std::initializer_list<int> positions) {
        json out = json::array();
        for (int p : positions) out.push_back(achievements::keyAt(p));
        return out;
    }
};

TEST_F(AchievementsList, UnlockedCardsComeFirstInUnlockOrderThenTheLockedOnes) {
    openWith(keys({18, 1, 5}));
    EXPECT_EQ(lastPlayed(kClickChannel), kOkClick);
    auto list = cards();
    ASSERT_EQ(list.size(), 24u);
    // The full order expected is 18, 1, 5, then 2, 3, 4, 6 and so on up to 24, without the three
    // already placed.
    std::vector<int> expected = {18, 1, 5};
    for (int p = 1; p <= 24; ++p)
        if (p != 18 && p != 1 && p != 5) expected.push_back(p);
    const double cy = game->eng().centerY();
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i]->data["key"], achievements::keyAt(expected[i]));
        // Once the centre is added, the first card stands at 40, the second at 130 and the last,
        // with i = 23, at 2110.
        EXPECT_DOUBLE_EQ(list[i]->y + cy, 40 + 90.0 * i) << "card centres 90 apart from 40";
        const bool locked = i >= 3;
        EXPECT_EQ(hasPart(list[i], "achLocked"), locked);
        // Titles and descriptions alternate in the story texts: position 5 has its title at 20010
        // and its description at 20011. A locked card still shows its title, but question marks
        // for the description.
        EXPECT_EQ(part(list[i], "achTitle")->text(), conversation::getStory(20002 + 2 * (expected[i] - 1)));
        EXPECT_EQ(part(list[i], "achDescr")->text(),
                  locked ? std::string("???") : conversation::getStory(20003 + 2 * (expected[i] - 1)));
    }
    EXPECT_EQ(textOf("achievementsHeading"), "- " + conversation::getStory(20101) + " (3/24) -");
    EXPECT_FALSE(game->find("achievementsCup"));
    // The confetti group exists even when the list is incomplete, only empty, whereas the cup is
    // not made at all.
    EXPECT_EQ(std::static_pointer_cast<engine::Group>(game->find("achievementsConfetti"))->numChildren(), 0);
}

TEST_F(AchievementsList, WithoutTheFileAllAreLocked) {
    openWith(nullptr);
    auto list = cards();
    ASSERT_EQ(list.size(), 24u);
    // With nothing unlocked the cards follow the plain order of positions, so index 0 holds
    // position 1.
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->data["key"], achievements::keyAt(static_cast<int>(i) + 1));
    EXPECT_EQ(textOf("achievementsHeading"), "- " + conversation::getStory(20101) + " (0/24) -");
}

TEST_F(AchievementsList, AllTwentyFourBringTheCupAndConfettiThatFallsOffTheScreen) {
    json all = json::array();
    // Stored from last to first, so the check on the front card at the end can tell unlock order
    // from position order.
    for (int p = 24; p >= 1; --p) all.push_back(achievements::keyAt(p));
    openWith(all);
    auto heading = game->find("achievementsHeading");
    EXPECT_EQ(std::dynamic_pointer_cast<engine::TextObject>(heading)->text(),
              "- " + conversation::getStory(20101) + " (24/24) -");
    EXPECT_EQ(heading->fill, util::kGold);
    auto cup = game->find("achievementsCup");
    ASSERT_TRUE(cup);
    EXPECT_DOUBLE_EQ(cup->y, heading->y - 20);
    auto confetti = std::static_pointer_cast<engine::Group>(game->find("achievementsConfetti"));
    ASSERT_EQ(confetti->numChildren(), 200);
    for (const auto& bit : confetti->children()) {
        EXPECT_DOUBLE_EQ(bit->y, -50);
        EXPECT_LE(bit->width(), 3);
    }
    // The bits start above the screen at -50; 5.1 seconds later each one must have reached 500 or
    // more. They are still children of the group then, so their places can be read.
    game->advanceMs(5100);
    for (const auto& bit : confetti->children()) EXPECT_GE(bit->y, 500) << "below the canvas's lower edge";
    EXPECT_EQ(cards().front()->data["key"], achievements::keyAt(24));
}

TEST_F(AchievementsList, CloseAndBackHideTheListAndALaterToastStandsAlone) {
    openWith(keys({2}));
    clearSounds();
    ASSERT_TRUE(menu->closeAchievements());
    EXPECT_FALSE(achievementsList::isShowing());
    EXPECT_FALSE(onStage("achievementsList"));
    EXPECT_EQ(lastPlayed(kClickChannel), kCancelClick);
    // An empty back action shows that closing the list has also let go of the back key.
    EXPECT_FALSE(game::actionOnBack);

    ASSERT_TRUE(menu->openAchievements());
    clearSounds();
    menu->pressBack();
    EXPECT_FALSE(achievementsList::isShowing());
    // Comparing the whole list of sounds, not just the last, also proves that the back key closes
    // with a single click sound.
    EXPECT_EQ(played(kClickChannel), std::vector<std::string>{kCancelClick});

    // Position 3 was not in the stored list, so this is a new unlock. It comes after the list has
    // been opened and closed twice, when leftover cards could have pushed the toast down.
    achievements::unlock(achievements::keyAt(3));
    auto shown = achievements::shownCards();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_DOUBLE_EQ(shown[0]->y, 0) << "the toast card is not stacked on the list's last card";
}

TEST_F(AchievementsList, ADragScrollsTheCards) {
    openWith(nullptr);
    menu->dragList("achievementsScroll", -80);
    auto sv = std::dynamic_pointer_cast<engine::ScrollView>(game->find("achievementsScroll"));
    // Asks for only half of the 80 dragged, so the test does not depend on the exact distance
    // scrolled. The list must also stay open, as a drag is not a tap that closes it.
    EXPECT_LT(sv->contentPosition().y, -40);
    EXPECT_TRUE(achievementsList::isShowing());
}

class Supporters : public MenuTest {};

TEST_F(Supporters, TheHeartOpensThePanelWhoseLinksOpenTheirPagesAndKeepItOpen) {
    bootToMenu();
    game->advanceMs(2300);  // the heart comes in with the reveal
    clearSounds();
    ASSERT_TRUE(menu->openSupporters());
    ASSERT_TRUE(supportersClub::isShowing());
    EXPECT_EQ(lastPlayed(kClickChannel), kOkClick);
    EXPECT_EQ(textOf("supportersHeading"), "- " + conversation::getStory(20501) + " -");
    EXPECT_EQ(textOf("supportersBody"), conversation::getStory(20502));
    EXPECT_EQ(textOf("supportersStore"), conversation::getStory(20503));
    EXPECT_EQ(textOf("supportersSocial"), conversation::getStory(20504));
    // The two links are rows of one column, the second 40 below the first.
    EXPECT_DOUBLE_EQ(game->find("supportersSocial")->y, game->find("supportersStore")->y + 40);

    platform().opened.clear();
    clearSounds();
    ASSERT_TRUE(game->tap("supportersStore"));
    ASSERT_TRUE(game->tap("supportersSocial"));
    // The whole list is compared, so each link must open its page once, in the order of the taps.
    EXPECT_EQ(platform().opened, (std::vector<std::string>{game::config::storeUrl(), game::config::socialUrl()}));
    EXPECT_EQ(played(kClickChannel), (std::vector<std::string>{kOkClick, kOkClick}));
    EXPECT_TRUE(supportersClub::isShowing());

    // The dimmed area takes taps and does nothing with them.
    clearSounds();
    game->tap(10, 10);
    EXPECT_TRUE(supportersClub::isShowing());
    EXPECT_TRUE(played(kClickChannel).empty());

    ASSERT_TRUE(menu->closeSupporters());
    EXPECT_FALSE(supportersClub::isShowing());
    EXPECT_EQ(lastPlayed(kClickChannel), kCancelClick);
    EXPECT_FALSE(game::actionOnBack);
}

// The store pages are per platform: the iOS store's on iOS, the other store's elsewhere; the
// sequel link of the menu and the supporters panel's store row follow the same rule.
struct StoreCase {
    const char* platform;
    // Functions and not texts, so the addresses are asked for in the test body, after the game has
    // started with the case's platform.
    std::string (*store)();
    std::string (*sequel)();
};
// GoogleTest finds this by its name and type and prints the platform in its messages instead of
// the raw bytes of the struct.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.platform; }

// MenuTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StorePages : public MenuTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StorePages, TheStoreLinksOpenThePlatformsOwnStore) {
    const StoreCase& c = GetParam();
    harness::Options o;
    o.platform = c.platform;
    bootToMenu(o);
    // If the two stores shared an address, opening the wrong one would go unnoticed.
    ASSERT_NE(game::config::storeUrl(), game::config::storeUrlIos()) << "two addresses to tell apart";
    ASSERT_NE(game::config::sequelStoreUrl(), game::config::sequelStoreUrlIos());
    game->advanceMs(2300);  // the heart and the sequel link come in with the reveal
    platform().opened.clear();
    ASSERT_TRUE(game->tap("menuSequel"));
    ASSERT_TRUE(menu->openSupporters());
    ASSERT_TRUE(game->tap("supportersStore"));
    // The sequel link is tapped first, so its page comes first.
    EXPECT_EQ(platform().opened, (std::vector<std::string>{c.sequel(), c.store()}));
}

INSTANTIATE_TEST_SUITE_P(Menu, StorePages,
                         ::testing::Values(StoreCase{"android", game::config::storeUrl, game::config::sequelStoreUrl},
                                           StoreCase{"ios", game::config::storeUrlIos,
                                                     game::config::sequelStoreUrlIos}),
                         [](const ::testing::TestParamInfo<StoreCase>& info) {
                             // Becomes the end of the test's name, so a platform added here needs
                             // a unique name made of letters, digits or underscores.
                             return std::string(info.param.platform);
                         });

}  // namespace
