// The rules of the graphics program's main window: the view commands, what a
// redraw enables, the navigation steps, the readout, the command line and
// the start-up sizing.
#include "graphics/render/navigation.h"
#include "graphics/render/startup.h"
#include "graphics/render/view_commands.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::graphics;

TEST(ViewCommands, FlagsBeforeAndAfterForEveryCommand) {
    // Each command from two states: the same view shown with the user's
    // range (UserRange -1), and another view with the detail's range; both
    // with AskSection 0. Expected: KeepResults, AskSection, UserRange after.
    struct Case {
        const char* control;
        int32_t mode;
        int32_t sameKeep, sameAsk, sameUser;
        int32_t otherKeep, otherAsk, otherUser;
    };
    const Case cases[] = {
        {"cmdKontrola1", 0, -1, 0, -1, 0, 0, 0}, {"mnuKontrola1", 0, -1, 0, -1, 0, 0, 0},
        {"cmdKontrola2", 1, -1, 0, -1, 0, 0, 0}, {"mnuKontrola2", 1, -1, 0, -1, 0, 0, 0},
        {"cmdIzobary3D", 2, -1, -1, -1, 0, -1, 0}, {"mnuIzobary3D", 2, -1, -1, -1, 0, -1, 0},
        {"cmdTlak3D", 3, 0, 0, 0, 0, 0, 0},      {"mnuTermoV1", 3, 0, 0, 0, 0, 0, 0},
        {"mnuTermoV2", 3, -1, -1, -1, 0, -1, -1}, {"cmdIzobary2D", 4, -1, -1, -1, 0, -1, 0},
        {"mnuIzobary2D", 4, -1, -1, -1, 0, -1, 0}, {"cmdTlak2D", 5, 0, -1, 0, 0, -1, 0},
        {"mnuTermo2D1", 5, 0, -1, 0, 0, -1, 0},  {"mnuTermo2D2", 5, -1, -1, -1, 0, -1, -1},
        {"cmdVlhkost3D", 7, 0, 0, 0, 0, 0, 0},   {"mnuVlhkostV1", 7, 0, 0, 0, 0, 0, 0},
        {"mnuVlhkostV2", 7, -1, -1, -1, 0, -1, -1}, {"cmdVlhkost2D", 8, 0, -1, 0, 0, -1, 0},
        {"mnuHum1", 8, 0, -1, 0, 0, -1, 0},      {"mnuHum2", 8, -1, -1, -1, 0, -1, -1},
        {"cmdBilance", 9, -1, 0, -1, 0, 0, 0},   {"mnuBilance", 9, -1, 0, -1, 0, 0, 0},
    };
    EXPECT_EQ(ViewCommandRules().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const ViewCommandRule* rule = FindViewCommand(c.control);
        ASSERT_NE(rule, nullptr);
        ViewState same;
        same.viewMode = c.mode;
        same.userRange = -1;
        same.askSection = 0;
        ApplyViewCommand(same, *rule);
        EXPECT_EQ(same.viewMode, c.mode);
        EXPECT_EQ(same.keepResults, c.sameKeep);
        EXPECT_EQ(same.askSection, c.sameAsk);
        EXPECT_EQ(same.userRange, c.sameUser);

        ViewState other;
        other.viewMode = c.mode == 9 ? 0 : 9;
        other.userRange = 0;
        other.askSection = 0;
        other.keepResults = -1;
        ApplyViewCommand(other, *rule);
        EXPECT_EQ(other.viewMode, c.mode);
        EXPECT_EQ(other.keepResults, c.otherKeep);
        EXPECT_EQ(other.askSection, c.otherAsk);
        EXPECT_EQ(other.userRange, c.otherUser);
    }
    EXPECT_EQ(FindViewCommand("cmdPopis"), nullptr);
}

TEST(ViewCommands, ChoosingTheSameFieldByTheDetailKeepsOnlyAfterTheDetailsRange) {
    ViewState s;
    s.viewMode = kViewTemperature3D;
    s.userRange = 0;
    ApplyViewCommand(s, *FindViewCommand("cmdTlak3D"));
    EXPECT_EQ(s.keepResults, -1);
}

