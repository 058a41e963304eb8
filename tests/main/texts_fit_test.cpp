// Every form of Korvex, built and shown offscreen in the programs' font
// with one task open and the catalogues in place: each caption, option,
// button, frame title and tab can be read whole.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "main/calculators/frmspara.h"
#include "main/calculators/frmvzduch.h"
#include "main/catalogues/frmadddetail.h"
#include "main/catalogues/frmcatal.h"
#include "main/catalogues/frmdeffav.h"
#include "main/catalogues/frmdelete.h"
#include "main/catalogues/frmerasefav.h"
#include "main/catalogues/frmfindlist.h"
#include "main/catalogues/frmimportcat.h"
#include "main/catalogues/frmkatalog.h"
#include "main/catalogues/frmkatpodm.h"
#include "main/catalogues/frmsetbound.h"
#include "main/catalogues/frmvyberkat.h"
#include "main/catalogues/frmvyberokr.h"
#include "main/core/frmdirdat.h"
#include "main/core/frmfirst.h"
#include "main/core/frminfo3.h"
#include "main/core/frmjmenoulohy.h"
#include "main/core/frmoaplikaci.h"
#include "main/core/frmsetkat.h"
#include "main/core/frmsplash.h"
#include "main/core/frmvolby.h"
#include "main/core/savetask.h"
#include "main/input/editor_dialogs.h"
#include "main/input/frmdotazdeltatai.h"
#include "main/input/frmfilebox1.h"
#include "main/input/frmfilebox2.h"
#include "main/input/frmfilebox3.h"
#include "main/input/frmfilebox4.h"
#include "main/input/frmfileboxmmv.h"
#include "main/input/frmhelp.h"
#include "main/input/frminputaxis.h"
#include "main/input/frmprodukce.h"
#include "main/panel/frmtypvyp.h"
#include "main/catalogues/detail_index.h"
#include "main/task/records.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/catalogues/boundary_fixture.h"
#include "tests/main/catalogues/catalogue_fixture.h"
#include "tests/main/input/input_fixture.h"
#include "tests/support/text_fit.h"

