// A record file that is not a whole number of records is never written:
// whichever way the user opens its editor, the message names the file, its
// length and the record length, the editor does not open, and the file, the
// task's results and the editors' backups stay as they were.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "main/input/frmfilebox1.h"
#include "main/input/register_editors.h"
#include "main/panel/frmtypvyp.h"
#include "main/task/records.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"
#include "tests/main/panel/solver_input_fixture.h"

namespace damagedrecords_test {

using kv::frmFileBox1;

// How the user reaches the editor of the damaged file.
enum class Opener {
    DataButton,        // the panel's "Číselný vstup dat": the header itself
    RegionsButton,     // the description form's regions button
    ConditionsButton,  // its conditions button
    MonthlyButton,     // its monthly-climate button
    RegionLeaf,        // a double click on a region of the panel's tree
    ConditionLeaf,     // on a boundary condition of the tree
    AxisSpacing,       // the description form asked to open the axis spacing
    CalcTypeDialog,    // "Zadání měsíčních hodnot" of the calculation-type dialog
};

struct DamageCase {
    const char* what;
    Opener opener;
    const char* ext;
    int length;
    int recordLength;
    const char* editorForm;
};

const DamageCase kDamageCases[] = {
    {"header shorter than its record", Opener::DataButton, "DT1", 100, 226, "frmFileBox1"},
    {"header with a part record behind it", Opener::DataButton, "DT1", 226 + 100, 226, "frmFileBox1"},
    {"regions shorter than a page", Opener::RegionsButton, "DT3", 1000, 7640, "frmFileBox3"},
    {"regions with a cut second page", Opener::RegionsButton, "DT3", 7640 + 1000, 7640, "frmFileBox3"},
    {"regions from the tree", Opener::RegionLeaf, "DT3", 1000, 7640, "frmFileBox3"},
    {"conditions shorter than a page", Opener::ConditionsButton, "DT4", 1000, 1080, "frmFileBox4"},
    {"conditions with a cut second page", Opener::ConditionsButton, "DT4", 1080 + 500, 1080, "frmFileBox4"},
    {"conditions from the tree", Opener::ConditionLeaf, "DT4", 1000, 1080, "frmFileBox4"},
    {"monthly climate shorter than its record", Opener::MonthlyButton, "MMV", 100, 388, "frmFileboxMMV"},
    {"monthly climate with a part record", Opener::MonthlyButton, "MMV", 388 + 100, 388, "frmFileboxMMV"},
    {"monthly climate from the calculation type", Opener::CalcTypeDialog, "MMV", 100, 388, "frmFileboxMMV"},
    {"axis spacing shorter than its record", Opener::AxisSpacing, "DT2", 100, 240, "frmFileBox2"},
};

// Bytes no editor would write: any rewrite shows.
std::string DamagedBytes(int length) {
    std::string s(size_t(length), '\0');
    for (int i = 0; i < length; ++i) s[size_t(i)] = char(1 + (i * 7) % 251);
    return s;
}

const char* const kDamageResults[] = {"out", "csn", "tep", "bod"};

}  // namespace damagedrecords_test

using namespace damagedrecords_test;

class DamagedRecordsTest : public kvtest::InputFormTest {
protected:
    std::string File(const char* ext) const { return stem().toStdString() + ext; }

    // A task with its header and solver input (with its region section) and
    // results, but no regions or conditions yet: closing the description
    // form asks whether to end without them (answered Yes).
    void WriteTask() {
        for (const char* ext : {"DT1", "DT2", "DT3", "DT4", "MMV", "MMT", "trn"}) QFile::remove(stem() + ext);
        kv::RecDT1 h;  // as the description form writes it back
        for (auto set : {&kv::RecDT1::SetTaskName, &kv::RecDT1::SetOrder, &kv::RecDT1::SetAuthor,
                         &kv::RecDT1::SetDate, &kv::RecDT1::SetVariant})
            (h.*set)("Roh");
        for (auto set : {&kv::RecDT1::SetMinAxesX, &kv::RecDT1::SetMinAxesY, &kv::RecDT1::SetMinAxesZ}) (h.*set)(3);
        h.SetMaxUnknowns(81);
        ASSERT_TRUE(kv::WriteRecords(File("DT1"), std::vector<kv::RecDT1>{h}));
        using namespace solverinput_fixture;
        kvtest::WriteBytes(stem() + "trn", CalcStartTrn({}) + RegionSection(1));
        for (const char* ext : kDamageResults) kvtest::WriteBytes(stem() + ext, "x");
    }

