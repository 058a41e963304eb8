// Save as and the ZIP export from the task panel's File menu.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <zip.h>

#include <functional>
#include <cerrno>
#include <map>
#include <optional>
#include <utility>

#include "main/core/recent.h"
#include "main/core/savetask.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/task/taskfile.h"
#include "platform/core/files.h"
#include "platform/core/zipwriter.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "common/files.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/flock_failure.h"
#include "tests/support/full_disk.h"
#include "tests/support/test_support.h"

using kvtest::KorvexTest;

namespace {

const std::string kTask = "@#$%^&*\r\nroh stěny\r\n@@SettingsForNet@@\r\n500\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

// Entry names and contents of an archive, read with libzip.
std::map<std::string, std::string> ArchiveEntries(const QString& path) {
    std::map<std::string, std::string> out;
    int err = 0;
    zip_t* za = zip_open(path.toStdString().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    EXPECT_NE(za, nullptr) << path.toStdString() << ": libzip error " << err;
    if (!za) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
        std::string bytes(size_t(st.size), '\0');
        if (zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0)) {
            if (st.size) zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        out[st.name] = bytes;
    }
    zip_close(za);
    return out;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& entries) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries) names.push_back(name);
    return names;
}

// The real file dialogs and message boxes instead of the test seams, while
// it lives; the test plays them itself, so each is marked as it shows and
// the watchdog for unscripted windows leaves it alone.
class RealDialogs : public QObject {
public:
    RealDialogs() {
        qputenv("KV_TEST_MODE", "0");
        qApp->installEventFilter(this);
    }
    ~RealDialogs() override {
        qApp->removeEventFilter(this);
        qputenv("KV_TEST_MODE", "1");
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show &&
            (qobject_cast<QFileDialog*>(watched) || qobject_cast<QMessageBox*>(watched)))
            watched->setProperty("kvScripted", true);
        return false;
    }
};

// Runs `act` once, when a window of the given object name is shown (the
// export's progress window coming up as the packing starts).
class ActWhenWindowShown : public QObject {
public:
    ActWhenWindowShown(QString name, std::function<void()> act) : name_(std::move(name)), act_(std::move(act)) {
        if (act_) qApp->installEventFilter(this);
    }
    ~ActWhenWindowShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (act_ && event->type() == QEvent::Show && watched->objectName() == name_) std::exchange(act_, {})();
        return false;
    }

private:
    QString name_;
    std::function<void()> act_;
};

// Runs `act` with the real dialogs up, played by the user: each time a
// file dialog or a message box is the active modal window, it is handed to
// `onDialog` or `onBox` (a box none is given for fails the test and is
// closed). Whatever is still up after the hang guard fails the test and is
// closed, so nothing hangs.
void PlayRealDialogs(const std::function<void()>& act, const std::function<void(QFileDialog&)>& onDialog,
                     const std::function<void(QMessageBox&)>& onBox = {}) {
    QTimer user;
    user.setInterval(10);
    int ticks = 0;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && ++ticks > kvtest::kHangGuardMs / 10) {  // lost: nothing may hang
            ADD_FAILURE() << "the dialogs did not go as played";
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (onBox) {
                onBox(*box);
            } else {
                ADD_FAILURE() << "unexpected box: " << box->text().toStdString();
                box->reject();
            }
        } else if (auto* dlg = qobject_cast<QFileDialog*>(modal)) {
            onDialog(*dlg);
        }
    });
    RealDialogs real;
    user.start();
    act();
    user.stop();
}

class SaveExportTest : public KorvexTest {
protected:
    // The task roh in the data directory with a backup beside it, open in slot 1.
    kv::MDIchildMerid* OpenRoh() {
        main();
        kvtest::WriteBytes(dataDir() + "/roh.kvx", kTask);
        kvtest::WriteBytes(dataDir() + "/roh.DT1", std::string(512, '\1'));
        kvtest::WriteBytes(dataDir() + "/roh.DT3", std::string(7640, '\3'));
        kvtest::WriteBytes(dataDir() + "/roh.out", "{\\rtf1 protokol}");
        kvtest::WriteBytes(dataDir() + "/roh_dt1.tst", "backup");
        kv::OpenExistingTaskFile(dataDir() + "/roh.kvx", kv::ExistingTaskOpening::Recent);
        return panelOfSlot(1);
    }
};

