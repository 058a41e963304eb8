// A task is one file whatever the case in which its name is given: every
// opening reads and rewrites the file that exists, a new task over an
// existing one replaces that file, and no twin of another case appears.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "main/core/frmjmenoulohy.h"
#include "main/core/recent.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "platform/qt/test_seams.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/test_support.h"

using kvtest::KorvexTest;

namespace {

const std::string kOld = "@#$%^&*\r\nstara uloha\r\n@@SettingsForNet@@\r\n5000\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

std::string FullForm(const std::string& comment, const std::string& limit) {
    return "@#$%^&*\r\n" + comment + "\r\n@@SettingsForNet@@\r\n" + limit + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
}

// Every entry of the folder whose name is the task file's in some case.
QStringList TaskFilesIn(const QString& dir) {
    QStringList out;
    for (const QString& e : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        if (e.compare(QStringLiteral("roh.kvx"), Qt::CaseInsensitive) == 0) out << e;
    return out;
}

struct Spelling {
    const char* onDisk;  // the task file as it lies in the folder
    const char* given;   // the name as the user or a list gives it
};

const Spelling kSpellings[] = {
    {"roh.kvx", "roh"},
    {"roh.kvx", "ROH"},
    {"roh.kvx", "Roh"},
    {"ROH.KVX", "roh"},
    {"Roh.Kvx", "rOH"},
};

}  // namespace

TEST_F(KorvexTest, OpeningsOfATaskGivenInAnyCaseUseTheOneFileThatExists) {
    enum class How { Open, Recent, Extended };
    for (How how : {How::Open, How::Recent, How::Extended}) {
        for (const Spelling& s : kSpellings) {
            SCOPED_TRACE(std::string(s.onDisk) + " given as " + s.given + " by opening " +
                         std::to_string(int(how)));
            kv::MDIMerid& m = main();
            QDir(dataDir()).removeRecursively();
            QDir().mkpath(dataDir());
            const QString actual = dataDir() + "/" + s.onDisk;
            const QString given = dataDir() + "/" + s.given + ".KVX";
            kvtest::WriteBytes(actual, kOld);

            const size_t shown = plat::test::ShownMessages().size();
            kv::TaskWindow* w = nullptr;
            if (how == How::Open) {
                plat::test::ScriptOpenDialog(given);
                m.Button("OPEN")->click();
            } else {
                w = kv::OpenExistingTaskFile(given, how == How::Recent ? kv::ExistingTaskOpening::Recent
                                                                       : kv::ExistingTaskOpening::Extended);
            }
            EXPECT_EQ(plat::test::ShownMessages().size(), shown);
            kv::MDIchildMerid* panel = panelOfSlot(1);
            ASSERT_NE(panel, nullptr);
            if (w) { EXPECT_EQ(w->form(), panel); }
            // Read from the file that exists, rewritten in place, shown by its name.
            EXPECT_EQ(panel->komentar(), "stara uloha");
            EXPECT_EQ(panel->caption(), actual);
            EXPECT_EQ(TaskFilesIn(dataDir()), QStringList{s.onDisk});
            EXPECT_EQ(kvtest::ReadBytes(actual), kOld);

            // Closing the panel writes the boxes back into the same file.
            panel->txtGPN->setText("7000");
            panel->mnuSouborItem[3]->trigger();
            EXPECT_EQ(kv::TaskSlots[1].Free, -1);
            EXPECT_EQ(TaskFilesIn(dataDir()), QStringList{s.onDisk});
            EXPECT_EQ(kvtest::ReadBytes(actual), FullForm("stara uloha", "7000"));
        }
    }
}

TEST_F(KorvexTest, NewTaskOverAnExistingTaskOfAnotherCaseReplacesThatFile) {
    for (const Spelling& s : kSpellings) {
        SCOPED_TRACE(std::string(s.onDisk) + " given as " + s.given);
        kv::MDIMerid& m = main();
        QDir(dataDir()).removeRecursively();
        QDir().mkpath(dataDir());
        const QString actual = dataDir() + "/" + s.onDisk;
        kvtest::WriteBytes(actual, kOld);
        const size_t shown = plat::test::ShownMessages().size();

        plat::test::ScriptModal([&](QWidget& form) {
            auto& dlg = static_cast<kv::frmJmenoUlohy&>(form);
            dlg.txtJmeno->setText(QString::fromLatin1(s.given));
            dlg.cmdOK->click();
        }, "frmJmenoUlohy");
        plat::test::ScriptMsgBox(plat::vbOK);  // replace it?
        m.Button("NEW")->click();

        ASSERT_EQ(plat::test::ShownMessages().size(), shown + 1);
        EXPECT_EQ(plat::test::ShownMessages()[shown].text,
                  "Úloha ROH již existuje!\r\nChcete tuto úlohu přepsat?");
        EXPECT_EQ(TaskFilesIn(dataDir()), QStringList{s.onDisk});
        EXPECT_EQ(kvtest::ReadBytes(actual), "@#$%^&*\r\n");
        kv::MDIchildMerid* panel = panelOfSlot(1);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->caption(), actual);
        panel->mnuSouborItem[3]->trigger();
        EXPECT_EQ(TaskFilesIn(dataDir()), QStringList{s.onDisk});
    }
}

TEST_F(KorvexTest, ReadOnlyTaskFileIsNeitherOpenedNorChanged) {
    kv::MDIMerid& m = main();
    const QString path = dataDir() + "/roh.kvx";
    kvtest::WriteBytes(path, kOld);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    plat::test::ScriptOpenDialog(dataDir() + "/ROH.kvx");
    plat::test::ScriptMsgBox(plat::vbOK);
    m.Button("OPEN")->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    // The file is named as the disk spells it.
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "S úlohou nelze pracovat!\r\n\r\nPříčina: soubor úlohy " + path +
                                                       " je jen pro čtení, nelze do něj zapisovat.\r\n");
    EXPECT_EQ(kv::TaskSlotCount(), 0);
    EXPECT_EQ(kvtest::ReadBytes(path), kOld);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(KorvexTest, ExistenceTestThatFailsShowsTheFileErrorBox) {
    kv::MDIMerid& m = main();
    // A name that no file can have (more than 255 bytes): the test itself
    // fails, the file-error box says why and nothing is created.
    const QString name = QString(130, QChar(0x010D));  // "č" × 130: 260 bytes
    plat::test::ScriptModal([&](QWidget& form) {
        auto& dlg = static_cast<kv::frmJmenoUlohy&>(form);
        dlg.txtJmeno->setText(name);
        dlg.cmdOK->click();
    }, "frmJmenoUlohy");
    plat::test::ScriptMsgBox(plat::vbOK);
    m.Button("NEW")->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Název souboru je neplatný.");
    EXPECT_EQ(kv::TaskSlotCount(), 0);

    plat::test::ScriptOpenDialog(dataDir() + "/" + name + ".txt", 2);
    plat::test::ScriptMsgBox(plat::vbOK);
    m.Button("OPEN")->click();
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    EXPECT_EQ(plat::test::ShownMessages()[1].text, "Název souboru je neplatný.");
    EXPECT_EQ(kv::TaskSlotCount(), 0);
    EXPECT_TRUE(QDir(dataDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(KorvexTest, StartLeavesTheFirstStartFlagUntouched) {
    main();
    EXPECT_EQ(Get("Settings", "FirstStart", "absent"), "absent");
}
