#include "graphics/render/projection.h"

#include <cmath>

namespace kv::graphics {

Viewport MakeViewport(double widthTwips, double heightTwips, float displayRatio) {
    Viewport v;
    v.widthTwips = widthTwips;
    v.heightTwips = heightTwips;
    v.scaleWidth = 1000.0f;
    v.scaleHeight = float(double(displayRatio) * 1000.0);
    return v;
}

ViewParams MakeViewParams(float azimuth, float zenith, float scaleWidth, float scaleHeight) {
    const float a = float(double(azimuth) * 3.14 / 180.0);
    const float z = float(double(zenith) * 3.14 / 180.0);
    const float sa = float(std::sin(double(a))), ca = float(std::cos(double(a)));
    const float sz = float(std::sin(double(z))), cz = float(std::cos(double(z)));
    ViewParams p;
    p.hY = sa;
    p.hX = float(-double(ca));
    p.hZ = 0;
    p.vY = float(-double(ca) * double(cz));
    p.vX = float(-double(sa) * double(cz));
    // sin z, written as the rotation composes it.
    p.vZ = float(double(sa) * (double(sz) * double(sa)) + double(ca) * (double(sz) * double(ca)));
    p.dY = float(double(sz) * double(ca));
    p.dX = float(double(sz) * double(sa));
    p.dZ = cz;
    p.scaleWidth = scaleWidth;
    p.scaleHeight = scaleHeight;
    return p;
}

float NormaliseAngle(float degrees) {
    if (degrees > 360.0f) degrees -= 360.0f;
    if (!(degrees >= 0.0f)) degrees += 360.0f;
    return degrees;
}

ViewFit FitView(const GraphicsTask& task, const ViewParams& p, float zoomFactor, float panX,
                float panY) {
    const kv::trn::SchemeModel& m = task.scheme;
    float minX = 1000000.0f, minY = 1000000.0f, maxX = -1000000.0f, maxY = -1000000.0f;
    for (int32_t e = 1; e <= m.elementCount; ++e) {
        if (m.elementMaterials[size_t(e - 1)] == 0) continue;
        for (int c = 1; c <= 8; ++c) {
            const size_t n = size_t(m.Corner(e, c) - 1);
            const float x = m.nodeX[n], y = m.nodeY[n], z = m.nodeZ[n];
            const float xp = p.hX * x + p.hY * y;
            const float yp = p.vX * x + p.vY * y + p.vZ * z;
            if (xp < minX) minX = xp;
            if (xp > maxX) maxX = xp;
            if (yp < minY) minY = yp;
            if (yp > maxY) maxY = yp;
        }
    }
    const float w = p.scaleWidth, h = p.scaleHeight;
    const float spanX = std::fabs(maxX - minX), spanY = std::fabs(maxY - minY);
    ViewFit f;
    f.scale = (h - 100.0f) / spanY;
    if ((w - 100.0f) < spanX * f.scale) f.scale = (w - 100.0f) / spanX;
    f.scale = zoomFactor * f.scale;
    f.offsetX = (w - 100.0f - spanX * f.scale) / 2.0f + (50.0f - panX);
    f.offsetY = (h - 100.0f - spanY * f.scale) / 2.0f + (50.0f - panY);
    // The box starts at 0 whatever the sign of its minimum; shifting only a
    // negative minimum drew a model whose corner elements have no material
    // off centre, up to off the picture.
    f.shiftX = -minX;
    f.shiftY = -minY;
    return f;
}

}  // namespace kv::graphics
