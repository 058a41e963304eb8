// The calculation protocol stem.out: frame, input sections and results
// sections, checked line by line against the RTF the viewer and the
// evaluation programs expect.
#include "calc/report/protocol.h"
#include "calc/report/report_text.h"
#include "common/richtext/rtf_reader.h"
#include "tests/calc/calc_run_support.h"
#include "tests/calc/solvar_texts.h"
#include "tests/support/flock_failure.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <sys/stat.h>

namespace {

using namespace calcreport;

using kvtest::Lines;

// Turns a numbered message text into the file's bytes, so expectations compare with what the
// writer actually stored.
std::string W(int id) { return ToFileCodePage(kvtest::SolvarText(id)); }

// Carries the message id and the path passed to the error callback, so a test can tell which fault
// was raised and for which file.
struct WriteError : std::runtime_error {
    explicit WriteError(int id, std::string path = {}) : std::runtime_error("write"), id(id), path(std::move(path)) {}
    int id;
    std::string path;
};

// Each test gets its own temporary folder; the protocol under test is task.out inside it.
class ProtocolTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members initialize in declaration order, so dir must stay above path for filePath to see a
    // created folder.
    std::string path = dir.filePath("task.out").toStdString();

    // A writer of a new protocol: the one an earlier writer made goes first,
    // as a run removes the old protocol before it writes its own.
    ProtocolWriter Writer(RunOptions o = {}) {
        std::filesystem::remove(path);
        // The saturation pressure used here is 0.5 + 0.05 t, so values derived from it can be
        // worked out by hand; the error callback throws, so a test stops at the first fault.
        return ProtocolWriter(path, o, [](int id) { return kvtest::SolvarText(id); },
                              [](float t) { return 0.5f + 0.05f * t; },
                              [](int id, const std::string&) { throw WriteError(id); });
    }
    // Reads the file afresh on every call, so a test can call it between sections to see what each
    // one added.
    std::vector<std::string> Written() { return Lines(kvtest::ReadBytes(QString::fromStdString(path))); }
};

// The first RunOptions field picks the grey colour table; apart from that, the header is the same
// four lines.
TEST_F(ProtocolTest, HeaderCarriesFontsTabsAndTheChosenColourTable) {
    for (bool grey : {true, false}) {
        ProtocolWriter w = Writer({grey, false, false});
        w.WriteHeader();
        const std::vector<std::string> l = Written();
        ASSERT_EQ(l.size(), 4u);
        EXPECT_EQ(l[0], "{\\rtf1");
        EXPECT_EQ(l[1], "{\\fonttbl{\\f4\\froman\\fcharset238\\fprq2 Times New Roman CE;}"
                        "{\\f5\\fswiss\\fcharset238\\fprq2 Arial CE;}}");
        // Only the start and end of the tab-stop line are checked here; the next test rebuilds it
        // whole.
        EXPECT_EQ(l[2].substr(0, 22), "\\pard\\tx0\\tx300\\tx600\\");
        EXPECT_EQ(l[2].substr(l[2].size() - 14), "\\tx8400\\tx8700");
        EXPECT_EQ(l[3], grey ? "{\\colortbl ;\\red80\\green80\\blue80;\\red100\\green100\\blue100;"
                               "\\red150\\green150\\blue150;\\red255\\green255\\blue255;"
                               "\\red120\\green120\\blue120;\\red128\\green128\\blue128;}"
                             : "{\\colortbl ;\\red50\\green82\\blue92;\\red75\\green123\\blue138;"
                               "\\red110\\green160\\blue176;\\red255\\green255\\blue255;"
                               "\\red0\\green128\\blue128;\\red128\\green128\\blue128;}");
    }
}

// Stops from 0 to 8700 in steps of 300 make thirty \tx entries.
TEST_F(ProtocolTest, HeaderTabStopsEvery300TwipsUpTo8700) {
    ProtocolWriter w = Writer();
    w.WriteHeader();
    std::string expected = "\\pard";
    for (int x = 0; x <= 8700; x += 300) expected += "\\tx" + std::to_string(x);
    EXPECT_EQ(Written()[2], expected);
}

