// Editing a task's data from the panel: the task description form, the
// backup and comparison of the header, stale results, the tree's editors.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <chrono>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "main/input/frmfilebox1.h"
#include "main/task/records.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"

using kv::frmFileBox1;
using kvtest::InputFormTest;

namespace {

const char* const kResults[] = {"out", "csn", "tep", "bod"};

}  // namespace

class EditDataTest : public InputFormTest {
protected:
    void WriteResults() {
        for (const char* ext : kResults) kvtest::WriteBytes(stem() + ext, "x");
    }
    int ResultsLeft() const {
        int n = 0;
        for (const char* ext : kResults) n += plat::FileExistsNoCase(stem().toStdString() + ext);
        return n;
    }
    void WriteHeader() {
        // As the form writes it: every text blank-padded.
        kv::RecDT1 h;
        h.SetTaskName("Roh");
        h.SetOrder("");
        h.SetAuthor("Novák");
        h.SetDate("1.2.2024");
        h.SetVariant("");
        h.SetMinAxesX(3);
        h.SetMinAxesY(3);
        h.SetMinAxesZ(3);
        h.SetMaxUnknowns(81);
        ASSERT_TRUE(kv::WriteRecords(stem().toStdString() + "DT1", std::vector<kv::RecDT1>{h}));
    }
    bool BackupLeft() const { return plat::FileExistsNoCase(dataDir().toStdString() + "/roh_dt1.tst"); }
    // The user's pass through the form: `act` on the shown form, then closing
    // it (no regions yet: the question is answered Yes).
    void ScriptPass(std::function<void(frmFileBox1&)> act) {
        plat::test::ScriptModal([act](QWidget& w) {
            auto& f = static_cast<frmFileBox1&>(w);
            if (act) act(f);
            plat::test::ScriptMsgBox(plat::vbYes);
            f.mnuKonec->trigger();
        }, "frmFileBox1");
    }
};

