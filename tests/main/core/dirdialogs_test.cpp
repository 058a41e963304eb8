// The directory dialogs and the new-folder dialog.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "main/core/dirlists.h"
#include "main/core/frmdirdat.h"
#include "main/core/maincommands.h"
#include "main/core/shared_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/test_support.h"

using kvtest::KorvexTest;

// NewFolderPath joins a base and a typed name without doubling a separator, even at the root "/".
// An absolute name replaces the base, and a relative name that contains separators is kept as a
// subpath.
TEST(NewFolder, PathUnderTheBaseDirectory) {
    struct Case { const char* base; const char* name; const char* path; };
    const Case cases[] = {
        {"/", "data", "/data"},               // a root: no doubled separator
        {"/home/u", "data", "/home/u/data"},
        {"/home/u/", "data", "/home/u/data"},
        {"/home/u", "/mnt/usb/data", "/mnt/usb/data"},  // an absolute name as it is
        {"/home/u", "a/b", "/home/u/a/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::frmNovyAdresar::NewFolderPath(c.base, c.name), c.path);
    }
}

// A folder under home maps to the cleaned home path, or to "/" when home is the root; the folder
// úlohy does not have to exist for this.
TEST(DriveList, TheDriveOfAFolderIsTheLongestRootHoldingIt) {
    EXPECT_EQ(kv::DriveListBox::DriveOf("/"), "/");
    EXPECT_EQ(kv::DriveListBox::DriveOf(QDir::homePath() + "/úlohy"),
              QDir::homePath() == "/" ? QString("/") : QDir::cleanPath(QDir::homePath()));
    EXPECT_TRUE(kv::DriveListBox::Roots().contains("/"));
}

// Drives the data-directory dialog opened from File menu item 4: first OK without a change, then
// refusals and a choice in the tree, then Storno.
TEST_F(KorvexTest, DataDirectoryDialogWritesTheSettingAndRefusesWhatIsNoFolder) {
    kv::MDIMerid& m = main();
    const QString other = programDir() + "/úlohy";
    QDir().mkpath(other);
    // A plain file in the data folder gives a path that exists but is not a folder.
    kvtest::WriteBytes(dataDir() + "/roh.kvx", "x");

    // OK without a change still writes the setting.
    Set("Data Directory", "Directory", "stale");
    plat::test::ScriptModal([&](QWidget& form) {
        auto& d = static_cast<kv::frmDirDat&>(form);
        EXPECT_EQ(d.windowTitle(), "Volba adresáře úloh");
        EXPECT_EQ(d.txtAdresar->text(), dataDir());
        EXPECT_EQ(d.DirAdresar->path(), dataDir());
        d.cmdOK->click();
    }, "frmDirDat");
    m.mnuSouborItem[4]->trigger();
    EXPECT_EQ(Get("Data Directory", "Directory"), dataDir());

    // A file name, a missing folder and an empty text are refused; the dialog stays.
    for (int i = 0; i < 3; ++i) plat::test::ScriptMsgBox(plat::vbOK);
    plat::test::ScriptModal([&](QWidget& form) {
        auto& d = static_cast<kv::frmDirDat&>(form);
        for (const QString& bad : {dataDir() + "/roh.kvx", programDir() + "/chybí", QString()}) {
            d.txtAdresar->setText(bad);
            d.cmdOK->click();
            EXPECT_TRUE(d.isVisible());
        }
        // Choosing in the tree fills the box.
        d.DirAdresar->setPath(programDir());
        QTreeWidgetItem* item = d.DirAdresar->itemOf(other);
        ASSERT_NE(item, nullptr);
        emit d.DirAdresar->itemClicked(item, 0);
        EXPECT_EQ(d.txtAdresar->text(), other);
        d.cmdOK->click();
    }, "frmDirDat");
    m.mnuSouborItem[4]->trigger();
    // Exactly three messages, one per refused entry, and each is a critical box with only an OK
    // button.
    ASSERT_EQ(plat::test::ShownMessages().size(), 3u);
    for (const auto& msg : plat::test::ShownMessages()) {
        EXPECT_EQ(msg.text, "Neplatný adresář.");
        EXPECT_EQ(msg.title, "Pozor");
        EXPECT_EQ(msg.flags, plat::vbOKOnly | plat::vbCritical);
    }
    // Accepting a folder updates both kv::DataDir and the stored setting.
    EXPECT_EQ(kv::DataDir, other);
    EXPECT_EQ(Get("Data Directory", "Directory"), other);

    // Storno changes nothing.
    plat::test::ScriptModal([&](QWidget& form) {
        // Storno discards the edited text, so DataDir stays at the folder chosen before.
        auto& d = static_cast<kv::frmDirDat&>(form);
        d.txtAdresar->setText(dataDir());
        d.cmdZrusit->click();
    }, "frmDirDat");
    m.mnuSouborItem[4]->trigger();
    EXPECT_EQ(kv::DataDir, other);
}

// The task-directory dialog opens with kv::TaskDir in its box, and OK there sets TaskDir.
TEST_F(KorvexTest, NewFolderIsMadeOneLevelDeepAndShownButNotChosen) {
    main();
    const QString base = programDir() + "/";  // a base that ends with its separator
    kv::TaskDir = programDir();
    plat::test::ScriptModal([&](QWidget& form) {
        auto& d = static_cast<kv::frmDirDat2&>(form);
        EXPECT_EQ(d.txtAdresar->text(), programDir());
        // The base ends with its separator, and the new folder must still be made directly under
        // it.
        d.txtAdresar->setText(base);

        plat::test::ScriptModal([](QWidget& nf) {
            auto& n = static_cast<kv::frmNovyAdresar&>(nf);
            EXPECT_EQ(n.lblAktAdresar->text(), n.lblDD->text());
            n.txtNazev->setText("nová");
            n.cmdOK->click();
        }, "frmNovyAdresar");
        d.cmdNovyAdr->click();
        // The new folder exists on disk and in the tree, but the box still shows base: making a
        // folder does not choose it.
        EXPECT_TRUE(QDir(programDir() + "/nová").exists());
        EXPECT_NE(d.DirAdresar->itemOf(programDir() + "/nová"), nullptr);
        EXPECT_EQ(d.txtAdresar->text(), base);

        // A missing parent and a folder that exists are refused; the dialog stays.
        plat::test::ScriptMsgBox(plat::vbOK);
        plat::test::ScriptMsgBox(plat::vbOK);
        plat::test::ScriptModal([](QWidget& nf) {
            auto& n = static_cast<kv::frmNovyAdresar&>(nf);
            for (const char* name : {"chybí/dítě", "nová"}) {
                n.txtNazev->setText(name);
                n.cmdOK->click();
                EXPECT_TRUE(n.isVisible());
            }
            n.cmdZrusit->click();
        }, "frmNovyAdresar");
        d.cmdNovyAdr->click();
        EXPECT_FALSE(QDir(programDir() + "/chybí").exists());

        d.txtAdresar->setText(programDir() + "/nová");
        d.cmdOK->click();
    }, "frmDirDat2");
    kv::ChooseTaskDirectory();
    EXPECT_EQ(kv::TaskDir, programDir() + "/nová");
    // Only the two refusals produced messages.
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Neplatný adresář.");
}

// A new folder under a folder typed in another letter case than the disk
// spells it is made in that folder; a name that is there in another case is
// refused, as no second spelling may stand beside it.
TEST_F(KorvexTest, NewFolderIsMadeInTheFolderTypedInAnotherCase) {
    // The disk spells the folder Úlohy, which holds Stará, while the dialog is given úlohy in
    // lower case.
    main();
    const QString onDisk = programDir() + "/Úlohy";
    QDir().mkpath(onDisk + "/Stará");
    kv::TaskDir = programDir();
    struct Case {
        const char* name;
        bool made;
    };
    // nová is made inside Úlohy; STARÁ clashes with Stará and NOVÁ with the nová just made, each
    // only by letter case, so both are refused.
    const Case cases[] = {{"nová", true}, {"STARÁ", false}, {"NOVÁ", false}};
    plat::test::ScriptMsgBox(plat::vbOK);
    plat::test::ScriptMsgBox(plat::vbOK);
    plat::test::ScriptModal([&](QWidget& form) {
        auto& d = static_cast<kv::frmDirDat2&>(form);
        d.txtAdresar->setText(programDir() + "/úlohy");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            plat::test::ScriptModal([&](QWidget& nf) {
                auto& n = static_cast<kv::frmNovyAdresar&>(nf);
                n.txtNazev->setText(QString::fromUtf8(c.name));
                n.cmdOK->click();
                // A refused name keeps the dialog open, so Storno closes it and the loop can go
                // on.
                if (n.isVisible()) n.cmdZrusit->click();
            }, "frmNovyAdresar");
            d.cmdNovyAdr->click();
        }
        d.cmdZrusit->click();
    }, "frmDirDat2");
    kv::ChooseTaskDirectory();
    // Úlohy ends up holding exactly nová and Stará, and no folder spelled úlohy was made beside
    // it.
    EXPECT_EQ(QDir(onDisk).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"nová", "Stará"}));
    EXPECT_FALSE(QFileInfo::exists(programDir() + "/úlohy"));
    ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
    EXPECT_EQ(plat::test::ShownMessages()[1].text, "Neplatný adresář.");
}

