#include "viewer/viewer_rules.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewerCommandLine, TheSwitchIsOnlyATrailingSlashYOrN) {
    struct Case {
        QStringList args;
        QString file;
        bool printing;
        bool empty;
    };
    const Case cases[] = {
        {{"/data/ULOHA1.OUT", "/y"}, "/data/ULOHA1.OUT", true, false},
        {{"/data/ULOHA1.OUT", "/n"}, "/data/ULOHA1.OUT", false, false},
        {{"/data/ULOHA1.OUT", "/N"}, "/data/ULOHA1.OUT", true, false},   // capitals do not switch off
        {{"/data/ULOHA1.OUT"}, "/data/ULOHA1.OUT", true, false},         // nothing cut off
        {{"/data/ULOHA1.OUT /y"}, "/data/ULOHA1.OUT", true, false},      // one string
        {{"/data/ULOHA1.OUT /n"}, "/data/ULOHA1.OUT", false, false},
        {{"/home/novak/ULOHA1.OUT", "/y"}, "/home/novak/ULOHA1.OUT", true, false},
        {{"/home/novak/ULOHA1.OUT"}, "/home/novak/ULOHA1.OUT", true, false},
        {{"/home/novak/n/ULOHA1.OUT /y"}, "/home/novak/n/ULOHA1.OUT", true, false},
        {{"/data/moje úlohy/Střecha.OUT", "/n"}, "/data/moje úlohy/Střecha.OUT", false, false},
        {{"/data/moje", "úlohy/Střecha.OUT", "/y"}, "/data/moje úlohy/Střecha.OUT", true, false},
        {{"/data/moje", "úlohy/Střecha.OUT"}, "/data/moje úlohy/Střecha.OUT", true, false},
        {{"/n"}, "", false, false},                                      // a switch without a file
        {{}, "", true, true},
        {{""}, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char('|')).toStdString());
        const kv::ViewerCommandLine cl = kv::ParseViewerCommandLine(c.args);
        EXPECT_EQ(cl.file, c.file);
        EXPECT_EQ(cl.printing, c.printing);
        EXPECT_EQ(cl.empty, c.empty);
    }
}

TEST(ViewerEvaluationStem, CutsAtTheLastDotOfTheFileName) {
    const std::pair<QString, QString> cases[] = {
        {"/data/ULOHA1.OUT", "/data/ULOHA1."},
        {"/data/DATA.2017/ULOHA1.OUT", "/data/DATA.2017/ULOHA1."},
        {"/home/jan/.local/share/ULOHA1.OUT", "/home/jan/.local/share/ULOHA1."},
        {"/data/ULOHA1", "/data/ULOHA1."},
        {"/data.2017/ULOHA1", "/data.2017/ULOHA1."},
        {"/tmp/KOPIE.RTF", "/tmp/KOPIE."},
        {"ULOHA1.OUT", "ULOHA1."},
    };
    for (const auto& [path, stem] : cases) EXPECT_EQ(kv::EvaluationStem(path), stem) << path.toStdString();
}

TEST(ViewerGeometry, StoredTextsOnAFixedScreen) {
    const int SW = 19200, SH = 14400;
    struct Case {
        const char* what;
        kv::ViewerGeometryTexts stored;
        kv::ViewerGeometry want;
    };
    using T = kv::ViewerGeometryTexts;
    const Case cases[] = {
        {"defaults, centred", T{}, {false, 5100, 3950, 9000, 6500}},
        {"state 1 counts as normal", T{"1", "10000", "7000", "100", "200"}, {false, 100, 200, 10000, 7000}},
        {"state 2 maximized", T{"2", "10000", "7000", "100", "200"}, {true, 0, 0, 9000, 6500}},
        {"too wide", T{"0", "20000", "7000", "0", "0"}, {false, 0, 0, 17280, 7000}},
        {"as high as the screen", T{"0", "10000", "14400", "0", "0"}, {false, 0, 0, 10000, 12960}},
        {"one twip lower", T{"0", "10000", "14399", "0", "0"}, {false, 0, 0, 10000, 14399}},
        {"negative size", T{"0", "-1", "-5", "0", "0"}, {false, 0, 0, 9600, 7200}},
        {"negative position", T{"0", "10000", "7000", "-300", "-1"}, {false, 0, 0, 10000, 7000}},
        {"position beyond", T{"0", "10000", "7000", "19201", "14401"}, {false, 9600, 7200, 10000, 7000}},
        {"screen width is no correction", T{"0", "19200", "7000", "19200", "0"}, {false, 19200, 0, 19200, 7000}},
        {"garbage is missing", T{"x", "wide", "1e", "", " "}, {false, 5100, 3950, 9000, 6500}},
        {"garbage centres the stored size", T{"", "12000", "8000", "?", "abc"}, {false, 3600, 3200, 12000, 8000}},
        {"blanks and decimals", T{" 2 ", "", "", "", ""}, {true, 0, 0, 9000, 6500}},
        {"halves to even", T{"0", "10001", "7001", "", ""}, {false, 4600, 3700, 10001, 7001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kv::ViewerGeometry g = kv::RestoredViewerGeometry(c.stored, SW, SH);
        EXPECT_EQ(g.maximized, c.want.maximized);
        if (g.maximized) continue;
        EXPECT_EQ(g.left, c.want.left);
        EXPECT_EQ(g.top, c.want.top);
        EXPECT_EQ(g.width, c.want.width);
        EXPECT_EQ(g.height, c.want.height);
    }
}

}  // namespace
