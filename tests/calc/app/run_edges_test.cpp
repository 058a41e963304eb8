// Whole runs of the fixture tasks at the edges of the command line, of the
// task files and of the monthly climate.
#include "calc/app/frm_vypocet.h"
#include "calc/report/engine_sinks.h"
#include "calc/report/failure_text.h"
#include "calc/report/report_text.h"
#include "calc/text_ids.h"
#include "calc/trn_input.h"
#include "common/trn/trn_reader.h"
#include "main/task/records.h"
#include "platform/core/cp1250.h"
#include "platform/core/file_lock.h"
#include "platform/qt/strings.h"
#include "tests/calc/calc_run_support.h"
#include "tests/calc/solvar_texts.h"
#include "tests/support/flock_failure.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kv::calc::RunOutcome;

constexpr int kErrBoundaryId = 65195;  // "Chyba v zadání okrajových podmínek!"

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
    for (const char* ext : {"bod", "out", "csn", "tep"}) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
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

// Two tasks whose names differ only in case in one folder (task and TASK,
// whole or only some of their files; or task.trn beside task.TRN): no name
// tells which file is this task's, so the run names both and does not start;
// no file of the folder changes, goes or appears.
TEST(RunEdges, CaseTwinsOfTheTaskAreNamedAndNothingIsTouched) {
    struct Case {
        const char* what;
        std::vector<const char*> extra;  // beside task.TRN and task.tep
        const char* first;
        const char* second;
    } const cases[] = {
        {"a whole second task", {"TASK.trn", "TASK.tep", "TASK.kvx", "task.kvx"}, "TASK.kvx", "task.kvx"},
        {"only the results twinned", {"TASK.TEP", "TASK.kvx"}, "TASK.TEP", "task.tep"},
        {"only the extension differs", {"task.trn"}, "task.TRN", "task.trn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        kvtest::CopyFixture(dir.path(), "wall.trn", "TRN");
        kvtest::WriteBytes(dir.path() + "/task.tep", "old results");
        for (const char* f : c.extra) kvtest::WriteBytes(dir.path() + "/" + f, f);
        const auto before = kvtest::FolderFiles(dir.path());
        kvtest::RecordingStatus status;
        kv::calc::CalcModel model;
        EXPECT_EQ(kvtest::RunTask(dir.path(), {"2", "2", "0", "0", "c"}, status, &model), RunOutcome::NotStarted);
        ASSERT_EQ(status.inputErrors.size(), 1u);
        const kv::calc::InputError& e = status.inputErrors[0];
        EXPECT_EQ(e.fileName, (dir.path() + "/" + c.first).toStdString());
        EXPECT_NE(e.detail.find((dir.path() + "/" + c.second).toStdString()), std::string::npos) << e.detail;
        EXPECT_EQ(kvtest::FolderFiles(dir.path()), before);
    }
}

// One damaged line of a task file, or the file cut, missing or a folder.
struct Damage {
    const char* file;   // "trn" or "mmt"
    int line = 0;       // replace this line (1-based) with `text` (0: none)
    const char* text = "";
    int keepLines = -1; // cut the file after this many lines (-1: keep all)
    bool folder = false;  // the file is a folder (or missing when keepLines is 0)
    int line2 = 0;      // a second line replaced, with `text2`
    const char* text2 = "";
};

std::string Damaged(const std::string& bytes, const Damage& d) {
    std::vector<std::string> l = Lines(bytes);
    if (d.line > 0) l[size_t(d.line - 1)] = d.text;
    if (d.line2 > 0) l[size_t(d.line2 - 1)] = d.text2;
    if (d.keepLines >= 0) l.resize(size_t(d.keepLines));
    std::string out;
    for (const std::string& s : l) out += s + "\r\n";
    return out;
}

// Damaged solver inputs and climates (wetwall.trn with climate.mmt, a vapour
// run with the balance). A fault of reading (a file that cannot be read, a
// line that is no number, a value outside what it can mean) is named with
// its file and line, and the run does not start: the previous results stay
// as they were, nothing is written. A fault with a message of its own (a
// patch that is no face of the grid) stops the run in order: the old results
// are gone, the protocol has its footer, no result file is written.
// wetwall.trn: te -15 (line 6), ti 20 (7); material 1 "Minerální vata" from
// line 17 (λx, λy, λz, μx, μy, μz, q), material 2 from 24; patch 1 at 20 °C
// (i1 on 51, T, h, RH, h,p on 57..60), patch 2 at -15 °C (68..71).
// climate.mmt: month m on lines 5m-3..5m+1 (days, θi, θe, φi, φe); type 62,
// flag 63 (1: computed), start month 64, years 65, surcharge 66.
TEST(RunEdges, DamagedInputIsNamedAndWritesNoResult) {
    constexpr int kLine = 65281;    // "Chyba ve vstupním souboru %1 na řádku %2."
    constexpr int kNoLine = 65280;  // "Chyba ve vstupním souboru %1."
    struct Case {
        const char* name;
        Damage damage;
        int message;   // kLine / kNoLine (ShowInputError) or the ShowError id
        int line;      // line named in the message
        const char* says = "";  // part of the message's detail
    };
    const Case cases[] = {
        {"missing solver input", {"trn", 0, "", 0}, kNoLine, 0},
        {"solver input is a folder", {"trn", 0, "", -1, true}, kNoLine, 0},
        {"solver input cut in the materials", {"trn", 0, "", 18}, kLine, 19},
        {"solver input cut in the patches", {"trn", 0, "", 60}, kLine, 61},
        {"no number for a conductivity", {"trn", 17, "x1.5"}, kLine, 17},
        {"empty material count", {"trn", 12, ""}, kLine, 12},
        {"material count 0", {"trn", 12, " 0"}, kLine, 12},
        {"axis step 0", {"trn", 31, " 0"}, kLine, 31},
        {"negative axis step", {"trn", 33, "-.1"}, kLine, 33},
        {"conductivity with a decimal comma", {"trn", 24, " 1,5"}, kLine, 24},
        {"nan as a patch temperature", {"trn", 57, "nan"}, kLine, 57},
        {"exterior temperature below absolute zero", {"trn", 6, "-300"}, kLine, 6},
        {"patch below absolute zero", {"trn", 68, "-300"}, kLine, 68},
        {"patch humidity 500 %", {"trn", 70, " 500"}, kLine, 70},
        {"negative patch humidity", {"trn", 59, "-1"}, kLine, 59},
        {"climate is a folder", {"mmt", 0, "", -1, true}, kNoLine, 0},
        {"climate cut after March", {"mmt", 0, "", 16}, kLine, 17},
        {"no number for a humidity", {"mmt", 5, "x1.5"}, kLine, 5},
        {"nan as an interior temperature", {"mmt", 3, "nan"}, kLine, 3},
        {"inf as an exterior temperature", {"mmt", 4, "inf"}, kLine, 4},
        {"interior temperature below absolute zero", {"mmt", 8, "-300"}, kLine, 8},
        {"interior humidity 500 %", {"mmt", 5, "500"}, kLine, 5},
        {"negative exterior humidity", {"mmt", 11, "-5"}, kLine, 11},
        {"month of 0 days", {"mmt", 7, "0"}, kLine, 7},
        {"climate with a decimal comma", {"mmt", 4, "-1,3"}, kLine, 4},
        {"conductivity 0", {"trn", 17, " 0"}, kLine, 17, "materiál 1 (Minerální vata): tepelná vodivost"},
        {"negative conductivity in Y", {"trn", 25, "-1.5"}, kLine, 25, "materiál 2 (Beton hutný těžký)"},
        {"negative diffusion factor", {"trn", 20, "-1"}, kLine, 20, "faktor difuzního odporu"},
        {"heat-transfer coefficient 0", {"trn", 58, " 0"}, kLine, 58, "součinitel přestupu tepla"},
        {"negative vapour-transfer coefficient", {"trn", 60, "-10"}, kLine, 60, "vodní páry"},
        {"every surface vapour-tight", {"trn", 60, " 0", -1, false, 71, " 0"}, kNoLine, 0, "h,p"},
        {"interior temperature 1E+30", {"trn", 7, " 1E+30"}, kLine, 7, "mezi -273,15 °C a 10000 °C"},
        {"patch temperature 10000.5", {"trn", 57, " 10000.5"}, kLine, 57, "mezi -273,15 °C a 10000 °C"},
        {"ti above every patch", {"trn", 7, " 25"}, kLine, 7, "teplota ti = 25 °C"},
        {"te below every patch", {"trn", 6, "-20"}, kLine, 6, "teplota te = -20 °C"},
        {"patch outside the grid", {"trn", 62, " 6"}, kLine, 62, "mimo síť"},
        {"zone outside the grid", {"trn", 40, " 99"}, kLine, 40, "mimo síť"},
        {"start month abc, not computed", {"mmt", 64, "abc", -1, false, 63, " 0 "}, kLine, 64},
        {"start month 13, not computed", {"mmt", 64, " 13 ", -1, false, 63, " 0 "}, kLine, 64, "musí být 0 až 12"},
        {"start month -1, not computed", {"mmt", 64, "-1 ", -1, false, 63, " 0 "}, kLine, 64, "musí být 0 až 12"},
        {"a negative month", {"mmt", 12, "-3"}, kLine, 12, "délka měsíce"},
        {"exterior temperature 1E+30", {"mmt", 9, "1E+30"}, kLine, 9, "mezi -273,15 °C a 10000 °C"},
        {"patch that is a line", {"trn", 65, " 3"}, kErrBoundaryId, 0},   // J = 3..3 with I = 5..5
    };
    const std::string trn = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wetwall.trn");
    const std::string mmt = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/climate.mmt");
    const char* results[] = {"out", "tep", "bod", "vel", "csn"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const Damage& d = c.damage;
        for (const char* ext : {"trn", "mmt"}) {
            const bool damaged = std::string(d.file) == ext;
            const QString path = dir.path() + "/task." + ext;
            if (damaged && d.folder) QDir().mkpath(path + "/inside");
            else if (!(damaged && d.keepLines == 0))
                kvtest::WriteBytes(path, damaged ? Damaged(ext == std::string("trn") ? trn : mmt, d)
                                                 : (ext == std::string("trn") ? trn : mmt));
        }
        for (const char* ext : results) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
        kvtest::RecordingStatus status;
        const RunOutcome outcome = kvtest::RunTask(dir.path(), {"2", "2", "0", "1", "c"}, status);
        EXPECT_TRUE(status.fatal.empty());
        if (c.message == kLine || c.message == kNoLine) {
            EXPECT_EQ(outcome, RunOutcome::NotStarted);
            EXPECT_TRUE(status.errors.empty());
            ASSERT_EQ(status.inputErrors.size(), 1u);
            const kv::calc::InputError& e = status.inputErrors[0];
            EXPECT_TRUE(EndsWith(e.fileName, std::string("task.") + d.file)) << e.fileName;
            EXPECT_EQ(e.line, c.line) << e.detail;
            EXPECT_FALSE(e.detail.empty());
            EXPECT_NE(e.detail.find(c.says), std::string::npos) << e.detail;
            for (const char* ext : results) EXPECT_EQ(File(dir, ext), "old") << ext;
        } else {
            EXPECT_EQ(outcome, RunOutcome::Stopped);
            EXPECT_EQ(status.errors, std::vector<int>{c.message});
            EXPECT_TRUE(status.inputErrors.empty());
            EXPECT_TRUE(EndsWith(File(dir, "out"), kFooterEnd));
            for (const char* ext : {"tep", "bod", "vel", "csn"}) EXPECT_FALSE(Exists(dir, ext)) << ext;
        }
        // No temporary file of the run is left.
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& name : left)
            EXPECT_TRUE(QRegularExpression("^task\\.(trn|mmt|out|tep|bod|vel|csn)$").match(name).hasMatch())
                << name.toStdString();
    }
}

