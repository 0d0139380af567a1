// The character sheets: the sequence table (assets/img/characters/sequences.txt), its reader,
// and the drawn sheets beside the binary (img/<sheet>.png) checked against the table: every
// frame a sequence names is drawn, mouths move in talk sequences, legs move in walk cycles,
// idle loops are not frozen, and the grown-ups keep their childhood colours.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/imagegen/characters_sequences.h"
#include "tools/imagegen/manifest.h"

namespace fs = std::filesystem;
using imagegen::characters::parseFrameList;
using imagegen::characters::parseSequenceTable;
using imagegen::characters::Sequence;
using imagegen::characters::SheetEntry;

namespace {

std::string sourceDir() { return BRINDLEMOOR_SOURCE_DIR; }
std::string tablePath() { return sourceDir() + "/assets/img/characters/sequences.txt"; }
fs::path imageDir() { return fs::path(BRINDLEMOOR_BUILD_DIR) / "img"; }

const std::vector<SheetEntry>& table() {
  static const std::vector<SheetEntry> t = [] {
    std::string err;
    auto r = imagegen::characters::loadSequenceTable(tablePath(), &err);
    EXPECT_FALSE(r.empty()) << err;
    return r;
  }();
  return t;
}

const SheetEntry& entry(const std::string& name) {
  for (const auto& s : table())
    if (s.name == name) return s;
  throw std::runtime_error("no sheet " + name + " in the table");
}

// A loaded sheet, cut into frames of RGBA pixels.
class Sheet {
 public:
  explicit Sheet(const SheetEntry& s) : entry_(s) {
    fs::path file = imageDir() / (s.name + ".png");
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) {
      error_ = "cannot load " + file.string() + ": " + IMG_GetError();
      return;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    w_ = rgba->w;
    h_ = rgba->h;
    px_.resize(size_t(w_) * h_);
    for (int y = 0; y < h_; ++y)
      std::memcpy(&px_[size_t(y) * w_], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(w_) * 4);
    SDL_FreeSurface(rgba);
  }
  const std::string& error() const { return error_; }
  int width() const { return w_; }
  int height() const { return h_; }
  // Pixel (x, y) of frame n (from 1), as 0xAABBGGRR.
  uint32_t at(int n, int x, int y) const {
    int cols = entry_.columns();
    int fx = ((n - 1) % cols) * entry_.frameW, fy = ((n - 1) / cols) * entry_.frameH;
    return px_[size_t(fy + y) * w_ + fx + x];
  }
  bool opaque(int n, int x, int y) const { return (at(n, x, y) >> 24) != 0; }
  int opaqueCount(int n) const {
    int c = 0;
    for (int y = 0; y < entry_.frameH; ++y)
      for (int x = 0; x < entry_.frameW; ++x) c += opaque(n, x, y);
    return c;
  }
  // Frames a and b differ somewhere in rows [y0, y1).
  bool differ(int a, int b, int y0, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < entry_.frameW; ++x)
        if (at(a, x, y) != at(b, x, y)) return true;
    return false;
  }
  bool differ(int a, int b) const { return differ(a, b, 0, entry_.frameH); }
  // The lowest row of frame n that holds an opaque pixel (the soles), -1 when blank.
  int lowestRow(int n) const {
    for (int y = entry_.frameH - 1; y >= 0; --y)
      for (int x = 0; x < entry_.frameW; ++x)
        if (opaque(n, x, y)) return y;
    return -1;
  }
  bool hasColour(uint32_t rgb) const {
    for (uint32_t p : px_)
      if ((p >> 24) && (p & 0xffffff) == rgb) return true;
    return false;
  }
  const SheetEntry& entry() const { return entry_; }

 private:
  const SheetEntry& entry_;
  int w_ = 0, h_ = 0;
  std::vector<uint32_t> px_;
  std::string error_;
};

const Sheet& sheet(const std::string& name) {
  static std::map<std::string, std::unique_ptr<Sheet>> cache;
  auto& s = cache[name];
  if (!s) s = std::make_unique<Sheet>(entry(name));
  return *s;
}

std::set<int> distinct(const Sequence& q) { return {q.frames.begin(), q.frames.end()}; }

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Sequences that make a character speak: "talk", a family's prefix + "talk", and the flag
// sequences of the blind, lit and seated characters.
bool isTalk(const std::string& n) { return endsWith(n, "talk") || n == "talkBlind" || n == "talkLight" || n == "talkSit"; }

