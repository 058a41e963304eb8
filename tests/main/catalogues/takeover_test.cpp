// The first-start takeover of the previous version's materials catalogue:
// when the offer comes, what is copied, and what a file that is not ours
// or a failed copy leave behind.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

#include "main/catalogues/catalogue_takeover.h"
#include "main/catalogues/frmimportcat.h"
#include "main/catalogues/register.h"
#include "main/core/catalogue_hooks.h"
#include "platform/core/files.h"
#include "platform/qt/launcher.h"
#include "platform/qt/settings.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "tests/main/catalogues/catalogue_fixture.h"
#include "tests/support/test_support.h"

namespace {

// Each test gets two fresh temporary folders: one serves as the program folder, which holds the
// current catalogue the takeover writes into, and one as the previous version's folder. The
// settings of both the current and the previous application key are deleted, so no answer from an
// earlier run reaches the test.
class TakeoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without both folders there is nowhere to write the catalogues, so setup stops here.
        ASSERT_TRUE(program_.isValid());
        ASSERT_TRUE(old_.isValid());
        QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kAppKey)));
        QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kPreviousAppKey)));
        // Points the program folder at the temporary one; Target() names the file the takeover
        // replaces there.
        plat::SetProgramFolder(program_.path());
        kv::DetermineDecimalIsDot();
    }
    // Unloads the import dialog, which the browsing test loads directly without showing it, so it
    // does not outlive the test.
    void TearDown() override { plat::Unload<kv::frmImportCat>(); }

    QString Target() const { return program_.path() + QStringLiteral("/katal32.mdb"); }
    QString OldFile() const { return old_.path() + QStringLiteral("/katal32.mdb"); }
    // Records, under the previous version's key, the folder where that version kept its catalogue;
    // the offer cases depend on this setting being present.
    void OldVersionAt(const QString& dir) const {
        plat::SaveSetting(QString::fromLatin1(plat::kPreviousAppKey), QStringLiteral("Catalogue Directory"),
                          QStringLiteral("CatDirectory"), dir);
    }
    // Reads the current version's FirstStart setting, which every case expects to be "1" once the
    // takeover has run.
    QString FirstStart() const {
        return plat::GetSetting(QString::fromLatin1(plat::kAppKey), QStringLiteral("Settings"),
                                QStringLiteral("FirstStart"));
    }
    static std::string Bytes(const QString& path) { return kvtest::ReadBytes(path); }

    QTemporaryDir program_, old_;
};

// How the scripted import dialog is answered: None scripts nothing because no dialog is expected,
// Unticked clears the materials box and then confirms, Storno cancels, and Ok confirms the offer
// as it stands.
enum class Answer { None, Ok, Unticked, Storno };

