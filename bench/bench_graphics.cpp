// Timing of Pictar's pictures on a generated 40 × 40 × 40 task (64 000
// nodes, 59 319 elements, patches on three outer planes, smooth node values
// across many bands): for each display list the time to build it and the
// time to replay it into a 1600 × 1280 image (not run by the tests:
// `make bench`). Single-threaded; each figure is the best of five runs.
//
//   bench_graphics [lines]   grid lines per axis, default 40
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "graphics/render/draw3d.h"
#include "graphics/render/result_files.h"
#include "graphics/render/result_views.h"
#include "graphics/render/section.h"
#include "platform/qt/picturebox.h"
#include "tests/graphics/render/grid_task.h"

namespace {

using namespace kv::graphics;
using Clock = std::chrono::steady_clock;

// Wall-clock seconds elapsed since `from`, read from the steady clock so that clock adjustments
// cannot skew a figure.
double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Both times start at 1e9 so that the first run's figure always replaces them under std::min.
struct Figure {
    double build = 1e9, replay = 1e9;
    size_t items = 0;
};

// Builds and replays the list five times and keeps the fastest build and the fastest replay
// separately, so the two minima may come from different runs.
Figure Measure(const std::function<void(plat::DrawList&)>& draw) {
    Figure f;
    QImage image(1600, 1280, QImage::Format_RGB32);
    for (int run = 0; run < 5; ++run) {
        plat::DrawList list;
        auto t0 = Clock::now();
        draw(list);
        f.build = std::min(f.build, Seconds(t0));
        // Overwritten each run, so this is the item count of the last list built.
        f.items = list.items.size();
        // Each replay starts from a white image, so every run paints the same canvas.
        image.fill(Qt::white);
        QPainter painter(&image);
        t0 = Clock::now();
        plat::ReplayDrawList(painter, list, 96, 96, QPoint(0, 0), image.rect(), Qt::white);
        // Ending the painter falls inside the replay timing, so any work it flushes on ending is
        // counted as replay.
        painter.end();
        f.replay = std::min(f.replay, Seconds(t0));
    }
    return f;
}

// Serves the result files from memory and answers no question.
struct BenchViewUi : ViewUi {
    std::string tep, bod;
    std::optional<std::string> ReadResultFile(const std::string& path) override {
        // A path whose last character is 'P', such as stem.TEP, gets the `tep` bytes; any other
        // path gets `bod`.
        return path.back() == 'P' ? tep : bod;
    }
    void AskSection(ViewState&, const GraphicsTask&, int) override {}
    bool AskIsotherms2D(ViewState&, const GraphicsTask&) override { return false; }
    bool AskIsotherms3D(ViewState&) override { return false; }
    bool AskColourRange(ViewState&, bool, float, float) override { return false; }
    void Message(const std::string&, Icon, const std::string&) override {}
    void Beep() override {}
    void Hourglass(bool) override {}
    std::string Text(int) const override { return "text"; }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Any argument below 3, or one that atoi cannot read (giving 0), becomes 3 grid lines.
    const int lines = argc > 1 ? std::max(3, std::atoi(argv[1])) : 40;
    const float step = 0.025f;
    graphicstest::GridSpec g;
    g.x = graphicstest::GridLines(lines, step);
    g.y = g.x;
    g.z = g.x;
    g.lambda = {1.5f, 0.04f, 0.8f};
    g.material = [lines](int32_t i, int32_t, int32_t k) -> int16_t {
        // The lower third of the Z planes is material 1; above it, the X half splits into 2 and 3.
        // With 40 lines: k < 13 gives 1, then i < 20 gives 2, else 3.
        return k < lines / 3 ? 1 : i < lines / 2 ? 2 : 3;
    };
    // The cube's edge in metres; with 40 lines, 0.025 × 39 = 0.975.
    const float extent = step * float(lines - 1);
    g.value = [extent](float x, float y, float z) {
        // Linear in x and z, quadratic in y. At the origin this gives −15; at the far corner (1 +
        // 0.5 + 0.3)·extent / (1.8·extent) = 1, so 20.
        return -15.0f + 35.0f * (x + 0.5f * y * y / extent + 0.3f * z) / (1.8f * extent);
    };
    g.patches = {{1, lines, 1, lines, lines, lines, 20.0f},  // the top
                 {1, 1, 1, lines, 1, lines, -15.0f},         // the −X plane
                 {1, lines, lines, lines, 1, lines, 5.0f}};  // the +Y plane
    GraphicsTask task = graphicstest::MakeGridTask(g);
    // The values' true range, used below as the colour range and passed to the isotherm and
    // temperature kinds.
    float lo = 1e30f, hi = -1e30f;
    for (float v : task.nodeValues) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    std::printf("task: %d x %d x %d grid lines, %d nodes, %d elements, %d patches, values %.2f .. %.2f\n", lines,
                lines, lines, task.NodeCount(), task.ElementCount(), task.BcCount(), double(lo), double(hi));