// A disk that fills while Save as copies the task: the user is told why,
// and nothing this Save as made stays at the new stem, which keeps what it
// held (a task there that the user agreed to replace included), so no part
// of a task opens there; the window still stands for its task. A disk that
// says it is full only as a copy's bytes are flushed (a network disk) fails
// the last copy once the others stand in place: those go again.
TEST_F(SaveExportTest, SaveAsOntoAFullDiskSaysWhyAndLeavesNoPartOfATask) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    const QString target = programDir() + "/plny";
    struct Case {
        const char* what;
        std::map<QString, std::string> before;
        bool fullOnFlush = false;  // as roh.out's copy, the last, is put in place
    };
    const Case cases[] = {
        {"a new task", {}},
        {"over a task agreed to be replaced", {{"plny.kvx", kTask}, {"plny.tep", "old results"}}},
        {"a new task, the disk full as the last copy is flushed", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        for (const auto& [name, bytes] : c.before) kvtest::WriteBytes(target + "/" + name, bytes);
        plat::test::ScriptSaveDialog(target + "/plny.kvx");
        if (!c.before.empty()) plat::test::ScriptMsgBox(plat::vbOK);  // replace the task there?
        // Nothing written for the copy is left even while the box stands.
        plat::test::ScriptMsgBox(plat::vbOK, [&] { EXPECT_EQ(kvtest::FolderFiles(target), c.before); });
        {
            std::optional<kvtest::FullDiskScope> full;
            std::optional<kvtest::FlushFails> fullOnFlush;
            if (c.fullOnFlush) fullOnFlush.emplace("/plny/.plny.out.", ENOSPC);  // its copy's temporary file
            else full.emplace(4096);  // roh.DT3 (7 640 B) does not fit; every other file would
            p->mnuSouborItem[5]->trigger();
        }
        EXPECT_EQ(plat::test::ShownMessages().back().text,
                  "Úlohu PLNY nelze zapsat!\r\n\r\n" + kv::FileErrorText(plat::FileErrorKind::DiskFull) + "\r\n");
        EXPECT_EQ(kvtest::FolderFiles(target), c.before);
        EXPECT_EQ(p->caption(), dataDir() + "/roh.kvx");
    }
}

// After Save as into another folder the window is the new task's: it
// reads and writes the new folder's files, not those of the old folder
// under the new name.
TEST_F(SaveExportTest, AfterSaveAsIntoAnotherFolderTheWindowWorksInThatFolder) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    const QString other = programDir() + "/jinde";
    QDir().mkpath(other);
    plat::test::ScriptSaveDialog(other + "/kopie.kvx");
    p->mnuSouborItem[5]->trigger();
    ASSERT_EQ(p->caption(), other + "/kopie.kvx");
    // The old task's protocol goes; the copy's is the one the window dates.
    QFile::remove(dataDir() + "/roh.out");
    p->UpdateFileInfo();
    EXPECT_NE(main().Status->Panels("PNLVYPOCET")->text(), plat::LoadResString(316));
    const std::string oldTask = kvtest::ReadBytes(dataDir() + "/roh.kvx");
    p->setKomentar("kopie");
    p->mnuSouborItem[3]->trigger();
    kv::TaskFileContent read;
    ASSERT_EQ(kv::ReadTaskFile((other + "/kopie.kvx").toStdString(), read), kv::TaskFileRead::Ok);
    EXPECT_EQ(read.comment, "kopie");
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "/kopie.kvx"));
    EXPECT_EQ(kvtest::ReadBytes(dataDir() + "/roh.kvx"), oldTask);
}

TEST_F(SaveExportTest, SaveAsCopiesTheSetUnderTheNameBeforeTheFirstDot) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    kvtest::WriteBytes(dataDir() + "/roh.abcd", "four");
    kvtest::WriteBytes(dataDir() + "/roh.bcd", "three");
    kvtest::WriteBytes(dataDir() + "/roh.ZIP", "an archive of the task");
    const QString other = programDir() + "/jinde";
    QDir().mkpath(other);

    plat::test::ScriptSaveDialog(other + "/a.b");
    p->mnuSouborItem[5]->trigger();
    ASSERT_EQ(plat::test::ShownFileDialogs().size(), 1u);
    const auto& dlg = plat::test::ShownFileDialogs()[0];
    EXPECT_EQ(dlg.title, "Uložení úlohy pod jménem");
    EXPECT_EQ(dlg.filter, "úloha (*.kvx)|*.kvx");
    EXPECT_EQ(dlg.fileName, dataDir() + "/roh.kvx");
    EXPECT_TRUE(plat::test::ShownMessages().empty());

    const QString a = other + "/a.kvx";
    EXPECT_EQ(kvtest::ReadBytes(a), kTask);
    EXPECT_EQ(kvtest::ReadBytes(other + "/a.DT3"), std::string(7640, '\3'));
    // A four-letter suffix keeps all its letters, so it cannot overwrite a.bcd.
    EXPECT_EQ(kvtest::ReadBytes(other + "/a.abcd"), "four");
    EXPECT_EQ(kvtest::ReadBytes(other + "/a.bcd"), "three");
    EXPECT_FALSE(QFile::exists(other + "/a_dt1.tst"));
    EXPECT_FALSE(QFile::exists(other + "/a.ZIP"));  // an archive is no part of the task
    EXPECT_EQ(kvtest::ReadBytes(dataDir() + "/roh.kvx"), kTask);  // the old task stays
    EXPECT_EQ(p->caption(), a);
    EXPECT_EQ(p->tag(), "1");
    EXPECT_EQ(p->Label4->text(), "A");
    EXPECT_EQ(kv::TaskSlots[1].Path, other);
    EXPECT_EQ(kv::TaskName, "a");
    EXPECT_EQ(Get("Recent Files", "RecentFile1"), a);
    EXPECT_EQ(Get("Recent Files", "RecentFiles1"), a);
    EXPECT_EQ(kv::RecentItemPath(p->mnuRecentFile[1]), a);
}