// A task of the fixtures with some lines of its files replaced; each file
// by Damaged's rules (a damage of the other file leaves it as it is).
void WriteTask(const QTemporaryDir& dir, const Damage& trnDamage, const Damage& mmtDamage, bool withClimate = true) {
    const std::string trn = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wetwall.trn");
    const std::string mmt = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/climate.mmt");
    kvtest::WriteBytes(dir.path() + "/task.trn", Damaged(trn, trnDamage));
    if (withClimate) kvtest::WriteBytes(dir.path() + "/task.mmt", Damaged(mmt, mmtDamage));
}

// Nothing the results show that is no number.
void ExpectOnlyNumbers(const QTemporaryDir& dir) {
    for (const char* ext : {"out", "tep", "bod", "csn"}) {
        if (!Exists(dir, ext)) continue;
        const std::string bytes = File(dir, ext);
        EXPECT_EQ(bytes.find("NaN"), std::string::npos) << ext;
        EXPECT_EQ(bytes.find("Inf"), std::string::npos) << ext;
    }
}

// The monthly-climate form stores any month's length above 0 (its writer
// turns less than 0.1 into 1), any surcharge, keeps the years within its
// own replacement and writes a start month as stored (one of 1..12 where
// the calculation is to take it); a hand-written file may hold a type, a
// flag or a start month of its own. The calculation takes them as the climate's
// reading keeps them: a type other than 0 and 1 leaves the exterior values,
// a start month of 0 is searched as the flag of 1 asks, the years are not
// used, the surcharge is held to an interior humidity of 0..99 % (a start
// month to be taken outside 0..12 is refused with the input faults above).
TEST(RunEdges, ClimateValuesTheFormStoresAreCalculated) {
    using Model = kv::calc::CalcModel;
    struct Case {
        const char* name;
        Damage damage;
        std::function<bool(const Model&)> holds = nullptr;
    };
    const Case cases[] = {
        {"a month of 45 days", {"mmt", 2, "45"}},
        {"a month of 1000 days", {"mmt", 12, "1000"}},
        {"construction type 5", {"mmt", 62, " 5 "}, [](const Model& m) { return m.climateVariant == 5; }},
        {"construction type -1", {"mmt", 62, "-1 "}, [](const Model& m) { return m.climateVariant == -1; }},
        {"start-month flag 2, month 4", {"mmt", 63, " 2 ", -1, false, 64, " 4 "},
         [](const Model& m) { return m.startMonthText == "4" && m.startMonth == 4; }},
        {"flag 0, start month 1", {"mmt", 63, " 0 ", -1, false, 64, " 1 "},
         [](const Model& m) { return m.startMonthText == "1" && m.startMonth == 1; }},
        {"flag 0, start month 12", {"mmt", 63, " 0 ", -1, false, 64, " 12 "},
         [](const Model& m) { return m.startMonthText == "12" && m.startMonth == 12; }},
        // October is the month the search finds for this task.
        {"flag 0, start month 0: searched", {"mmt", 63, " 0 ", -1, false, 64, " 0 "},
         [](const Model& m) { return m.startMonthText == "0" && m.startMonth == 10; }},
        {"years 0", {"mmt", 65, " 0 "}, [](const Model& m) { return m.climateYears == 0; }},
        {"years -1", {"mmt", 65, "-1 "}},
        {"surcharge -200", {"mmt", 66, "-200"},
         [](const Model& m) { return m.monthPi[1] == 0.0f && m.monthPi[12] == 0.0f; }},
        {"surcharge 150", {"mmt", 66, "150"}},
        {"exterior -273.1 in January", {"mmt", 4, "-273.1"}},
        {"exterior at absolute zero in January", {"mmt", 4, "-273.15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        WriteTask(dir, {"trn"}, c.damage);
        kvtest::RecordingStatus status;
        Model model;
        EXPECT_EQ(kvtest::RunTask(dir.path(), {"2", "2", "0", "1", "c"}, status, &model), RunOutcome::Completed);
        for (const kv::calc::InputError& e : status.inputErrors) ADD_FAILURE() << e.line << ": " << e.detail;
        EXPECT_TRUE(status.errors.empty());
        EXPECT_NE(File(dir, "csn").find("@#$@@"), std::string::npos);  // the balance ran
        ExpectOnlyNumbers(dir);
        if (c.holds) {
            EXPECT_TRUE(c.holds(model));
        }
    }
}

// A start month of 0 on its line asks for the month to be searched, as the
// flag of 1 does: the run of such a climate is the run of the flag, file for
// file, its protocol saying that the month was found by computation. Given
// as the month the search finds (October for this task), the same month is
// taken: the results are the same, and only the protocol's line of the start
// month says that it was given (the detail holds condensate all year, so no
// dry month is shown differently).
TEST(RunEdges, AStartMonthOf0IsSearchedAsTheFlagAsks) {
    struct Run { const char* name; Damage climate; };
    const Run runs[] = {
        {"flag 1", {"mmt"}},  // the fixture: the month is computed, line 64 not read
        {"flag 0, month 0", {"mmt", 63, " 0 ", -1, false, 64, " 0 "}},
        {"flag 0, month 10", {"mmt", 63, " 0 ", -1, false, 64, " 10 "}},
    };
    std::map<std::string, std::string> files[3];
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(runs[i].name);
        QTemporaryDir dir;
        WriteTask(dir, {"trn"}, runs[i].climate);
        kvtest::RecordingStatus status;
        kv::calc::CalcModel model;
        ASSERT_EQ(kvtest::RunTask(dir.path(), {"2", "2", "0", "1", "c"}, status, &model), RunOutcome::Completed);
        EXPECT_TRUE(status.inputErrors.empty());
        EXPECT_EQ(model.startMonth, 10);
        for (const char* ext : {"out", "tep", "bod", "csn"}) files[i][ext] = File(dir, ext);
    }
    const std::map<std::string, std::string>& computed = files[0];
    ASSERT_NE(computed.at("csn").find("@#$@@"), std::string::npos);  // the balance ran and condensed
    const std::vector<std::string> bod = Lines(computed.at("bod"));
    ASSERT_GE(bod.size(), 26u);
    EXPECT_EQ(bod[bod.size() - 26], "10");  // the start month of the balance tail
    EXPECT_EQ(files[1], computed);

    const std::string searched = calcreport::ToFileCodePage(
        "\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab Výchozí měsíc výpočtu bilance byl stanoven výpočtem podle "
        "EN ISO 13788.");
    const std::string given =
        calcreport::ToFileCodePage("\\par \\plain\\f5\\fs18\\ql\\ulnone \\tab Výchozí měsíc výpočtu roční bilance: 10");
    for (const char* ext : {"tep", "bod", "csn"}) EXPECT_EQ(files[2].at(ext), computed.at(ext)) << ext;
    const std::vector<std::string> out = Lines(computed.at("out")), givenOut = Lines(files[2].at("out"));
    ASSERT_EQ(givenOut.size(), out.size());
    std::vector<std::pair<std::string, std::string>> differing;
    for (size_t l = 0; l < out.size(); ++l)
        if (out[l] != givenOut[l]) differing.emplace_back(out[l], givenOut[l]);
    EXPECT_EQ(differing, (std::vector<std::pair<std::string, std::string>>{{searched, given}}));
}

// The panel asks for the balance whenever the task has at most two
// environments, also for a run of temperatures alone, which prints the
// monthly climate but computes no balance: what only the balance needs (a
// month's length above 0) never stops such a run.
TEST(RunEdges, ChecksOnlyTheBalanceNeedsNeverStopARunWithoutIt) {
    struct Case { const char* kind; const char* january; RunOutcome outcome; };
    const Case cases[] = {
        {"1", "45", RunOutcome::Completed},
        {"1", "0", RunOutcome::Completed},
        {"1", "-3", RunOutcome::Completed},
        {"2", "45", RunOutcome::Completed},
        {"2", "0", RunOutcome::NotStarted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("kind ") + c.kind + ", January of " + c.january + " days");
        QTemporaryDir dir;
        WriteTask(dir, {"trn"}, {"mmt", 2, c.january});
        kvtest::RecordingStatus status;
        EXPECT_EQ(kvtest::RunTask(dir.path(), {c.kind, "2", "0", "1", "c"}, status), c.outcome);
        if (c.outcome == RunOutcome::Completed) {
            EXPECT_TRUE(status.inputErrors.empty());
            EXPECT_NE(File(dir, "out").find(calcreport::ToFileCodePage("Zadané průměrné měsíční teploty")),
                      std::string::npos);
        } else {
            ASSERT_EQ(status.inputErrors.size(), 1u);
            EXPECT_EQ(status.inputErrors[0].line, 2);
        }
    }
}

// Far below freezing the air holds no vapour: from some -224 °C down the
// saturation pressure is 0, and the protocol's monthly table shows the
// humidity of such a month as 0, never "NaN".
TEST(RunEdges, MonthsFarBelowFreezingPrintNumbers) {
    for (const char* te : {"-230", "-273.1"}) {
        SCOPED_TRACE(te);
        QTemporaryDir dir;
        WriteTask(dir, {"trn"}, {"mmt", 4, te, -1, false, 9, te});  // January and February
        kvtest::RecordingStatus status;
        EXPECT_EQ(kvtest::RunTask(dir.path(), {"1", "2", "0", "1", "c"}, status), RunOutcome::Completed);
        EXPECT_TRUE(status.inputErrors.empty());
        ExpectOnlyNumbers(dir);
    }
}

// A field that leaves the range of temperatures (a heat source or sink far
// too large) is no result: the run reports it as a fault of its input naming
// the regions' heat sources, each with its row in the regions editor (the
// page and the number the editor labels it with), and writes nothing of that
// field; its protocol says above its footer that the run did not finish, and
// why. Found in the design field, no result file is written; found only in a
// month of the annual balance, the design results stay as this run's
// incomplete results. 10000 °C was also where the search for the lowest
// surface temperature starts, so such a field printed that start value as
// Ts,min.
TEST(RunEdges, FieldOutsideTheTemperaturesNamesTheHeatSources) {
    struct Case { const char* name; const char* source; bool refused; bool inBalance = false; };
    const Case cases[] = {
        {"a sink of -1e5 W/m3", "-100000", true},
        {"a source of 1e30 W/m3", " 1E+30", true},
        {"a source of 100 W/m3", " 100", false},
        {"a sink of -1e4 W/m3 in a January of -260 °C", "-10000", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // One heat source (header line 13) in material 2 (line 30); the
        // balance's January (climate line 4) at -260 °C.
        WriteTask(dir, {"trn", 13, " 1", -1, false, 30, c.source}, {"mmt", 4, "-260"}, c.inBalance);
        // Material 1 is row 1 of the regions editor, material 2 row 1 of its
        // second page, which the editor labels 11.
        std::vector<kv::RecDT3> regions(2);
        regions[0].SetUsed(0, 1);
        regions[0].SetName(0, "Minerální vata");
        regions[1].SetUsed(0, 1);
        regions[1].SetName(0, "Beton hutný těžký");
        float source = 0;
        kv::trn::ParseLineReal(c.source, source);  // as the calculation reads line 30
        regions[1].SetHeatSource(0, source);
        ASSERT_TRUE(kv::WriteRecords(dir.path().toStdString() + "/task.DT3", regions));
        for (const char* ext : {"out", "tep", "bod", "vel", "csn"}) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
        kvtest::RecordingStatus status;
        const RunOutcome outcome =
            kvtest::RunTask(dir.path(), {"2", "2", "0", c.inBalance ? "1" : "0", "c"}, status);
        if (!c.refused) {
            EXPECT_EQ(outcome, RunOutcome::Completed);
            EXPECT_TRUE(status.inputErrors.empty());
            continue;
        }
        EXPECT_EQ(outcome, RunOutcome::Stopped);
        ASSERT_EQ(status.inputErrors.size(), 1u);
        const kv::calc::InputError& e = status.inputErrors[0];
        EXPECT_TRUE(EndsWith(e.fileName, "task.trn")) << e.fileName;
        EXPECT_NE(e.detail.find("mimo rozsah -273,15 °C až 10000 °C"), std::string::npos) << e.detail;
        EXPECT_NE(e.detail.find("zdroje tepla oblastí: materiál 2 (Beton hutný těžký; oblast č. 11 na formuláři "
                                "č. 2)"),
                  std::string::npos)
            << e.detail;
        EXPECT_NE(e.detail.find("Opravte je v popisu homogenních oblastí."), std::string::npos) << e.detail;
        const std::string out = File(dir, "out");
        EXPECT_TRUE(EndsWith(out, kFooterEnd));
        EXPECT_EQ(out.find("1.0E+0004"), std::string::npos);
        const size_t words = out.find(calcreport::ToFileCodePage("VÝPOČET NEBYL DOKONČEN"));
        ASSERT_NE(words, std::string::npos);
        const std::string shownDetail = plat::CapitalizeFirstLetter(e.detail);  // a sentence of its own
        EXPECT_NE(out.find(calcreport::ToFileCodePage(shownDetail), words), std::string::npos);
        const bool designResults = out.find(calcreport::ToFileCodePage("VÝSLEDKY")) != std::string::npos;
        EXPECT_EQ(designResults, c.inBalance);
        for (const char* ext : {"tep", "bod", "csn"}) EXPECT_EQ(Exists(dir, ext), c.inBalance) << ext;
        EXPECT_FALSE(Exists(dir, "vel"));
        if (c.inBalance) { EXPECT_EQ(File(dir, "csn").find("@#$@@"), std::string::npos); }
    }
}

// A refusal names the file as the disk names it (the main program writes
// task.TRN and task.MMT, the run asks for task.trn and task.mmt), in the
// message and in the protocol's last words, and its detail reads as a
// sentence of its own.
TEST(RunEdges, InputFaultsNameTheFileAsTheDiskNamesIt) {
    struct Case {
        const char* name;
        Damage trn, mmt;
        const char* kind;  // the run's first switch
        const char* file;
        int line;
        const char* detail;  // the start of the shown detail
    };
    const Case cases[] = {
        {"climate humidity 500 %", {"trn"}, {"mmt", 5, "500"}, "2", "task.MMT", 5, "Relativní vlhkost mimo rozsah"},
        {"climate with a decimal comma", {"trn"}, {"mmt", 4, "-1,3"}, "2", "task.MMT", 4, "Číslo s desetinnou čárkou"},
        {"start month 13", {"trn"}, {"mmt", 63, " 0 ", -1, false, 64, " 13 "}, "2", "task.MMT", 64,
         "Výchozí měsíc výpočtu roční bilance musí být 0 až 12 (při 0 se stanoví výpočtem)"},
        {"patch humidity 500 %", {"trn", 70, " 500"}, {"mmt"}, "2", "task.TRN", 70, "Relativní vlhkost"},
        {"a field beyond the temperatures", {"trn", 13, " 1", -1, false, 30, "-100000"}, {"mmt"}, "1", "task.TRN",
         0, "Vypočtené teploty leží mimo rozsah"},
    };
    const std::string trn = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wetwall.trn");
    const std::string mmt = kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/climate.mmt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        kvtest::WriteBytes(dir.path() + "/task.TRN", Damaged(trn, c.trn));
        kvtest::WriteBytes(dir.path() + "/task.MMT", Damaged(mmt, c.mmt));
        kvtest::RecordingStatus status;
        kv::calc::CalcModel model;
        kvtest::RunTask(dir.path(), {c.kind, "2", "0", "1", "c"}, status, &model);
        ASSERT_EQ(status.inputErrors.size(), 1u);
        const kv::calc::InputError& e = status.inputErrors[0];
        EXPECT_EQ(e.fileName, (dir.path() + "/" + c.file).toStdString());
        EXPECT_EQ(e.line, c.line);
        const std::string shown = calcreport::InputErrorText(e, &kvtest::SolvarText);
        const std::string head = "Chyba ve vstupním souboru " + e.fileName +
                                 (c.line > 0 ? " na řádku " + std::to_string(c.line) : std::string()) + ".\r\n";
        EXPECT_EQ(shown.substr(0, head.size()), head) << shown;
        EXPECT_EQ(shown.substr(head.size(), std::strlen(c.detail)), c.detail) << shown;
        EXPECT_EQ(model.failure.input.fileName, e.fileName);  // what the protocol's last words name
    }
}

// te and ti of the solver input are the lowest and highest temperature of
// the used conditions; one that no patch has comes from a stem.trn written
// before the conditions changed (or were converted), or from a condition
// that was assigned to no surface. The message says which, in the terms of
// the forms: the condition's number and page, or that closing the task
// description form (whose title it names as the form shows it, and the
// panel's button that opens it) writes stem.trn again.
TEST(RunEdges, TeOrTiThatNoPatchHasNamesTheConditionOrTheOlderFile) {
    struct Row { int page, row; float t; };
    struct Case {
        const char* name;
        Damage damage;
        std::vector<Row> conditions;  // stem.DT4 (none: no file)
        const char* says;
        bool olderLayout = false;  // stem.DT4 cut to a part record
    };
    const std::vector<Row> patches = {{1, 1, 20}, {1, 2, -15}};
    auto with = [&](Row extra) {
        std::vector<Row> rows = patches;
        rows.push_back(extra);
        return rows;
    };
    const Case cases[] = {
        {"te -20, no conditions file", {"trn", 6, "-20"}, {}, "task.trn je starší než zadání okrajových podmínek"},
        {"te -20, conditions at 20 and -15", {"trn", 6, "-20"}, patches, "teplota te = -20 °C v jeho záhlaví"},
        {"te -20, conditions of an older layout", {"trn", 6, "-20"}, with({1, 3, -20}), "je starší", true},
        {"te -20 from condition 3, on no surface", {"trn", 6, "-20"}, with({1, 3, -20}),
         "okrajová podmínka č. 3 (formulář č. 1) s teplotou -20 °C se nepřiřadila žádnému povrchu detailu"},
        {"ti 25 from condition 11, on no surface", {"trn", 7, " 25"}, with({2, 1, 25}),
         "okrajová podmínka č. 11 (formulář č. 2) s teplotou 25 °C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        WriteTask(dir, c.damage, {"mmt"}, false);
        if (!c.conditions.empty()) {
            std::vector<kv::RecDT4> pages(2);
            for (const Row& r : c.conditions) {
                pages[size_t(r.page - 1)].SetUsed(r.row - 1, 1);
                pages[size_t(r.page - 1)].SetT(r.row - 1, r.t);
            }
            const std::string dt4 = dir.path().toStdString() + "/task.DT4";
            ASSERT_TRUE(kv::WriteRecords(dt4, pages));
            if (c.olderLayout) std::filesystem::resize_file(dt4, 2 * kv::RecDT4::kLength - 10);
        }
        kvtest::RecordingStatus status;
        EXPECT_EQ(kvtest::RunTask(dir.path(), {"1", "0", "0", "0", "c"}, status), RunOutcome::NotStarted);
        ASSERT_EQ(status.inputErrors.size(), 1u);
        const std::string& detail = status.inputErrors[0].detail;
        EXPECT_NE(detail.find(c.says), std::string::npos) << detail;
        const std::string button = plat::LoadResString(plat::StringTable::Main, 952).toStdString();
        const std::string form = plat::LoadResString(plat::StringTable::Main, 1946).toStdString();
        EXPECT_NE(detail.find("Otevřete tlačítkem „" + button + "“ na panelu úlohy formulář „" + form +
                              "“ a zavřete ho; tím se soubor task.trn zapíše znovu"),
                  std::string::npos) << detail;
    }
}

const char* const kResults[] = {"out", "tep", "bod", "vel", "csn"};

// An old result that cannot be removed would stand beside the new ones: the
// run names it and writes nothing; every other old result stays as it was.
// A folder that takes no change takes no lock file either: the run is
// refused before it touches anything, saying so.
TEST(RunEdges, OldResultThatCannotBeRemovedIsNamedAndNothingIsWritten) {
    for (const char* blocked : {"out", "tep", "bod", "csn", "folder"}) {
        SCOPED_TRACE(blocked);
        const bool readOnlyFolder = std::string(blocked) == "folder";
        if (readOnlyFolder && ::geteuid() == 0) continue;  // folder rights do not bind root
        QTemporaryDir dir;
        kvtest::CopyFixture(dir.path(), "wetwall.trn", "trn");
        for (const char* ext : kResults)
            if (std::string(ext) != blocked) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
        QString named = dir.path() + "/task." + blocked;
        if (readOnlyFolder) {
            named = dir.path() + "/task.lck";
            ::chmod(dir.path().toLocal8Bit().constData(), 0555);
        } else {
            QDir().mkpath(named + "/inside");
        }
        kvtest::RecordingStatus status;
        EXPECT_EQ(kvtest::RunTask(dir.path(), {"2", "2", "0", "0", "c"}, status),
                  readOnlyFolder ? RunOutcome::Refused : RunOutcome::Fatal);
        ::chmod(dir.path().toLocal8Bit().constData(), 0755);
        EXPECT_EQ(status.fatal, std::vector<int>{readOnlyFolder ? 65415 : 65284});
        EXPECT_EQ(status.fatalPaths, std::vector<std::string>{named.toStdString()});
        for (const char* ext : kResults) {
            if (std::string(ext) != blocked) {
                EXPECT_EQ(File(dir, ext), "old") << ext;
            }
        }
        EXPECT_FALSE(Exists(dir, "lck"));
    }
}

// Puts a folder or a named pipe under the spill file's name once the run
// has begun (its first heading comes after the old results went).
class SpillNameTakenWhileRunning : public kvtest::RecordingStatus {
public:
    SpillNameTakenWhileRunning(std::string spill, kvtest::SpillNameHolds what)
        : spill_(std::move(spill)), what_(what) {}
    void ShowHeader(int id, const std::string& tail) override {
        if (headers.empty() && what_ == kvtest::SpillNameHolds::FolderPutThereWhileRunning)
            std::filesystem::create_directory(spill_);
        if (headers.empty() && what_ == kvtest::SpillNameHolds::NamedPipePutThereWhileRunning)
            ::mkfifo(spill_.c_str(), 0600);
        RecordingStatus::ShowHeader(id, tail);
    }

private:
    std::string spill_;
    kvtest::SpillNameHolds what_;
};

// What stands under the name of the matrix's spill file stem.ag when a run
// that spills starts. A link or a file is an earlier run's leftover (the
// run holds the task's lock) or was put there by anyone who may write in
// the folder: it goes, the name only, and the run's results are a clean
// run's; the file a link leads to, or a file's other name, keeps its bytes,
// and a link that leads nowhere makes nothing where it leads. Anything else
// refuses the run naming the path before the old results go, never opened
// (a named pipe would keep the run waiting): the task's files are as they
// were, what stands there stays. Put there once the run has begun, it
// stops the run, whose protocol says why as its box does. The run's end
// removes what stands under its temporaries' names but a folder: a named
// pipe put there goes at once, and the text says that nothing stands there
// any more, without the advice to remove it; a folder stays, and the text
// asks the user to remove it.
TEST(RunEdges, WhatStandsUnderTheSpillFilesNameIsNeverWrittenThrough) {
    using Stands = kvtest::SpillNameHolds;
    struct Case {
        const char* what;
        Stands stands;
        RunOutcome outcome;
        int message;  // FatalError's, naming the spill file; 0: none
    };
    const Case cases[] = {
        {"a link to a file outside the folder", Stands::LinkToFile, RunOutcome::Completed, 0},
        {"a link that leads nowhere", Stands::LinkToNothing, RunOutcome::Completed, 0},
        {"a file with another name outside the folder", Stands::FileWithAnotherName, RunOutcome::Completed, 0},
        {"a folder", Stands::Folder, RunOutcome::Refused, 65420},
        {"a named pipe", Stands::NamedPipe, RunOutcome::Refused, 65420},
        {"a file that may not be removed", Stands::FileNotRemovable, RunOutcome::Refused, 65420},
        {"a folder put there while the run goes on", Stands::FolderPutThereWhileRunning, RunOutcome::Fatal, 65421},
        {"a named pipe put there while the run goes on", Stands::NamedPipePutThereWhileRunning, RunOutcome::Fatal,
         65429},
    };
    kv::calc::EngineOptions spilling;
    spilling.skylineEntriesInMemory = 10;
    QTemporaryDir clean;
    kvtest::CopyFixture(clean.path(), "wall.trn", "trn");
    kvtest::RecordingStatus cleanStatus;
    ASSERT_EQ(kvtest::RunTask(clean.path(), {"1", "0", "0", "0", "c"}, cleanStatus, nullptr, spilling),
              RunOutcome::Completed);
    const std::string bytes = "A file of somebody else's that no run may change.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir, outside;
        kvtest::CopyFixture(dir.path(), "wall.trn", "trn");
        for (const char* ext : kResults) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
        const std::string spill = dir.path().toStdString() + "/task.ag";
        const std::string other = outside.path().toStdString() + "/data";
        std::optional<kvtest::UnlinkFails> kept;
        ASSERT_TRUE(kvtest::PutUnderSpillName(c.stands, spill, other, bytes, kept));
        // Every file of the task but what stands under the spill file's name
        // (a named pipe is not to be read).
        auto taskFiles = [&] {
            std::map<QString, std::string> files;
            for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
                if (name != "task.ag") files[name] = kvtest::ReadBytes(dir.path() + "/" + name);
            return files;
        };
        const auto before = taskFiles();
        const auto typeBefore = std::filesystem::symlink_status(spill).type();
        SpillNameTakenWhileRunning status(spill, c.stands);
        RunOutcome outcome = RunOutcome::NothingToDo;
        const bool inTime = kvtest::EndsWithin(
            kvtest::kHangGuard,
            [&] { outcome = kvtest::RunTask(dir.path(), {"1", "0", "0", "0", "c"}, status, nullptr, spilling); },
            [&] { ::close(::open(spill.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)); });
        ASSERT_TRUE(inTime) << "the run waited on what stands under the spill file's name";
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_TRUE(status.inputErrors.empty());
        EXPECT_TRUE(status.errors.empty());
        EXPECT_FALSE(Exists(dir, "lck"));
        if (c.message == 0) {
            EXPECT_TRUE(status.fatal.empty());
            for (const char* ext : {"out", "tep", "csn"})
                EXPECT_TRUE(File(dir, ext) == File(clean, ext)) << "task." << ext << " differs from a clean run's";
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(spill)));
        } else {
            EXPECT_EQ(status.fatal, std::vector<int>{c.message});
            EXPECT_EQ(status.fatalPaths, std::vector<std::string>{spill});
        }
        if (c.outcome == RunOutcome::Refused) {
            EXPECT_TRUE(taskFiles() == before) << "a file of the task was changed";
            EXPECT_EQ(std::filesystem::symlink_status(spill).type(), typeBefore);
        }
        if (c.stands == Stands::FileNotRemovable) {
            EXPECT_TRUE(kvtest::ReadBytes(QString::fromStdString(spill)) == bytes) << "the file was written";
        }
        if (c.outcome == RunOutcome::Fatal) {
            EXPECT_EQ(std::filesystem::is_directory(spill), c.stands == Stands::FolderPutThereWhileRunning);
            EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(spill)),
                      c.stands == Stands::FolderPutThereWhileRunning);
            // Every line of the box's text stands in the protocol's last words.
            const std::string out = File(dir, "out");
            const size_t words = out.find(calcreport::ToFileCodePage("VÝPOČET NEBYL DOKONČEN"));
            ASSERT_NE(words, std::string::npos);
            const std::string box = calcreport::FatalErrorText(c.message, spill, &kvtest::SolvarText);
            for (const std::string& line : Lines(box + "\r\n"))
                EXPECT_NE(out.find(calcreport::ToFileCodePage(line), words), std::string::npos) << line;
            EXPECT_TRUE(EndsWith(out, kFooterEnd));
            EXPECT_FALSE(Exists(dir, "tep"));
        }
        if (c.stands == Stands::LinkToNothing) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(other)));
        } else if (c.stands == Stands::LinkToFile || c.stands == Stands::FileWithAnotherName) {
            EXPECT_TRUE(kvtest::ReadBytes(QString::fromStdString(other)) == bytes)
                << "the file outside the folder was changed";
        }
    }
}