    // A double click on the tree's leaf of the key, as the user gives it.
    void DoubleClickLeaf(const QString& key) {
        panel->FillOverviewTree(true, false);
        QTreeWidget* tree = panel->TreeView1;
        tree->expandAll();
        QTreeWidgetItem* leaf = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, kv::kTreeKeyRole).toString() == key) leaf = *it;
        ASSERT_NE(leaf, nullptr) << key.toStdString();
        tree->scrollToItem(leaf);
        const QPoint at = tree->visualItemRect(leaf).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // The description form as the panel's data button shows it: `act`
    // plays the user, then the form is closed with its own command.
    void ThroughDescriptionForm(std::function<void(frmFileBox1&)> act) {
        plat::test::ScriptModal([act](QWidget& w) {
            auto& f = static_cast<frmFileBox1&>(w);
            act(f);
            plat::test::ScriptMsgBox(plat::vbYes);  // end without regions
            f.mnuKonec->trigger();
        }, "frmFileBox1");
        panel->imgData->click();
    }
    // The description form opened by request closes itself once the
    // editor has unloaded.
    static void ClosesItself() {
        plat::test::ScriptModal([](QWidget& w) {
            plat::test::ScriptMsgBox(plat::vbYes);  // end without regions
            for (int k = 0; k < 50 && w.isVisible(); ++k) QCoreApplication::processEvents();
        }, "frmFileBox1");
    }
};

TEST_F(DamagedRecordsTest, EveryOpenerRefusesAFileThatIsNoWholeNumberOfRecordsAndKeepsIt) {
    kv::RegisterInputEditors();
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.what);
        WriteTask();
        const std::string damaged = DamagedBytes(c.length);
        kvtest::WriteBytes(stem() + c.ext, damaged);
        kv::AutoDeleteResults = -1;
        kv::DataChanged = 0;
        const size_t messagesBefore = plat::test::ShownMessages().size();
        const QStringList formsBefore = plat::test::ShownForms();

        plat::test::ScriptMsgBox(plat::vbOK);  // the damage, read
        switch (c.opener) {
        case Opener::DataButton:
            panel->imgData->click();
            break;
        case Opener::RegionsButton:
            ThroughDescriptionForm([](frmFileBox1& f) { f.cmdOblasti->click(); });
            break;
        case Opener::ConditionsButton:
            ThroughDescriptionForm([](frmFileBox1& f) { f.cmdPodminky->click(); });
            break;
        case Opener::MonthlyButton:
            ThroughDescriptionForm([](frmFileBox1& f) { f.cmdMesice->click(); });
            break;
        case Opener::RegionLeaf:
        case Opener::ConditionLeaf:
            ClosesItself();
            DoubleClickLeaf(c.opener == Opener::RegionLeaf ? QStringLiteral("OO0") : QStringLiteral("PP1"));
            break;
        case Opener::AxisSpacing:
            plat::Load<frmFileBox1>().chkOpenFB2->setChecked(true);
            ClosesItself();
            kv::ShowTaskDescriptionForm();
            break;
        case Opener::CalcTypeDialog:
            plat::test::ScriptModal([](QWidget& w) {
                auto& f = static_cast<kv::frmTypVyp&>(w);
                f.optPodr->setChecked(true);
                f.SSTab1->setCurrentIndex(1);
                f.cmdData->click();
                f.cmdZrusit->click();
            }, "frmTypVyp");
            panel->imgVypocet->click();
            break;
        }

        const QString expected = plat::LoadResString(24970).arg(
            QDir::toNativeSeparators(stem() + c.ext), QString::number(c.length), QString::number(c.recordLength));
        int said = 0;
        for (size_t i = messagesBefore; i < plat::test::ShownMessages().size(); ++i)
            said += plat::test::ShownMessages()[i].text == expected;
        EXPECT_EQ(said, 1) << expected.toStdString();
        EXPECT_EQ(kvtest::ReadBytes(stem() + c.ext), damaged);
        const QStringList forms = plat::test::ShownForms().mid(formsBefore.size());
        EXPECT_FALSE(forms.contains(QString::fromLatin1(c.editorForm))) << forms.join(",").toStdString();
        for (const char* ext : kDamageResults) EXPECT_TRUE(QFile::exists(stem() + ext)) << ext;
        EXPECT_TRUE(QDir(dataDir()).entryList({QStringLiteral("*.tst")}).isEmpty());
        EXPECT_FALSE(plat::IsLoaded<frmFileBox1>());
    }
}
