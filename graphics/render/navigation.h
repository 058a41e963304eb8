// Navigation of the views: zoom steps, the scroll bars after a zoom, the
// pans they give, rotation, the display ratio and the value readout at the
// mouse. Plain functions of the view state; the window applies the results
// to its controls and redraws.
//
// Every navigation redraw draws the loaded values again without a question.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/render/view_state.h"

namespace kv::graphics {

// Scroll ranges stay within what an integer scroll bar holds.
inline constexpr int32_t kScrollMaxLimit = 32000;

// Sets the flags of a navigation redraw: keep the values, ask nothing.
void SetNavigationRedraw(ViewState& state);

struct ZoomStep {
    float zoom = 1.0f;
    int beeps = 0;  // corrections made (each beeps)
};
// One step in: +0.2 in single precision; above 2 it becomes 2 (a beep); a
// scroll range of zoom × 1.2 × the picture's width or height (twips) above
// 32000 takes the step back (another beep).
ZoomStep ZoomInStep(float zoom, double scaleWidth, double scaleHeight);
// One step out: -0.2; below 1.1 it becomes 1 (a beep).
ZoomStep ZoomOutStep(float zoom);

struct ScrollSetup {
    int32_t max = 0;
    int32_t position = 0;
    int32_t largeChange = 1;
    int32_t smallChange = 1;
    friend bool operator==(const ScrollSetup&, const ScrollSetup&) = default;
};
// One bar after a zoom step, S the picture's height (vertical bar) or width
// (horizontal) in its scale units: Max = zoom × 1.2 × S (at most 32000),
// the position zoom × S (at most Max), the steps Max / 100 and Max / 1000,
// each at least 1, all rounded half to even.
ScrollSetup ScrollSetupFor(float zoom, double s);
// The pan a scroll position gives: zoom × S − position.
float PanFromScroll(float zoom, double s, int32_t position);

enum class Rotation { Left, Up, Down, Right };
// Adds or subtracts the rotation step; no bound is applied here.
void Rotate(ViewState& state, Rotation direction);

// The display ratio the ratio dialog stores: within 0.5 .. 2.
float ClampDisplayRatio(float value);
// The ratio that the picture's proportions give: Int(height × 100 / width) / 100.
float DisplayRatioFor(double pictureHeightTwips, double pictureWidthTwips);

// The readout at the mouse in the section views: the value of the nearest
// node of the section in the "fixed" format and " C" (views 4, 5) or " %"
// (view 8); empty for other views, before a section was drawn, when no node
// is found and for a value of exactly 0. (x, y) in the picture's units,
// `scaleWidth` × `scaleHeight` its size; `nearestNode` gives the node nearest
// to section coordinates (u, v) in metres, 0 for none.
std::string MouseReadout(const ViewState& state, double x, double y, double scaleWidth,
                         double scaleHeight, const std::vector<float>& nodeValues,
                         const std::function<int32_t(double u, double v)>& nearestNode,
                         char decimalSeparator);

}  // namespace kv::graphics
