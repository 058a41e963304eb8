// The colours of the result pictures: the 30 temperature bands (magenta over
// blue, cyan, green and yellow to red) and the 10 relative-humidity bands
// (light to dark blue), band 1 taking the lowest values; the legends and the
// drawing routines use the same two tables. Also the pens of the eight
// isotherm slots, shared by the 3D faces, the sections and the legends.
#pragma once

#include <cstdint>

#include "platform/core/drawlist.h"

namespace kv::graphics {

inline constexpr int kTemperatureBands = 30;
inline constexpr int kHumidityBands = 10;

// Band k (1..30); any other k gives black.
plat::DrawColour TemperaturePalette(int k);
// Band k (1..10); any other k gives black.
plat::DrawColour HumidityPalette(int k);

// An isotherm value slot that holds nothing.
inline constexpr float kEmptyIsotherm = -3000.0f;

struct IsolinePen {
    plat::PenStyle style = plat::PenStyle::Solid;
    int width = 1;  // pixels
    plat::DrawColour colour;
};
// The pen of slot s (1..8): four thick solid pens, then four thin ones, the
// last three dotted, dash-dot and dash-dot-dot.
IsolinePen IsolinePenOfSlot(int slot);

}  // namespace kv::graphics
