// Chapter 1's drawing kit (see cap1_art.h).
#include "tools/imagegen/cap1/cap1_art.h"

#include "tools/imagegen/registry.h"

namespace imagegen::cap1 {

// The first call builds the set and later calls return the same object, so the reference stays
// valid and palette edits made after that call don't show.
const Ramps& ramps() {
    // The villa's materials: palettes/cap1props.txt, which the chapter's prop scripts draw with too.
    static const Ramps r = [] {
        const ChapterPalette& p = sourcePalette("cap1props");
        // Ramps start empty, so a field added to the struct needs its own line below.
        Ramps k;
        k.wood = p.ramp("wood");
        k.darkWood = p.ramp("darkwood");
        k.oak = p.ramp("oak");
        k.brass = p.ramp("brass");
        k.iron = p.ramp("iron");
        // Drawers pick fixed steps such as steel[4]; the index is clamped, so a four-colour ramp
        // would give its last colour, step 3.
        k.steel = p.ramp("steel");
        k.stone = p.ramp("stone");
        k.marble = p.ramp("marble");
        k.porcelain = p.ramp("porcelain");
        k.cloth = p.ramp("cloth");
        k.velvet = p.ramp("velvet");
        k.sheet = p.ramp("sheet");
        k.glass = p.ramp("glass");
        k.flame = p.ramp("flame");
        k.blood = p.ramp("blood");
        k.rope = p.ramp("rope");
        k.plaster = p.ramp("plaster");
        k.leaf = p.ramp("leaf");
        k.rust = p.ramp("rust");
        k.red = p.ramp("red");
        // The palette key differs from the field name here.
        k.skinJr = p.ramp("skin");
        k.paper = p.ramp("paper");
        k.bone = p.ramp("bone");
        k.green = p.ramp("green");
        return k;
    }();
    return r;
}

}  // namespace imagegen::cap1
