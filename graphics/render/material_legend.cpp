#include "graphics/render/material_legend.h"

#include <string>

#include "common/trn/scheme_model.h"
#include "platform/core/numtext.h"

namespace kv::graphics {

std::vector<MaterialLegendEntry> MaterialLegendEntries(const GraphicsTask& task) {
    std::vector<MaterialLegendEntry> out;
    const std::vector<float>& lambda = task.MaterialLambda();
    const int32_t count = std::min<int32_t>(task.MaterialCount(), int32_t(lambda.size()));
    for (int32_t n = 1; n <= count; ++n) {
        const int16_t merged = MergedMaterial(task, int16_t(n));
        bool shown = false;
        for (const MaterialLegendEntry& e : out) shown = shown || e.colourMaterial == merged;
        if (shown) continue;
        MaterialLegendEntry e;
        e.material = int16_t(n);
        e.colourMaterial = merged;
        const kv::trn::SchemeColour c = kv::trn::MaterialColor(merged);
        e.colour = {c.r, c.g, c.b};
        e.lambda = lambda[size_t(n - 1)];
        e.mi = size_t(n) <= task.materialMi.size() ? task.materialMi[size_t(n - 1)] : 0.0f;
        out.push_back(e);
    }
    return out;
}

MaterialLegendSize MaterialLegendSizing(size_t entries) {
    MaterialLegendSize s;
    if (entries >= 75) s = {4, 17040, 2000};
    else if (entries >= 50) s = {3, 12945, 1500};
    else if (entries >= 25) s = {2, 8850, 1000};
    return s;
}

std::optional<LegendSlot> MaterialLegendSlot(size_t k) {
    if (k < 1 || k > kLegendDrawnEntries) return std::nullopt;
    if (k <= 24) return LegendSlot{1, int(k) + 2};
    if (k <= 49) return LegendSlot{2, int(k) - 23};
    if (k <= 74) return LegendSlot{3, int(k) - 48};
    return LegendSlot{4, int(k) - 73};
}

MaterialLegendDrawing DrawMaterialLegend(const std::vector<MaterialLegendEntry>& entries,
                                         double scaleWidth, double pictureWidthTwips,
                                         double pictureHeightTwips, const plat::TextMetrics& metrics,
                                         std::string_view heading, char decimalSeparator) {
    MaterialLegendDrawing d;
    const double sx = scaleWidth > 0 ? pictureWidthTwips / scaleWidth : 0;
    const double sy = pictureHeightTwips / kLegendScaleHeight;
    const auto at = [sx, sy](double x, double y) { return plat::DrawPointF{x * sx, y * sy}; };
    // h in scale units: the height of a line of the picture's font.
    const double h = sy > 0 ? metrics.TextHeightTwips(kLegendFontPoints, false) / sy : 0;

    d.list.ClearPicture();
    d.list.Text(at(10, 0.3 * h), std::string(heading), kLegendFontPoints, true);
    bool separator[5] = {};
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::optional<LegendSlot> slot = MaterialLegendSlot(i + 1);
        if (!slot) {
            d.allDrawn = false;
            break;
        }
        const MaterialLegendEntry& e = entries[i];
        const double x0 = 500.0 * (slot->column - 1);
        if (slot->column > 1 && !separator[slot->column]) {
            separator[slot->column] = true;
            d.list.Line(at(x0 - 10, 75), at(x0 - 10, 970));
        }
        const double y1 = (slot->row - 1) * 35.8 + 45, y2 = y1 + 20;
        d.list.PolygonF({at(x0 + 10, y1), at(x0 + 35, y1), at(x0 + 35, y2), at(x0 + 10, y2)},
                        plat::BrushStyle::Solid, e.colour, plat::PenStyle::Solid, e.colour);
        const double y = slot->row * h;
        d.list.Text(at(x0 + 60, y),
                    "LambdaX = " + plat::FormatSingle(e.lambda, "###0.000", decimalSeparator) + " W/mK",
                    kLegendFontPoints);
        d.list.Text(at(x0 + 330, y), "MiX = " + plat::FormatSingle(e.mi, "#########0.0", decimalSeparator),
                    kLegendFontPoints);
    }
    return d;
}

}  // namespace kv::graphics