// A protocol or result file that cannot be written (a full disk) is named
// with its path, and no result of the run stays: a set with a file cut
// short is none.
TEST(RunEdges, WriteErrorIsNamedAndLeavesNoResult) {
    for (const char* full : {"csn", "tep", "bod", "out"}) {
        SCOPED_TRACE(full);
        QTemporaryDir dir;
        kvtest::CopyFixture(dir.path(), "wetwall.trn", "trn");
        for (const char* ext : kResults) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
        const std::string stem = dir.path().toStdString() + "/task.";
        kvtest::RecordingStatus status;
        RunOutcome outcome = RunOutcome::NothingToDo;
        {
            const kvtest::WriteFails noRoom(std::string("/task.") + full, ENOSPC, 0, true);
            outcome = kvtest::RunTask(dir.path(), {"2", "2", "0", "0", "c"}, status);
        }
        EXPECT_EQ(outcome, RunOutcome::Fatal);
        EXPECT_EQ(status.fatal, std::vector<int>{65292});
        EXPECT_EQ(status.fatalPaths, std::vector<std::string>{stem + full});
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_EQ(left, QStringList{"task.trn"}) << left.join(' ').toStdString();
    }
}

// What another user does to the names of a run's files while it computes,
// in a task folder that others may write to: at the run's first heading
// (the old results are gone, the protocol's header written) or at the first
// month of its annual balance (stem.csn and stem.bod made, their balance
// tails still to come).
class NamesChangedWhileRunning : public kvtest::RecordingStatus {
public:
    std::function<void()> atFirstHeading, atBalance, atBoundary;
    void ShowHeader(int id, const std::string& tail) override {
        if (headers.empty() && atFirstHeading) atFirstHeading();
        if (id == kv::calc::txt::kHeadBalanceMonth && atBalance) std::exchange(atBalance, nullptr)();
        RecordingStatus::ShowHeader(id, tail);
    }
    void ShowInfo(int id, const std::string& tail) override {
        if (id == kv::calc::txt::kInfoBoundary && atBoundary) std::exchange(atBoundary, nullptr)();
        RecordingStatus::ShowInfo(id, tail);
    }
};

