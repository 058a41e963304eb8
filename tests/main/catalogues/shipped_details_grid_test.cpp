// A detail of the shipped catalogue opened as a task keeps its grid when its
// task description form is only opened and closed; a task whose axis counts
// allow fewer unknowns than its grid has keeps the grid too, with a word,
// until the user changes the counts.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/trn/trn_reader.h"
#include "main/catalogues/register.h"
#include "main/core/mdimerid.h"
#include "main/core/shared_state.h"
#include "main/core/taskwindow.h"
#include "main/input/frmfilebox1.h"
#include "main/input/input_editors.h"
#include "main/input/register_editors.h"
#include "main/panel/mdichildmerid.h"
#include "main/task/records.h"
#include "platform/core/files.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/catalogues/detail_opening_steps.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/test_support.h"
#include "tools/detailgen/detail_seed.h"

namespace shippedgrid_test {

// The grid of a solver input as its header gives it.
struct Grid {
    int32_t nx = 0, ny = 0, nz = 0, nodes = 0, unknowns = 0;
    bool operator==(const Grid&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Grid& g) {
    return os << g.nx << "x" << g.ny << "x" << g.nz << " nodes " << g.nodes << " unknowns " << g.unknowns;
}

Grid GridOf(const QString& trn) {
    const auto path = plat::ResolveNoCase(trn.toStdString());
    EXPECT_TRUE(path.has_value()) << trn.toStdString();
    if (!path) return {};
    const auto read = kv::trn::ReadTrnFile(*path, kv::trn::TrnCaller::Panel, kv::trn::TrnSection::Header);
    EXPECT_TRUE(read.ok()) << trn.toStdString();
    const kv::trn::TrnHeader& h = read.content.header;
    return {h.nx, h.ny, h.nz, h.nodeCount, h.unknownCount};
}

class ShippedDetailsGrid : public kvtest::KorvexTest {
protected:
    void SetUp() override {
        KorvexTest::SetUp();
        kv::RegisterCatalogues();
        kv::RegisterInputEditors();
        kv::DetailCatDir = programDir() + QStringLiteral("/KAT");
        kv::DataDir = dataDir();
        kv::AutoDeleteResults = 0;
        std::string error;
        ASSERT_EQ(kv::GenerateDetailCatalogue(kvtest::SourceDir().toStdString() + "/resources/details/details.txt",
                                              kv::DetailCatDir.toStdString(), error),
                  0)
            << error;
        main();
        kv::AutoDate = 0;  // the form leaves the header's texts as they are
        kv::AutoUserName = 0;
    }
    void TearDown() override {
        kv::UnregisterInputEditors();
        // The other tests run without the catalogues.
        kv::UnregisterCatalogues();
        KorvexTest::TearDown();
    }

    // The detail made the task `task` through the catalogue window; its panel.
    kv::MDIchildMerid* OpenDetail(int category, const std::string& detail, const QString& task) {
        kvtest::OpenCatalogueDetail(main(), category, detail, task);
        kv::MDIchildMerid* p = nullptr;
        for (int slot = 1; slot < int(kv::TaskSlots.size()) && !p; ++slot) {
            kv::MDIchildMerid* candidate = panelOfSlot(slot);
            if (candidate && candidate->caption() == dataDir() + "/" + task + ".kvx") p = candidate;
        }
        EXPECT_NE(p, nullptr) << detail;
        return p;
    }

