// Saving the protocol, Save As, and closing the window with its question.
#include "tests/viewer/viewer_session.h"

#include "common/richtext/rtf_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

using viewertest::kProtocol;

// Caption prefix; the viewer appends the protocol's file name in upper case, as the Save As tests
// show.
const QString kTitle = QStringLiteral("Korva 2017 - výsledky : ");

class ViewerSave : public viewertest::ViewerSession {
protected:
    // Keeps only the permission, setuid, setgid and sticky bits; if stat fails, the zeroed struct
    // gives 0.
    static mode_t Mode(const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    }
    // ASSERT here only leaves this helper on failure; the calling test goes on but is already
    // marked failed.
    static void Chmod(const QString& path, mode_t mode) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
};

// ---- saving ----

TEST_F(ViewerSave, EveryGoldenProtocolSurvivesEditSaveAndReload) {
    // Every non-empty task.out under the calculation goldens is used as a real protocol to open,
    // edit, save and reload.
    const QDir golden(kvtest::SourceDir() + QStringLiteral("/tests/calc/golden"));
    int protocols = 0;
    for (const QString& run : golden.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::string original = kvtest::ReadBytes(golden.filePath(run + QStringLiteral("/task.out")));
        // Runs without a protocol are skipped; the counter checked at the end makes sure at least
        // one was found.
        if (original.empty()) continue;
        SCOPED_TRACE(run.toStdString());
        ++protocols;
        const QString path = Write(run + QStringLiteral("/TASK.OUT"), original);
        kv::frmVystup& f = Open(path);
        Edit(f, QStringLiteral(" Poznámka: ověřeno, žluťoučký kůň."));
        // Bold on the first line as well, so that formatting is saved too.
        QTextCursor c = f.Text1->textCursor();
        c.movePosition(QTextCursor::Start);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        f.Text1->setTextCursor(c);
        f.Button("BOLD")->click();
        // The expected file is taken from the RTF writer's output before saving, since the file on
        // disk must be exactly that plus CRLF.
        const std::string edited = kv::rtf::WriteRtf(*f.Text1->document());
        const QString editedText = f.Text1->Text();

        f.mnuFSave->trigger();
        EXPECT_TRUE(plat::test::ShownMessages().empty());
        EXPECT_EQ(kvtest::ReadBytes(path), edited + "\r\n");
        EXPECT_FALSE(f.optDirty->isChecked());
        EXPECT_EQ(f.PanelText("CHANGE"), "");
        EXPECT_FALSE(plat::IsBusyCursor());
        // The window was saved, so unloading it asks nothing and no answer needs scripting.
        plat::Unload<kv::frmVystup>();  // saved: no question

        kv::frmVystup& again = Open(path);
        EXPECT_EQ(again.Text1->Text(), editedText);
        // Reloading must give back the same RTF, so the bold formatting and the added non-ASCII
        // text both survive.
        EXPECT_EQ(kv::rtf::WriteRtf(*again.Text1->document()), edited);
        EXPECT_FALSE(again.optDirty->isChecked());
        Discard();
    }
    EXPECT_GT(protocols, 0);
}

