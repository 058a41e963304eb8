// The result files stem.tep, stem.bod and the balance tails.
#include "calc/report/result_files.h"
#include "tests/calc/calc_run_support.h"
#include "tests/support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace calcreport;

// The lines of a result file, each of which must end with CR LF.
std::vector<std::string> ResultLines(const std::string& bytes) {
    EXPECT_TRUE(bytes.empty() || bytes.ends_with("\r\n")) << "every line ends with CR LF";
    return kvtest::Lines(bytes);
}

const SaturationPressure kPsat = [](float t) { return t < -100 ? 0.0f : 0.6f + 0.05f * t; };
const WriteFailed kNoFailure = [](int, const std::string&) { ADD_FAILURE() << "write failed"; };

TEST(ResultFiles, EnvironmentRecordsRepeatTheTaskName) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.csn").toStdString();
    EnvironmentResult a;
    a.temperature = 21; a.humidity = 50; a.minSurfaceTemperature = 17.25f; a.temperatureFactor = 0.875f;
    a.heatFlow = 12.5f;
    EnvironmentResult b = a;
    b.temperature = -15; b.humidity = 100.5f; b.heatFlow = -12.5f;
    WriteEnvironmentRecords(path, "Roh st\xECny", {a, b}, kNoFailure);
    EXPECT_EQ(kvtest::ReadBytes(QString::fromStdString(path)),
              "Roh st\xECny\r\n 2.10000000000000E+0001\r\n 5.00000000000000E+0001\r\n 1.72500000000000E+0001\r\n"
              " 8.75000000000000E-0001\r\n@v2014cont@\r\n 1.25000000000000E+0001\r\n"
              "Roh st\xECny\r\n-1.50000000000000E+0001\r\n 1.00000000000000E+0002\r\n 1.72500000000000E+0001\r\n"
              " 8.75000000000000E-0001\r\n@v2014cont@\r\n-1.25000000000000E+0001\r\n");
}

TEST(ResultFiles, TemperaturesOnePerNode) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("t.tep").toStdString();
    WriteNodeTemperatures(path, {20.5f, 0.0f, -15.0f}, kNoFailure);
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
    WriteRelativeHumidity(path, {0.0f, 0.0f, 0.0f}, {0.3f, 0.9f, 0.0f}, -0.5f, 0.25f, kPsat, kNoFailure);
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
    kvtest::WriteBytes(QString::fromStdString(csn), "env\r\n");
    kvtest::WriteBytes(QString::fromStdString(bod), "nodes\r\n");
    WriteBalanceResults(csn, bod, BalanceResult{}, kNoFailure);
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
    WriteBalanceResults(csn, bod, b, kNoFailure);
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

TEST(ResultFiles, WriteFailureReported) {
    QTemporaryDir dir;
    int failedWith = 0;
    std::string failedPath;
    const std::string path = dir.filePath("no/such/t.tep").toStdString();
    WriteNodeTemperatures(path, {1.0f}, [&](int id, const std::string& p) {
        failedWith = id;
        failedPath = p;
    });
    EXPECT_EQ(failedWith, kWriteErrorId);
    EXPECT_EQ(failedPath, path);  // the message names the file
}

}  // namespace
