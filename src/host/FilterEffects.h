#pragma once
// The pixel work of display filters: glow, drop shadow, colour matrix and blur, applied in place
// to an image of an object drawn in device pixels (premultiplied ARGB32, as cairo keeps it).
//
// Sizes follow the filter model the game's art was made for: a blur of b pixels is a box b
// pixels wide (fractional edges weighted), run `quality` times; a glow's or shadow's alpha is
// the blurred alpha times `strength`, capped at 1, times the filter's alpha. Outer effects lie
// behind the object, inner ones on it (inside its alpha). Knockout keeps only the effect.
#include <cairo.h>

#include "host/Filter.h"

namespace host::effects {

// How far a filter can reach beyond the object's own pixels, in device pixels.
struct Spread {
    double left = 0, top = 0, right = 0, bottom = 0;
};
Spread spread(const Filter& filter, double scaleX, double scaleY);

// How far from a pixel the pixels can lie that the filter's result there depends on, in
// device pixels: a result changes only within this reach of a changed pixel.
Spread reach(const Filter& filter, double scaleX, double scaleY);

// Whether the filter's result on an image grown by clear pixels is its result on the image,
// grown by clear pixels (a colour matrix that gives clear pixels colour is not).
bool keepsClearClear(const Filter& filter);

// Applies one filter in place. scaleX/scaleY: device pixels per stage pixel (blur sizes and
// distances are in stage pixels). The image must have room for the spread on every side.
void apply(cairo_surface_t* image, const Filter& filter, double scaleX, double scaleY);

// The same on the part of the image x, y, w, h (clipped to it) as if it were the whole image:
// its results lie within the part, and those farther than the reach from the part's edges
// inside the image are those of the whole image.
struct Part {
    int x = 0, y = 0, w = 0, h = 0;
};
void apply(cairo_surface_t* image, const Filter& filter, double scaleX, double scaleY,
           const Part& part);

}  // namespace host::effects