// In each row, setting and file say whether the old folder is recorded and holds a catalogue, and
// secondStart marks FirstStart as already set; shown and copied are the expected outcomes, and
// only the accepted row copies.
TEST_F(TakeoverTest, TheOfferAndWhatItCopies) {
    const struct {
        const char* name;
        bool setting, file, secondStart;
        Answer answer;
        bool shown, copied;
    } cases[] = {
        {"no previous version", false, true, false, Answer::None, false, false},
        {"no katal32.mdb there", true, false, false, Answer::None, false, false},
        {"second start", true, true, true, Answer::None, false, false},
        {"unticked", true, true, false, Answer::Unticked, true, false},
        {"Storno", true, true, false, Answer::Storno, true, false},
        {"accepted", true, true, false, Answer::Ok, true, true},
    };
    // Each case starts from scratch: both settings files and the old catalogue are removed and the
    // target is rewritten with a marker text, so a copy left by one case cannot pass as a copy in
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kAppKey)));
        QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kPreviousAppKey)));
        QFile::remove(OldFile());
        kvtest::WriteBytes(Target(), "the current catalogue");
        // The recorded folder ends with "/", yet the dialog must show OldFile(), which has a
        // single separator, so the takeover has to join the two without doubling it.
        if (c.setting) OldVersionAt(old_.path() + QStringLiteral("/"));  // a trailing separator
        if (c.file) { ASSERT_TRUE(kvtest::WriteCatalogue(OldFile(), kvtest::OwnMaterials())); }
        if (c.secondStart)
            plat::SaveSetting(QString::fromLatin1(plat::kAppKey), QStringLiteral("Settings"),
                              QStringLiteral("FirstStart"), QStringLiteral("1"));
        bool shown = false;
        // The callback runs only if the dialog really appears; shown stays false otherwise, which
        // is how the cases that must make no offer are checked.
        if (c.answer != Answer::None)
            plat::test::ScriptModal(
                [&](QWidget& w) {
                    shown = true;
                    auto& d = static_cast<kv::frmImportCat&>(w);
                    // The offer is fixed to the materials catalogue: its path is prefilled and
                    // ticked but cannot be edited, and the second catalogue's box and browse
                    // button are disabled.
                    EXPECT_EQ(d.txtKatMat->text(), OldFile());
                    EXPECT_TRUE(d.chkKatMat->isChecked());
                    EXPECT_FALSE(d.txtKatMat->isEnabled());
                    EXPECT_FALSE(d.chkKatKci->isEnabled());
                    EXPECT_FALSE(d.cmdProchazet[1]->isEnabled());
                    // Unticking also disables the materials browse button; OK then confirms with
                    // nothing chosen, so nothing is copied.
                    if (c.answer == Answer::Unticked) {
                        d.chkKatMat->click();
                        EXPECT_FALSE(d.cmdProchazet[0]->isEnabled());
                        d.cmdOK->click();
                    } else if (c.answer == Answer::Storno) {
                        d.cmdZrusit->click();
                    } else {
                        d.cmdOK->click();
                    }
                },
                QStringLiteral("frmImportCat"));
        kv::RunCatalogueTakeover();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Bytes(Target()) == Bytes(OldFile()), c.copied);
        // FirstStart reads "1" even after a refusal or a cancel; the second-start row shows that
        // with this value set no offer is made.
        EXPECT_EQ(FirstStart(), "1");
        if (!c.copied) { EXPECT_EQ(Bytes(Target()), "the current catalogue"); }
    }
}

// Calls the materials row's browse handler directly on a loaded dialog, first with a cancelled
// file dialog and then with a chosen file.
TEST_F(TakeoverTest, BrowsingChoosesAnotherFileOrKeepsThePath) {
    kv::frmImportCat& d = plat::Load<kv::frmImportCat>();
    d.txtKatMat->setText(OldFile());
    plat::test::ScriptFileDialogCancel();
    d.cmdProchazet_Click(0);
    EXPECT_EQ(d.txtKatMat->text(), OldFile());
    plat::test::ScriptOpenDialog(program_.path() + QStringLiteral("/jiny/katal32.mdb"));
    d.cmdProchazet_Click(0);
    EXPECT_EQ(d.txtKatMat->text(), program_.path() + QStringLiteral("/jiny/katal32.mdb"));
    // The last dialog opened at the current path, and its filter and title are compared with
    // resource strings, not with literal text.
    const auto& shown = plat::test::ShownFileDialogs().back();
    EXPECT_EQ(shown.filter, plat::LoadResString(15014));
    EXPECT_EQ(shown.initialDir, OldFile());
    EXPECT_EQ(shown.title, plat::LoadResString(15016));
}