TEST_F(SaveExportTest, SaveAsUnderItsOwnNameIsRefusedAfterTheQuestion) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    const auto before = QDir(dataDir()).entryList(QDir::Files);
    plat::test::ScriptSaveDialog(dataDir() + "/ROH.kvx");
    plat::test::ScriptMsgBox(plat::vbOK);
    plat::test::ScriptMsgBox(plat::vbOK);
    p->mnuSouborItem[5]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Úloha ROH již existuje!\r\nChcete tuto úlohu přepsat?");
    EXPECT_EQ(plat::test::ShownMessages()[1].text, "Úlohu ROH nelze zapsat!");
    EXPECT_EQ(plat::test::ShownMessages()[1].flags, plat::vbOKOnly);
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), before);
    EXPECT_EQ(p->caption(), dataDir() + "/roh.kvx");

    // Cancelling the dialog, or Storno to the question, changes nothing either.
    plat::test::ScriptFileDialogCancel();
    p->mnuSouborItem[5]->trigger();
    kvtest::WriteBytes(programDir() + "/x.kvx", "other task");
    plat::test::ScriptSaveDialog(programDir() + "/x.kvx");
    plat::test::ScriptMsgBox(plat::vbCancel);
    p->mnuSouborItem[5]->trigger();
    EXPECT_EQ(kvtest::ReadBytes(programDir() + "/x.kvx"), "other task");
    EXPECT_EQ(p->caption(), dataDir() + "/roh.kvx");
}

// Save as onto a task that another panel shows would leave that task two
// panels: refused before anything is asked or copied.
TEST_F(SaveExportTest, SaveAsOntoATaskOpenInAnotherPanelIsRefused) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    const QString other = programDir() + "/stena.kvx";
    kvtest::WriteBytes(other, "stena");
    ASSERT_NE(kv::OpenExistingTaskFile(other, kv::ExistingTaskOpening::Recent), nullptr);
    const std::string otherBytes = kvtest::ReadBytes(other);
    main().mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(p->parentWidget()));
    ASSERT_EQ(main().ActiveForm(), p);

    plat::test::ScriptSaveDialog(programDir() + "/STENA.kvx");
    plat::test::ScriptMsgBox(plat::vbOK);
    p->mnuSouborItem[5]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Úloha STENA je otevřena v panelu úlohy a nelze ji přepsat. Zavřete ji prosím a zkuste to znovu.");
    EXPECT_EQ(kvtest::ReadBytes(other), otherBytes);
    EXPECT_FALSE(QFile::exists(programDir() + "/stena.DT3"));
    EXPECT_EQ(p->caption(), dataDir() + "/roh.kvx");
}

// What stands at the new stem before Save as, what the user answers, and
// what is there afterwards: the old task's data and results go (after the
// question), the user's other files of that name stay.
TEST_F(SaveExportTest, SaveAsOverAnotherTaskRemovesOnlyItsDataAndResultsAfterTheQuestion) {
    struct Case {
        const char* what;
        std::vector<const char*> before;
        bool asked;
        int answer;
        std::vector<const char*> gone, kept;
        bool saved;
    };
    const Case cases[] = {
        {"a task file and the user's files", {"kvx", "txt", "zip", "bmp"}, true, plat::vbOK, {},
         {"txt", "zip", "bmp"}, true},
        {"a task with results and climate", {"kvx", "DT3", "csn", "tep", "MMV", "mmt", "doc"}, true, plat::vbOK,
         {"csn", "tep", "MMV", "mmt"}, {"doc"}, true},
        {"results without a task file", {"bod", "tep", "txt"}, true, plat::vbOK, {"bod", "tep"}, {"txt"}, true},
        {"results without a task file, Storno", {"bod", "tep", "txt"}, true, plat::vbCancel, {},
         {"bod", "tep", "txt"}, false},
        {"only the user's files", {"txt", "1.bmp"}, false, 0, {}, {"txt", "1.bmp"}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::MDIchildMerid* p = OpenRoh();
        ASSERT_NE(p, nullptr);
        const QString name = QStringLiteral("nova%1").arg(++n);
        const QString stem = programDir() + "/" + name + ".";
        for (const char* ext : c.before) kvtest::WriteBytes(stem + ext, "old");
        plat::test::ScriptSaveDialog(stem + "kvx");
        if (c.asked) plat::test::ScriptMsgBox(c.answer);
        const size_t shownBefore = plat::test::ShownMessages().size();
        p->mnuSouborItem[5]->trigger();
        const auto& shown = plat::test::ShownMessages();
        ASSERT_EQ(shown.size() - shownBefore, c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(shown.back().text, "Úloha " + name.toUpper() + " již existuje!\r\nChcete tuto úlohu přepsat?");
        }
        for (const char* ext : c.gone) EXPECT_FALSE(QFile::exists(stem + ext)) << ext;
        for (const char* ext : c.kept) EXPECT_EQ(kvtest::ReadBytes(stem + ext), "old") << ext;
        EXPECT_EQ(p->caption(), c.saved ? stem + "kvx" : dataDir() + "/roh.kvx");
        if (c.saved) {
            EXPECT_EQ(kvtest::ReadBytes(stem + "kvx"), kTask);
            EXPECT_EQ(kvtest::ReadBytes(stem + "DT3"), std::string(7640, '\3'));
            EXPECT_EQ(kvtest::ReadBytes(stem + "out"), "{\\rtf1 protokol}");  // the copy replaces the old one
        } else {
            EXPECT_FALSE(QFile::exists(stem + "kvx"));
        }
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget())) sub->close();
        else p->close();
        QCoreApplication::processEvents();
        ASSERT_EQ(panelOfSlot(1), nullptr);
    }
}

