// The calculation program itself, started as the task panel starts it, on a
// fixture task in a temporary folder.
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString SolvarPath() { return QCoreApplication::applicationDirPath() + "/../bin/Solvar"; }

int RunSolvar(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("KV_TEST_MODE");
    p.setProcessEnvironment(env);
    p.start(SolvarPath(), args);
    if (!p.waitForStarted(20000)) return -1;
    if (!p.waitForFinished(120000)) {
        p.kill();
        return -2;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

TEST(SolvarProgram, VapourRunWritesTheGoldenFiles) {
    ASSERT_TRUE(QFile::exists(SolvarPath())) << SolvarPath().toStdString();
    QTemporaryDir dir;
    kvtest::WriteBytes(dir.path() + "/task.trn", kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wall.trn"));
    // The stem arrives as one argument, its blanks and all.
    const QString folder = dir.path() + "/moje úlohy";
    QDir().mkpath(folder);
    QFile::rename(dir.path() + "/task.trn", folder + "/task.trn");
    EXPECT_EQ(RunSolvar({folder + "/task.", "2", "2", "0", "0", "c"}), 0);
    const QString golden = kvtest::SourceDir() + "/tests/calc/golden/vapour/";
    for (const char* ext : {"out", "tep", "csn", "bod"}) {
        const std::string actual = kvtest::ReadBytes(folder + "/task." + ext);
        EXPECT_FALSE(actual.empty()) << ext;
        EXPECT_EQ(actual, kvtest::ReadBytes(golden + "task." + ext)) << "task." << ext;
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);
}

TEST(SolvarProgram, EmptyStemEndsAtOnceWithExitCodeZero) {
    EXPECT_EQ(RunSolvar({" ", "1", "0", "0", "0", "c"}), 0);
    EXPECT_EQ(RunSolvar({}), 0);
}

}  // namespace
