// A display list as text, one item a line, for the expected pictures kept
// under tests/graphics/expected and for messages of failed checks.
#pragma once

#include <charconv>
#include <string>

#include "platform/core/drawlist.h"

namespace graphicstest {

inline std::string ColourText(plat::DrawColour c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Two decimals and a point, whatever the C locale.
inline std::string Fixed2(double v) {
    char buf[48];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr);
}

inline const char* PenText(plat::PenStyle p) {
    switch (p) {
    case plat::PenStyle::Solid: return "solid";
    case plat::PenStyle::Dash: return "dash";
    case plat::PenStyle::Dot: return "dot";
    case plat::PenStyle::DashDot: return "dashdot";
    case plat::PenStyle::DashDotDot: return "dashdotdot";
    case plat::PenStyle::Invisible: return "none";
    }
    return "?";
}

inline std::string ItemText(const plat::DrawItem& item) {
    std::string s;
    const std::string pen = std::string(PenText(item.pen)) + " " + std::to_string(item.lineWidth) + " " +
                            ColourText(item.line);
    switch (item.kind) {
    case plat::DrawKind::Polygon:
        s = "polygon pen " + pen + " brush " +
            (item.brush == plat::BrushStyle::Solid ? "solid " + ColourText(item.fill)
             : item.brush == plat::BrushStyle::Transparent ? std::string("none")
                                                            : "cross " + ColourText(item.fill)) +
            " :";
        for (const plat::DrawPoint& p : item.points) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        break;
    case plat::DrawKind::Polyline:
        s = "polyline pen " + pen + " :";
        for (const plat::DrawPoint& p : item.points) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        break;
    case plat::DrawKind::Line:
        s = "line pen " + pen + " : " + Fixed2(item.from.x) + "," + Fixed2(item.from.y) + " " + Fixed2(item.to.x) +
            "," + Fixed2(item.to.y);
        break;
    case plat::DrawKind::Text:
        s = "text " + Fixed2(item.from.x) + "," + Fixed2(item.from.y) + " " + item.text;
        break;
    case plat::DrawKind::Clear: s = "clear"; break;
    }
    return s;
}

inline std::string DrawListText(const plat::DrawList& list) {
    std::string s;
    for (const plat::DrawItem& item : list.items) s += ItemText(item) + "\n";
    return s;
}

}  // namespace graphicstest