TEST_F(SaveExportTest, SaveAsShortensALongNameOnThePanel) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    const QString name = "dlouhe_jmeno_ulohy_pres_tricet_znaku";
    const QString stem = programDir() + "/" + name + ".";
    plat::test::ScriptSaveDialog(stem + "kvx");
    p->mnuSouborItem[5]->trigger();
    const QString upper = name.toUpper();
    EXPECT_EQ(p->caption(), stem + "kvx");
    EXPECT_EQ(p->Label4->text(), upper.left(30) + "...");
    EXPECT_EQ(p->Label4->toolTip(), upper);
    EXPECT_EQ(Get("Recent Files", "RecentFiles1"), stem + "kvx");
    plat::test::ScriptSaveDialog(programDir() + "/bez.kvx");
    p->mnuSouborItem[5]->trigger();
    EXPECT_EQ(p->Label4->text(), "BEZ");
    EXPECT_EQ(p->Label4->toolTip(), "");
}

TEST_F(SaveExportTest, ExportPacksTheSetOnceAndNeverItselfOrTheBackups) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    const QString archive = dataDir() + "/roh.zip";
    const std::vector<std::string> set = {"roh.DT1", "roh.DT3", "roh.kvx", "roh.out"};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        plat::test::ScriptSaveDialog(archive);
        p->mnuSouborItem[6]->trigger();
        EXPECT_TRUE(plat::test::ShownMessages().empty());
        EXPECT_FALSE(plat::IsLoaded<kv::frmZip>());
        const auto entries = ArchiveEntries(archive);
        EXPECT_EQ(Names(entries), set);
        EXPECT_EQ(entries.at("roh.kvx"), kTask);
        EXPECT_EQ(entries.at("roh.DT3"), std::string(7640, '\3'));
    }
    const auto& dlg = plat::test::ShownFileDialogs()[0];
    EXPECT_EQ(dlg.title, "Export úlohy do formátu ZIP");
    EXPECT_EQ(dlg.filter, "komprimovaná složka (*.zip)|*.zip");
    EXPECT_EQ(dlg.fileName, dataDir() + "/roh");
    EXPECT_EQ(dlg.defaultSuffix, "zip");
    EXPECT_TRUE(dlg.overwritePrompt);

    // The proposed name confirmed as it stands gets ".zip": the same archive
    // again, never a file without an extension; the status line says where
    // it went.
    main().Status->clearMessage();
    plat::test::ScriptSaveDialog(dataDir() + "/roh");
    p->mnuSouborItem[6]->trigger();
    EXPECT_FALSE(QFile::exists(dataDir() + "/roh"));
    EXPECT_EQ(Names(ArchiveEntries(archive)), set);
    EXPECT_EQ(main().Status->currentMessage(), "Úloha byla exportována do archivu " + archive);
    EXPECT_TRUE(plat::test::ShownMessages().empty());
    // A name with an extension of its own is kept; the first archive, under
    // the stem beside the task, is never packed into the next one.
    plat::test::ScriptSaveDialog(programDir() + "/roh.bak");
    p->mnuSouborItem[6]->trigger();
    EXPECT_EQ(Names(ArchiveEntries(programDir() + "/roh.bak")), set);
    EXPECT_EQ(main().Status->currentMessage(), "Úloha byla exportována do archivu " + programDir() + "/roh.bak");

    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (!unzip.isEmpty()) {
        QProcess run;
        run.start(unzip, {"-l", archive});
        ASSERT_TRUE(run.waitForFinished(kvtest::kHangGuardMs));
        EXPECT_EQ(run.exitCode(), 0);
        const QString listing = QString::fromLocal8Bit(run.readAllStandardOutput());
        for (const std::string& name : set) EXPECT_TRUE(listing.contains(QString::fromStdString(name))) << name;
    }
}

// The export's save dialog as the user meets it, the real one: "X" typed
// where X.zip exists is completed to X.zip before the dialog asks about
// replacing a file, so the question comes; No keeps the old archive, Yes
// packs the set into it.
TEST_F(SaveExportTest, ABareNameIsCompletedToZipBeforeTheDialogAsksAboutReplacing) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    const QString x = programDir() + "/X.zip";
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        kvtest::WriteBytes(x, "the old archive");
        QString asked;
        bool typed = false;
        PlayRealDialogs([&] { p->mnuSouborItem[6]->trigger(); },
                        [&](QFileDialog& dlg) {
                            if (typed) {  // the name was kept: the user gives up
                                dlg.reject();
                                return;
                            }
                            dlg.setDirectory(programDir());
                            auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                            ASSERT_NE(name, nullptr);
                            name->clear();
                            QTest::keyClicks(name, "X");
                            typed = true;
                            // Pressed once this round of the user is over: the
                            // question it brings runs its own loop, in which
                            // the user answers.
                            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
                        },
                        [&](QMessageBox& box) {
                            asked = box.text();
                            box.button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                        });
        EXPECT_TRUE(asked.contains("X.zip")) << asked.toStdString();
        EXPECT_FALSE(QFile::exists(programDir() + "/X"));
        if (replace) EXPECT_EQ(Names(ArchiveEntries(x)), (std::vector<std::string>{"roh.DT1", "roh.DT3", "roh.kvx", "roh.out"}));
        else EXPECT_EQ(kvtest::ReadBytes(x), "the old archive");
    }
}