// Every file a run makes anew (the protocol stem.out, the results stem.tep,
// stem.csn, stem.bod) is made by the run alone and never through a link,
// and its later parts (the protocol's sections, the balance tails of
// stem.csn and stem.bod) go only into the very file it made, while its
// name still leads to it. A link put under such a name during the run, to a
// file elsewhere that this user may write, stops the run naming the file
// (exit code 1): the file elsewhere keeps its bytes, the link goes from the
// name (as the old results did), so the text asks for nothing, and none of
// the run's results stays. A folder put there stays, and the text asks the
// user to remove it. So does a protocol that is removed, or renamed within
// its folder and a file put under its name, stop the run: it writes nothing
// more, not even into the file under its new name, nor into the file put
// there. (A folder renamed away: ARunWorksInTheFolderItBeganIn….)
TEST(RunEdges, WhatIsPutUnderTheNameOfARunsFileIsNeverWrittenThrough) {
    enum class Done { LinkPut, FolderPut, ReplacedByLink, Removed, RenamedAndAFilePut };
    struct Case {
        const char* what;
        const char* ext;
        Done done;
        bool inBalance;  // at the balance's first month, else at the first heading
        int message;
    };
    const Case cases[] = {
        {"a link put under stem.tep", "tep", Done::LinkPut, false, 65424},
        {"a link put under stem.csn", "csn", Done::LinkPut, false, 65424},
        {"a link put under stem.bod", "bod", Done::LinkPut, false, 65424},
        {"a folder put under stem.tep", "tep", Done::FolderPut, false, 65423},
        {"stem.out replaced by a link", "out", Done::ReplacedByLink, false, 65428},
        {"stem.out replaced by a folder", "out", Done::FolderPut, false, 65426},
        {"stem.out removed", "out", Done::Removed, false, 65428},
        {"stem.out renamed, a file put under its name", "out", Done::RenamedAndAFilePut, false, 65428},
        {"stem.csn replaced by a link before its balance tail", "csn", Done::ReplacedByLink, true, 65425},
        {"stem.bod replaced by a link before its balance tail", "bod", Done::ReplacedByLink, true, 65425},
    };
    const std::string bytes = "A file of somebody else's that no run may change.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root, outside;
        const QString folder = root.filePath("task");
        ASSERT_TRUE(QDir().mkpath(folder));
        kvtest::CopyFixture(folder, "wetwall.trn", "trn");
        kvtest::CopyFixture(folder, "climate.mmt", "mmt");
        for (const char* ext : kResults) kvtest::WriteBytes(folder + "/task." + ext, "old");
        const std::string stem = folder.toStdString() + "/task.", named = stem + c.ext, renamed = stem + "old";
        const std::string other = outside.path().toStdString() + "/data";
        kvtest::WriteBytes(QString::fromStdString(other), bytes);
        NamesChangedWhileRunning status;
        const std::function<void()> change = [&] {
            if (c.done == Done::RenamedAndAFilePut) {
                std::filesystem::rename(named, renamed);
                // A regular file, here a second name of the file outside:
                // what is written into it shows there.
                std::filesystem::create_hard_link(other, named);
                return;
            }
            if (c.done != Done::LinkPut) std::filesystem::remove(named);
            if (c.done == Done::FolderPut) std::filesystem::create_directory(named);
            else if (c.done != Done::Removed) std::filesystem::create_symlink(other, named);
        };
        (c.inBalance ? status.atBalance : status.atFirstHeading) = change;
        const RunOutcome outcome = kvtest::RunTask(folder, {"2", "2", "0", "1", "c"}, status);
        EXPECT_EQ(outcome, RunOutcome::Fatal);
        EXPECT_EQ(solvar::ExitCode(outcome), 1);
        EXPECT_EQ(status.fatal, std::vector<int>{c.message});
        EXPECT_EQ(status.fatalPaths, std::vector<std::string>{named});
        EXPECT_TRUE(kvtest::ReadBytes(QString::fromStdString(other)) == bytes) << "the file outside was written";
        EXPECT_EQ(std::filesystem::is_directory(named), c.done == Done::FolderPut);
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(named)), c.done == Done::FolderPut)
            << "what was put there " << (c.done == Done::FolderPut ? "went" : "stayed");
        QStringList expected{"task.mmt", "task.trn"};
        if (c.done == Done::RenamedAndAFilePut) {
            EXPECT_EQ(Lines(kvtest::ReadBytes(QString::fromStdString(renamed))).size(), 4u)
                << "a section followed the protocol to its new name";
            expected << "task.old";
        }
        expected.sort();
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        left.sort();
        EXPECT_EQ(left, expected) << "a file of the run's own stayed: " << left.join(' ').toStdString();
    }
}

