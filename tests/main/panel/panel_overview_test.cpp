// The task panel's picture and overview tree: shown on activation, rebuilt
// by the four tree buttons, redrawn from the picture, and the conversion of
// older task files from the panel.
#include <QFocusEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <unistd.h>

#include "main/core/taskopen.h"
#include "main/panel/mdichildmerid.h"
#include "main/task/records.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/test_seams.h"
#include "tests/main/core/korvex_fixture.h"
#include "tests/support/test_support.h"

using kvtest::KorvexTest;

namespace {

const std::string kKvxMarker = "@#$%^&*\r\n";

std::string WallTrn() { return kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/fixtures/wall.trn"); }
std::string GoldenCsn(const char* run) {
    return kvtest::ReadBytes(kvtest::SourceDir() + "/tests/calc/golden/" + run + "/task.csn");
}

bool Expanded(kv::MDIchildMerid* p, const char* key) {
    QTreeWidgetItem* item = p->treeNode(key);
    return item && item->isExpanded();
}

}  // namespace

class PanelOverview : public KorvexTest {
protected:
    kv::MDIchildMerid* Open(const char* name, const std::string& trn, const std::string& csn = {}) {
        main();
        const QString stem = dataDir() + "/" + name + ".";
        kvtest::WriteBytes(stem + "kvx", kKvxMarker);
        if (!trn.empty()) kvtest::WriteBytes(stem + "TRN", trn);
        if (!csn.empty()) kvtest::WriteBytes(stem + "csn", csn);
        EXPECT_NE(kv::OpenExistingTaskFile(stem + "kvx", kv::ExistingTaskOpening::Recent), nullptr);
        return dynamic_cast<kv::MDIchildMerid*>(main().ActiveForm());
    }
};

TEST_F(PanelOverview, ActivationShowsThePictureAndTheTree) {
    kv::MDIchildMerid* p = Open("stena", WallTrn(), GoldenCsn("vapour"));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->scheme().loaded());
    EXPECT_FALSE(p->crossShown());
    EXPECT_FALSE(p->picScheme->drawList().empty());
    ASSERT_NE(p->treeNode("D"), nullptr);
    EXPECT_EQ(p->treeNode("D")->text(0), "Zadaný detail");
    EXPECT_EQ(p->treeNode("OO0")->data(0, kv::kTreePictureRole).toInt(), 11);
    EXPECT_FALSE(p->treeNode("OO0")->icon(0).isNull());
    EXPECT_EQ(p->treeNode("OO0")->parent(), p->treeNode("O"));
    EXPECT_TRUE(Expanded(p, "D"));
    EXPECT_TRUE(Expanded(p, "Cal"));
    EXPECT_FALSE(Expanded(p, "O"));
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

TEST_F(PanelOverview, DamagedOrMissingInputShowsTheCrossAndTheCausesWithoutABox) {
    const std::string wall = WallTrn();
    std::string noNumber = wall;
    const size_t te = noNumber.find("\r\n-15\r\n");  // the lowest air temperature
    ASSERT_NE(te, std::string::npos);
    noNumber.replace(te, 7, "\r\nabc\r\n");
    struct Case { const char* name; std::string trn; };
    const Case cases[] = {{"chybi", ""}, {"kratky", wall.substr(0, 300)}, {"cislo", noNumber}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kv::MDIchildMerid* p = Open(c.name, c.trn);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->crossShown());
        EXPECT_TRUE(p->picScheme->drawList().empty());
        ASSERT_NE(p->treeNode("D5"), nullptr);
        EXPECT_TRUE(Expanded(p, "D1"));
        p->parentWidget()->close();
    }
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

TEST_F(PanelOverview, AnInputThatCannotBeOpenedIsReportedAndLeavesTheTreeEmpty) {
    if (::geteuid() == 0) GTEST_SKIP() << "file rights do not bind root";
    main();
    const QString stem = dataDir() + "/zamceny.";
    kvtest::WriteBytes(stem + "kvx", kKvxMarker);
    kvtest::WriteBytes(stem + "trn", WallTrn());
    QFile::setPermissions(stem + "trn", QFileDevice::Permissions());
    plat::test::ScriptMsgBox(plat::vbOK);
    ASSERT_NE(kv::OpenExistingTaskFile(stem + "kvx", kv::ExistingTaskOpening::Recent), nullptr);
    EXPECT_EQ(panelOfSlot(1)->TreeView1->topLevelItemCount(), 0);
    ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
    EXPECT_EQ(plat::test::ShownMessages()[0].text, "Soubor s daty nelze otevřít nebo založit.");
    EXPECT_EQ(plat::test::BeepCount(), 1);
}

TEST_F(PanelOverview, TheFourButtonsRebuildTheTreeWithTheirPartsUnfolded) {
    kv::MDIchildMerid* p = Open("stena", WallTrn(), GoldenCsn("balance_dry"));
    struct Case { QPushButton* button; bool inputs, results; };
    const Case cases[] = {
        {p->cmdAssembly, true, false},
        {p->cmdResults, false, true},
        {p->cmdExpand, true, true},
        {p->cmdCollaps, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        c.button->click();
        EXPECT_TRUE(Expanded(p, "D"));
        EXPECT_TRUE(Expanded(p, "Cal"));
        EXPECT_EQ(Expanded(p, "O"), c.inputs);
        EXPECT_EQ(Expanded(p, "P"), c.inputs);
        EXPECT_EQ(Expanded(p, "S"), c.inputs);
        EXPECT_EQ(Expanded(p, "Tsi"), c.results);
        EXPECT_EQ(Expanded(p, "Cond"), c.results);
        EXPECT_FALSE(Expanded(p, "N"));
    }
    EXPECT_TRUE(plat::test::ShownMessages().empty());
}

// A stem.csn whose second factor reads "nan": its leaf says so, and the
// tree, scrolled sideways, shows the text whole rather than cut off at its
// edge ("Prostředí č. 2, teplotní faktor fRsi: „nan“ …").
TEST_F(PanelOverview, ALeafWiderThanTheTreeIsShownWhole) {
    const std::string csn = "Stena\r\n 2.0E+0001\r\n 5.0E+0001\r\n 1.9E+0001\r\n 0.9E+0000\r\n@v2014cont@\r\n 1.5E+0000\r\n"
                            "Kout\r\n-1.5E+0001\r\n 8.0E+0001\r\n-1.4E+0001\r\nnan\r\n@v2014cont@\r\n-1.5E+0000\r\n";
    kv::MDIchildMerid* p = Open("stena", WallTrn(), csn);
    ASSERT_NE(p, nullptr);
    p->cmdResults->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p->TreeView1, kvtest::kHangGuardMs));
    QTreeWidgetItem* leaf = p->treeNode("fRsiM3");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->text(0), "Prostředí č. 2, teplotní faktor fRsi: „nan“ není číslo.");
    const QRect cell = p->TreeView1->visualItemRect(leaf);
    const int text = p->TreeView1->fontMetrics().horizontalAdvance(leaf->text(0));
    EXPECT_GT(text, p->TreeView1->viewport()->width() - cell.left());  // wider than the tree shows at once
    EXPECT_GE(cell.width(), text);
    EXPECT_GT(p->TreeView1->horizontalScrollBar()->maximum(), 0);
}

