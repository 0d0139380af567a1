// The choice menu: rows, the queue, asked options, answers through the dialogue box.
#include "play/conversation_menu.h"

#include <algorithm>

#include "engine/engine.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "shell/lifetime.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "text/conversation.h"

namespace personaggiConversation {

namespace {

struct State {
    bool showing = false;
    bool performing = false;
    engine::GroupPtr group;
    std::vector<conversationOption> queue;
    std::vector<Row> rows;
    // Drops as soon as a row is chosen, while that row is still in rows, so during a choice it
    // counts the other rows only.
    int rowsShown = 0;
    // 0 waits for a choice, 1 means the first line after a choice is up, 2 the second. Only phase
    // 0 accepts a choice.
    int phase = 0;
    // Story index of the next line to say; it runs ahead of the line on screen.
    int cursor = 0;
    bool closing = false;
    std::function<void()> onClose;
    // Bumped whenever a menu opens or goes, so a choice whose callback changed the room stops.
    int generation = 0;

    int advanceListener = 0;
    // Weak, so the menu does not keep the dialogue box's tap area alive; an advanceListener of 0
    // means nothing is hooked.
    std::weak_ptr<engine::RectObject> hookedTap;

    // The listener sits on the dialogue box's tap area, outside the group, so removing the group
    // would not take it away.
    void release() {
        if (group && !group->isRemoved()) group->removeSelf();
        if (auto t = hookedTap.lock()) t->removeTapListener(advanceListener);
    }
};

State& st() { return game::untilReset<State>(); }

// Slots count from 1: slot 1 lies 70 above the centre, slot 3 lies 10 above it.
double rowY(int slot) { return engine::centerY() - 100 + 30 * slot; }

// An option with no record counts as not asked.
bool asked(const conversationOption& o) { return util::isConversationHidden(o.questionId).value_or(false); }

// The menu's pieces go; the queue is emptied. The tap area stays hooked.
void removeMenu() {
    State& s = st();
    for (auto& r : s.rows)
        if (r.label) r.label->clearTapListeners();
    s.rows.clear();
    if (s.group) s.group->removeSelf();
    s.group.reset();
    s.queue.clear();
    s.rowsShown = 0;
    s.showing = false;
    ++s.generation;
}

void unhookAdvance() {
    State& s = st();
    if (auto t = s.hookedTap.lock()) t->removeTapListener(s.advanceListener);
    s.hookedTap.reset();
    s.advanceListener = 0;
}

void choose(const engine::TextObject* label);

void makeRow(const conversationOption& option, int slot) {
    State& s = st();
    const double W = engine::contentWidth(), cx = engine::centerX();
    Row r;
    r.option = option;
    r.slot = slot;
    r.bg = engine::newRoundedRect(s.group.get(), cx, rowY(slot), W - 80, 20, 1);
    r.bg->setFillColor(0, 0, 0, 0.8);
    r.bg->name = "choiceRowBg" + std::to_string(slot);
    engine::TextOptions o;
    o.text = conversation::getStory(option.index);
    o.font = util::getfont();
    o.fontSize = 12;
    o.width = W - 100;
    o.height = 20;
    o.align = engine::TextAlign::Left;
    r.label = engine::newText(s.group.get(), o, cx, rowY(slot) + util::getOsShiftText() / 2);
    r.label->name = "choiceRow" + std::to_string(slot);
    play::setNumber(r.label, "index", option.index);
    // A raw pointer used only for comparison; a shared one held by the label's own listener would
    // keep the label alive in a cycle.
    const engine::TextObject* key = r.label.get();
    r.label->addTapListener([key](const engine::TapEvent&) {
        choose(key);
        return true;
    });
    s.rows.push_back(std::move(r));
    ++s.rowsShown;
}

// Every piece, newest first, back at alpha 1; the rows stacked from the top in that order.
void layOutAgain() {
    State& s = st();
    if (!s.group) return;
    std::vector<engine::DisplayObjectPtr> pieces = s.group->children();
    int n = 0;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        (*it)->alpha = 1;
        for (auto& r : s.rows) {
            if (r.label.get() != it->get()) continue;
            r.slot = ++n;
            r.label->y = rowY(n) + util::getOsShiftText() / 2;
            r.label->name = "choiceRow" + std::to_string(n);
            if (r.bg) {
                r.bg->y = rowY(n);
                r.bg->name = "choiceRowBg" + std::to_string(n);
            }
        }
    }
}

void choose(const engine::TextObject* label) {
    State& s = st();
    if (s.phase != 0 || !s.showing) return;
    auto found = std::find_if(s.rows.begin(), s.rows.end(), [&](const Row& r) { return r.label.get() == label; });
    if (found == s.rows.end()) return;
    // Copied because the callback may empty or rebuild the rows, which would leave found dangling.
    const conversationOption option = found->option;
    const int slot = found->slot;

    util::playCommonSound(util::se_buttonOkHandle);
    s.closing = option.closing;
    --s.rowsShown;
    s.phase = 1;
    // Both show and hide go through removeMenu, which raises the number, so a difference after the
    // callback means this menu is gone.
    const int generation = s.generation;
    if (option.callback) option.callback(option.index);
    if (s.generation != generation) {
        // The callback closed the menu or left the room: no answer is said over what follows, but
        // the option still counts as asked.
        if (!option.persistent) util::hideConversation(option.questionId, true);
        return;
    }

    s.performing = true;
    s.cursor = option.index + 1;
    storyboard::chat(s.cursor);
    s.cursor = option.index + 2;
    if (!option.persistent) util::hideConversation(option.questionId, true);
    // A queued option marked lastOption waits at the front until no other row is left; while it
    // waits, nothing queued behind it moves up either.
    if (!s.queue.empty() && (!s.queue.front().lastOption || s.rowsShown == 0)) {
        conversationOption next = s.queue.front();
        s.queue.erase(s.queue.begin());
        makeRow(next, slot);
    }
    // Searched again, since makeRow may have reallocated the rows.
    auto chosen = std::find_if(s.rows.begin(), s.rows.end(), [&](const Row& r) { return r.label.get() == label; });
    if (chosen != s.rows.end()) {
        if (chosen->bg) chosen->bg->removeSelf();
        if (chosen->label) chosen->label->removeSelf();
        s.rows.erase(chosen);
    }
    // The remaining rows are only made invisible while the answer runs; layOutAgain shows them
    // again on the tap that ends it.
    if (s.group)
        for (const auto& piece : s.group->children()) piece->alpha = 0;
}

// A tap that the dialogue box let through to tastoMsg. It lets the tap go on to the room's own
// handler, which skips while the menu shows or answers.
bool advance() {
    State& s = st();
    switch (s.phase) {
        case 0:
            storyboard::clean();
            break;
        case 1:
            storyboard::chat(s.cursor);
            ++s.cursor;
            s.phase = 2;
            break;
        default:
            if (s.closing) {
                // Copied because onClose may itself call show or hide, which overwrite the stored
                // function while it is running.
                std::function<void()> onClose = s.onClose;
                removeMenu();
                if (onClose) onClose();
                clean();
            } else {
                s.phase = 0;
                s.cursor = 0;
                storyboard::clean();
                s.performing = false;
                layOutAgain();
            }
            break;
    }
    return false;
}

void hookAdvance() {
    State& s = st();
    auto tap = storyboard::tastoMsg();
    if (!tap) return;
    // The hook outlives removeMenu, so a second menu on the same tap area must not add another
    // listener, or one tap would advance two steps.
    if (s.hookedTap.lock() == tap && s.advanceListener) return;
    unhookAdvance();
    s.advanceListener = tap->addTapListener([](const engine::TapEvent&) { return advance(); });
    s.hookedTap = tap;
}

}  // namespace