// A run works in the task's folder it was started for, held from its start,
// wherever that folder goes. Where the folder is renamed away during the
// run, and an empty folder or a link to another folder (one that holds a
// task of the same name, which this user may not write in a shared folder
// of another's making) is put under its name, the run stops at its next
// write (exit code 1): nothing in the folder that now stands under the
// name is made, written or removed, and the run clears up after itself in
// the folder it began in (its results dropped, its spill file and lock
// removed, the earlier results gone at its start) and then names the folder,
// saying that none of that stays there; where a result could not be
// removed, the text says that something stays. A folder whose name leads
// elsewhere already before the run begins refuses it (exit code 2), with
// nothing touched in either folder.
TEST(RunEdges, ARunWorksInTheFolderItBeganInWhateverIsPutUnderItsName) {
    enum class When { BeforeTheRun, AtTheFirstHeading, WhileTheSpillFileStands, AtTheBalance };
    enum class Put { Nothing, EmptyFolder, LinkToAnotherFolder };
    struct Case {
        const char* what;
        When when;
        Put put;
        bool resultKept = false;  // stem.tep may not be removed once the folder went
    };
    const Case cases[] = {
        {"swapped for a link during the balance, a result that may not be removed", When::AtTheBalance,
         Put::LinkToAnotherFolder, true},
        {"renamed away", When::AtTheFirstHeading, Put::Nothing},
        {"renamed away, an empty folder made under its name", When::AtTheFirstHeading, Put::EmptyFolder},
        {"swapped for a link to another folder", When::AtTheFirstHeading, Put::LinkToAnotherFolder},
        {"swapped for a link while the spill file stands", When::WhileTheSpillFileStands, Put::LinkToAnotherFolder},
        {"swapped for a link during the balance", When::AtTheBalance, Put::LinkToAnotherFolder},
        {"swapped for a link before the run began", When::BeforeTheRun, Put::LinkToAnotherFolder},
        {"renamed away, an empty folder made, before the run began", When::BeforeTheRun, Put::EmptyFolder},
    };
    kv::calc::EngineOptions spilling;
    spilling.skylineEntriesInMemory = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root, others;
        const QString folder = root.filePath("task"), moved = root.filePath("moved");
        ASSERT_TRUE(QDir().mkpath(folder));
        kvtest::CopyFixture(folder, "wetwall.trn", "trn");
        kvtest::CopyFixture(folder, "climate.mmt", "mmt");
        for (const char* ext : kResults) kvtest::WriteBytes(folder + "/task." + ext, "old");
        // Another folder holding a task of the same name, its results, a
        // spill file and a lock file of an ended run.
        const QString another = others.filePath("another");
        ASSERT_TRUE(QDir().mkpath(another));
        kvtest::CopyFixture(another, "wall.trn", "trn");
        for (const char* ext : {"out", "tep", "csn", "bod", "vel", "ag", "lck"})
            kvtest::WriteBytes(another + "/task." + ext, std::string("another task's ") + ext);
        const auto anotherBefore = kvtest::FilesOf(another);
        const auto movedBefore = kvtest::FilesOf(folder);
        const std::function<void()> change = [&] {
            std::filesystem::rename(folder.toStdString(), moved.toStdString());
            if (c.put == Put::EmptyFolder) std::filesystem::create_directory(folder.toStdString());
            if (c.put == Put::LinkToAnotherFolder)
                std::filesystem::create_directory_symlink(another.toStdString(), folder.toStdString());
        };
        NamesChangedWhileRunning status;
        std::shared_ptr<const plat::HeldFolder> held;
        switch (c.when) {
        case When::BeforeTheRun:
            held = kv::calc::HoldTaskFolder((folder + "/task.").toStdString());
            change();
            break;
        case When::AtTheFirstHeading: status.atFirstHeading = change; break;
        case When::WhileTheSpillFileStands:
            status.atBoundary = [&] {
                EXPECT_TRUE(QFileInfo::exists(folder + "/task.ag")) << "the spill file stands";
                change();
            };
            break;
        case When::AtTheBalance: status.atBalance = change; break;
        }
        std::optional<kvtest::UnlinkFails> notRemovable;
        if (c.resultKept) notRemovable.emplace((moved + "/task.tep").toStdString(), EPERM);
        const RunOutcome outcome = kvtest::RunTask(folder, {"2", "2", "0", "1", "c"}, status, nullptr, spilling, held);
        notRemovable.reset();
        const bool before = c.when == When::BeforeTheRun;
        EXPECT_EQ(solvar::ExitCode(outcome), before ? 2 : 1);
        EXPECT_EQ(status.fatal, std::vector<int>{before ? 65430 : c.resultKept ? 65435 : 65431});
        EXPECT_EQ(status.fatalPaths, std::vector<std::string>{folder.toStdString()});
        EXPECT_TRUE(status.inputErrors.empty());
        EXPECT_TRUE(kvtest::FilesOf(another) == anotherBefore) << "a file of the other folder was made, written or removed";
        if (c.put == Put::EmptyFolder) {
            EXPECT_TRUE(kvtest::FilesOf(folder).empty()) << "a file was made under the name";
        }
        if (before) {
            EXPECT_TRUE(kvtest::FilesOf(moved) == movedBefore) << "a file of the task was touched";
            continue;
        }
        std::vector<std::string> left;
        for (const auto& [name, bytes] : kvtest::FilesOf(moved)) left.push_back(name);
        const std::vector<std::string> input{"task.mmt", "task.trn"}, kept{"task.mmt", "task.tep", "task.trn"};
        EXPECT_EQ(left, c.resultKept ? kept : input) << "what the run left in the folder it began in";
    }
    // The texts say what stays there: nothing of the run nor an earlier
    // result, or something that could not be removed; never that the run
    // left what it made.
    const std::string gone = kvtest::SolvarText(65431), left = kvtest::SolvarText(65435);
    EXPECT_NE(gone.find("nezůstal jeho protokol, výsledky ani dočasné soubory, a ani výsledky předchozího výpočtu"),
              std::string::npos) << gone;
    EXPECT_NE(left.find("zůstalo něco, co nelze odstranit; výsledky předchozího výpočtu tam již nejsou"),
              std::string::npos) << left;
    for (const std::string& text : {gone, left}) EXPECT_EQ(text.find("zanechal"), std::string::npos) << text;
}

