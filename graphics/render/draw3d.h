// The 3D views as display lists in twips: the regions (kind 1), the boundary
// conditions (kind 2), the isotherms (kind 3) and the colour fields (kind 4).
//
// Painter's order is what the picture shows, so the list holds the
// primitives in the order they are painted: the outline of the cut-away
// model (when shown), the faces of every element of the cut-out in element
// order, then for kinds 2 to 4 the surface quads farthest first (a stable
// order by falling mean depth: quads of equal depth keep their list order),
// each face's bands from the lowest values to the highest and its isolines
// from slot 1 to 8. Only faces turned to the viewer (t > 0) are filled or
// outlined; a face of no area is not drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/render/faces.h"
#include "graphics/render/projection.h"
#include "graphics/render/task_model.h"
#include "graphics/render/view_state.h"
#include "platform/core/drawlist.h"

namespace kv::graphics {

inline constexpr int kDrawRegions = 1;
inline constexpr int kDrawConditions = 2;
inline constexpr int kDrawIsolines = 3;
inline constexpr int kDrawColourField = 4;

// The colour of a material number (the shared table of the model pictures).
plat::DrawColour MaterialColor(int16_t material);

// What one drawing worked out, for the callers that map points afterwards
// and for tests.
struct Draw3DResult {
    ScreenMap map;
    QuadList quads;
    size_t elementQuadCount = 0;  // quads that are element faces (the first ones)
};

// Draws the cut-out of the model by the view angles, fitted to the viewport
// with the zoom and the pans. The angles are brought into 0..360 and stored
// back into `state`. rangeMax, rangeMin and humidityFlag (-1 humidity, 0
// temperature) are for kind 4; kind 3 draws the isotherm values of `state`.
Draw3DResult Draw3D(const GraphicsTask& task, ViewState& state, const Viewport& viewport,
                    const DrawOptions& options, int kind, float rangeMax, float rangeMin,
                    int16_t humidityFlag, plat::DrawList& out);

enum class FaceStyle {
    Filled,   // kind 1: solid fill, black edges
    Outline,  // kinds 2 to 4 and filtered elements: black edges only
    CutAway,  // the outline pass: faces turned away in (230, 230, 230) too
};
// Draws the faces of one element. In the CutAway style a face turned away
// sets the pen to (230, 230, 230) for the element's later faces as well.
void DrawElementFaces(const FaceList& faces, const ScreenMap& map, plat::DrawColour fill,
                      FaceStyle style, plat::DrawList& out);

// Quad indices in painting order: falling mean depth, equal depths in list
// order (a stable sort, n log n).
std::vector<uint32_t> QuadDepthOrder(const GraphicsTask& task, const QuadList& quads,
                                     const ScreenMap& map);

// Kind 2: element-face quads in (220, 220, 220) with dotted edges, patch
// cells in (250, 150, 150) above 0 °C and (150, 150, 250) otherwise.
void DrawConditionQuads(const GraphicsTask& task, const QuadList& quads, size_t elementQuadCount,
                        const ScreenMap& map, plat::DrawList& out);

// Kind 4: every quad split into 32 (temperature) or 12 (humidity) bands, the
// in-range ones in the palette, below the range white, above it white
// (humidity) or (240, 80, 80) (temperature); grey (128, 128, 128) edges.
void DrawColourField(const GraphicsTask& task, const QuadList& quads, const ScreenMap& map,
                     float rangeMax, float rangeMin, int16_t humidityFlag, plat::DrawList& out);

// Kind 3: every quad in (240, 240, 240) edged (190, 190, 190), with the
// segment of each used isotherm slot across it (no range test).
void DrawIsolines3D(const GraphicsTask& task, const QuadList& quads, const ScreenMap& map,
                    const std::array<float, 8>& isothermValues, plat::DrawList& out);

// The three axis lines of the cut-out dialog's small picture. Points 0..2
// start and 3..5 end axes 1..3 (Y, X, Z); the fit and the horizontal and
// vertical rows are the dialog's own; W × H its user scale and the picture
// widthTwips × heightTwips. The highlighted axis (1 Y, 2 X, 3 Z) is drawn
// two pixels wide in light red, the others one pixel in black.
struct PreviewProjection {
    float offsetX = 0, offsetY = 0, scale = 0, shiftX = 0, shiftY = 0;
    float hY = 0, hX = 0, vY = 0, vX = 0, vZ = 0;
    float scaleHeight = 0, scaleWidth = 0;
};
struct PreviewAxisEnds {
    std::array<float, 6> y{}, x{}, z{};
};
void DrawSectionPreview(const PreviewProjection& p, const PreviewAxisEnds& ends,
                        double widthTwips, double heightTwips, int highlight,
                        plat::DrawList& out);

}  // namespace kv::graphics
