// A condition that selects no face on a surface of the detail, run as the
// task panel runs it: the message names the condition row as its editor
// shows it (read from stem.DT4 beside the solver input) and what to correct,
// and the protocol says above its footer, its last text, that the run did
// not finish, and why.
#include "calc/report/report_text.h"
#include "common/solvar_exit.h"
#include "main/task/records.h"
#include "tests/calc/calc_run_support.h"
#include "tests/support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using kv::calc::RunOutcome;

constexpr int kErrBoundary = 65195;  // "Chyba v zadání okrajových podmínek!"

// A wall 0.1 m thick (X 0 .. 0.1) on a grid that reaches X = 0.3 through the
// air: 3 × 2 × 2 planes, the material in the cell i = 1 only. Patches:
// exterior on plane i = 1, interior on i = 2 and a third one, `third`
// (i1 i2 j1 j2 k1 k2), with the interior's values.
std::string WallTrn(const std::array<int, 6>& third) {
    std::string s;
    auto line = [&](const std::string& l) { s += l + "\r\n"; };
    for (const char* t : {"St\xec" "na", "Autor", "1.1.2017", "Z1", "A"}) line(t);
    for (const char* t : {"-15", " 20", " 2008", " 2", " 12", " 8", " 1", " 0", " 3", " 2", " 2"}) line(t);
    for (const char* t : {" 1", " 1", " 1", " 10", " 10", " 10", " 0"}) line(t);
    for (const char* t : {" .1", " 1", " .2", " 1", " 1", " 1", " 1", " 1"}) line(t);
    for (const char* t : {" 1", " 1", " 1", " 1", " 1"}) line(t);  // the material in element 1 (cell i = 1)
    line("-1000");
    line(" 1");
    for (const char* t : {" 1", " 1", " 1", " 2", " 1", " 2", "-15", " 25", " 84", " 20"}) line(t);
    line(" 2");
    for (const char* t : {" 2", " 2", " 1", " 2", " 1", " 2", " 20", " 8", " 50", " 10"}) line(t);
    line(" 3");
    for (int v : third) line(" " + std::to_string(v));
    for (const char* t : {" 20", " 8", " 50", " 10"}) line(t);
    line("!@#Korva2008!@#");
    line("Zdivo");
    for (int i = 0; i < 13; ++i) line(" 0");
    return s;
}

struct ConditionRow {
    int page, row;  // from 1
    std::array<float, 6> box;
    float t, alfa, fi, alfaP;
};

void WriteConditions(const QTemporaryDir& dir, const std::vector<ConditionRow>& rows) {
    std::vector<kv::RecDT4> pages(2);
    for (const ConditionRow& c : rows) {
        kv::RecDT4& page = pages[size_t(c.page - 1)];
        const int r = c.row - 1;
        page.SetUsed(r, 1);
        for (int e = 0; e < 6; ++e) page.SetBox(r, e, c.box[size_t(e)]);
        page.SetT(r, c.t);
        page.SetAlfa(r, c.alfa);
        page.SetFi(r, c.fi);
        page.SetAlfaP(r, c.alfaP);
    }
    ASSERT_TRUE(kv::WriteRecords(dir.path().toStdString() + "/task.DT4", pages));
}

}  // namespace

TEST(ConditionFault, AConditionOnNoSurfaceIsNamedAsItsRowAndTheProtocolSaysWhy) {
    const ConditionRow exterior{1, 1, {0, 0, 0, 1, 0, 1}, -15, 0.04f, 84, 20};
    const ConditionRow interior{1, 2, {0.1f, 0.1f, 0, 1, 0, 1}, 20, 0.125f, 50, 10};
    struct Case {
        const char* what;
        std::array<int, 6> third;
        std::vector<ConditionRow> conditions;  // stem.DT4 (none: no file)
        const char* says;                       // the start of the message's detail
        const char* trnName = "task.trn";       // as the disk names it
    };
    const Case cases[] = {
        {"a plane in the air, row 3 of page 2", {3, 3, 1, 2, 1, 2},
         {exterior, interior, {2, 3, {0.3f, 0.3f, 0, 1, 0, 1}, 20, 0.125f, 50, 10}},
         "Okrajová podmínka č. 13 (formulář č. 2) leží aspoň zčásti mimo povrch detailu, ve vzduchu"},
        {"a line, row 3 of page 2", {3, 3, 1, 1, 1, 2},
         {exterior, interior, {2, 3, {0.3f, 0.3f, 0, 0, 0, 1}, 20, 0.125f, 50, 10}},
         "Okrajová podmínka č. 13 (formulář č. 2) je zadána jako čára nebo bod"},
        {"no conditions file", {3, 3, 1, 2, 1, 2}, {},
         "Plocha č. 3 souboru task.trn leží aspoň zčásti mimo povrch detailu"},
        {"conditions changed since the solver input was written", {3, 3, 1, 2, 1, 2},
         {exterior, interior, {2, 3, {0.3f, 0.3f, 0, 1, 0, 1}, 18, 0.125f, 50, 10}},
         "Plocha č. 3 souboru task.trn leží aspoň zčásti mimo povrch detailu"},
        {"no conditions file, the solver input named in capitals", {3, 3, 1, 2, 1, 2}, {},
         "Plocha č. 3 souboru task.TRN leží aspoň zčásti mimo povrch detailu", "task.TRN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        kvtest::WriteBytes(dir.path() + "/" + c.trnName, WallTrn(c.third));
        if (!c.conditions.empty()) WriteConditions(dir, c.conditions);
        for (const char* ext : {"out", "tep", "csn"}) kvtest::WriteBytes(dir.path() + "/task." + ext, "old");
        kvtest::RecordingStatus status;
        EXPECT_EQ(kvtest::RunTask(dir.path(), {"1", "0", "0", "0", "c"}, status), RunOutcome::Stopped);
        ASSERT_EQ(status.errors, std::vector<int>{kErrBoundary});
        ASSERT_EQ(status.errorDetails.size(), 1u);
        const std::string& detail = status.errorDetails[0];
        EXPECT_EQ(detail.rfind(c.says, 0), 0u) << detail;
        // The old results are gone; the protocol, the only file written,
        // says why above its footer.
        EXPECT_FALSE(QFile::exists(dir.path() + "/task.tep"));
        EXPECT_FALSE(QFile::exists(dir.path() + "/task.csn"));
        const std::string out = kvtest::ReadBytes(dir.path() + "/task.out");
        const size_t words = out.find(calcreport::ToFileCodePage("VÝPOČET NEBYL DOKONČEN :"));
        ASSERT_NE(words, std::string::npos);
        const size_t message = out.find(calcreport::ToFileCodePage("Chyba v zadání okrajových podmínek!"), words);
        const size_t why = out.find(calcreport::ToFileCodePage(detail), words);
        const size_t footer = out.find(calcreport::ToFileCodePage("Konec protokolu výpočtu."), words);
        EXPECT_LT(message, why);
        EXPECT_LT(why, footer);
        EXPECT_NE(footer, std::string::npos);
        EXPECT_EQ(out.substr(out.size() - 8), "\\par }\r\n");
        // The task panel tells such a protocol by its end from one that a
        // run ended from outside broke off.
        EXPECT_TRUE(kv::ProtocolEndedInOrder(out));
        EXPECT_TRUE(kv::ProtocolEndedInOrder(out.substr(out.size() - 1024)));
        EXPECT_FALSE(kv::ProtocolEndedInOrder(out.substr(0, footer)));
        EXPECT_FALSE(kv::ProtocolEndedInOrder(out.substr(0, out.size() - 3)));
    }
}
