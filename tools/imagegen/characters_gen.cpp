// The "character" generator: one character sheet from its description.
//
//   manifest: detectiveJrOld  350x400  50x80*31  character  characters/detectiveJrOld.txt
//
// The sheet's grid must be the one sequences.txt (beside the description) gives for that name,
// and every frame the sheet holds must be described.
#include <stdexcept>

#include "tools/imagegen/characters.h"
#include "tools/imagegen/registry.h"

namespace imagegen {

IMAGEGEN_GENERATOR(drawCharacterSheet, "character") {
  const ManifestEntry& e = ctx.entry;
  std::filesystem::path descPath = ctx.source(ctx.arg(0));
  std::string err;
  auto table = characters::loadSequenceTable((descPath.parent_path() / "sequences.txt").string(), &err);
  if (table.empty()) throw std::runtime_error(e.where + ": " + err);
  const characters::SheetEntry* entry = nullptr;
  for (const auto& s : table)
    if (s.name == e.name) entry = &s;
  if (!entry) throw std::runtime_error(e.where + ": " + e.name + " is not in sequences.txt");
  if (entry->sheetW != e.width || entry->sheetH != e.height || entry->frameW != e.grid.frameW ||
      entry->frameH != e.grid.frameH || entry->count != e.grid.count || e.grid.border != 0)
    throw std::runtime_error(e.where + ": the grid of " + e.name + " differs from sequences.txt");
  characters::Description d;
  if (!characters::loadDescription(descPath.string(), d, &err)) throw std::runtime_error(e.where + ": " + err);
  if (d.sheet != e.name) throw std::runtime_error(e.where + ": " + descPath.string() + " describes " + d.sheet);
  for (int n = 1; n <= entry->count; ++n) {
    bool found = false;
    for (const auto& f : d.frames) found = found || f.frame == n;
    if (!found) throw std::runtime_error(e.where + ": frame " + std::to_string(n) + " of " + e.name + " is not described");
  }
  for (const auto& f : d.frames)
    if (f.frame > entry->count)
      throw std::runtime_error(e.where + ": " + e.name + " has " + std::to_string(entry->count) + " frames, not " +
                               std::to_string(f.frame));
  return characters::drawSheet(d, *entry);
}

}  // namespace imagegen
