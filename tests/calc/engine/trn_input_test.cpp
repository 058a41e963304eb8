// A whole run from a stem.trn file through the shared reader.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "calc/mesh.h"
#include "calc/run.h"
#include "calc/text_ids.h"
#include "calc/trn_input.h"
#include "engine_support.h"

using namespace enginetest;

namespace {

// 3 × 2 × 2 planes (X: 0, 0.1, 0.3), two materials side by side along X,
// interior on plane i = 1, exterior on plane i = 3. `xAxis` replaces the X
// axis section.
std::string TrnText(const std::string& xAxis) {
    std::string s;
    auto line = [&](const std::string& l) { s += l + "\r\n"; };
    for (const char* t : {"St\xec" "na", "Autor", "1.1.2017", "Z1", "A"}) line(t);  // Windows-1250
    for (const char* t : {"-15", "20", "2008", "2", "12", "12", "2", "0", "3", "2", "2"}) line(t);
    for (const char* t : {"1", "1", "1", "10", "10", "10", "0"}) line(t);
    for (const char* t : {"0.04", "0.04", "0.04", "1", "1", "1", "0"}) line(t);
    s += xAxis;
    for (const char* t : {"1", "1"}) line(t);            // Y: 1 m once
    for (const char* t : {"1", "1"}) line(t);            // Z
    // Zones: NX = 3 >= NY = 2, so Y runs fastest; element 1 is cell i = 1, element 2 cell i = 2.
    for (const char* t : {"1", "1", "1", "1", "1", "1", "2", "2", "1", "1"}) line(t);
    line("-1000");
    line("1");
    for (const char* t : {"1", "1", "1", "2", "1", "2", "20", "8", "50", "10"}) line(t);
    line("2");
    for (const char* t : {"3", "3", "1", "2", "1", "2", "-15", "25", "84", "20"}) line(t);
    line("!@#Korva2008!@#");
    for (const char* name : {"Beton", "Izolace"}) {
        line(name);
        for (int i = 0; i < 13; ++i) line("0");
    }
    return s;
}

}  // namespace

TEST(TrnTaskInput, RunsFromTheFileAndReportsItsFaults) {
    struct Case {
        const char* what;
        std::string xAxis;
        RunOutcome outcome;
        int error;  // ShowError id; -1 an input error; 0 none
    };
    const Case cases[] = {
        {"good", "0.1\r\n1\r\n0.2\r\n1\r\n", RunOutcome::Completed, 0},
        {"axis overrun", "0.1\r\n3\r\n", RunOutcome::Stopped, kv::calc::txt::kErrAxes},
        {"not a number", "0.1\r\nx\r\n", RunOutcome::NotStarted, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const std::string stem = dir.path().toStdString() + "/wall.";
        std::ofstream(stem + "TRN", std::ios::binary) << TrnText(c.xAxis);  // as the main program names it
        TrnTaskReader reader;
        RecordingStatus status;
        RecordingProtocol protocol;
        NullResultSink results;
        CalcModel m;
        const RunOutcome outcome =
            RunCalculation(ParseRunArguments({stem, "1"}), reader, status, protocol, results, m);
        EXPECT_EQ(outcome, c.outcome);
        // A file that cannot be read does not let the run start.
        EXPECT_EQ(protocol.Called("footer"), c.outcome != RunOutcome::NotStarted);
        if (c.error > 0) { EXPECT_EQ(status.errors, std::vector<int>{c.error}); }
        if (c.error < 0) {
            ASSERT_EQ(status.inputErrors.size(), 1u);
            EXPECT_GT(status.inputErrors[0].line, 0);
        }
        if (c.error != 0) continue;
        EXPECT_TRUE(status.errors.empty());
        EXPECT_TRUE(status.inputErrors.empty());
        ASSERT_EQ(m.materialRows.size(), 3u);
        EXPECT_EQ(m.materialRows[2].name.substr(0, 7), "Izolace");
        EXPECT_EQ(m.headerName, "Stěna");
        // R = 1/8 + 0.1/1 + 0.2/0.04 + 1/25
        const double q = 35.0 / (0.125 + 0.1 + 5 + 0.04);
        EXPECT_NEAR(m.nodeTemperatures[NodeNumber(m, 1, 1, 1)], 20 - q / 8, 1e-4);
        EXPECT_NEAR(m.nodeTemperatures[NodeNumber(m, 2, 2, 2)], 20 - q * (0.125 + 0.1), 1e-4);
        EXPECT_EQ(protocol.axes.size(), 3u);
    }
}
