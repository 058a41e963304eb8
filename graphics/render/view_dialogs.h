// What the view dialogs of the graphics program decide, apart from their
// controls: the limits of the view angles, the rotation step and the colour
// range, the grid-line lists of the section and cut-out choices, the pair
// rule of the cut-out, the value range of a section and the small axis
// sketch of the cut-out dialog. The dialogs in graphics/ read their boxes
// and call these; nothing here touches a control.
#pragma once

#include <cstdint>

#include "graphics/render/draw3d.h"
#include "graphics/render/task_model.h"
#include "graphics/render/view_state.h"
#include "platform/core/drawlist.h"

namespace kv::graphics {

// The azimuth and zenith the view-angle dialog takes from its boxes: each
// within 0 … 360, and in the region view (0) the azimuth within 180 … 270
// and the zenith within 90 … 180. Sets `state.azimuth` and `state.zenith`.
void TakeViewAngles(ViewState& state, float azimuth, float zenith);

// The rotation step within 1 … 50 degrees.
float ClampRotationStep(float step);

// Number of grid lines along the axis that a section plane cuts: Y for
// plane 1 (parallel to XZ), X for plane 2 (YZ), Z for plane 3 (XY); 0 for
// any other plane.
int32_t SectionAxisCount(const GraphicsTask& task, int32_t plane);

// The 0-based entry of a list of `count` grid lines that shows `axis`: its
// own entry when it lies in the list, else the last entry (a plane switch to
// an axis with fewer lines), or the first for an axis below 1; -1 for an
// empty list.
int32_t SectionListIndex(int32_t count, int32_t axis);

// The range of the node values in the section of `plane` through grid line
// `axis` (walked through SectionNodeNumber), from a maximum of −1000 and a
// minimum of 1000; a plane other than 1 … 3 looks at no node and keeps them.
struct ValueRange {
    float min = 1000.0f, max = -1000.0f;
};
ValueRange SectionValueRange(const GraphicsTask& task, int32_t plane, int32_t axis);

// One pair of the cut-out as chosen in its two lists (first = position of
// the first list + 1, second = position of the second + 2). A pair whose
// first line is not below its second falls back to the pair the dialog
// opened with; so does a pair without a selection (an axis of one grid line
// has empty lists).
struct CutPair {
    int32_t first = 1, second = 1;
    bool reverted = false;  // the opening pair was taken instead
};
CutPair TakeCutPair(int32_t first, int32_t second, int32_t openingFirst, int32_t openingSecond);

// The axis sketch of the cut-out dialog: the nodes projected by the view's
// angles (π taken as 3.14), fitted into 1000 × 1000 units less a margin of
// 100 and shifted by the pans; the three axis lines from the origin to the
// coordinates of the last node (the far corner of the grid).
struct CutSketch {
    PreviewProjection projection;
    PreviewAxisEnds ends;
};
CutSketch MakeCutSketch(const GraphicsTask& task, const ViewState& state);

// Axis marked in the sketch: 1 Y, 2 X, 3 Z.
inline constexpr int kSketchAxisY = 1, kSketchAxisX = 2, kSketchAxisZ = 3;
// The sketch drawn into a picture of widthTwips × heightTwips, the marked
// axis two pixels wide in light red, the others one pixel in black.
plat::DrawList DrawCutSketch(const GraphicsTask& task, const ViewState& state, int markedAxis,
                             double widthTwips, double heightTwips);

// The colour range the range dialog accepts: upper above lower by 1 or more.
bool ColourRangeValid(float lower, float upper);

}  // namespace kv::graphics

namespace kv::graphics {

// The fixed artwork of the dialogs, drawn into pictures of w × h twips.
// The display-ratio dialog's sketch: a grey rectangle with a horizontal
// dimension line labelled "X" under it and a vertical one labelled "Y"
// beside it.
plat::DrawList RatioSketch(double w, double h);
// Ten colour bands from the top, for the temperature or the humidity range.
plat::DrawList RangeBandsPicture(bool temperature, double w, double h);
// The sample line beside isotherm row 1 … 8, across the middle of the
// picture: rows 1–4 three pixels solid in red, blue, green (0, 192, 0) and
// magenta (192, 0, 192); rows 5–8 one pixel, red solid, blue dashed, dark
// green (0, 128, 0) dotted, magenta dash-dot.
plat::DrawList IsothermSampleLine(int row, double w, double h);

}  // namespace kv::graphics
