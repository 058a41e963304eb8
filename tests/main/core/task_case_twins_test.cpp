// Two tasks whose names differ only in letter case may lie side by side on
// this disk (ulohaA.* and ULOHAA.*, or x.kvx beside x.KVX, copied in from
// elsewhere). No name tells which of two such files is meant: every opening
// refuses the task with a message naming both, and whatever the program does
// with the other task's files lying beside, none of them changes, goes or
// gets a further spelling.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "main/core/frmfirst.h"
#include "main/core/frmjmenoulohy.h"
#include "main/core/opentasks.h"
#include "main/core/recent.h"
#include "main/core/savetask.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/test_support.h"

using kvtest::KorvexTest;

namespace {

const std::string kCaseTask = "@#$%^&*\r\nkomentar\r\n@@SettingsForNet@@\r\n500\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

// Each file holds its own name, so any change or swap shows.
void LayFiles(const QString& dir, const std::vector<const char*>& files) {
    for (const char* f : files) {
        const QString name = QString::fromLatin1(f);
        kvtest::WriteBytes(dir + "/" + name, name.endsWith("kvx", Qt::CaseInsensitive) ? kCaseTask : f);
    }
}

QString TwinRefusal(const QString& header, const QString& dir, const char* first, const char* second) {
    return header + "\r\n\r\nPříčina: ve složce " + dir + " jsou soubory " + first + " a " + second +
           ", jejichž jména se liší jen velikostí písmen; nelze určit, který z nich k úloze patří. Jeden z nich "
           "přejmenujte nebo přesuňte jinam.\r\n";
}

const QString kTwinCannotWork = "S úlohou nelze pracovat!";
const QString kTwinCannotCreate = "Soubor nelze založit!";

}  // namespace

// A folder with case twins, each way of opening or creating a task of
// either spelling: refused before anything is read or written, the two
// files named, no panel.
TEST_F(KorvexTest, TaskWhoseFilesHaveCaseTwinsIsRefusedByEveryOpening) {
    struct Folder {
        const char* what;
        std::vector<const char*> files;
        std::vector<const char*> names;  // the tasks tried
        const char* first;
        const char* second;
    };
    const Folder folders[] = {
        {"two whole tasks",
         {"ulohaA.kvx", "ulohaA.DT1", "ulohaA.trn", "ulohaA.out", "ULOHAA.kvx", "ULOHAA.DT1", "ULOHAA.TRN"},
         {"ulohaA", "ULOHAA"},
         "ULOHAA.DT1",
         "ulohaA.DT1"},
        {"only the task files twinned", {"ulohaA.kvx", "ULOHAA.kvx", "ULOHAA.trn"}, {"ulohaA", "ULOHAA", "Ulohaa"},
         "ULOHAA.kvx", "ulohaA.kvx"},
        {"only results twinned", {"ulohaA.kvx", "ulohaA.tep", "ULOHAA.TEP"}, {"ulohaA"}, "ULOHAA.TEP",
         "ulohaA.tep"},
        {"names that differ only in the extension", {"x.kvx", "x.KVX", "x.DT1"}, {"x"}, "x.KVX", "x.kvx"},
    };
    enum class How { OpenDialog, Recent, StartDialog, NewTask };
    const char* const hows[] = {"Open dialog", "recent list", "start dialog", "new task"};
    for (const Folder& f : folders) {
        for (const char* name : f.names) {
            for (How how : {How::OpenDialog, How::Recent, How::StartDialog, How::NewTask}) {
                SCOPED_TRACE(std::string(f.what) + ", " + name + ", " + hows[int(how)]);
                kv::MDIMerid& m = main();
                QDir(dataDir()).removeRecursively();
                QDir().mkpath(dataDir());
                LayFiles(dataDir(), f.files);
                const auto before = kvtest::FolderFiles(dataDir());
                const QString path = dataDir() + "/" + name + ".kvx";
                plat::test::Reset();
                plat::test::ScriptMsgBox(plat::vbOK);
                switch (how) {
                case How::OpenDialog:
                    plat::test::ScriptOpenDialog(path);
                    m.Button("OPEN")->click();
                    break;
                case How::Recent:
                    EXPECT_EQ(kv::OpenExistingTaskFile(path, kv::ExistingTaskOpening::Recent), nullptr);
                    break;
                case How::StartDialog:
                    EXPECT_EQ(kv::OpenExistingTaskFile(path, kv::ExistingTaskOpening::Extended), nullptr);
                    break;
                case How::NewTask:
                    plat::test::ScriptModal([&](QWidget& form) {
                        auto& dlg = static_cast<kv::frmJmenoUlohy&>(form);
                        dlg.txtJmeno->setText(QString::fromLatin1(name));
                        dlg.cmdOK->click();
                    }, "frmJmenoUlohy");
                    m.Button("NEW")->click();
                    break;
                }
                ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
                EXPECT_EQ(plat::test::ShownMessages()[0].text,
                          TwinRefusal(how == How::NewTask ? kTwinCannotCreate : kTwinCannotWork, dataDir(), f.first, f.second));
                EXPECT_EQ(kv::TaskWindowOfSlot(1), nullptr);
                EXPECT_EQ(kvtest::FolderFiles(dataDir()), before);
            }
        }
    }
}