// ---------------------------------------------------------------------------------------
// The frame-list notation

struct FrameListCase {
  const char* text;
  std::vector<int> frames;
};

TEST(CharacterSequenceTable, FrameListsExpandAsWritten) {
  const FrameListCase cases[] = {
      {"5", {5}},
      {"1-3", {1, 2, 3}},
      {"1-3,2", {1, 2, 3, 2}},
      {"1-3,2,1-4", {1, 2, 3, 2, 1, 2, 3, 4}},
      {"2x7,4,2,4", {2, 2, 2, 2, 2, 2, 2, 4, 2, 4}},
      {"(1,2)x3,1,3", {1, 2, 1, 2, 1, 2, 1, 3}},
      {"5x4,1x8,3", {5, 5, 5, 5, 1, 1, 1, 1, 1, 1, 1, 1, 3}},
      {"(1-2,4)x2", {1, 2, 4, 1, 2, 4}},
      {"12", {12}},
  };
  for (const auto& c : cases) {
    auto got = parseFrameList(c.text);
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.frames) << c.text;
  }
}

TEST(CharacterSequenceTable, MalformedFrameListsAreRefused) {
  for (const char* bad : {"", ",", "1,", "3-1", "2x", "2x0", "(1,2", "1,2)", "a", "1 2", "-3", "x2", "()"})
    EXPECT_FALSE(parseFrameList(bad).has_value()) << "'" << bad << "'";
}

TEST(CharacterSequenceTable, MalformedTableLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"  walk 1-3 /800\n", "line 1"},                                               // before any sheet
      {"[a] frame 50x80 count 3 sheet 100x160 built load\n  walk 1-x /800\n", "line 2"},  // frames
      {"[a] frame 50x80 count 3 sheet 100x160 built load\n  walk 1-3 800\n", "line 2"},   // time
      {"[a] frame 50x80 count 3 sheet 100x160 built load\n  walk 1-3 /800 twice\n", "line 2"},
      {"[a] frame 50x80 count 3 sheet 100x160 built sometimes\n", "line 1"},
      {"# note\n[a] frame 50x80 count 3 sheet 100x\n", "line 2"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    std::string err;
    EXPECT_TRUE(parseSequenceTable(in, &err).empty()) << c.text;
    EXPECT_NE(err.find(c.line), std::string::npos) << c.text << " gave: " << err;
  }
}

