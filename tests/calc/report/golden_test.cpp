// Whole runs of a small task in every run kind, compared byte for byte with
// the protocol and result files checked once by hand. Set KV_UPDATE_GOLDEN=1
// to rewrite the golden files after a deliberate change (and check them again).
#include "tests/calc/calc_run_support.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using kv::calc::RunOutcome;

struct GoldenCase {
    const char* name;        // folder under tests/calc/golden
    const char* trn;         // fixture task
    bool climate;            // stem.mmt present
    std::vector<std::string> switches;
    std::vector<const char*> files;  // extensions written
};

const GoldenCase kCases[] = {
    {"temperatures", "wall.trn", false, {"1", "0", "0", "0", "c"}, {"out", "tep", "csn"}},
    {"temperatures_full_grey", "wall.trn", false, {"1", "0", "1", "0", "g"}, {"out", "tep", "csn"}},
    {"vapour", "wall.trn", false, {"2", "2", "0", "0", "c"}, {"out", "tep", "csn", "bod"}},
    {"vapour_full", "wetwall.trn", false, {"2", "2", "1", "0", "c"}, {"out", "tep", "csn", "bod"}},
    {"balance_dry", "wall.trn", true, {"2", "2", "0", "1", "c"}, {"out", "tep", "csn", "bod"}},
    {"balance_condensing", "wetwall.trn", true, {"2", "2", "0", "1", "c"}, {"out", "tep", "csn", "bod"}},
};

TEST(GoldenRuns, ProtocolAndResultFilesMatch) {
    const bool update = qEnvironmentVariable("KV_UPDATE_GOLDEN") == "1";
    for (const GoldenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        kvtest::CopyFixture(dir.path(), c.trn, "trn");
        if (c.climate) kvtest::CopyFixture(dir.path(), "climate.mmt", "mmt");
        kvtest::RecordingStatus status;
        EXPECT_EQ(kvtest::RunTask(dir.path(), c.switches, status), RunOutcome::Completed);
        EXPECT_TRUE(status.errors.empty());
        EXPECT_TRUE(status.inputErrors.empty());
        const QString golden = kvtest::SourceDir() + "/tests/calc/golden/" + c.name;
        for (const char* ext : c.files) {
            const std::string actual = kvtest::ReadBytes(dir.path() + "/task." + ext);
            EXPECT_FALSE(actual.empty()) << ext;
            if (update) kvtest::WriteBytes(golden + "/task." + ext, actual);
            EXPECT_EQ(actual, kvtest::ReadBytes(golden + "/task." + ext)) << "task." << ext << " differs";
        }
        const QStringList left = QDir(dir.path()).entryList(QDir::Files);
        EXPECT_EQ(left.size(), qsizetype(c.files.size() + (c.climate ? 2 : 1))) << left.join(' ').toStdString();
    }
}

}  // namespace
