// The result files stem.tep, stem.csn, stem.bod and the balance tails, and
// how a fault of one is named.
#include "calc/report/result_files.h"
#include "tests/calc/calc_run_support.h"
#include "tests/calc/solvar_texts.h"
#include "tests/support/flock_failure.h"
#include "tests/support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>
#include <sys/stat.h>

namespace {

using namespace calcreport;

// The lines of a result file, each of which must end with CR LF.
std::vector<std::string> ResultLines(const std::string& bytes) {
    EXPECT_TRUE(bytes.empty() || bytes.ends_with("\r\n")) << "every line ends with CR LF";
    return kvtest::Lines(bytes);
}

const SaturationPressure kPsat = [](float t) { return t < -100 ? 0.0f : 0.6f + 0.05f * t; };
const WriteFailed kNoFailure = [](int, const std::string&) { ADD_FAILURE() << "write failed"; };

// A result file of a run whose writes must all succeed.
RunFile Result() { return RunFile(RunFile::Kind::Result, kNoFailure); }

TEST(ResultFiles, EnvironmentRecordsRepeatTheTaskName) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.csn").toStdString();
    EnvironmentResult a;
    a.temperature = 21; a.humidity = 50; a.minSurfaceTemperature = 17.25f; a.temperatureFactor = 0.875f;
    a.heatFlow = 12.5f;
    EnvironmentResult b = a;
    b.temperature = -15; b.humidity = 100.5f; b.heatFlow = -12.5f;
    RunFile file = Result();
    WriteEnvironmentRecords(file, path, "Roh st\xECny", {a, b});
    EXPECT_EQ(kvtest::ReadBytes(QString::fromStdString(path)),
              "Roh st\xECny\r\n 2.10000000000000E+0001\r\n 5.00000000000000E+0001\r\n 1.72500000000000E+0001\r\n"
              " 8.75000000000000E-0001\r\n@v2014cont@\r\n 1.25000000000000E+0001\r\n"
              "Roh st\xECny\r\n-1.50000000000000E+0001\r\n 1.00000000000000E+0002\r\n 1.72500000000000E+0001\r\n"
              " 8.75000000000000E-0001\r\n@v2014cont@\r\n-1.25000000000000E+0001\r\n");
}

TEST(ResultFiles, TemperaturesOnePerNode) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.tep").toStdString();
    RunFile file = Result();
    WriteNodeTemperatures(file, path, {20.5f, 0.0f, -15.0f});
    const auto l = ResultLines(kvtest::ReadBytes(QString::fromStdString(path)));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], " 2.05000000000000E+0001");
    EXPECT_EQ(l[1], " 0.00000000000000E+0000");
    EXPECT_EQ(l[2], "-1.50000000000000E+0001");
}

