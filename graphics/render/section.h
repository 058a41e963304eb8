// The 2D sections: the nodes and cells of one plane of the grid, their
// numbering, the fit into the picture, the element grid and the material
// borders, and the colour bands and isolines painted cell by cell.
//
// Plane 1 is parallel to XZ through Y grid line `axis` (rows along X, nodes
// along Z in a row), plane 2 parallel to YZ through an X grid line (rows
// along Y, nodes along Z), plane 3 parallel to XY through a Z grid line (rows
// along X, nodes along Y). Section node n lies in row ⌈n / npr⌉; cell m of a
// row has corners C1 = col + npr·(row − 1), C2 = C1 + npr, C3 = C1 + npr + 1,
// C4 = C1 + 1, and takes the material of the element beside the plane (the
// one below it when the plane is the last grid line). Only cells with a
// material are drawn.
//
// A node with plot coordinates (px, py), its in-plane coordinates times the
// section scale, is drawn at (W − 50 − px, H − 50 − py) in user units of the
// viewport (origin 50 units in from the right and bottom edges), given in
// the list in twips. The plot arrays are sized by the section, so any plane
// the section dialogs offer can be drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/render/projection.h"
#include "graphics/render/task_model.h"
#include "graphics/render/view_state.h"
#include "platform/core/drawlist.h"

namespace kv::graphics {

struct SectionLayout {
    int32_t plane = 0, axis = 0;
    int32_t nodesPerRow = 0, rows = 0;  // npr and rows of nodes
    int32_t cellsPerRow = 0, cellRows = 0;
    bool valid() const { return plane >= 1 && plane <= 3 && nodesPerRow > 0 && rows > 0; }
    int32_t NodeCount() const { return valid() ? nodesPerRow * rows : 0; }
    int32_t CellCount() const { return valid() ? cellsPerRow * cellRows : 0; }
};
// The layout of plane 1..3 through grid line `axis`; any other plane has no
// nodes and no cells.
SectionLayout MakeSectionLayout(const GraphicsTask& task, int32_t plane, int32_t axis);

// Element number of the element whose lowest corner is grid point (i, j, k).
int32_t ElementNumber(const GraphicsTask& task, int32_t i, int32_t j, int32_t k);
// Node number of section node n (1..npr·rows).
int32_t SectionNodeNumber(const GraphicsTask& task, int32_t plane, int32_t axis, int32_t n);
// Element number of section cell m (1..cpr·cell rows).
int32_t SectionElementNumber(const GraphicsTask& task, int32_t plane, int32_t axis, int32_t m);
// True when the elements of cells m1 and m2 have different materials.
bool MaterialsDiffer(const GraphicsTask& task, int32_t plane, int32_t axis, int32_t m1, int32_t m2);

struct SectionPlot {
    std::vector<float> x, y;  // per section node: row-axis and in-row-axis coordinate × scale
    float scale = 0;
};

// Fits the current section (state.sectionPlane/sectionAxis) into the
// viewport less 100 units each way with one scale on both axes, fills the
// plot coordinates and draws the element grid (dotted light grey, when
// options.showElements) and then the material borders (black). Returns the
// scale; a plane other than 1..3 draws nothing and returns `previousScale`.
float PrepareSection(const GraphicsTask& task, const ViewState& state, const Viewport& viewport,
                     const DrawOptions& options, float previousScale, SectionPlot& plot,
                     plat::DrawList& out);

// The node of the current section nearest to (x, y) of the section plane in
// metres; of equally near nodes the first; 0 when none is nearer than 1000.
int32_t NearestSectionNode(const GraphicsTask& task, const ViewState& state, double x, double y);

// The temperature (30 bands) and humidity (10 bands) fields of the current
// section between state.rangeMin and state.rangeMax: grid and borders,
// every cell with a material band by band from the lowest values (no
// outline; values outside the range unpainted), grid and borders again on
// top. Sets state.sectionScaleX/Y.
void DrawTemperatureBands2D(const GraphicsTask& task, ViewState& state, const Viewport& viewport,
                            const DrawOptions& options, plat::DrawList& out);
void DrawHumidityBands2D(const GraphicsTask& task, ViewState& state, const Viewport& viewport,
                         const DrawOptions& options, plat::DrawList& out);

// Grid and borders, then for slots 1 to 8 whose value lies in
// [state.rangeMin, state.rangeMax] the isoline through every cell with a
// material, in the slot's pen. Sets state.sectionScaleX/Y.
void DrawIsolines2D(const GraphicsTask& task, ViewState& state, const Viewport& viewport,
                    const DrawOptions& options, plat::DrawList& out);

}  // namespace kv::graphics
