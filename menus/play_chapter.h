// The global playChapter: the chapter selection over the main menu. Six rows in story order, each
// with its picture and title; a row is open when its chapter code is in the unlocked chapters
// ("unlockedChapters.txt"). CONFIRM hands the selected code to the menu, which asks for the
// difficulty and starts that chapter afresh; the panel itself changes no stored data.
//
// Parts are named "playChapter" (the group), "playChapterHeading", "playChapterConfirm",
// "playChapterCancel", "playChapterScroll" and per row "chapterRow_<code>" (its background),
// "chapterRowImage_<code>", "chapterRowTitle_<code>", "chapterRowChoose_<code>" or
// "chapterRowLock_<code>".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace playChapter {

// The code of the selected row; none at load and after every hide.
inline std::optional<std::string> selectedChapter;

struct ChapterRow {
    std::string code;
    std::string img;
    int title = 0;  // the text the chapter's title card shows
};
// cap1 to cap6, in story order.
const std::vector<ChapterRow>& chapterRows();

// Builds the panel. onConfirm gets the selected code on CONFIRM; onCancel runs on CANCEL.
void show(std::function<void(const std::string& code)> onConfirm, std::function<void()> onCancel);
// Removes the panel, forgets the selection and starts the rows at y 40 again. Returns true.
bool hide();
bool isShowing();
// The y inside the list where the next row would go (40 with no panel shown).
double rowCursor();

}  // namespace playChapter
