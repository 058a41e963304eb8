// The views of the graphics program through RedrawView with a scripted
// ViewUi: result loading and its refusals, the colour fields and their
// legends, the isotherms, the moisture balance chart and the input checks.
#include "graphics/render/result_files.h"
#include "graphics/render/result_views.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/texts.h"
#include "graphics/render/draw3d.h"
#include "graphics/render/palettes.h"
#include "graphics/render/section.h"
#include "platform/qt/strings.h"
#include "tests/graphics/render/drawlist_text.h"
#include "tests/graphics/render/grid_task.h"

namespace {

using namespace kv::graphics;

const std::string kViewsStem = "/tasks/uloha.";

std::string ViewsText(int id) { return kv::U8(plat::LoadResString(plat::StringTable::Graphics, id)); }

struct ScriptedViewUi : ViewUi {
    std::map<std::string, std::string> files;
    std::vector<std::string> reads;
    std::function<void(ViewState&, const GraphicsTask&, int)> section;
    std::function<bool(ViewState&, const GraphicsTask&)> isotherms2D;
    std::function<bool(ViewState&)> isotherms3D;
    std::function<bool(ViewState&, bool, float, float)> range;
    struct Shown {
        std::string text, title;
        Icon icon;
    };
    std::vector<Shown> messages;
    int beeps = 0, busy = 0;

    std::optional<std::string> ReadResultFile(const std::string& path) override {
        reads.push_back(path);
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    void AskSection(ViewState& s, const GraphicsTask& t, int caption) override {
        if (!section) ADD_FAILURE() << "unexpected section dialog";
        else section(s, t, caption);
    }
    bool AskIsotherms2D(ViewState& s, const GraphicsTask& t) override {
        if (!isotherms2D) ADD_FAILURE() << "unexpected 2D isotherm dialog";
        return isotherms2D && isotherms2D(s, t);
    }
    bool AskIsotherms3D(ViewState& s) override {
        if (!isotherms3D) ADD_FAILURE() << "unexpected 3D isotherm dialog";
        return isotherms3D && isotherms3D(s);
    }
    bool AskColourRange(ViewState& s, bool temperature, float lo, float hi) override {
        if (!range) ADD_FAILURE() << "unexpected range dialog";
        return range && range(s, temperature, lo, hi);
    }
    void Message(const std::string& text, Icon icon, const std::string& title) override {
        messages.push_back({text, title, icon});
    }
    void Beep() override { ++beeps; }
    void Hourglass(bool on) override { busy += on ? 1 : -1; }
    std::string Text(int id) const override { return ViewsText(id); }
};

// A 3 × 3 × 2 grid (x, y, z from 0 to 2, 2, 1 m) with node values by a rule.
GraphicsTask ViewsTask(std::function<float(float, float, float)> value) {
    graphicstest::GridSpec g;
    g.value = std::move(value);
    GraphicsTask t = graphicstest::MakeGridTask(g);
    t.taskTitle = "STĚNA";
    return t;
}

const plat::FixedTextMetrics kViewsMetrics;

ViewCanvas ViewsCanvas() {
    ViewCanvas c;
    c.pictureWidthTwips = 12000;
    c.pictureHeightTwips = 9600;
    c.legendWidthTwips = 2340;
    c.legendHeightTwips = 3120;
    c.legendOuterWidthTwips = 2400;
    c.metrics = &kViewsMetrics;
    return c;
}

// The fixed metric at the fitted size (3120 / 18 twips a line): 7.1667 pt,
// 172 twips a line.
const double kViewsLine = (3120.0 / 18.0 / 20.0 - 1.5) * 24.0;

struct ViewsRun {
    GraphicsTask task;
    ViewState state;
    ScriptedViewUi ui;
    ViewDrawing d;
    explicit ViewsRun(GraphicsTask t) : task(std::move(t)), state(graphicstest::FullView(task)) {
        state.keepResults = kFalse;
        state.askSection = kFalse;
    }
    void Put(const std::string& ext, const std::vector<float>& values) {
        ui.files[kViewsStem + ext] = graphicstest::ResultFileBytes(values);
    }
    void PutNodeValues(const std::string& ext, int extra = 0) {
        std::vector<float> v(task.nodeValues.begin(), task.nodeValues.end());
        for (int i = 0; i < extra; ++i) v.push_back(0.0f);
        Put(ext, v);
    }
    const ViewDrawing& Redraw(int32_t mode) {
        state.viewMode = mode;
        d = RedrawView(task, state, kViewsStem, ViewsCanvas(), ui);
        EXPECT_EQ(ui.busy, 0) << "the hourglass is left on";
        return d;
    }
    std::vector<std::string> LegendTexts() const {
        std::vector<std::string> out;
        for (const plat::DrawItem& i : d.legend.items)
            if (i.kind == plat::DrawKind::Text) out.push_back(i.text);
        return out;
    }
    // The text printed on legend line `line` (at its height), or "".
    std::string LegendLine(double line, double x = -1) const {
        for (const plat::DrawItem& i : d.legend.items)
            if (i.kind == plat::DrawKind::Text && std::abs(i.from.y - (line == 0 ? 5 * 3120.0 / 500 : line * kViewsLine)) < 0.01 &&
                (x < 0 || std::abs(i.from.x - x * 23.4) < 0.01))
                return i.text;
        return "";
    }
    std::vector<const plat::DrawItem*> LegendBoxes() const {
        std::vector<const plat::DrawItem*> out;
        for (const plat::DrawItem& i : d.legend.items)
            if (i.kind == plat::DrawKind::Polygon) out.push_back(&i);
        return out;
    }
};

int CountIn(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }

// ------------------------------------------------------------- dispatcher

TEST(ResultViews, ModesWithoutAViewOnlySetTheTools) {
    for (float zoom : {1.0f, 1.2f})
        for (int32_t mode = 0; mode <= 10; ++mode) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " zoom " << zoom);
            ViewsRun r(ViewsTask([](float x, float, float) { return 10 * x; }));
            r.PutNodeValues("TEP");
            r.PutNodeValues("BOD", 28);
            r.state.zoomFactor = zoom;
            r.state.askSection = kFalse;
            const ViewDrawing& d = r.Redraw(mode);
            EXPECT_EQ(d.enabling, RedrawEnabling(mode, zoom));
            EXPECT_EQ(d.enabling.enableScrollBars, zoom > 1.0f);
            const bool none = mode == 6 || mode == 10;
            EXPECT_EQ(d.drawn, !none);
            if (none) EXPECT_TRUE(r.ui.reads.empty());
            else EXPECT_FALSE(d.legend.empty());
        }
}