// The target holds a marker text throughout, so any write to it shows up as changed content.
TEST_F(TakeoverTest, OnlyOurCatalogueIsTakenAndAFailedCopyKeepsTheOldFile) {
    kvtest::WriteBytes(Target(), "the current catalogue");
    // Not a catalogue of ours: a database of another table, and no database at all.
    const QString other = old_.path() + QStringLiteral("/katal32.mdb");
    // The first pass uses a valid database whose only table is not the catalogue's; the empty
    // string leaves that file as it was created, while the second pass overwrites it with plain
    // text.
    ASSERT_TRUE(plat::CreateDatabase(other, plat::TableSchema{QStringLiteral("jine"), QStringLiteral("id"),
                                                              {{QStringLiteral("nazev"), plat::ColumnDef::Text}}},
                                     {}));
    // Both kinds of file are refused with a message that begins with the same resource string, and
    // the target keeps its marker.
    for (const char* bytes : {"", "not a database"}) {
        if (*bytes) kvtest::WriteBytes(other, bytes);
        plat::test::ScriptMsgBox(plat::vbOK);
        EXPECT_FALSE(kv::TakeOverMaterialsCatalogue(other, program_.path()));
        EXPECT_TRUE(plat::test::ShownMessages().back().text.startsWith(plat::LoadResString(15019)));
        EXPECT_EQ(Bytes(Target()), "the current catalogue");
    }
    // Ours, but the copy fails after the temporary file was written.
    ASSERT_TRUE(kvtest::WriteCatalogue(other, kvtest::OwnMaterials()));
    plat::test::ScriptMsgBox(plat::vbOK);
    // The third argument replaces the write step: it writes the bytes through a SafeFileWriter but
    // then reports DiskFull, so the takeover fails after a temporary file already exists.
    const bool ok = kv::TakeOverMaterialsCatalogue(other, program_.path(), [](std::string_view path, std::string_view b) {
        plat::SafeFileWriter w;
        EXPECT_EQ(w.Open(path), plat::FileErrorKind::None);
        EXPECT_EQ(w.Write(b), plat::FileErrorKind::None);
        return plat::FileErrorKind::DiskFull;  // never committed
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(plat::test::ShownMessages().back().text, plat::LoadResString(15020));
    EXPECT_EQ(Bytes(Target()), "the current catalogue");
    // Only katal32.mdb remains in the program folder, hidden files included, so no temporary file
    // from the failed write is left behind.
    EXPECT_EQ(QDir(program_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left
    // And the same file copies when nothing fails.
    EXPECT_TRUE(kv::TakeOverMaterialsCatalogue(other, program_.path()));
    EXPECT_EQ(Bytes(Target()), Bytes(other));
}

// The previous version's catalogue is a file of the user's: a link to it is
// followed and the catalogue taken, while a named pipe under its name is no
// catalogue, refused at once (SQLite would wait in its opening).
TEST_F(TakeoverTest, ALinkToTheCatalogueIsTakenAndAPipeRefusedAtOnce) {
    kvtest::WriteBytes(Target(), "the current catalogue");
    QTemporaryDir elsewhere;
    ASSERT_TRUE(kvtest::WriteCatalogue(elsewhere.filePath("katal32.mdb"), kvtest::OwnMaterials()));
    // OldFile() becomes a symbolic link to a catalogue in a third folder, and the target must end
    // up with the bytes of the file it points to.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("katal32.mdb"), OldFile()));
    EXPECT_TRUE(kv::TakeOverMaterialsCatalogue(OldFile(), program_.path()));
    EXPECT_EQ(Bytes(Target()), Bytes(elsewhere.filePath("katal32.mdb")));

    kvtest::WriteBytes(Target(), "the current catalogue");
    ASSERT_TRUE(QFile::remove(OldFile()));
    // A named pipe takes the link's place under the same name; a reader that opens it blocks until
    // some writer appears.
    ASSERT_EQ(::mkfifo(OldFile().toStdString().c_str(), 0666), 0);
    plat::test::ScriptMsgBox(plat::vbOK);
    {
        // The guard's message names the failure if the takeover waits on the pipe instead of
        // refusing it.
        const kvtest::HangGuard guard(kvtest::kHangGuard, "the takeover waited on the pipe");
        EXPECT_FALSE(kv::TakeOverMaterialsCatalogue(OldFile(), program_.path()));
    }
    // The refusal text is the resource string, a CRLF, and then the path that was passed in.
    EXPECT_EQ(plat::test::ShownMessages().back().text, plat::LoadResString(15019) + "\r\n" + OldFile());
    EXPECT_EQ(Bytes(Target()), "the current catalogue");
}

// Registering the catalogues and unregistering them again leaves the program
// as without them: a later start offers no takeover and writes nothing.
TEST(CatalogueRegistration, UnregisteringLeavesNoHookBehind) {
    // Deletes the current settings file so that the first-start check below runs as it would on a
    // first start.
    QFile::remove(plat::SettingsFilePath(QString::fromLatin1(plat::kAppKey)));
    kv::RegisterCatalogues();
    EXPECT_TRUE(kv::CatalogueHooksSet());
    // Unregistering clears both the catalogue hooks and the detail catalogue hooks.
    kv::UnregisterCatalogues();
    EXPECT_FALSE(kv::CatalogueHooksSet());
    EXPECT_FALSE(kv::DetailCatalogueHooksSet());
    // With no hooks set, the first-start check writes no FirstStart value, so the default "absent"
    // comes back, and it shows no form.
    kv::RunFirstStartCheck();
    EXPECT_EQ(plat::GetSetting(QString::fromLatin1(plat::kAppKey), "Settings", "FirstStart", "absent"), "absent");
    EXPECT_TRUE(plat::test::ShownForms().isEmpty());
}

}  // namespace