// ROH chosen where roh.zip lies (or roh where ROH.ZIP lies) is the same
// archive to every program. The save dialog asks, naming that file: No
// keeps it, Yes packs the set into it under its own name, and no second
// spelling appears.
TEST_F(SaveExportTest, ExportAsksBeforeReplacingAnArchiveOfAnotherCase) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    struct Case { const char* existing; const char* chosen; int answer; };
    const Case cases[] = {
        {"roh.zip", "ROH.zip", plat::vbNo},
        {"roh.zip", "ROH.zip", plat::vbYes},
        {"ROH.ZIP", "roh.zip", plat::vbYes},
    };
    const std::vector<std::string> set = {"roh.DT1", "roh.DT3", "roh.kvx", "roh.out"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.existing) + " chosen as " + c.chosen);
        const QString dir = programDir() + "/archivy";
        QDir(dir).removeRecursively();
        kvtest::WriteBytes(dir + "/" + c.existing, "the old archive");
        plat::test::Reset();
        main().Status->clearMessage();
        plat::test::ScriptSaveDialog(dir + "/" + c.chosen);
        plat::test::ScriptMsgBox(c.answer);
        p->mnuSouborItem[6]->trigger();
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        const auto& asked = plat::test::ShownMessages()[0];
        EXPECT_EQ(asked.text, QString("Soubor ") + c.existing + " již existuje.\nChcete jej nahradit?");
        EXPECT_EQ(asked.flags, plat::vbYesNo | plat::vbExclamation | plat::vbDefaultButton2);
        EXPECT_EQ(asked.title, "Export úlohy do formátu ZIP");
        EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{c.existing});
        if (c.answer == plat::vbNo) {
            EXPECT_EQ(kvtest::ReadBytes(dir + "/" + c.existing), "the old archive");
            EXPECT_EQ(main().Status->currentMessage(), "");
        } else {
            EXPECT_EQ(Names(ArchiveEntries(dir + "/" + c.existing)), set);
            EXPECT_EQ(main().Status->currentMessage(), "Úloha byla exportována do archivu " + dir + "/" + c.existing);
        }
    }
}

TEST_F(SaveExportTest, ExportRefusesAFileOfTheTaskAndReportsWhatItCouldNotPack) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    // ROH.dt3 is roh.DT3 on disk: the dialog asks about replacing it, and
    // the export then refuses to trade it for an archive.
    plat::test::ScriptSaveDialog(dataDir() + "/ROH.dt3");
    plat::test::ScriptMsgBox(plat::vbYes);
    plat::test::ScriptMsgBox(plat::vbOK);
    p->mnuSouborItem[6]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Soubor roh.DT3 již existuje.\nChcete jej nahradit?");
    EXPECT_EQ(plat::test::ShownMessages()[1].text,
              "Soubor roh.DT3 je součástí úlohy a nelze jej nahradit archivem.");
    EXPECT_EQ(kvtest::ReadBytes(dataDir() + "/roh.DT3"), std::string(7640, '\3'));

    // A file of the set that cannot be read.
    const QString unreadable = dataDir() + "/roh.mem";
    ASSERT_TRUE(QFile::link("/proc/self/mem", unreadable));
    std::string probe;
    if (plat::ReadWholeFile(unreadable.toStdString(), probe) == plat::FileErrorKind::None)
        GTEST_SKIP() << "no unreadable file can be made here";
    const QString archive = programDir() + "/roh.zip";
    plat::test::ScriptSaveDialog(archive);
    plat::test::ScriptMsgBox(plat::vbOK);
    p->mnuSouborItem[6]->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 3u);
    EXPECT_EQ(plat::test::ShownMessages()[2].text,
              "Tyto soubory úlohy nebylo možné zabalit do archivu:\r\nroh.mem");
    EXPECT_EQ(Names(ArchiveEntries(archive)), (std::vector<std::string>{"roh.DT1", "roh.DT3", "roh.kvx", "roh.out"}));
}

// The task's own folder reached under another name (a link to it, its name
// in another case, both): the export still never trades a file of the task
// for an archive, and an old archive of the task kept under a name of its
// set is never packed into the archive that replaces it.
TEST_F(SaveExportTest, ExportKnowsTheTasksFolderUnderEveryNameThatLeadsThere) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(QFile::link(dataDir(), programDir() + "/odkaz"));
    const std::string oldArchive = plat::EmptyZipArchive();
    kvtest::WriteBytes(dataDir() + "/roh.arc", oldArchive);  // an archive of the task, not named .zip
    const std::vector<std::string> set = {"roh.DT1", "roh.DT3", "roh.kvx", "roh.out"};
    for (const char* folder : {"DAT", "dat", "odkaz", "ODKAZ"}) {
        SCOPED_TRACE(folder);
        plat::test::Reset();
        const QString named = programDir() + "/" + folder;
        // A file of the task: refused (the dialog asked first where the
        // name differs in case from the file's).
        plat::test::ScriptSaveDialog(named + "/ROH.dt3");
        plat::test::ScriptMsgBox(plat::vbYes);
        plat::test::ScriptMsgBox(plat::vbOK);
        p->mnuSouborItem[6]->trigger();
        EXPECT_EQ(plat::test::ShownMessages().back().text,
                  "Soubor roh.DT3 je součástí úlohy a nelze jej nahradit archivem.");
        EXPECT_EQ(kvtest::ReadBytes(dataDir() + "/roh.DT3"), std::string(7640, '\3'));

        // The old archive replaced: packed without itself.
        kvtest::WriteBytes(dataDir() + "/roh.arc", oldArchive);
        plat::test::ScriptSaveDialog(named + "/roh.arc");
        if (!QFileInfo::exists(named + "/roh.arc")) plat::test::ScriptMsgBox(plat::vbYes);  // replace roh.arc?
        p->mnuSouborItem[6]->trigger();
        EXPECT_EQ(Names(ArchiveEntries(dataDir() + "/roh.arc")), set);
    }
}

