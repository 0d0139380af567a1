/*
 * Builds a modal panel with a scrolling column of rows and keeps track of the one picked. show
 * tears down any earlier panel, lays out the frame and buttons, then calls addRow for each entry,
 * which places the row at cursor_ and moves the cursor on. A release on an open row goes to
 * select, which repaints the rows, enables CONFIRM and writes the row's code to the caller's
 * optional. CONFIRM reads that optional again when pressed, and hide resets it with the rest of
 * the state.
 */
#include "menus/row_list.h"

#include <cmath>

#include "engine/engine.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "text/conversation.h"

namespace menus {

namespace {

constexpr double kRowStep = 85;
constexpr double kFirstRowY = 40;
constexpr double kHandOver = 10;  // vertical units after which a row gives its touch to the list
const engine::Color kRowBar{0, 0, 0, 0.6};
const engine::Color kChooseColour{0.8, 0.7, 0.35, 1};

// Takes bars without borders too: a locked row keeps its default PixelBorders, since addRow calls
// pixelizeRect for open rows alone.
void colourBars(const util::PixelBorders& bars, const engine::Color& c) {
    for (const auto& b : {bars.leftBorder, bars.rightBorder})
        if (b) b->setFillColor(c.r, c.g, c.b, c.a);
}

void strokeAll(const engine::GroupPtr& group, const engine::Color& c) {
    if (!group) return;
    for (const auto& child : group->children()) child->setStrokeColor(c.r, c.g, c.b, c.a);
}

}  // namespace

void RowList::show(const std::string& heading, const std::vector<RowEntry>& rows, std::function<void()> onConfirm,
                   std::function<void()> onCancel) {
    // Must come first: it empties rows_, puts the cursor back to 40 and clears the old selection,
    // so a second show does not add to the first.
    hide();
    const double cw = engine::contentWidth(), ch = engine::contentHeight();
    const double cx = engine::centerX(), cy = engine::centerY();
    group_ = engine::newGroup(panelParent());
    group_->name = prefix_;
    engine::Group* g = group_.get();

    util::newShade(g)->name = prefix_ + "Shade";
    auto panel = util::newPanelImage(g, cw - 20, ch - 30);
    panel->name = prefix_ + "Panel";
    const double pw = panel->width(), ph = panel->height();
    auto head = util::newGameText(g, heading, 14, pw - 40, 60, engine::TextAlign::Center, cx, headingY(ph), kLightGrey);
    head->name = prefix_ + "Heading";

    const double buttonsY = cy - 40 + ph / 2;
    // The callback holds the pointer, not the value, because nothing is selected yet while the
    // panel is being built.
    std::optional<std::string>* selected = selected_;
    confirm_ = button(
        g, conversation::getStory(779), "l", 0, buttonsY,
        [selected, fn = std::move(onConfirm)] {
            if (selected && *selected) {
                if (fn) fn();
            } else {
                effect("chatEnd");
            }
        },
        prefix_ + "Confirm", kDarkGrey);
    if (confirm_.parts.bg) confirm_.parts.bg->disabled = true;
    button(g, conversation::getStory(780), "r", 0, buttonsY, std::move(onCancel), prefix_ + "Cancel");

    scroll_ = framedList(g, pw, ph, prefix_).scroll;

    for (const auto& r : rows) addRow(r);
}

void RowList::addRow(const RowEntry& entry) {
    const double cx = engine::centerX(), y = cursor_;
    const double opacity = entry.unlocked ? 1 : 0.5;
    Row row;
    row.group = engine::newGroup(scroll_->content().get());
    engine::Group* g = row.group.get();

    row.bg = engine::newRect(g, cx, y, 400, 80);
    row.bg->name = rowPrefix_ + "_" + entry.code;
    row.bg->setFillColor(0.1, 0.01, 0.01);
    row.bg->alpha = opacity;
    // select reads the code back from here, so the key must stay the same in both places.
    row.bg->data["code"] = entry.code;
    if (entry.unlocked) row.bars = util::pixelizeRect(row.bg, kRowBar);

    auto picture = engine::newImage(g, entry.img, cx, y);
    picture->name = rowPrefix_ + "Image_" + entry.code;
    picture->xScale = picture->yScale = 0.3;
    picture->alpha = opacity;

    auto titleBand = engine::newRect(g, cx, y - 20, 300, 20);
    titleBand->setFillColor(0, 0, 0, 0.7);
    auto title = util::newGameText(g, entry.title, 12, 300, 20, engine::TextAlign::Center, cx, y - 20, {1, 1, 1, 1});
    title->name = rowPrefix_ + "Title_" + entry.code;
    title->y += util::getOsShiftText() / 2;

    auto lowerBand = engine::newRect(g, cx, y + 20, 300, 20);
    lowerBand->setFillColor(0, 0, 0, 0.7);
    if (entry.unlocked) {
        row.bg->data["abilitato"] = true;
        auto choose = util::newGameText(g, conversation::getStory(266), 12, 300, 20, engine::TextAlign::Left, cx,
                                        y + 20, kChooseColour);
        choose->name = rowPrefix_ + "Choose_" + entry.code;
    } else {
        auto lock = engine::newImage(g, "img/locked.png", cx, y + 20);
        lock->name = rowPrefix_ + "Lock_" + entry.code;
    }

    // The listener keeps the row's index and not a reference, because rows_ may move its elements
    // when later rows are added.
    const size_t index = rows_.size();
    rows_.push_back(row);
    // A strong pointer here would form a cycle: the scroll view holds its content, the content
    // holds the row, and the row holds this listener.
    std::weak_ptr<engine::ScrollView> weakScroll = scroll_;
    const bool unlocked = entry.unlocked;
    row.bg->addTouchListener([this, index, weakScroll, unlocked](const engine::TouchEvent& e) {
        switch (e.phase) {
            case engine::TouchPhase::Began:
                break;
            case engine::TouchPhase::Moved:
                // Compares with the starting y, in both directions: from y 100, a move to 110
                // stays with the row and one to 111 goes to the list.
                if (std::abs(e.y - e.yStart) > kHandOver)
                    if (auto sv = weakScroll.lock()) sv->takeFocus(e);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Cancelled:
                // hide empties rows_, so a release that arrives after it must not index into the
                // vector.
                if (index >= rows_.size()) break;
                if (unlocked)
                    select(rows_[index]);
                else
                    effect("chatEnd");
                break;
        }
        return true;
    });
    cursor_ += kRowStep;
}

void RowList::select(Row& row) {
    // Every row is repainted first, which saves remembering the previous choice; the picked row
    // must therefore be coloured after this loop.
    for (auto& r : rows_) {
        strokeAll(r.group, kRowBar);
        colourBars(r.bars, kRowBar);
    }
    setEnabled(confirm_, true);
    if (selected_) *selected_ = row.bg->data.value("code", std::string());
    row.bg->setStrokeColor(util::kGold.r, util::kGold.g, util::kGold.b);
    row.bg->strokeWidth = 2;
    colourBars(row.bars, util::kGold);
    effect("spit");
}

void RowList::hide() {
    // The shade's handlers, the scroll view and the rows go with the group.
    rows_.clear();
    scroll_ = nullptr;
    confirm_ = Button();
    removeGroup(group_);
    // The next show starts at 40 again; six rows leave the cursor at 40 + 6 * 85 = 550.
    cursor_ = kFirstRowY;
    if (selected_) selected_->reset();
}

}  // namespace menus
