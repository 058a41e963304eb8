// A display list: what a picture draws, kept as plain data so that the
// geometry behind a picture is built and tested without a window, and one
// widget (plat::PictureBox) draws any of them.
//
// Coordinates are whole twips from the top-left corner of the picture's
// inner area, y growing downwards. Items are drawn in list order, later ones
// over earlier ones; nothing is sorted.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace plat {

struct DrawColour {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const DrawColour&, const DrawColour&) = default;
};

struct DrawPoint {
    int32_t x = 0, y = 0;  // twips
    friend bool operator==(const DrawPoint&, const DrawPoint&) = default;
};

enum class DrawKind {
    Polygon,   // closed, filled with `fill` when `filled`, outlined with `line`
    Polyline,  // open, drawn with `line`
};

struct DrawItem {
    DrawKind kind = DrawKind::Polygon;
    std::vector<DrawPoint> points;
    DrawColour line;       // black unless set
    int lineWidth = 1;     // device pixels (a hairline of one pixel)
    bool filled = false;
    DrawColour fill;
};

struct DrawList {
    std::vector<DrawItem> items;

    void Clear() { items.clear(); }
    bool empty() const { return items.empty(); }
    // A solid polygon with a solid outline.
    void Polygon(std::vector<DrawPoint> points, DrawColour fill, DrawColour line = {},
                 int lineWidth = 1) {
        items.push_back(DrawItem{DrawKind::Polygon, std::move(points), line, lineWidth, true, fill});
    }
    void Polyline(std::vector<DrawPoint> points, DrawColour line = {}, int lineWidth = 1) {
        items.push_back(DrawItem{DrawKind::Polyline, std::move(points), line, lineWidth, false, {}});
    }
};

}  // namespace plat