TEST_F(ViewerSave, SavingKeepsTheNameOnDiskAndThePermissions) {
    // The file on disk has a lower-case name while the viewer opens it in upper case; the save
    // must write to the existing name and must not create a second file.
    const QString onDisk = Write(QStringLiteral("moje úlohy/uloha1.out"), kProtocol);
    Chmod(onDisk, 0640);
    kv::frmVystup& f = Open(Path(QStringLiteral("moje úlohy/ULOHA1.OUT")));
    Edit(f);
    f.Button("SAVE")->click();
    EXPECT_FALSE(f.optDirty->isChecked());
    // Hidden entries are listed too, so a leftover temporary file would also fail the check.
    EXPECT_EQ(QDir(Path(QStringLiteral("moje úlohy"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"uloha1.out"});
    EXPECT_EQ(kvtest::ReadBytes(onDisk), f.Text1->TextRtf() + "\r\n");
    // The save keeps the 0640 mode of the existing file.
    EXPECT_EQ(Mode(onDisk), mode_t(0640));
}

// The panel starts the viewer on the path the user gave the task, whose
// folder may be spelt in another case than the disk has it: that folder is
// the protocol's, the save writes its protocol there, and no folder of the
// typed spelling appears beside it.
TEST_F(ViewerSave, AProtocolWhoseFolderIsTypedInAnotherCaseIsSavedInThatFolder) {
    const QString onDisk = Write(QStringLiteral("p/Data/blok.out"), kProtocol);
    kv::frmVystup& f = Open(Path(QStringLiteral("p/data/blok.out")));
    Edit(f);
    f.mnuFSave->trigger();
    // The streamed text is only built when the expectation fails, that is when a message exists,
    // so front() is never reached on an empty list.
    EXPECT_TRUE(plat::test::ShownMessages().empty()) << plat::test::ShownMessages().front().text.toStdString();
    EXPECT_FALSE(f.optDirty->isChecked());
    EXPECT_EQ(kvtest::ReadBytes(onDisk), f.Text1->TextRtf() + "\r\n");
    // Lists hidden and system entries as well, so that any stray file or folder of the typed
    // spelling would show.
    const auto entries = [](const QString& dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    EXPECT_EQ(entries(Path(QStringLiteral("p"))), QStringList{"Data"});
    EXPECT_EQ(entries(Path(QStringLiteral("p/Data"))), QStringList{"blok.out"});
}

TEST_F(ViewerSave, AWriteProtectedProtocolIsRefusedAndStaysModified) {
    const QString path = Write(QStringLiteral("ULOHA1.OUT"), kProtocol);
    // Read-only mode makes the save fail.
    Chmod(path, 0444);
    kv::frmVystup& f = Open(path);
    Edit(f);
    plat::test::ScriptMsgBox(plat::vbOK);
    f.mnuFSave->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    const plat::test::ShownMessage& m = plat::test::ShownMessages()[0];
    // The refusal uses viewer string 184 with an exclamation icon and one beep; the file, its mode
    // and the modified state all stay as they were.
    EXPECT_EQ(m.text, plat::LoadResString(plat::StringTable::Viewer, 184));
    EXPECT_EQ(m.title, "Pozor:");
    EXPECT_EQ(m.flags, plat::vbExclamation);
    EXPECT_EQ(plat::test::BeepCount(), 1);
    EXPECT_TRUE(f.optDirty->isChecked());
    EXPECT_EQ(f.PanelText("CHANGE"), "Změněno");
    EXPECT_EQ(kvtest::ReadBytes(path), kProtocol);
    EXPECT_EQ(Mode(path), mode_t(0444));
    EXPECT_FALSE(plat::IsBusyCursor());
    Discard();
}

TEST_F(ViewerSave, AProtocolRewrittenByANewCalculationIsOverwrittenOnlyOnYes) {
    const QString path = Write(QStringLiteral("ULOHA1.OUT"), kProtocol);
    kv::frmVystup& f = Open(path);
    Edit(f);
    // A save of our own does not count as a rewrite by another program.
    f.mnuFSave->trigger();
    Edit(f, QStringLiteral(" znovu"));
    f.mnuFSave->trigger();
    EXPECT_TRUE(plat::test::ShownMessages().empty());

    const std::string newCalculation = "{\\rtf1\\ansi Nový výpočet\\par}";
    // Another program writes the protocol under a lower-case name and the upper-case file is
    // removed, so only the rewritten file remains.
    Write(QStringLiteral("uloha1.out"), newCalculation);  // the calculation's case of the name
    QFile::remove(path);
    Edit(f, QStringLiteral(" potřetí"));

    // The question defaults to No, and No leaves the new calculation on disk and keeps the edits
    // marked as changed.
    plat::test::ScriptMsgBox(plat::vbNo);
    f.mnuFSave->trigger();
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    const plat::test::ShownMessage& m = plat::test::ShownMessages()[0];
    EXPECT_EQ(m.text, "Soubor " + path + plat::LoadResString(plat::StringTable::Viewer, 183));
    EXPECT_EQ(m.title, "Dotaz:");
    EXPECT_EQ(m.flags, plat::vbYesNo + plat::vbQuestion + plat::vbDefaultButton2);
    EXPECT_EQ(kvtest::ReadBytes(Path("uloha1.out")), newCalculation);
    EXPECT_TRUE(f.optDirty->isChecked());
    EXPECT_EQ(f.PanelText("CHANGE"), "Změněno");

    // Closing asks, Yes saves, the rewrite is noticed again: No keeps it all.
    plat::test::ScriptMsgBox(plat::vbYes);
    plat::test::ScriptMsgBox(plat::vbNo);
    f.mnuFExit->trigger();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(kvtest::ReadBytes(Path("uloha1.out")), newCalculation);

    // Yes to the rewrite question lets the save overwrite the new calculation and clears the
    // modified state.
    plat::test::ScriptMsgBox(plat::vbYes);
    f.mnuFSave->trigger();
    EXPECT_EQ(kvtest::ReadBytes(Path("uloha1.out")), f.Text1->TextRtf() + "\r\n");
    EXPECT_FALSE(f.optDirty->isChecked());
}

// Another user of a shared parent folder moves the protocol's folder away
// and puts under its name a link to a folder that is not theirs (root's,
// holding a protocol of the same name), or an empty folder of their own.
// The save writes nothing anywhere and says that the folder is not the one
// the protocol came from; without a swap it writes as ever.
TEST_F(ViewerSave, ASaveWhileTheFoldersNameLeadsElsewhereWritesNothing) {
    enum Swap { None, LinkToAnotherFolder, EmptyFolder };
    const struct {
        const char* what;
        Swap swap;
    } cases[] = {
        {"no swap", None},
        {"a link to another user's folder", LinkToAnotherFolder},
        {"an empty folder under the name", EmptyFolder},
    };
    // Stands for another user's protocol with the same name; it must never be touched.
    const std::string rootsProtocol = "{\\rtf1\\ansi Protokol jiného uživatele\\par}\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::Reset();
        kv::UseViewerTables();
        QTemporaryDir task, others;
        ASSERT_TRUE(task.isValid() && others.isValid());
        const QString folder = task.filePath(QStringLiteral("data"));
        const QString moved = task.filePath(QStringLiteral("data-moved"));
        const QString path = folder + QStringLiteral("/bilance.out");
        kvtest::WriteBytes(path, kProtocol);
        kvtest::WriteBytes(others.filePath(QStringLiteral("bilance.out")), rootsProtocol);
        // Only the owner may enter the other folder.
        Chmod(others.path(), 0700);

        kv::frmVystup& f = Open(path);
        Edit(f);
        if (c.swap != None) {
            // The protocol's folder is moved away after opening, and a link or an empty folder is
            // put under its old name.
            ASSERT_TRUE(QDir().rename(folder, moved));
            if (c.swap == LinkToAnotherFolder) { ASSERT_TRUE(QFile::link(others.path(), folder)); }
            else { ASSERT_TRUE(QDir().mkdir(folder)); }
            // Only the swap cases show a message box, so only they get a scripted answer.
            plat::test::ScriptMsgBox(plat::vbOK);
        }
        f.mnuFSave->trigger();

        // In every case the other folder keeps exactly its one file with its contents.
        EXPECT_EQ(kvtest::FolderFiles(others.path()),
                  (std::map<QString, std::string>{{QStringLiteral("bilance.out"), rootsProtocol}}));
        if (c.swap == None) {
            EXPECT_TRUE(plat::test::ShownMessages().empty());
            EXPECT_EQ(kvtest::ReadBytes(path), f.Text1->TextRtf() + "\r\n");
            EXPECT_FALSE(f.optDirty->isChecked());
        } else {
            ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
            const plat::test::ShownMessage& m = plat::test::ShownMessages()[0];
            EXPECT_EQ(m.text, "Protokol nelze uložit!\r\nSložka protokolu byla mezitím přejmenována, přesunuta nebo "
                              "odstraněna, nebo je pod jejím jménem jiná složka či symbolický odkaz. Úpravy nebyly "
                              "uloženy a pod jménem složky nebylo nic zapsáno.\r\nSložka protokolu:\r\n" +
                                  folder);
            EXPECT_EQ(m.title, "Pozor:");
            EXPECT_EQ(m.flags, plat::vbExclamation);
            EXPECT_EQ(plat::test::BeepCount(), 1);
            // The moved original folder still holds the unedited protocol, so the refused save
            // wrote nothing there either.
            EXPECT_EQ(kvtest::FolderFiles(moved),
                      (std::map<QString, std::string>{{QStringLiteral("bilance.out"), kProtocol}}));
            if (c.swap == EmptyFolder) { EXPECT_TRUE(kvtest::FolderFiles(folder).empty()); }
            EXPECT_TRUE(f.optDirty->isChecked());
            EXPECT_EQ(f.PanelText("CHANGE"), "Změněno");
        }
        Discard();
    }
}

// Once held, the folder is written through itself: a swap after the check
// of its name still cannot send the write into the folder now under it.
TEST_F(ViewerSave, TheProtocolIsWrittenIntoItsHeldFolderWhereverItWent) {
    const QString path = Write(QStringLiteral("data/bilance.out"), kProtocol);
    QTemporaryDir others;
    ASSERT_TRUE(others.isValid());
    const std::string theirs = "{\\rtf1 cizí\\par}\r\n";
    kvtest::WriteBytes(others.filePath(QStringLiteral("BILANCE.OUT")), theirs);

    // Holds the folder from the protocol's path; Holds accepts a path whose folder is spelt in
    // another case, and rejects a file in an unrelated folder.
    const kv::ProtocolFolder folder(path);
    ASSERT_TRUE(folder.IsHeld());
    EXPECT_TRUE(folder.Holds(Path(QStringLiteral("DATA/jiný.out"))));
    EXPECT_FALSE(folder.Holds(others.filePath(QStringLiteral("bilance.out"))));
    ASSERT_TRUE(QDir().rename(Path(QStringLiteral("data")), Path(QStringLiteral("data-moved"))));
    ASSERT_TRUE(QFile::link(others.path(), Path(QStringLiteral("data"))));
    // After the rename and link, the name no longer leads to the held folder, but Shown still
    // reports the path by its name.
    EXPECT_FALSE(folder.StillNamed());
    EXPECT_EQ(folder.Shown(), Path(QStringLiteral("data")));

    kv::ProtocolStamp stamp;
    // Paths from Through reach the file via the held folder, so the stamp check and the write both
    // go to the moved folder.
    stamp.Remember(folder.Through(path), kProtocol);
    EXPECT_FALSE(stamp.ChangedOnDisk(folder.Through(path)));
    EXPECT_EQ(kv::WriteProtocolFile(folder.Through(path), "{\\rtf1 nový\\par}"), plat::FileErrorKind::None);
    // The write appends CRLF and lands in data-moved, while the linked folder keeps only its
    // upper-case file.
    EXPECT_EQ(kvtest::ReadBytes(Path(QStringLiteral("data-moved/bilance.out"))), "{\\rtf1 nový\\par}\r\n");
    EXPECT_EQ(kvtest::FolderFiles(others.path()),
              (std::map<QString, std::string>{{QStringLiteral("BILANCE.OUT"), theirs}}));
}

TEST_F(ViewerSave, SaveFailuresSayWhy) {
    using K = plat::FileErrorKind;
    const struct { K kind; const char* text; } cases[] = {
        {K::PathNotFound, "Cesta k souboru neexistuje."},
        {K::DiskFull, "Disk je plný."},
        {K::PermissionDenied, "Přístup k souboru byl odepřen (soubor je jen pro čtení nebo do něj nemáte právo zapisovat)."},
        {K::Other, "Soubor se nepodařilo zapsat."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each failure kind maps to a viewer string id; no missing strings means every id resolved
        // to a text.
        EXPECT_EQ(plat::LoadResString(plat::StringTable::Viewer, kv::SaveFailureTextId(c.kind)), c.text);
    }
    EXPECT_TRUE(plat::test::MissingStrings().isEmpty());
}

// ---- Save As ----

TEST_F(ViewerSave, SaveAsWritesTheNewNameAndTakesIt) {
    const QString original = Write(QStringLiteral("data/ULOHA1.OUT"), kProtocol);
    kv::frmVystup& f = Open(original);
    Edit(f);
    const QString copy = Path(QStringLiteral("moje úlohy/kopie čtvrtá.rtf"));
    QDir().mkpath(QFileInfo(copy).path());
    plat::test::ScriptSaveDialog(copy, 3);
    f.mnuFSaveAs->trigger();

    ASSERT_EQ(plat::test::ShownFileDialogs().size(), 1u);
    const plat::test::ShownFileDialog& d = plat::test::ShownFileDialogs()[0];
    EXPECT_EQ(d.kind, plat::test::ShownFileDialog::Save);
    EXPECT_EQ(d.title, "Uložení výstupu pod jménem:");
    EXPECT_EQ(d.filter, "všechny soubory (*.*)|*.*|protokol (*.out)|*.out|soubory rtf (*.rtf)|*.rtf|");
    // The dialog opens in the protocol's own folder and offers its current file name.
    EXPECT_EQ(d.initialDir, Path(QStringLiteral("data")));
    EXPECT_EQ(d.fileName, "ULOHA1.OUT");

    EXPECT_EQ(kvtest::ReadBytes(copy), f.Text1->TextRtf() + "\r\n");
    EXPECT_EQ(kvtest::ReadBytes(original), kProtocol);
    EXPECT_EQ(f.txtFName->text(), copy);
    // The caption shows the new name in upper case, and the original file keeps its earlier
    // content.
    EXPECT_EQ(f.windowTitle(), kTitle + "KOPIE ČTVRTÁ.RTF");
    EXPECT_FALSE(f.optDirty->isChecked());

    // Later saves go to the new name; the evaluation takes its stem from it.
    Edit(f, QStringLiteral(" dodatek"));
    f.mnuFSave->trigger();
    EXPECT_EQ(kvtest::ReadBytes(copy), f.Text1->TextRtf() + "\r\n");
    EXPECT_EQ(kvtest::ReadBytes(original), kProtocol);
    // A program folder with a script, and a CSN file beside the copy, let the evaluation command
    // start.
    Write(QStringLiteral("programs/Evalora"), "#!/bin/sh\n");
    Write(QStringLiteral("moje úlohy/kopie čtvrtá.CSN"), "1\r\n");
    plat::SetProgramFolder(Path(QStringLiteral("programs")));
    f.EnableEvaluationPrograms();
    f.mnuCSN->trigger();
    ASSERT_EQ(started_.size(), 1u);
    // The argument is the new name's stem with its trailing dot kept, so it is taken from the Save
    // As name and not from the original.
    EXPECT_EQ(started_[0].args, QStringList{Path(QStringLiteral("moje úlohy/kopie čtvrtá."))});
}

TEST_F(ViewerSave, SaveAsCases) {
    struct Case {
        const char* what;
        // An empty name scripts Cancel instead of a choice.
        QString chosen;      // empty: Cancel
        bool written;
        const char* message; // the failure box, or null
    };
    const Case cases[] = {
        {"a name without an extension", Path(QStringLiteral("protokol")), true, nullptr},
        {"Cancel", QString(), false, nullptr},
        {"a missing folder", Path(QStringLiteral("chybí/ULOHA2.OUT")), false, "Cesta k souboru neexistuje."},
    };
    const QString original = Write(QStringLiteral("ULOHA1.OUT"), kProtocol);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::Reset();
        kv::UseViewerTables();
        kv::frmVystup& f = Open(original);
        Edit(f);
        if (c.chosen.isEmpty()) plat::test::ScriptFileDialogCancel();
        else plat::test::ScriptSaveDialog(c.chosen, 1);
        // Only the failing case shows a box, so only it gets a scripted answer.
        if (c.message) plat::test::ScriptMsgBox(plat::vbOK);
        f.mnuFSaveAs->trigger();

        if (c.written) {
            EXPECT_EQ(kvtest::ReadBytes(c.chosen), f.Text1->TextRtf() + "\r\n");
            // A name without an extension is used as chosen; no .out is added.
            EXPECT_FALSE(QFile::exists(c.chosen + ".out"));
            EXPECT_EQ(f.txtFName->text(), c.chosen);
            EXPECT_EQ(f.windowTitle(), kTitle + "PROTOKOL");
        } else {
            // The protocol keeps its name, its caption and its edits.
            if (!c.chosen.isEmpty()) { EXPECT_FALSE(QFile::exists(c.chosen)); }
            EXPECT_EQ(f.txtFName->text(), original);
            EXPECT_EQ(f.windowTitle(), kTitle + "ULOHA1.OUT");
            EXPECT_TRUE(f.optDirty->isChecked());
            EXPECT_EQ(f.PanelText("CHANGE"), "Změněno");
        }
        if (c.message) {
            ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
            EXPECT_EQ(plat::test::ShownMessages()[0].text, c.message);
            EXPECT_EQ(plat::test::ShownMessages()[0].title, "Pozor:");
        } else {
            EXPECT_TRUE(plat::test::ShownMessages().empty());
        }
        EXPECT_EQ(kvtest::ReadBytes(original), kProtocol);
        Discard();
    }
}

// ---- closing ----

TEST_F(ViewerSave, ClosingAsksOnlyWhenModified) {
    enum Way { Menu, Escape, CloseBox };
    struct Case {
        const char* what;
        Way way;
        bool edit, saveFirst, readOnly;
        std::vector<int> answers;  // the question, then any failure box
        bool closed;
        bool written;
    };
    const Case cases[] = {
        {"no change", Menu, false, false, false, {}, true, false},
        {"edit, No", Escape, true, false, false, {plat::vbNo}, true, false},
        {"edit, Cancel", CloseBox, true, false, false, {plat::vbCancel}, false, false},
        {"edit, Yes", Menu, true, false, false, {plat::vbYes}, true, true},
        {"save, then close", Escape, true, true, false, {}, true, true},
        {"Yes on a read-only file", CloseBox, true, false, true, {plat::vbYes, plat::vbOK}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::test::Reset();
        kv::UseViewerTables();
        // Deletes the geometry settings each case, so the "<missing>" check for a window that
        // stays open means this case stored nothing.
        plat::DeleteSetting(kv::AppKey(), QStringLiteral("ListerWindow Size"));
        plat::DeleteSetting(kv::AppKey(), QStringLiteral("ListerWindow Position"));
        const QString path = Write(QStringLiteral("ULOHA1.OUT"), kProtocol);
        // Each case sets its own mode, since the file is rewritten by every case and one case
        // makes it read-only.
        Chmod(path, c.readOnly ? 0444 : 0644);
        kv::frmVystup& f = Open(path);
        if (c.edit) Edit(f);
        if (c.saveFirst) f.mnuFSave->trigger();
        // Taken after any save of the case, so "not written" means the close itself wrote nothing.
        const std::string before = kvtest::ReadBytes(path);
        for (int a : c.answers) plat::test::ScriptMsgBox(a);

        switch (c.way) {
        case Menu: f.mnuFExit->trigger(); break;
        case Escape:
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f, kvtest::kHangGuardMs));
            QTest::keyClick(f.Text1, Qt::Key_Escape);
            break;
        case CloseBox: f.close(); break;
        }

        const auto& shown = plat::test::ShownMessages();
        // One box per scripted answer: the question, plus the failure box in the read-only case.
        ASSERT_EQ(shown.size(), c.answers.size());
        if (!c.answers.empty()) {
            EXPECT_EQ(shown[0].text, "Soubor " + path + " byl změněn.\r\nChcete uložit změny?");
            EXPECT_EQ(shown[0].title, "Dotaz:");
            EXPECT_EQ(shown[0].flags, plat::vbYesNoCancel + plat::vbQuestion);
        }
        // Only the read-only case has a second box to check.
        if (c.readOnly) { EXPECT_EQ(shown[1].title, "Pozor:"); }
        EXPECT_EQ(f.isVisible(), !c.closed);
        if (c.written) {
            EXPECT_EQ(kvtest::ReadBytes(path), f.Text1->TextRtf() + "\r\n");
        } else {
            EXPECT_EQ(kvtest::ReadBytes(path), before);
            EXPECT_EQ(kvtest::ReadBytes(path), kProtocol);
        }
        if (c.closed) {
            // A closed normal window stores state 0 and its size and position in twips.
            EXPECT_EQ(Stored("ListerWindow Size", "State"), "0");
            EXPECT_EQ(Stored("ListerWindow Size", "Width"), QString::number(plat::WidthTwips(f)));
            EXPECT_EQ(Stored("ListerWindow Size", "Height"), QString::number(plat::HeightTwips(f)));
            EXPECT_EQ(Stored("ListerWindow Position", "Left"), QString::number(plat::LeftTwips(f)));
            EXPECT_EQ(Stored("ListerWindow Position", "Top"), QString::number(plat::TopTwips(f)));
        } else {
            EXPECT_TRUE(f.optDirty->isChecked());
            EXPECT_EQ(f.PanelText("CHANGE"), "Změněno");
            EXPECT_EQ(Stored("ListerWindow Size", "State"), "<missing>");
        }
        Discard();
        // Restores write permission so the next case can rewrite the file.
        Chmod(path, 0644);
    }
}

TEST_F(ViewerSave, AMaximisedWindowStoresOnlyItsStateAndOpensMaximised) {
    const QString path = Write(QStringLiteral("ULOHA1.OUT"), kProtocol);
    // Pre-seeded width and left must survive, because a maximised window writes only its state.
    plat::SaveSetting(kv::AppKey(), "ListerWindow Size", "Width", "12000");
    plat::SaveSetting(kv::AppKey(), "ListerWindow Position", "Left", "300");
    {
        kv::frmVystup& f = Open(path);
        f.showMaximized();
        f.mnuFExit->trigger();
        EXPECT_FALSE(f.isVisible());
        plat::Unload<kv::frmVystup>();
    }
    // State 2 is stored for a maximised window, while height and top are never written.
    EXPECT_EQ(Stored("ListerWindow Size", "State"), "2");
    EXPECT_EQ(Stored("ListerWindow Size", "Width"), "12000");
    EXPECT_EQ(Stored("ListerWindow Size", "Height"), "<missing>");
    EXPECT_EQ(Stored("ListerWindow Position", "Left"), "300");
    EXPECT_EQ(Stored("ListerWindow Position", "Top"), "<missing>");
    kv::frmVystup& again = Open(path);
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
}

TEST_F(ViewerSave, AStartUpThatFailsStoresNoGeometry) {
    plat::test::ScriptMsgBox(plat::vbOK);
    // A missing file with the /y switch makes the start return nullptr after one scripted box, and
    // no window geometry is stored.
    EXPECT_EQ(kv::StartProtocolViewer({Path(QStringLiteral("CHYBI.OUT")), QStringLiteral("/y")}), nullptr);
    EXPECT_EQ(Stored("ListerWindow Size", "State"), "<missing>");
}

}  // namespace