// A task opened through its folder's name in another case than on disk
// (…/úlohy/data where the disk has Úlohy/Data): Qt's own file dialog enters
// only a folder spelled as on disk. Save as and the export open it in the
// task's folder all the same; the offered name confirmed unchanged exports
// the task beside it, and a bare name typed into Save as's dialog saves the
// task there, never into the program folder.
TEST_F(SaveExportTest, TheDialogsOfATaskInAFolderNamedInAnotherCaseOpenInThatFolder) {
    const QString onDisk = programDir() + "/Úlohy/Data", typed = programDir() + "/úlohy/data";
    kvtest::WriteBytes(onDisk + "/roh.kvx", kTask);
    kvtest::WriteBytes(onDisk + "/roh.DT1", std::string(512, '\1'));
    main();
    kv::OpenExistingTaskFile(typed + "/roh.kvx", kv::ExistingTaskOpening::Recent);
    kv::MDIchildMerid* p = panelOfSlot(1);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->caption(), typed + "/roh.kvx");
    struct Case {
        const char* what;
        int item;               // of the File menu: 5 Save as, 6 the export
        const char* typedName;  // null: the offered name confirmed
        const char* made;
    };
    const Case cases[] = {
        {"the export, the offered name confirmed", 6, nullptr, "roh.zip"},
        {"Save as, a bare name typed", 5, "kopie", "kopie.kvx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString shownIn;
        bool confirmed = false;
        PlayRealDialogs([&] { p->mnuSouborItem[size_t(c.item)]->trigger(); }, [&](QFileDialog& dlg) {
            if (confirmed) {  // the name was not taken: the user gives up
                dlg.reject();
                return;
            }
            shownIn = dlg.directory().absolutePath();
            auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            if (c.typedName) {  // typed over the offered name, in the box as a user types
                QApplication::setActiveWindow(&dlg);
                name->setFocus();
                QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(name, c.typedName);
            }
            confirmed = true;
            // Typed and confirmed in one go: the folder's listing, loaded
            // meanwhile, would select the offered file's name again.
            QTest::keyClick(name, Qt::Key_Return);
        });
        EXPECT_EQ(shownIn, onDisk);
        EXPECT_TRUE(QFileInfo::exists(onDisk + "/" + c.made)) << c.made;
    }
    EXPECT_EQ(Names(ArchiveEntries(onDisk + "/roh.zip")), (std::vector<std::string>{"roh.DT1", "roh.kvx"}));
    EXPECT_EQ(p->caption(), onDisk + "/kopie.kvx");  // as the dialog named it
    EXPECT_EQ(QDir(programDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"DAT", "KAT", "Úlohy"}));
}

// The task's folder renamed away while the save dialog of Save as or of the
// export stands (or while Save as asks whether to replace a task, or as the
// packing starts, after the folder was looked at again): the folder is named
// as before the dialog, nothing is written or removed where the user
// pointed, an archive or a task the user agreed to replace stays as it was,
// nothing is reported as exported, and the panel still stands for its task.
TEST_F(SaveExportTest, AFolderGoneWhileTheDialogIsOpenIsNamedAndNothingIsWritten) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    const QString folder = dataDir();
    const QString moved = programDir() + "/DAT stará";
    const std::string opened = kvtest::ReadBytes(folder + "/roh.kvx");  // rewritten by the opening
    const QString slotPath = kv::TaskSlots[1].Path;
    kvtest::WriteBytes(programDir() + "/stary.zip", "the old archive");
    kvtest::WriteBytes(programDir() + "/stara.kvx", kTask);
    const QString folderGone =
        "S úlohou nelze pracovat!\r\n\r\nPříčina: složka úlohy již neexistuje (byla odstraněna nebo "
        "přejmenována, nebo byl odpojen její disk):\r\n" + folder + "\r\n";
    enum When { InTheDialog, InTheReplaceQuestion, AsThePackingStarts };
    struct Case {
        const char* what;
        int item;             // of the File menu: 5 Save as, 6 the export
        const char* chosen;   // in the program folder
        When when;
    };
    const Case cases[] = {
        {"export over an archive agreed to be replaced", 6, "stary.zip", InTheDialog},
        {"export to a new name", 6, "novy", InTheDialog},
        {"export over an archive, the folder gone as the packing starts", 6, "stary.zip", AsThePackingStarts},
        {"export to a new name, the folder gone as the packing starts", 6, "novy", AsThePackingStarts},
        {"Save as", 5, "kopie.kvx", InTheDialog},
        {"Save as over a task, the folder gone while the question stands", 5, "stara.kvx", InTheReplaceQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::Reset();
        main().Status->clearMessage();
        const QStringList before = QDir(programDir()).entryList(QDir::Files);
        auto goAway = [&] { ASSERT_TRUE(QDir().rename(folder, moved)); };
        const QString chosen = programDir() + "/" + c.chosen;
        if (c.when == InTheDialog) plat::test::ScriptSaveDialog(chosen, goAway);
        else plat::test::ScriptSaveDialog(chosen);
        if (c.when == InTheReplaceQuestion) plat::test::ScriptMsgBox(plat::vbOK, goAway);
        plat::test::ScriptMsgBox(plat::vbOK);
        {
            ActWhenWindowShown packing("frmZip", c.when == AsThePackingStarts ? std::function<void()>(goAway)
                                                                             : std::function<void()>());
            p->mnuSouborItem[size_t(c.item)]->trigger();
        }
        ASSERT_FALSE(QFileInfo::exists(folder));
        const size_t asked = c.when == InTheReplaceQuestion ? 1 : 0;  // the question came first
        EXPECT_EQ(plat::test::ShownMessages().size(), asked + 1);
        EXPECT_EQ(plat::test::ShownMessages()[asked].text, folderGone);
        EXPECT_EQ(plat::test::ShownMessages()[asked].title, "Pozor");
        EXPECT_EQ(QDir(programDir()).entryList(QDir::Files), before);
        EXPECT_EQ(kvtest::ReadBytes(programDir() + "/stary.zip"), "the old archive");
        EXPECT_EQ(kvtest::ReadBytes(programDir() + "/stara.kvx"), kTask);
        EXPECT_EQ(main().Status->currentMessage(), "");
        EXPECT_FALSE(plat::IsLoaded<kv::frmZip>());
        EXPECT_EQ(p->caption(), folder + "/roh.kvx");
        EXPECT_EQ(p->tag(), "1");
        EXPECT_EQ(p->Label4->text(), "ROH");
        EXPECT_EQ(kv::TaskSlots[1].Path, slotPath);
        // The folder moved away keeps the task's files.
        EXPECT_EQ(kvtest::ReadBytes(moved + "/roh.kvx"), opened);
        EXPECT_EQ(kvtest::ReadBytes(moved + "/roh.DT3"), std::string(7640, '\3'));
        QDir().rename(moved, folder);
    }
}

