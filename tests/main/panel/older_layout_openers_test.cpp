// Every way to an editor of a record file converts a file of an older
// layout before the editor opens it: the task description form's buttons
// (reached through the panel's data menu), the editors' openers themselves,
// and the calculation-type dialog's monthly-climate button. Each older
// layout is read by each of them; the editor shows the converted values,
// closes with its own command and leaves the file in the current layout.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "main/core/shared_state.h"
#include "main/core/taskopen.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmfilebox3.h"
#include "main/input/frmfilebox4.h"
#include "main/input/frmfileboxmmv.h"
#include "main/input/input_editors.h"
#include "main/input/register_editors.h"
#include "main/panel/frmtypvyp.h"
#include "main/panel/mdichildmerid.h"
#include "main/task/records.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/ui.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/main/panel/solver_input_fixture.h"
#include "tests/support/test_support.h"

namespace olderlayouts_test {

// The task as an earlier version left it: one region of 1 m³ between axes
// 1 and 3 of stem.DT2 (0, 0.5, 1 m in each direction), cold outside at
// x = 0, warm inside at x = 1, and the monthly climate with January's
// θe = -7 °C and θi = 21 °C.
constexpr int kEdges = 6;
const int32_t kRegionAxes[kEdges] = {1, 3, 1, 3, 1, 3};
const int32_t kOutsideAxes[kEdges] = {1, 1, 1, 3, 1, 3};
const int32_t kInsideAxes[kEdges] = {3, 3, 1, 3, 1, 3};

std::string Dt2() {
    kv::RecDT2 r;
    for (int first : {0, 10, 20}) {
        r.SetDistance(first, 0.5f);
        r.SetCount(first, 2);
    }
    return r.buf.Bytes();
}

// A page of the current layout with the region row, cut to `length` bytes
// (760 or 7000), the axis numbers where the older layouts keep them.
std::string RegionPagePrefix(size_t length) {
    kv::RecDT3 page;
    page.SetUsed(0, 1);
    page.SetName(0, "Zdivo");
    for (int d = 0; d < 3; ++d) {
        page.SetLambda(0, d, 0.8f);
        page.SetMu(0, d, 8.5f);
    }
    for (int e = 0; e < kEdges; ++e) page.SetOldAxisNumber(0, e, kRegionAxes[e]);
    return page.buf.Bytes().substr(0, length);
}

// The oldest region page: one λ and one μ per row, the axis numbers at 320.
std::string RegionPage560() {
    kv::RecDT3 page;  // used flag and name lie where the current page keeps them
    page.SetUsed(0, 1);
    page.SetName(0, "Zdivo");
    page.buf.SetF32(240, 0.8f);
    page.buf.SetF32(280, 8.5f);
    for (int e = 0; e < kEdges; ++e) page.buf.SetI32(320 + 40 * e, kRegionAxes[e]);
    return page.buf.Bytes().substr(0, 560);
}

std::string ConditionPage440() {
    kv::RecDT4 page;
    const struct { const int32_t* axes; float t, alfa, fi, alfaP; } rows[] = {
        {kOutsideAxes, -15, 0.04f, 84, 20}, {kInsideAxes, 21, 0.13f, 50, 10}};
    for (int r = 0; r < 2; ++r) {
        page.SetUsed(r, 1);
        for (int e = 0; e < kEdges; ++e) page.SetOldAxisNumber(r, e, rows[r].axes[e]);
        page.SetT(r, rows[r].t);
        page.SetAlfa(r, rows[r].alfa);
        page.SetFi(r, rows[r].fi);
        page.SetAlfaP(r, rows[r].alfaP);
    }
    return page.buf.Bytes().substr(0, 440);
}

std::string Monthly256() {
    kv::RecMMV r;
    for (int m = 0; m < 12; ++m) {
        r.SetDays(m, 30);
        r.SetInteriorTemp(m, 21);
        r.SetExteriorTemp(m, m == 0 ? -7.0f : 5.0f);
        r.SetInteriorRH(m, 50);
        r.SetExteriorRH(m, 80);
    }
    return r.buf.Bytes().substr(0, 256);
}

float Value(const QLineEdit* box) { return kv::StrToSingle(box->text()); }

class OlderLayoutOpeners : public kvtest::KorvexTest {
protected:
    void SetUp() override {
        KorvexTest::SetUp();
        kv::RegisterInputEditors();
        kv::AutoDeleteResults = 0;
        kv::LimitCheck = 0;
        main();
        stem = dataDir() + "/stara.";
        kvtest::WriteBytes(stem + "kvx", "@#$%^&*\r\n");
        kvtest::WriteBytes(stem + "DT2", Dt2());
        panel = dynamic_cast<kv::MDIchildMerid*>(
            kv::OpenExistingTaskFile(stem + "kvx", kv::ExistingTaskOpening::Recent));
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        kv::UnregisterInputEditors();
        KorvexTest::TearDown();
    }
    // Every file in its older layout, or all but `older` already converted.
    void WriteOldTask() {
        kvtest::WriteBytes(stem + "DT3", RegionPage560());
        kvtest::WriteBytes(stem + "DT4", ConditionPage440());
        kvtest::WriteBytes(stem + "MMV", Monthly256());
    }

