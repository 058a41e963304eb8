// The small picture of a stored detail (the catalogue's tiles, the dialog
// that adds a detail and the one that opens it as a task): the brick net of
// its solver input seen from a fixed direction above the side of positive
// X, Y and Z, every brick that carries a material showing its +X, +Y and top
// faces filled in its material's colour and outlined in black, in brick
// order with no depth sorting (a later brick paints over an earlier one).
//
// Unlike the task panel's picture, the fit takes every node of the net, so
// bricks without a material still count for the size. Plain geometry over
// the scheme model, no widgets.
#pragma once

#include "common/trn/scheme_model.h"
#include "platform/core/drawlist.h"

namespace kv {

// The fixed view: azimuth 225° and polar angle 135°, in radians with π taken
// as 3.14, every coefficient a Single. A point projects to
// px = s·X + m·Y and py = u1·X + u2·Y + u3·Z; (c1, c2, c3) is the view
// vector, and a face is turned to the viewer when its outward normal makes
// a non-positive product with it.
struct PreviewView {
    float c1 = 0, c2 = 0, c3 = 0;
    float s = 0, m = 0;
    float u1 = 0, u2 = 0, u3 = 0;
    PreviewView();
    float Px(float x, float y) const;
    float Py(float x, float y, float z) const;
};

// The fit of the projected nodes into a 1000 × 1000 user square with a
// margin of at least 50: the scale k, the offsets that centre the net in
// the direction that does not limit k, and the shifts of a negative
// minimum to 0. A net whose projection has no extent in either direction
// (no nodes, or a single point) is not drawable; one with extent in one
// direction only is fitted by that direction.
struct PreviewFit {
    bool drawable = false;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    float k = 0;
    float offX = 0, offY = 0;
    float shiftX = 0, shiftY = 0;
};
PreviewFit FitDetailPreview(const trn::SchemeModel& model, const PreviewView& view);

// The faces as polygons in whole twips of a picture whose inner area is
// w × h twips, measured back from the right and the bottom edge (a larger px
// lies further left, a larger py higher). Bricks of material 0 are skipped,
// and so is a face that has collapsed to a line or a point. An unloaded
// model, or one that cannot be fitted, gives an empty list.
plat::DrawList DetailPreviewPolygons(const trn::SchemeModel& model, double wTwips, double hTwips);

}  // namespace kv