TEST(ResultFiles, HumidityPerNodeThenTheTwoFlows) {
    struct Case { float t, p, rh; };
    const Case cases[] = {
        {0.0f, 0.3f, 50.0f},       // plain ratio
        {0.0f, 0.9f, 100.0f},      // above saturation: written as 100
        {-200.0f, 0.1f, 100.0f},   // psat not above 0: 100
        {0.0f, 0.0f, 0.0f},        // node without an unknown: T 0, p 0
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(NodeRelativeHumidity(c.t, c.p, kPsat), c.rh) << c.t << " " << c.p;

    QTemporaryDir dir;
    const std::string path = dir.filePath("t.bod").toStdString();
    RunFile file = Result();
    WriteRelativeHumidity(file, path, {0.0f, 0.0f, 0.0f}, {0.3f, 0.9f, 0.0f}, -0.5f, 0.25f, kPsat);
    const auto l = ResultLines(kvtest::ReadBytes(QString::fromStdString(path)));
    ASSERT_EQ(l.size(), 3u + 2u);
    EXPECT_EQ(l[0], " 5.00000000000000E+0001");
    EXPECT_EQ(l[1], " 1.00000000000000E+0002");
    EXPECT_EQ(l[2], " 0.00000000000000E+0000");
    EXPECT_EQ(l[3], "-5.00000000000000E-0001");  // the flows keep their signs
    EXPECT_EQ(l[4], " 2.50000000000000E-0001");
}

TEST(ResultFiles, BalanceTailsWithoutCondensation) {
    QTemporaryDir dir;
    const std::string csn = dir.filePath("t.csn").toStdString();
    const std::string bod = dir.filePath("t.bod").toStdString();
    RunFile csnFile = Result(), bodFile = Result();
    csnFile.Create(csn, "env\r\n");
    bodFile.Create(bod, "nodes\r\n");
    WriteBalanceResults(csnFile, bodFile, BalanceResult{});
    EXPECT_EQ(kvtest::ReadBytes(QString::fromStdString(csn)),
              "env\r\n@#$@@\r\n 0.00000000000000E+0000\r\nano\r\n");
    const auto l = ResultLines(kvtest::ReadBytes(QString::fromStdString(bod)));
    ASSERT_EQ(l.size(), 1u + 1u + 24u + 1u);
    EXPECT_EQ(l[1], "0");
    for (size_t i = 2; i < l.size(); ++i) EXPECT_EQ(l[i], " 0.00000000000000E+0000");
}

TEST(ResultFiles, BalanceTailsOfAWetYear) {
    QTemporaryDir dir;
    const std::string csn = dir.filePath("t.csn").toStdString();
    const std::string bod = dir.filePath("t.bod").toStdString();
    BalanceResult b;
    b.startMonth = 11;
    b.rate[0] = 2e-9f;
    b.accumulated[0] = 0.005f;
    b.accumulated[11] = 0.001f;
    b.annualCondensate = 0.005f;
    RunFile csnFile = Result(), bodFile = Result();
    csnFile.Create(csn, "");
    bodFile.Create(bod, "");
    WriteBalanceResults(csnFile, bodFile, b);
    const auto c = ResultLines(kvtest::ReadBytes(QString::fromStdString(csn)));
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1], " 4.99999988824129E-0003");
    EXPECT_EQ(c[2], "ne");
    const auto l = ResultLines(kvtest::ReadBytes(QString::fromStdString(bod)));
    ASSERT_EQ(l.size(), 26u);
    EXPECT_EQ(l[0], "11");
    EXPECT_EQ(l[1], " 1.99999994343614E-0009");
    EXPECT_EQ(l[2], " 4.99999988824129E-0003");
    EXPECT_EQ(l[25], " 4.99999988824129E-0003");
}

