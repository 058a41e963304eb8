// The material legend of the graphics program: which materials it lists and
// its drawing as a display list, laid out in the legend picture's scale
// (1000 units high, 500 units per column of entries).
//
// One entry per colour group of the model: materials whose elements the
// pictures colour alike (the same MergedMaterial) share the entry of the
// first of them, and so do all materials that no element uses. Material
// numbers that merely share a colour of the colour table keep entries of
// their own, so no material's λ and μ go missing.
//
// Columns: entries 1–24 fill rows 3–26 of column 1, entries 25–49,
// 50–74 and 75–99 rows 2–26 of columns 2, 3 and 4, each of those with a
// separator line at its left. Further entries are not drawn (the window
// then shows its note).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "graphics/render/task_model.h"
#include "platform/core/drawlist.h"

namespace kv::graphics {

struct MaterialLegendEntry {
    int16_t material = 0;        // the material whose λ and μ it shows
    int16_t colourMaterial = 0;  // MergedMaterial of it (0: no element)
    plat::DrawColour colour;
    float lambda = 0, mi = 0;
};

// The entries in material order.
std::vector<MaterialLegendEntry> MaterialLegendEntries(const GraphicsTask& task);

inline constexpr size_t kLegendDrawnEntries = 99;
inline constexpr double kLegendScaleHeight = 1000;
inline constexpr double kLegendFontPoints = 8;

// How wide the legend window and its picture are for E entries: up to 24
// the designed width (windowWidth 0), then 8850, 12945 and 17040 twips for
// two, three and four columns; the picture's scale width is 500 per column.
struct MaterialLegendSize {
    int columns = 1;
    double windowWidth = 0;  // twips; 0 keeps the designed width
    double scaleWidth = 500;
};
MaterialLegendSize MaterialLegendSizing(size_t entries);

// Column (1..4) and row of the k-th entry (from 1); nothing beyond the 99th.
struct LegendSlot {
    int column = 1, row = 3;
};
std::optional<LegendSlot> MaterialLegendSlot(size_t k);

struct MaterialLegendDrawing {
    plat::DrawList list;  // in twips of the picture's inner area
    bool allDrawn = true; // false: an entry did not fit (show the note)
};

// The heading in bold at (10, 0.3 h), then per entry its colour box from
// y = (r − 1) · 35.8 + 45 to + 65 and its texts "LambdaX = ###0.000 W/mK"
// and "MiX = #########0.0" with their tops at y = r · h, h the height of
// text in the 8-point font; all in scale units of a picture of
// `scaleWidth` × 1000 units over pictureWidth × pictureHeight twips.
MaterialLegendDrawing DrawMaterialLegend(const std::vector<MaterialLegendEntry>& entries,
                                         double scaleWidth, double pictureWidthTwips,
                                         double pictureHeightTwips, const plat::TextMetrics& metrics,
                                         std::string_view heading, char decimalSeparator);

}  // namespace kv::graphics