TEST_F(PanelOverview, ThePictureIsRedrawnFromTheSolverInputOnDoubleClickAndFocus) {
    kv::MDIchildMerid* p = Open("nova", "");
    EXPECT_TRUE(p->crossShown());
    const QString trn = dataDir() + "/nova.trn";
    kvtest::WriteBytes(trn, WallTrn());
    QTest::mouseDClick(p->picScheme, Qt::LeftButton);
    EXPECT_FALSE(p->crossShown());
    EXPECT_FALSE(p->picScheme->drawList().empty());
    QFile::remove(trn);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(p->picScheme, &in);
    EXPECT_TRUE(p->crossShown());
    EXPECT_TRUE(p->picScheme->drawList().empty());
    EXPECT_EQ(p->picScheme->focusPolicy(), Qt::StrongFocus);
}

TEST_F(PanelOverview, ConversionButtonConvertsAfterAskingAndRebuildsTheTree) {
    struct Case { const char* what; bool axes; int answer; bool converted; };
    const Case cases[] = {
        {"Yes", true, plat::vbYes, true},
        {"No", true, plat::vbNo, false},
        {"empty stem.DT2", false, plat::vbYes, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main();
        const QString stem = dataDir() + QStringLiteral("/stara%1.").arg(++n);
        kvtest::WriteBytes(stem + "kvx", kKvxMarker);
        kvtest::WriteBytes(stem + "DT1", std::string(226, '\0'));
        if (c.axes) {
            kv::RecDT2 r;
            r.SetDistance(0, 0.5f); r.SetCount(0, 2);
            r.SetDistance(10, 0.1f); r.SetCount(10, 2);
            r.SetDistance(20, 2.0f); r.SetCount(20, 1);
            ASSERT_TRUE(kv::WriteRecords((stem + "DT2").toStdString(), std::vector<kv::RecDT2>{r}));
        } else {
            kvtest::WriteBytes(stem + "DT2", "");
        }
        std::string dt3(560, '\0');
        dt3[0] = 1;  // row 0 used
        kvtest::WriteBytes(stem + "DT3", dt3);
        kvtest::WriteBytes(stem + "DT4", std::string(440, '\0'));
        ASSERT_NE(kv::OpenExistingTaskFile(stem + "kvx", kv::ExistingTaskOpening::Recent), nullptr);
        kv::MDIchildMerid* p = panelOfSlot(n);
        ASSERT_FALSE(p->cmdTransform->isHidden());
        EXPECT_FALSE(p->TreeView1->isEnabled());
        EXPECT_TRUE(p->crossShown());

        plat::test::ScriptMsgBox(c.answer);
        if (c.answer == plat::vbYes) plat::test::ScriptMsgBox(plat::vbOK);
        const size_t before = plat::test::ShownMessages().size();
        p->cmdTransform->click();
        const auto& shown = plat::test::ShownMessages();
        ASSERT_GT(shown.size(), before);
        EXPECT_EQ(shown[before].text,
                  "Transformace dat je nevratný proces - po jejím dokončení nebude možné otevírat data ve "
                  "starších verzích programu.\r\n\r\nChcete skutečně převést data do verze 2017?");
        EXPECT_EQ(shown[before].title, "Upozornění");
        if (c.converted) {
            EXPECT_EQ(kvtest::ReadBytes(stem + "DT3").size(), 7640u);
            EXPECT_EQ(kvtest::ReadBytes(stem + "DT4").size(), 1080u);
            EXPECT_TRUE(p->cmdTransform->isHidden());
            EXPECT_TRUE(p->TreeView1->isEnabled());
            ASSERT_EQ(shown.size(), before + 2);
            EXPECT_EQ(shown.back().text, "Transformace dat do verze 2017 byla dokončena.\r\n"
                                         "Zkontrolujte prosím data a doplňte případné chybějící údaje.");
            EXPECT_EQ(shown.back().title, "Informace:");
            EXPECT_EQ(shown.back().flags & 0x70, plat::vbInformation);
        } else {
            EXPECT_EQ(kvtest::ReadBytes(stem + "DT3"), dt3);
            EXPECT_EQ(kvtest::ReadBytes(stem + "DT4").size(), 440u);
            EXPECT_FALSE(p->cmdTransform->isHidden());
            if (c.answer == plat::vbYes) {
                ASSERT_EQ(shown.size(), before + 2);
                EXPECT_EQ(shown.back().text, "Nejsou zadány osy!\r\nNení možné dokončit transformaci dat.");
                EXPECT_EQ(shown.back().title, "Pozor");
                EXPECT_EQ(shown.back().flags & 0x70, plat::vbExclamation);
            } else {
                EXPECT_EQ(shown.size(), before + 1);
            }
        }
    }
}
