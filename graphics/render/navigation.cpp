#include "graphics/render/navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/numtext.h"

namespace kv::graphics {

namespace {

// A whole number as the scroll bars take it: halves to even.
int32_t NavigationRound(double v) { return int32_t(std::nearbyint(v)); }

}  // namespace

void SetNavigationRedraw(ViewState& s) {
    s.keepResults = kTrue;
    s.askSection = kFalse;
}

ZoomStep ZoomInStep(float zoom, double scaleWidth, double scaleHeight) {
    ZoomStep r;
    r.zoom = float(double(zoom) + 0.2);
    if (r.zoom > 2.0f) {
        ++r.beeps;
        r.zoom = 2.0f;
    }
    if (double(r.zoom) * 1.2 * scaleWidth > kScrollMaxLimit ||
        double(r.zoom) * 1.2 * scaleHeight > kScrollMaxLimit) {
        ++r.beeps;
        r.zoom = float(double(r.zoom) - 0.2);
    }
    return r;
}

ZoomStep ZoomOutStep(float zoom) {
    ZoomStep r;
    r.zoom = float(double(zoom) - 0.2);
    if (r.zoom < 1.1f) {
        ++r.beeps;
        r.zoom = 1.0f;
    }
    return r;
}

ScrollSetup ScrollSetupFor(float zoom, double s) {
    ScrollSetup r;
    const double range = double(zoom) * 1.2 * s;
    r.max = range > kScrollMaxLimit ? kScrollMaxLimit : NavigationRound(range);
    if (r.max < 0) r.max = 0;
    const double pos = double(zoom) * s;
    r.position = pos > r.max ? r.max : NavigationRound(pos);
    if (r.position < 0) r.position = 0;
    // Below a range of 500 the small step would be 0, which a scroll bar
    // does not take.
    r.largeChange = std::max<int32_t>(1, NavigationRound(r.max / 100.0));
    r.smallChange = std::max<int32_t>(1, NavigationRound(r.max / 1000.0));
    return r;
}

float PanFromScroll(float zoom, double s, int32_t position) {
    return float(double(zoom) * s - position);
}

void Rotate(ViewState& s, Rotation direction) {
    switch (direction) {
    case Rotation::Left: s.azimuth += s.rotationStep; break;
    case Rotation::Right: s.azimuth -= s.rotationStep; break;
    case Rotation::Up: s.zenith -= s.rotationStep; break;
    case Rotation::Down: s.zenith += s.rotationStep; break;
    }
}

float ClampDisplayRatio(float value) {
    if (!(value >= 0.5f)) return 0.5f;  // also a value that is no number
    if (value > 2.0f) return 2.0f;
    return value;
}

float DisplayRatioFor(double pictureHeightTwips, double pictureWidthTwips) {
    if (pictureWidthTwips <= 0) return 0.0f;
    return float(std::floor(pictureHeightTwips * 100.0 / pictureWidthTwips) / 100.0);
}

std::string MouseReadout(const ViewState& s, double x, double y, double scaleWidth,
                         double scaleHeight, const std::vector<float>& nodeValues,
                         const std::function<int32_t(double u, double v)>& nearestNode,
                         char decimalSeparator) {
    const char* unit = nullptr;
    if (s.viewMode == kViewIsotherms2D || s.viewMode == kViewTemperature2D) unit = " C";
    else if (s.viewMode == kViewHumidity2D) unit = " %";
    if (!unit) return {};
    if (s.sectionScaleX <= 0 || s.sectionScaleY <= 0 || !nearestNode) return {};
    // The sections are drawn from an origin 50 units in from the right and
    // bottom edges, their coordinates growing to the left and upwards.
    const double u = (scaleWidth - 50 - x) / s.sectionScaleX;
    const double v = (scaleHeight - 50 - y) / s.sectionScaleY;
    const int32_t node = nearestNode(u, v);
    if (node < 1 || size_t(node) > nodeValues.size()) return {};
    const float value = nodeValues[size_t(node - 1)];
    if (value == 0.0f) return {};
    return plat::FormatSingle(value, "fixed", decimalSeparator) + unit;
}

}  // namespace kv::graphics
