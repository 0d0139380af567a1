// The list panel shared by the chapter selection and the extras menu: a shade, the panel picture,
// a heading, CONFIRM (greyed until a row is chosen) and CANCEL, a framed list and a vertical scroll
// view of rows 400 x 80, one every 85 units from y 40. A release on an open row selects it (gold
// outline and side bars, "spit"); a release on a locked row plays "chatEnd"; a touch that moves
// more than 10 units vertically is handed to the scroll view.
//
// Parts are named <prefix> (the group), <prefix>Shade, <prefix>Heading, <prefix>Confirm,
// <prefix>Cancel, <prefix>Frame (the list frame), <prefix>Scroll (the scroll view), and per row
// <rowPrefix>_<code> (its background rectangle), <rowPrefix>Image_<code>, <rowPrefix>Title_<code>,
// <rowPrefix>Choose_<code> (text 266 of an open row) or <rowPrefix>Lock_<code>.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/widgets.h"
#include "menus/panel_kit.h"
#include "shell/util_effects.h"

namespace menus {

struct RowEntry {
    std::string code;
    std::string img;      // "img/....png"
    std::string title;    // the text shown on the title band
    bool unlocked = true;
};

class RowList {
public:
    RowList(std::string prefix, std::string rowPrefix, std::optional<std::string>* selected)
        : prefix_(std::move(prefix)), rowPrefix_(std::move(rowPrefix)), selected_(selected) {}

    // Builds the panel; onConfirm runs on CONFIRM with a row selected (without one: "chatEnd").
    void show(const std::string& heading, const std::vector<RowEntry>& rows, std::function<void()> onConfirm,
              std::function<void()> onCancel);
    // Removes the panel; the selection and the row cursor start again.
    void hide();
    bool isShowing() const { return group_ != nullptr; }

    double rowCursor() const { return cursor_; }
    const std::shared_ptr<engine::ScrollView>& scrollView() const { return scroll_; }

private:
    struct Row {
        std::shared_ptr<engine::RectObject> bg;
        util::PixelBorders bars;
        engine::GroupPtr group;
    };
    void addRow(const RowEntry& entry);
    void select(Row& row);

    std::string prefix_, rowPrefix_;
    std::optional<std::string>* selected_;
    engine::GroupPtr group_;
    std::shared_ptr<engine::ScrollView> scroll_;
    Button confirm_;
    std::vector<Row> rows_;
    double cursor_ = 40;
};

}  // namespace menus
