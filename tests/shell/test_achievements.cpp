// The achievements: the catalogue, an unlock stored once and in unlock order, the card with its
// banner and input shield on the virtual clock, stacking, cards that outlive the return to the
// menu, and the cards of the achievements list.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>

#include "shell/achievements.h"
#include "tests/shell/test_widgets_fixture.h"

using namespace uitest;

namespace {

// Unlocks achievements in a running harness game and checks the stored key list, the cards and
// banners on the stage, and when they leave. The fixture binds the module and enters a room whose
// probe counts taps and touches, so blocked or released input shows up there. An unlock adds a
// card with an input shield plus a separate banner object, and the tests follow both by stepping
// the virtual clock past each deadline. List cards are built directly with createAch and take no
// part in the toast stack.
class AchievementUnlockTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        achievements::bind();
        g.gotoScene("uitest_room");
        g.advance();
    }

    // Reads the list back through the storage layer, so the tests compare what was stored and not
    // what the module remembers.
    nlohmann::json storedKeys() const { return util::loadTable(util::kUnlockedAchievementsFile); }

    // A named part of a card.
    static engine::DisplayObjectPtr part(const engine::GroupPtr& card, const std::string& name) {
        // Only direct children are searched and the first match wins. A missing name gives null,
        // which tests also use to prove that a part is absent.
        for (const auto& c : card->children())
            if (c->name == name) return c;
        return nullptr;
    }
    static std::string textIn(const engine::GroupPtr& card, const std::string& name) {
        auto t = std::dynamic_pointer_cast<engine::TextObject>(part(card, name));
        return t ? t->text() : "<none>";
    }
    // A banner is a stage object of its own, not a child of its card, so its position and removal
    // have to be checked separately.
    std::vector<engine::DisplayObjectPtr> banners() const { return onStage("achBanner"); }
    std::vector<engine::DisplayObjectPtr> cards() const { return onStage("achCard"); }
};

}  // namespace

TEST_F(AchievementUnlockTest, CatalogueHoldsTwentyFourDistinctKeysWithTheirFramesAndTexts) {
    const auto& achs = achievements::achs();
    ASSERT_EQ(achs.size(), 24u);
    std::set<std::string> keys;
    // Positions and picture frames count from 1 while the vector counts from 0. Each entry owns
    // two consecutive texts: n = 18 is element 17, with title 20002 + 2 * 17 = 20036 and
    // description 20037.
    for (int n = 1; n <= 24; ++n) {
        const auto& e = achs[static_cast<size_t>(n - 1)];
        SCOPED_TRACE(e.key);
        EXPECT_EQ(e.key.size(), 18u);
        // The cast matters because the cctype functions are undefined for negative char values.
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(e.key[0])));
        for (char ch : e.key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)));
        EXPECT_EQ(e.img, n);
        EXPECT_EQ(e.title, 20002 + 2 * (n - 1));
        EXPECT_EQ(e.descr, e.title + 1);
        EXPECT_FALSE(conversation::getStory(e.title).empty());
        EXPECT_FALSE(conversation::getStory(e.descr).empty());
        EXPECT_EQ(achievements::keyAt(n), e.key);
        keys.insert(e.key);
    }
    // A set drops duplicates, so 24 entries here prove that the keys differ from each other.
    EXPECT_EQ(keys.size(), 24u);
    EXPECT_EQ(achs[23].title, 20048);
    EXPECT_EQ(achs[23].descr, 20049);
    // 0 and 25 are the nearest positions on either side of the valid range 1 to 24.
    EXPECT_EQ(achievements::keyAt(0), "");
    EXPECT_EQ(achievements::keyAt(25), "");
}

