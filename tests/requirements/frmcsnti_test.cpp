// Nordena's dialog of interior temperatures by building and room.
#include "requirements/frmcsnti.h"

#include "common/numbers.h"
#include "platform/qt/forms.h"
#include "tests/support/test_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using kv::nordena::frmCSNTi;

frmCSNTi& FreshCSNTi() {
    plat::Unload<frmCSNTi>();
    QCoreApplication::processEvents();
    return plat::DefaultInstance<frmCSNTi>();
}

void Choose(frmCSNTi& d, const char* building, const char* room) {
    d.cmbBudova->setCurrentIndex(d.cmbBudova->findText(QString::fromUtf8(building)));
    ASSERT_GE(d.cmbBudova->currentIndex(), 0) << building;
    d.cmbMist->setCurrentIndex(d.cmbMist->findText(QString::fromUtf8(room)));
    ASSERT_GE(d.cmbMist->currentIndex(), 0) << room;
}

TEST(frmCSNTi, OpensOnTheFirstRoomAndHandsBackWholeNumbers) {
    kvtest::ForEachDecimalSeparator([](QChar sep) {
        kv::DetermineDecimalIsDot();
        frmCSNTi& d = FreshCSNTi();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Nápověda pro parametry interiéru"));
        EXPECT_EQ(d.cmbBudova->count(), 38);
        EXPECT_EQ(d.cmbBudova->currentText(), QStringLiteral("Obytné budovy trvale užívané"));
        EXPECT_EQ(d.cmbMist->currentText(), QStringLiteral("obývací místnosti"));
        EXPECT_EQ(d.SSPanel1->text(), QStringLiteral("Ti = 20") + sep + QStringLiteral("0 C"));
        EXPECT_EQ(d.SSPanel2->text(), QStringLiteral("Fii = 50 %"));
        d.cmdOK->click();
        EXPECT_TRUE(d.isHidden());
        EXPECT_EQ(d.txtTAP->text(), "20");
        EXPECT_EQ(d.txtFii->text(), "50");
    });
}

TEST(frmCSNTi, RoomsAndTheirValues) {
    struct Case { const char* building; const char* room; const char* panel; const char* ti; const char* fii; };
    const Case cases[] = {
        {"Obchodní budovy", "chladírny", "Ti = 2.0 C", "2", "80"},
        {"Sklady potravin", "chladírny ovoce", "Ti = -1.0 C", "-1", "90"},
    };
    kv::DetermineDecimalIsDot();
    for (const Case& c : cases) {
        frmCSNTi& d = FreshCSNTi();
        Choose(d, c.building, c.room);
        EXPECT_EQ(d.SSPanel1->text(), c.panel);
        d.cmdOK->click();
        EXPECT_EQ(d.txtTAP->text(), c.ti);
        EXPECT_EQ(d.txtFii->text(), c.fii);
    }
}

TEST(frmCSNTi, ABuildingKindListsItsRoomsFromTheFirst) {
    frmCSNTi& d = FreshCSNTi();
    d.cmbBudova->setCurrentIndex(37);
    EXPECT_EQ(d.cmbBudova->currentText(), QStringLiteral("Ostatní neuvedené místnosti"));
    EXPECT_EQ(d.cmbMist->count(), 13);
    EXPECT_EQ(d.cmbMist->currentIndex(), 0);
    d.cmbBudova->setCurrentIndex(d.cmbBudova->findText(QStringLiteral("Zdravotnická střediska")));
    EXPECT_EQ(d.cmbMist->count(), 2);
    EXPECT_EQ(d.cmbMist->currentIndex(), 0);
    EXPECT_FALSE(d.SSPanel1->text().isEmpty());
}

TEST(frmCSNTi, StornoAndEscHandBackTheCancelMark) {
    for (bool esc : {false, true}) {
        frmCSNTi& d = FreshCSNTi();
        if (esc) d.reject();
        else d.cmdZrusit->click();
        EXPECT_EQ(d.txtTAP->text(), "-100");
        EXPECT_EQ(d.txtFii->text(), "-100");
        EXPECT_TRUE(d.isHidden());
    }
}

}  // namespace
