// The chapter selection: rows open only for chapters whose title card was reached, the selection
// and CONFIRM, the start of a chapter with a fresh saved game and empty pockets, the list's
// scrolling, and what CANCEL and the back key leave behind.
#include "menu_test_util.h"

#include "menus/play_chapter.h"
#include "shell/startup.h"

using nlohmann::json;
using namespace menutest;

namespace {

// occhialiTaken is the marker of the old game: a fresh saved game doesn't have it, so its absence
// shows that the table was replaced and not merely updated.
const json kOldGame = {{"lastScene", "cap5_ospizioCucina"}, {"campaneOn", true}, {"occhialiTaken", true}};
const json kOldItems = json::array({{{"name", "occhiali"}, {"description", 1384}}});
// The outline colour of a row that isn't selected.
const engine::Color kRowBar{0, 0, 0, 0.6};

class PlayChapter : public MenuTest {
protected:
    // The files are stored after boot and before the menu is entered. A null unlocked writes no
    // unlock file at all, which differs from an empty list. Sounds are cleared before the panel
    // opens, so the opening click is still there for a test to check.
    void openWith(const json& unlocked, bool oldGame = false) {
        boot();
        if (!unlocked.is_null()) store("unlockedChapters.txt", unlocked);
        if (oldGame) {
            store("gameFile.txt", kOldGame);
            store("inventario.txt", kOldItems);
        }
        enterMenu();
        clearSounds();
        ASSERT_TRUE(menu->openChapters());
        ASSERT_TRUE(playChapter::isShowing());
    }
    std::shared_ptr<engine::DisplayObject> row(const std::string& code) { return game->find("chapterRow_" + code); }
};

TEST_F(PlayChapter, AfterAFirstGameOnlyChapterOneCanBeChosen) {
    openWith(json::array({"cap1"}));
    EXPECT_EQ(lastPlayed(kClickChannel), kOkClick);
    EXPECT_EQ(textOf("playChapterHeading"), conversation::getStory(726));
    const char* codes[] = {"cap1", "cap2", "cap3", "cap4", "cap5", "cap6"};
    // Story numbers of the titles, in step with codes: titles[i] belongs to codes[i].
    const int titles[] = {227, 267, 374, 576, 809, 1135};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(codes[i]);
        auto r = row(codes[i]);
        ASSERT_TRUE(r);
        // With i from 0 to 5 this runs from 40 for cap1 to 465 for cap6.
        EXPECT_DOUBLE_EQ(r->y, 40 + 85 * i) << "rows 85 apart from y 40";
        EXPECT_EQ(textOf(std::string("chapterRowTitle_") + codes[i]), conversation::getStory(titles[i]));
        const bool open = i == 0;
        EXPECT_DOUBLE_EQ(r->alpha, open ? 1 : 0.5);
        EXPECT_EQ(r->data.value("abilitato", false), open);
        // A row has either the choose label or the lock, not both; the one that doesn't apply
        // isn't created merely to be hidden.
        EXPECT_EQ(static_cast<bool>(game->find(std::string("chapterRowChoose_") + codes[i])), open);
        EXPECT_EQ(static_cast<bool>(game->find(std::string("chapterRowLock_") + codes[i])), !open);
    }
    EXPECT_EQ(textOf("chapterRowChoose_cap1"), conversation::getStory(266));

    // CONFIRM is grey and refuses until a row is chosen.
    auto confirm = game->find("playChapterConfirm");
    EXPECT_EQ(confirm->fill, (engine::Color{0.2, 0.2, 0.2, 1}));
    clearSounds();
    // True means only that the press was delivered. The refusal shows in the sound and in the
    // missing popup.
    ASSERT_TRUE(menu->confirmChapter());
    EXPECT_EQ(played(kEffectChannel), std::vector<std::string>{kChatEnd});
    EXPECT_EQ(game->eng().scenes().overlayName(), "");