// ---------------------------------------------------------------- loading

TEST(ResultViews, MissingHumidityFileIsToldAndNothingDrawn) {
    ViewsRun r(ViewsTask({}));
    r.state.askSection = kTrue;
    r.Redraw(kViewHumidity2D);
    ASSERT_EQ(r.ui.messages.size(), 1u);
    EXPECT_EQ(r.ui.messages[0].text, "Soubor s body nasycení neexistuje!\r\nProveďte nejprve výpočet.");
    EXPECT_EQ(r.ui.messages[0].title, "Pozor:");
    EXPECT_EQ(r.ui.messages[0].icon, ViewUi::Icon::Warning);
    EXPECT_EQ(r.ui.beeps, 1);
    EXPECT_EQ(r.ui.reads, std::vector<std::string>{kViewsStem + "BOD"});
    EXPECT_TRUE(r.d.drawn);
    EXPECT_TRUE(r.d.picture.empty());
    EXPECT_TRUE(r.d.legend.empty());
}

TEST(ResultViews, UnusableResultFilesAreRefusedWithTheirLine) {
    // 18 nodes. Each file is refused with the reason and line, the node
    // values stay as they were and nothing is drawn.
    struct Case {
        const char* name;
        int32_t mode;
        std::string bytes;
        int reasonId;
        long line;
    };
    std::string nodes;
    for (int i = 0; i < 18; ++i) nodes += " 2.0E+0001\r\n";
    const std::string seventeen = nodes.substr(0, nodes.size() - 12);
    std::string bodTail = "0\r\n";
    for (int i = 0; i < 24; ++i) bodTail += "0.0\r\n";
    const Case cases[] = {
        {"short", kViewTemperature3D, seventeen, 2074, 17},
        {"abc", kViewTemperature3D, " 1.0\r\nabc\r\n" + nodes, 2075, 2},
        {"NaN", kViewIsotherms3D, seventeen + "NaN\r\n", 2075, 18},
        {"too large for a Single", kViewTemperature2D, seventeen + "1E+50\r\n", 2076, 18},
        {"one number too many", kViewTemperature3D, nodes + "20.5\r\n", 2077, 19},
        {"humidities, flows missing", kViewHumidity3D, nodes + "1.0\r\n", 2074, 19},
        {"humidities, balance cut short", kViewHumidity2D, nodes + "1\r\n2\r\n" + bodTail, 2078, 45},
        {"humidities beyond the balance", kViewHumidity3D, nodes + "1\r\n2\r\n" + bodTail + "0\r\n0\r\n", 2077, 47},
        {"balance, start month 13", kViewBalance, nodes + "1\r\n2\r\n13\r\n" + bodTail.substr(3) + "0\r\n", 2079,
         21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewsRun r(ViewsTask([](float x, float, float) { return 5 + x; }));
        const std::vector<float> before = r.task.nodeValues;
        const bool humidity = c.mode == kViewHumidity3D || c.mode == kViewHumidity2D || c.mode == kViewBalance;
        const std::string path = kViewsStem + (humidity ? "BOD" : "TEP");
        r.ui.files[path] = c.bytes;
        r.Redraw(c.mode);
        ASSERT_EQ(r.ui.messages.size(), 1u);
        EXPECT_EQ(r.ui.messages[0].text,
                  ViewsText(2073) + "\r\n" + path + "\r\n" + ViewsText(c.reasonId) + std::to_string(c.line));
        EXPECT_EQ(r.ui.messages[0].title, "Pozor:");
        EXPECT_EQ(r.task.nodeValues, before);
        EXPECT_FALSE(r.state.balance.present);
        if (c.mode != kViewIsotherms3D) {
            EXPECT_TRUE(r.d.picture.empty());
            EXPECT_TRUE(r.d.legend.empty());
        }
    }
}

TEST(ResultViews, HumidityFilesWithAndWithoutBalanceAreRead) {
    ViewsRun r(ViewsTask([](float x, float, float) { return 50 + 10 * x; }));
    for (int withBalance = 0; withBalance <= 1; ++withBalance) {
        std::vector<float> v(18, 60.0f);
        v.push_back(1e-9f);
        v.push_back(2e-9f);
        if (withBalance) {
            v.push_back(3);
            for (int i = 0; i < 24; ++i) v.push_back(0.001f * float(i));
            v.push_back(0.5f);
        }
        const ResultFile f = ReadResultFile(graphicstest::ResultFileBytes(v), 18, true);
        EXPECT_EQ(f.fault, ResultFault::None);
        EXPECT_EQ(f.nodeValues, std::vector<float>(18, 60.0f));
        EXPECT_EQ(f.hasBalance, withBalance == 1);
        if (withBalance) {
            EXPECT_EQ(f.balance.startMonth, 3);
            EXPECT_FLOAT_EQ(f.balance.moisture[11], 0.023f);
            EXPECT_EQ(f.balance.finalValue, 0.5f);
        }
    }
}

// ------------------------------------------------------------ colour fields

TEST(ResultViews, SectionBelowOneDegreeIsRefused) {
    // The Y = 0 section of a field from a to b along x.
    struct Case {
        float a, b;
        bool drawn;
    };
    for (const Case& c : {Case{19.6f, 20.4f, false}, Case{19.5f, 20.5f, true}}) {
        SCOPED_TRACE(c.a);
        ViewsRun r(ViewsTask([&](float x, float, float) { return c.a + (c.b - c.a) * x / 2; }));
        r.PutNodeValues("TEP");
        r.Redraw(kViewTemperature2D);
        EXPECT_FLOAT_EQ(r.state.rangeMin, c.a);
        EXPECT_FLOAT_EQ(r.state.rangeMax, c.b);
        EXPECT_EQ(r.state.temperatureDataMax, r.state.rangeMax);
        EXPECT_EQ(r.d.picture.empty(), !c.drawn);
        if (c.drawn) {
            EXPECT_EQ(r.LegendBoxes().size(), 30u);
            continue;
        }
        const std::vector<std::string> expected = {"STĚNA",        "--------------",   "Ve zvoleném řezu",
                                                   "je diference mezi", "min. a max.teplotou", "menší než 1 C.",
                                                   "Teplotní pole", "nelze zobrazit."};
        EXPECT_EQ(r.LegendTexts(), expected);
        EXPECT_TRUE(r.LegendBoxes().empty());
        // In twips, without the frame: line 3 three lines down at x = 5.
        ASSERT_GT(r.d.legend.items.size(), 2u);
        EXPECT_DOUBLE_EQ(r.d.legend.items[2].from.y, 3 * kViewsLine);
        EXPECT_DOUBLE_EQ(r.d.legend.items[2].from.x, 5);
    }
}

TEST(ResultViews, FieldLegendsLabelTheBandsAndBoxesFollowThem) {
    struct Case {
        const char* name;
        int32_t mode;
        float lo, hi;
        const char* first;
        const char* last;
        size_t boxes;
        plat::DrawColour top, bottom;
    };
    const Case cases[] = {
        {"temperature 3D 0–30", kViewTemperature3D, 0, 30, "0.0 ... 3.0", "27.0 ... 30.0", 30, {240, 80, 210},
         {240, 80, 80}},
        {"temperature 2D 0–30", kViewTemperature2D, 0, 30, "0.0 ... 3.0", "27.0 ... 30.0", 30, {240, 80, 210},
         {240, 80, 80}},
        {"humidity 3D 40–100", kViewHumidity3D, 40, 100, "40.0 ... 46.0", "94.0 ... 100.0", 10, {233, 247, 252},
         {17, 89, 117}},
        {"humidity 2D 40–100", kViewHumidity2D, 40, 100, "40.0 ... 46.0", "94.0 ... 100.0", 10, {233, 247, 252},
         {17, 89, 117}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Along x from lo to hi: the Y = 0 section spans the whole range.
        ViewsRun r(ViewsTask([&](float x, float, float) { return c.lo + (c.hi - c.lo) * x / 2; }));
        const bool humidity = c.mode == kViewHumidity3D || c.mode == kViewHumidity2D;
        r.PutNodeValues(humidity ? "BOD" : "TEP", humidity ? 2 : 0);
        r.Redraw(c.mode);
        EXPECT_EQ(r.LegendLine(0), "STĚNA");
        EXPECT_EQ(r.LegendLine(1.5), ViewsText(humidity ? 258 : 257));
        EXPECT_EQ(r.LegendLine(2.7, 30), c.first);
        EXPECT_EQ(r.LegendLine(11.7, 30), c.last);
        const bool section = c.mode == kViewTemperature2D || c.mode == kViewHumidity2D;
        EXPECT_EQ(r.LegendLine(section ? 13 : 13.2), section ? "Řez // s XZ" : "Azimut: 225.0");
        EXPECT_EQ(r.LegendLine(14), section ? "Číslo osy: 1" : "");
        const auto boxes = r.LegendBoxes();
        ASSERT_EQ(boxes.size(), c.boxes);
        EXPECT_EQ(boxes.front()->fill, c.top);
        EXPECT_EQ(boxes.back()->fill, c.bottom);
        // x from 0.05 to 0.23 of the outer width (2400 twips); the lower edge first.
        EXPECT_EQ(boxes.front()->points[0].x, 120);
        EXPECT_EQ(boxes.front()->points[1].x, 552);
        const double t = kViewsLine;
        const double top = humidity ? 2.7 * t : (2.7 / 3.1 + 2) * t;
        EXPECT_EQ(boxes.front()->points[2].y, int32_t(std::nearbyint(top)));
        EXPECT_GT(boxes.front()->points[0].y, boxes.front()->points[2].y);
        // Humidity boxes stand level with their labels.
        if (humidity) { EXPECT_EQ(boxes[9]->points[2].y, int32_t(std::nearbyint(11.7 * t))); }
        EXPECT_FALSE(r.d.picture.empty());
    }
}

TEST(ResultViews, FixedRangeAndItsCancel) {
    // Humidities up to 95 %; the user types 10–20.
    ViewsRun r(ViewsTask([](float x, float y, float) { return 40 + 27.5f * x - y; }));
    r.PutNodeValues("BOD", 2);
    r.state.askSection = kTrue;
    r.state.userRange = kTrue;
    float offeredLo = 0, offeredHi = 0;
    r.ui.range = [&](ViewState& s, bool temperature, float lo, float hi) {
        EXPECT_FALSE(temperature);
        offeredLo = lo;
        offeredHi = hi;
        s.rangeMin = 10;
        s.rangeMax = 20;
        return true;
    };
    r.Redraw(kViewHumidity3D);
    EXPECT_EQ(offeredLo, 38.0f);
    EXPECT_EQ(offeredHi, 95.0f);
    EXPECT_EQ(r.LegendLine(2.7, 30), "10.0 ... 11.0");
    EXPECT_EQ(r.LegendLine(11.7, 30), "19.0 ... 20.0");
    GraphicsTask same = r.task;
    ViewState s = r.state;
    plat::DrawList expected;
    Draw3D(same, s, MakeViewport(12000, 9600, 0.8f), {}, kDrawColourField, 20, 10, -1, expected);
    EXPECT_EQ(graphicstest::DrawListText(r.d.picture), graphicstest::DrawListText(expected));

    // Cancelled: KeepResults 0, both ends −100, both pictures empty.
    r.state.keepResults = kTrue;
    r.ui.section = [](ViewState&, const GraphicsTask&, int caption) { EXPECT_EQ(caption, 376); };
    r.ui.range = [](ViewState& s, bool, float lo, float hi) {
        EXPECT_EQ(lo, 40.0f);  // the section's own range
        EXPECT_EQ(hi, 95.0f);
        s.keepResults = kFalse;
        s.rangeMin = s.rangeMax = -100;
        return false;
    };
    r.Redraw(kViewHumidity2D);
    EXPECT_TRUE(r.d.picture.empty());
    EXPECT_TRUE(r.d.legend.empty());
    EXPECT_EQ(r.state.keepResults, kFalse);

    // A resize afterwards (no question) draws the section's own range.
    r.state.keepResults = kTrue;
    r.state.askSection = kFalse;
    r.ui.section = nullptr;
    r.Redraw(kViewHumidity2D);
    EXPECT_EQ(r.state.rangeMin, 40.0f);
    EXPECT_EQ(r.state.rangeMax, 95.0f);
    EXPECT_EQ(r.LegendLine(2.7, 30), "40.0 ... 45.5");
    EXPECT_EQ(r.ui.reads.size(), 1u);
}

TEST(ResultViews, EqualValuesIn3DGiveTenEqualLabels) {
    ViewsRun r(ViewsTask([](float, float, float) { return 20.0f; }));
    r.PutNodeValues("TEP");
    r.Redraw(kViewTemperature3D);
    const auto texts = r.LegendTexts();
    EXPECT_EQ(CountIn(texts, "20.0 ... 20.0"), 10);
    EXPECT_EQ(r.LegendBoxes().size(), 30u);
}

TEST(ResultViews, LegendTitleIsCutAfterTwentyCharacters) {
    EXPECT_EQ(LegendTitle("  Obvodová stěna s oknem 25 "), "OBVODOVÁ STĚNA S OKN...");
    EXPECT_EQ(LegendTitle("Obvodová stěna 20 zn"), "OBVODOVÁ STĚNA 20 ZN");
    EXPECT_DOUBLE_EQ(FitLegendFontSize(kViewsMetrics, 3120.0 / 18.0), 3120.0 / 18.0 / 20.0 - 1.5);
}

// ----------------------------------------------------------------- isotherms

TEST(ResultViews, IsothermEntriesSitOnTheirSlotsLines) {
    ViewsRun r(ViewsTask([](float x, float, float) { return 10 * x; }));
    r.PutNodeValues("TEP");
    r.state.askSection = kTrue;
    bool offeredEmpty = false;
    r.ui.isotherms3D = [&](ViewState& s) {
        offeredEmpty = s.isothermValues == std::array<float, 8>{-3000, -3000, -3000, -3000, -3000, -3000, -3000, -3000};
        EXPECT_EQ(s.rangeMin, 0.0f);
        EXPECT_EQ(s.rangeMax, 20.0f);
        s.isothermValues[1] = 12.5f;
        s.isothermValues[5] = 30.0f;  // outside the model: listed, crosses nothing
        return true;
    };
    r.Redraw(kViewIsotherms3D);
    EXPECT_TRUE(offeredEmpty);
    EXPECT_EQ(r.LegendLine(5, 50), "12.50 C");
    EXPECT_EQ(r.LegendLine(9, 50), "30.00 C");
    EXPECT_EQ(r.LegendLine(13), "Azimut: 225.0");
    std::vector<const plat::DrawItem*> lines;
    for (const plat::DrawItem& i : r.d.legend.items)
        if (i.kind == plat::DrawKind::Line) lines.push_back(&i);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->line, (plat::DrawColour{0, 0, 255}));
    EXPECT_EQ(lines[0]->lineWidth, 3);
    EXPECT_DOUBLE_EQ(lines[0]->from.y, 5.5 * kViewsLine);
    EXPECT_EQ(lines[1]->pen, plat::PenStyle::Dot);
    EXPECT_DOUBLE_EQ(lines[1]->from.x, 5 * 23.4);
    EXPECT_DOUBLE_EQ(lines[1]->to.x, 40 * 23.4);

    // The same view again: no reading, the values offered as they were.
    r.state.keepResults = kTrue;
    r.ui.isotherms3D = [&](ViewState& s) {
        EXPECT_EQ(s.isothermValues[1], 12.5f);
        s.isothermValues.fill(kEmptyIsotherm);
        return true;
    };
    r.Redraw(kViewIsotherms3D);
    EXPECT_EQ(r.ui.reads.size(), 1u);
    // All slots empty: the faces and patches stay.
    GraphicsTask t = r.task;
    ViewState s = r.state;
    plat::DrawList kind2;
    Draw3D(t, s, MakeViewport(12000, 9600, 0.8f), {}, kDrawConditions, 0, 0, 0, kind2);
    EXPECT_EQ(graphicstest::DrawListText(r.d.picture), graphicstest::DrawListText(kind2));
}

TEST(ResultViews, SectionIsothermsWithinTheRangeAreTraced) {
    // Slot 1 (red, 3 px) at the range's upper end, slot 2 (blue) above it.
    ViewsRun r(ViewsTask([](float x, float, float) { return 10 * x; }));
    r.PutNodeValues("TEP");
    r.state.askSection = kTrue;
    r.ui.isotherms2D = [](ViewState& s, const GraphicsTask&) {
        s.rangeMin = 0;
        s.rangeMax = 15;
        s.isothermValues[0] = 15;
        s.isothermValues[1] = 16;
        return true;
    };
    r.Redraw(kViewIsotherms2D);
    int red = 0, blue = 0;
    for (const plat::DrawItem& i : r.d.picture.items) {
        red += i.line == plat::DrawColour{255, 0, 0} && i.lineWidth == 3;
        blue += i.line == plat::DrawColour{0, 0, 255} && i.lineWidth == 3;
    }
    EXPECT_GT(red, 0);
    EXPECT_EQ(blue, 0);
    EXPECT_EQ(r.LegendLine(4, 50), "15.00 C");
    EXPECT_EQ(r.LegendLine(5, 50), "16.00 C");
    EXPECT_EQ(r.d.scaleWidth, 1000);
    EXPECT_NEAR(r.d.scaleHeight, 800, 0.001);
}

TEST(ResultViews, SectionIsothermLegendIsPrintedOnceForTheSectionDrawn) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Storno");
        ViewsRun r(ViewsTask([](float x, float y, float) { return 10 * x + y; }));
        r.PutNodeValues("TEP");
        r.state.askSection = kTrue;
        r.ui.isotherms2D = [ok](ViewState& s, const GraphicsTask&) {
            s.sectionPlane = 2;
            s.sectionAxis = 3;
            if (ok) s.isothermValues[0] = 5;
            return ok;
        };
        r.Redraw(kViewIsotherms2D);
        const auto texts = r.LegendTexts();
        EXPECT_EQ(CountIn(texts, "Řez // s YZ"), 1);
        EXPECT_EQ(CountIn(texts, "Řez // s XZ"), 0);
        EXPECT_EQ(CountIn(texts, "Číslo osy: 3"), 1);
        EXPECT_EQ(CountIn(texts, "Číslo osy: 1"), 0);
        EXPECT_EQ(CountIn(texts, "STĚNA"), 1);
        EXPECT_EQ(CountIn(texts, "5.00 C"), ok ? 1 : 0);
    }
}

