// A record file that is not a whole number of records is never written
// without the user's word: whichever way the user opens its editor, the
// message names the file, its length and the record length and asks for the
// way out. No (the default) keeps everything as it was and the editor
// closed; Yes keeps a copy beside the file and opens the editor on its
// whole records.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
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

// What the user is asked about a damaged file.
QString Question(const QString& file, int length, int recordLength) {
    const QString copy = QFileInfo(file).fileName() + ".bak";
    const int whole = length / recordLength * recordLength;
    const QString yes = whole > 0 ? plat::LoadResString(36200).arg(copy, QString::number(whole),
                                                                   QString::number(length - whole))
                                  : plat::LoadResString(36201).arg(copy);
    return plat::LoadResString(24970).arg(QDir::toNativeSeparators(file), QString::number(length),
                                          QString::number(recordLength)) +
           "\r\n\r\n" + yes + "\r\n" + plat::LoadResString(36202);
}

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
        for (const char* ext : {"DT1", "DT2", "DT3", "DT4", "MMV", "MMT", "trn"}) {
            QFile::remove(stem() + ext);
            QFile::remove(stem() + ext + ".bak");
        }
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

        plat::test::ScriptMsgBox(plat::vbNo);  // the file kept as it is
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

        const QString expected = Question(stem() + c.ext, c.length, c.recordLength);
        int said = 0;
        for (size_t i = messagesBefore; i < plat::test::ShownMessages().size(); ++i) {
            const auto& shown = plat::test::ShownMessages()[i];
            if (shown.text != expected) continue;
            ++said;
            EXPECT_EQ(shown.flags, plat::vbYesNo | plat::vbExclamation | plat::vbDefaultButton2);
        }
        EXPECT_EQ(said, 1) << expected.toStdString();
        EXPECT_FALSE(QFile::exists(stem() + c.ext + ".bak"));
        EXPECT_EQ(kvtest::ReadBytes(stem() + c.ext), damaged);
        const QStringList forms = plat::test::ShownForms().mid(formsBefore.size());
        EXPECT_FALSE(forms.contains(QString::fromLatin1(c.editorForm))) << forms.join(",").toStdString();
        for (const char* ext : kDamageResults) EXPECT_TRUE(QFile::exists(stem() + ext)) << ext;
        EXPECT_TRUE(QDir(dataDir()).entryList({QStringLiteral("*.tst")}).isEmpty());
        EXPECT_FALSE(plat::IsLoaded<frmFileBox1>());
    }
}

// A damaged header would lock the user out of every editor. Yes keeps the
// file beside it as it was, opens the description form on the whole
// records, and from then on every editor opens without a question.
TEST_F(DamagedRecordsTest, YesKeepsACopyAndOpensTheEditorOnTheWholeRecords) {
    kv::RegisterInputEditors();
    WriteTask();
    const std::string damaged = kvtest::ReadBytes(stem() + "DT1") + DamagedBytes(100);
    kvtest::WriteBytes(stem() + "DT1", damaged);

    plat::test::ScriptMsgBox(plat::vbYes);  // the way out
    QString shownName;
    ThroughDescriptionForm([&](frmFileBox1& f) { shownName = f.txtString[0]->text(); });
    ASSERT_GE(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text,
              "Soubor " + QDir::toNativeSeparators(stem() + "DT1") +
                  " je poškozený nebo neúplný: jeho délka 326 B není celým násobkem délky záznamu 226 B.\r\n\r\n"
                  "Ano: soubor se beze změny uschová vedle sebe jako roh.DT1.bak a nahradí se svými celými "
                  "záznamy (prvních 226 B); neúplný zbytek (100 B) se vynechá. Formulář se pak otevře.\r\n"
                  "Ne: soubor zůstane, jak je, a formulář se neotevře. Soubor pak můžete obnovit ze své zálohy.");
    EXPECT_EQ(shownName, "Roh");
    EXPECT_EQ(kvtest::ReadBytes(stem() + "DT1.bak"), damaged);
    EXPECT_EQ(kv::FitOfRecordFile(File("DT1"), kv::RecDT1::kLength), kv::RecordFileFit::Whole);

    // No lock any more: the form and the monthly climate's editor open at
    // once (the climate file is new).
    const size_t before = plat::test::ShownMessages().size();
    bool monthly = false;
    ThroughDescriptionForm([&](frmFileBox1& f) {
        plat::test::ScriptModal([&](QWidget& w) {
            monthly = true;
            w.hide();
        }, "frmFileboxMMV");
        f.cmdMesice->click();
    });
    EXPECT_TRUE(monthly);
    for (size_t i = before; i < plat::test::ShownMessages().size(); ++i)
        EXPECT_FALSE(plat::test::ShownMessages()[i].text.startsWith("Soubor "))
            << plat::test::ShownMessages()[i].text.toStdString();
    EXPECT_EQ(kvtest::ReadBytes(stem() + "DT1.bak"), damaged);
}