    // A locked row only says no.
    clearSounds();
    // Again the tap itself succeeds; what counts is that the selection stays empty and CONFIRM
    // stays grey.
    ASSERT_TRUE(menu->selectChapter("cap2"));
    EXPECT_EQ(played(kEffectChannel), std::vector<std::string>{kChatEnd});
    EXPECT_FALSE(playChapter::selectedChapter);
    EXPECT_EQ(confirm->fill, (engine::Color{0.2, 0.2, 0.2, 1}));

    clearSounds();
    ASSERT_TRUE(menu->selectChapter("cap1"));
    EXPECT_EQ(playChapter::selectedChapter, std::optional<std::string>("cap1"));
    EXPECT_EQ(played(kEffectChannel), std::vector<std::string>{kSpit});
    // The same object that was grey above: choosing a row recolours CONFIRM in place.
    EXPECT_EQ(confirm->fill, util::kGold);
    EXPECT_EQ(row("cap1")->stroke, util::kGold);
    EXPECT_DOUBLE_EQ(row("cap1")->strokeWidth, 2);
}

TEST_F(PlayChapter, ChoosingAnotherRowMovesTheGoldOutline) {
    openWith(json::array({"cap3", "cap1", "capX"}));  // any order; an unknown code is ignored
    ASSERT_TRUE(menu->selectChapter("cap1"));
    ASSERT_TRUE(menu->selectChapter("cap3"));
    EXPECT_EQ(playChapter::selectedChapter, std::optional<std::string>("cap3"));
    EXPECT_EQ(row("cap3")->stroke, util::kGold);
    // Only one row may be outlined at a time, so choosing cap3 has to put cap1's ordinary stroke
    // back.
    EXPECT_EQ(row("cap1")->stroke, kRowBar) << "the old selection loses its gold";
    // cap2 isn't in the unlock list, so it stays dim between two open rows: being unlocked goes by
    // code, not by how far the highest chapter reaches.
    EXPECT_DOUBLE_EQ(row("cap2")->alpha, 0.5);
}

TEST_F(PlayChapter, ConfirmAsksTheDifficultyAndStartsTheChapterAfresh) {
    // An old game is stored so that there is something to replace; the checks below would prove
    // little without it.
    openWith(json::array({"cap1", "cap2", "cap3"}), true);
    ASSERT_TRUE(menu->selectChapter("cap3"));
    ASSERT_TRUE(menu->confirmChapter());
    ASSERT_EQ(game->eng().scenes().overlayName(), "popup");
    EXPECT_TRUE(playChapter::isShowing()) << "the question comes over the panel";
    ASSERT_TRUE(menu->chooseDifficulty(true));

    EXPECT_EQ(game->currentScene(), "cap3");
    json saved = stored("gameFile.txt");
    EXPECT_EQ(saved["lastScene"], "cap3");
    EXPECT_EQ(saved["campaneOn"], true);
    EXPECT_FALSE(saved.contains("occhialiTaken")) << "a fresh saved game";
    EXPECT_EQ(stored("inventario.txt"), json::array());
    EXPECT_EQ(stored("settings.txt")["easyMode"], true);
    // Starting the chapter also has to clear what the panel keeps outside the scene: the selection
    // and the back action. Otherwise they would still be there at the next visit to the menu.
    EXPECT_FALSE(playChapter::isShowing());
    EXPECT_FALSE(playChapter::selectedChapter);
    EXPECT_FALSE(game::actionOnBack);
}

TEST_F(PlayChapter, BackDuringTheQuestionClosesItAndThePanel) {
    openWith(json::array({"cap1", "cap2"}), true);
    ASSERT_TRUE(menu->selectChapter("cap2"));
    ASSERT_TRUE(menu->confirmChapter());
    clearSounds();
    // One press has to undo two layers, the question and the panel beneath it.
    menu->pressBack();
    EXPECT_EQ(game->eng().scenes().overlayName(), "");
    EXPECT_FALSE(playChapter::isShowing());
    EXPECT_EQ(lastPlayed(kClickChannel), kCancelClick);
    EXPECT_FALSE(game::actionOnBack);
    // A second of game time lets any callback still pending from the popup run, so a late start of
    // the chapter would be caught here.
    game->advanceMs(1000);
    EXPECT_EQ(game->currentScene(), "menu");
    EXPECT_EQ(stored("gameFile.txt"), kOldGame);
    EXPECT_EQ(stored("inventario.txt"), kOldItems);
}

