// A display list as text, one item a line, for the expected pictures kept
// under tests/graphics/expected and for messages of failed checks.
#pragma once

#include <cstdio>
#include <string>

#include "platform/core/drawlist.h"

namespace graphicstest {

inline std::string ColourText(plat::DrawColour c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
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
    char buf[96];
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
        std::snprintf(buf, sizeof buf, "%.2f,%.2f %.2f,%.2f", item.from.x, item.from.y, item.to.x, item.to.y);
        s = "line pen " + pen + " : " + buf;
        break;
    case plat::DrawKind::Text:
        std::snprintf(buf, sizeof buf, "%.2f,%.2f", item.from.x, item.from.y);
        s = std::string("text ") + buf + " " + item.text;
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