// Task texts keep their bytes as given, while the fixed heading is written in the file's code
// page.
TEST_F(ProtocolTest, TitleBlockInFileCodePageWithTaskTexts) {
    ProtocolWriter w = Writer();
    TitleBlock t;
    t.name = "St\xECna";  // task texts stay in the file's bytes
    t.author = "Ing. Nov\xE1k";
    t.date = "1.2.2017";
    t.order = "Z-17";
    t.variant = "A";
    t.exteriorTemperature = -15;
    t.interiorTemperature = 21;
    w.PrintTitleBlock(t);
    const std::vector<std::string> l = Written();
    ASSERT_EQ(l.size(), 29u);
    EXPECT_EQ(l[1], "\\par \\plain\\f5\\fs10\\b\\ql\\ulnone \\tab\\highlight5\\tab\\tab\\highlight0 ");
    EXPECT_EQ(l[3], "\\par \\plain\\f5\\fs28\\b\\ql\\ulnone \\tab\\tab\\cf1 TROJROZM\xCCRN\xC9 STACION\xC1RN\xCD POLE TEPLOT");
    EXPECT_EQ(l[14], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab " + W(65266) + " \\tab \\plain\\f5\\fs22\\b\\ql\\ulnone St\xECna");
    EXPECT_EQ(l[15], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab Varianta \\tab A");
    EXPECT_EQ(l[16], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab Zpracovatel : \\tab Ing. Nov\xE1k");
    EXPECT_EQ(l[18], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab Datum : \\tab 1.2.2017");
    EXPECT_EQ(l[24], "\\pard\\tx0\\tx300\\tx3300 ");
    // Temperatures go through F(5,1), so -15 gives -15.0 and 21 gives a leading space and 21.0.
    EXPECT_EQ(l[26], "\\par \\plain\\f5\\fs18\\ql\\ulnone\\cf0 \\tab " + W(65273) + " \\tab -15.0 C");
    EXPECT_EQ(l[27], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab " + W(65274) + " \\tab  21.0 C");
}

// Backslashes and braces in task texts are escaped on writing, so an RTF reader gives the typed
// text back instead of running it as markup.
TEST_F(ProtocolTest, TaskTextsWithBackslashesAndBracesReadBackAsTyped) {
    ProtocolWriter w = Writer();
    w.WriteHeader();
    TitleBlock t;
    t.name = "Roh {A}\\B";
    t.author = "\\par}{";
    t.variant = "St\xECna \\";
    w.PrintTitleBlock(t);
    MaterialRow m;
    m.name = "Beton {C20}\\x_longer_than_15";
    w.PrintMaterials({m});
    w.WriteFooter();
    const std::string bytes = kvtest::ReadBytes(QString::fromStdString(path));
    // In the raw bytes, each brace and backslash of the name is preceded by a backslash.
    EXPECT_NE(bytes.find("\\tab \\plain\\f5\\fs22\\b\\ql\\ulnone Roh \\{A\\}\\\\B\r\n"), std::string::npos);
    QTextDocument doc;
    kv::rtf::LoadRtf(doc, bytes);
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains("\tRoh {A}\\B\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\t\\par}{\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("\tStěna \\\n"))) << text.toStdString();
    // The material name is cut to 15 characters before escaping: the cut keeps Beton {C20}\x_l,
    // fifteen typed characters, not fifteen escaped bytes.
    EXPECT_TRUE(text.contains("\tBeton {C20}\\x_l \t")) << text.toStdString();
}

// Twelve coordinates fill one row of ten and a second row of two; each is F(7,4) followed by a
// tab.
TEST_F(ProtocolTest, AxisPrintsTenCoordinatesPerRow) {
    ProtocolWriter w = Writer();
    std::vector<float> xs;
    for (int i = 0; i < 12; ++i) xs.push_back(0.05f * float(i));
    w.PrintAxisCoordinates(xs, 'x');
    const std::vector<std::string> l = Written();
    // Five lines: two before the heading, the heading, then the two rows.
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[2], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab\\cf1\\b Sou\xF8" "adnice os s\xEDt\xEC - osa x (m) : ");
    EXPECT_EQ(l[3], "\\par \\plain\\f5\\fs18\\ql\\ulnone\\cf0 \\tab  0.0000\\tab  0.0500\\tab  0.1000\\tab  0.1500\\tab "
                    " 0.2000\\tab  0.2500\\tab  0.3000\\tab  0.3500\\tab  0.4000\\tab  0.4500\\tab ");
    EXPECT_EQ(l[4], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab  0.5000\\tab  0.5500\\tab ");
}

// Decimals depend on the size of the value: lambda 4.9 and 1.74 get three decimals but 5.0 only
// one. The factor 9.99 keeps two decimals while 10 and 40 get none. The heat-source column shows -
// for 0.0 and + for 12.5.
TEST_F(ProtocolTest, MaterialDecimalsFollowTheSizeOfTheValue) {
    ProtocolWriter w = Writer();
    MaterialRow a{"Beton hutn\xFD t\xECsn\xEC zhutn\xECn\xFD", {4.9f, 5.0f, 1.74f}, {9.99f, 10.0f, 0.0f}, 0.0f};
    MaterialRow b{"EPS", {0.04f, 0.04f, 0.04f}, {40, 40, 40}, 12.5f};
    w.PrintMaterials({a, b});
    const std::vector<std::string> l = Written();
    ASSERT_EQ(l.size(), 15u);
    EXPECT_EQ(l[3], "\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab\\ \xC8\xEDslo \\tab N\xE1zev \\tab\\tab Lambda [W/mK]"
                    " \\tab\\tab Faktor Mi [-] \\tab Zdroj tepla");
    EXPECT_EQ(l[4], "\\par \\plain\\f5\\fs4\\ql\\ulnone \\tab \\ul \\tab\\tab\\tab\\tab\\tab\\tab\\tab\\tab\\tab ");
    // The first name is cut to its first 15 bytes.
    EXPECT_EQ(l[7], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab\\   1 \\tab Beton hutn\xFD t\xECs"
                    " \\tab    4.900 \\tab      5.0 \\tab    1.740 \\tab    9.99 \\tab      10 \\tab    0.00 \\tab -");
    EXPECT_EQ(l[8], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab\\   2 \\tab EPS"
                    " \\tab    0.040 \\tab    0.040 \\tab    0.040 \\tab      40 \\tab      40 \\tab      40 \\tab +");
    EXPECT_EQ(l[12], "\\par \\plain\\f5\\fs14\\ql\\ulnone \\tab Pozn\xE1mka: \\tab " + W(65129));
    EXPECT_EQ(l[14], "\\par\\f5\\fs10\\cf0");
}

// The column after the two numbers and the temperature shows 1/8 rounded half away as 0.13 for
// 8.0, and question marks for 0.0.
TEST_F(ProtocolTest, BoundaryRowShowsRsOrQuestionMarks) {
    ProtocolWriter w = Writer();
    w.PrintBoundaryConditionsHeader();
    w.PrintBoundaryCondition({1, 1, 9, 21.0f, 8.0f, 50.0f, 10.0f});
    w.PrintBoundaryCondition({3, 10, 27, -15.0f, 0.0f, 84.0f, 20.0f});
    w.PrintBoundaryConditionsNote();
    const std::vector<std::string> l = Written();
    ASSERT_EQ(l.size(), 13u);
    EXPECT_EQ(l[4], "\\par \\plain\\f5\\fs4\\ql\\ulnone \\tab \\ul \\tab\\tab\\tab\\tab\\tab\\tab\\tab\\tab ");
    EXPECT_EQ(l[5], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab\\    1 \\tab     1 \\tab     9 \\tab    21.00 \\tab       0.13"
                    " \\tab   50.0 \\tab      10.00");
    EXPECT_EQ(l[6], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab\\    3 \\tab    10 \\tab    27 \\tab   -15.00 \\tab   ????"
                    " \\tab   84.0 \\tab      20.00");
    EXPECT_EQ(l[7], "\\par \\plain\\f5\\fs4\\ql\\ulnone \\tab \\ul \\tab\\tab\\tab\\tab\\tab\\tab\\tab\\tab  ");
    EXPECT_EQ(l[12], "\\par\\f5\\fs10\\cf0");
}

// psat(20) is 1.5 kPa, so 0.75 kPa gives 50 % and prints as 750.0 Pa. Outside at -5 °C psat is
// 0.25, so 0.125 kPa is again 50 % and prints as 125.0.
TEST_F(ProtocolTest, MonthlyClimateShowsHumiditiesPressuresAndStartMonth) {
    MonthlyClimate c;
    for (int m = 0; m < 12; ++m) {
        c.days[m] = 31; c.interiorT[m] = 20; c.exteriorT[m] = float(m) - 5;
        c.interiorP[m] = 0.75f;  // psat(20) of the test is 1.5 kPa: 50 %
        c.exteriorP[m] = 0.5f * (0.5f + 0.05f * c.exteriorT[m]);
    }
    c.variant = 0;
    c.humiditySurcharge = 5;
    // A start month text of 0 gives one fixed line, while any other text gives a different line
    // followed by that text.
    for (const char* start : {"0", "4"}) {
        c.startMonthText = start;
        ProtocolWriter w = Writer();
        w.WriteHeader();
        w.PrintMonthlyClimate(c);
        const std::vector<std::string> l = Written();
        ASSERT_EQ(l.size(), 4u + 33u);
        // Indexes are offset by the four header lines written first.
        EXPECT_EQ(l[4 + 3], "\\par \\plain\\f5\\fs16\\b\\ql\\ulnone\\cf0 \\tab M\xECs\xED" "c \\tab D\xE9lka[dny] \\tab Tai[C]"
                            " \\tab RHi[%] \\tab Pi[Pa] \\tab Te[C] \\tab RHe[%] \\tab Pe[Pa]");
        EXPECT_EQ(l[4 + 5], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab    1 \\tab       31 \\tab   20.0 \\tab  50.0"
                            " \\tab  750.0 \\tab   -5.0 \\tab  50.0 \\tab  125.0");
        EXPECT_EQ(l[4 + 20], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab " + W(65134));
        EXPECT_EQ(l[4 + 22], "\\par \\plain\\f5\\fs4\\ql\\ulnone");
        EXPECT_EQ(l[4 + 23], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab " + W(65149) + "  5.0 %");
        EXPECT_EQ(l[4 + 24], std::string(start) == "0" ? "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab " + W(65150)
                                                       : "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab " + W(65133) + " 4");
        EXPECT_EQ(l.back(), "\\par");
    }
}

// With variant 2 the section has 30 lines, three fewer than the variant 0 case above without its
// header, and none of them carries the 65134 text.
TEST_F(ProtocolTest, MonthlyClimateOtherConstructionsHaveNoVariantLines) {
    MonthlyClimate c;
    for (int m = 0; m < 12; ++m) { c.days[m] = 30; c.interiorT[m] = 20; c.exteriorT[m] = 0; }
    c.variant = 2;
    c.startMonthText = "0";
    ProtocolWriter w = Writer();
    w.PrintMonthlyClimate(c);
    const std::vector<std::string> l = Written();
    EXPECT_EQ(l.size(), 30u);
    for (const std::string& line : l) EXPECT_EQ(line.find(W(65134)), std::string::npos);
}

// Each node reports i + j/100 + k/10000, so a printed cell shows its own coordinates; node (2, 1,
// 1) reports no value.
NodeField Field(int nx, int ny, int nz) {
    NodeField f{nx, ny, nz, {}};
    f.value = [](int i, int j, int k) -> std::optional<float> {
        if (i == 2 && j == 1 && k == 1) return std::nullopt;  // a node without an unknown
        return float(i) + float(j) / 100.0f + float(k) / 10000.0f;
    };
    return f;
}

EnvironmentResult Env(float t, float h, float rh, float ts, float q) {
    EnvironmentResult e;
    e.temperature = t; e.transfer = h; e.humidity = rh; e.minSurfaceTemperature = ts; e.heatFlow = q;
    return e;
}

TemperatureResults TwoEnvironments() {
    TemperatureResults r;
    EnvironmentResult in = Env(21, 8, 50, 17.25f, 12.5f);
    in.coupling = 0.3472222f;
    in.temperatureFactor = 0.8819444f;
    in.dewPoint = 10.2f;
    EnvironmentResult out = Env(-15, 25, 84, -14.5f, -12.49f);
    out.coupling = 0.3469444f;
    out.temperatureFactor = 0.0138889f;
    out.dewPoint = -16.8f;
    EnvironmentResult wet = Env(5, 0, 100, 1.0f, 0.0f);
    wet.temperatureFactor = -1;
    wet.dewPoint = 5.0f;
    wet.condenses = true;
    wet.maxHumidity = 76;
    r.environments = {in, out, wet};
    r.interiorTemperature = 21;
    r.exteriorTemperature = -15;
    r.sumHeatFlow = 0.01;
    r.sumAbsHeatFlow = 24.99;
    return r;
}

TEST_F(ProtocolTest, EnvironmentTables) {
    ProtocolWriter w = Writer();
    w.PrintTemperatureResults(Field(2, 2, 1), TwoEnvironments(), false);
    const std::vector<std::string> l = Written();
    const std::string row = "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab ";
    EXPECT_EQ(l[3], "\\par \\plain\\f5\\fs22\\b\\ql\\ulnone \\tab\\highlight5\\cf4 \\tab " + W(65232) +
                        " \\tab\\highlight0\\cf0 ");
    EXPECT_EQ(l[10], row + "   1 \\tab  21.0 \\tab       0.13 \\tab  50 \\tab  17.25 \\tab     12.50000 \\tab      0.34722");
    EXPECT_EQ(l[11], row + "   2 \\tab -15.0 \\tab       0.04 \\tab  84 \\tab -14.50 \\tab    -12.49000 \\tab      0.34694");
    EXPECT_EQ(l[12], row + "   3 \\tab   5.0 \\tab    ??? \\tab 100 \\tab   1.00 \\tab      0.00000 \\tab          ---");
    // Keeps the last line carrying the second table's heading; its rows start four lines below it.
    size_t second = 0;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].find(W(65224)) != std::string::npos) second = i;
    ASSERT_GT(second, 0u);
    EXPECT_EQ(l[second + 4], row + "   1 \\tab  10.20 \\tab   17.25 \\tab  0.882 \\tab ne \\tab    --- \\tab    ---");
    EXPECT_EQ(l[second + 5], row + "   2 \\tab -16.80 \\tab  -14.50 \\tab  0.014 \\tab ne \\tab    --- \\tab    ---");
    EXPECT_EQ(l[second + 6], row + "   3 \\tab   5.00 \\tab    1.00 \\tab    ??? \\tab ANO \\tab     76 \\tab    ---");
    bool legend = false, estimate = false;
    // The legend line joins the interior and exterior temperatures into fixed texts; the estimate
    // line shows 0.0004.
    for (const std::string& s : l) {
        if (s == "\\par \\plain\\f5\\fs16\\ql\\ulnone \\tab\\tab " + W(65212) + " 21.0" + W(65213) + "-15.0" + W(65214))
            legend = true;
        if (s == row + W(65189) + " \\tab     0.0004") estimate = true;
    }
    EXPECT_TRUE(legend);
    EXPECT_TRUE(estimate);
    EXPECT_EQ(l.back(), "\\par");  // a temperature-only run ends with one empty line

}

// With showErrorEstimate off, the 65186 text never appears in the section.
TEST_F(ProtocolTest, ErrorEstimateLeftOutWithHeatSources) {
    ProtocolWriter w = Writer();
    TemperatureResults r = TwoEnvironments();
    r.showErrorEstimate = false;
    w.PrintTemperatureResults(Field(2, 2, 1), r, false);
    for (const std::string& s : Written()) EXPECT_EQ(s.find(W(65186)), std::string::npos);
}

// The third RunOptions field turns on full print. 25 x-planes split into blocks of 10, 10 and 5,
// each opened by the same plane heading.
TEST_F(ProtocolTest, FieldPrintRunsBlocksOfTenXPlanesAndYDownwards) {
    ProtocolWriter w = Writer({false, false, true});
    TemperatureResults r = TwoEnvironments();
    w.PrintTemperatureResults(Field(25, 2, 1), r, false);
    const std::vector<std::string> l = Written();
    std::vector<size_t> blocks;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == "\\par \\plain\\f5\\fs18\\b\\ql\\ulnone \\tab " + W(65235) + " 1)") blocks.push_back(i);
    ASSERT_EQ(blocks.size(), 3u);
    const size_t b = blocks[0];
    EXPECT_EQ(l[b + 3], "\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab\\tab    1 \\tab    2 \\tab    3 \\tab    4 \\tab "
                        "   5 \\tab    6 \\tab    7 \\tab    8 \\tab    9 \\tab   10 \\tab ");
    // Rows run from the highest Y down, and node (1, 2, 1) = 1.0201 prints as 1.02.
    EXPECT_EQ(l[b + 6], "\\par \\plain\\f5\\fs16\\ql\\ulnone \\tab \\b  2\\plain\\f5\\fs18\\ql\\ulnone \\tab     1.02"
                        " \\tab     2.02 \\tab     3.02 \\tab     4.02 \\tab     5.02 \\tab     6.02 \\tab     7.02"
                        " \\tab     8.02 \\tab     9.02 \\tab    10.02");
    // Row Y = 1 with the node (2, 1, 1) that has no unknown: its cell stays empty.
    EXPECT_EQ(l[b + 7], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab \\b  1\\plain\\f5\\fs18\\ql\\ulnone \\tab     1.01"
                        " \\tab  \\tab     3.01 \\tab     4.01 \\tab     5.01 \\tab     6.01 \\tab     7.01"
                        " \\tab     8.01 \\tab     9.01 \\tab    10.01");
    // Each block ends with a line holding a tab and a paragraph mark.
    EXPECT_EQ(l[b + 8], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab \\par");
    EXPECT_EQ(l[blocks[2] + 3], "\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab\\tab   21 \\tab   22 \\tab   23 \\tab   24"
                                " \\tab   25 \\tab ");
}

// The net amount is the size of in minus out: -2.5e-9 − 1.5e-9 gives 4.0E-0009, 3.0e-9 − 1.0e-9
// gives 2.0E-0009, and 3.0e-9 − 2.9e-9 gives 1.0E-0010; the label id differs per case. The inflow
// is printed without its sign.
TEST_F(ProtocolTest, VapourFlowsPrintMagnitudesAndTheNetAmount) {
    struct Case { VapourResults r; int label; std::string net; };
    const Case cases[] = {
        {{-2.5e-9f, 1.5e-9f, true}, 65160, " 4.0E-0009"},
        {{3.0e-9f, 1.0e-9f, true}, 65159, " 2.0E-0009"},
        {{3.0e-9f, 2.9e-9f, false}, 65161, " 1.0E-0010"},
    };
    for (const Case& c : cases) {
        ProtocolWriter w = Writer({false, true, false});
        w.WriteHeader();
        w.PrintVapourResults(Field(2, 2, 1), c.r);
        const std::vector<std::string> l = Written();
        ASSERT_GE(l.size(), 11u);
        EXPECT_EQ(l[4 + 3], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab " + W(65157) + " \\tab " +
                                FormE(std::fabs(double(c.r.vapourIn)), 10) + " kg/s.");
        EXPECT_EQ(l[4 + 3].find(" \\tab -"), std::string::npos);
        EXPECT_EQ(l[4 + 5], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab\\ul " + W(c.label) + " \\tab " + c.net + " kg/s.");
    }
}

// With the vapour option on and full print off, the temperature section ends with two empty
// paragraphs that the vapour section relies on.
TEST_F(ProtocolTest, VapourRunWithoutFullPrintGetsTheGapOnce) {
    ProtocolWriter w = Writer({false, true, false});
    w.WriteHeader();
    w.PrintTemperatureResults(Field(2, 2, 1), TwoEnvironments(), true);
    const size_t afterTemperatures = Written().size();
    std::vector<std::string> l = Written();
    EXPECT_EQ(l[afterTemperatures - 1], "\\par");
    EXPECT_EQ(l[afterTemperatures - 2], "\\par");
    w.PrintVapourResults(Field(2, 2, 1), {1e-9f, 1e-9f, false});
    l = Written();
    // The vapour section ends with its own two lines and no further gap.
    EXPECT_EQ(l.size() - afterTemperatures, 14u);
}

// Full print in a vapour run adds a saturation pressure field after two spaced lines.
TEST_F(ProtocolTest, VapourRunWithFullPrintAddsTheSaturationField) {
    ProtocolWriter w = Writer({false, true, true});
    w.PrintTemperatureResults(Field(2, 2, 1), TwoEnvironments(), true);
    const std::vector<std::string> l = Written();
    size_t at = 0;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == "\\par \\plain\\f5\\fs18\\b\\ql\\ulnone \\tab\\ul\\cf1 " + W(65192)) at = i;
    ASSERT_GT(at, 3u);
    EXPECT_EQ(l[at - 1], "\\par");
    EXPECT_EQ(l[at - 3], "\\par");
    // psat of the test is 0.5 + 0.05 t: node (1, 2, 1) at 1.0201 °C gives 0.55 kPa.
    EXPECT_EQ(l[at + 9], "\\par \\plain\\f5\\fs16\\ql\\ulnone \\tab \\b  2\\plain\\f5\\fs18\\ql\\ulnone \\tab     0.55"
                         " \\tab     0.60");
}

// The arrays are indexed from the start month, not by calendar month: index 0 is month 10 and
// index 3 is month 1 after the wrap. The returned value is the largest accumulated amount, 0.005.
TEST_F(ProtocolTest, AnnualBalanceFromMonthTenWrapsAndReportsTheLargestCondensate) {
    AnnualBalance b;
    b.startMonth = 10;
    b.startMonthText = "0";
    const float ma[12] = {0.002f, 0.005f, 0.004f, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const float rate[12] = {7.5e-10f, 1.1e-9f, -4e-10f, -2e-9f, -1e-9f, -1e-9f, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) { b.accumulated[size_t(i)] = ma[i]; b.rate[size_t(i)] = rate[i]; }
    ProtocolWriter w = Writer();
    EXPECT_FLOAT_EQ(w.PrintAnnualBalance(b), 0.005f);
    const std::vector<std::string> l = Written();
    ASSERT_EQ(l.size(), 25u);
    EXPECT_EQ(l[5], "\\par \\plain\\f5\\fs4\\ql\\ulnone \\tab \\ul \\tab\\tab\\tab\\tab\\tab  ");
    const std::string row = "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab ";
    // Rates use FormE width 11 (two mantissa decimals); amounts use four decimals.
    EXPECT_EQ(l[6], row + " 10 \\tab\\tab  7.50E-0010 \\tab\\tab    0.0020");
    EXPECT_EQ(l[8], row + " 12 \\tab\\tab -4.00E-0010 \\tab\\tab    0.0040");
    // The first dry month of a computed start month is shown once, then dashes.
    EXPECT_EQ(l[9], row + "  1 \\tab\\tab -2.00E-0009 \\tab\\tab    0.0000");
    EXPECT_EQ(l[10], row + "  2 \\tab\\tab         ---     \\tab\\tab        ---  ");
    EXPECT_EQ(l[17], row + "  9 \\tab\\tab         ---     \\tab\\tab        ---  ");
    EXPECT_EQ(l[20], row + W(65125));
}

// With the start month given as 4, rows start at month 4 and wrap to month 3 at index 11. A row
// with zero amount is dashes from the first row on.
TEST_F(ProtocolTest, AnnualBalanceGivenStartMonthShowsNoDryMonth) {
    AnnualBalance b;
    b.startMonth = 4;
    b.startMonthText = "4";
    b.accumulated[11] = 0.01f;
    b.rate[11] = 1e-9f;
    ProtocolWriter w = Writer();
    w.PrintAnnualBalance(b);
    const std::vector<std::string> l = Written();
    EXPECT_EQ(l[6], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab   4 \\tab\\tab         ---     \\tab\\tab        ---  ");
    EXPECT_EQ(l[17], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab   3 \\tab\\tab  1.00E-0009 \\tab\\tab    0.0100");
    EXPECT_EQ(l[20], "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab " + W(65124));
}

// The footer is seven lines; the last one closes the RTF group opened by the header.
TEST_F(ProtocolTest, FooterClosesTheDocument) {
    ProtocolWriter w = Writer();
    w.WriteFooter();
    const std::vector<std::string> l = Written();
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[0], "\\par");
    EXPECT_EQ(l[2].substr(0, 37), "\\par \\plain\\f5\\fs16\\b\\ql\\ulnone \\tab ");
    EXPECT_EQ(l[3], "\\par \\plain\\f5\\fs18\\ql\\ulnone");
    EXPECT_EQ(l[6], "\\par }");
}

// The protocol is made anew and every later section goes into that very
// file, only while its name still leads to it. Something put under its name
// during the run, before the header or in place of the file, is named and
// never written through: a link (here to a file elsewhere) or a named pipe
// goes from the name, and the text, which names what was put there, asks
// for nothing; a folder stays, and the text asks the user to remove it. Where the file went (removed, renamed, its folder
// gone), nothing more is written, not even into the file under its new
// name. A fault of the disk is the write error.
TEST_F(ProtocolTest, FaultsNameTheFileAndWriteNothingElsewhere) {
    // What happens to the protocol's name between the header and the next section.
    enum class Then { Nothing, LinkPut, FolderPut, Removed, Renamed, FolderRenamed };
    struct Case {
        const char* what;
        bool linkFirst;  // a link to the outside file stands before the header
        Then then;       // done after the header, before the next section
        bool fullDisk;
        bool folderGone;
        int message;
        bool pipeFirst = false;  // a named pipe stands there before the header
    };
    const Case cases[] = {
        {"a link under the name before the header", true, Then::Nothing, false, false, 65427},
        {"a named pipe under the name before the header", false, Then::Nothing, false, false, 65427, true},
        {"the protocol replaced by a link", false, Then::LinkPut, false, false, 65428},
        {"the protocol replaced by a folder", false, Then::FolderPut, false, false, 65426},
        {"the protocol removed", false, Then::Removed, false, false, 65428},
        {"the protocol renamed", false, Then::Renamed, false, false, 65428},
        {"its folder renamed away", false, Then::FolderRenamed, false, false, 65428},
        {"its folder gone before the header", false, Then::Nothing, false, true, 65428},
        {"a full disk", false, Then::Nothing, true, false, kWriteErrorId},
    };
    const std::string outsideBytes = "A file of somebody else's.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root, outside;
        const QString folder = root.filePath("task");
        // For a gone folder, only the root is made, so the task folder never exists.
        ASSERT_TRUE(QDir().mkpath(c.folderGone ? root.path() : folder));
        // The fixture's path is replaced so that the name lies in a folder that can be renamed.
        path = (folder + "/task.out").toStdString();
        const std::string other = outside.filePath("data").toStdString();
        kvtest::WriteBytes(QString::fromStdString(other), outsideBytes);
        if (c.linkFirst) std::filesystem::create_symlink(other, path);
        if (c.pipeFirst) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }
        std::optional<kvtest::WriteFails> full;
        // Writes to the protocol fail with ENOSPC, the no-space error, which must surface as the
        // write error id.
        if (c.fullDisk) full.emplace("/task.out", ENOSPC, 0, true);
        // Identity saturation pressure; this callback keeps the reported path, unlike the
        // fixture's.
        ProtocolWriter w(path, {}, [](int id) { return kvtest::SolvarText(id); }, [](float t) { return t; },
                         [](int id, const std::string& p) { throw WriteError(id, p); });
        const std::string moved = (c.then == Then::FolderRenamed ? root.filePath("moved") : folder + "/renamed.out")
                                      .toStdString();
        std::optional<WriteError> failed;
        try {
            w.WriteHeader();
            if (c.then == Then::Renamed || c.then == Then::FolderRenamed) {
                std::filesystem::rename(c.then == Then::Renamed ? path : folder.toStdString(), moved);
            } else if (c.then != Then::Nothing) {
                std::filesystem::remove(path);
                if (c.then == Then::LinkPut) std::filesystem::create_symlink(other, path);
                if (c.then == Then::FolderPut) std::filesystem::create_directory(path);
            }
            // The next section; cases already detected by the header have thrown before this
            // point.
            w.PrintTaskSize({});
        } catch (const WriteError& e) {
            failed = e;
        }
        ASSERT_TRUE(failed.has_value()) << "no fault";
        EXPECT_EQ(failed->id, c.message);
        // The reported path is the name the writer was given, even after a rename.
        EXPECT_EQ(failed->path, path);
        EXPECT_EQ(kvtest::ReadBytes(QString::fromStdString(other)), outsideBytes) << "the outside file was written";
        // symlink_status does not follow a link, so a link left at the name counts as present.
        if (c.linkFirst || c.pipeFirst || c.then == Then::LinkPut) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << "what was put there stayed";
        }
        if (c.pipeFirst) {
            const std::string text = kvtest::SolvarText(failed->id);
            // The pipe case must get a message whose text names the pipe.
            EXPECT_NE(text.find("objevila pojmenovaná roura"), std::string::npos) << text;
        }
        // The folder put under the name is left in place.
        if (c.then == Then::FolderPut) { EXPECT_TRUE(std::filesystem::is_directory(path)); }
        // The moved file holds only the four header lines, so the later section reached neither
        // the old name nor the new one.
        if (c.then == Then::Renamed || c.then == Then::FolderRenamed) {
            const std::string after = kvtest::ReadBytes(QString::fromStdString(
                c.then == Then::Renamed ? moved : moved + "/task.out"));
            EXPECT_EQ(Lines(after).size(), 4u) << "a section followed the protocol to its new name";
        }
    }
}

}  // namespace