// Folders Data and data side by side, each with a task blok, and a path
// that says DATA: the name fits both folders and neither is spelled so, so
// no name tells which folder is meant. Every door refuses it under its own
// header, naming both folders and the path, before it asks anything (no
// offer to make a missing task); nothing is made or written anywhere, and
// no panel opens.
TEST_F(KorvexTest, APathThroughAFolderNameThatFitsTwoFoldersIsRefusedByEveryDoor) {
    kv::MDIMerid& m = main();
    const QString parent = programDir() + "/Projekty";
    LayFiles(parent + "/Data", {"blok.kvx", "blok.DT1"});
    LayFiles(parent + "/data", {"blok.kvx", "blok.DT1"});
    LayFiles(dataDir(), {"roh.kvx", "roh.DT1"});
    kv::MDIchildMerid* roh = dynamic_cast<kv::MDIchildMerid*>(
        kv::OpenExistingTaskFile(dataDir() + "/roh.kvx", kv::ExistingTaskOpening::Recent));
    ASSERT_NE(roh, nullptr);
    const QString folder = parent + "/DATA";
    const QString task = folder + "/blok.kvx";
    // The dialogs that name a folder start from the data directory, stored
    // while Data was the only one.
    kv::DataDir = folder;

    struct Door {
        const char* what;
        std::function<void()> walk;
        QString header;
        QString path;  // the path refused
    };
    const Door doors[] = {
        {"Otevřít úlohu", [&] {
             plat::test::ScriptOpenDialog(task);
             m.Button("OPEN")->click();
         }, kTwinCannotWork, task},
        {"a recent-list entry", [&] {
             kv::AddRecentFile(task);
             m.mnuRecentFile[1]->trigger();
         }, kTwinCannotWork, task},
        {"the start dialog, an existing task", [&] {
             plat::test::ScriptModal([&](QWidget& form) {
                 auto& f = static_cast<kv::frmFirst&>(form);
                 f.txtFN->setText(task);
                 f.accept();
             }, "frmFirst");
             m.Button("NEW2")->click();
         }, kTwinCannotWork, task},
        {"the start dialog, a new task", [&] {
             plat::test::ScriptModal([&](QWidget& form) {
                 auto& f = static_cast<kv::frmFirst&>(form);
                 EXPECT_EQ(f.lblDirDat->text(), folder);
                 f.txtJmeno->setText("blok");
                 f.cmdOpen->click();
             }, "frmFirst");
             m.Button("NEW2")->click();
         }, kTwinCannotCreate, task},
        {"Nová úloha", [&] {
             plat::test::ScriptModal([&](QWidget& form) {
                 auto& dlg = static_cast<kv::frmJmenoUlohy&>(form);
                 dlg.txtJmeno->setText("nova");
                 dlg.cmdOK->click();
             }, "frmJmenoUlohy");
             m.Button("NEW")->click();
         }, kTwinCannotCreate, folder + "/nova.kvx"},
        {"Save as", [&] {
             plat::test::ScriptSaveDialog(folder + "/nova.kvx");
             roh->mnuSouborItem[5]->trigger();
         }, "Úlohu NOVA nelze zapsat!", folder + "/nova.kvx"},
        {"the export", [&] {
             plat::test::ScriptSaveDialog(folder + "/x.zip");
             roh->mnuSouborItem[6]->trigger();
         }, "Archiv nelze zapsat: " + folder + "/x.zip", folder + "/x.zip"},
    };
    for (const Door& door : doors) {
        SCOPED_TRACE(door.what);
        plat::test::Reset();
        const auto before = kvtest::FolderTree(programDir());
        plat::test::ScriptMsgBox(plat::vbOK);
        door.walk();
        EXPECT_EQ(plat::test::ShownMessages().size(), 1u);
        EXPECT_EQ(plat::test::ShownMessages()[0].text,
                  door.header + "\r\n\r\nPříčina: ve složce " + parent +
                      " jsou položky Data a data, jejichž jména se liší jen velikostí písmen; nelze určit, kterou z "
                      "nich míní cesta " + door.path + ". Všechny až na jednu přejmenujte nebo přesuňte jinam.\r\n");
        EXPECT_EQ(kvtest::FolderTree(programDir()), before);
        EXPECT_EQ(kv::TaskSlotCount(), 1);
        EXPECT_EQ(roh->caption(), dataDir() + "/roh.kvx");
        EXPECT_FALSE(plat::IsLoaded<kv::frmZip>());
    }
}

