#include "graphics/render/result_views.h"

#include <algorithm>
#include <cmath>

#include "graphics/render/draw3d.h"
#include "graphics/render/palettes.h"
#include "graphics/render/result_files.h"
#include "graphics/render/section.h"
#include "graphics/render/view_dialogs.h"
#include "platform/core/cp1250.h"
#include "platform/core/numtext.h"

namespace kv::graphics {

namespace {

const char* const kLegendRule = "--------------------------------------------";  // 44
constexpr float kRangeCancelled = -100.0f;

// Everything one drawing works with.
struct ViewRun {
    GraphicsTask& task;
    ViewState& state;
    const std::string& stem;
    const ViewCanvas& canvas;
    ViewUi& ui;
    ViewDrawing& out;

    std::string T(int id) const { return ui.Text(id); }
    std::string Fmt(float v, const char* pattern) const {
        return plat::FormatSingle(v, pattern, canvas.decimalSeparator);
    }
    Viewport PictureViewport() const {
        return MakeViewport(canvas.pictureWidthTwips, canvas.pictureHeightTwips, state.displayRatio);
    }
    // Clears Picture1 and leaves the views' user scale on it.
    void ClearPicture() {
        out.picture.Clear();
        out.scaleWidth = 1000;
        out.scaleHeight = 1000.0 * double(state.displayRatio);
    }
};

struct HourglassScope {
    ViewUi& ui;
    explicit HourglassScope(ViewUi& u) : ui(u) { ui.Hourglass(true); }
    ~HourglassScope() { ui.Hourglass(false); }
    HourglassScope(const HourglassScope&) = delete;
    HourglassScope& operator=(const HourglassScope&) = delete;
};

// Prints a legend: lines counted in heights of "zk", positions in the
// legend's 100 × 500 units (or twips on the refusal path), the boxes after.
class LegendPrinter {
public:
    LegendPrinter(const ViewCanvas& canvas, plat::DrawList& out) : canvas_(canvas), out_(out) {
        points_ = FitLegendFontSize(*canvas.metrics, canvas.legendHeightTwips / 18.0);
        th_ = canvas.metrics->TextHeightTwips(points_, false);
    }
    // The legend frame: cleared, the title on line 0.
    void Frame(const std::string& taskTitle) {
        out_.Clear();
        userScale_ = true;
        Print(5, 0, LegendTitle(taskTitle));
    }
    // Printing in twips with no frame (the refused section).
    void Plain() {
        out_.Clear();
        userScale_ = false;
    }
    double X(double units) const { return userScale_ ? units * canvas_.legendWidthTwips / 100.0 : units; }
    double LineY(double line) const {
        if (line != 0) return line * th_;
        return userScale_ ? 5.0 * canvas_.legendHeightTwips / 500.0 : 5.0;
    }
    void Print(double x, double line, const std::string& text) {
        out_.Text({X(x), LineY(line)}, text, points_, false);
    }
    double TextHeight() const { return th_; }  // twips
    // A box filled and outlined in its colour, corners in twips.
    void Box(double x1, double y1, double x2, double y2, plat::DrawColour colour) {
        out_.PolygonF({{x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}}, plat::BrushStyle::Solid, colour,
                      plat::PenStyle::Solid, colour);
    }
    // A colour box of a field legend, 0.05 … 0.23 of the outer width.
    void BandBox(double yTop, double yBottom, plat::DrawColour colour) {
        const double w = canvas_.legendOuterWidthTwips;
        Box(0.05 * w, yTop, 0.23 * w, yBottom, colour);
    }
    plat::DrawList& List() { return out_; }

private:
    const ViewCanvas& canvas_;
    plat::DrawList& out_;
    double points_ = 7.8, th_ = 0;
    bool userScale_ = true;
};

// ---------------------------------------------------------- result files

struct Quantity {
    bool humidity;
    int missingId;  // first line of the missing-file message
};
constexpr Quantity kTemperatures{false, 234};
constexpr Quantity kHumidities{true, 221};

std::string ResultPath(const ViewRun& r, const Quantity& q) { return r.stem + (q.humidity ? "BOD" : "TEP"); }

// The file's bytes, or the missing-file message and nothing.
std::optional<std::string> OpenResults(ViewRun& r, const Quantity& q) {
    std::optional<std::string> bytes = r.ui.ReadResultFile(ResultPath(r, q));
    if (!bytes) {
        r.ui.Beep();
        r.ui.Message(r.T(q.missingId) + "\r\n" + r.T(222), ViewUi::Icon::Warning, r.T(223));
    }
    return bytes;
}

void TellResultFault(ViewRun& r, const Quantity& q, const ResultFile& f) {
    r.ui.Beep();
    r.ui.Message(r.T(2073) + "\r\n" + ResultPath(r, q) + "\r\n" + r.T(ResultFaultTextId(f.fault)) +
                     std::to_string(f.line),
                 ViewUi::Icon::Warning, r.T(223));
}

// Loads the node values; false (node values unchanged) when the file is
// missing or cannot be used.
bool LoadNodeResults(ViewRun& r, const Quantity& q) {
    std::optional<std::string> bytes = OpenResults(r, q);
    if (!bytes) return false;
    ResultFile f;
    {
        HourglassScope busy(r.ui);
        f = ReadResultFile(std::move(*bytes), r.task.NodeCount(), q.humidity);
    }
    if (f.fault != ResultFault::None) {
        TellResultFault(r, q, f);
        return false;
    }
    r.task.nodeValues = std::move(f.nodeValues);
    return true;
}

void RememberDataRange(ViewState& s, const Quantity& q) {
    if (q.humidity) {
        s.humidityDataMin = s.rangeMin;
        s.humidityDataMax = s.rangeMax;
    } else {
        s.temperatureDataMin = s.rangeMin;
        s.temperatureDataMax = s.rangeMax;
    }
}

bool AskRange(ViewRun& r, const Quantity& q) {
    ViewState& s = r.state;
    const float lo = q.humidity ? s.humidityDataMin : s.temperatureDataMin;
    const float hi = q.humidity ? s.humidityDataMax : s.temperatureDataMax;
    return r.ui.AskColourRange(s, !q.humidity, lo, hi);
}

bool RangeCancelled(const ViewState& s) { return s.rangeMin == kRangeCancelled && s.rangeMax == kRangeCancelled; }

// -------------------------------------------------------------- legends

std::string SectionPlaneText(const ViewRun& r) {
    return r.T(r.state.sectionPlane == 1 ? 322 : r.state.sectionPlane == 2 ? 323 : 324);
}

void PrintSectionFooter(ViewRun& r, LegendPrinter& p) {
    p.Print(5, 13, SectionPlaneText(r));
    p.Print(5, 14, r.T(325) + r.Fmt(float(r.state.sectionAxis), "###0"));
}

void DrawFieldLegend(ViewRun& r, const Quantity& q, bool section) {
    const ViewState& s = r.state;
    LegendPrinter p(r.canvas, r.out.legend);
    p.Frame(r.task.taskTitle);
    p.Print(5, 1.5, r.T(q.humidity ? 258 : 257));
    const float step = std::fabs(s.rangeMax - s.rangeMin) / 10.0f;
    for (int u = 1; u <= 10; ++u)
        p.Print(30, u + 1.7,
                r.Fmt(s.rangeMin + float(u - 1) * step, "####0.0") + " ... " +
                    r.Fmt(s.rangeMin + float(u) * step, "####0.0"));
    if (section) {
        PrintSectionFooter(r, p);
    } else {
        p.Print(5, 12.5, kLegendRule);
        p.Print(5, 13.2, r.T(305) + r.Fmt(s.azimuth, "###0.0"));
        p.Print(5, 14.2, r.T(306) + r.Fmt(s.zenith, "###0.0"));
    }
    const double t = p.TextHeight();
    if (q.humidity) {
        for (int k = 1; k <= kHumidityBands; ++k) p.BandBox((k + 1.7) * t, (k + 2.7) * t, HumidityPalette(k));
    } else {
        for (int j = 1; j <= kTemperatureBands; ++j)
            p.BandBox(((j + 1.7) / 3.1 + 2) * t, ((j + 2.7) / 3.1 + 2) * t, TemperaturePalette(j));
    }
}

// The six lines of a refused section, in twips without the frame.
void DrawSectionRefusal(ViewRun& r, const Quantity& q) {
    LegendPrinter p(r.canvas, r.out.legend);
    p.Plain();
    p.Print(5, 0, plat::FromCp1250(plat::UpperCaseCp1250(plat::TrimBlanks(plat::ToCp1250(r.task.taskTitle)))));
    p.Print(5, 1, "--------------");
    const int first = q.humidity ? 370 : 336;
    for (int i = 0; i < 6; ++i) p.Print(5, 3 + i, r.T(first + i));
}

// The frame and a heading of two texts between rules on lines 1 to 4.
void PrintRuledHeading(ViewRun& r, LegendPrinter& p, int first, int second) {
    p.Frame(r.task.taskTitle);
    p.Print(5, 1, kLegendRule);
    p.Print(5, 2, r.T(first));
    p.Print(5, 3, r.T(second));
    p.Print(5, 4, kLegendRule);
}

void PrintIsothermHead(ViewRun& r, LegendPrinter& p) {
    p.Frame(r.task.taskTitle);
    p.Print(5, 1, kLegendRule);
    p.Print(5, 2, r.T(244));
    p.Print(5, 3, kLegendRule);
    p.Print(5, 12, kLegendRule);
}

void DrawIsotherms2DLegend(ViewRun& r) {
    LegendPrinter p(r.canvas, r.out.legend);
    PrintIsothermHead(r, p);
    PrintSectionFooter(r, p);
}

void DrawIsotherms3DLegend(ViewRun& r) {
    LegendPrinter p(r.canvas, r.out.legend);
    PrintIsothermHead(r, p);
    p.Print(5, 13, r.T(305) + r.Fmt(r.state.azimuth, "###0.0"));
    p.Print(5, 14, r.T(306) + r.Fmt(r.state.zenith, "###0.0"));
}

// The entries of the set slots: slot k's pen from column 5 to 40 half a line
// below line k + 3, its value on that line at column 50.
void PrintIsothermEntries(ViewRun& r) {
    LegendPrinter p(r.canvas, r.out.legend);
    const double th = p.TextHeight();
    for (int k = 1; k <= 8; ++k) {
        const float v = r.state.isothermValues[size_t(k - 1)];
        if (v == kEmptyIsotherm) continue;
        const IsolinePen pen = IsolinePenOfSlot(k);
        const double y = th * (k + 3.5);
        r.out.legend.Line({p.X(5), y}, {p.X(40), y}, pen.colour, pen.width, pen.style);
        p.Print(50, k + 3, r.Fmt(v, "fixed") + " C");
    }
}

// ------------------------------------------------------- colour fields

void ShowField3D(ViewRun& r, const Quantity& q) {
    ViewState& s = r.state;
    r.ClearPicture();
    r.out.legend.Clear();
    if (s.keepResults != kTrue) {
        if (!LoadNodeResults(r, q)) return;
        HourglassScope busy(r.ui);
        s.rangeMax = -100000.0f;
        s.rangeMin = 100000.0f;
        for (float v : r.task.nodeValues) {
            if (v > s.rangeMax) s.rangeMax = v;
            if (v < s.rangeMin) s.rangeMin = v;
        }
        RememberDataRange(s, q);
    }
    if (s.askSection == kTrue && s.userRange == kTrue) AskRange(r, q);
    if (RangeCancelled(s)) return;
    HourglassScope busy(r.ui);
    DrawFieldLegend(r, q, false);
    r.ClearPicture();
    Draw3D(r.task, s, r.PictureViewport(), r.canvas.options, kDrawColourField, s.rangeMax, s.rangeMin,
           q.humidity ? int16_t(kTrue) : int16_t(kFalse), r.out.picture);
    r.out.scaleWidth = r.out.scaleHeight = 0;
}

void ShowField2D(ViewRun& r, const Quantity& q) {
    ViewState& s = r.state;
    {
        HourglassScope busy(r.ui);
        r.ClearPicture();
        r.out.legend.Clear();
    }
    if (s.keepResults != kTrue && !LoadNodeResults(r, q)) return;
    if (s.askSection == kTrue) r.ui.AskSection(s, r.task, q.humidity ? 376 : 335);
    {
        HourglassScope busy(r.ui);
        const ValueRange range = SectionValueRange(r.task, s.sectionPlane, s.sectionAxis);
        s.rangeMin = range.min;
        s.rangeMax = range.max;
        RememberDataRange(s, q);
    }
    if (s.askSection == kTrue && s.userRange == kTrue) AskRange(r, q);
    if (RangeCancelled(s)) return;
    HourglassScope busy(r.ui);
    if (std::fabs(s.rangeMax - s.rangeMin) >= 1.0f) {
        DrawFieldLegend(r, q, true);
        r.ClearPicture();
        if (q.humidity) DrawHumidityBands2D(r.task, s, r.PictureViewport(), r.canvas.options, r.out.picture);
        else DrawTemperatureBands2D(r.task, s, r.PictureViewport(), r.canvas.options, r.out.picture);
    } else {
        DrawSectionRefusal(r, q);
    }
}

// ------------------------------------------------------------ isotherms

void ResetIsotherms(ViewState& s) { s.isothermValues.fill(kEmptyIsotherm); }

void ShowIsotherms2D(ViewRun& r) {
    ViewState& s = r.state;
    r.out.legend.Clear();
    {
        HourglassScope busy(r.ui);
        r.ClearPicture();
    }
    DrawIsotherms2DLegend(r);
    if (s.keepResults != kTrue) {
        if (!LoadNodeResults(r, kTemperatures)) return;
        ResetIsotherms(s);
    }
    if (s.askSection == kTrue) {
        r.ui.AskIsotherms2D(s, r.task);
        // Printed afresh for the section the dialog leaves, OK or Storno.
        DrawIsotherms2DLegend(r);
    }
    PrintIsothermEntries(r);
    HourglassScope busy(r.ui);
    r.ClearPicture();
    DrawIsolines2D(r.task, s, r.PictureViewport(), r.canvas.options, r.out.picture);
}

void ShowIsotherms3D(ViewRun& r) {
    ViewState& s = r.state;
    r.out.legend.Clear();
    {
        HourglassScope busy(r.ui);
        r.ClearPicture();
        Draw3D(r.task, s, r.PictureViewport(), r.canvas.options, kDrawConditions, 0, 0, 0, r.out.picture);
        r.out.scaleWidth = r.out.scaleHeight = 0;
    }
    DrawIsotherms3DLegend(r);
    if (s.keepResults != kTrue) {
        if (!LoadNodeResults(r, kTemperatures)) return;
        s.rangeMax = -1000.0f;
        s.rangeMin = 1000.0f;
        for (float v : r.task.nodeValues) {
            if (v > s.rangeMax) s.rangeMax = v;
            if (v < s.rangeMin) s.rangeMin = v;
        }
        ResetIsotherms(s);
    }
    if (s.askSection == kTrue) r.ui.AskIsotherms3D(s);
    PrintIsothermEntries(r);
    const bool anySet = std::any_of(s.isothermValues.begin(), s.isothermValues.end(),
                                    [](float v) { return v != kEmptyIsotherm; });
    if (!anySet) return;
    HourglassScope busy(r.ui);
    r.ClearPicture();
    Draw3D(r.task, s, r.PictureViewport(), r.canvas.options, kDrawIsolines, s.rangeMax, s.rangeMin, 0,
           r.out.picture);
    r.out.scaleWidth = r.out.scaleHeight = 0;
}

// ------------------------------------------------------ moisture balance

void DrawMoistureBalanceLegend(ViewRun& r) {
    const MoistureBalance& b = r.state.balance;
    LegendPrinter p(r.canvas, r.out.legend);
    PrintRuledHeading(r, p, 2039, 2040);
    const bool condenses = std::any_of(b.moisture.begin(), b.moisture.end(), [](float v) { return v > 0; });
    const int first = !condenses ? 2054 : b.moisture[11] > 0.00001f ? 2041 : 2044;
    for (int i = 0; i < 3; ++i) p.Print(5, 6 + i, r.T(first + i));
}

// The labels of the chart's lines from the zero line up: the steps of the
// scale (an eighth of the largest amount m each) with four decimals, or as
// many more as make them differ, in exponent form when even nine do not; a
// year without condensate (m not above 0) labels its zero line alone.
std::vector<std::string> BalanceAxisLabels(const ViewRun& r, float m) {
    if (!(m > 0)) return {r.Fmt(0.0f, "##0.0000")};
    auto steps = [&](const std::string& pattern) {
        std::vector<std::string> labels;
        for (int i = 0; i <= 8; ++i) labels.push_back(r.Fmt(m * float(i) / 8.0f, pattern.c_str()));
        return labels;
    };
    for (int decimals = 4; decimals <= 9; ++decimals) {
        std::vector<std::string> labels = steps("##0." + std::string(size_t(decimals), '0'));
        if (std::adjacent_find(labels.begin(), labels.end()) == labels.end()) return labels;
    }
    return steps("0.00E+00");
}

void ShowMoistureBalance(ViewRun& r) {
    ViewState& s = r.state;
    r.out.picture.Clear();
    r.out.legend.Clear();
    r.out.scaleWidth = r.out.scaleHeight = 1000;
    if (s.keepResults != kTrue) {
        std::optional<std::string> bytes = OpenResults(r, kHumidities);
        if (!bytes) return;
        ResultFile f;
        {
            HourglassScope busy(r.ui);
            f = ReadResultFile(std::move(*bytes), r.task.NodeCount(), true);
        }
        if (f.fault != ResultFault::None) {
            TellResultFault(r, kHumidities, f);
            return;
        }
        if (!f.hasBalance) {
            r.ui.Beep();
            r.ui.Message(r.T(2047), ViewUi::Icon::Error, r.T(2048));
            return;
        }
        s.balance = f.balance;
    } else if (!s.balance.present) {
        return;  // nothing read yet: no chart to draw again
    }
    const MoistureBalance& b = s.balance;
    DrawMoistureBalanceLegend(r);

    HourglassScope busy(r.ui);
    plat::DrawList& out = r.out.picture;
    const double sx = r.canvas.pictureWidthTwips / 1000.0, sy = r.canvas.pictureHeightTwips / 1000.0;
    const auto at = [sx, sy](double x, double y) { return plat::DrawPointF{x * sx, y * sy}; };
    const plat::DrawColour black{}, grey{192, 192, 192}, blue{0, 0, 255};
    out.PolygonF({at(150, 150), at(930, 150), at(930, 900), at(150, 900)}, plat::BrushStyle::Transparent, black);
    out.Line(at(150, 900), at(930, 900), black, 2);
    out.Line(at(150, 150), at(150, 900), black, 2);
    for (int i = 1; i <= 11; ++i) out.Line(at(150 + 65 * i, 150), at(150 + 65 * i, 900), grey);
    for (int i = 1; i <= 9; ++i) {
        const double y = 900 - (750.0 / 9.0) * (i - 1);
        out.Line(at(150, y), at(930, y), grey);
    }
    float m = -10000.0f;
    for (float v : b.moisture)
        if (v > m) m = v;
    if (m == -10000.0f) {
        r.ui.Beep();
        r.ui.Message(r.T(2049), ViewUi::Icon::Warning, r.T(2050));
        return;
    }
    const float scale = m != 0 ? std::fabs((8.0f / 9.0f) * 750.0f / m) : 100000.0f;
    for (int i = 1; i <= 12; ++i) {
        const float ma = b.moisture[size_t(i - 1)];
        if (!(ma > 0)) continue;
        const plat::DrawColour fill = ma == m ? plat::DrawColour{0, 128, 128} : blue;
        const double top = 900.0 - double(scale * ma);
        out.PolygonF({at(65 * i + 100, top), at(65 * i + 135, top), at(65 * i + 135, 900), at(65 * i + 100, 900)},
                     plat::BrushStyle::DiagonalCross, fill, plat::PenStyle::Solid, blue, 2);
    }
    const std::vector<std::string> labels = BalanceAxisLabels(r, m);
    for (size_t i = 0; i < labels.size(); ++i) out.Text(at(20, 880 - double(i) * 750 / 9.2), labels[i], 6.6);
    const auto centred = [&](const std::string& text, double points, double y, plat::DrawColour colour) {
        const double w = r.canvas.metrics->TextWidthTwips(text, points, false) / sx;
        out.Text(at((1000 - w) / 2, y), text, points, false, colour);
    };
    centred(r.T(2051), 12, 20, {0, 128, 0});
    out.Line(at(100, 70), at(900, 70), {128, 128, 128}, 2);
    centred(r.T(2052), 10, 80, {0, 0, 128});
    out.Text(at(20, 120), "Ma", 6.6, true);
    out.Text(at(20, 160), "[kg]", 6.6, true);
    out.Text(at(20, 940), r.T(2053), 6.6, true);
    // A year that never condenses is written with month 0: it is labelled
    // from January.
    const int start = b.startMonth >= 1 ? b.startMonth : 1;
    for (int i = 1; i <= 12; ++i) {
        int month = start + i - 1;
        if (month > 12) month -= 12;
        out.Text(at(65 * i + 115, 940), std::to_string(month), 6.6);
    }
}

// ----------------------------------------------------------- input check

void ShowInputCheck(ViewRun& r) {
    ViewState& s = r.state;
    s.azimuth = std::clamp(s.azimuth, 180.0f, 270.0f);
    s.zenith = std::clamp(s.zenith, 90.0f, 180.0f);
    LegendPrinter p(r.canvas, r.out.legend);
    PrintRuledHeading(r, p, 238, 239);
    p.Print(5, 5, r.T(240) + r.Fmt(float(r.task.AxisCountX()), "#0"));
    p.Print(5, 6, r.T(241) + r.Fmt(float(r.task.AxisCountY()), "#0"));
    p.Print(5, 7, r.T(304) + r.Fmt(float(r.task.AxisCountZ()), "#0"));
    p.Print(5, 8, r.T(242) + r.Fmt(float(r.task.ElementCount()), "###0"));
    p.Print(5, 9, r.T(243) + r.Fmt(float(r.task.NodeCount()), "###0"));
    p.Print(5, 10, kLegendRule);
    p.Print(5, 11, r.T(305) + r.Fmt(s.azimuth, "###0.0"));
    p.Print(5, 12, r.T(306) + r.Fmt(s.zenith, "###0.0"));
    HourglassScope busy(r.ui);
    r.ClearPicture();
    Draw3D(r.task, s, r.PictureViewport(), r.canvas.options, kDrawRegions, 0, 0, 0, r.out.picture);
    r.out.scaleWidth = r.out.scaleHeight = 0;
}

void ShowBoundaryCheck(ViewRun& r) {
    ViewState& s = r.state;
    LegendPrinter p(r.canvas, r.out.legend);
    PrintRuledHeading(r, p, 319, 320);
    p.Print(5, 5, r.T(321) + r.Fmt(float(r.task.BcCount()), "###0"));
    p.Print(40, 7, "T<=0 C");
    p.Print(40, 9, "T>0 C");
    p.Print(5, 10.5, kLegendRule);
    p.Print(5, 11.5, r.T(305) + r.Fmt(s.azimuth, "###0.0"));
    p.Print(5, 12.5, r.T(306) + r.Fmt(s.zenith, "###0.0"));
    const double th = p.TextHeight();
    p.Box(p.X(7), 7 * th, p.X(30), 7.9 * th, {150, 150, 250});
    p.Box(p.X(7), 9 * th, p.X(30), 9.9 * th, {250, 150, 150});
    HourglassScope busy(r.ui);
    r.ClearPicture();
    Draw3D(r.task, s, r.PictureViewport(), r.canvas.options, kDrawConditions, 0, 0, 0, r.out.picture);
    r.out.scaleWidth = r.out.scaleHeight = 0;
}

}  // namespace

double FitLegendFontSize(const plat::TextMetrics& metrics, double heightTwips) {
    double s = heightTwips / 20.0;
    do {
        s -= 0.5;
    } while (!(s <= 1 || metrics.TextHeightTwips(s, false) <= heightTwips));
    return s;
}

std::string LegendTitle(const std::string& taskTitle) {
    std::string t(plat::TrimBlanks(plat::ToCp1250(taskTitle)));
    if (t.size() > 20) t = t.substr(0, 20) + "...";
    return plat::FromCp1250(plat::UpperCaseCp1250(t));
}

ViewDrawing RedrawView(GraphicsTask& task, ViewState& state, const std::string& taskStem,
                       const ViewCanvas& canvas, ViewUi& ui) {
    ViewDrawing d;
    d.enabling = RedrawEnabling(state.viewMode, state.zoomFactor);
    ViewRun r{task, state, taskStem, canvas, ui, d};
    switch (state.viewMode) {
    case kViewRegions: ShowInputCheck(r); break;
    case kViewConditions: ShowBoundaryCheck(r); break;
    case kViewIsotherms3D: ShowIsotherms3D(r); break;
    case kViewTemperature3D: ShowField3D(r, kTemperatures); break;
    case kViewIsotherms2D: ShowIsotherms2D(r); break;
    case kViewTemperature2D: ShowField2D(r, kTemperatures); break;
    case kViewHumidity3D: ShowField3D(r, kHumidities); break;
    case kViewHumidity2D: ShowField2D(r, kHumidities); break;
    case kViewBalance: ShowMoistureBalance(r); break;
    default: return d;
    }
    d.drawn = true;
    return d;
}

}  // namespace kv::graphics
