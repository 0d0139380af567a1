// The choice menu: the player talks with a character by choosing questions from up to three rows
// in the middle of the play strip. Choosing a row plays its two answer lines (index + 1 and
// index + 2) through the dialogue box, then shows the menu again, or, for a closing option, ends
// the talk and calls the end callback. Options once asked are remembered in the saved game (the
// "dialogs" map, under createKey) and not offered again unless persistent; options beyond the
// three wait in a queue and take the place of chosen ones.
//
//     personaggiConversation::show({{144, true, true}, {147, true, true}}, hero, hero,
//                                  [this] { util::makeTimer(500, [this] { sayNext(); }); });
//
// Rooms skip their own tap handling while showing or isPerformingNow is true (the room template
// does it for them) and call hide in destroy (the template does that too). An end callback that
// says a line or opens the next menu does it through a 500 ms registry timer: the callback runs
// after the menu is gone and just before its clean, which clears the board.
//
// One menu at most is open at a time. Its rows are named for tests: "choiceRow1".."choiceRow3"
// (the labels, by slot), "choiceRowBg1".., and "choiceStrip" (the strip over the button bar).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"

namespace personaggiConversation {

struct conversationOption {
    conversationOption() = default;
    // {index, persistent, closing, lastOption, callback}, the later ones optional.
    conversationOption(int index_, bool persistent_ = false, bool closing_ = false, bool lastOption_ = false,
                       std::function<void(int index)> callback_ = {})
        : index(index_), persistent(persistent_), closing(closing_), lastOption(lastOption_), callback(std::move(callback_)) {}

    int index = 0;            // the row's label; its answer is lines index + 1 and index + 2
    bool persistent = false;  // not stored as asked when chosen
    bool closing = false;     // closes the menu after its answer and calls the end callback
    bool lastOption = false;  // when queued, waits until no other row shows
    std::function<void(int index)> callback;  // on the choice, before the answer starts
    std::string questionId;   // written by show: the option's asked-key
};

// ---- State ----------------------------------------------------------------------------------------

// A menu is open (from show to hide); room tap handlers do nothing meanwhile.
bool showing();
// An option's answer is playing (from the choice to the end of its answer, or clean).
bool isPerformingNow();
// 0 choosing, 1 the first answer line shown, 2 the second.
int phase();

// ---- Operations -----------------------------------------------------------------------------------

// Opens the menu between a (who asks) and b (who answers); onClose may be empty. Shows the first
// two options not yet asked and, when the list holds more than two, also its last option whatever
// its state; the others not asked wait in the queue. a turns to face b when both face one way.
// The action button and the inventory are off until 510 ms after the menu's clean.
void show(std::vector<conversationOption> options, const engine::DisplayObjectPtr& a,
          const engine::DisplayObjectPtr& b, std::function<void()> onClose = {});
// Removes the menu and empties the queue (the room's destroy). It also lets go of the dialogue's
// tap area and ends an answer still playing, so nothing of the menu outlives its room. It neither
// gives the action button nor the inventory back (clean does).
void hide();
// Forgets the end callback, clears the board, ends the answer, lets go of the dialogue's tap area,
// and 510 ms later (a registry timer), when no menu shows, gives back the action button and the
// inventory button.
void clean();
// The asked-key: a's name, "-", b's name, "-", index ("Junior-Tony-86").
std::string createKey(const engine::DisplayObjectPtr& a, const engine::DisplayObjectPtr& b, int index);

// ---- What the menu shows (tests, the harness) -------------------------------------------------------

struct Row {
    conversationOption option;
    int slot = 0;  // 1, 2 or 3 (from the top)
    std::shared_ptr<engine::RectObject> bg;
    std::shared_ptr<engine::TextObject> label;
};
// The rows in the menu now, in the order they were made (chosen rows are gone).
std::vector<Row> rows();
// The options waiting for a free row, in order.
std::vector<conversationOption> queue();
// The row label of that text id (nullptr when not in the menu).
std::shared_ptr<engine::TextObject> rowOf(int index);

}  // namespace personaggiConversation
