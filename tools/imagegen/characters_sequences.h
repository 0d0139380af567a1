// The table of character sheets and their named sequences
// (assets/img/characters/sequences.txt), read by the image builder and by the tests.
// Header-only, so that a test can read the table without linking the generator.
#pragma once

#include <cctype>
#include <fstream>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace imagegen::characters {

struct Sequence {
  std::string name;
  std::vector<int> frames;  // frame numbers from 1, repeats kept
  int time = 0;             // ms for one pass over the list
  bool once = false;        // loopCount 1
  bool bounce = false;      // loopDirection "bounce"
};

// One header line of the table together with the sequence lines that follow it. The sizes are in
// pixels.
struct SheetEntry {
  std::string name;  // "detectiveJrOld" for "img/detectiveJrOld.png"
  int frameW = 0, frameH = 0;
  int count = 0;
  int sheetW = 0, sheetH = 0;
  bool atLoad = false;  // built once at load ("load") or on every call ("call")
  std::vector<Sequence> sequences;

  // Counts whole frames, so a remainder is dropped: a sheet 100 wide with frames 30 wide has 3
  // columns. A frame width of 0 gives 0 columns, which callers must check before they divide by
  // it.
  int columns() const { return frameW > 0 ? sheetW / frameW : 0; }
  int rows() const { return frameH > 0 ? sheetH / frameH : 0; }
  // Returns the first match, so a later duplicate name stays hidden. The pointer leads into
  // `sequences` and is invalid once that vector changes.
  const Sequence* find(const std::string& seq) const {
    for (const auto& s : sequences)
      if (s.name == seq) return &s;
    return nullptr;
  }
};

namespace detail {

// Reads digits from position i and leaves i on the first character that is not one. Without a
// digit it returns false and changes neither i nor out. Signs are not accepted, which leaves '-'
// free to mark a range.
inline bool parseInt(const std::string& s, size_t& i, int& out) {
  size_t start = i;
  int v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    v = v * 10 + (s[i] - '0');
    ++i;
  }
  if (i == start) return false;
  out = v;
  return true;
}

// item := term ("x" count)?   term := number ("-" number)? | "(" list ")"
inline bool parseList(const std::string& s, size_t& i, std::vector<int>& out, bool nested);

// Collects the term first and appends it to `out` once its count is known. The count applies to
// the whole term, so "1-3x2" gives 1,2,3,1,2,3.
inline bool parseItem(const std::string& s, size_t& i, std::vector<int>& out) {
  std::vector<int> term;
  if (i < s.size() && s[i] == '(') {
    ++i;
    if (!parseList(s, i, term, true)) return false;
    if (i >= s.size() || s[i] != ')') return false;
    ++i;
  } else {
    int a = 0;
    if (!parseInt(s, i, a)) return false;
    if (i < s.size() && s[i] == '-') {
      ++i;
      int b = 0;
      // A range must not run backwards: "3-1" is refused, while "3-3" gives one frame.
      if (!parseInt(s, i, b) || b < a) return false;
      for (int f = a; f <= b; ++f) term.push_back(f);
    } else {
      term.push_back(a);
    }
  }
  int times = 1;
  if (i < s.size() && s[i] == 'x') {
    ++i;
    if (!parseInt(s, i, times) || times < 1) return false;
  }
  for (int t = 0; t < times; ++t) out.insert(out.end(), term.begin(), term.end());
  return true;
}

// A nested list stops at the first character it cannot use and leaves the ')' for parseItem to
// check. The outermost list must reach the end of the text, so "1,2)" fails. Every comma needs an
// item after it.
inline bool parseList(const std::string& s, size_t& i, std::vector<int>& out, bool nested) {
  if (!parseItem(s, i, out)) return false;
  while (i < s.size() && s[i] == ',') {
    ++i;
    if (!parseItem(s, i, out)) return false;
  }
  return nested || i == s.size();
}