TEST_F(EditDataTest, StaleResultsGoOnlyWhenTheOptionIsOnAndTheDataChanged) {
    kv::SetInputEditorOpener(kv::InputEditor::MonthlyClimate,
                             [this] { kvtest::WriteBytes(stem() + "MMV", std::string(388, '\3')); });
    struct Case { const char* what; int16_t option; bool header; bool editHeader; bool monthly; int left; };
    const Case cases[] = {
        {"option on, nothing changed", -1, true, false, false, 4},
        {"option on, only the monthly climate changed", -1, true, false, true, 0},
        {"option on, the header changed", -1, true, true, false, 0},
        {"option off, the header changed", 0, true, true, true, 4},
        {"option on, a new task without a header, unchanged", -1, false, false, false, 4},
        {"option on, a new task without a header, monthly climate changed", -1, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(stem() + "DT1");
        kvtest::WriteBytes(stem() + "MMV", std::string(388, '\0'));
        if (c.header) WriteHeader();
        WriteResults();
        kv::AutoDeleteResults = c.option;
        kv::DataChanged = -1;  // each pass starts afresh
        bool backupDuringPass = false;
        ScriptPass([&](frmFileBox1& f) {
            backupDuringPass = BackupLeft();
            if (c.editHeader) f.txtString[0]->setText("Kout");
            if (c.monthly) f.cmdMesice->click();
        });
        panel->imgData->click();
        EXPECT_EQ(backupDuringPass, c.option != 0 && c.header);
        EXPECT_FALSE(BackupLeft());
        EXPECT_EQ(ResultsLeft(), c.left);
        EXPECT_EQ(kv::DataChanged != 0, c.option != 0 && c.left == 0);
        EXPECT_EQ(plat::FileLengthNoCase(stem().toStdString() + "DT1"), 226);
        EXPECT_FALSE(plat::IsLoaded<frmFileBox1>());
    }
}

// The header's backup lies beside the task, in a folder others may read and
// write: made anew by the program alone, never through what stood under its
// name, and never wider than the header it copies.
TEST_F(EditDataTest, TheHeadersBackupIsMadeAnewNeverWiderThanTheHeader) {
    const QString backup = dataDir() + "/roh_dt1.tst";
    const QString other = programDir() + "/data.bin";
    const std::string otherBytes = "Another file of this user's, mode 600.";
    struct Case { const char* what; std::function<void()> put; };
    const Case cases[] = {
        {"nothing under the backup's name", [] {}},
        {"a stale backup", [&] { kvtest::WriteBytes(backup, "stale"); }},
        {"a link to another file under the backup's name", [&] { QFile::link(other, backup); }},
        {"a named pipe under the backup's name", [&] { ::mkfifo(backup.toStdString().c_str(), 0666); }},
    };
    kv::AutoDeleteResults = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteHeader();
        ASSERT_TRUE(QFile::setPermissions(stem() + "DT1", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const std::string header = kvtest::ReadBytes(stem() + "DT1");
        kvtest::WriteBytes(other, otherBytes);
        c.put();
        struct stat made {};
        std::string copied;
        ScriptPass([&](frmFileBox1&) {
            ASSERT_EQ(::lstat(backup.toStdString().c_str(), &made), 0);
            copied = kvtest::ReadBytes(backup);
        });
        {
            const kvtest::HangGuard guard(kvtest::kHangGuard, "the header's backup waited on its name");
            panel->imgData->click();
        }
        EXPECT_TRUE(S_ISREG(made.st_mode));
        EXPECT_EQ(made.st_mode & 07777, 0600u) << std::oct << (made.st_mode & 07777);
        EXPECT_TRUE(copied == header);
        EXPECT_EQ(kvtest::ReadBytes(other), otherBytes);
        EXPECT_FALSE(BackupLeft());
    }
}

// The header file that cannot be opened or made ends the command with a
// word, whichever way the editor is asked for, and no file changes: the
// file-error box of its kind, else that the file cannot be opened; the task's folder
// removed, renamed or unmounted while the panel is open is named. A folder
// that stands without the header still opens the form, which makes it. What
// another user may put under the header's name in a folder open to everyone
// (a link to a file of this user's, a named pipe) is no header: refused at
// once, naming it, and nothing it leads to is shown, copied or written.
TEST_F(EditDataTest, HeaderThatCannotBeOpenedEndsTheCommandSayingWhy) {
    const QString folder = dataDir();
    const QString moved = programDir() + "/DAT stará";
    // Named: "what stands under the header's name is no file".
    const QString noFile = "S úlohou nelze pracovat!\r\n\r\nPříčina: pod jménem souboru úlohy není obyčejný soubor, "
                           "ale složka, symbolický odkaz, pojmenovaná roura nebo zařízení; program jej neotevře, "
                           "nečte ani nepřepíše:\r\n" + folder + "/roh.DT1\r\n";
    const QString folderGone =
        "S úlohou nelze pracovat!\r\n\r\nPříčina: složka úlohy již neexistuje (byla odstraněna nebo "
        "přejmenována, nebo byl odpojen její disk):\r\n" + folder + "\r\n";
    // The tree's leaf of the region, as the tree keys it.
    auto regionLeaf = [this] {
        panel->TreeView1->clear();
        auto* group = new QTreeWidgetItem(panel->TreeView1, QStringList{"Oblasti"});
        group->setData(0, kv::kTreeKeyRole, QStringLiteral("OO"));
        auto* region = new QTreeWidgetItem(group, QStringList{"Beton"});
        region->setData(0, kv::kTreeKeyRole, QStringLiteral("OO1"));
        panel->TreeView1->setCurrentItem(region);
        panel->TreeView1_DblClick();
    };
    struct Way { const char* what; std::function<void()> ask; };
    const Way ways[] = {
        {"the panel's button", [this] { panel->imgData->click(); }},
        {"the data menu", [this] { panel->mnuDataItem[2]->trigger(); }},
        {"a region of the tree", regionLeaf},
    };
    struct Case { const char* what; std::function<void()> change; QString message; };
    const Case cases[] = {
        {"the folder stands without the header", [] {}, QString()},
        {"a folder under the header's name", [this] { QDir().mkpath(stem() + "DT1"); }, noFile},
        {"a header that links to itself", [this] { QFile::link(stem() + "DT1", stem() + "DT1"); }, noFile},
        {"a link to another file under the header's name",
         [&] {
             kvtest::WriteBytes(programDir() + "/data.bin", "Root's own secret bytes, 600 in a 700 folder.");
             QFile::link(programDir() + "/data.bin", stem() + "DT1");
         },
         noFile},
        {"a named pipe under the header's name", [this] { ::mkfifo((stem() + "DT1").toStdString().c_str(), 0666); },
         noFile},
        {"the task's folder removed", [&] { QDir(folder).removeRecursively(); }, folderGone},
        {"the task's folder renamed", [&] { QDir().rename(folder, moved); }, folderGone},
    };
    kv::AutoDeleteResults = -1;
    kv::SetInputEditorOpener(kv::InputEditor::Regions,
                             [] { kv::InputEditorUnloading(kv::InputEditor::Regions); });
    // A task is the folder it was opened in: each case opens it anew in a
    // folder made anew. The panel before closes without writing its task
    // file anywhere, for its folder has gone; it says so.
    auto closePanel = [&] { CloseWhereTheFolderWent(panel, folder); };
    for (const Way& w : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.what) + ", " + c.what);
            QDir(folder).removeRecursively();
            QDir(moved).removeRecursively();
            closePanel();
            QDir().mkpath(folder);
            kvtest::WriteBytes(taskPath(), "@#$%^&*\r\n");
            panel = dynamic_cast<kv::MDIchildMerid*>(
                kv::OpenExistingTaskFile(taskPath(), kv::ExistingTaskOpening::Recent));
            ASSERT_NE(panel, nullptr);
            WriteResults();
            c.change();
            const QString left = QFileInfo::exists(moved) ? moved : folder;
            auto results = [&] {
                int n = 0;
                for (const char* ext : kResults) n += QFileInfo::exists(left + "/roh." + ext);
                return n;
            };
            const int resultsBefore = results();
            const size_t shownMessages = plat::test::ShownMessages().size();
            const qsizetype shownForms = plat::test::ShownForms().size();
            if (c.message.isEmpty()) {
                // No data yet: the form is closed with them as they are.
                plat::test::ScriptMsgBox(plat::vbYes);
                plat::test::ScriptModal([](QWidget& form) {
                    for (int k = 0; k < 50 && form.isVisible(); ++k) QCoreApplication::processEvents();
                    if (form.isVisible()) static_cast<frmFileBox1&>(form).mnuKonec->trigger();
                }, "frmFileBox1");
            } else {
                plat::test::ScriptMsgBox(plat::vbOK);
            }
            {
                const kvtest::HangGuard guard(kvtest::kHangGuard, "the data editor waited on the header");
                w.ask();
            }
            EXPECT_FALSE(plat::IsLoaded<frmFileBox1>());
            EXPECT_EQ(results(), resultsBefore);
            EXPECT_FALSE(QFileInfo::exists(left + "/roh_dt1.tst"));
            if (c.message.isEmpty()) {
                EXPECT_EQ(plat::test::ShownForms().size(), shownForms + 1);
                continue;
            }
            EXPECT_EQ(plat::test::ShownForms().size(), shownForms);
            ASSERT_EQ(plat::test::ShownMessages().size(), shownMessages + 1);
            EXPECT_EQ(plat::test::ShownMessages().back().text, c.message);
            EXPECT_EQ(plat::test::ShownMessages().back().title, "Pozor");
        }
    }
    EXPECT_EQ(kvtest::ReadBytes(programDir() + "/data.bin"), "Root's own secret bytes, 600 in a 700 folder.");
    QDir(moved).removeRecursively();
    closePanel();
    QDir().mkpath(folder);
}