// A result file is made anew by the run and never written through what
// stands under its name: something put there during the run is named (the
// text names what was put there) and nothing is written into it; a link
// (here to a file elsewhere) or a named pipe goes from the name, a folder
// stays. A file the run made is appended to only while
// its name still leads to it. A fault of the disk is the write error.
TEST(ResultFiles, FaultsNameTheFileAndWhatHappenedToIt) {
    enum class Then { Nothing, LinkPut, FolderPut, Removed, Renamed };
    struct Case {
        const char* what;
        bool linkFirst;  // a link to the outside file stands before the file is made
        Then then;       // done to the file made before its tail is appended
        bool fullDisk;
        const char* folder;  // below the test's folder
        int message;
        bool pipeFirst = false;  // a named pipe stands there before the file is made
    };
    const Case cases[] = {
        {"a link under the name", true, Then::Nothing, false, "", 65424},
        {"a named pipe under the name", false, Then::Nothing, false, "", 65424, true},
        {"the file replaced by a link before its tail", false, Then::LinkPut, false, "", 65425},
        {"the file replaced by a folder before its tail", false, Then::FolderPut, false, "", 65423},
        {"the file removed before its tail", false, Then::Removed, false, "", 65425},
        {"the file renamed before its tail", false, Then::Renamed, false, "", 65425},
        {"its folder gone", false, Then::Nothing, false, "gone/", 65425},
        {"a full disk", false, Then::Nothing, true, "", kWriteErrorId},
    };
    const std::string outsideBytes = "A file of somebody else's.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir, outside;
        const std::string path = dir.filePath(QString(c.folder) + "t.csn").toStdString();
        const std::string other = outside.filePath("data").toStdString();
        kvtest::WriteBytes(QString::fromStdString(other), outsideBytes);
        if (c.linkFirst) std::filesystem::create_symlink(other, path);
        if (c.pipeFirst) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }
        std::vector<std::pair<int, std::string>> failures;
        RunFile file(RunFile::Kind::Result, [&](int id, const std::string& p) { failures.emplace_back(id, p); });
        std::optional<kvtest::WriteFails> full;
        if (c.fullDisk) full.emplace("/t.csn", ENOSPC, 0, true);
        WriteEnvironmentRecords(file, path, "task", {EnvironmentResult{}});
        const std::string renamed = dir.filePath("renamed.csn").toStdString();
        if (c.then != Then::Nothing) {
            ASSERT_TRUE(failures.empty());
            if (c.then == Then::Renamed) std::filesystem::rename(path, renamed);
            else std::filesystem::remove(path);
            if (c.then == Then::LinkPut) std::filesystem::create_symlink(other, path);
            if (c.then == Then::FolderPut) std::filesystem::create_directory(path);
            RunFile bod = Result();
            bod.Create(dir.filePath("t.bod").toStdString(), "");
            WriteBalanceResults(file, bod, BalanceResult{});
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].first, c.message);
        EXPECT_EQ(failures[0].second, path);  // the message names the file
        EXPECT_EQ(kvtest::ReadBytes(QString::fromStdString(other)), outsideBytes) << "the outside file was written";
        if (c.linkFirst || c.pipeFirst || c.then == Then::LinkPut) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << "what was put there stayed";
        }
        if (c.pipeFirst) {
            const std::string text = kvtest::SolvarText(failures[0].first);
            EXPECT_NE(text.find("objevila pojmenovaná roura"), std::string::npos) << text;
        }
        if (c.then == Then::FolderPut) { EXPECT_TRUE(std::filesystem::is_directory(path)); }
        if (c.then == Then::Renamed) {
            EXPECT_EQ(kvtest::ReadBytes(QString::fromStdString(renamed)).find("@#$@@"), std::string::npos)
                << "the tail went into the file under its new name";
        }
    }
}

// The text of a result file's or the protocol's fault says what stands
// under its name when the run stops: something put there during the run
// (with the advice to remove it); nothing, where what stood there when the
// run made the file has gone again (no advice), or where the file or its
// folder went.
TEST(ResultFiles, TheFaultsTextFollowsWhatStandsUnderTheName) {
    using R = plat::NewFile::Result;
    using K = RunFile::Kind;
    struct Case {
        K kind;
        R result;
        bool stands;
        int message;
    };
    const Case cases[] = {
        {K::Result, R::NameTaken, true, 65423},   {K::Result, R::NameTaken, false, 65424},
        {K::Result, R::NameLost, true, 65423},    {K::Result, R::NameLost, false, 65425},
        {K::Result, R::Failed, true, kWriteErrorId},
        {K::Protocol, R::NameTaken, true, 65426}, {K::Protocol, R::NameTaken, false, 65427},
        {K::Protocol, R::NameLost, true, 65426},  {K::Protocol, R::NameLost, false, 65428},
        {K::Protocol, R::Failed, false, kWriteErrorId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind == K::Result ? "result" : "protocol") + ", case " +
                     std::to_string(int(c.result)) + (c.stands ? ", something stands" : ", nothing stands"));
        EXPECT_EQ(RunFileFaultText(c.kind, c.result, !c.stands), c.message);
    }
}

}  // namespace
