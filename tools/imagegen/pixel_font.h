// A 5 x 7 pixel alphabet for the few words our art carries (the title, the banner, the contact
// sheets' labels). Upper-case letters, digits and a little punctuation; lower case draws as upper.
#pragma once

#include <string_view>

#include "tools/imagegen/canvas.h"

namespace imagegen {

// Pixel (gx, gy) of glyph ch, gx 0..4, gy 0..6; unknown characters draw as a blank.
bool glyphPixel(char ch, int gx, int gy);
// Width in pixels of text at scale k (6 * k per character, less the last gap).
int textWidth(std::string_view text, int k = 1);
// Draws text with its top-left at (x, y), each font pixel a k x k block.
void drawText(Canvas& c, std::string_view text, int x, int y, Rgba color, int k = 1);

}  // namespace imagegen
