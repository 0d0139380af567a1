// Reading the character descriptions and putting their frames on sheets.
#include <fstream>
#include <set>
#include <sstream>

#include "tools/imagegen/characters.h"

namespace imagegen::characters {

// Gives nullptr when the item is not worn. The pointer leads into `wear`, so adding or removing
// items invalidates it.
const Look::Wear* Look::find(const std::string& name) const {
  for (const auto& w : wear)
    if (w.name == name) return &w;
  return nullptr;
}

namespace {

// Runs of blanks count as one separator. A blank line gives an empty list, which the caller must
// skip because applyLook reads t[0] unchecked.
std::vector<std::string> split(const std::string& line) {
  std::istringstream ls(line);
  std::vector<std::string> t;
  std::string s;
  while (ls >> s) t.push_back(s);
  return t;
}

// The whole word must be a number: for "12px" stof uses 2 of 4 characters, so the result is false
// although `out` already holds 12. Text without a number, or one out of range, makes stof throw,
// which also ends as false.
bool num(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// One line of a look; returns an error text, empty when fine.
std::string applyLook(Look& L, const std::vector<std::string>& t) {
  const std::string& k = t[0];
  auto need = [&](size_t n) { return t.size() >= n + 1; };
  // Both this helper and `f` treat a missing word like a malformed one. Keys with optional values
  // therefore test t.size() first: an absent value keeps the current setting, a bad one is an
  // error.
  auto colour = [&](size_t i, Rgba& c) -> bool { return i < t.size() && parseColour(t[i], c); };
  auto f = [&](size_t i, float& v) -> bool { return i < t.size() && num(t[i], v); };
  if (k == "kind") {
    if (!need(1)) return "kind needs a value";
    // The value is stored before it is checked, so a look is partly changed after an error and
    // should not be used.
    L.kind = t[1];
    if (L.kind != "human" && L.kind != "beast" && L.kind != "portrait") return "unknown kind " + t[1];
  } else if (k == "facing") {
    if (!need(1) || (t[1] != "left" && t[1] != "right")) return "facing is left or right";
    L.faceRight = t[1] == "right";
  } else if (k == "build") {
    static const std::set<std::string> builds{"child", "adult", "elder", "heavy", "toddler"};
    if (!need(1) || !builds.count(t[1])) return "unknown build";
    L.build = t[1];
  } else if (k == "height") {
    if (!f(1, L.height)) return "height needs a number";
  } else if (k == "head") {
    if (!f(1, L.headW) || !f(2, L.headH)) return "head needs width and height";
    if (t.size() > 3) L.headShape = t[3];
  } else if (k == "body") {
    if (!f(1, L.torsoW) || !f(2, L.hipW)) return "body needs shoulder and hip widths";
    // Optional values go by position, so a bust can be given only after a belly.
    if (t.size() > 3 && !f(3, L.belly)) return "bad belly";
    if (t.size() > 4 && !f(4, L.bust)) return "bad bust";
  } else if (k == "limbs") {
    if (!f(1, L.legW) || !f(2, L.armW)) return "limbs needs leg and arm widths";
  } else if (k == "lengths") {  // legs torso arms
    if (!f(1, L.legLen) || !f(2, L.torsoLen) || !f(3, L.armLen)) return "lengths needs legs torso arms";
  } else if (k == "neck") {
    if (!f(1, L.neck)) return "neck needs a number";
  } else if (k == "hunch") {
    if (!f(1, L.hunch)) return "hunch needs a number";
  } else if (k == "offset") {
    if (!f(1, L.offsetX)) return "offset needs a number";
  } else if (k == "ground") {
    if (!f(1, L.groundGap)) return "ground needs a number";
  } else if (k == "hip") {
    if (!f(1, L.hipY)) return "hip needs a number";
  } else if (k == "pixel") {
    if (!f(1, L.pixel) || L.pixel < 1) return "pixel needs a whole number from 1";
  } else if (k == "fit") {
    if (!f(1, L.fit) || L.fit < 0) return "fit needs a size";
  } else if (k == "skin") {
    if (!colour(1, L.skin)) return "skin needs a colour";
  } else if (k == "eyes") {
    if (!colour(1, L.eye)) return "eyes needs a colour";
  } else if (k == "lips") {
    if (!colour(1, L.lips)) return "lips needs a colour";
  } else if (k == "hair") {
    if (!need(1)) return "hair needs a style";
    L.hairStyle = t[1];
    if (t.size() > 2 && !colour(2, L.hair)) return "bad hair colour";
  } else if (k == "top") {
    if (!need(2) || !colour(2, L.top)) return "top needs a style and a colour";
    L.topStyle = t[1];
    if (t.size() > 3 && !colour(3, L.top2)) return "bad second top colour";
  } else if (k == "bottom") {
    if (!need(1)) return "bottom needs a style";
    L.bottomStyle = t[1];
    if (t.size() > 2 && !colour(2, L.bottom)) return "bad bottom colour";
  } else if (k == "shoes") {
    if (!colour(1, L.shoes)) return "shoes needs a colour";
  } else if (k == "socks") {
    if (!colour(1, L.socks)) return "socks needs a colour";
  } else if (k == "wear") {
    if (!need(1)) return "wear needs an item";
    std::string item = t[1];
    // "wear -hat" takes the hat off, which lets a variant drop an item of the base look. Removing
    // something that is not worn is no error.
    if (item[0] == '-') {
      item.erase(0, 1);
      std::erase_if(L.wear, [&](const Look::Wear& w) { return w.name == item; });
      return "";
    }
    Look::Wear w{item, {}, {}};
    if (t.size() > 2 && !colour(2, w.c1)) return "bad colour for " + item;
    if (t.size() > 3 && !colour(3, w.c2)) return "bad second colour for " + item;
    // Naming an item again replaces it and moves it to the end of the list; the old colours are
    // not carried over. The new colours were checked above, so a bad one leaves the old item in
    // place.
    std::erase_if(L.wear, [&](const Look::Wear& o) { return o.name == item; });
    L.wear.push_back(w);
  } else if (k == "beast") {  // body length, body height, leg height
    if (!f(1, L.bodyLen) || !f(2, L.bodyH) || !f(3, L.legH)) return "beast needs length, height, legs";
  } else if (k == "fur") {
    if (!colour(1, L.fur)) return "fur needs a colour";
    if (t.size() > 2 && !colour(2, L.fur2)) return "bad second fur colour";
  } else {
    return "unknown key " + k;
  }
  return "";
}

}  // namespace

// Look lines outside a variant block go straight into the base look. Lines inside one are stored
// and replayed on a copy of the base after the whole text is read, so a variant also inherits base
// lines that stand below its block. On failure `out` holds whatever was read up to then.
bool parseDescription(const std::string& text, Description& out, std::string* error) {
  out = Description{};
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  bool inNote = true;
  std::string currentVariant;
  std::vector<std::pair<std::string, std::vector<std::string>>> variantLines;
  std::vector<std::string> variantOrder;
  auto fail = [&](const std::string& what) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw;
    auto hash = line.find('#');
    if (hash != std::string::npos) {
      // Comment lines above the first line with content form the note; a comment behind other text
      // does not count.
      if (inNote && line.find_first_not_of(" \t") == hash) {
        std::string c = line.substr(hash + 1);
        if (!c.empty() && c[0] == ' ') c.erase(0, 1);
        out.note += (out.note.empty() ? "" : "\n") + c;
      }
      // The cut applies everywhere, so a colour in a description has to be written without a
      // leading '#'.
      line.erase(hash);
    }
    auto t = split(line);
    if (t.empty()) continue;
    inNote = false;
    if (t[0] == "sheet") {
      if (t.size() != 2) return fail("sheet needs a name");
      out.sheet = t[1];
    } else if (t[0] == "variant") {
      if (t.size() != 2) return fail("variant needs a name");
      currentVariant = t[1];
      // A variant may be opened more than once: its later lines join the earlier ones, and its
      // name is listed once.
      if (std::find(variantOrder.begin(), variantOrder.end(), currentVariant) == variantOrder.end())
        variantOrder.push_back(currentVariant);
    } else if (t[0] == "end") {
      // Closes the variant block, so the look lines that follow belong to the base again. A frame
      // line does the same.
      currentVariant.clear();
    } else if (t[0] == "frame") {
      currentVariant.clear();
      if (t.size() < 3) return fail("frame needs a number and a pose");
      FramePose fp;
      float n = 0;
      // The comparison with the truncated value refuses fractions such as 2.5.
      if (!num(t[1], n) || n < 1 || n != float(int(n))) return fail("bad frame number " + t[1]);
      fp.frame = int(n);
      fp.pose = t[2];
      for (size_t i = 3; i < t.size(); ++i) {
        // A word with '=' is a key and its value, split at the first '=', so "a=b=c" stores "b=c"
        // under "a". A word without one is the phase, of which a frame can have one.
        auto eq = t[i].find('=');
        if (eq == std::string::npos) {
          if (!fp.phase.empty()) return fail("two phases in one frame: " + t[i]);
          fp.phase = t[i];
        } else {
          fp.keys[t[i].substr(0, eq)] = t[i].substr(eq + 1);
        }
      }
      for (const auto& o : out.frames)
        if (o.frame == fp.frame) return fail("frame " + t[1] + " described twice");
      out.frames.push_back(fp);
    } else if (!currentVariant.empty()) {
      // The line is tried on a throwaway look, so a fault is reported while lineNo still points at
      // it. The replay at the end can then ignore the result of applyLook.
      Look probe;
      std::string e = applyLook(probe, t);
      if (!e.empty()) return fail(e);
      variantLines.push_back({currentVariant, t});
    } else {
      std::string e = applyLook(out.look, t);
      if (!e.empty()) return fail(e);
    }
  }
  if (out.sheet.empty()) return fail("no sheet name");
  for (const auto& name : variantOrder) {
    // The copy has to wait until the base look is complete; copying it when the variant is opened
    // would miss later base lines.
    Look v = out.look;
    for (const auto& [vn, t] : variantLines)
      if (vn == name) applyLook(v, t);
    out.variants[name] = v;
  }
  for (const auto& fp : out.frames) {
    std::string v = fp.get("variant");
    if (!v.empty() && !out.variants.count(v)) {
      lineNo = 0;
      return fail("frame " + std::to_string(fp.frame) + " names an unknown variant " + v);
    }
  }
  return true;
}

bool loadDescription(const std::string& path, Description& out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (!parseDescription(ss.str(), out, error)) {
    // parseDescription fills *error on each of its failures, so the result reads "path: line N:
    // what".
    if (error) *error = path + ": " + *error;
    return false;
  }
  return true;
}

// A frame without a variant, or with one that is not in the map, uses the base look. Any kind
// other than beast or portrait is drawn as a human.
Canvas drawFrame(const Description& d, const FramePose& f, int frameW, int frameH) {
  const Look* look = &d.look;
  std::string v = f.get("variant");
  if (!v.empty()) {
    auto it = d.variants.find(v);
    if (it != d.variants.end()) look = &it->second;
  }
  Canvas img;
  if (look->kind == "beast") img = detail::drawBeast(*look, f, frameW, frameH);
  else if (look->kind == "portrait") img = detail::drawPortrait(*look, f, frameW, frameH);
  else img = detail::drawHuman(*look, f, frameW, frameH);
  // Figures are drawn facing left, so a right-facing one is the finished frame mirrored, with
  // everything drawn into it.
  if (look->faceRight) img = img.mirroredX();
  return img;
}

Canvas drawSheet(const Description& d, const SheetEntry& entry) {
  Canvas sheet(entry.sheetW, entry.sheetH);
  int cols = entry.columns();
  // Without a full column there is no cell to draw into, and the % and / below would divide by
  // zero.
  if (cols < 1) return sheet;
  for (const auto& fp : d.frames) {
    // Frames beyond the sheet's count are skipped without an error, and cells without a described
    // frame keep the sheet's initial pixels.
    if (fp.frame < 1 || fp.frame > entry.count) continue;
    int i = fp.frame - 1;
    Canvas frame = drawFrame(d, fp, entry.frameW, entry.frameH);
    // Cells fill row by row from the top left. With 4 columns of 48x64 frames, frame 6 has i = 5
    // and lands in column 1, row 1, at (48, 64).
    over(sheet, frame, (i % cols) * entry.frameW, (i / cols) * entry.frameH);
  }
  return sheet;
}

}  // namespace imagegen::characters
