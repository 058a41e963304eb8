// Whole runs of the fixture tasks at the edges of the command line, of the
// task files and of the monthly climate.
#include "calc/report/report_text.h"
#include "tests/calc/calc_run_support.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using kv::calc::RunOutcome;

using kvtest::Lines;

std::string File(const QTemporaryDir& dir, const char* ext) { return kvtest::ReadBytes(dir.path() + "/task." + ext); }
bool Exists(const QTemporaryDir& dir, const char* ext) { return QFile::exists(dir.path() + "/task." + ext); }

const char kFooterEnd[] = "\\par }\r\n";

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(RunParameters, PrecisionAndColourSwitches) {
    struct Case { std::vector<std::string> args; float tolerance; bool grey; };
    const Case cases[] = {
        {{"a.", "2", "0", "0", "0", "g"}, 0.9f, true},
        {{"a.", "2", "1", "0", "0", "c"}, 0.2f, false},
        {{"a.", "2", "2", "0", "0", "c"}, 0.001f, false},
        {{"a.", "2"}, 0.001f, false},                       // parameter 3 missing
        {{"a.", "2", "0", "0", "0", "G"}, 0.9f, false},      // only a small "g" is grey
        {{"a.", "2", " 0", "0", "0", "g "}, 0.001f, false},  // whole-parameter comparisons
    };
    for (const Case& c : cases) {
        const kv::calc::RunParameters p = kv::calc::ParseRunArguments(c.args);
        EXPECT_FLOAT_EQ(p.zoneTolerance, c.tolerance);
        EXPECT_EQ(p.greyScale, c.grey);
    }
}

TEST(RunEdges, CapitalGGivesTheColouredProtocol) {
    for (const char* sixth : {"G", "g"}) {
        QTemporaryDir dir;
        kvtest::CopyFixture(dir.path(), "wall.trn", "trn");
        kvtest::RecordingStatus status;
        ASSERT_EQ(kvtest::RunTask(dir.path(), {"1", "0", "0", "0", sixth}, status), RunOutcome::Completed);
        const std::vector<std::string> l = Lines(File(dir, "out"));
        ASSERT_GT(l.size(), 4u);
        EXPECT_EQ(l[3].substr(0, 32), std::string(sixth) == "g" ? "{\\colortbl ;\\red80\\green80\\blue8"
                                                                : "{\\colortbl ;\\red50\\green82\\blue9");
    }
}

