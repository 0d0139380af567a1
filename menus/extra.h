// The global extra: the extras menu over the main menu, the six bonus episodes, all always open.
// It is built like the chapter selection; CONFIRM calls onPlay, and the menu reads the selected
// episode code itself before it hides the panel. Every hide ends by running onHidden when it is
// set (the menu relabels itself there).
//
// Parts are named "extra" (the group), "extraHeading", "extraConfirm", "extraCancel",
// "extraScroll" and per row "episodeRow_<code>", "episodeRowImage_<code>",
// "episodeRowTitle_<code>", "episodeRowChoose_<code>".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace extra {

// The episode code of the selected row (the name of the episode's first scene); none at load and
// after every hide.
inline std::optional<std::string> selectedChapter;
// Run at the end of every hide when set.
inline std::function<void()> onHidden;

struct EpisodeRow {
    std::string code;
    std::string img;
    int index = 0;                     // the title's text id
    std::optional<std::string> event;  // a fixed title shown instead of the text of index
};
const std::vector<EpisodeRow>& episodeRows();

void show(std::function<void()> onPlay, std::function<void()> onCancel);
bool hide();
bool isShowing();
double rowCursor();

}  // namespace extra