    // 1600 × 1280 pixels at 96 dpi.
    const Viewport view = MakeViewport(1600 * 15.0, 1280 * 15.0, 0.8f);
    ViewState state = graphicstest::FullView(task);
    state.rangeMin = lo;
    state.rangeMax = hi;
    state.isothermValues = {-10, -5, 0, 5, 10, 15, 17.5f, 19};
    state.sectionPlane = 1;
    // The section for the 2D pictures is plane 1 at the middle grid line.
    state.sectionAxis = lines / 2;

    struct Picture {
        const char* name;
        std::function<void(plat::DrawList&)> draw;
    };
    const Picture pictures[] = {
        {"regions (kind 1)", [&](plat::DrawList& l) { Draw3D(task, state, view, {}, 1, 0, 0, 0, l); }},
        {"conditions (kind 2)", [&](plat::DrawList& l) { Draw3D(task, state, view, {}, 2, 0, 0, 0, l); }},
        {"isotherms 3D (kind 3)", [&](plat::DrawList& l) { Draw3D(task, state, view, {}, 3, hi, lo, 0, l); }},
        {"temperature 3D (kind 4)", [&](plat::DrawList& l) { Draw3D(task, state, view, {}, 4, hi, lo, 0, l); }},
        {"temperature section", [&](plat::DrawList& l) { DrawTemperatureBands2D(task, state, view, {true}, l); }},
        {"humidity section", [&](plat::DrawList& l) {
             // A copy switches to section plane 3, so the shared `state` stays on plane 1 for the
             // other pictures.
             ViewState s = state;
             s.sectionPlane = 3;
             DrawHumidityBands2D(task, s, view, {true}, l);
         }},
        {"isotherms section", [&](plat::DrawList& l) { DrawIsolines2D(task, state, view, {true}, l); }},
    };
    std::printf("%-26s %9s %10s %10s %10s\n", "display list", "items", "build s", "replay s", "total s");
    for (const Picture& p : pictures) {
        const Figure f = Measure(p.draw);
        std::printf("%-26s %9zu %10.3f %10.3f %10.3f\n", p.name, f.items, f.build, f.replay, f.build + f.replay);
    }

    // Reading the node results and whole redraws through the dispatcher (the
    // file read each time: KeepResults 0, no question asked).
    BenchViewUi ui;
    ui.tep = graphicstest::ResultFileBytes(task.nodeValues);
    // Both buffers encode the same node values, so either file reads back the same field.
    ui.bod = graphicstest::ResultFileBytes(task.nodeValues, 28);
    double read = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = Clock::now();
        // Timed on its own, five times with the fastest kept; a refused file is reported, but its
        // time still counts.
        const ResultFile f = ReadResultFile(ui.tep, task.NodeCount(), false);
        read = std::min(read, Seconds(t0));
        if (f.fault != ResultFault::None) std::printf("result file refused\n");
    }
    std::printf("%-26s %9d %10.3f\n", "reading stem.TEP", task.NodeCount(), read);
    const plat::FixedTextMetrics metrics;
    ViewCanvas canvas;
    // The canvas takes the viewport's size in twips, so redraws fit the same 1600 × 1280 picture.
    canvas.pictureWidthTwips = view.widthTwips;
    canvas.pictureHeightTwips = view.heightTwips;
    canvas.metrics = &metrics;
    for (int32_t mode : {kViewTemperature3D, kViewTemperature2D, kViewHumidity3D}) {
        double best = 1e9;
        size_t items = 0;
        for (int run = 0; run < 5; ++run) {
            // Fresh copies of the task and the state for each run, so whatever one redraw changes
            // in them does not carry into the next.
            GraphicsTask t = task;
            ViewState s = state;
            s.viewMode = mode;
            s.keepResults = kFalse;
            s.askSection = kFalse;
            const auto t0 = Clock::now();
            const ViewDrawing d = RedrawView(t, s, "bench.", canvas, ui);
            best = std::min(best, Seconds(t0));
            // Counts the picture's items and the legend's together.
            items = d.picture.items.size() + d.legend.items.size();
        }
        std::printf("%-26s %9zu %10.3f\n", ("RedrawView, view " + std::to_string(mode)).c_str(), items, best);
    }
    return 0;
}
