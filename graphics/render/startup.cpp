#include "graphics/render/startup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/numtext.h"

namespace kv::graphics {

ParsedCommandLine ParsePictarCommandLine(std::string_view line) {
    ParsedCommandLine r;
    const size_t n = line.size();
    if (n >= 3 && line[n - 3] == ' ' && line[n - 2] == '/' && line[n - 1] >= '0' &&
        line[n - 1] <= '9') {
        r.stem = std::string(line.substr(0, n - 3));
        const int32_t d = line[n - 1] - '0';
        r.view = (d >= 1 && d <= 8 && d != 6) ? d : kViewRegions;
    } else {
        r.stem = std::string(line);
    }
    return r;
}

ViewAvailability AvailableViews(const ResultFiles& f) {
    ViewAvailability a;
    a.temperature = f.tep;
    a.humidity = f.bod;
    a.balance = f.bod && f.mmt;
    return a;
}

int32_t StartView(int32_t view, const ResultFiles& f) {
    if (!f.tep && view != kViewRegions && view != kViewConditions) view = kViewRegions;
    if (!f.bod && (view == kViewHumidity3D || view == kViewHumidity2D)) view = kViewRegions;
    return view;
}

SplitPathResult SplitTaskPath(std::string_view path) {
    const size_t p = path.find_last_of("/\\");
    if (p == std::string_view::npos) return {std::string(path), {}};
    return {std::string(path.substr(p + 1)), std::string(path.substr(0, p))};
}

std::vector<RegionFilterEntry> RegionFilterEntries(const std::vector<float>& lambda,
                                                   std::string_view prefix, char sep) {
    std::vector<RegionFilterEntry> out;
    for (float l : lambda) {
        std::string text(prefix);
        text += "Lx = " + plat::FormatSingle(l, "##0.000#", sep) + " W/mK";
        const bool seen = std::any_of(out.begin(), out.end(),
                                      [&](const RegionFilterEntry& e) { return e.text == text; });
        if (!seen) out.push_back({text, plat::SingleText(l, sep)});
    }
    return out;
}

ViewState StartViewState(int32_t view, float displayRatio, float rotationStep) {
    ViewState s;
    s.viewMode = view;
    s.displayRatio = displayRatio;
    s.rotationStep = rotationStep;
    return s;
}

WindowGeometry RestoredGeometry(const StoredGeometry& g, int32_t sw, int32_t sh) {
    WindowGeometry w;
    if (g.state == 2) {
        w.maximized = true;
        return w;
    }
    w.width = g.width;
    if (w.width < 0) w.width = sw / 2;
    else if (w.width > sw) w.width = int32_t(std::lround(sw * 0.9));
    w.height = g.height;
    if (w.height < 0) w.height = sh / 2;
    else if (w.height >= sh) w.height = int32_t(std::lround(sh * 0.9));
    w.left = g.left ? *g.left : (sw - w.width) / 2;
    if (w.left < 0) w.left = 0;
    else if (w.left > sw) w.left = sw / 2;
    w.top = g.top ? *g.top : (sh - w.height) / 2;
    if (w.top < 0) w.top = 0;
    else if (w.top > sh) w.top = sh / 2;
    return w;
}

SizeTwips HoldProportions(double loadW, double loadH, double w, double h, double sw, double sh) {
    const double dh = std::fabs(loadH - h), dw = std::fabs(loadW - w);
    if (dh >= dw) {
        if (h < 10000) h = 10000;
        const double ww = h * 5 / 4;
        if (ww > sw) {
            w = sw;
            h = w * 4 / 5;
        } else {
            w = ww;
        }
    } else {
        if (w < 12500) w = 12500;
        const double hh = w * 4 / 5;
        if (hh > sh) {
            h = sh;
            w = h * 5 / 4;
        } else {
            h = hh;
        }
    }
    return {w, h};
}

MainLayout LayoutForWindow(double width, double height) {
    MainLayout l;
    l.panel = {width - kPanelWidth - 200, 360, kPanelWidth, height};
    l.picture = {0, kPictureTop, l.panel.left - 30 - kScrollBarSize,
                 height - 1300 - kScrollBarSize};
    l.hScroll = {0, l.picture.top + l.picture.height + 10, l.picture.width, kScrollBarSize};
    l.vScroll = {l.picture.width + 10, kPictureTop, kScrollBarSize, l.picture.height};
    return l;
}

void ApplyResizeFlags(ViewState& s) {
    if (s.resizeCount == 0) {
        s.keepResults = kFalse;
        s.askSection = kFalse;
        s.resizeCount = 1;
    } else if (s.resizeCount == 1) {
        s.keepResults = kFalse;
        s.askSection = kTrue;
        s.resizeCount = 2;
    } else {
        s.keepResults = kTrue;
        s.askSection = kFalse;
    }
}

}  // namespace kv::graphics
