// The rules of the main window's start-up, sizing and closing: the command
// line, which views the result files allow, the region filter's entries,
// the stored window geometry, the 5:4 sizing rule, the layout of the
// controls and the redraw flags of the first resizes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/render/view_state.h"

namespace kv::graphics {

// The command line: the task stem (the path up to and including the dot),
// then a blank, "/" and the digit of the first view. Only such a trailing
// suffix names a view, so a "/2" inside a path (every Linux path is full of
// slashes) never does; without the suffix the whole line is the stem and
// the view is 0. Digits that name no view (0, 6, 9) give view 0.
struct ParsedCommandLine {
    std::string stem;
    int32_t view = kViewRegions;
};
ParsedCommandLine ParsePictarCommandLine(std::string_view line);

// Result files present beside the task.
struct ResultFiles {
    bool tep = false;  // node temperatures
    bool bod = false;  // node humidities and the annual balance
    bool mmt = false;  // monthly climate
};
// Which views the files allow.
struct ViewAvailability {
    bool temperature = true;  // views 2..5
    bool humidity = true;     // views 7, 8
    bool balance = true;      // view 9
};
ViewAvailability AvailableViews(const ResultFiles& files);
// The start view once the files are known: one whose file is missing gives 0.
int32_t StartView(int32_t view, const ResultFiles& files);

// The file name of a path (after its last separator) and its folder (before
// it, without the separator); both '/' and '\' separate.
struct SplitPathResult {
    std::string fileName, folder;
};
SplitPathResult SplitTaskPath(std::string_view path);

// One region-filter entry per distinct entry text, in the order in which the
// materials first show it: `prefix` "Lx = " λ by "##0.000#" " W/mK", and the
// λ's default text. Entry 0 ("all regions") is not included.
struct RegionFilterEntry {
    std::string text;
    std::string lambdaText;
};
std::vector<RegionFilterEntry> RegionFilterEntries(const std::vector<float>& materialLambda,
                                                   std::string_view prefix, char decimalSeparator);

// The start values of the view state (steps of the load that set them).
ViewState StartViewState(int32_t view, float displayRatio, float rotationStep);

// The stored window geometry (integers as stored; missing ones absent).
struct StoredGeometry {
    int32_t state = 0;  // 0 normal, 1 minimized, 2 maximized
    int32_t width = 7740, height = 7080;
    std::optional<int32_t> left, top;
};
struct WindowGeometry {
    bool maximized = false;
    int32_t left = 0, top = 0, width = 0, height = 0;  // twips
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};
WindowGeometry RestoredGeometry(const StoredGeometry& stored, int32_t screenWidth,
                                int32_t screenHeight);

// The size a normal window is given after a resize: 5 wide to 4 high and at
// least 12500 × 10000 twips unless the screen is smaller; the side that
// moved more from the size at load leads.
struct SizeTwips {
    double width = 0, height = 0;
    friend bool operator==(const SizeTwips&, const SizeTwips&) = default;
};
SizeTwips HoldProportions(double loadWidth, double loadHeight, double width, double height,
                          double screenWidth, double screenHeight);

// Positions of the resized controls, in twips of the window.
struct RectTwips {
    double left = 0, top = 0, width = 0, height = 0;
};
struct MainLayout {
    RectTwips panel, picture, hScroll, vScroll;
};
inline constexpr double kPanelWidth = 2595;
inline constexpr double kScrollBarSize = 200;
inline constexpr double kPictureTop = 375;
MainLayout LayoutForWindow(double width, double height);

// The redraw flags of a resize by how many the start-up has handled: the
// first draws freshly read values without a question, the second reads
// again and asks, every later one draws the loaded values again.
void ApplyResizeFlags(ViewState& state);

}  // namespace kv::graphics