TEST_F(PlayChapter, AfterCancelANewOpeningStartsWithNothingSelected) {
    openWith(json::array({"cap1", "cap2", "cap3", "cap4", "cap5", "cap6"}));
    ASSERT_TRUE(menu->selectChapter("cap2"));
    // The cursor is the y for the next row. It starts at 40 and grows by 85 a row, so after six
    // rows it is at 550.
    EXPECT_DOUBLE_EQ(playChapter::rowCursor(), 40 + 6 * 85);
    clearSounds();
    ASSERT_TRUE(menu->cancelChapters());
    EXPECT_EQ(lastPlayed(kClickChannel), kCancelClick);
    EXPECT_FALSE(playChapter::isShowing());
    EXPECT_FALSE(playChapter::selectedChapter);
    // Without this reset the next opening would lay its first row at 550 instead of 40.
    EXPECT_DOUBLE_EQ(playChapter::rowCursor(), 40);
    EXPECT_FALSE(game::actionOnBack);

    ASSERT_TRUE(menu->openChapters());
    EXPECT_FALSE(playChapter::selectedChapter);
    EXPECT_DOUBLE_EQ(row("cap1")->y, 40);
    EXPECT_EQ(game->find("playChapterConfirm")->fill, (engine::Color{0.2, 0.2, 0.2, 1}));
    ASSERT_TRUE(menu->selectChapter("cap6")) << "every row can be chosen once all are unlocked";
    EXPECT_EQ(playChapter::selectedChapter, std::optional<std::string>("cap6"));
}

TEST_F(PlayChapter, AVerticalDragOnTheRowsScrollsWithoutChoosing) {
    openWith(json::array({"cap1", "cap2", "cap3"}));
    auto sv = std::dynamic_pointer_cast<engine::ScrollView>(game->find("playChapterScroll"));
    ASSERT_TRUE(sv);
    EXPECT_DOUBLE_EQ(sv->contentPosition().y, 0);
    // The drag starts on an unlocked row, where a plain tap would select it; on a locked row the
    // empty selection at the end would prove nothing.
    const engine::Point start = harness::Game::centreOf(*row("cap1"));
    game->touch(engine::TouchPhase::Began, start.x, start.y);
    // Six moves of 10 take the finger 60 up in all. The touch ends at the last of these positions,
    // so the release adds no movement.
    for (int i = 1; i <= 6; ++i) game->touch(engine::TouchPhase::Moved, start.x, start.y - 10 * i);
    game->advance(2);
    game->touch(engine::TouchPhase::Ended, start.x, start.y - 60);
    // Half of the 60 is enough, so the test doesn't depend on how much of the drag is used up
    // before scrolling begins. Negative y means that the content moved up.
    EXPECT_LT(sv->contentPosition().y, -30) << "the list followed the finger";
    EXPECT_FALSE(playChapter::selectedChapter) << "a scroll is not a choice";
}

TEST_F(PlayChapter, WithoutAnUnlockFileEveryRowIsLocked) {
    // nullptr becomes a null json, so openWith() stores no unlock file.
    openWith(nullptr);
    // Goes through the menu's own row list, so a chapter added there is checked as well.
    for (const auto& r : playChapter::chapterRows()) EXPECT_DOUBLE_EQ(row(r.code)->alpha, 0.5) << r.code;
    clearSounds();
    ASSERT_TRUE(menu->selectChapter("cap1"));
    EXPECT_EQ(played(kEffectChannel), std::vector<std::string>{kChatEnd});
    EXPECT_FALSE(playChapter::selectedChapter);
}

}  // namespace
