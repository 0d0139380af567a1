// The parametric character builder.
//
// Every character sheet is described by a readable text file under
// assets/img/characters/<sheet>.txt: the character's look (build, height, head, hair,
// clothes, colours, accessories), optional variants of that look (a disguise, an older
// self, another person sharing the sheet) and, for every frame of the sheet, the pose it
// shows (standing, a walking step, talking, sitting, riding a bike, ...) with its face.
// The builder turns a look and a pose into pixels; the sheet's grid and the sequences
// that name its frames come from assets/img/characters/sequences.txt.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/imagegen/characters_raster.h"
#include "tools/imagegen/characters_sequences.h"

namespace imagegen::characters {

// The look of one character (or of one variant of it).
struct Look {
  std::string kind = "human";  // human | beast | portrait
  bool faceRight = false;      // the sheet shows the character facing right

  // Proportions, in pixels. A build sets them all from the height; any can be overridden.
  std::string build = "adult";  // child | adult | elder | heavy | toddler
  float height = 70;            // sole to the top of the skull
  float headW = 0, headH = 0;   // 0: from the build
  std::string headShape = "round";  // round | long | square | jowly | narrow | egg
  float torsoW = 0, hipW = 0;
  float belly = 0, bust = 0;    // forward bulges of the belly and the chest
  float hunch = 0;              // head and shoulders pushed forward (age)
  float legW = 0, armW = 0;
  float legLen = 0, armLen = 0, torsoLen = 0, neck = -1;
  float offsetX = 0;            // the figure's x from the frame's centre
  float groundGap = 1;          // empty rows below the soles
  float hipY = 0;               // for figures without legs (busts): the hip's y; 0 = none
  float pixel = 2;              // close-ups: the size of an art pixel in the picture
  float fit = 0;                // close-ups: drawn in a fit x fit box at the frame's centre (0: the frame)

  // Colours.
  Rgba skin = rgb(0xf1c27d), hair = rgb(0x5a3820), eye = rgb(0x20141a);
  Rgba top = rgb(0x808080), top2 = rgb(0xe8e8e8), bottom = rgb(0x404860), shoes = rgb(0x2a2020);
  Rgba socks{};  // unset: no socks drawn
  Rgba lips{};   // unset: a dark tone of the skin
  std::string hairStyle = "short";  // short | quiff | bowl | curly | spiky | messy | bald | fringe |
                                    // bun | long | ponytail | bob | perm | dreads | buzz | wild | slick
  std::string topStyle = "tshirt";  // tshirt | sweater | hoodie | shirt | jacket | coat | trench |
                                    // longcoat | labcoat | robe | dress | habit | suit | vest |
                                    // overalls | gown | smock | cardigan | tunic | pyjama
  std::string bottomStyle = "trousers";  // trousers | shorts | skirt | longskirt | none

  // Accessories, by name, each with up to two colours.
  struct Wear {
    std::string name;
    Rgba c1{}, c2{};
  };
  std::vector<Wear> wear;
  const Wear* find(const std::string& name) const;
  bool has(const std::string& name) const { return find(name) != nullptr; }

  // Beasts: the four-legged animals.
  float bodyLen = 40, bodyH = 14, legH = 14;
  Rgba fur = rgb(0x808080), fur2 = rgb(0xc0c0c0);
};

// The pose and face of one frame, as the description file names them.
struct FramePose {
  int frame = 0;
  std::string pose = "stand";  // see the list in characters_figure.cpp
  std::string phase;           // a | b | mid | 1..4 (walk steps, pedal strokes, ...)
  std::map<std::string, std::string> keys;  // eyes=closed mouth=open hold=bottle variant=nurse ...
  std::string get(const std::string& k, const std::string& def = "") const {
    auto it = keys.find(k);
    return it == keys.end() ? def : it->second;
  }
};

struct Description {
  std::string sheet;
  Look look;                                  // the base look
  std::map<std::string, Look> variants;       // complete looks, each the base with its changes
  std::vector<FramePose> frames;              // one per frame of the sheet, in any order
  std::string note;                           // the first comment lines: who this is
};

// Reads a description; false with *error on a malformed line.
bool parseDescription(const std::string& text, Description& out, std::string* error);
bool loadDescription(const std::string& path, Description& out, std::string* error);

// Draws one frame (frameW x frameH).
Canvas drawFrame(const Description& d, const FramePose& f, int frameW, int frameH);

// Draws a whole sheet at its grid; frames without a description stay empty.
Canvas drawSheet(const Description& d, const SheetEntry& entry);

// Parts of the figure renderer used by the other drawing files.
namespace detail {
Canvas drawHuman(const Look& look, const FramePose& f, int w, int h);
Canvas drawBeast(const Look& look, const FramePose& f, int w, int h);
Canvas drawPortrait(const Look& look, const FramePose& f, int w, int h);
// A close-up at its art grid (w x h art pixels, not magnified): for pictures that compose one
// with more pixel art before magnifying the whole (Tony bound to his chair, Anacleto peeking).
Canvas drawPortraitArt(const Look& look, const FramePose& f, int w, int h);
}  // namespace detail

}  // namespace imagegen::characters