// ulohaA is open when the files of ULOHAA are copied in beside it. The data
// form, the calculation, opening ULOHAA from the recent list, Save as, the
// export and closing the panel never touch a file of ULOHAA; ULOHAA is not
// taken for the open ulohaA.
TEST_F(KorvexTest, FilesOfATaskCopiedInBesideAnOpenTwinAreNeverTouched) {
    main();
    LayFiles(dataDir(), {"ulohaA.kvx", "ulohaA.DT1", "ulohaA.trn"});
    kvtest::WriteBytes(dataDir() + "/ulohaA.DT1", std::string(226, '\0'));
    kv::MDIchildMerid* panel = dynamic_cast<kv::MDIchildMerid*>(
        kv::OpenExistingTaskFile(dataDir() + "/ulohaA.kvx", kv::ExistingTaskOpening::Recent));
    ASSERT_NE(panel, nullptr);
    LayFiles(dataDir(), {"ULOHAA.kvx", "ULOHAA.DT1", "ULOHAA.trn", "ULOHAA.tep"});
    const auto twins = [&] {
        auto all = kvtest::FolderFiles(dataDir());
        std::erase_if(all, [](const auto& e) { return !e.first.startsWith("ULOHAA."); });
        return all;
    };
    const auto before = twins();
    ASSERT_EQ(before.size(), 4u);

    // The data form and the calculation would write the task's files and
    // remove its results under names that may now be ULOHAA's (ULOHAA.tep
    // is the only results file of either spelling): refused, naming the twins.
    for (QPushButton* command : {panel->imgData, panel->imgVypocet}) {
        SCOPED_TRACE(command->objectName().toStdString());
        plat::test::Reset();
        plat::test::ScriptMsgBox(plat::vbOK);
        command->click();
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        EXPECT_EQ(plat::test::ShownMessages()[0].text,
                  TwinRefusal(kTwinCannotWork, dataDir(), "ULOHAA.DT1", "ulohaA.DT1"));
        EXPECT_TRUE(plat::test::LaunchedPrograms().empty());
        EXPECT_EQ(twins(), before);
    }

    // ULOHAA is another task, not the open one: refused, naming the twins.
    plat::test::Reset();
    plat::test::ScriptMsgBox(plat::vbOK);
    EXPECT_EQ(kv::OpenExistingTaskFile(dataDir() + "/ULOHAA.kvx", kv::ExistingTaskOpening::Recent), nullptr);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, TwinRefusal(kTwinCannotWork, dataDir(), "ULOHAA.DT1", "ulohaA.DT1"));
    EXPECT_EQ(kv::OpenTaskWindowOf(dataDir() + "/ULOHAA.kvx"), nullptr);
    EXPECT_EQ(kv::OpenTaskWindowOf(dataDir() + "/ulohaA.kvx"), panel);

    // Save as and the export would take the twins for the task's own files.
    for (int item : {5, 6}) {
        SCOPED_TRACE(item);
        plat::test::Reset();
        plat::test::ScriptMsgBox(plat::vbOK);
        panel->mnuSouborItem[size_t(item)]->trigger();
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        EXPECT_EQ(plat::test::ShownMessages()[0].text, TwinRefusal(kTwinCannotWork, dataDir(), "ULOHAA.DT1", "ulohaA.DT1"));
        EXPECT_TRUE(plat::test::ShownFileDialogs().empty());
    }

    // Closing writes ulohaA.kvx alone.
    panel->txtGPN->setText("7000");
    panel->mnuSouborItem[3]->trigger();
    EXPECT_EQ(kv::TaskWindowOfSlot(1), nullptr);
    EXPECT_NE(kvtest::ReadBytes(dataDir() + "/ulohaA.kvx").find("7000"), std::string::npos);
    EXPECT_EQ(twins(), before);
    EXPECT_EQ(kvtest::FolderFiles(dataDir()).size(), 7u);  // no further spelling appeared
}