// The catalogue-directory dialog has no new-folder button and is loaded here without being shown.
TEST_F(KorvexTest, CatalogueDirectoryDialogAnswersInItsBox) {
    main();
    kv::frmDirDat3& d = plat::Load<kv::frmDirDat3>();
    EXPECT_EQ(d.windowTitle(), "Volba adresáře katalogů");
    EXPECT_EQ(d.cmdNovyAdr, nullptr);
    // GoTo on an existing folder moves the lists there, fills the box and returns true.
    ASSERT_TRUE(d.GoTo(programDir()));
    EXPECT_EQ(d.txtAdresar->text(), programDir());
    plat::test::ScriptModal([](QWidget& form) { static_cast<kv::frmDirDat3&>(form).cmdOK->click(); },
                            "frmDirDat3");
    // After OK the box keeps the folder, while after Storno it is empty, so the box itself carries
    // the answer.
    plat::ShowModal(d);
    EXPECT_EQ(d.txtAdresar->text(), programDir());
    plat::test::ScriptModal([](QWidget& form) { static_cast<kv::frmDirDat3&>(form).cmdZrusit->click(); },
                            "frmDirDat3");
    plat::ShowModal(d);
    EXPECT_EQ(d.txtAdresar->text(), "");

    // A start folder that is missing is reported and the lists stay where they were.
    plat::test::ScriptMsgBox(plat::vbOK);
    // For a missing folder GoTo reports it in a message and returns false, and the tree stays at
    // programDir.
    EXPECT_FALSE(d.GoTo(programDir() + "/chybí"));
    EXPECT_EQ(d.DirAdresar->path(), programDir());
    EXPECT_EQ(plat::test::ShownMessages().back().text, "Cesta k souboru neexistuje.");
}