TEST_F(AchievementUnlockTest, TheTwentiethGameOverShowsCardEighteenUnderItsBannerForFiveSeconds) {
    util::newGame();
    // The counter starts one short, so the single addGameOver below brings it to 20 and triggers
    // the unlock.
    util::setVar("totalGameOver", 19);
    const long savesBefore = saves(util::kUnlockedAchievementsFile);
    util::addGameOver();
    const double t0 = g.nowMs();
    // Waits for a time counted from the unlock, so frames used up by the taps and the drag do not
    // shift the deadlines. The small tolerance stops a rounding error in the frame times from
    // costing one extra frame.
    auto until = [&](double ms) {
        while (g.nowMs() + 1e-6 < t0 + ms) g.advance();
    };
    ASSERT_EQ(storedKeys(), nlohmann::json::array({achievements::keyAt(18)}));
    EXPECT_EQ(saves(util::kUnlockedAchievementsFile), savesBefore + 1);

    auto shown = achievements::shownCards();
    ASSERT_EQ(shown.size(), 1u);
    auto card = shown[0];
    // The parent is the stage and not the room's own group, which lets a card outlive its scene.
    EXPECT_EQ(card->parent(), g.eng().stage().get());
    // The group's y is an offset: the parts inside already sit at the canvas centre, so 0 means
    // centred and a stack only has to shift the group.
    EXPECT_EQ(card->y, 0) << "alone, the card is at the canvas centre";
    auto pic = std::dynamic_pointer_cast<engine::SpriteObject>(part(card, "achPicture"));
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->sheetFrame(), 18);
    EXPECT_EQ(pic->xScale, 0.3);
    EXPECT_EQ(pic->x, engine::centerX() - 160);
    // A sheet frame is 200 wide, and 200 * 0.3 gives 60, which fits into the panel's height of 80.
    EXPECT_NEAR(pic->width() * pic->xScale, 60, 1e-9);
    EXPECT_EQ(textIn(card, "achTitle"), conversation::getStory(20036));
    EXPECT_EQ(textIn(card, "achDescr"), conversation::getStory(20037));
    auto panel = part(card, "achPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->width(), 400);
    EXPECT_EQ(panel->height(), 80);
    EXPECT_EQ(panel->x, engine::centerX());
    EXPECT_EQ(panel->y, engine::centerY());
    auto shield = part(card, "achShield");
    ASSERT_TRUE(shield);
    EXPECT_EQ(card->child(0), shield) << "the shield lies behind the card";
    EXPECT_EQ(shield->alpha, 0.5);
    EXPECT_EQ(shield->width(), engine::contentWidth() + 100);

    auto b = banners();
    ASSERT_EQ(b.size(), 1u);
    auto banner = std::static_pointer_cast<engine::Group>(b[0]);
    EXPECT_EQ(textIn(banner, "achBannerText"), conversation::getStory(20100));
    EXPECT_TRUE(part(banner, "achCup"));
    EXPECT_EQ(banner->alpha, 1);

    // No tap or touch reaches the scene while the card is shown.
    g.tap(engine::centerX(), engine::centerY());
    // This point lies outside the 400 by 80 panel, so it shows that the shield blocks the area
    // around the card as well.
    g.tap(10, 10);
    g.drag({100, 100}, {200, 200}, 3);
    EXPECT_EQ(roomProbe().taps, 0);
    EXPECT_EQ(roomProbe().touches, 0);

    // Each deadline is checked one frame early and then on time. At 30 frames a second, 1500 ms is
    // frame 45 and 5000 ms is frame 150, so both fall on whole frames.
    until(1500 - engine::kFrameMs);
    EXPECT_EQ(banner->alpha, 1);
    until(1500);
    EXPECT_EQ(banner->alpha, 0) << "the banner goes at 1500 ms and uncovers the card";
    EXPECT_FALSE(card->isRemoved());
    until(5000 - engine::kFrameMs);
    EXPECT_FALSE(card->isRemoved());
    until(5000);
    EXPECT_TRUE(card->isRemoved()) << "gone at 5000 ms with its shield";
    EXPECT_TRUE(banner->isRemoved());
    EXPECT_TRUE(achievements::shownCards().empty());
    g.tap(engine::centerX(), engine::centerY());
    EXPECT_EQ(roomProbe().taps, 1) << "the scene takes taps again";
}

TEST_F(AchievementUnlockTest, AnAchievementUnlocksOnceAndAnUnknownKeyDoesNothing) {
    achievements::unlock(achievements::keyAt(3));
    // Six seconds outlast the card, so the stage is empty and a card seen below could only come
    // from a repeated unlock.
    g.advanceMs(6000);
    const long savesBefore = saves(util::kUnlockedAchievementsFile);
    const std::string fileBefore = nlohmann::json(storedKeys()).dump();
    // The cases are a key already stored, a key of the right length that is not in the catalogue,
    // and a default-constructed string.
    for (const std::string& key : {achievements::keyAt(3), std::string("notAnAchievement00"), std::string()}) {
        SCOPED_TRACE(key);
        achievements::unlock(key);
        EXPECT_TRUE(achievements::shownCards().empty());
        EXPECT_TRUE(cards().empty());
        EXPECT_EQ(saves(util::kUnlockedAchievementsFile), savesBefore) << "the file is left as it is";
    }
    EXPECT_EQ(storedKeys().dump(), fileBefore);
}

