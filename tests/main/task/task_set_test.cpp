// The file set of a task and what Save as makes of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "main/task/taskset.h"
#include "tests/support/test_support.h"

namespace {

using namespace kv;

// Returns the part after the last '/', or the whole path when it has none, because npos + 1 wraps
// to 0.
std::string Name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST(TaskSet, IsEveryFileOfTheStemWithItsDotInAnyCase) {
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    // Archives beside the task (the export's roh.zip) are no part of it.
    for (const char* f : {"roh.kvx", "ROH.DT3", "roh.out", "roh.1.bmp", "roh_dt1.tst", "roh2.kvx",
                          "rohx.DT1", "r?h.kvx", ".roh.kvx.tmp", "roh.zip", "ROH.1.Zip"})
        kvtest::WriteBytes(QString::fromStdString(dir + "/" + f), "x");
    QDir().mkpath(QString::fromStdString(dir + "/roh.dir"));
    const std::vector<std::string> expected = {"roh.1.bmp", "ROH.DT3", "roh.kvx", "roh.out"};
    // Members are files named stem, a dot and any suffix, in any case, listed in case-insensitive
    // order (roh.1.bmp before ROH.DT3). Folders, hidden names, zip archives, and names where
    // anything but the dot follows the stem are left out.
    EXPECT_EQ(TaskSetFiles(dir, "roh"), expected);
    // A wildcard character in a name matches only itself.
    EXPECT_EQ(TaskSetFiles(dir, "r?h"), std::vector<std::string>{"r?h.kvx"});

    EXPECT_EQ(TaskSetSuffix("ROH.DT3", "roh"), "DT3");
    EXPECT_EQ(TaskSetSuffix("roh.1.bmp", "roh"), "1.bmp");
    EXPECT_EQ(TaskSetSuffix("roh_dt1.tst", "roh"), "");
    EXPECT_TRUE(IsTaskSetFile(dir + "/Roh.dt3", dir, "roh"));
    // IsTaskSetFile accepts a .zip, unlike TaskSetFiles, and it accepts the folder given with a
    // trailing slash.
    EXPECT_TRUE(IsTaskSetFile(dir + "/roh.zip", dir + "/", "roh"));
    EXPECT_FALSE(IsTaskSetFile(dir + "/roh", dir, "roh"));
    EXPECT_FALSE(IsTaskSetFile("/elsewhere/roh.dt3", dir, "roh"));
}

TEST(TaskSet, SaveAsCopiesWholeSuffixesAndRemovesOnlyStaleTaskData) {
    QTemporaryDir tmp;
    const std::string src = tmp.path().toStdString() + "/src";
    const std::string dst = tmp.path().toStdString() + "/dst";
    for (const char* f : {"roh.kvx", "roh.DT1", "roh.abcd", "roh.bcd"})
        kvtest::WriteBytes(QString::fromStdString(src + "/" + f), "x");
    // The task that was at the new stem: results, climate inputs, files of the user's.
    for (const char* f : {"nova.kvx", "NOVA.dt1", "nova.csn", "nova.TEP", "nova.bod", "nova.out", "nova.MMV",
                          "nova.mmt", "nova.DT2", "nova.doc", "nova.zip", "nova.1.bmp"})
        kvtest::WriteBytes(QString::fromStdString(dst + "/" + f), "y");

    // The plan copies each source file to the new stem with its whole suffix, and it removes the
    // new stem's files listed below.
    const SaveAsPlan plan = PlanSaveAs(src, "roh", dst, "nova");
    std::vector<std::string> targets;
    for (const auto& copy : plan.copies) targets.push_back(Name(copy.to));
    // Two files ending in the same three letters keep apart.
    EXPECT_EQ(targets, (std::vector<std::string>{"nova.abcd", "nova.bcd", "nova.DT1", "nova.kvx"}));
    std::vector<std::string> removed;
    for (const auto& r : plan.removals) removed.push_back(Name(r));
    // The removals are the old task's results and climate inputs. nova.kvx and NOVA.dt1 are not on
    // the list, and the user's doc, zip and bmp files are kept.
    EXPECT_EQ(removed, (std::vector<std::string>{"nova.bod", "nova.csn", "nova.DT2", "nova.mmt", "nova.MMV",
                                                 "nova.out", "nova.TEP"}));

    struct Case { std::vector<const char*> files; bool holds; };
    const Case cases[] = {
        {{}, false},
        {{"nova.txt", "nova.zip", "nova_dt1.tst", "novak.out"}, false},
        {{"nova.txt", "nova.tep"}, true},
        {{"NOVA.KVX"}, true},
    };
    for (const Case& c : cases) {
        QTemporaryDir d;
        for (const char* f : c.files) kvtest::WriteBytes(d.path() + "/" + f, "z");
        // A folder holds task data when it has a file of the stem with a task suffix, in any case.
        // .txt, .zip, and names that only begin with the stem do not count.
        EXPECT_EQ(HoldsTaskData(d.path().toStdString(), "nova"), c.holds) << c.files.size();
    }
}

}  // namespace