// A task file is named by the path the programs resolve: the folder and the
// name exactly when they exist so, else their one spelling in another case.
TEST_F(KorvexTest, SameTaskFileComparesThePathsAsTheyResolve) {
    LayFiles(programDir(), {"Ulohy/roh.kvx", "ULOHY/roh.kvx", "Jine/ulohaA.kvx", "Jine/ULOHAA.kvx", "Jine/stena.kvx"});
    const QString p = programDir();
    struct Case { QString a, b; bool same; };
    const Case cases[] = {
        {p + "/Jine/stena.kvx", p + "/JINE/STENA.KVX", true},
        {p + "/Jine//stena.kvx", p + "/Jine/./stena.kvx", true},
        {p + "/Jine/ulohaA.kvx", p + "/Jine/ULOHAA.kvx", false},
        {p + "/Ulohy/roh.kvx", p + "/ULOHY/roh.kvx", false},
        {p + "/Ulohy/roh.kvx", p + "/Ulohy/ROH.kvx", true},
        // No file under either name yet: creating one gives the file the
        // other then names.
        {p + "/Jine/nova.kvx", p + "/JINE/NOVA.KVX", true},
        {p + "/Jine/nova.kvx", p + "/Jine/stena.kvx", false},
        // A name that matches only twins names neither of them.
        {p + "/Jine/ulohaa.kvx", p + "/Jine/ULOHAA.kvx", false},
        {p + "/Jine/ulohaa.kvx", p + "/Jine/Ulohaa.kvx", false},
    };
    for (const Case& c : cases) EXPECT_EQ(kv::SameTaskFile(c.a, c.b), c.same) << c.a.toStdString() << " " << c.b.toStdString();
}

// Save as under the name of another task in another case asks as for the
// same name; the copies then replace that task's files under their own
// spelling, so no second spelling of a name appears, and the panel names the
// task file as the disk spells it.
TEST_F(KorvexTest, SaveAsOverATaskOfAnotherCaseAsksAndKeepsItsSpelling) {
    main();
    LayFiles(dataDir(), {"roh.kvx", "roh.DT1", "roh.out"});
    LayFiles(programDir(), {"ulohab.kvx", "ulohab.dt1", "ulohab.csn", "ulohab.txt"});
    kv::MDIchildMerid* panel = dynamic_cast<kv::MDIchildMerid*>(
        kv::OpenExistingTaskFile(dataDir() + "/roh.kvx", kv::ExistingTaskOpening::Recent));
    ASSERT_NE(panel, nullptr);
    plat::test::ScriptSaveDialog(programDir() + "/ULOHAB.kvx");
    plat::test::ScriptMsgBox(plat::vbOK);
    panel->mnuSouborItem[5]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Úloha ULOHAB již existuje!\r\nChcete tuto úlohu přepsat?");
    const auto after = kvtest::FolderFiles(programDir());
    const std::map<QString, std::string> expected = {
        {"ulohab.kvx", kCaseTask}, {"ulohab.dt1", "roh.DT1"}, {"ULOHAB.out", "roh.out"}, {"ulohab.txt", "ulohab.txt"}};
    EXPECT_EQ(after, expected);
    EXPECT_EQ(panel->caption(), programDir() + "/ulohab.kvx");
    EXPECT_EQ(panel->Label4->text(), "ULOHAB");
}