TEST_F(AchievementUnlockTest, UnlockedKeysAreStoredInUnlockOrder) {
    // The order is neither rising nor falling, so a list sorted by position would fail the
    // comparison.
    for (int n : {18, 1, 5}) {
        achievements::unlock(achievements::keyAt(n));
        g.advanceMs(300);
    }
    EXPECT_EQ(storedKeys(), nlohmann::json::array({achievements::keyAt(18), achievements::keyAt(1), achievements::keyAt(5)}));
}

TEST_F(AchievementUnlockTest, AnUnreadableFileCountsAsEmptyAndTheNextUnlockWritesOneKey) {
    {
        // The bytes go in without the storage layer's encoding. The inner scope closes the stream,
        // so the text has reached the file before unlock reads it.
        std::ofstream out(g.dataDir() / util::kUnlockedAchievementsFile, std::ios::binary);
        out << "puppa:not-a-cipher-text";
    }
    achievements::unlock(achievements::keyAt(7));
    EXPECT_EQ(storedKeys(), nlohmann::json::array({achievements::keyAt(7)}));
    EXPECT_EQ(achievements::shownCards().size(), 1u);
}

TEST_F(AchievementUnlockTest, UnlockingByPositionStoresOnceAndIgnoresPositionsOutsideTheCatalogue) {
    // The second 7 is a repeat and 99 lies past the last position, so one key and one card must
    // remain after three calls.
    const auto unlockAt = [](int position) { achievements::unlock(achievements::keyAt(position)); };
    unlockAt(7);
    unlockAt(7);
    unlockAt(99);
    EXPECT_EQ(storedKeys(), nlohmann::json::array({achievements::keyAt(7)}));
    EXPECT_EQ(achievements::shownCards().size(), 1u);
}

TEST_F(AchievementUnlockTest, ASecondUnlockWithinFiveSecondsStacksAndBothGoTogether) {
    achievements::unlock(achievements::keyAt(1));
    // The pointers are kept from here on, so the same objects can still be asked whether they were
    // removed after they have left the stage.
    auto first = achievements::shownCards().at(0);
    auto firstBanner = std::static_pointer_cast<engine::Group>(banners().at(0));
    // The second unlock at 1000 ms restarts the times for the whole stack: banners go at 1000 +
    // 1500 = 2500 ms and cards at 1000 + 5000 = 6000 ms, instead of 1500 and 5000 ms for the first
    // card.
    g.advanceMs(1000);
    achievements::unlock(achievements::keyAt(2));
    auto shown = achievements::shownCards();
    ASSERT_EQ(shown.size(), 2u);
    auto second = shown[1];
    EXPECT_EQ(first->y, -50) << "the first card moves up by 50";
    EXPECT_EQ(second->y, 50) << "the new one is 50 below the centre";
    EXPECT_EQ(firstBanner->y, -50) << "its banner moves with it";
    EXPECT_EQ(firstBanner->alpha, 1) << "and stays visible";
    auto b = banners();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1]->y, 50) << "the new banner lies on the new card";
    EXPECT_EQ(part(first, "achShield")->alpha, 0.5);
    // Two half-opaque shades would add up to 1 - 0.5 * 0.5 = 0.75 darkness. The second shield is
    // therefore invisible, yet it must stay hit-testable to keep taking input.
    EXPECT_EQ(part(second, "achShield")->alpha, 0) << "no second dark shade";
    EXPECT_TRUE(part(second, "achShield")->isHitTestable);

    g.advanceMs(1500 - engine::kFrameMs);
    EXPECT_EQ(firstBanner->alpha, 1) << "the first banner's own time was cancelled";
    g.advanceMs(engine::kFrameMs);
    EXPECT_EQ(firstBanner->alpha, 0);
    EXPECT_EQ(b[1]->alpha, 0);
    // This stops one frame before 6000 ms, well after the 5000 ms at which the first card would
    // have gone alone.
    g.advanceMs(3500 - engine::kFrameMs);
    EXPECT_FALSE(first->isRemoved()) << "the first card's own removal was cancelled";
    EXPECT_FALSE(second->isRemoved());
    g.advanceMs(engine::kFrameMs);
    EXPECT_TRUE(first->isRemoved());
    EXPECT_TRUE(second->isRemoved());
    EXPECT_TRUE(banners().empty());
    EXPECT_TRUE(cards().empty());
}