// The export's archive to go beside the task, and the task's folder swapped
// as the packing starts (renamed away, and another folder or a link to one
// put under its name): the archive cannot be written there, and the box
// says why as every command does, naming the folder, under the export's
// own header; nothing is written in either folder, and an old archive the
// user agreed to replace stays as it was.
TEST_F(SaveExportTest, ATaskFolderSwappedAsThePackingStartsIsNamedWhereTheArchiveWasToGo) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    const QString folder = dataDir();
    const QString moved = programDir() + "/DAT stará";
    const QString other = programDir() + "/cizí";
    kvtest::WriteBytes(other + "/roh.kvx", "cizí úloha");
    kvtest::WriteBytes(folder + "/roh.zip", plat::EmptyZipArchive());  // an old archive of the task
    const std::map<QString, std::string> otherBefore = kvtest::FolderFiles(other);
    struct Case {
        const char* what;
        const char* chosen;   // beside the task: roh.zip stands there
        const char* written;  // the archive as the dialog hands it back
        std::function<void()> putUnderTheName;
        int reason;
    };
    const Case cases[] = {
        {"renamed away", "ROH.zip", "roh.zip", [] {}, kv::kTaskFolderGoneText},
        {"another folder put under its name", "novy", "novy.zip", [&] { ASSERT_TRUE(QDir().mkdir(folder)); },
         kv::kTaskFolderElsewhereText},
        {"a link to another folder put under its name", "ROH.zip", "roh.zip",
         [&] { ASSERT_TRUE(QFile::link(other, folder)); }, kv::kTaskFolderElsewhereText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::Reset();
        main().Status->clearMessage();
        const std::map<QString, std::string> taskBefore = kvtest::FolderFiles(folder);
        plat::test::ScriptSaveDialog(folder + "/" + c.chosen);
        const bool asked = QString(c.chosen) != c.written && QFileInfo::exists(folder + "/" + c.written);
        if (asked) plat::test::ScriptMsgBox(plat::vbYes);  // replace roh.zip
        plat::test::ScriptMsgBox(plat::vbOK);
        {
            ActWhenWindowShown packing("frmZip", [&] {
                ASSERT_TRUE(QDir().rename(folder, moved));
                c.putUnderTheName();
            });
            p->mnuSouborItem[6]->trigger();
        }
        ASSERT_EQ(plat::test::ShownMessages().size(), asked ? 2u : 1u);
        EXPECT_EQ(plat::test::ShownMessages().back().text,
                  "Archiv nelze zapsat: " + folder + "/" + c.written + "\r\n\r\n" +
                      plat::LoadResString(c.reason).arg(folder) + "\r\n");
        EXPECT_EQ(plat::test::ShownMessages().back().title, "Pozor");
        EXPECT_TRUE(kvtest::FolderFiles(moved) == taskBefore) << "a file of the task's folder was changed";
        EXPECT_TRUE(kvtest::FolderFiles(other) == otherBefore) << "a file of the other folder was changed";
        if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink()) {
            EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
        }
        EXPECT_EQ(main().Status->currentMessage(), "");
        EXPECT_FALSE(plat::IsLoaded<kv::frmZip>());
        EXPECT_EQ(p->caption(), folder + "/roh.kvx");
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().rename(moved, folder));
    }
}