bool showing() { return st().showing; }
bool isPerformingNow() { return st().performing; }
int phase() { return st().phase; }

void show(std::vector<conversationOption> options, const engine::DisplayObjectPtr& a, const engine::DisplayObjectPtr& b,
          std::function<void()> onClose) {
    if (!engine::Engine::exists()) return;
    State& s = st();
    // 1.
    removeMenu();
    s.showing = true;
    s.closing = false;
    s.phase = 0;
    s.rowsShown = 0;
    s.group = engine::newGroup(nullptr);
    s.group->name = "choiceMenu";
    s.onClose = std::move(onClose);

    // 2. A strip over the button bar that swallows what lands on it; the action button above it.
    const double W = engine::contentWidth(), H = engine::contentHeight(), cx = engine::centerX();
    auto strip = engine::newRect(s.group.get(), cx, H - 30, W + 100, 60);
    strip->name = "choiceStrip";
    strip->setFillColor(0, 0, 0, 0.01);
    strip->addTapListener([](const engine::TapEvent&) { return true; });
    strip->addTouchListener([](const engine::TouchEvent&) { return true; });
    if (auto alertButton = storyboard::tastoAlert()) alertButton->toFront();

    // 3.
    for (auto& o : options) o.questionId = createKey(a, b, o.index);

    // 4. The first two free options, and the list's last when it holds more than two.
    std::vector<size_t> taken;
    // Guarded because size() - 1 on an empty list would wrap round to a huge index.
    const size_t last = options.empty() ? 0 : options.size() - 1;
    for (size_t i = 0; i < options.size(); ++i) {
        if (!asked(options[i])) taken.push_back(i);
        // The last option joins whether or not it was asked before. With five options of which
        // only number 1 was asked, 0, 2 and 4 get rows and 3 goes to the queue.
        if (taken.size() == 2 && options.size() > 2) {
            if (std::find(taken.begin(), taken.end(), last) == taken.end()) taken.push_back(last);
            break;
        }
    }
    // 5. The queue: every free option but the last that does not show.
    for (size_t i = 0; i + 1 < options.size(); ++i)
        if (!asked(options[i]) && std::find(taken.begin(), taken.end(), i) == taken.end()) s.queue.push_back(options[i]);
    // 6.
    int slot = 0;
    for (size_t i : taken) makeRow(options[i], ++slot);
    // 7.
    if (a && b && play::text(a, "dir") == play::text(b, "dir")) personaggi::turn(a);
    // 8.
    hookAdvance();
    inventario::disableButton();
    inventario::hide();
    storyboard::disableAlertButton();
}