// The starter (the task panel) checks the task's folder and hands on its
// identity; the run works only in that very folder. Where the folder held
// at the program's start is another (a link to another folder holding the
// same task's files put under the name between the starter's look and the
// hold), where none is held (the folder gone meanwhile), or where the
// identity handed names another folder, the run is refused as for a folder
// whose name leads elsewhere (65430); where the text handed is no identity
// at all (empty, or left in the environment from elsewhere), the refusal
// says that instead (65436), as nothing happened to the folder. Either way
// the exit code is 2 and no file of either folder is made, changed or
// removed. Started by hand (nothing handed), the run works in what it
// holds, as it always did.
TEST(RunEdges, ARunWorksOnlyInTheFolderItsStarterChecked) {
    enum class Handed { Nothing, TheFolder, AnotherFolder, Text };
    enum class Meanwhile { Nothing, SwappedForALink, RenamedAway };
    constexpr int kRuns = 0, kFolderGone = 65430, kUnreadable = 65436;
    struct Case {
        const char* what;
        Handed handed;
        const char* text;     // Handed::Text
        Meanwhile meanwhile;  // between the starter's look and the program's hold
        int message;          // kRuns: the run completes
    };
    const Case cases[] = {
        {"started by hand", Handed::Nothing, "", Meanwhile::Nothing, kRuns},
        {"handed the folder it holds", Handed::TheFolder, "", Meanwhile::Nothing, kRuns},
        {"handed another folder", Handed::AnotherFolder, "", Meanwhile::Nothing, kFolderGone},
        {"handed an identity of no folder", Handed::Text, "0:0", Meanwhile::Nothing, kFolderGone},
        {"handed the folder, swapped for a link to another before the hold", Handed::TheFolder, "",
         Meanwhile::SwappedForALink, kFolderGone},
        {"handed the folder, renamed away before the hold", Handed::TheFolder, "", Meanwhile::RenamedAway,
         kFolderGone},
        {"handed an empty text", Handed::Text, "", Meanwhile::Nothing, kUnreadable},
        {"handed a word", Handed::Text, "task", Meanwhile::Nothing, kUnreadable},
        {"handed one number", Handed::Text, "12", Meanwhile::Nothing, kUnreadable},
        {"handed three numbers", Handed::Text, "1:2:3", Meanwhile::Nothing, kUnreadable},
        {"handed a leading blank", Handed::Text, " 5:6", Meanwhile::Nothing, kUnreadable},
        {"handed a trailing blank", Handed::Text, "5:6 ", Meanwhile::Nothing, kUnreadable},
        {"handed no device", Handed::Text, ":6", Meanwhile::Nothing, kUnreadable},
        {"handed no inode", Handed::Text, "5:", Meanwhile::Nothing, kUnreadable},
        {"handed a signed number", Handed::Text, "-5:6", Meanwhile::Nothing, kUnreadable},
        {"handed a text that is no identity, the folder swapped before the hold", Handed::Text, "abc",
         Meanwhile::SwappedForALink, kUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root, others;
        const QString folder = root.filePath("task"), moved = root.filePath("moved");
        const QString another = others.filePath("another");
        for (const QString& dir : {folder, another}) {
            ASSERT_TRUE(QDir().mkpath(dir));
            kvtest::CopyFixture(dir, "wetwall.trn", "trn");
            kvtest::CopyFixture(dir, "climate.mmt", "mmt");
            for (const char* ext : kResults) kvtest::WriteBytes(dir + "/task." + ext, "old " + dir.toStdString());
        }
        const auto taskBefore = kvtest::FilesOf(folder), anotherBefore = kvtest::FilesOf(another);
        // The starter's look.
        std::optional<std::string> handed;
        switch (c.handed) {
        case Handed::Nothing: break;
        case Handed::TheFolder: handed = plat::HeldFolder(folder.toStdString()).Identity(); break;
        case Handed::AnotherFolder: handed = plat::HeldFolder(another.toStdString()).Identity(); break;
        case Handed::Text: handed = c.text; break;
        }
        if (c.meanwhile != Meanwhile::Nothing) std::filesystem::rename(folder.toStdString(), moved.toStdString());
        if (c.meanwhile == Meanwhile::SwappedForALink)
            std::filesystem::create_directory_symlink(another.toStdString(), folder.toStdString());
        // The program's hold at its start.
        const auto held = kv::calc::HoldTaskFolder((folder + "/task.").toStdString());
        kvtest::RecordingStatus status;
        const RunOutcome outcome =
            kvtest::RunTask(folder, {"2", "2", "0", "1", "c"}, status, nullptr, {}, held, handed);
        EXPECT_TRUE(kvtest::FilesOf(another) == anotherBefore) << "a file of the other folder was made, written or removed";
        if (c.message == kRuns) {
            EXPECT_EQ(outcome, RunOutcome::Completed);
            EXPECT_TRUE(status.fatal.empty());
            EXPECT_NE(kvtest::ReadBytes(folder + "/task.tep"), "old " + folder.toStdString());
            continue;
        }
        EXPECT_EQ(solvar::ExitCode(outcome), 2);
        EXPECT_EQ(status.fatal, std::vector<int>{c.message});
        EXPECT_EQ(status.fatalPaths, std::vector<std::string>{folder.toStdString()});
        EXPECT_TRUE(status.inputErrors.empty());
        EXPECT_TRUE(kvtest::FilesOf(c.meanwhile == Meanwhile::Nothing ? folder : moved) == taskBefore)
            << "a file of the task was made, written or removed";
    }
}

// A task's folder that cannot be taken up refuses the run saying why,
// before anything is made: a folder that is not there, as one where no lock
// can be made; one whose name only folders of other spellings fit (Task and
// task side by side, the run given TASK), naming them; one this user may not
// search, itself or a folder on the way
// to it (the run goes as nobody, whom the folders' rights bind, where the
// test runs as root); a system without a path into a held folder (no
// /proc); another refusal of the system (a link that leads to itself), with
// its error. Only a folder that is not there is said not to exist.
TEST(RunEdges, AFolderThatCannotBeTakenUpSaysWhy) {
    enum class Folder { Missing, Ambiguous, NotSearchable, ParentNotSearchable, NoPathThrough, LinkToItself };
    struct Case {
        const char* what;
        Folder folder;
        int message;
        const char* why;  // a part of the message's text
        const char* detail;  // after the path
    };
    const Case cases[] = {
        {"not there", Folder::Missing, 65416, "Složka úlohy neexistuje.", ""},
        {"named only by folders of other spellings", Folder::Ambiguous, 65437,
         "odpovídá více položek, jejichž jména se liší jen velikostí písmen", ""},
        {"may not be searched", Folder::NotSearchable, 65432, "nesmí procházet složku úlohy", ""},
        {"in a folder that may not be searched", Folder::ParentNotSearchable, 65432, "nesmí procházet složku úlohy",
         ""},
        {"on a system without a path into a held folder", Folder::NoPathThrough, 65433,
         "nenabízí cestu do složky, kterou program drží otevřenou", ""},
        {"a link that leads to itself", Folder::LinkToItself, 65434, "ohlásil při otevírání složky úlohy chybu",
         " (ELOOP)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);  // nobody enters it
        const QString parent = root.filePath("shared"), folder = parent + "/task", twin = parent + "/Task";
        const QString given = c.folder == Folder::Ambiguous ? parent + "/TASK" : folder;
        ASSERT_TRUE(QDir().mkpath(parent));
        if (c.folder == Folder::LinkToItself) {
            ASSERT_TRUE(QFile::link("task", folder));
        } else if (c.folder != Folder::Missing) {
            ASSERT_TRUE(QDir().mkpath(folder));
            kvtest::CopyFixture(folder, "wall.trn", "trn");
        }
        if (c.folder == Folder::Ambiguous) {
            ASSERT_TRUE(QDir().mkpath(twin));
            kvtest::CopyFixture(twin, "wall.trn", "trn");
        }
        const bool asAnother = c.folder == Folder::NotSearchable || c.folder == Folder::ParentNotSearchable;
        if (asAnother && ::geteuid() == 0) {
            for (const QString& made : {parent, folder, folder + "/task.trn"})
                ASSERT_EQ(::chown(QFile::encodeName(made).constData(), 65534, 65534), 0);
        }
        if (c.folder == Folder::NotSearchable) ::chmod(QFile::encodeName(folder).constData(), 0600);
        if (c.folder == Folder::ParentNotSearchable) ::chmod(QFile::encodeName(parent).constData(), 0600);
        std::optional<kvtest::NoPathThroughDescriptors> noProc;
        if (c.folder == Folder::NoPathThrough) noProc.emplace();
        int message = 0;
        std::string path;
        if (asAnother) {
            // The refusal's text and path, from a child process of a user
            // whom the rights bind.
            int out[2];
            ASSERT_EQ(::pipe(out), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                    ::_exit(1);
                kvtest::RecordingStatus status;
                kvtest::RunTask(folder, {"1", "0", "0", "0", "c"}, status);
                const std::string answer = status.fatal.size() == 1
                                               ? std::to_string(status.fatal[0]) + "\n" + status.fatalPaths[0]
                                               : std::string("no single refusal");
                (void)!::write(out[1], answer.data(), answer.size());
                ::_exit(0);
            }
            ::close(out[1]);
            std::string answer;
            char bytes[512];
            for (ssize_t n; (n = ::read(out[0], bytes, sizeof bytes)) > 0;) answer.append(bytes, size_t(n));
            ::close(out[0]);
            ::waitpid(child, nullptr, 0);
            const size_t line = answer.find('\n');
            ASSERT_NE(line, std::string::npos) << answer;
            message = std::stoi(answer.substr(0, line));
            path = answer.substr(line + 1);
        } else {
            kvtest::RecordingStatus status;
            EXPECT_EQ(kvtest::RunTask(given, {"1", "0", "0", "0", "c"}, status), RunOutcome::Refused);
            EXPECT_TRUE(status.inputErrors.empty());
            ASSERT_EQ(status.fatal.size(), 1u);
            message = status.fatal[0];
            path = status.fatalPaths[0];
        }
        noProc.reset();
        ::chmod(QFile::encodeName(parent).constData(), 0755);
        if (c.folder != Folder::Missing && c.folder != Folder::LinkToItself)
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(path, c.folder == Folder::Missing     ? (folder + "/task.lck").toStdString()
                        : c.folder == Folder::Ambiguous ? (given + "\r\n" + twin + "\r\n" + folder).toStdString()
                                                        : folder.toStdString() + c.detail);
        const std::string text = kvtest::SolvarText(message);
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_EQ(text.find("neexistuje") != std::string::npos, c.folder == Folder::Missing) << text;
        EXPECT_NE(text.find("Výpočet nebyl spuštěn"), std::string::npos) << text;
        std::vector<std::string> left;
        if (QFileInfo(folder).isDir())
            for (const auto& [name, bytes] : kvtest::FilesOf(folder)) left.push_back(name);
        EXPECT_EQ(left, c.folder == Folder::Missing || c.folder == Folder::LinkToItself
                            ? std::vector<std::string>{}
                            : std::vector<std::string>{"task.trn"})
            << "the refused run made a file";
        QStringList beside =
            QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        beside.sort(Qt::CaseSensitive);
        const QStringList made = c.folder == Folder::Ambiguous ? QStringList{"Task", "task"}
                                 : c.folder == Folder::Missing ? QStringList{}
                                                               : QStringList{"task"};
        EXPECT_EQ(beside, made) << "the refused run made an entry beside the task's folder";
    }
}

// One calculation of a task at a time. While another process holds the
// task's lock, a second run is refused with its message and touches nothing;
// the lock ends with its holder however that ends (here: killed), and a lock
// file left behind is no lock.
TEST(RunEdges, SecondCalculationOfATaskIsRefusedWhileTheFirstRuns) {
    QTemporaryDir dir;
    kvtest::CopyFixture(dir.path(), "wall.trn", "trn");
    for (const char* ext : kResults) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
    const std::string lockPath = dir.path().toStdString() + "/task.lck";
    auto run = [&](kvtest::RecordingStatus& status) {
        return kvtest::RunTask(dir.path(), {"1", "0", "0", "0", "c"}, status);
    };

    // The first calculation is another process; it is killed while it runs.
    kvtest::RunningCopy first(nullptr, lockPath);
    ASSERT_EQ(first.lockResult(), plat::ExclusiveFileLock::Result::Acquired);
    kvtest::RecordingStatus refused;
    EXPECT_EQ(run(refused), RunOutcome::Busy);
    EXPECT_EQ(refused.errors, std::vector<int>{65404});
    ASSERT_EQ(refused.holders.size(), 1u);
    ASSERT_TRUE(refused.holders[0].has_value());
    EXPECT_EQ(refused.holders[0]->pid, first.pid());
    EXPECT_TRUE(refused.inputErrors.empty());
    for (const char* ext : kResults) EXPECT_EQ(File(dir, ext), "old") << ext;

    first.Kill();
    ASSERT_TRUE(Exists(dir, "lck"));  // left behind by the killed process
    kvtest::RecordingStatus after;
    EXPECT_EQ(run(after), RunOutcome::Completed);
    EXPECT_TRUE(after.errors.empty());
    EXPECT_NE(File(dir, "tep"), "old");
    EXPECT_FALSE(Exists(dir, "lck"));

    // Held in this process (another open of the file), then let go.
    plat::ExclusiveFileLock lock;
    ASSERT_EQ(lock.TryAcquire(lockPath), plat::ExclusiveFileLock::Result::Acquired);
    kvtest::RecordingStatus busy;
    EXPECT_EQ(run(busy), RunOutcome::Busy);
    lock.Release();
    kvtest::RecordingStatus free;
    EXPECT_EQ(run(free), RunOutcome::Completed);
}

using kvtest::ThisHost;

// What the task's lock file says while the run is under way.
class LockWatchingStatus : public kvtest::RecordingStatus {
public:
    explicit LockWatchingStatus(QString lockPath) : lockPath_(std::move(lockPath)) {}
    void ShowHeader(int id, const std::string& tail) override {
        if (headers.empty()) lockWhileRunning = kvtest::ReadBytes(lockPath_);
        RecordingStatus::ShowHeader(id, tail);
    }
    std::string lockWhileRunning;

private:
    QString lockPath_;
};

// A task on a file system that keeps no locks (a network mount without a
// lock service, or one whose flock is interrupted every time): the lock
// file is the lock, naming this process while the run goes on, and it is
// gone when the run ends, also by Storno. Each run has a deadline of its
// own (a flock asked for ever would hold it): past it the stand-in lets
// flock lock again, so the run ends and the test names it.
TEST(RunEdges, OnAFileSystemWithoutLocksTheLockFileNamesTheRunAndGoesWithIt) {
    struct Case {
        int error;
        bool storno;
    };
    const Case cases[] = {{ENOLCK, false}, {EOPNOTSUPP, false}, {ENOSYS, false},
                          {EINVAL, false}, {EINTR, false},      {ENOLCK, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(std::strerror(c.error)) + (c.storno ? ", Storno" : ""));
        QTemporaryDir dir;
        kvtest::CopyFixture(dir.path(), "wall.trn", "trn");
        for (const char* ext : kResults) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
        std::optional<kvtest::FlockFails> noLocks(std::in_place, c.error);
        LockWatchingStatus status(dir.path() + "/task.lck");
        if (c.storno) status.stornoAfterInfos = 1;
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        RunOutcome outcome = RunOutcome::NothingToDo;
        std::thread run([&] {
            const RunOutcome o = kvtest::RunTask(dir.path(), {"1", "0", "0", "0", "c"}, status);
            const std::lock_guard<std::mutex> hold(mutex);
            outcome = o;
            done = true;
            ended.notify_one();
        });
        {
            std::unique_lock<std::mutex> hold(mutex);
            EXPECT_TRUE(ended.wait_for(hold, kvtest::kHangGuard, [&] { return done; }))
                << "the run did not end within " << kvtest::kHangGuard.count() << " s";
        }
        noLocks.reset();
        run.join();
        EXPECT_EQ(outcome, c.storno ? RunOutcome::Cancelled : RunOutcome::Completed);
        EXPECT_TRUE(status.errors.empty());
        EXPECT_TRUE(status.fatal.empty());
        EXPECT_EQ(status.lockWhileRunning.rfind(ThisHost() + " " + std::to_string(::getpid()) + " ", 0), 0u)
            << status.lockWhileRunning;
        if (!c.storno) {
            EXPECT_NE(File(dir, "tep"), "old");
        }
        EXPECT_FALSE(Exists(dir, "lck"));
    }
}

// A lock file found there decides. On a file system without locks: a run of
// this computer that still runs (under its name, or started through a link
// of another name) refuses the task naming it; one that ended
// (its number free, another program's since, or this process's number from
// an earlier process) has left the file, which is taken over; a run of
// another computer, or a file naming no run, refuses it naming the file,
// which the user removes once that run has ended. Where flock locks, a file
// of this computer whose run held its flock is taken over once that lock is
// gone; a file naming no run is left to its maker, who may run, and to its
// user, as one of another computer is (a share may keep each computer's
// locks apart); one whose run kept no lock on it is decided by its line; one of a run that ended,
// locked by another program, names no run as running. A stale file that may
// not be removed refuses the run, naming it. A refused run touches nothing,
// the lock file included.
TEST(RunEdges, TheLockFileFoundDecides) {
    const pid_t ended = kvtest::EndedProcess();
    const kvtest::RunningCopy running, renamed("solvar");
    ASSERT_GT(running.pid(), 0);
    ASSERT_GT(renamed.pid(), 0);
    auto line = [](const std::string& host, pid_t pid, bool flock = false) {
        return host + " " + std::to_string(pid) + " 1741772130" + (flock ? " flock" : "") + "\n";
    };
    struct Case {
        const char* what;
        std::string lock;
        RunOutcome outcome;
        int message;        // 0: none
        bool holderNamed;
        bool fileNamed;
        bool locks = false;   // flock locks on that disk
        int unlinkError = 0;  // the lock file may not be removed
        bool lockedByOther = false;  // another program holds its flock
    };
    const Case cases[] = {
        {"a run of this computer", line(ThisHost(), running.pid()), RunOutcome::Busy, 65404, true, false},
        {"a run of this computer that ended", line(ThisHost(), ended), RunOutcome::Completed, 0, false, false},
        {"a run whose number another program has now", line(ThisHost(), ::getppid()), RunOutcome::Completed, 0,
         false, false},
        {"a run of another computer", line("jiny-pocitac", ::getppid()), RunOutcome::Busy, 65405, true, true},
        {"no run named", "", RunOutcome::Busy, 65406, false, true},
        {"a run of an earlier process with this process's number", line(ThisHost(), ::getpid()),
         RunOutcome::Completed, 0, false, false},
        {"locks: an earlier process with this process's number", line(ThisHost(), ::getpid(), true),
         RunOutcome::Completed, 0, false, false, true},
        {"locks: a run of another computer, its lock not seen here", line("pc-kancelar", 4711, true),
         RunOutcome::Busy, 65414, true, true, true},
        {"locks: a run that ended, its file locked by another program", line(ThisHost(), ended, true),
         RunOutcome::Busy, 65413, true, true, true, 0, true},
        // Its maker may run (no room for its line) or was killed while it
        // made it: its user removes it.
        {"locks: a file that names no run", "", RunOutcome::Busy, 65419, false, true, true},
        // Started through a link of another name: the same program, running.
        {"a run of this computer under another name", line(ThisHost(), renamed.pid()), RunOutcome::Busy, 65404,
         true, false},
        {"locks: a run of another computer that kept no lock", line("jiny-pocitac", ::getppid()), RunOutcome::Busy,
         65408, true, true, true},
        {"a run that ended, its file not to be removed", line(ThisHost(), ended), RunOutcome::Refused, 65412, false,
         true, false, EPERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        kvtest::CopyFixture(dir.path(), "wall.trn", "trn");
        for (const char* ext : kResults) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
        const QString lockPath = dir.path() + "/task.lck";
        kvtest::WriteBytes(lockPath, c.lock);
        std::optional<kvtest::FlockFails> noLocks;
        if (!c.locks) noLocks.emplace(ENOLCK);
        std::optional<kvtest::UnlinkFails> kept;
        if (c.unlinkError != 0) kept.emplace(lockPath.toStdString(), c.unlinkError);
        const int other = c.lockedByOther ? ::open(lockPath.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC) : -1;
        if (c.lockedByOther) {
            ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        }
        kvtest::RecordingStatus status;
        EXPECT_EQ(kvtest::RunTask(dir.path(), {"1", "0", "0", "0", "c"}, status), c.outcome);
        if (other >= 0) ::close(other);
        EXPECT_TRUE(status.inputErrors.empty());
        if (c.message == 0) {
            EXPECT_TRUE(status.fatal.empty());
            EXPECT_TRUE(status.errors.empty());
            EXPECT_NE(File(dir, "tep"), "old");
            EXPECT_FALSE(Exists(dir, "lck"));
            continue;
        }
        if (c.outcome == RunOutcome::Refused) {
            EXPECT_EQ(status.fatal, std::vector<int>{c.message});
            EXPECT_EQ(status.fatalPaths, std::vector<std::string>{lockPath.toStdString()});
        } else {
            EXPECT_TRUE(status.fatal.empty());
            ASSERT_EQ(status.errors, std::vector<int>{c.message});
            ASSERT_EQ(status.holders.size(), 1u);
            ASSERT_EQ(status.holders[0].has_value(), c.holderNamed);
            if (c.holderNamed) {
                EXPECT_EQ(line(status.holders[0]->host, pid_t(status.holders[0]->pid), status.holders[0]->flockHeld),
                          c.lock);
                EXPECT_EQ(status.holders[0]->start, 1741772130);
            }
            EXPECT_EQ(status.errorDetails[0], c.fileNamed ? lockPath.toStdString() : std::string());
        }
        for (const char* ext : kResults) EXPECT_EQ(File(dir, ext), "old") << ext;
        EXPECT_EQ(kvtest::ReadBytes(lockPath), c.lock);
    }
}

// A task folder that does not exist takes no lock file: the run is refused
// saying so, with the lock's path; nothing is created.
TEST(RunEdges, MissingTaskFolderIsNamed) {
    QTemporaryDir dir;
    const QString missing = dir.path() + "/chybí";
    kvtest::RecordingStatus status;
    EXPECT_EQ(kvtest::RunTask(missing, {"1", "0", "0", "0", "c"}, status), RunOutcome::Refused);
    EXPECT_EQ(status.fatal, std::vector<int>{65416});
    EXPECT_EQ(status.fatalPaths, std::vector<std::string>{(missing + "/task.lck").toStdString()});
    EXPECT_TRUE(status.inputErrors.empty());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// No run goes on without its lock. Where the lock file cannot be made (a
// link or flush that fails: a failing disk, another device), the run is
// refused before it touches any file, naming the lock and the system's
// error; the old results stay, and nothing is left. Where only the room for
// the holder line is missing (a full disk, a quota), the lock is made empty
// and the run goes on under it, as a lone run on a full disk must.
TEST(RunEdges, ALockFileThatCannotBeMadeRefusesTheRun) {
    struct Case {
        const char* what;
        int linkError = 0, fsyncError = 0, writeError = 0;
        RunOutcome outcome = RunOutcome::Refused;
        const char* error = "";  // the system's name of the error
    };
    const Case cases[] = {
        {"link: another device", EXDEV, 0, 0, RunOutcome::Refused, "EXDEV"},
        {"link: a failing disk", EIO, 0, 0, RunOutcome::Refused, "EIO"},
        {"flush: a failing disk", 0, EIO, 0, RunOutcome::Refused, "EIO"},
        {"write: a full disk", 0, 0, ENOSPC, RunOutcome::Completed},
        {"write: over the quota", 0, 0, EDQUOT, RunOutcome::Completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        kvtest::CopyFixture(dir.path(), "wall.trn", "trn");
        for (const char* ext : kResults) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
        const std::string lockPath = dir.path().toStdString() + "/task.lck";
        const kvtest::MakingFails faults(c.linkError, c.fsyncError, c.writeError);
        kvtest::RecordingStatus status;
        EXPECT_EQ(kvtest::RunTask(dir.path(), {"1", "0", "0", "0", "c"}, status), c.outcome);
        if (c.outcome == RunOutcome::Completed) {
            EXPECT_TRUE(status.fatal.empty());
            EXPECT_NE(File(dir, "tep"), "old");
        } else {
            EXPECT_EQ(status.fatal, std::vector<int>{65418});
            EXPECT_EQ(status.fatalPaths, std::vector<std::string>{lockPath + " (" + c.error + ")"});
            for (const char* ext : kResults) EXPECT_EQ(File(dir, ext), "old") << ext;
        }
        EXPECT_TRUE(status.inputErrors.empty());
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_FALSE(left.join(' ').contains("lck")) << left.join(' ').toStdString();
    }
}

}  // namespace
