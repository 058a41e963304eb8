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

// `shown` given: the program runs in test mode, where a message box shows
// nothing and is reported on the error output instead; `shown` receives it.
int RunSolvar(const QStringList& args, QString* shown = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (shown) env.insert("KV_TEST_MODE", "1");
    else env.remove("KV_TEST_MODE");
    p.setProcessEnvironment(env);
    p.start(SolvarPath(), args);
    if (!p.waitForStarted(20000)) return -1;
    if (!p.waitForFinished(120000)) {
        p.kill();
        return -2;
    }
    if (shown) *shown = QString::fromUtf8(p.readAllStandardError());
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

// Input that cannot be read or checked: the program says which file (and
// line), ends normally with exit code 0, and the previous results stay.
TEST(SolvarProgram, UnreadableInputKeepsThePreviousResults) {
    struct Case {
        const char* name;
        bool trnFolder;        // stem.trn is a folder
        int mmtLine;           // this line of stem.mmt spoilt (0: none)
        const char* named;     // file named in the message
        const char* lineText;  // the line named, or empty
    };
    const Case cases[] = {
        {"solver input is a folder", true, 0, "task.trn", ""},
        {"climate with nan", false, 3, "task.mmt", "na řádku 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString base = kvtest::SourceDir() + "/tests/calc/fixtures/";
        if (c.trnFolder) QDir().mkpath(dir.path() + "/task.trn/inside");
        else kvtest::WriteBytes(dir.path() + "/task.trn", kvtest::ReadBytes(base + "wetwall.trn"));
        std::string mmt = kvtest::ReadBytes(base + "climate.mmt");
        if (c.mmtLine > 0) {
            size_t at = 0;
            for (int i = 1; i < c.mmtLine; ++i) at = mmt.find("\r\n", at) + 2;
            mmt.replace(at, mmt.find("\r\n", at) - at, "nan");
        }
        kvtest::WriteBytes(dir.path() + "/task.mmt", mmt);
        const char* results[] = {"out", "tep", "bod", "csn"};
        for (const char* ext : results) kvtest::WriteBytes(dir.path() + "/task." + ext, std::string("old ") + ext);
        QString shown;
        EXPECT_EQ(RunSolvar({dir.path() + "/task.", "2", "2", "0", "1", "c"}, &shown), 0);
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(dir.path() + "/" + c.named))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.lineText))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8("Výpočet byl ukončen."))) << shown.toStdString();
        for (const char* ext : results)
            EXPECT_EQ(kvtest::ReadBytes(dir.path() + "/task." + ext), std::string("old ") + ext) << ext;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(),
                  2 + int(std::size(results)));
    }
}

TEST(SolvarProgram, EmptyStemEndsAtOnceWithExitCodeZero) {
    EXPECT_EQ(RunSolvar({" ", "1", "0", "0", "0", "c"}), 0);
    EXPECT_EQ(RunSolvar({}), 0);
}

}  // namespace
