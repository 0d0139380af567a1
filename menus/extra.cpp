/*
 * Shows the bonus episodes as a row list and hands the caller's two callbacks to it. The list
 * keeps the chosen code in selectedChapter, which has to be read before hide, since hiding clears
 * it. hide then runs onHidden when one is set, even if no list was showing.
 */
#include "menus/extra.h"

#include "menus/row_list.h"
#include "shell/lifetime.h"
#include "text/conversation.h"

namespace extra {

namespace {

struct State {
    menus::RowList list{"extra", "episodeRow", &selectedChapter};
    // Hides the list directly, not through extra::hide, so onHidden is dropped without being run.
    void release() {
        list.hide();
        selectedChapter.reset();
        onHidden = nullptr;
    }
};
menus::RowList& list() { return game::untilReset<State>().list; }

}  // namespace

const std::vector<EpisodeRow>& episodeRows() {
    static const std::vector<EpisodeRow> rows = {
        {"extra_boss", "img/ufficioBg.png", 1371, std::nullopt},
        {"extra_cap0_intro", "img/villa2.png", 1368, std::nullopt},
        {"extra_ipzia", "img/ipziaLontano.png", 1370, std::nullopt},
        {"extra_zombie", "img/zombieConcept.png", 1369, std::nullopt},
        {"extra_xmas", "img/bgXmas.png", 20046, std::nullopt},
        {"extra_summer", "img/exs.png", 20046, std::string("*NEW* Surfing in Varedze *NEW*")},
    };
    return rows;
}

void show(std::function<void()> onPlay, std::function<void()> onCancel) {
    std::vector<menus::RowEntry> rows;
    // A fixed title wins over the text id: the last two rows share 20046, yet the summer row shows
    // its own words.
    for (const auto& r : episodeRows())
        rows.push_back({r.code, r.img, r.event ? *r.event : conversation::getStory(r.index), true});
    list().show("- " + conversation::getStory(1366) + " -", rows, std::move(onPlay), std::move(onCancel));
}

bool hide() {
    list().hide();
    if (onHidden) {
        auto fn = onHidden;  // the callback may clear or replace it
        fn();
    }
    return true;
}

bool isShowing() { return list().isShowing(); }
double rowCursor() { return list().rowCursor(); }

}  // namespace extra
