/*
 * Offers the six chapters in the shared row list and hands the chosen code on. show joins the
 * fixed table of chapterRows with the stored unlocked codes and builds one list entry per chapter.
 * The list and this code share selectedChapter: the list writes it through the pointer given in
 * State, and the confirm callback reads it back.
 */
#include "menus/play_chapter.h"

#include "menus/row_list.h"
#include "shell/achievements.h"
#include "shell/lifetime.h"
#include "shell/util_storage.h"
#include "text/conversation.h"

namespace playChapter {

namespace {

struct State {
    menus::RowList list{"playChapter", "chapterRow", &selectedChapter};
    void release() {
        list.hide();
        // list.hide has already cleared this through the same pointer, so the reset finds it
        // empty.
        selectedChapter.reset();
    }
};
menus::RowList& list() { return game::untilReset<State>().list; }

}  // namespace

const std::vector<ChapterRow>& chapterRows() {
    static const std::vector<ChapterRow> rows = {
        {"cap1", "img/house.png", 227},       {"cap2", "img/forrestDark.png", 267},
        {"cap3", "img/istituto.png", 374},    {"cap4", "img/forrestRed.png", 576},
        {"cap5", "img/ospizio.png", 809},     {"cap6", "img/stradaInnevata.png", 1135},
    };
    return rows;
}

void show(std::function<void(const std::string& code)> onConfirm, std::function<void()> onCancel) {
    // The unlocked list is read once; its order does not matter, and codes that name no row are ignored.
    const nlohmann::json unlocked = util::getUnlockedChapters();
    std::vector<menus::RowEntry> rows;
    for (const auto& r : chapterRows())
        rows.push_back({r.code, r.img, conversation::getStory(r.title), achievements::isUnlocked(r.code, unlocked)});
    list().show(conversation::getStory(726), rows,
                [fn = std::move(onConfirm)] {
                    // Both are tested first: an empty std::function throws when called, and an
                    // empty optional has no value to read.
                    if (fn && selectedChapter) fn(*selectedChapter);
                },
                std::move(onCancel));
}

bool hide() {
    list().hide();
    return true;
}

bool isShowing() { return list().isShowing(); }
double rowCursor() { return list().rowCursor(); }

}  // namespace playChapter