// Drops the menu at once without calling onClose. Unlike clean, it leaves the dialogue box and the
// disabled buttons as they are.
void hide() {
    State& s = st();
    removeMenu();
    unhookAdvance();
    s.onClose = nullptr;
    s.closing = false;
    s.phase = 0;
    s.cursor = 0;
    s.performing = false;
}

// Ends the conversation but does not remove the rows; advance calls removeMenu first, so showing
// is already false when the timer looks.
void clean() {
    State& s = st();
    s.onClose = nullptr;
    s.phase = 0;
    s.cursor = 0;
    storyboard::clean();
    s.performing = false;
    unhookAdvance();
    util::makeTimer(510, [] {
        // Another menu may have opened during the 510 ms, and show has disabled these buttons for
        // it.
        if (st().showing) return;
        storyboard::enableAlertButton();
        inventario::enableButton();
    });
}

// The order of a and b matters: "Junior-Irma-10" and "Irma-Junior-10" are separate records.
// Sprites sharing a name share their asked options.
std::string createKey(const engine::DisplayObjectPtr& a, const engine::DisplayObjectPtr& b, int index) {
    return play::text(a, "name") + "-" + play::text(b, "name") + "-" + std::to_string(index);
}

// The vector is a copy, but its labels are the live objects on screen.
std::vector<Row> rows() { return st().rows; }

std::vector<conversationOption> queue() { return st().queue; }

// Finds rows hidden during an answer too; an option still in the queue gives nullptr.
std::shared_ptr<engine::TextObject> rowOf(int index) {
    for (const auto& r : st().rows)
        if (r.option.index == index) return r.label;
    return nullptr;
}

}  // namespace personaggiConversation