    QString stem;
    kv::MDIchildMerid* panel = nullptr;
};

// What the editor of a file shows of the converted record, checked in its
// modal script before it is closed with its own end command.
void RegionsShown(QWidget& w) {
    auto& f = static_cast<kv::frmFileBox3&>(w);
    EXPECT_EQ(f.txtNazev[0]->text().trimmed(), "Zdivo");
    EXPECT_FLOAT_EQ(Value(f.txtLambda[0]), 0.8f);
    EXPECT_FLOAT_EQ(Value(f.txtMi[0]), 8.5f);
    EXPECT_FLOAT_EQ(Value(f.txtX2[0]), 1.0f);
    EXPECT_FLOAT_EQ(Value(f.txtZ2[0]), 1.0f);
    plat::test::ScriptMsgBox(plat::vbYes);  // end the work with the data
    f.mnuKonec->trigger();
}

void ConditionsShown(QWidget& w) {
    auto& f = static_cast<kv::frmFileBox4&>(w);
    EXPECT_FLOAT_EQ(Value(f.txtT[0]), -15.0f);
    EXPECT_FLOAT_EQ(Value(f.txtT[1]), 21.0f);
    EXPECT_FLOAT_EQ(Value(f.txtX1[1]), 1.0f);
    EXPECT_FLOAT_EQ(Value(f.txtY2[0]), 1.0f);
    plat::test::ScriptMsgBox(plat::vbYes);
    f.mnuKonec->trigger();
}

void MonthlyShown(QWidget& w) {
    auto& f = static_cast<kv::frmFileboxMMV&>(w);
    EXPECT_EQ(f.txtTe[0]->text(), "-7.0");
    EXPECT_EQ(f.txtTi[0]->text(), "21.0");
    plat::test::ScriptMsgBox(plat::vbYes);
    f.mnuKonec->trigger();
}

struct FileKind {
    const char* ext;
    const char* form;  // the editor's class
    void (*shown)(QWidget&);
    size_t recordLength;
    kv::InputEditor editor;
    QPushButton* kv::frmFileBox1::*button;
};
const FileKind kRegions{"DT3", "frmFileBox3", &RegionsShown, 7640, kv::InputEditor::Regions,
                        &kv::frmFileBox1::cmdOblasti};
const FileKind kConditions{"DT4", "frmFileBox4", &ConditionsShown, 1080, kv::InputEditor::Conditions,
                           &kv::frmFileBox1::cmdPodminky};
const FileKind kMonthly{"MMV", "frmFileboxMMV", &MonthlyShown, 388, kv::InputEditor::MonthlyClimate,
                        &kv::frmFileBox1::cmdMesice};

}  // namespace olderlayouts_test

using namespace olderlayouts_test;

