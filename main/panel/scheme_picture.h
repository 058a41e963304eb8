// The small axonometric picture of a task's brick model: always seen from
// above, from the side of positive X, Y and Z (X to the lower left, Y to the
// lower right, Z up). Each element with a material shows the faces turned
// to the viewer, filled with its material's colour and outlined in black,
// in element order with no depth sorting (later elements paint over earlier
// ones). Plain geometry, no widgets.
#pragma once

#include "common/trn/scheme_model.h"
#include "platform/core/drawlist.h"

namespace kv {

// The fixed view: azimuth 225° and zenith 135°, turned into radians with
// π taken as 3.14, in single precision.
struct SchemeView {
    float a = 0, b = 0;            // radians
    double sa = 0, ca = 0, sb = 0, cb = 0;
    SchemeView();
    // Screen coordinates of a point (m) before scaling.
    float U(float x, float y) const;
    float V(float x, float y, float z) const;
};

// The scale that fits the model into a 1000 × 1000 user square with a
// margin of 50 on every side, keeping its proportions, and the offsets and
// shifts that centre it. Only elements with a material count.
struct SchemeFit {
    bool drawable = false;  // false: nothing with a material, or a flat extent
    float umin = 0, umax = 0, vmin = 0, vmax = 0;
    float s = 0;            // user units per metre
    float ou = 0, ov = 0;   // offsets centring the model
    float su = 0, sv = 0;   // shifts moving the extent's minimum to 0
};
SchemeFit FitScheme(const trn::SchemeModel& model, const SchemeView& view);

// The faces of every element as polygons in twips of a picture whose inner
// area is w2 × h2 twips (mirrored in x and y from the u, v plane). Faces
// whose normal has no length are skipped; an unloaded model or one that
// cannot be fitted gives an empty list.
plat::DrawList SchemePolygons(const trn::SchemeModel& model, double w2Twips, double h2Twips);

}  // namespace kv