TEST(RedrawEnablingRule, ToolsFollowTheView) {
    struct Case {
        int32_t mode;
        bool rotation, filter, zoom, fem, mouse;
    };
    const Case cases[] = {
        {0, true, true, true, true, false},   {1, true, false, true, false, false},
        {2, true, false, true, false, false}, {3, true, false, true, false, false},
        {7, true, false, true, false, false}, {4, false, false, false, true, true},
        {5, false, false, false, true, true}, {8, false, false, false, true, true},
        {9, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const ToolEnabling e = RedrawEnabling(c.mode, 1.0f);
        EXPECT_EQ(e.rotation, c.rotation);
        EXPECT_EQ(e.azimut, c.rotation);
        EXPECT_EQ(e.sect, c.rotation);
        EXPECT_EQ(e.krok, c.rotation);
        EXPECT_EQ(e.regionFilter, c.filter);
        EXPECT_EQ(e.zoom, c.zoom);
        EXPECT_EQ(e.fem, c.fem);
        EXPECT_EQ(e.mouse, c.mouse);
        EXPECT_FALSE(e.enableScrollBars);
        EXPECT_TRUE(RedrawEnabling(c.mode, 1.2f).enableScrollBars);
    }
}

TEST(Zoom, StepsInSinglePrecisionWithTheirCorrections) {
    float z = 1.0f;
    std::vector<int> beeps;
    for (int i = 0; i < 6; ++i) {
        const ZoomStep s = ZoomInStep(z, 5000, 4000);
        z = s.zoom;
        beeps.push_back(s.beeps);
    }
    EXPECT_EQ(z, 2.0f);
    EXPECT_EQ(beeps, (std::vector<int>{0, 0, 0, 0, 1, 1}));  // the fifth sum lies above 2

    const ZoomStep out = ZoomOutStep(1.2f);
    EXPECT_EQ(out.zoom, 1.0f);
    EXPECT_EQ(out.beeps, 1);
    EXPECT_EQ(ZoomOutStep(1.6f).beeps, 0);

    // A picture wider than 13333 units at 2: capped at 2, then the range test.
    const ZoomStep wide = ZoomInStep(2.0f, 13334, 4000);
    EXPECT_FLOAT_EQ(wide.zoom, 1.8f);
    EXPECT_EQ(wide.beeps, 2);
    EXPECT_EQ(ZoomInStep(2.0f, 13333, 4000).beeps, 1);
}

TEST(Zoom, ScrollBarsAndPans) {
    struct Case {
        float zoom;
        double s;
        ScrollSetup expected;
    };
    const Case cases[] = {
        {1.0f, 5000, {6000, 5000, 60, 6}},
        {1.0f, 30000, {32000, 30000, 320, 32}},   // the range is capped
        {2.0f, 15000, {32000, 30000, 320, 32}},
        {1.4f, 28000, {32000, 32000, 320, 32}},   // the position too
        {1.0f, 300, {360, 300, 4, 1}},            // the small step never 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << c.s);
        const ScrollSetup su = ScrollSetupFor(c.zoom, c.s);
        EXPECT_EQ(su, c.expected);
    }
    // Whole detail: the position S means no shift.
    EXPECT_FLOAT_EQ(PanFromScroll(1.0f, 5000, ScrollSetupFor(1.0f, 5000).position), 0.0f);
    EXPECT_FLOAT_EQ(PanFromScroll(1.4f, 28000, 32000), 1.4f * 28000 - 32000);
}

TEST(Navigation, RotationRatioAndRedrawFlags) {
    ViewState s;
    s.azimuth = 355;
    Rotate(s, Rotation::Left);
    EXPECT_EQ(s.azimuth, 365.0f);  // brought into 0..360 by the drawing, not here
    s.zenith = 5;
    Rotate(s, Rotation::Up);
    EXPECT_EQ(s.zenith, -5.0f);
    Rotate(s, Rotation::Down);
    Rotate(s, Rotation::Right);
    EXPECT_EQ(s.zenith, 5.0f);
    EXPECT_EQ(s.azimuth, 355.0f);

    EXPECT_EQ(ClampDisplayRatio(3.0f), 2.0f);
    EXPECT_EQ(ClampDisplayRatio(0.0f), 0.5f);
    EXPECT_EQ(ClampDisplayRatio(1.25f), 1.25f);
    EXPECT_FLOAT_EQ(DisplayRatioFor(5670, 5745), 0.98f);

    SetNavigationRedraw(s);
    EXPECT_EQ(s.keepResults, -1);
    EXPECT_EQ(s.askSection, 0);
}

TEST(MouseReadoutRule, ValueOfTheNearestSectionNode) {
    ViewState s;
    s.viewMode = kViewTemperature2D;
    s.sectionScaleX = 100;
    s.sectionScaleY = 200;
    std::vector<float> values = {12.345f, 0.0f, 55.0f};
    double seenU = 0, seenV = 0;
    int32_t node = 1;
    const auto nearest = [&](double u, double v) {
        seenU = u;
        seenV = v;
        return node;
    };
    EXPECT_EQ(MouseReadout(s, 350, 450, 1000, 1000, values, nearest, '.'), "12.35 C");
    EXPECT_DOUBLE_EQ(seenU, 6.0);
    EXPECT_DOUBLE_EQ(seenV, 2.5);
    EXPECT_EQ(MouseReadout(s, 350, 450, 1000, 1000, values, nearest, ','), "12,35 C");
    node = 2;
    EXPECT_EQ(MouseReadout(s, 0, 0, 1000, 1000, values, nearest, '.'), "");  // exactly 0
    node = 3;
    s.viewMode = kViewHumidity2D;
    EXPECT_EQ(MouseReadout(s, 0, 0, 1000, 1000, values, nearest, '.'), "55.00 %");
    s.viewMode = kViewTemperature3D;
    EXPECT_EQ(MouseReadout(s, 0, 0, 1000, 1000, values, nearest, '.'), "");
    s.viewMode = kViewIsotherms2D;
    s.sectionScaleX = 0;  // no section drawn yet
    EXPECT_EQ(MouseReadout(s, 0, 0, 1000, 1000, values, nearest, '.'), "");
    s.sectionScaleX = 1;
    node = 0;  // no node found
    EXPECT_EQ(MouseReadout(s, 0, 0, 1000, 1000, values, nearest, '.'), "");
}

TEST(PictarCommandLineRule, OnlyATrailingSuffixNamesTheView) {
    struct Case {
        const char* line;
        const char* stem;
        int32_t view;
    };
    const Case cases[] = {
        {"C:/DATA/ULOHA1. /5", "C:/DATA/ULOHA1.", 5},
        {"/data/uloha1. /1", "/data/uloha1.", 1},
        {"/data/2024/uloha1. /8", "/data/2024/uloha1.", 8},
        {"/data/2024/uloha1.", "/data/2024/uloha1.", 0},  // a folder "/2..." names no view
        {"/home/u/2/x. /7", "/home/u/2/x.", 7},
        {"/data/x. /6", "/data/x.", 0},
        {"/data/x. /9", "/data/x.", 0},
        {"/data/x. /0", "/data/x.", 0},
        {"/data/x./5", "/data/x./5", 0},  // no blank before the suffix
        {"Úlohy 2024/roh č.1. /5", "Úlohy 2024/roh č.1.", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedCommandLine r = ParsePictarCommandLine(c.line);
        EXPECT_EQ(r.stem, c.stem);
        EXPECT_EQ(r.view, c.view);
    }
}

TEST(StartViewRule, ViewsWhoseFilesAreMissingStartAsRegions) {
    struct Case {
        int32_t view;
        bool tep, bod;
        int32_t start;
    };
    const Case cases[] = {
        {5, true, false, 5}, {5, false, false, 0}, {1, false, false, 1}, {7, true, false, 0},
        {8, true, true, 8},  {2, false, true, 0},  {7, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << c.tep << c.bod);
        EXPECT_EQ(StartView(c.view, {c.tep, c.bod, true}), c.start);
    }
    const ViewAvailability noClimate = AvailableViews({true, true, false});
    EXPECT_TRUE(noClimate.temperature);
    EXPECT_TRUE(noClimate.humidity);
    EXPECT_FALSE(noClimate.balance);
}

TEST(RegionFilter, OneEntryPerDistinctText) {
    const std::vector<float> lambda = {0.87f, 1.2345f, 0.87f, 0.12341f, 0.12344f};
    const auto entries = RegionFilterEntries(lambda, "Oblasti s ", ',');
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "Oblasti s Lx = 0,870 W/mK");
    EXPECT_EQ(entries[0].lambdaText, "0,87");
    EXPECT_EQ(entries[1].text, "Oblasti s Lx = 1,2345 W/mK");
    EXPECT_EQ(entries[2].text, "Oblasti s Lx = 0,1234 W/mK");
    EXPECT_EQ(entries[2].lambdaText, "0,12341");  // the first of the two
}

TEST(WindowGeometryRules, StoredGeometryIsClamped) {
    struct Case {
        StoredGeometry stored;
        WindowGeometry expected;
    };
    const int sw = 20000, sh = 15000;
    const Case cases[] = {
        {{0, 7740, 7080, std::nullopt, std::nullopt}, {false, 6130, 3960, 7740, 7080}},
        {{0, -1, -5, -3, -4}, {false, 0, 0, 10000, 7500}},
        {{0, 25000, 15000, 30000, 16000}, {false, 10000, 7500, 18000, 13500}},
        {{2, 100, 100, 5, 5}, {true, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(RestoredGeometry(c.stored, sw, sh), c.expected);
}

TEST(WindowGeometryRules, ResizeHoldsFiveToFourAndTheMinimum) {
    struct Case {
        double w, h, sw, sh;
        SizeTwips expected;
    };
    const Case cases[] = {
        {7740, 7080, 30000, 20000, {12500, 10000}},   // default size: height leads (dh >= dw)
        {16000, 9210, 30000, 20000, {16000, 12800}},  // width leads
        {7740, 7080, 12000, 9000, {12000, 9600}},     // the screen is narrower
        {20000, 9210, 30000, 12000, {15000, 12000}},  // the screen is lower
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(HoldProportions(8670, 9210, c.w, c.h, c.sw, c.sh), c.expected);
    }
}

TEST(WindowGeometryRules, FirstResizesDrawFreshlyThenAsk) {
    ViewState s;
    ApplyResizeFlags(s);
    EXPECT_EQ(std::make_tuple(s.keepResults, s.askSection, s.resizeCount), std::make_tuple(0, 0, 1));
    ApplyResizeFlags(s);
    EXPECT_EQ(std::make_tuple(s.keepResults, s.askSection, s.resizeCount), std::make_tuple(0, -1, 2));
    ApplyResizeFlags(s);
    EXPECT_EQ(std::make_tuple(s.keepResults, s.askSection, s.resizeCount), std::make_tuple(-1, 0, 2));
}

}  // namespace