    // Číselný vstup dat; `user` acts on the form, which then ends with its
    // own command and writes the solver input.
    static void DescribeAndClose(kv::MDIchildMerid& p, const std::function<void(kv::frmFileBox1&)>& user) {
        plat::test::ScriptModal([user](QWidget& w) {
            auto& f = static_cast<kv::frmFileBox1&>(w);
            if (user) user(f);
            f.mnuKonec->trigger();
        }, QStringLiteral("frmFileBox1"));
        p.mnuDataItem[2]->trigger();
    }
};

}  // namespace shippedgrid_test

using namespace shippedgrid_test;

TEST_F(ShippedDetailsGrid, OpeningAndClosingTheDescriptionKeepsEveryDetailsGrid) {
    const auto details = kvtest::CatalogueDetails();
    ASSERT_FALSE(details.empty());
    int n = 0;
    for (const auto& [category, detail] : details) {
        SCOPED_TRACE(detail);
        const QString task = QStringLiteral("detail%1").arg(++n);
        kv::MDIchildMerid* p = OpenDetail(category, detail, task);
        ASSERT_NE(p, nullptr);
        const QString stem = dataDir() + "/" + task + ".";
        const Grid shipped = GridOf(stem + "trn");
        const std::string shippedTrn = kvtest::ReadBytes(stem + "trn");
        // The header's limit is the one its axis counts give, as shown.
        const kv::RecDT1 header = kv::ReadRecords<kv::RecDT1>((stem + "dt1").toStdString()).at(0);
        EXPECT_EQ(header.MaxUnknowns(), 3 * header.MinAxesX() * header.MinAxesY() * header.MinAxesZ());
        EXPECT_GE(header.MaxUnknowns(), shipped.unknowns);
        const size_t shown = plat::test::ShownMessages().size();
        DescribeAndClose(*p, [&](kv::frmFileBox1& f) {
            EXPECT_EQ(kv::StrToSingle(f.txtNumber[4]->text().remove(QLatin1Char(' '))), float(header.MaxUnknowns()));
        });
        EXPECT_EQ(plat::test::ShownMessages().size(), shown);  // nothing to tell
        EXPECT_EQ(GridOf(stem + "trn"), shipped);
        EXPECT_TRUE(kvtest::ReadBytes(stem + "trn") == shippedTrn);  // the very solver input that ships
    }
}

// The detail as an earlier catalogue shipped it: axis counts 3, 3, 3 (the
// form's limit 81) with the grid of a much higher limit. What the user is
// told and what is written, with the counts left alone and changed.
TEST_F(ShippedDetailsGrid, AxisCountsBelowTheGridKeepItUntilTheyAreChanged) {
    const auto details = kvtest::CatalogueDetails();
    ASSERT_FALSE(details.empty());
    const auto roh = std::find_if(details.begin(), details.end(), [](const auto& d) { return d.second == "ROH1"; });
    ASSERT_NE(roh, details.end());
    struct Case {
        const char* what;
        const char* typedX;  // nullptr: the counts are left as they are
        bool kept;
    };
    const Case cases[] = {
        {"counts left alone", nullptr, true},
        {"counts left alone, a second time", nullptr, true},
        {"X changed to 4", "4", false},
    };
    kv::MDIchildMerid* p = OpenDetail(roh->first, roh->second, QStringLiteral("stary"));
    ASSERT_NE(p, nullptr);
    const QString stem = dataDir() + "/stary.";
    kv::RecDT1 header = kv::ReadRecords<kv::RecDT1>((stem + "dt1").toStdString()).at(0);
    header.SetMinAxesX(3);
    header.SetMinAxesY(3);
    header.SetMinAxesZ(3);
    header.SetMaxUnknowns(20000);
    ASSERT_TRUE(kv::WriteRecords((stem + "dt1").toStdString(), std::vector<kv::RecDT1>{header}));
    const Grid fine = GridOf(stem + "trn");
    ASSERT_GT(fine.unknowns, 81);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kept) plat::test::ScriptMsgBox(plat::vbOK);
        const size_t shown = plat::test::ShownMessages().size();
        DescribeAndClose(*p, [&c](kv::frmFileBox1& f) {
            if (!c.typedX) return;
            f.txtNumber[0]->setFocus();
            f.txtNumber[0]->selectAll();
            QTest::keyClicks(f.txtNumber[0], QString::fromLatin1(c.typedX));
        });
        const auto& messages = plat::test::ShownMessages();
        ASSERT_EQ(messages.size(), shown + (c.kept ? 1 : 0));
        const kv::RecDT1 written = kv::ReadRecords<kv::RecDT1>((stem + "dt1").toStdString()).at(0);
        const Grid grid = GridOf(stem + "trn");
        if (c.kept) {
            EXPECT_EQ(messages.back().text,
                      QStringLiteral("Zadané minimální počty os dovolují nejvýše 81 neznámých, stávající síť úlohy "
                                     "jich má %1.\r\nSíť proto nebyla zhrubnuta, vytvořila se s limitem dosavadní "
                                     "sítě. Hrubší síť vznikne po změně minimálních počtů os.")
                          .arg(fine.unknowns));
            EXPECT_EQ(messages.back().title, "Informace:");
            EXPECT_EQ(grid, fine);
            EXPECT_EQ(written.MaxUnknowns(), 81);  // the header says what its counts give
            EXPECT_EQ(p->gridSetting(0), QString::number(fine.unknowns));  // the limit the grid was made with
        } else {
            EXPECT_EQ(written.MinAxesX(), 4);
            EXPECT_EQ(written.MaxUnknowns(), 108);
            EXPECT_LE(grid.unknowns, 108);
            EXPECT_EQ(p->gridSetting(0), "108");
        }
    }
}