TEST_F(EditDataTest, TreeLeavesOfRegionsAndConditionsOpenTheirTablesAtOnce) {
    int regions = 0, conditions = 0;
    kv::SetInputEditorOpener(kv::InputEditor::Regions, [&] {
        ++regions;
        kv::InputEditorUnloading(kv::InputEditor::Regions);
    });
    kv::SetInputEditorOpener(kv::InputEditor::Conditions, [&] {
        ++conditions;
        kv::InputEditorUnloading(kv::InputEditor::Conditions);
    });
    // The tree as FillOverviewTree keys it; the refresh after a pass rebuilds it.
    auto node = [this](const QString& key) {
        panel->TreeView1->clear();
        auto* group = new QTreeWidgetItem(panel->TreeView1, QStringList{"Oblasti"});
        group->setData(0, kv::kTreeKeyRole, QStringLiteral("OO"));
        auto* region = new QTreeWidgetItem(group, QStringList{"Beton"});
        region->setData(0, kv::kTreeKeyRole, QStringLiteral("OO1"));
        for (const char* k : {"PP1", "oo1"}) {  // keys compare with case
            auto* leaf = new QTreeWidgetItem(panel->TreeView1, QStringList{QString::fromLatin1(k)});
            leaf->setData(0, kv::kTreeKeyRole, QString::fromLatin1(k));
        }
        for (QTreeWidgetItemIterator it(panel->TreeView1); *it; ++it)
            if ((*it)->data(0, kv::kTreeKeyRole).toString() == key) panel->TreeView1->setCurrentItem(*it);
    };
    for (const char* key : {"OO", "oo1"}) {  // a category node; a leaf of neither kind
        node(QString::fromLatin1(key));
        panel->TreeView1_DblClick();
    }
    EXPECT_TRUE(plat::test::ShownForms().isEmpty());

    auto waitForClose = [](QWidget& w) {
        for (int k = 0; k < 50 && w.isVisible(); ++k) QCoreApplication::processEvents();
    };
    for (const char* key : {"OO1", "PP1"}) {
        node(QString::fromLatin1(key));
        plat::test::ScriptMsgBox(plat::vbYes);  // no data: end anyway
        plat::test::ScriptModal(waitForClose, "frmFileBox1");
        panel->TreeView1_DblClick();
        EXPECT_FALSE(plat::IsLoaded<frmFileBox1>());
    }
    EXPECT_EQ(regions, 1);
    EXPECT_EQ(conditions, 1);
}