// The folder the user chose for the archive, swapped after the dialog (as
// the packing starts) for a link to another folder, or renamed away with a
// new folder made under its name: the archive goes only into the folder
// chosen, and only while its name leads there. Nothing is written under the
// name, the user is told that the path is not there, the old archive the
// user agreed to replace stays in the folder moved away, and nothing is
// reported as exported.
TEST_F(SaveExportTest, AnArchiveGoesNowhereElseWhenItsFolderIsSwappedAfterTheDialog) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    const QString chosen = programDir() + "/archivy";
    const QString moved = programDir() + "/archivy stará";
    const QString other = programDir() + "/cizí";
    struct Case { const char* what; std::function<void()> putUnderTheName; };
    const Case cases[] = {
        {"a link to another folder", [&] { ASSERT_TRUE(QFile::link(other, chosen)); }},
        {"a folder made anew", [&] { ASSERT_TRUE(QDir().mkdir(chosen)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(chosen);
        for (const QString& dir : {chosen, moved, other}) QDir(dir).removeRecursively();
        QDir().mkpath(other);
        kvtest::WriteBytes(chosen + "/roh.zip", "the old archive");
        plat::test::Reset();
        main().Status->clearMessage();
        plat::test::ScriptSaveDialog(chosen + "/roh.zip");  // to be replaced, as the dialog asked
        plat::test::ScriptMsgBox(plat::vbOK);
        {
            ActWhenWindowShown packing("frmZip", [&] {
                ASSERT_TRUE(QDir().rename(chosen, moved));
                c.putUnderTheName();
            });
            p->mnuSouborItem[6]->trigger();
        }
        EXPECT_TRUE(kvtest::FolderFiles(chosen).empty()) << "written under the name";
        EXPECT_TRUE(kvtest::FolderFiles(other).empty()) << "written into the other folder";
        EXPECT_EQ(kvtest::FolderFiles(moved), (std::map<QString, std::string>{{"roh.zip", "the old archive"}}));
        EXPECT_EQ(main().Status->currentMessage(), "");
        EXPECT_FALSE(plat::IsLoaded<kv::frmZip>());
        EXPECT_EQ(plat::test::ShownMessages().size(), 1u);
        EXPECT_EQ(plat::test::ShownMessages()[0].text, kv::FileErrorText(plat::FileErrorKind::PathNotFound));
    }
}

// A packing that finds none of the task's files it could pack, its folder
// standing: an archive holding none of them is neither written nor reported
// as exported; what is missing from it is named as ever (the task file when
// the folder holds no file of the task at all), and an old archive the user
// agreed to replace stays as it was.
TEST_F(SaveExportTest, AnArchiveWithNoneOfTheTasksFilesIsNeverWritten) {
    kv::MDIchildMerid* p = OpenRoh();
    ASSERT_NE(p, nullptr);
    const std::vector<std::string> set = {"roh.DT1", "roh.DT3", "roh.kvx", "roh.out"};
    std::map<std::string, std::string> kept;
    for (const std::string& name : set) kept[name] = kvtest::ReadBytes(dataDir() + "/" + QString::fromStdString(name));
    auto putBack = [&] {
        for (const auto& [name, bytes] : kept) {
            const QString path = dataDir() + "/" + QString::fromStdString(name);
            QFile::remove(path);
            kvtest::WriteBytes(path, bytes);
        }
    };
    auto eachFile = [&](const std::function<void(const QString&)>& act) {
        for (const std::string& name : set) act(dataDir() + "/" + QString::fromStdString(name));
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        QString notPacked;
    };
    // The last case may not be possible here (it ends the test then).
    const Case cases[] = {
        {"the task's files removed", [&] { eachFile([](const QString& f) { ASSERT_TRUE(QFile::remove(f)); }); },
         "roh.kvx"},
        {"no file can be read", [&] {
             eachFile([](const QString& f) {
                 ASSERT_TRUE(QFile::remove(f));
                 ASSERT_TRUE(QFile::link("/proc/self/mem", f));
             });
             std::string probe;
             if (plat::ReadWholeFile((dataDir() + "/roh.kvx").toStdString(), probe) == plat::FileErrorKind::None) {
                 putBack();
                 GTEST_SKIP() << "no unreadable file can be made here";
             }
         }, "roh.DT1\r\nroh.DT3\r\nroh.kvx\r\nroh.out"},
    };
    kvtest::WriteBytes(programDir() + "/stary.zip", "the old archive");
    for (const Case& c : cases) {
        putBack();
        c.change();
        if (IsSkipped()) return;
        for (const char* chosen : {"stary.zip", "novy.zip"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + chosen);
            plat::test::Reset();
            main().Status->clearMessage();
            const QStringList before = QDir(programDir()).entryList(QDir::Files);
            plat::test::ScriptSaveDialog(programDir() + "/" + chosen);
            plat::test::ScriptMsgBox(plat::vbOK);
            p->mnuSouborItem[6]->trigger();
            EXPECT_EQ(plat::test::ShownMessages().size(), 1u);
            EXPECT_EQ(plat::test::ShownMessages()[0].text,
                      "Tyto soubory úlohy nebylo možné zabalit do archivu:\r\n" + c.notPacked);
            EXPECT_EQ(QDir(programDir()).entryList(QDir::Files), before);
            EXPECT_EQ(kvtest::ReadBytes(programDir() + "/stary.zip"), "the old archive");
            EXPECT_EQ(main().Status->currentMessage(), "");
            EXPECT_FALSE(plat::IsLoaded<kv::frmZip>());
        }
    }
    putBack();  // for the task file the panel writes when it closes
}

}  // namespace
