// The parallel projection of the 3D views and the fit of the model into the
// picture. Angles are in degrees, turned into radians with π taken as 3.14;
// the coefficients are computed in double and kept as singles.
//
// Model point P = (X, Y, Z): x' = hX·X + hY·Y, y' = vX·X + vY·Y + vZ·Z, and the
// depth dX·X + dY·Y + dZ·Z grows away from the viewer. In the picture
// u = (x' + shiftX)·scale + offsetX and w = (y' + shiftY)·scale + offsetY in
// user units, then both are mirrored: screen x = Wt − u·Wt/W, screen y =
// Ht − w·Ht/H in twips, where Wt × Ht is the picture in twips and W × H its
// user scale (1000 × 1000·DisplayRatio).
#pragma once

#include <cstdint>

#include "graphics/render/bands.h"
#include "graphics/render/task_model.h"
#include "platform/core/drawlist.h"

namespace kv::graphics {

// The picture a drawing goes to: its inner area in twips and its user scale.
struct Viewport {
    double widthTwips = 0, heightTwips = 0;  // Wt, Ht
    float scaleWidth = 1000, scaleHeight = 1000;  // W, H
};
// The views' scale: 1000 units across and DisplayRatio × 1000 down.
Viewport MakeViewport(double widthTwips, double heightTwips, float displayRatio);

// What the drawings read of the main window beyond the view state.
struct DrawOptions {
    bool showElements = false;        // mnuPrvky checked: element grid, filtered elements
    bool regionFilterActive = false;  // the region filter chooses one conductivity
    float selectedLambda = 0;         // that conductivity
};

struct ViewParams {
    float hY = 0, hX = 0, hZ = 0;  // horizontal row
    float vY = 0, vX = 0, vZ = 0;  // vertical row
    float dY = 0, dX = 0, dZ = 0;  // depth row
    float scaleWidth = 0, scaleHeight = 0;  // W, H when the drawing started
};
ViewParams MakeViewParams(float azimuth, float zenith, float scaleWidth, float scaleHeight);

// Brings an angle into 0..360 once: above 360 less 360, then below 0 plus 360.
float NormaliseAngle(float degrees);

struct ViewFit {
    float scale = 0;                 // user units per metre
    float offsetX = 0, offsetY = 0;  // user units
    float shiftX = 0, shiftY = 0;    // metres
};
// Fits every element with a material (whatever the cut-out) into W × H less a
// margin of 50 on every side, zoomed about the centre and panned. The
// projected box always starts at 0, so the model is centred whatever the
// sign of its minimum.
ViewFit FitView(const GraphicsTask& task, const ViewParams& p, float zoomFactor, float panX,
                float panY);

// Model points to twips of the picture under one projection and fit.
struct ScreenMap {
    ViewParams p;
    ViewFit fit;
    double widthTwips = 0, heightTwips = 0;

    plat::DrawPointF Map(float x, float y, float z) const {
        const float xp = p.hX * x + p.hY * y;
        const float yp = p.vX * x + p.vY * y + p.vZ * z;
        const float u = (xp + fit.shiftX) * fit.scale + fit.offsetX;
        const float w = (yp + fit.shiftY) * fit.scale + fit.offsetY;
        return {widthTwips - double(u) * (widthTwips / double(p.scaleWidth)),
                heightTwips - double(w) * (heightTwips / double(p.scaleHeight))};
    }
    plat::DrawPointF Map(const Vec3f& v) const { return Map(v.x, v.y, v.z); }
    float Depth(float x, float y, float z) const { return p.dX * x + p.dY * y + p.dZ * z; }
};

}  // namespace kv::graphics