TEST_F(OlderLayoutOpeners, EachWayToAnEditorConvertsEachOlderLayoutFirst) {
    enum class Way { DescriptionButton, EditorOpener, CalculationTypeDialog };
    struct Case {
        const char* what;
        const FileKind* kind;
        std::string bytes;
        Way way;
    };
    const Case cases[] = {
        {"560-byte regions, description button", &kRegions, RegionPage560(), Way::DescriptionButton},
        {"760-byte regions, description button", &kRegions, RegionPagePrefix(760), Way::DescriptionButton},
        {"7000-byte regions, description button", &kRegions, RegionPagePrefix(7000), Way::DescriptionButton},
        {"440-byte conditions, description button", &kConditions, ConditionPage440(), Way::DescriptionButton},
        {"256-byte monthly record, description button", &kMonthly, Monthly256(), Way::DescriptionButton},
        {"560-byte regions, the editor's opener", &kRegions, RegionPage560(), Way::EditorOpener},
        {"760-byte regions, the editor's opener", &kRegions, RegionPagePrefix(760), Way::EditorOpener},
        {"7000-byte regions, the editor's opener", &kRegions, RegionPagePrefix(7000), Way::EditorOpener},
        {"440-byte conditions, the editor's opener", &kConditions, ConditionPage440(), Way::EditorOpener},
        {"256-byte monthly record, the editor's opener", &kMonthly, Monthly256(), Way::EditorOpener},
        {"256-byte monthly record, the calculation-type dialog", &kMonthly, Monthly256(),
         Way::CalculationTypeDialog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteOldTask();
        kvtest::WriteBytes(stem + c.kind->ext, c.bytes);
        // Modal scripts run in the order of the windows: the way first, then the editor.
        auto editor = [&c] { plat::test::ScriptModal(c.kind->shown, c.kind->form); };
        switch (c.way) {
        case Way::DescriptionButton:
            // Číselný vstup dat, the editor's button, then the form's end:
            // the solver input is written from the converted files.
            plat::test::ScriptModal([&c](QWidget& w) {
                auto& d = static_cast<kv::frmFileBox1&>(w);
                (d.*(c.kind->button))->click();
                d.mnuKonec->trigger();
            }, "frmFileBox1");
            editor();
            panel->mnuDataItem[2]->trigger();
            EXPECT_FALSE(plat::IsLoaded<kv::frmFileBox1>());
            break;
        case Way::EditorOpener:
            editor();
            kv::OpenInputEditor(c.kind->editor);
            break;
        case Way::CalculationTypeDialog: {
            solverinput_fixture::TrnFixture fixture;
            // The solver input an earlier pass wrote as stara.TRN is replaced,
            // not given a twin in another case.
            plat::RemoveNoCase((stem + "trn").toStdString());
            kvtest::WriteBytes(stem + "trn", solverinput_fixture::CalcStartTrn(fixture) +
                                                 solverinput_fixture::RegionSection(1));
            kvtest::WriteBytes(programDir() + "/Solvar", "");
            plat::test::ScriptModal([](QWidget& w) {
                auto& f = static_cast<kv::frmTypVyp&>(w);
                f.optPodr->setChecked(true);
                f.SSTab1->setCurrentIndex(1);
                f.cmdData->click();
                EXPECT_TRUE(f.isVisible());  // the dialog stays for the choice
                f.cmdZrusit->click();
            }, "frmTypVyp");
            editor();
            panel->mnuVypocetItem[0]->trigger();
            break;
        }
        }
        EXPECT_TRUE(plat::test::UnusedScripts().isEmpty()) << plat::test::UnusedScripts().join(", ").toStdString();
        const std::string after = kvtest::ReadBytes(stem + c.kind->ext);
        EXPECT_EQ(after.size() % c.kind->recordLength, 0u) << after.size();
        EXPECT_FALSE(after.empty());
        if (c.kind == &kMonthly) {
            const auto records = kv::ReadRecords<kv::RecMMV>((stem + "MMV").toStdString());
            EXPECT_EQ(records.size(), 1u);
            if (!records.empty()) {
                EXPECT_EQ(records[0].ExteriorTemp(0), -7.0f);
                EXPECT_EQ(records[0].InteriorTemp(0), 21.0f);
                EXPECT_EQ(records[0].StartMonth(), 10);  // the conversion's defaults
            }
            const auto mmt = plat::ResolveNoCase((stem + "mmt").toStdString());
            EXPECT_TRUE(mmt.has_value());
            if (mmt) {
                EXPECT_NE(kvtest::ReadBytes(QString::fromStdString(*mmt)).find("\r\n-7\r\n"), std::string::npos);
                QFile::remove(QString::fromStdString(*mmt));
            }
        }
    }
}