TEST_F(AchievementUnlockTest, ThreeQuickUnlocksAllGoFiveSecondsAfterTheLast) {
    // The unlocks come at 0, 500 and 1000 ms, and the loop ends at 1500 ms. Counted from the last
    // unlock, banners go at 2500 ms and cards at 6000 ms, which the two later steps of 1000 and
    // 3500 ms reach.
    for (int n : {9, 10, 11}) {
        achievements::unlock(achievements::keyAt(n));
        g.advanceMs(500);
    }
    auto shown = achievements::shownCards();
    ASSERT_EQ(shown.size(), 3u);
    // The third unlock moves the second card from 50 to 0, while the first stays at -50 where the
    // second unlock had put it.
    EXPECT_EQ(shown[0]->y, -50);
    EXPECT_EQ(shown[1]->y, 0);
    EXPECT_EQ(shown[2]->y, 50);
    g.advanceMs(1000);
    for (const auto& b : banners()) EXPECT_EQ(b->alpha, 0) << "every banner of the stack goes";
    g.advanceMs(3500);
    for (const auto& c : shown) EXPECT_TRUE(c->isRemoved());
    EXPECT_TRUE(cards().empty());
    g.tap(engine::centerX(), engine::centerY());
    EXPECT_EQ(roomProbe().taps, 1) << "no shield is left behind";
}

TEST_F(AchievementUnlockTest, EveryBannerOfAStackLiesOnItsOwnCard) {
    for (int n : {14, 15, 16, 17}) {
        achievements::unlock(achievements::keyAt(n));
        // 300 ms is far less than a banner's 1500 ms, so the newest banner is still opaque at each
        // check.
        g.advanceMs(300);
        auto shown = achievements::shownCards();
        auto b = banners();
        ASSERT_EQ(b.size(), shown.size());
        // Pairing by index relies on the stage holding the banners in the same order as shownCards
        // lists the cards.
        for (size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE("card " + std::to_string(i + 1) + " of " + std::to_string(shown.size()));
            EXPECT_EQ(b[i]->y, shown[i]->y);
        }
        EXPECT_EQ(shown.back()->y, shown.size() == 1 ? 0 : 50) << "the newest card";
        EXPECT_EQ(b.back()->alpha, 1) << "its banner still covers it";
    }
}

TEST_F(AchievementUnlockTest, ACardUnlockedDuringTheReturnToTheMenuIsStillRemovedOverTheMenu) {
    util::exiting = true;
    achievements::unlock(achievements::keyAt(24));  // unlocked while its scene is torn down
    // The timers are cancelled after the unlock, so a removal that depended on them would never
    // come and the shield would block the menu for good.
    util::stopAllTimers();
    g.gotoScene("uitest_other");
    util::exiting = false;
    // One frame has to pass in the new scene before the card and its banner are expected on top.
    g.advance();
    auto shown = achievements::shownCards();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(g.eng().stage()->children().back()->name, "achBanner") << "raised above the next scene";
    g.tap(engine::centerX(), engine::centerY());
    EXPECT_EQ(roomProbe().taps, 0);
    g.advanceMs(5000);
    EXPECT_TRUE(shown[0]->isRemoved());
    g.tap(engine::centerX(), engine::centerY());
    EXPECT_EQ(roomProbe().taps, 1) << "the menu is not blocked";
}

TEST_F(AchievementUnlockTest, CardsStayAboveWhatAScenePutsOnTheStageLater) {
    achievements::unlock(achievements::keyAt(4));
    // With a null parent the rectangle lands directly on the stage, above the card that is already
    // there.
    auto late = engine::newRect(nullptr, 100, 100, 50, 50);
    late->name = "lateObject";
    g.advance();
    const auto& kids = g.eng().stage()->children();
    // Guards the size() - 2 index below, which would wrap around on a shorter list.
    ASSERT_GE(kids.size(), 3u);
    EXPECT_EQ(kids[kids.size() - 1]->name, "achBanner");
    EXPECT_EQ(kids[kids.size() - 2]->name, "achCard");
    g.advanceMs(5000);
    EXPECT_EQ(g.eng().stage()->children().back(), late) << "the raising stops with the cards";
}

