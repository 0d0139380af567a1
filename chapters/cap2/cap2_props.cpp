/*
 * Builds scenery shared by chapter 2's scenes: rows of bushes and a table with its pouf, put into
 * the caller's group and set against the floor of an object the caller passes.
 */
#include "chapters/cap2/cap2_props.h"

#include "engine/engine.h"
#include "engine/sheets.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_widgets.h"

namespace cap2 {

BushList plantBushes(const engine::GroupPtr& group, const engine::DisplayObjectPtr& floor, int fromRow, int toRow) {
    BushList bushes;
    const double limit = 0.7 * engine::contentWidth();
    for (int r = fromRow; r <= toRow; ++r) {
        for (int i = 1; i <= 18 + 2 * r; ++i) {
            const double x = 15.0 * i - 10;
            // At width 480 the limit is 336: bush 23 at 335 is planted, bush 24 at 350 is not.
            // Rows 1 and 2, ending at 290 and 320, fit whole, while rows 3 and 4 are cut short.
            if (x >= limit) continue;
            auto bush = engine::newSprite(group.get(), "img/cespuglio.png", {engine::seq("naked", {1, 2}, 100, 1)});
            bush->name = "cap2Bush";
            bush->xScale = bush->yScale = 0.5;
            bush->alpha = 0.8;
            bush->x = x;
            util::SetItemYToBottom(bush.get(), floor.get(), 10.0 * (r - 1));
            bushes.push_back(bush);
        }
    }
    return bushes;
}

std::shared_ptr<engine::ImageObject> placeTableAndPouf(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg,
                                                       double tableX, double poufDx) {
    auto table = util::createTavolino(group, tableX, 8, bg);
    // Placed from the table's own x, so the table has to be made first.
    auto pouf = util::createNewImage("img/puff.png", table->x + poufDx, 0, group);
    pouf->name = "pouf";
    pouf->xScale = pouf->yScale = 0.7;
    util::SetItemYToBottom(pouf.get(), bg.get(), 5);
    return table;
}

}  // namespace cap2
