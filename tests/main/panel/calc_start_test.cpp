// The calculation start's plain parts: the time estimate, Solvar's argument
// list, and the check of the solver input with its region section.
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/input/trn_writer.h"
#include "main/panel/frmtypvyp.h"
#include "main/panel/run_solver.h"
#include "main/panel/trn_check.h"
#include "main/task/records.h"
#include "tests/main/panel/solver_input_fixture.h"
#include "tests/support/test_support.h"

namespace calcstart_test {

using namespace solverinput_fixture;

// Splits on CRLF and keeps only pieces that end in one, so a tail without a final CRLF is dropped:
// "a\r\nb\r\nc" gives {"a", "b"}, and an empty string gives no lines.
std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> lines;
    size_t from = 0;
    // Each match moves the search start past the two terminator bytes, onto the following line.
    for (size_t at; (at = s.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(s.substr(from, at - from));
    return lines;
}

// A loader that must not be asked.
bool NoRegionsWanted(int32_t&, std::vector<kv::trn::TrnRegionRowInput>&) {
    // Records a non-fatal failure and goes on. The false return reaches the check as a failed
    // load, so a case that wrongly asks for regions also shows in its stop result.
    ADD_FAILURE() << "the region file was read";
    return false;
}

// Gives each test its own temporary folder, removed with the object. Its task files are named from
// the stem "<folder>/roh." plus an extension.
struct TaskFolder {
    QTemporaryDir dir;
    std::string stem() const { return dir.path().toStdString() + "/roh."; }
    void PutTrn(const std::string& bytes) const { kvtest::WriteBytes(QString::fromStdString(stem() + "trn"), bytes); }
    std::string Trn() const { return kvtest::ReadBytes(QString::fromStdString(stem() + "trn")); }
    // Runs the check with the real region loader reading roh.DT3, so any appending works from what
    // PutRegions wrote. The path is captured by value for the lambda.
    kv::TrnCheckResult Check() const {
        const std::string dt3 = stem() + "DT3";
        return kv::CheckTrnForCalc(stem(), [dt3](int32_t& pages, std::vector<kv::trn::TrnRegionRowInput>& rows) {
            return kv::LoadRegionRowsForTrn(dt3, pages, rows);
        });
    }
    // ASSERT_TRUE in a void helper ends only this helper on failure, so the calling test goes on
    // and fails on its own checks.
    void PutRegions(const std::vector<kv::RecDT3>& pages) const {
        ASSERT_TRUE(kv::WriteRecords(stem() + "DT3", pages));
    }
};

// A page of ten rows, all marked unused (0), for tests to fill chosen rows. On its own it gives a
// region file without used rows.
kv::RecDT3 RegionPage() {
    kv::RecDT3 page;
    for (int r = 0; r < 10; ++r) page.SetUsed(r, 0);
    return page;
}

// Only direction 1 (Y) takes the given λ and μ; the other two directions get 1.5 and 20. The six
// box values run 0, 0.1 … 0.5 from 0.1f * e.
void SetRegionRow(kv::RecDT3& page, int r, int32_t used, const std::string& name, float lambdaY, float muY) {
    page.SetUsed(r, used);
    page.SetName(r, name);
    for (int d = 0; d < 3; ++d) {
        page.SetLambda(r, d, d == 1 ? lambdaY : 1.5f);
        page.SetMu(r, d, d == 1 ? muY : 20.0f);
    }
    page.SetHeatSource(r, 0.0f);
    for (int e = 0; e < 6; ++e) page.SetBox(r, e, 0.1f * float(e));
}

}  // namespace calcstart_test

using namespace calcstart_test;

// Counts up to 650 all read "2 s", while 650 gives 2.07235 seconds, so the text shows whole
// seconds. The time grows faster than the count: 164 s for 10000 but 473 s for 20000.
TEST(CalcStart, EstimateOfTheTemperatureField) {
    struct Case { int32_t n; const char* text; };
    const Case cases[] = {{0, "2 s"}, {500, "2 s"}, {643, "2 s"}, {650, "2 s"}, {10000, "164 s"}, {20000, "473 s"}};
    for (const Case& c : cases) EXPECT_EQ(kv::EstimatedCalcTimeText(c.n), c.text) << c.n;
    EXPECT_FLOAT_EQ(kv::EstimatedCalcSeconds(650), 2.07235f);
}

// After the stem come the type, precision, complete, balance and colour. Precision is sent as 0
// for type 1 whatever was chosen, balance is 1 only with two environments, and grey gives "g"
// against "c".
TEST(CalcStart, SolverArgumentsOneByOne) {
    struct Case {
        const char* what;
        QString stem;
        kv::CalcTypeChoice choice;
        bool twoEnvironments, grey;
        QStringList args;
    };
    const QString stem = "/home/u/DAT/ROH.";
    // The blanks and non-ASCII letters must reach the solver unsplit, as one list element.
    const QString blanks = "/home/u/moje data/roh stěny.";
    const Case cases[] = {
        {"vapour, medium, coloured", stem, {2, 1, false}, true, false, {stem, "2", "1", "0", "1", "c"}},
        {"vapour, high, full, grey", stem, {2, 2, true}, true, true, {stem, "2", "2", "1", "1", "g"}},
        {"vapour, low", stem, {2, 0, false}, true, false, {stem, "2", "0", "0", "1", "c"}},
        {"temperatures only send precision 0", stem, {1, 2, true}, true, false, {stem, "1", "0", "1", "1", "c"}},
        {"three environments send balance 0", stem, {2, 1, false}, false, false, {stem, "2", "1", "0", "0", "c"}},
        {"a stem with blanks stays one argument", blanks, {1, 1, false}, true, true, {blanks, "1", "0", "0", "1", "g"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::SolverArguments(c.stem, c.choice, c.twoEnvironments, c.grey), c.args) << c.what;
}

// For temperature-only types the balance makes no difference: complete gives 2144 and incomplete
// 6085 either way. Otherwise all four combinations differ, for example complete gives 2145 with
// balance and 6290 without.
TEST(CalcStart, NoteOfTheCalculationType) {
    struct Case { bool temperatureOnly, complete, balance; int id; };
    const Case cases[] = {{true, true, true, 2144},   {true, true, false, 2144}, {true, false, true, 6085},
                          {true, false, false, 6085}, {false, true, true, 2145}, {false, true, false, 6290},
                          {false, false, true, 6086}, {false, false, false, 6289}};
    for (const Case& c : cases)
        EXPECT_EQ(kv::CalcTypeNoteId(c.temperatureOnly, c.complete, c.balance), c.id)
            << c.temperatureOnly << c.complete << c.balance;
}

// Every fixture here carries its region section, so the loader must never be asked and the file
// must come back unchanged.
TEST(CalcStart, CheckFindsWhatTheBoundaryConditionsAndMaterialsAllow) {
    struct Case {
        const char* what;
        TrnFixture fixture;
        bool vapourIncomplete, zeroHeatTransfer, allTemperaturesZero, twoEnvironments;
    };
    // Seven material values whose fifth, 1e-8, is the tiny μ of one case.
    const MaterialValues tinyMu{"1.5", "1.5", "1.5", "20", "1e-8", "20", "0"};
    // h 0.0005 counts as zero but 0.002 does not. μ 1e-8, RH 0 or hp 0 each leave vapour
    // incomplete. Temperatures of 0 and 0.001 both count as zero.
    const Case cases[] = {
        {"interior and exterior", {}, false, false, false, true},
        {"pairs within 0.01 are one environment",
         {{kConcrete}, {kInside, kOutside, {"20.005", "8", "50.008", "10"}}}, false, false, false, true},
        {"a third environment",
         {{kConcrete}, {kInside, kOutside, {"20.005", "8", "50.008", "10"}, {"5", "8", "84", "10"}}},
         false, false, false, false},
        {"h 0.0005 is zero", {{kConcrete}, {kInside, {"-15", "0.0005", "84", "20"}}}, false, true, false, true},
        {"h 0.002 is not", {{kConcrete}, {kInside, {"-15", "0.002", "84", "20"}}}, false, false, false, true},
        {"a μ of 1e-8", {{kConcrete, tinyMu}, {kInside, kOutside}}, true, false, false, true},
        {"RH 0", {{kConcrete}, {kInside, {"-15", "23", "0", "20"}}}, true, false, false, true},
        {"hp 0", {{kConcrete}, {kInside, {"-15", "23", "84", "0"}}}, true, false, false, true},
        {"all temperatures 0", {{kConcrete}, {{"0", "8", "50", "10"}, {"0.001", "23", "84", "20"}}},
         false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so no file carries over between cases.
        TaskFolder task;
        // The section is sized to the fixture's material count, so the check finds it complete and
        // has nothing to append.
        const std::string bytes = CalcStartTrn(c.fixture) + RegionSection(c.fixture.materials.size());
        task.PutTrn(bytes);
        const kv::TrnCheckResult r = kv::CheckTrnForCalc(task.stem(), NoRegionsWanted);
        ASSERT_EQ(r.stop, kv::TrnCheckStop::None) << kv::trn::TrnErrorText(r.error);
        // All nine fixtures yield 12 unknowns.
        EXPECT_EQ(r.unknowns, 12);
        EXPECT_EQ(r.vapourIncomplete, c.vapourIncomplete);
        EXPECT_EQ(r.zeroHeatTransfer, c.zeroHeatTransfer);
        EXPECT_EQ(r.allTemperaturesZero, c.allTemperaturesZero);
        EXPECT_EQ(r.atMostTwoEnvironments, c.twoEnvironments);
        // The section was there: the file is left as it was.
        EXPECT_FALSE(r.appended);
        EXPECT_EQ(task.Trn(), bytes);
    }
}

// Two materials but four filled rows: only the two rows with used 1 are written, rows with used 2
// and -1 are left out, and the row on page 2 follows the one on page 1.
TEST(CalcStart, RegionSectionIsAppendedFromTheUsedRowsOnce) {
    TaskFolder task;
    TrnFixture fixture;
    fixture.materials = {kConcrete, kConcrete};
    const std::string written = CalcStartTrn(fixture);
    task.PutTrn(written);
    kv::RecDT3 page1 = RegionPage(), page2 = RegionPage();
    SetRegionRow(page1, 0, 1, "Beton", 0.0f, 0.0f);
    SetRegionRow(page1, 1, 2, "Dva", 1.0f, 1.0f);
    SetRegionRow(page1, 2, -1, "Minus", 1.0f, 1.0f);
    SetRegionRow(page2, 3, 1, "Izolace", 0.04f, 1.0f);
    task.PutRegions({page1, page2});

    const kv::TrnCheckResult r = task.Check();
    ASSERT_EQ(r.stop, kv::TrnCheckStop::None) << kv::trn::TrnErrorText(r.error);
    EXPECT_TRUE(r.appended);
    const std::string after = task.Trn();
    ASSERT_EQ(after.substr(0, written.size()), written);
    const std::vector<std::string> tail = SplitLines(after.substr(written.size()));
    // One marker line plus 14 lines for each written row: 1 + 2 * 14 = 29.
    ASSERT_EQ(tail.size(), 1u + 2 * 14);
    EXPECT_EQ(tail[0], "!@#Korva2008!@#");
    // Names are padded with blanks to 20 characters. The first row's lines start at tail[1], so
    // tail[15] opens the second row.
    EXPECT_EQ(tail[1], "Beton               ");
    EXPECT_EQ(tail[3], " 1E-05");  // λY of 0
    EXPECT_EQ(tail[6], " 0");      // μY as stored
    EXPECT_EQ(tail[15], "Izolace             ");

    // Now the section is there: the next start leaves the file alone.
    const kv::TrnCheckResult again = task.Check();
    EXPECT_EQ(again.stop, kv::TrnCheckStop::None);
    EXPECT_FALSE(again.appended);
    EXPECT_EQ(task.Trn(), after);
}

// With no materials and no used rows, the section is the end marker alone. Each check appends it
// again instead of finding it, so two checks leave two markers.
TEST(CalcStart, RegionFileWithoutUsedRowsGivesTheMarkerAloneEachTime) {
    TaskFolder task;
    TrnFixture fixture;
    fixture.materials = {};
    const std::string written = CalcStartTrn(fixture);
    task.PutTrn(written);
    task.PutRegions({RegionPage()});
    const std::string marker = std::string(kv::trn::kTrnEndMarker) + "\r\n";
    EXPECT_TRUE(task.Check().appended);
    EXPECT_EQ(task.Trn(), written + marker);
    EXPECT_TRUE(task.Check().appended);
    EXPECT_EQ(task.Trn(), written + marker + marker);
}

// The counted form of the patch list: what follows the list decides whether a section is missing.
TEST(CalcStart, CountedPatchListWithAndWithoutItsFurtherLine) {
    TrnFixture fixture;
    fixture.form = ListForm::Counted;
    const std::string written = CalcStartTrn(fixture);
    kv::RecDT3 page = RegionPage();
    SetRegionRow(page, 0, 1, "Beton", 1.5f, 20.0f);

    {
        SCOPED_TRACE("nothing after the list: the section is appended");
        TaskFolder task;
        task.PutTrn(written);
        task.PutRegions({page});
        const kv::TrnCheckResult r = task.Check();
        EXPECT_EQ(r.stop, kv::TrnCheckStop::None) << kv::trn::TrnErrorText(r.error);
        EXPECT_TRUE(r.appended);
        const std::vector<std::string> tail = SplitLines(task.Trn().substr(written.size()));
        // One written row: the marker and 14 lines.
        ASSERT_EQ(tail.size(), 15u);
        EXPECT_EQ(tail[0], "!@#Korva2008!@#");
    }
    {
        SCOPED_TRACE("the further line alone: the calculation would miss the section");
        TaskFolder task;
        // A further line with no section behind it is an UnexpectedEnd input fault. The file is
        // not touched, so nothing is appended after that line.
        task.PutTrn(written + "konec\r\n");
        task.PutRegions({page});
        const kv::TrnCheckResult r = task.Check();
        EXPECT_EQ(r.stop, kv::TrnCheckStop::InputFault);
        EXPECT_EQ(r.error.kind, kv::trn::TrnErrorKind::UnexpectedEnd);
        EXPECT_EQ(task.Trn(), written + "konec\r\n");
    }
    {
        SCOPED_TRACE("the further line and the section");
        TaskFolder task;
        task.PutTrn(written + RegionSection(1));
        // The section here follows the list directly, so the loader must not be asked.
        const kv::TrnCheckResult r = kv::CheckTrnForCalc(task.stem(), NoRegionsWanted);
        EXPECT_EQ(r.stop, kv::TrnCheckStop::None) << kv::trn::TrnErrorText(r.error);
        EXPECT_FALSE(r.appended);
    }
}

// Each damaged or absent solver input stops with InputFault and the expected error kind, and any
// file that was written stays byte for byte.
TEST(CalcStart, CheckStopsOnFilesTheCalculationCouldNotRead) {
    const std::string whole = CalcStartTrn({});
    struct Case {
        const char* what;
        std::string trn;  // empty: no file
        kv::trn::TrnErrorKind kind;
    };
    // Cutting before "20\r\n0\r\n.1" ends the file inside the materials, and the short region
    // section keeps only its first 60 bytes.
    const Case cases[] = {
        {"missing", "", kv::trn::TrnErrorKind::CannotOpen},
        {"ends inside the materials", whole.substr(0, whole.find("20\r\n0\r\n.1")), kv::trn::TrnErrorKind::UnexpectedEnd},
        {"a short region section", whole + RegionSection(1).substr(0, 60), kv::trn::TrnErrorKind::UnexpectedEnd},
        {"a patch value that is no number", CalcStartTrn({{kConcrete}, {kInside, {"x", "23", "84", "20"}}}),
         kv::trn::TrnErrorKind::BadNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaskFolder task;
        // An empty trn means no file is written, which gives CannotOpen.
        if (!c.trn.empty()) task.PutTrn(c.trn);
        const kv::TrnCheckResult r = kv::CheckTrnForCalc(task.stem(), NoRegionsWanted);
        EXPECT_EQ(r.stop, kv::TrnCheckStop::InputFault);
        EXPECT_EQ(r.error.kind, c.kind);
        if (!c.trn.empty()) { EXPECT_EQ(task.Trn(), c.trn); }
    }
}

// A section that is needed but cannot be built stops the start and leaves the file as written. A
// loader returning false gives RegionsNotRead, and a region file without pages leaves the material
// without a row, which is an InputFault.
TEST(CalcStart, SectionThatCannotBeAppendedStopsTheStart) {
    const std::string written = CalcStartTrn({});
    {
        SCOPED_TRACE("region file unreadable");
        TaskFolder task;
        task.PutTrn(written);
        const kv::TrnCheckResult r = kv::CheckTrnForCalc(
            task.stem(), [](int32_t&, std::vector<kv::trn::TrnRegionRowInput>&) { return false; });
        EXPECT_EQ(r.stop, kv::TrnCheckStop::RegionsNotRead);
        EXPECT_EQ(task.Trn(), written);
    }
    {
        SCOPED_TRACE("a region file without pages gives no section for the material");
        TaskFolder task;
        task.PutTrn(written);
        task.PutRegions({});
        const kv::TrnCheckResult r = task.Check();
        EXPECT_EQ(r.stop, kv::TrnCheckStop::InputFault);
        EXPECT_EQ(task.Trn(), written);
    }
}