namespace {

// One row of the table: load builds, shows and returns a form, and unload closes it again.
struct FormCase {
    const char* name;
    std::function<QWidget&()> load;
    std::function<void()> unload;
    QStringList clipped;  // controls whose cut text is wanted, with the reason in the table
};

// Builds a case for a form that closes without asking. The lambdas capture nothing, so any form
// type F fits.
template <class F> FormCase Form(const char* name, QStringList clipped = {}) {
    return {name, []() -> QWidget& { return plat::Load<F>(); }, [] { plat::Unload<F>(); }, std::move(clipped)};
}
// A form that asks before it closes: the user answers Yes.
template <class F> FormCase AskingForm(const char* name) {
    // ScriptMsgBox is called before Unload so the answer is already waiting when the form asks its
    // question.
    return {name, []() -> QWidget& { return plat::Load<F>(); },
            [] {
                plat::test::ScriptMsgBox(plat::vbYes);
                plat::Unload<F>();
            },
            {}};
}

// The input-form fixture with catalogues in a temporary folder and the global folder variables
// pointed at them. It also writes one task whose region and condition files are in place before
// any form opens.
class KorvexTextsFit : public kvtest::InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        // The temporary catalogue folder must exist before the globals and catalogue files point
        // into it.
        ASSERT_TRUE(catalogues_.isValid());
        // Catalogues are registered here and unregistered in TearDown, before the base class tears
        // down.
        kv::RegisterCatalogues();
        kv::CatDir = catalogues_.path();
        kv::BoundaryCatDir = catalogues_.path();
        kv::DetailCatDir = programDir() + QStringLiteral("/KAT");
        kv::DataDir = dataDir();
        kv::TaskDir = dataDir();
        kvtest::WriteCatalogue(catalogues_.path() + QStringLiteral("/katal32.mdb"), kvtest::OwnMaterials());
        kvtest::WriteCatalogue(catalogues_.path() + QStringLiteral("/katal32bp.mdb"), kvtest::StandardMaterials());
        kvtest::WriteConditions(catalogues_.path() + QStringLiteral("/opodm32.mdb"), kvtest::SampleConditions());
        InstallHelpDatabase();
        // The detail index is built from its names and markers by IndexBytes. Setup stops if the
        // file cannot be written.
        ASSERT_EQ(plat::ReplaceFileAtomically((kv::DetailCatDir + QStringLiteral("/Korvex.MKF")).toStdString(),
                                              kv::IndexBytes({"Bloky", "BLOK", "Jeden blok", kv::kIndexStop,
                                                              kv::kIndexStop, kv::kIndexEnd})),
                  plat::FileErrorKind::None);
        // A region and a condition in use, so the editors close without a question.
        kv::RecDT3 regions;
        regions.SetUsed(0, 1);
        // λ of 1 in all three directions, and edges x2, y2 and z2 at 1 with the others zero, make
        // region 0 a unit box at the origin.
        regions.SetLambda(0, 0, 1.0f);
        regions.SetLambda(0, 1, 1.0f);
        regions.SetLambda(0, 2, 1.0f);
        kv::RecDT4 conditions;
        conditions.SetUsed(0, 1);
        for (int edge : {kv::kX2, kv::kY2, kv::kZ2}) regions.SetBox(0, edge, 1.0f);
        for (int edge : {kv::kY2, kv::kZ2}) conditions.SetBox(0, edge, 1.0f);  // the face x = 0
        // Each of the two files holds a single page.
        ASSERT_TRUE(kv::WriteRecords((stem() + QStringLiteral("DT3")).toStdString(), std::vector<kv::RecDT3>{regions}));
        ASSERT_TRUE(
            kv::WriteRecords((stem() + QStringLiteral("DT4")).toStdString(), std::vector<kv::RecDT4>{conditions}));
    }
    void TearDown() override {
        kv::UnregisterCatalogues();
        InputFormTest::TearDown();
    }

    // The own catalogue holds one material whose design values are each a
    // Single at its longest text (seven digits after three zeros).
    void WriteLongestDesignValues() {
        // MaterialRow takes the text fields, and delta is added separately. The frmKatalog case
        // below expects 0.0001461538 in txtDeltaP.
        plat::RowValues row = kvtest::MaterialRow({"Vata", "Izolace", "0.03456789", "1234.567", "1234.567", "1234.567"});
        row.push_back({QStringLiteral("delta"), 0.0001461538});
        QString error;
        // The own catalogue is recreated with this one row, and error carries the reason into the
        // failure message.
        EXPECT_TRUE(plat::CreateDatabase(catalogues_.path() + QStringLiteral("/katal32.mdb"), kv::KatalogSchema(), {row},
                                         &error))
            << error.toStdString();
    }

private:
    QTemporaryDir catalogues_;
};