TEST_F(AchievementUnlockTest, ListCardsShowTheLockedFormForKeysNotInTheList) {
    const auto& e5 = achievements::achs()[4];
    // The list holds the key of e5 but not that of e2, and this alone decides which form createAch
    // builds.
    const nlohmann::json list = nlohmann::json::array({achievements::keyAt(18), e5.key});
    auto open = achievements::createAch(e5, list);
    ASSERT_TRUE(open);
    EXPECT_EQ(textIn(open, "achDescr"), conversation::getStory(e5.descr));
    EXPECT_FALSE(part(open, "achLocked"));
    EXPECT_NEAR(part(open, "achOutline")->fill.a, 0, 1e-9);
    EXPECT_NEAR(part(open, "achPanel")->fill.r, 0.2, 1e-9);

    const auto& e2 = achievements::achs()[1];
    auto locked = achievements::createAch(e2, list);
    EXPECT_EQ(textIn(locked, "achTitle"), conversation::getStory(e2.title)) << "the title stays readable";
    EXPECT_EQ(textIn(locked, "achDescr"), "???");
    auto lock = part(locked, "achLocked");
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->x, engine::centerX() - 160);
    auto outline = part(locked, "achOutline");
    EXPECT_TRUE(outline->fill == (engine::Color{0, 0, 0, 1})) << "the picture is hidden";
    // Later children are drawn on top, so the opaque outline must come after the picture in order
    // to cover it.
    EXPECT_LT(locked->indexOf(part(locked, "achPicture").get()), locked->indexOf(outline.get()));
    auto panel = part(locked, "achPanel");
    EXPECT_TRUE(panel->fill == (engine::Color{0, 0, 0, 0.5}));
    EXPECT_FALSE(part(locked, "achShield")) << "list cards take no input of their own";
    EXPECT_TRUE(achievements::shownCards().empty());
    EXPECT_EQ(locked->y, 0);
}

TEST_F(AchievementUnlockTest, AfterTheListIsCleanedAToastCardIsShownAloneAndTheListCardStays) {
    auto listCard = achievements::createAch(achievements::achs()[0], nlohmann::json::array());
    // After clean the list card no longer counts as part of a stack. If it did, it would move to
    // -50, and the toast would open at 50 with a transparent shield.
    achievements::clean();
    achievements::unlock(achievements::keyAt(6));
    auto shown = achievements::shownCards();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->y, 0);
    EXPECT_EQ(listCard->y, 0) << "the list's card is not moved";
    EXPECT_EQ(part(shown[0], "achShield")->alpha, 0.5);
}

TEST_F(AchievementUnlockTest, IsUnlockedSearchesTheList) {
    const std::string k = achievements::keyAt(12);
    EXPECT_FALSE(achievements::isUnlocked(k, nlohmann::json::array()));
    // A missing or unreadable file loads as null, so the search has to take anything that is not
    // an array as a list without keys.
    EXPECT_FALSE(achievements::isUnlocked(k, nullptr));
    EXPECT_FALSE(achievements::isUnlocked(k, nlohmann::json::object()));
    EXPECT_TRUE(achievements::isUnlocked(k, nlohmann::json::array({achievements::keyAt(1), k})));
    // Entries that are not strings are passed over without an exception.
    EXPECT_FALSE(achievements::isUnlocked(k, nlohmann::json::array({1, 2, achievements::keyAt(13)})));
}

TEST_F(AchievementUnlockTest, TheSheetHasTwentyFiveFramesAndCardsUseTheFirstTwentyFour) {
    // A 1000 by 1000 sheet cut into 200 by 200 frames gives 5 * 5 = 25 frames, one more than there
    // are achievements.
    auto sheet = engine::ImageSheet::load("img/obbiettivi.png", engine::SheetOptions{200, 200, 25, 0, 1000, 1000});
    EXPECT_EQ(sheet->frameCount(), 25);
    for (int n : {1, 13, 24}) {
        auto card = achievements::createAch(achievements::achs()[static_cast<size_t>(n - 1)], nlohmann::json::array());
        auto pic = std::dynamic_pointer_cast<engine::SpriteObject>(part(card, "achPicture"));
        EXPECT_EQ(pic->sheetFrame(), n);
    }
    EXPECT_TRUE(g.missingAssets().empty());
}