TEST(CharacterSequenceTable, FlagsAndTimesAreRead) {
  std::istringstream in(
      "[bidello] frame 50x80 count 5 sheet 150x160 built load\n"
      "  stay 5x4,1x8,3,1,3,1,3,4x4 /5000 once\n"
      "  walk 1-3 /800 bounce\n");
  std::string err;
  auto t = parseSequenceTable(in, &err);
  ASSERT_EQ(t.size(), 1u) << err;
  const Sequence* stay = t[0].find("stay");
  ASSERT_NE(stay, nullptr);
  EXPECT_EQ(stay->time, 5000);
  EXPECT_TRUE(stay->once);
  EXPECT_FALSE(stay->bounce);
  EXPECT_EQ(stay->frames.back(), 4);
  const Sequence* walk = t[0].find("walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(walk->bounce);
  EXPECT_FALSE(walk->once);
  EXPECT_EQ(t[0].columns(), 3);
  EXPECT_EQ(t[0].rows(), 2);
}

// ---------------------------------------------------------------------------------------
// The table itself

TEST(CharacterSequenceTable, EverySheetsGridHoldsItsFramesAndEverySequenceStaysInside) {
  ASSERT_FALSE(table().empty());
  std::set<std::string> names;
  for (const auto& s : table()) {
    EXPECT_TRUE(names.insert(s.name).second) << s.name << " listed twice";
    EXPECT_EQ(s.sheetW % s.frameW, 0) << s.name;
    EXPECT_EQ(s.sheetH % s.frameH, 0) << s.name;
    EXPECT_GE(s.columns() * s.rows(), s.count) << s.name;
    EXPECT_FALSE(s.sequences.empty()) << s.name;
    std::set<std::string> seqNames;
    for (const auto& q : s.sequences) {
      EXPECT_TRUE(seqNames.insert(q.name).second) << s.name << ": " << q.name << " twice";
      EXPECT_GT(q.time, 0) << s.name << ": " << q.name;
      for (int f : q.frames) EXPECT_TRUE(f >= 1 && f <= s.count) << s.name << ": " << q.name << " names frame " << f;
    }
  }
}

// The builder draws what the image manifest lists; the table and the manifest must agree on
// every character sheet's size and grid, in both directions.
TEST(CharacterSequenceTable, AgreesWithTheImageManifest) {
  auto manifest = imagegen::Manifest::load(sourceDir() + "/assets/img/manifest.txt");
  for (const auto& s : table()) {
    const imagegen::ManifestEntry* e = manifest.find(s.name);
    ASSERT_NE(e, nullptr) << s.name << " is not in the image manifest";
    EXPECT_EQ(e->generator, "character") << s.name;
    EXPECT_EQ(e->width, s.sheetW) << s.name;
    EXPECT_EQ(e->height, s.sheetH) << s.name;
    EXPECT_EQ(e->grid.frameW, s.frameW) << s.name;
    EXPECT_EQ(e->grid.frameH, s.frameH) << s.name;
    EXPECT_EQ(e->grid.count, s.count) << s.name;
  }
  for (const auto& e : manifest.entries()) {
    if (e.generator != "character") continue;
    EXPECT_NO_THROW(entry(e.name)) << e.name << " is drawn but not in the table";
  }
}

// ---------------------------------------------------------------------------------------
// The drawn sheets

class CharacterSheet : public ::testing::TestWithParam<std::string> {};

TEST_P(CharacterSheet, IsDrawnAtTheTablesSize) {
  const Sheet& s = sheet(GetParam());
  ASSERT_TRUE(s.error().empty()) << s.error();
  EXPECT_EQ(s.width(), s.entry().sheetW);
  EXPECT_EQ(s.height(), s.entry().sheetH);
}

TEST_P(CharacterSheet, EveryFrameASequenceNamesIsDrawn) {
  const Sheet& s = sheet(GetParam());
  ASSERT_TRUE(s.error().empty()) << s.error();
  // A figure fills a good part of its frame, not a stray pixel or two.
  const int minimum = s.entry().frameW * s.entry().frameH / 60;
  for (const auto& q : s.entry().sequences)
    for (int f : distinct(q)) EXPECT_GE(s.opaqueCount(f), minimum) << q.name << " shows frame " << f << ", which is (nearly) empty";
}

// The dialogue box switches a speaker to its talk sequence: the mouth must move.
TEST_P(CharacterSheet, TalkSequencesMoveTheMouth) {
  const Sheet& s = sheet(GetParam());
  ASSERT_TRUE(s.error().empty()) << s.error();
  for (const auto& q : s.entry().sequences) {
    if (!isTalk(q.name)) continue;
    auto fr = distinct(q);
    bool moves = false;
    for (int a : fr)
      for (int b : fr) moves = moves || (a < b && s.differ(a, b));
    EXPECT_TRUE(moves) << q.name << " shows one still picture";
  }
}

// A frame that a talk sequence adds to its family's stay sequence is a new picture (an open
// mouth), not a copy of a stay frame: the speaker visibly starts talking. (Where the catalogue
// gives talk only frames of stay, as Anacleto's mumbling idle, there is nothing to add.)
TEST_P(CharacterSheet, TalkingLooksDifferentFromStaying) {
  const Sheet& s = sheet(GetParam());
  ASSERT_TRUE(s.error().empty()) << s.error();
  for (const auto& q : s.entry().sequences) {
    if (!isTalk(q.name)) continue;
    std::string stayName;
    if (q.name == "talkBlind") stayName = "stayBlind";
    else if (q.name == "talkLight") stayName = "stayLight";
    else if (q.name == "talkSit") stayName = "sit";
    else stayName = q.name.substr(0, q.name.size() - 4) + "stay";
    const Sequence* stay = s.entry().find(stayName);
    if (!stay) continue;  // families without a stay sequence keep whatever they show
    auto st = distinct(*stay);
    for (int t : distinct(q)) {
      if (st.count(t)) continue;
      for (int f : st) EXPECT_TRUE(s.differ(t, f)) << q.name << ": frame " << t << " looks like " << stayName << "'s frame " << f;
    }
  }
}

// Walk cycles read as walking: across a cycle of three or more pictures the feet move, and the
// soles stay on the frame's floor (no frame floats or sinks by more than the bob of a step).
TEST_P(CharacterSheet, WalkCyclesMoveTheLegs) {
  const Sheet& s = sheet(GetParam());
  ASSERT_TRUE(s.error().empty()) << s.error();
  const int h = s.entry().frameH;
  for (const auto& q : s.entry().sequences) {
    if (q.name.find("walk") == std::string::npos && q.name != "run") continue;
    auto fr = distinct(q);
    if (fr.size() < 3) continue;  // single poses ("walk" 3 of the wolf) and stay-like families
    std::vector<int> v(fr.begin(), fr.end());
    bool feetMove = false;
    for (size_t i = 0; i < v.size(); ++i)
      for (size_t j = i + 1; j < v.size(); ++j) feetMove = feetMove || s.differ(v[i], v[j], h * 2 / 3, h);
    EXPECT_TRUE(feetMove) << q.name << ": the legs do not move";
    int lo = h, hi = -1;
    for (int f : v) {
      int r = s.lowestRow(f);
      lo = std::min(lo, r);
      hi = std::max(hi, r);
    }
    EXPECT_LE(hi - lo, 4) << q.name << ": the soles jump between frames";
  }
}

// Idle loops that name more than one frame show more than one picture (a blink, a breath).
TEST_P(CharacterSheet, IdleLoopsAreNotFrozen) {
  const Sheet& s = sheet(GetParam());
  ASSERT_TRUE(s.error().empty()) << s.error();
  for (const auto& q : s.entry().sequences) {
    if (!endsWith(q.name, "stay") && q.name != "off" && q.name != "sit") continue;
    auto fr = distinct(q);
    if (fr.size() < 2) continue;
    std::vector<int> v(fr.begin(), fr.end());
    bool changes = false;
    for (size_t i = 1; i < v.size(); ++i) changes = changes || s.differ(v[0], v[i]);
    EXPECT_TRUE(changes) << q.name << " never changes";
  }
}

std::vector<std::string> sheetNames() {
  std::vector<std::string> out;
  for (const auto& s : table()) out.push_back(s.name);
  return out;
}

INSTANTIATE_TEST_SUITE_P(All, CharacterSheet, ::testing::ValuesIn(sheetNames()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// The friends as boys and as grown-ups (and in close-up) wear the same colours, so that the
// player knows them at a glance in every chapter.
TEST(CharacterSheets, GrownUpsKeepTheirChildhoodColours) {
  struct Family {
    const char* what;
    uint32_t rgb;  // 0xBBGGRR as stored
    std::vector<const char*> sheets;
  };
  auto bgr = [](uint32_t hex) { return ((hex & 0xff) << 16) | (hex & 0xff00) | ((hex >> 16) & 0xff); };
  const Family families[] = {
      {"Junior's hair", bgr(0x7a4424), {"detectiveJr", "jrhole", "detectiveJrOld"}},
      {"Junior's orange", bgr(0xf08c1e), {"detectiveJr", "jrhole", "detectiveJrOld", "nonno"}},
      {"Timmy's ginger", bgr(0xd8641e), {"timmy", "timmyOld", "timmyFace"}},
      {"Timmy's green", bgr(0x1fa848), {"timmy", "timmyOld", "timmyFace", "nonno"}},
      {"Tony's red", bgr(0xd82424), {"tony", "tonya", "nonno"}},
      {"Tony's curls", bgr(0x241614), {"tony", "tonya"}},
      {"Tommy's yellow", bgr(0xe0c81c), {"tommy", "tommyVeg", "tommystar", "nonno"}},
      {"Tommy's hair", bgr(0x3a2a20), {"tommy", "tommyVeg", "tommystar"}},
  };
  for (const auto& f : families)
    for (const char* name : f.sheets) {
      const Sheet& s = sheet(name);
      ASSERT_TRUE(s.error().empty()) << s.error();
      EXPECT_TRUE(s.hasColour(f.rgb)) << name << " lacks " << f.what;
    }
}

}  // namespace