TEST_F(KorvexTextsFit, EveryFormShowsItsTextsWhole) {
    // The task panel's file dates as a machine without a locale writes them:
    // the month spelled, the time with seconds.
    std::optional<kvtest::LocaleScope> spelledDates;
    // spelledDates is emplaced in one case's load and reset in its unload, so the C locale applies
    // only while that case's texts are checked.
    const FormCase cases[] = {
        {"MDIMerid with a task panel",
         [this]() -> QWidget& {
             // The main window is sized before its texts are checked, and its unload does nothing.
             main().resize(1240, 800);
             return main();
         },
         [] {}, {}},
        {"MDIMerid with a task panel, file dates of the C locale",
         [this, &spelledDates]() -> QWidget& {
             spelledDates.emplace(QLocale::c());
             // One empty header page plus one-byte OUT and TEP files give the panel three files
             // with dates.
             EXPECT_TRUE(kv::WriteRecords((stem() + QStringLiteral("DT1")).toStdString(),
                                          std::vector<kv::RecDT1>{kv::RecDT1{}}));
             for (const char* ext : {"OUT", "TEP"}) kvtest::WriteBytes(stem() + QLatin1String(ext), "x");
             for (const char* ext : {"DT1", "OUT", "TEP"}) {
                 QFile file(stem() + QLatin1String(ext));
                 EXPECT_TRUE(file.open(QIODevice::ReadWrite));
                 // A fixed modification time makes the date text the same on every run.
                 EXPECT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(7, 28, 48)),
                                              QFileDevice::FileModificationTime));
             }
             // The panel is refreshed after the times are set so it shows them.
             panel->UpdateFileInfo();
             main().resize(1240, 800);
             return main();
         },
         [this, &spelledDates] {
             spelledDates.reset();
             // The result files are removed so later forms see the task as it was, while the DT1
             // stays.
             for (const char* ext : {"OUT", "TEP"}) QFile::remove(stem() + QLatin1String(ext));
         },
         {}},
        Form<kv::frmFirst>("frmFirst"),
        Form<kv::frmUvod>("frmUvod"),
        Form<kv::frmO_aplikaci>("frmO_aplikaci"),
        Form<kv::frmInfo3>("frmInfo3"),
        Form<kv::frmVolby>("frmVolby"),
        Form<kv::frmVolby2>("frmVolby2"),
        Form<kv::frmVolby4>("frmVolby4"),
        Form<kv::frmDirDat>("frmDirDat"),
        Form<kv::frmDirDat2>("frmDirDat2"),
        Form<kv::frmDirDat3>("frmDirDat3"),
        Form<kv::frmNovyAdresar>("frmNovyAdresar"),
        Form<kv::frmJmenoUlohy>("frmJmenoUlohy"),
        Form<kv::frmOpenDetail>("frmOpenDetail"),
        Form<kv::frmSetKat>("frmSetKat"),
        Form<kv::frmZip>("frmZip"),
        Form<kv::frmTypVyp>("frmTypVyp"),
        Form<kv::frmFileBox1>("frmFileBox1"),
        Form<kv::frmFileBox2>("frmFileBox2"),
        Form<kv::frmFileBox3>("frmFileBox3"),
        Form<kv::frmFileBox4>("frmFileBox4"),
        AskingForm<kv::frmFileboxMMV>("frmFileboxMMV"),
        Form<kv::frmInputAxis>("frmInputAxis"),
        Form<kv::frmCisloRadky>("frmCisloRadky"),
        Form<kv::frmBlock>("frmBlock"),
        Form<kv::frmVlozRadku>("frmVlozRadku"),
        Form<kv::frmVlozBlok>("frmVlozBlok"),
        Form<kv::frmGoTo>("frmGoTo"),
        Form<kv::frmHELP>("frmHELP"),
        Form<kv::frmHELP2>("frmHELP2"),
        Form<kv::frmVyberHelp>("frmVyberHelp"),
        Form<kv::frmProdukce>("frmProdukce"),
        Form<kv::frmDotazDeltaTai>("frmDotazDeltaTai"),
        Form<kv::frmSpara>("frmSpara"),
        Form<kv::frmVzduch>("frmVzduch"),
        Form<kv::frmKatalog>("frmKatalog"),
        {"frmKatalog with the longest texts of its design values",
         [this]() -> QWidget& {
             // This replaces the own catalogue, and every later form in the table sees the new
             // one.
             WriteLongestDesignValues();
             kv::frmKatalog& f = plat::Load<kv::frmKatalog>();
             // The longest value must be shown in full before the fit check runs.
             EXPECT_EQ(f.txtDeltaP->text(), QStringLiteral("0.0001461538"));
             return f;
         },
         [] { plat::Unload<kv::frmKatalog>(); }, {}},
        Form<kv::frmKatPodm>("frmKatPodm"),
        Form<kv::frmCatal>("frmCatal"),
        Form<kv::frmAddDetail>("frmAddDetail"),
        Form<kv::frmDefFav>("frmDefFav"),
        Form<kv::frmDelete>("frmDelete"),
        Form<kv::frmEraseFav>("frmEraseFav"),
        Form<kv::frmFindList>("frmFindList"),
        Form<kv::frmImportCat>("frmImportCat"),
        Form<kv::frmSetBound>("frmSetBound"),
        Form<kv::frmVyberKat>("frmVyberKat"),
        Form<kv::frmVyberOkr>("frmVyberOkr"),
    };
    // Forms are loaded one at a time, and each is checked while shown, then closed.
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget& form = c.load();
        kvtest::ExpectTextsFit(form, c.clipped);
        c.unload();
        // Events queued by the unload run before the next form is loaded.
        QCoreApplication::processEvents();
    }
}

}  // namespace
