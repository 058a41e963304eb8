// A display list: what a picture draws, kept as plain data so that the
// geometry behind a picture is built and tested without a window, and one
// widget (plat::PictureBox) draws any of them.
//
// Coordinates are twips from the top-left corner of the picture's inner
// area, y growing downwards. Polygon and polyline corners are whole twips
// (a real corner is rounded half to even when it is added, and a polygon
// with a corner that is not finite or lies beyond 32 bits is dropped, never
// converted); line end points and text positions stay real. Items are drawn
// in list order, later ones over earlier ones; nothing is sorted. A Clear
// item paints the whole picture in its background colour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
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

struct DrawPointF {
    double x = 0, y = 0;  // twips
};

enum class DrawKind {
    Polygon,   // closed, filled by `brush`, outlined with the pen
    Polyline,  // open, drawn with the pen
    Line,      // from `from` to `to`, drawn with the pen
    Text,      // `text` with its top-left corner at `from`
    Clear,     // the whole picture in the background colour
};

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Invisible };
enum class BrushStyle { Transparent, Solid, DiagonalCross };

struct DrawItem {
    DrawKind kind = DrawKind::Polygon;
    std::vector<DrawPoint> points;      // Polygon, Polyline
    DrawColour line;                    // pen colour (text colour of Text); black unless set
    int lineWidth = 1;                  // device pixels (a hairline of one pixel)
    PenStyle pen = PenStyle::Solid;
    BrushStyle brush = BrushStyle::Transparent;
    DrawColour fill;                    // colour of a solid or hatched brush
    DrawPointF from, to;                // Line ends; Text top-left
    std::string text;                   // UTF-8
    double points_size = 8.25;          // Text: font size in points
    bool bold = false;                  // Text
};

// Rounds a real twip coordinate to a whole one, halves to even; nothing when
// the value is not finite or does not fit 32 bits.
inline std::optional<int32_t> RoundTwip(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::nearbyint(v);  // the default rounding: halves to even
    if (r < double(std::numeric_limits<int32_t>::min()) ||
        r > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return int32_t(r);
}

struct DrawList {
    std::vector<DrawItem> items;

    void Clear() { items.clear(); }
    bool empty() const { return items.empty(); }

    // A solid polygon with a solid outline.
    void Polygon(std::vector<DrawPoint> points, DrawColour fill, DrawColour line = {},
                 int lineWidth = 1) {
        DrawItem item;
        item.kind = DrawKind::Polygon;
        item.points = std::move(points);
        item.line = line;
        item.lineWidth = lineWidth;
        item.brush = BrushStyle::Solid;
        item.fill = fill;
        items.push_back(std::move(item));
    }
    // A polygon of real corners in any pen and brush. Returns false (and adds
    // nothing) when a corner cannot be given in whole 32-bit twips.
    bool PolygonF(const std::vector<DrawPointF>& corners, BrushStyle brush, DrawColour fill,
                  PenStyle pen = PenStyle::Solid, DrawColour line = {}, int lineWidth = 1) {
        DrawItem item;
        item.kind = DrawKind::Polygon;
        item.points.reserve(corners.size());
        for (const DrawPointF& c : corners) {
            const auto x = RoundTwip(c.x), y = RoundTwip(c.y);
            if (!x || !y) return false;
            item.points.push_back({*x, *y});
        }
        item.brush = brush;
        item.fill = fill;
        item.pen = pen;
        item.line = line;
        item.lineWidth = lineWidth;
        items.push_back(std::move(item));
        return true;
    }
    void Polyline(std::vector<DrawPoint> points, DrawColour line = {}, int lineWidth = 1,
                  PenStyle pen = PenStyle::Solid) {
        DrawItem item;
        item.kind = DrawKind::Polyline;
        item.points = std::move(points);
        item.line = line;
        item.lineWidth = lineWidth;
        item.pen = pen;
        items.push_back(std::move(item));
    }
    // A line between real end points; dropped (false) when an end is not finite.
    bool Line(DrawPointF from, DrawPointF to, DrawColour line = {}, int lineWidth = 1,
              PenStyle pen = PenStyle::Solid) {
        if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) ||
            !std::isfinite(to.y))
            return false;
        DrawItem item;
        item.kind = DrawKind::Line;
        item.from = from;
        item.to = to;
        item.line = line;
        item.lineWidth = lineWidth;
        item.pen = pen;
        items.push_back(std::move(item));
        return true;
    }
    // Text with its top-left corner at `at`, in the picture's font of that size.
    bool Text(DrawPointF at, std::string utf8, double points = 8.25, bool bold = false,
              DrawColour colour = {}) {
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) return false;
        DrawItem item;
        item.kind = DrawKind::Text;
        item.from = at;
        item.text = std::move(utf8);
        item.points_size = points;
        item.bold = bold;
        item.line = colour;
        items.push_back(std::move(item));
        return true;
    }
    // Paints the whole picture in its background colour.
    void ClearPicture() {
        DrawItem item;
        item.kind = DrawKind::Clear;
        items.push_back(std::move(item));
    }
};

// Sizes of text in the picture's font, in twips, for code that lays out
// legends without a window (the picture box gives the desktop's measures;
// tests use FixedTextMetrics).
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double TextWidthTwips(std::string_view utf8, double points, bool bold) const = 0;
    virtual double TextHeightTwips(double points, bool bold) const = 0;
};

// A predictable metric: each character (UTF-8 code point) is `points` × 10
// twips wide (half an em), a line is `points` × 24 twips high (1.2 em).
class FixedTextMetrics : public TextMetrics {
public:
    double TextWidthTwips(std::string_view utf8, double points, bool) const override {
        size_t chars = 0;
        for (unsigned char c : utf8)
            if ((c & 0xC0) != 0x80) ++chars;
        return double(chars) * points * 10.0;
    }
    double TextHeightTwips(double points, bool) const override { return points * 24.0; }
};

}  // namespace plat