TEST(RunEdges, TemperatureRunDeletesOldResultsAndWritesNoHumidities) {
    QTemporaryDir dir;
    kvtest::CopyFixture(dir.path(), "wall.trn", "trn");
    for (const char* ext : {"vel", "bod", "out", "csn", "tep"}) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
    kvtest::WriteBytes(dir.path() + "/task.VEL", "old");  // names compare without regard to case
    kvtest::RecordingStatus status;
    ASSERT_EQ(kvtest::RunTask(dir.path(), {"1", "0", "0", "0", "c"}, status), RunOutcome::Completed);
    EXPECT_FALSE(Exists(dir, "vel"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/task.VEL"));
    EXPECT_FALSE(Exists(dir, "bod"));
    EXPECT_NE(File(dir, "tep"), "old");
    EXPECT_EQ(File(dir, "out").find("TOKY DIFUNDUJ"), std::string::npos);
}

TEST(RunEdges, BalanceAskedWithoutClimateFile) {
    QTemporaryDir dir;
    kvtest::CopyFixture(dir.path(), "wall.trn", "trn");
    kvtest::RecordingStatus status;
    ASSERT_EQ(kvtest::RunTask(dir.path(), {"2", "2", "0", "1", "c"}, status), RunOutcome::Completed);
    const std::string out = File(dir, "out");
    EXPECT_EQ(out.find(calcreport::ToFileCodePage("Zadané průměrné měsíční teploty")), std::string::npos);
    EXPECT_EQ(out.find(calcreport::ToFileCodePage("ROČNÍ BILANCE")), std::string::npos);
    EXPECT_TRUE(EndsWith(out, kFooterEnd));
    EXPECT_EQ(File(dir, "csn").find("@#$@@"), std::string::npos);
    EXPECT_EQ(Lines(File(dir, "bod")).size(), 30u + 2u);
}

TEST(RunEdges, NodeWithoutUnknownHasZeroResultsAndAnEmptyCell) {
    QTemporaryDir dir;
    kvtest::CopyFixture(dir.path(), "wall.trn", "trn");
    kvtest::RecordingStatus status;
    kv::calc::CalcModel model;
    ASSERT_EQ(kvtest::RunTask(dir.path(), {"2", "2", "1", "0", "c"}, status, &model), RunOutcome::Completed);
    // The grid's third Y plane touches only empty cells: node (1, 3, 1) is node 3.
    ASSERT_EQ(model.equationNumbers[3], 0);
    const std::vector<std::string> tep = Lines(File(dir, "tep"));
    const std::vector<std::string> bod = Lines(File(dir, "bod"));
    ASSERT_EQ(tep.size(), 30u);
    EXPECT_EQ(tep[2], " 0.00000000000000E+0000");
    EXPECT_EQ(bod[2], " 0.00000000000000E+0000");
    EXPECT_NE(tep[1], " 0.00000000000000E+0000");
    EXPECT_NE(File(dir, "out").find("\\par \\plain\\f5\\fs16\\ql\\ulnone \\tab \\b  3\\plain\\f5\\fs18\\ql\\ulnone"
                                    " \\tab  \\tab  \\tab  \\tab  \\tab \r\n"),
              std::string::npos);
}

// The main program names its files in capitals: the run still finds
// stem.TRN and stem.MMT, and removes the results of an earlier run whatever
// the case of their names, so none of them is left to pass for new ones.
TEST(RunEdges, TaskFilesInCapitalsAndOldResultsInAnyCase) {
    QTemporaryDir dir;
    kvtest::CopyFixture(dir.path(), "wetwall.trn", "TRN");
    kvtest::CopyFixture(dir.path(), "climate.mmt", "MMT");
    for (const char* old : {"OUT", "Tep", "vel", "BOD", "csn"}) kvtest::WriteBytes(dir.path() + "/task." + old, "old");
    kvtest::RecordingStatus status;
    ASSERT_EQ(kvtest::RunTask(dir.path(), {"2", "2", "0", "1", "c"}, status), RunOutcome::Completed);
    EXPECT_TRUE(status.inputErrors.empty());
    // The balance ran, so the climate was read.
    EXPECT_EQ(File(dir, "out"),
              kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/golden/balance_condensing/task.out"));
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, QStringList({"task.MMT", "task.TRN", "task.bod", "task.csn", "task.out", "task.tep"}));
}

// A damaged task file: the run names the file and the line, still closes the
// protocol with its footer, and writes no results.
struct DamagedCase {
    const char* name;
    const char* file;   // "trn" or "mmt"
    int keepLines;      // cut the file after this many lines (-1: keep all)
    int badLine;        // replace this line (1-based) with text that is no number (0: none)
    int expectedLine;   // line named in the message (0: none)
};

std::string Damage(const std::string& bytes, int keepLines, int badLine) {
    std::vector<std::string> l = Lines(bytes);
    if (badLine > 0) l[size_t(badLine - 1)] = "x1.5";  // a text where a number is expected
    if (keepLines >= 0) l.resize(size_t(keepLines));
    std::string out;
    for (const std::string& s : l) out += s + "\r\n";
    return out;
}

TEST(RunEdges, DamagedTaskFilesNameFileAndLineAndFinishTheProtocol) {
    const DamagedCase cases[] = {
        {"missing solver input", "trn", 0, 0, 0},
        {"solver input cut in the materials", "trn", 18, 0, 19},
        {"solver input cut in the patches", "trn", 60, 0, 61},
        {"no number for a conductivity", "trn", -1, 17, 17},
        {"climate cut after March", "mmt", 16, 0, 17},
        {"no number for a humidity", "mmt", -1, 5, 5},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string trn = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wetwall.trn");
        const std::string mmt = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/climate.mmt");
        const bool inTrn = std::string(c.file) == "trn";
        if (!(inTrn && c.keepLines == 0))
            kvtest::WriteBytes(dir.path() + "/task.trn", inTrn ? Damage(trn, c.keepLines, c.badLine) : trn);
        kvtest::WriteBytes(dir.path() + "/task.mmt", inTrn ? mmt : Damage(mmt, c.keepLines, c.badLine));
        kvtest::RecordingStatus status;
        EXPECT_EQ(kvtest::RunTask(dir.path(), {"2", "2", "0", "1", "c"}, status), RunOutcome::Stopped);
        ASSERT_EQ(status.inputErrors.size(), 1u);
        EXPECT_TRUE(EndsWith(status.inputErrors[0].fileName, std::string("task.") + c.file))
            << status.inputErrors[0].fileName;
        EXPECT_EQ(status.inputErrors[0].line, c.expectedLine) << status.inputErrors[0].detail;
        EXPECT_TRUE(status.fatal.empty());
        EXPECT_TRUE(EndsWith(File(dir, "out"), kFooterEnd));
        if (inTrn) {
            EXPECT_FALSE(Exists(dir, "tep"));
            EXPECT_FALSE(Exists(dir, "csn"));
        } else {
            // Climate table first: the damaged climate stops the run in the
            // temperature solution, before any result.
            EXPECT_FALSE(Exists(dir, "tep"));
        }
    }
}

}  // namespace