// --------------------------------------------------------- moisture balance

struct BalanceCase {
    const char* name;
    int start;
    std::array<float, 12> ma;
    std::vector<std::string> months;
    int verdict;  // first message id
    int maxBars;  // bars in (0, 128, 128)
    int bars;
    std::vector<std::string> labels;  // of the lines, from the zero line up
};

TEST(ResultViews, BalanceChartAndVerdict) {
    const std::vector<std::string> fromOctober = {"10", "11", "12", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const std::vector<std::string> fromJanuary = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    const std::vector<std::string> toThreeHundredths = {"0.0000", "0.0038", "0.0075", "0.0113", "0.0150",
                                                         "0.0188", "0.0225", "0.0263", "0.0300"};
    const BalanceCase cases[] = {
        {"start month 10, moist", 10, {0.01f, 0.02f, 0.03f, 0.02f, 0, 0, 0, 0, 0, 0, 0, 0.00002f}, fromOctober, 2041,
         1, 5, toThreeHundredths},
        {"two months at the maximum, dried", 11, {0.03f, 0.03f, 0.01f, 0, 0, 0, 0, 0, 0, 0, 0, 0.00001f}, {}, 2044, 2,
         4, toThreeHundredths},
        // Nothing condenses: the zero line alone is labelled.
        {"no condensation, month 0", 0, {}, fromJanuary, 2054, 0, 0, {"0.0000"}},
        // A trace of condensate: its steps get the decimals that tell them apart.
        {"a trace of condensate", 1, {0.00008f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, 2044, 1, 1,
         {"0.00000", "0.00001", "0.00002", "0.00003", "0.00004", "0.00005", "0.00006", "0.00007", "0.00008"}},
        {"condensate below a billionth", 1, {4e-10f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, 2044, 1, 1,
         {"0.00E+00", "5.00E-11", "1.00E-10", "1.50E-10", "2.00E-10", "2.50E-10", "3.00E-10", "3.50E-10",
          "4.00E-10"}},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewsRun r(ViewsTask({}));
        std::vector<float> v(18, 50.0f);
        v.push_back(1e-9f);
        v.push_back(1e-9f);
        v.push_back(float(c.start));
        for (float ma : c.ma) {
            v.push_back(1e-9f);
            v.push_back(ma);
        }
        v.push_back(0.1f);
        r.Put("BOD", v);
        r.Redraw(kViewBalance);
        EXPECT_TRUE(r.ui.messages.empty());
        EXPECT_EQ(r.d.scaleWidth, 1000);
        EXPECT_EQ(r.d.scaleHeight, 1000);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(r.LegendLine(6 + i), ViewsText(c.verdict + i));
        std::vector<std::string> months, labels;
        int bars = 0, maxBars = 0;
        int32_t tallest = 1 << 30;
        for (const plat::DrawItem& i : r.d.picture.items) {
            if (i.kind == plat::DrawKind::Text && std::abs(i.from.y - 940 * 9.6) < 0.01 && i.from.x > 100 * 12)
                months.push_back(i.text);
            if (i.kind == plat::DrawKind::Text && std::abs(i.from.x - 20 * 12) < 0.01 && !i.bold) labels.push_back(i.text);
            if (i.kind == plat::DrawKind::Polygon && i.brush == plat::BrushStyle::DiagonalCross) {
                ++bars;
                maxBars += i.fill == plat::DrawColour{0, 128, 128};
                tallest = std::min(tallest, i.points[0].y);
            }
        }
        if (!c.months.empty()) { EXPECT_EQ(months, c.months); }
        EXPECT_EQ(bars, c.bars);
        EXPECT_EQ(maxBars, c.maxBars);
        EXPECT_EQ(labels, c.labels);
        if (c.bars != 0) { EXPECT_EQ(tallest, int32_t(std::nearbyint((900 - 750.0 * 8 / 9) * 9.6))); }  // y 233.33
    }
}

TEST(ResultViews, BalanceMissingOrCutIsToldAndKeepsTheLastOne) {
    ViewsRun r(ViewsTask({}));
    r.state.balance.present = true;
    r.state.balance.moisture[0] = 0.5f;
    std::vector<float> v(20, 1.0f);
    r.Put("BOD", v);
    r.Redraw(kViewBalance);
    ASSERT_EQ(r.ui.messages.size(), 1u);
    EXPECT_EQ(r.ui.messages[0].text, ViewsText(2047));
    EXPECT_EQ(r.ui.messages[0].title, ViewsText(2048));
    EXPECT_EQ(r.ui.messages[0].icon, ViewUi::Icon::Error);
    EXPECT_TRUE(r.d.picture.empty());
    EXPECT_TRUE(r.d.legend.empty());
    EXPECT_EQ(r.state.balance.moisture[0], 0.5f);
    // A tail of ten numbers.
    v.insert(v.end(), 10, 0.0f);
    r.Put("BOD", v);
    r.Redraw(kViewBalance);
    ASSERT_EQ(r.ui.messages.size(), 2u);
    EXPECT_NE(r.ui.messages[1].text.find(ViewsText(2078) + "30"), std::string::npos);
    EXPECT_EQ(r.state.balance.moisture[0], 0.5f);
}

// -------------------------------------------------------------- input check

TEST(ResultViews, InputCheckLimitsTheAnglesBoundaryCheckDoesNot) {
    graphicstest::GridSpec g;
    g.x = graphicstest::GridLines(12, 0.1f);
    g.y = graphicstest::GridLines(15, 0.1f);
    g.z = graphicstest::GridLines(9, 0.1f);
    GraphicsTask task = graphicstest::MakeGridTask(g);
    {
        ViewsRun r(task);
        r.state.azimuth = 300;
        r.state.zenith = 45;
        r.Redraw(kViewRegions);
        EXPECT_EQ(r.state.azimuth, 270.0f);
        EXPECT_EQ(r.state.zenith, 90.0f);
        EXPECT_EQ(r.LegendLine(5), "Osy X: 12");
        EXPECT_EQ(r.LegendLine(6), "Osy Y: 15");
        EXPECT_EQ(r.LegendLine(7), "Osy Z: 9");
        EXPECT_EQ(r.LegendLine(8), "Prvky: " + std::to_string(task.ElementCount()));
        EXPECT_EQ(r.LegendLine(9), "Uzly: 1620");
        EXPECT_EQ(r.LegendLine(11), "Azimut: 270.0");
        EXPECT_EQ(r.LegendLine(12), "Zenit: 90.0");
        // The limited angles hold for the next view.
        r.Redraw(kViewConditions);
        EXPECT_EQ(r.LegendLine(11.5), "Azimut: 270.0");
    }
    ViewsRun r(task);
    r.state.azimuth = 300;
    r.state.zenith = 45;
    r.Redraw(kViewConditions);
    EXPECT_EQ(r.state.azimuth, 300.0f);
    EXPECT_EQ(r.LegendLine(5), "Podmínky: 0");
    EXPECT_EQ(r.LegendLine(7, 40), "T<=0 C");
    EXPECT_EQ(r.LegendLine(9, 40), "T>0 C");
    EXPECT_EQ(r.LegendLine(12.5), "Zenit: 45.0");
    const auto boxes = r.LegendBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->fill, (plat::DrawColour{150, 150, 250}));
    EXPECT_EQ(boxes[1]->fill, (plat::DrawColour{250, 150, 150}));
    EXPECT_EQ(boxes[1]->points[2].y, int32_t(std::nearbyint(9 * kViewsLine)));
}

}  // namespace
