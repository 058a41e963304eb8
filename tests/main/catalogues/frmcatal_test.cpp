// The detail catalogue window and its dialogs offscreen, through their
// named controls and the seams; the shipped catalogue's generator.
#include "main/catalogues/frmcatal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include "common/files.h"
#include "common/texts.h"
#include "common/trn/scheme_model.h"
#include "main/catalogues/detail_index.h"
#include "main/catalogues/detail_task.h"
#include "main/catalogues/frmadddetail.h"
#include "main/catalogues/register.h"
#include "main/core/catalogue_hooks.h"
#include "main/core/frmjmenoulohy.h"
#include "main/core/maincommands.h"
#include "main/core/opentasks.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/core/taskwindow.h"
#include "main/panel/mdichildmerid.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/settings.h"
#include "platform/qt/test_seams.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/test_support.h"
#include "tools/detailgen/detail_seed.h"

using namespace kv;

namespace {

// One brick of concrete with a condition on each side: a detail whose
// files are made as the shipped ones are.
const char* const kBlockSeed =
    "detail BLOK\ncategory Bloky\ncomment Jeden blok\ntitle Blok\ngrid 3 3 3\n"
    "region Beton; 1.5; 20; 0 0.3 0 0.3 0 0.3\n"
    "condition -15; 0.04; 84; 20; 0 0 0 0.3 0 0.3\n"
    "condition 21; 0.13; 50; 10; 0.3 0.3 0 0.3 0 0.3\nend\n";
// The same brick twice as wide: another detail of the same name.
const char* const kWideBlockSeed =
    "detail BLOK\ncategory Bloky\ncomment Dva bloky\ntitle Blok\ngrid 3 3 3\n"
    "region Beton; 1.5; 20; 0 0.6 0 0.3 0 0.3\n"
    "condition -15; 0.04; 84; 20; 0 0 0 0.3 0 0.3\n"
    "condition 21; 0.13; 50; 10; 0.6 0.6 0 0.3 0 0.3\nend\n";

class DetailCatalogueWindow : public kvtest::KorvexTest {
protected:
    void SetUp() override {
        KorvexTest::SetUp();
        RegisterCatalogues();
        DetailCatDir = programDir() + QStringLiteral("/KAT");
        DataDir = dataDir();
    }
    void TearDown() override {
        plat::Unload<frmCatal>();
        QCoreApplication::processEvents();
        // The other tests of the program run without the catalogue windows.
        UnregisterCatalogues();
        KorvexTest::TearDown();
    }
    std::string Kat() const { return U8(DetailCatDir); }
    QString KatFile(const QString& name) const { return DetailCatDir + QLatin1Char('/') + name; }
    void SetIndex(std::vector<std::string> lines) {
        lines.push_back(kIndexEnd);
        ASSERT_EQ(plat::ReplaceFileAtomically(Kat() + "/Korvex.MKF", IndexBytes(lines)), plat::FileErrorKind::None);
    }
    // A category "Kat" of details D1 .. Dn (no files: their tiles show the cross).
    void Category(int n) {
        std::vector<std::string> lines = {"Kat"};
        for (int i = 1; i <= n; ++i) lines.insert(lines.end(), {"D" + std::to_string(i), "komentář " + std::to_string(i)});
        lines.insert(lines.end(), {kIndexStop, kIndexStop});
        SetIndex(lines);
    }
    // Otevřít detail with `task` typed as the task's name; the message that
    // follows is confirmed.
    void OpenDetailAs(const QString& task) {
        plat::test::ScriptModal([task](QWidget& form) {
            auto& d = static_cast<frmOpenDetail&>(form);
            d.txtJmeno->setText(task);
            d.cmdOK->click();
        }, "frmOpenDetail");
        plat::test::ScriptMsgBox(plat::vbOK);
        Window().cmdOtevrit->click();
    }
    // The block detail's files (or those of `seed`) under `name` in `dir`.
    static void Seed(const std::string& dir, const std::string& name, const char* seed = kBlockSeed) {
        std::vector<SeedDetail> details;
        std::string error;
        ASSERT_TRUE(ParseDetailSeed(seed, details, error)) << error;
        details[0].name = name;
        QTemporaryDir scratch;
        ASSERT_TRUE(WriteSeedCatalogue(details, scratch.path().toStdString(), error)) << error;
        QDir().mkpath(QString::fromStdString(dir));
        for (const char* ext : {".dt1", ".dt3", ".dt4", ".trn"})
            ASSERT_EQ(plat::CopyFileNoCase(scratch.path().toStdString() + "/" + name + ext, dir + "/" + name + ext),
                      plat::FileErrorKind::None);
    }
    static frmCatal& Window() { return plat::DefaultInstance<frmCatal>(); }
    static void Key(int tile, Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(Window().Picture1[size_t(tile)], &press);
    }
    static int ShownTiles() {
        int n = 0;
        for (QFrame* t : Window().SSPanel2) n += t->isHidden() ? 0 : 1;
        return n;
    }
    static QString LastMessage() {
        const auto& shown = plat::test::ShownMessages();
        return shown.empty() ? QString() : shown.back().text;
    }
};

TEST_F(DetailCatalogueWindow, TilesAndScrollBarByCategorySize) {
    for (int n : {8, 9}) {
        SCOPED_TRACE(n);
        plat::Unload<frmCatal>();
        Category(n);
        frmCatal& w = Window();
        EXPECT_EQ(ShownTiles(), 8);
        EXPECT_EQ(w.VScroll1->isEnabled(), n == 9);
        if (n == 9) { EXPECT_EQ(w.VScroll1->maximum(), 8); }
        EXPECT_EQ(w.CurrentDetail, 0);
        EXPECT_EQ(w.Label2->text(), "komentář 1");
        EXPECT_EQ(w.windowTitle(), "Katalog detailů : Kat");
        EXPECT_FALSE(w.Line1[0]->isHidden());  // D1 has no solver input: the cross
    }
}

TEST_F(DetailCatalogueWindow, PagerKeys) {
    struct Case {
        const char* what;
        int details;
        std::vector<std::pair<int, Qt::Key>> keys;  // (tile focused first, key); tile -1: the current one
        int focusFirst;
        int detail, tile;
        const char* firstShown;
    };
    const std::vector<Case> cases = {
        {"Right on the last of 3 tiles", 3, {{-1, Qt::Key_Right}}, 2, 2, 2, "D1"},
        {"End among 3", 3, {{-1, Qt::Key_End}}, 0, 2, 2, "D1"},
        {"Down on tile 7 shifts by one", 20, {{-1, Qt::Key_Down}}, 7, 8, 7, "D2"},
        {"arrows, Home and End", 20, {{-1, Qt::Key_Down}, {-1, Qt::Key_Left}, {-1, Qt::Key_Home},
                                                   {-1, Qt::Key_End}, {-1, Qt::Key_Up}}, 7, 18, 6, "D13"},
        {"Page Down on tile 0", 20, {{-1, Qt::Key_PageDown}}, 0, 4, 4, "D1"},
        {"Page Down on tile 7", 20, {{-1, Qt::Key_PageDown}}, 7, 11, 7, "D5"},
        {"Page Up near the start", 20, {{-1, Qt::Key_PageUp}}, 2, 0, 0, "D1"},
        {"End and Down on the last", 20, {{-1, Qt::Key_End}, {-1, Qt::Key_Down}}, 3, 19, 7, "D13"},
        {"Home after End", 20, {{-1, Qt::Key_End}, {-1, Qt::Key_Home}}, 5, 0, 0, "D1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::Unload<frmCatal>();
        Category(c.details);
        frmCatal& w = Window();
        w.FocusTile(c.focusFirst);
        for (const auto& [tile, key] : c.keys) Key(tile < 0 ? w.CurrentTile : tile, key);
        EXPECT_EQ(w.CurrentDetail, c.detail);
        EXPECT_EQ(w.CurrentTile, c.tile);
        EXPECT_EQ(w.Label1[0]->text(), c.firstShown);
        EXPECT_EQ(w.Label1[size_t(w.CurrentTile)]->text(), "D" + QString::number(c.detail + 1));
        EXPECT_EQ(w.Label2->text(), "komentář " + QString::number(c.detail + 1));
    }
}

TEST_F(DetailCatalogueWindow, DuplicateNamesRefuseTheCategory) {
    SetIndex({"Kat", "D1", "", " d1 ", "", kIndexStop, kIndexStop});
    plat::test::ScriptMsgBox(plat::vbOK);
    frmCatal& w = Window();
    EXPECT_EQ(LastMessage(), T(1908) + kCrLf + T(1909));
    EXPECT_EQ(ShownTiles(), 0);
    EXPECT_EQ(w.CurrentDetail, -1);
    EXPECT_FALSE(w.cmdOtevrit->isEnabled());
    const int beeps = plat::test::BeepCount();
    w.cmdOtevrit_Click();  // no selection: only a beep
    EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
}

TEST_F(DetailCatalogueWindow, RightsFromTheSettings) {
    Category(2);
    const struct {
        const char* value;
        bool allowed;
    } rows[] = {{nullptr, true}, {"false", false}, {" true ", true}, {"0", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value ? r.value : "(none)");
        if (r.value) Set(QString::fromLatin1(kDetailCatDirSection), QStringLiteral("Enabled"), QString::fromLatin1(r.value));
        plat::Unload<frmCatal>();
        frmCatal& w = Window();
        EXPECT_EQ(w.CatalogueReadOnly, !r.allowed);
        EXPECT_EQ(w.cmdPridat->isEnabled(), r.allowed);
        EXPECT_EQ(w.cmdVymazat->isEnabled(), r.allowed);
        EXPECT_TRUE(w.cmdOtevrit->isEnabled());
    }
}

TEST_F(DetailCatalogueWindow, DeletingDetails) {
    SetIndex({"A", "X", "", kIndexStop, kIndexStop});
    plat::test::ScriptMsgBox(plat::vbOK);
    Window().cmdVymazat->click();
    EXPECT_EQ(LastMessage(), T(1904) + kCrLf + T(1905));
    plat::Unload<frmCatal>();

    Seed(Kat(), "Y");
    SetIndex({"A", "X", "", kIndexStop, kIndexStop, "B", "Y", "", kIndexStop, kIndexStop});
    frmCatal& w = Window();
    w.lstKateg->setCurrentRow(1);
    EXPECT_EQ(w.Label1[0]->text(), "Y");
    plat::test::ScriptMsgBox(plat::vbYes);
    w.cmdVymazat->click();
    EXPECT_EQ(w.lstKateg->count(), 1);
    EXPECT_EQ(w.lstKateg->currentRow(), 0);
    EXPECT_EQ(w.windowTitle(), "Katalog detailů : A");
    EXPECT_EQ(w.Label1[0]->text(), "X");
    EXPECT_FALSE(QFile::exists(KatFile("Y.trn")));
    EXPECT_FALSE(QFile::exists(KatFile("Y.dt3")));
}

TEST_F(DetailCatalogueWindow, AddingTheDetailOfATask) {
    SetIndex({"A", "X", "", kIndexStop, kIndexStop});
    const std::string src = U8(dataDir()) + "/src";
    Seed(src, "uloha");
    plat::test::ScriptModal([&](QWidget& form) {
        auto& d = static_cast<frmAddDetail&>(form);
        EXPECT_EQ(d.cmbKateg->currentText(), "A");
        plat::test::ScriptMsgBox(plat::vbOK);
        d.cmdOK->click();  // no file yet
        d.txtCesta->setText(QString::fromStdString(src) + QStringLiteral("/ULOHA.TRN"));
        EXPECT_TRUE(d.PathValid);
        EXPECT_TRUE(d.Line1->isHidden());
        EXPECT_FALSE(d.Picture1->drawList().empty());
        d.cmbKateg->setEditText(QStringLiteral(" Nová "));
        d.txtNazev->setText(QStringLiteral("Blok2345678"));  // pasted: longer than a name may be
        d.txtPozn->setPlainText(QStringLiteral("jeden blok @#$STOP"));
        d.cmdOK->click();
        EXPECT_EQ(d.txtNazev->text(), "Blok2345");
    }, "frmAddDetail");
    frmCatal& w = Window();
    w.cmdPridat->click();
    EXPECT_EQ(plat::test::ShownMessages().front().text, T(1114));
    EXPECT_EQ(w.lstKateg->count(), 2);
    EXPECT_EQ(w.lstKateg->currentRow(), 1);
    EXPECT_EQ(w.Label1[0]->text(), "BLOK2345");
    EXPECT_EQ(w.Label2->text(), "jeden blok @#$STOP");
    EXPECT_TRUE(w.Line1[0]->isHidden());  // its preview is drawn
    for (const char* ext : {".dt1", ".dt3", ".dt4", ".trn"}) EXPECT_TRUE(QFile::exists(KatFile(QStringLiteral("Blok2345") + ext)));
}

TEST_F(DetailCatalogueWindow, NameCheckOfTheAddDialog) {
    SetIndex({"A", "PARAPET1", "", kIndexStop, kIndexStop});
    frmAddDetail& d = plat::DefaultInstance<frmAddDetail>();
    // Cut to 8 before the check: "parapet12" is "parapet1", which is taken.
    d.txtNazev->setText(QStringLiteral("parapet12"));
    plat::test::ScriptMsgBox(plat::vbOK);
    d.txtNazev_LostFocus();
    EXPECT_EQ(d.txtNazev->text(), "");
    EXPECT_EQ(LastMessage(), T(1118) + kCrLf + T(1119));
    // A name with a comma: the comma rule cuts it.
    d.txtNazev->setText(QStringLiteral("ab,cd"));
    plat::test::ScriptMsgBox(plat::vbOK);
    d.txtNazev_LostFocus();
    EXPECT_EQ(d.txtNazev->text(), "ab");
    EXPECT_EQ(plat::test::ShownMessages().back().title, T(167));
    // Refusals at OK, once the file is valid.
    Seed(U8(dataDir()), "u");
    d.txtCesta->setText(dataDir() + QStringLiteral("/u.trn"));
    d.cmbKateg->setEditText(QStringLiteral("A"));
    const struct {
        const char* name;
        const char* comment;
        int id;
    } rows[] = {{"a/b", "", kTextBadDetailName}, {"x", "a\nb", kTextLineBreak}, {"Parapet1", "", 1118}};
    for (const auto& r : rows) {
        d.txtNazev->setText(QString::fromUtf8(r.name));
        d.txtPozn->setPlainText(QString::fromUtf8(r.comment));
        plat::test::ScriptMsgBox(plat::vbOK);
        d.cmdOK->click();
        EXPECT_TRUE(LastMessage().startsWith(T(r.id))) << r.name;
        EXPECT_EQ(d.Pouzit->text(), "Text1");
    }
}

TEST_F(DetailCatalogueWindow, CurrentTaskNameKeepsTheFolders) {
    QDir(dataDir()).mkpath(QStringLiteral("Mixed"));
    const QString task = dataDir() + QStringLiteral("/Mixed/uloha.kvx");
    kvtest::WriteBytes(task, "@#$%^&*\r\n");
    main();
    ASSERT_TRUE(OpenTaskWindow(task, QStringLiteral("uloha"), dataDir() + QStringLiteral("/Mixed")));
    frmAddDetail& d = plat::DefaultInstance<frmAddDetail>();
    d.cmdAktJmeno->click();
    EXPECT_EQ(d.txtCesta->text(), dataDir() + QStringLiteral("/Mixed/ULOHA.TRN"));
    // The detail is made of the task's own input, reached through its
    // folder held, also once another folder stands under the folder's name.
    kvtest::WriteBytes(dataDir() + QStringLiteral("/Mixed/uloha.trn"), "own input");
    kvtest::WriteBytes(dataDir() + QStringLiteral("/other/uloha.trn"), "another's input");
    ASSERT_TRUE(QDir().rename(dataDir() + QStringLiteral("/Mixed"), dataDir() + QStringLiteral("/moved")));
    ASSERT_TRUE(QFile::link(dataDir() + QStringLiteral("/other"), dataDir() + QStringLiteral("/Mixed")));
    std::string bytes;
    EXPECT_EQ(plat::ReadWholeFile(U8(d.SourceTrn()), bytes), plat::FileErrorKind::None);
    EXPECT_EQ(bytes, "own input");
    // A path typed over it is the path typed.
    d.txtCesta->setText(dataDir() + QStringLiteral("/Mixed/ULOHA.TRN"));
    d.txtCesta->setText(dataDir() + QStringLiteral("/other/uloha.trn"));
    EXPECT_EQ(d.SourceTrn(), dataDir() + QStringLiteral("/other/uloha.trn"));
    QFile::remove(dataDir() + QStringLiteral("/Mixed"));
    ASSERT_TRUE(QDir().rename(dataDir() + QStringLiteral("/moved"), dataDir() + QStringLiteral("/Mixed")));
}

// A detail added from the open task, as the user does it: Katalogy ›
// Katalog detailů › Přidat detail, "Vložit jméno aktuální úlohy", OK. Another
// user renames the task's folder away and puts a folder of their own under
// its name, holding another detail of the task's name, after the name was
// put in or before the button was pressed: the preview shows the task's
// own input and the detail added is made of the task's own files.
TEST_F(DetailCatalogueWindow, TheCurrentTasksDetailIsMadeOfItsOwnFilesWhateverStandsUnderItsFolderName) {
    SetIndex({"A", "X", "", kIndexStop, kIndexStop});
    main();
    enum When { AfterTheNameIsPutIn, BeforeTheButtonIsPressed };
    const struct {
        const char* what;
        When swap;
        const char* detail;
    } cases[] = {
        {"swapped after the name is put in", AfterTheNameIsPutIn, "PO"},
        {"swapped before the button is pressed", BeforeTheButtonIsPressed, "PRED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dataDir() + QStringLiteral("/úlohy ") + QString::fromLatin1(c.detail);
        const QString moved = folder + QStringLiteral(" stará");
        const QString other = folder + QStringLiteral(" cizí");
        Seed(U8(folder), "blok");
        kvtest::WriteBytes(folder + QStringLiteral("/blok.kvx"), "@#$%^&*\r\n");
        Seed(U8(other), "blok", kWideBlockSeed);
        auto otherBefore = kvtest::FolderFiles(other);
        ASSERT_NE(kvtest::ReadBytes(other + QStringLiteral("/blok.trn")),
                  kvtest::ReadBytes(folder + QStringLiteral("/blok.trn")));
        ASSERT_NE(OpenExistingTaskFile(folder + QStringLiteral("/blok.kvx"), ExistingTaskOpening::Recent), nullptr);
        kv::MDIchildMerid* panel = panelOfSlot(1);
        ASSERT_NE(panel, nullptr);
        auto swap = [&] {
            ASSERT_TRUE(QDir().rename(folder, moved));
            ASSERT_TRUE(QDir().rename(other, folder));
        };

        trn::SchemeModel previewed;
        bool valid = false;
        plat::test::ScriptModal([](QWidget& form) {
            auto& w = static_cast<frmCatal&>(form);
            w.cmdPridat->click();
            w.cmdNavrat->click();
        }, "frmCatal");
        plat::test::ScriptModal([&](QWidget& form) {
            auto& d = static_cast<frmAddDetail&>(form);
            if (c.swap == BeforeTheButtonIsPressed) swap();
            d.cmdAktJmeno->click();
            EXPECT_EQ(d.txtCesta->text(), folder + QStringLiteral("/BLOK.TRN"));
            if (c.swap == AfterTheNameIsPutIn) swap();
            valid = d.PathValid;
            previewed = d.scheme;
            d.txtNazev->setText(QString::fromLatin1(c.detail));
            d.cmdOK->click();
        }, "frmAddDetail");
        panel->mnuKatalItem[0]->trigger();

        EXPECT_TRUE(plat::test::ShownMessages().empty()) << LastMessage().toStdString();
        EXPECT_TRUE(valid);
        EXPECT_EQ(previewed.nodeX, trn::LoadSchemeModel(U8(moved + QStringLiteral("/blok.trn"))).nodeX);
        for (const char* ext : {".trn", ".dt1", ".dt3", ".dt4"}) {
            const QString file = QStringLiteral("blok") + QString::fromLatin1(ext);
            const std::string added = kvtest::ReadBytes(KatFile(QString::fromLatin1(c.detail) + ext));
            const std::string own = kvtest::ReadBytes(moved + QLatin1Char('/') + file);
            EXPECT_TRUE(added == own) << "the detail's " << ext << " is "
                                      << (added == otherBefore[file] ? "the other folder's" : "not the task's own");
        }
        EXPECT_TRUE(kvtest::FolderFiles(folder) == otherBefore) << "the other folder was changed";

        // The task's folder back under its name, so that its window closes
        // as ever.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().rename(moved, folder));
        panel->mnuSouborItem[3]->trigger();
        EXPECT_EQ(panelOfSlot(1), nullptr);
    }
}

TEST_F(DetailCatalogueWindow, OpeningADetailAsATask) {
    Seed(Kat(), "BLOK");
    SetIndex({"Bloky", "blok ", "jeden", kIndexStop, kIndexStop});
    main();
    plat::test::ScriptModal([](QWidget& form) {
        auto& d = static_cast<frmOpenDetail&>(form);
        EXPECT_EQ(d.Label5->text(), "BLOK");
        EXPECT_TRUE(d.Line1->isHidden());
        EXPECT_FALSE(d.Picture1->drawList().empty());
        d.txtJmeno->setText(QStringLiteral("nova"));
        d.cmdOK->click();
    }, "frmOpenDetail");
    Window().cmdOtevrit->click();
    const QString stem = dataDir() + QStringLiteral("/nova.");
    EXPECT_EQ(kvtest::ReadBytes(stem + "kvx"), "@#$%^&*\r\n");
    for (const char* ext : {"dt1", "dt3", "dt4", "trn"})
        EXPECT_EQ(kvtest::ReadBytes(stem + ext), kvtest::ReadBytes(KatFile(QStringLiteral("BLOK.") + ext))) << ext;
    EXPECT_FALSE(QFile::exists(stem + "dt2"));
    ASSERT_TRUE(TaskWindowOfSlot(1));
    EXPECT_EQ(TaskWindowOfSlot(1)->caption(), stem + "kvx");
    EXPECT_FALSE(plat::IsLoaded<frmCatal>());
}

TEST_F(DetailCatalogueWindow, OpeningOverAnExistingTask) {
    Seed(Kat(), "BLOK");
    SetIndex({"Bloky", "BLOK", "", kIndexStop, kIndexStop});
    const QString stem = dataDir() + QStringLiteral("/stara.");
    for (const char* ext : {"kvx", "out", "csn", "tep", "bod", "MMV", "mmt", "DT2", "trf", "1.bmp"})
        kvtest::WriteBytes(stem + ext, "old");
    kvtest::WriteBytes(dataDir() + QStringLiteral("/stara_dt1.tst"), "backup");
    main();
    OpenDetailAs(QStringLiteral("stara"));
    EXPECT_EQ(plat::test::ShownMessages().back().text, T(1921) + "STARA" + T(1922) + kCrLf + T(65));
    EXPECT_EQ(kvtest::ReadBytes(stem + "kvx"), "@#$%^&*\r\n");
    for (const char* gone : {"out", "csn", "tep", "bod", "MMV", "mmt", "DT2", "trf"})
        EXPECT_FALSE(QFile::exists(stem + gone)) << gone;
    EXPECT_TRUE(QFile::exists(stem + "1.bmp"));  // not a file of the task's data
    EXPECT_TRUE(QFile::exists(dataDir() + QStringLiteral("/stara_dt1.tst")));
    EXPECT_EQ(kvtest::ReadBytes(stem + "trn"), kvtest::ReadBytes(KatFile("BLOK.trn")));
}

// The folder a detail becomes a task in is held before the question
// whether to replace the task there. Another user who may write the shared
// folder's parent renames it away while the question stands and puts a
// link to a folder of someone else's, holding a task of that name, under
// its name: nothing is written or removed there nor in the user's own
// folder, the folder is named, and no task opens.
// The folder typed in another letter case than the disk has it is held all
// the same.
TEST_F(DetailCatalogueWindow, AFolderSwappedWhileTheReplaceQuestionStandsIsNamedAndKeepsEveryFile) {
    Seed(Kat(), "BLOK");
    SetIndex({"Bloky", "BLOK", "", kIndexStop, kIndexStop});
    const QString shared = dataDir() + QStringLiteral("/sdílená");
    const QString moved = dataDir() + QStringLiteral("/přesunutá");
    const QString other = dataDir() + QStringLiteral("/cizí");
    main();
    for (const QString& typed : {shared, dataDir() + QStringLiteral("/SDÍLENÁ")}) {
        SCOPED_TRACE(typed.toStdString());
        for (const QString& dir : {shared, moved, other}) QDir(dir).removeRecursively();
        QFile::remove(shared);
        plat::test::Reset();
        for (const char* ext : {"kvx", "out", "csn", "tep", "bod"}) {
            kvtest::WriteBytes(shared + "/stara." + ext, std::string("vlastní ") + ext);
            kvtest::WriteBytes(other + "/stara." + ext, std::string("cizí ") + ext);
        }
        const auto own = kvtest::FolderFiles(shared);
        const auto others = kvtest::FolderFiles(other);
        plat::test::ScriptModal([&](QWidget& form) {
            auto& d = static_cast<frmOpenDetail&>(form);
            d.lblDirDat->setText(typed);
            d.txtJmeno->setText(QStringLiteral("stara"));
            d.cmdOK->click();
        }, "frmOpenDetail");
        plat::test::ScriptMsgBox(plat::vbOK, [&] {
            ASSERT_TRUE(QDir().rename(shared, moved));
            ASSERT_TRUE(QFile::link(other, shared));
        });
        plat::test::ScriptMsgBox(plat::vbOK);
        Window().cmdOtevrit->click();
        ASSERT_EQ(plat::test::ShownMessages().size(), 2u);
        EXPECT_EQ(plat::test::ShownMessages()[0].text, T(1921) + "STARA" + T(1922) + kCrLf + T(65));
        EXPECT_EQ(plat::test::ShownMessages()[1].text,
                  T(66) + kCrLf + kCrLf + T(kTaskFolderElsewhereText).arg(shared) + kCrLf);
        EXPECT_EQ(kvtest::FolderFiles(other), others);
        EXPECT_EQ(kvtest::FolderFiles(moved), own);
        EXPECT_EQ(TaskWindowOfSlot(1), nullptr);
    }
}

TEST_F(DetailCatalogueWindow, TaskOpenInAPanelIsNotReplaced) {
    Seed(Kat(), "BLOK");
    SetIndex({"Bloky", "BLOK", "", kIndexStop, kIndexStop});
    const QString stem = dataDir() + QStringLiteral("/stara.");
    kvtest::WriteBytes(stem + "kvx", "@#$%^&*\r\n");
    kvtest::WriteBytes(stem + "out", "old");
    main();
    ASSERT_TRUE(OpenTaskWindow(stem + "KVX", QStringLiteral("stara"), dataDir()));
    OpenDetailAs(QStringLiteral("Stara"));
    EXPECT_EQ(LastMessage(), T(1921) + "STARA" + T(kTextTaskOpen));
    EXPECT_EQ(kvtest::ReadBytes(stem + "out"), "old");
    EXPECT_FALSE(QFile::exists(stem + "trn"));
    EXPECT_TRUE(plat::IsLoaded<frmCatal>());
}

// A detail opened as a task under a name whose files have case twins
// (stara.* beside STARA.*, two tasks): no name tells which files the detail
// would replace. Refused, naming both files; nothing changes.
TEST_F(DetailCatalogueWindow, OpeningOverATaskWithCaseTwinsIsRefused) {
    Seed(Kat(), "BLOK");
    SetIndex({"Bloky", "BLOK", "", kIndexStop, kIndexStop});
    for (const char* f : {"stara.kvx", "stara.out", "STARA.KVX", "STARA.tep"})
        kvtest::WriteBytes(dataDir() + "/" + f, f);
    const auto before = kvtest::FolderFiles(dataDir());
    main();
    OpenDetailAs(QStringLiteral("stara"));
    EXPECT_EQ(LastMessage(), T(66) + kCrLf + kCrLf +
                                 T(kv::kCaseTwinsTextMain).arg(dataDir(), "STARA.KVX", "stara.kvx") + kCrLf);
    EXPECT_EQ(kvtest::FolderFiles(dataDir()), before);
    EXPECT_EQ(TaskWindowOfSlot(1), nullptr);
}

// A detail opened as a task into a data directory whose name fits two
// folders, none spelled so (Data and data, the directory saying DATA): no
// name tells where the task would go. Refused, naming both; nothing is
// written anywhere.
TEST_F(DetailCatalogueWindow, OpeningIntoAFolderNameThatFitsTwoFoldersIsRefused) {
    Seed(Kat(), "BLOK");
    SetIndex({"Bloky", "BLOK", "", kIndexStop, kIndexStop});
    const QString parent = programDir() + "/Projekty";
    kvtest::WriteBytes(parent + "/Data/stara.kvx", "stara.kvx");
    kvtest::WriteBytes(parent + "/data/stara.kvx", "stara.kvx");
    const auto before = kvtest::FolderTree(parent);
    main();
    DataDir = parent + "/DATA";
    OpenDetailAs(QStringLiteral("nova"));
    EXPECT_EQ(LastMessage(), T(66) + kCrLf + kCrLf +
                                 T(kv::kAmbiguousNameTextMain).arg(parent, "Data", "data", parent + "/DATA/nova.kvx") +
                                 kCrLf);
    EXPECT_EQ(kvtest::FolderTree(parent), before);
    EXPECT_TRUE(kvtest::FolderFiles(dataDir()).empty());
    EXPECT_EQ(TaskWindowOfSlot(1), nullptr);
}

TEST_F(DetailCatalogueWindow, AFailedCopyLeavesNoTask) {
    Seed(Kat(), "BLOK");
    DetailFiles files;
    EXPECT_EQ(ReadDetailFiles(Kat(), "NIC", files), plat::FileErrorKind::FileNotFound);
    EXPECT_EQ(ReadDetailFiles(Kat(), "../KAT/BLOK", files), plat::FileErrorKind::BadFileName);
    ASSERT_EQ(ReadDetailFiles(Kat(), "blok", files), plat::FileErrorKind::None);
    EXPECT_EQ(files.files.size(), 4u);  // no axis file: none is asked for
    // A folder where the region file must go: the writing fails half way.
    const QString stem = dataDir() + QStringLiteral("/pad.");
    QDir().mkpath(stem + "dt3");
    plat::FileErrorKind error = plat::FileErrorKind::None;
    EXPECT_EQ(WriteTaskFromDetail(U8(stem + "kvx"), files, &error), DetailTaskResult::FilesFailed);
    EXPECT_NE(error, plat::FileErrorKind::None);
    for (const char* ext : {"kvx", "dt1", "dt4", "trn"}) EXPECT_FALSE(QFile::exists(stem + ext)) << ext;
    // With an axis file in the catalogue it travels along.
    kvtest::WriteBytes(KatFile("BLOK.DT2"), "axes");
    ASSERT_EQ(ReadDetailFiles(Kat(), "BLOK", files), plat::FileErrorKind::None);
    EXPECT_EQ(WriteTaskFromDetail(U8(dataDir() + "/s2.kvx"), files), DetailTaskResult::Written);
    EXPECT_EQ(kvtest::ReadBytes(dataDir() + "/s2.dt2"), "axes");
}

TEST_F(DetailCatalogueWindow, CataloguesMenuShowsTheWindow) {
    Category(3);
    plat::test::ScriptModal([](QWidget& form) {
        auto& w = static_cast<frmCatal&>(form);
        EXPECT_EQ(w.lstKateg->count(), 1);
        EXPECT_EQ(w.Label1[2]->text(), "D3");
        w.cmdNavrat->click();
    }, "frmCatal");
    CatalogueItemClick(0);
    EXPECT_FALSE(plat::IsLoaded<frmCatal>());
    // An index without categories is reported while loading; the window
    // closes before it is shown (no modal script is used).
    SetIndex({});
    plat::test::ScriptMsgBox(plat::vbOK);
    CatalogueItemClick(0);
    EXPECT_EQ(LastMessage(), T(1903) + kCrLf + T(1042));
    EXPECT_FALSE(plat::IsLoaded<frmCatal>());
}

// The detail catalogue's index is a catalogue file of the user's, which a
// link may stand for (a catalogue kept elsewhere): read through it as ever.
TEST_F(DetailCatalogueWindow, AnIndexReachedThroughALinkOpens) {
    Category(2);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::rename(KatFile("Korvex.MKF"), elsewhere.filePath("Korvex.MKF")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("Korvex.MKF"), KatFile("Korvex.MKF")));
    int tiles = -1;
    plat::test::ScriptModal([&](QWidget& form) {
        tiles = ShownTiles();
        static_cast<frmCatal&>(form).cmdNavrat->click();
    }, "frmCatal");
    CatalogueItemClick(0);
    EXPECT_EQ(tiles, 2);
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

TEST(ShippedDetails, GeneratedOnceIntoAnEmptyFolder) {
    QTemporaryDir kat;
    const std::string dir = kat.path().toStdString();
    const std::string source = U8(kvtest::SourceDir()) + "/resources/details/details.txt";
    std::string error;
    ASSERT_EQ(GenerateDetailCatalogue(source, dir, error), 0) << error;
    const CategoryListRead list = ReadCategoryList(dir + "/Korvex.MKF");
    ASSERT_TRUE(list.ok());
    EXPECT_GE(list.categories.size(), 4u);
    int details = 0;
    for (size_t k = 0; k < list.categories.size(); ++k) {
        const CategoryRead c = ReadCategory(dir + "/Korvex.MKF", int(k));
        ASSERT_FALSE(c.failed()) << list.categories[k];
        for (const std::string& name : c.names) {
            ++details;
            const trn::SchemeModel m = trn::LoadSchemeModel(*DetailFilePath(dir, name, ".trn"));
            EXPECT_TRUE(m.loaded()) << name;
            for (const char* ext : {".dt1", ".dt3", ".dt4"}) EXPECT_TRUE(plat::FileExistsNoCase(dir + "/" + name + ext));
        }
    }
    EXPECT_EQ(details, 5);
    // A folder with an index is the user's: left alone.
    kvtest::WriteBytes(kat.path() + "/Korvex.MKF", "mine");
    ASSERT_EQ(GenerateDetailCatalogue(source, dir, error), 0);
    EXPECT_EQ(kvtest::ReadBytes(kat.path() + "/Korvex.MKF"), "mine");
}

}  // namespace