// After Save as the status panels show the dates of the new files, not
// those of the old name's.
TEST_F(KorvexTest, SaveAsShowsTheDatesOfTheNewFiles) {
    kv::MDIMerid& m = main();
    LayFiles(dataDir(), {"roh.kvx", "roh.DT1", "roh.OUT", "roh.TEP"});
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5));  // the copies are made now
    for (const char* f : {"roh.DT1", "roh.OUT", "roh.TEP"}) {
        QFile file(dataDir() + "/" + f);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    kv::MDIchildMerid* panel = dynamic_cast<kv::MDIchildMerid*>(
        kv::OpenExistingTaskFile(dataDir() + "/roh.kvx", kv::ExistingTaskOpening::Recent));
    ASSERT_NE(panel, nullptr);
    const char* const keys[] = {"PNLDATA", "PNLVYPOCET", "PNLGRAF"};
    const auto shown = [&] {
        QStringList texts;
        for (const char* k : keys) texts << m.Status->Panels(k)->text();
        return texts;
    };
    const QStringList before = shown();

    plat::test::ScriptSaveDialog(programDir() + "/nova.kvx");
    panel->mnuSouborItem[5]->trigger();
    ASSERT_EQ(panel->caption(), programDir() + "/nova.kvx");
    const QStringList after = shown();
    for (int i = 0; i < 3; ++i) EXPECT_NE(after[i], before[i]) << keys[i];
    // What the panel shows when it reads the new files afresh.
    panel->UpdateFileInfo();
    EXPECT_EQ(shown(), after);
}

// Save as onto a name whose files have case twins (ulohab.kvx beside
// ULOHAB.KVX, two tasks): no name tells which task the copies would
// replace. Refused after the dialog, naming both; nothing is copied and the
// panel stays the old task's.
TEST_F(KorvexTest, SaveAsOntoANameWithCaseTwinsIsRefused) {
    main();
    LayFiles(dataDir(), {"roh.kvx", "roh.DT1", "roh.out"});
    LayFiles(programDir(), {"ulohab.kvx", "ulohab.dt1", "ULOHAB.KVX", "ULOHAB.tep"});
    const auto before = kvtest::FolderFiles(programDir());
    kv::MDIchildMerid* panel = dynamic_cast<kv::MDIchildMerid*>(
        kv::OpenExistingTaskFile(dataDir() + "/roh.kvx", kv::ExistingTaskOpening::Recent));
    ASSERT_NE(panel, nullptr);
    for (const char* chosen : {"ulohab.kvx", "Ulohab.kvx"}) {
        SCOPED_TRACE(chosen);
        plat::test::Reset();
        plat::test::ScriptSaveDialog(programDir() + "/" + chosen);
        plat::test::ScriptMsgBox(plat::vbOK);
        panel->mnuSouborItem[5]->trigger();
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        EXPECT_EQ(plat::test::ShownMessages()[0].text,
                  TwinRefusal("Úlohu ULOHAB nelze zapsat!", programDir(), "ULOHAB.KVX", "ulohab.kvx"));
        EXPECT_EQ(kvtest::FolderFiles(programDir()), before);
        EXPECT_EQ(panel->caption(), dataDir() + "/roh.kvx");
    }
}

// The task file of an open panel removed from the disk meanwhile: the panel
// still writes it when it closes, so a new task of that name in another
// case is refused as open in the panel (made, its file would be the one the
// panel then replaces).
TEST_F(KorvexTest, ANewTaskUnderTheNameOfAnOpenTaskWhoseFileIsGoneIsRefused) {
    main();
    LayFiles(dataDir(), {"roh.kvx", "roh.DT1"});
    kv::TaskWindow* panel = kv::OpenExistingTaskFile(dataDir() + "/roh.kvx", kv::ExistingTaskOpening::Recent);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QFile::remove(dataDir() + "/roh.kvx"));
    plat::test::Reset();
    plat::test::ScriptMsgBox(plat::vbOK);
    EXPECT_EQ(kv::CreateNewTask("ROH", dataDir(), "kvx"), nullptr);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Úloha ROH je otevřena v panelu úlohy a nelze ji přepsat. Zavřete ji prosím a zkuste to znovu.");
    EXPECT_FALSE(QFile::exists(dataDir() + "/ROH.kvx"));
    EXPECT_EQ(kv::OpenTaskWindowOf(dataDir() + "/ROH.kvx"), panel);
}
