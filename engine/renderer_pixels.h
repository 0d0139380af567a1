// The software renderer's own pixel work, where SDL's general blitters are slow: copies with a
// tint and alpha multiplied in, and textured quads turned by any angle (or skewed) drawn straight
// onto the canvas surface in one pass.
//
// Sources are 32-bit surfaces in R, G, B, A memory order (SDL_PIXELFORMAT_RGBA32, as textures
// load) or in the canvas order (SDL_PIXELFORMAT_ARGB8888); the canvas is ARGB8888. Colours are
// straight (not premultiplied) and mixed with the same integer steps as SDL's blitters, so a pixel
// drawn here matches one SDL draws with the same modulation.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/types.h"

namespace engine::pixels {

// x / 255 rounded down, for x in 0 .. 255 * 255.
constexpr uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// Whether a surface can be read by the functions below (32 bits, R G B A or A R G B order).
bool readable(const SDL_Surface* s);

// Whether every pixel of a readable surface has alpha 255 (false when it is not readable).
bool opaque(const SDL_Surface* s);

// A copy of src in the canvas order with the modulation multiplied in (each channel c becomes
// c * m / 255, as SDL's modulating blitters do); nullptr when src is not readable.
SDL_Surface* modulatedCopy(const SDL_Surface* src, SDL_Color mod);

// The part srcRect of src scaled to w x h as SDL's software renderer scales it (nearest texel),
// in the canvas order with the modulation multiplied in; nullptr when src is not readable.
SDL_Surface* scaledCopy(const SDL_Surface* src, const SDL_Rect& srcRect, int w, int h, SDL_Color mod);

// src converted to the canvas order (a new surface; nullptr on failure).
SDL_Surface* canvasCopy(const SDL_Surface* src);

// Draws the texels srcRect of src onto target, nearest-neighbour, through texelToTarget (texel
// coordinates to target pixels), modulated by mod and blended over what is there ("blend" mode).
// A target pixel is drawn when its centre maps inside srcRect; only pixels inside clip change.
void drawAffine(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* src, const SDL_Rect& srcRect,
                const Affine& texelToTarget, SDL_Color mod);

}  // namespace engine::pixels