// Takes "48x64" and nothing around it. On failure w may already be overwritten. A zero passes
// here; columns() and rows() cope with it.
inline bool parseSize(const std::string& s, int& w, int& h) {
  size_t i = 0;
  if (!parseInt(s, i, w) || i >= s.size() || s[i] != 'x') return false;
  ++i;
  return parseInt(s, i, h) && i == s.size();
}

}  // namespace detail

// "2x7,4,2,4" -> {2,2,2,2,2,2,2,4,2,4}; "(1,2)x2,3" -> {1,2,1,2,3}; "1-3" -> {1,2,3}.
// Empty optional when the text is not a frame list.
inline std::optional<std::vector<int>> parseFrameList(const std::string& text) {
  std::vector<int> out;
  size_t i = 0;
  if (text.empty() || !detail::parseList(text, i, out, false)) return std::nullopt;
  return out;
}

// Reads the whole table. On a malformed line returns an empty list and sets *error
// to "line N: what".
inline std::vector<SheetEntry> parseSequenceTable(std::istream& in, std::string* error) {
  std::vector<SheetEntry> sheets;
  std::string line;
  int lineNo = 0;
  // Reads lineNo at the moment of the call and drops the sheets read so far. A table without any
  // entries also returns an empty list but leaves *error untouched, so a caller needs the error
  // text to tell the two apart.
  auto fail = [&](const std::string& what) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
    return std::vector<SheetEntry>{};
  };
  while (std::getline(in, line)) {
    ++lineNo;
    auto hash = line.find('#');
    // A '#' starts a comment anywhere on the line; a line left blank by the cut is skipped below.
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::string first;
    if (!(ls >> first)) continue;
    if (first.front() == '[') {
      // At least one character must stand between the brackets, so "[]" is refused.
      if (first.size() < 3 || first.back() != ']') return fail("bad sheet name " + first);
      SheetEntry sh;
      sh.name = first.substr(1, first.size() - 2);
      std::string k1, frame, k2, k3, sheet, k4, built;
      if (!(ls >> k1 >> frame >> k2 >> sh.count >> k3 >> sheet >> k4 >> built) || k1 != "frame" ||
          k2 != "count" || k3 != "sheet" || k4 != "built")
        return fail("sheet line must read: [name] frame WxH count N sheet WxH built load|call");
      if (!detail::parseSize(frame, sh.frameW, sh.frameH)) return fail("bad frame size " + frame);
      if (!detail::parseSize(sheet, sh.sheetW, sh.sheetH)) return fail("bad sheet size " + sheet);
      if (built != "load" && built != "call") return fail("built must be load or call");
      sh.atLoad = built == "load";
      if (sh.count < 1) return fail("frame count must be positive");
      sheets.push_back(std::move(sh));
      continue;
    }
    // A sequence line carries no sheet name; it belongs to the last header read, so one must have
    // come before.
    if (sheets.empty()) return fail("sequence before any sheet");
    Sequence seq;
    seq.name = first;
    std::string frames, time, flag;
    if (!(ls >> frames >> time)) return fail("sequence line must read: name frames /time");
    auto list = parseFrameList(frames);
    if (!list) return fail("bad frame list " + frames);
    seq.frames = *list;
    if (time.size() < 2 || time[0] != '/') return fail("bad time " + time);
    size_t ti = 1;
    // Parsing starts behind the slash and must use up the word: "/600" gives 600, "/600ms" is an
    // error.
    if (!detail::parseInt(time, ti, seq.time) || ti != time.size()) return fail("bad time " + time);
    // The flags are independent, come in any order, and may both be set.
    while (ls >> flag) {
      if (flag == "once") seq.once = true;
      else if (flag == "bounce") seq.bounce = true;
      else return fail("unknown flag " + flag);
    }
    sheets.back().sequences.push_back(std::move(seq));
  }
  return sheets;
}

// A file that cannot be opened gives an error without a line number; every other failure comes
// from parseSequenceTable.
inline std::vector<SheetEntry> loadSequenceTable(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return {};
  }
  return parseSequenceTable(in, error);
}

}  // namespace imagegen::characters
