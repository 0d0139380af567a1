// "cap3_figure": a single picture of a person who is part of a set (the bar's drinkers and
// dancers), drawn by the character builder from a description in the same words as the
// character sheets, so that the extras look like the cast. No sequences: one frame, frame 1 of
// the description, at the picture's size.
//
//   manifest: beone1  50x80  -  cap3_figure  cap3/figures/beone1.txt
#include <stdexcept>

#include "tools/imagegen/characters.h"
#include "tools/imagegen/registry.h"

namespace imagegen {

IMAGEGEN_GENERATOR(drawCap3Figure, "cap3_figure") {
  const ManifestEntry& e = ctx.entry;
  if (e.grid.isSheet()) throw std::runtime_error(e.where + ": " + e.name + " is one picture, not a sheet");
  characters::Description d;
  std::string err;
  if (!characters::loadDescription(ctx.source(ctx.arg(0)).string(), d, &err))
    throw std::runtime_error(e.where + ": " + err);
  if (d.sheet != e.name) throw std::runtime_error(e.where + ": " + ctx.arg(0) + " describes " + d.sheet);
  if (d.frames.size() != 1 || d.frames.front().frame != 1)
    throw std::runtime_error(e.where + ": " + e.name + " describes exactly one frame, frame 1");
  characters::SheetEntry sheet;
  sheet.name = e.name;
  sheet.frameW = sheet.sheetW = e.width;
  sheet.frameH = sheet.sheetH = e.height;
  sheet.count = 1;
  return characters::drawSheet(d, sheet);
}

}  // namespace imagegen
