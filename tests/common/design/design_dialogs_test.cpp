// The design-condition dialogs driven through their controls, under both
// decimal separators and with the key filters of the main program and of the
// requirement programs.
#include "common/design/frmcsntap.h"
#include "common/design/frmcsnte.h"
#include "common/design/frmdeltatai.h"

#include "common/numbers.h"
#include "common/program_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "platform/qt/twips.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// '#' in an expected text stands for the system's decimal separator.
QString Spell(const char* pattern, QChar sep) {
    // For example, "0#6" becomes "0,6" under a comma separator.
    QString out = QString::fromUtf8(pattern);
    out.replace(QChar('#'), sep);
    return out;
}

// Every case runs under both separators and both key filters.
void ForEachVariant(const std::function<void(QChar sep, kv::KeyFilter filter)>& body) {
    // ProgramKeyFilter is a global that the dialogs consult, so it is set before each pass and put
    // back to Main at 498, the value the other tests expect.
    for (kv::KeyFilter filter : {kv::KeyFilter::Main, kv::KeyFilter::Requirement}) {
        kv::ProgramKeyFilter = filter;
        kvtest::ForEachDecimalSeparator([&](QChar sep) {
            kv::DetermineDecimalIsDot();
            SCOPED_TRACE(testing::Message() << "separator '" << char(sep.unicode()) << "', "
                                            << (filter == kv::KeyFilter::Main ? "main" : "requirement")
                                            << " key filter");
            body(sep, filter);
        });
    }
    kv::ProgramKeyFilter = kv::KeyFilter::Main;
}

// The previous instance is unloaded and pending events are processed before the new one is made.
// CountryCode is set before DefaultInstance builds the form, because the preselection it shows
// (Czech table or Slovak rule) depends on the country.
template <class F> F& Fresh(const char* country = "CZ") {
    plat::Unload<F>();
    QCoreApplication::processEvents();
    kv::CountryCode = QString::fromUtf8(country);
    return plat::DefaultInstance<F>();
}

// The FocusOut is sent straight to the box, so its leave handling runs without the form ever being
// shown.
void Leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Types `keys` into the box as the user would, from an emptied box; '#' is
// the system's decimal separator.
void Type(QLineEdit* box, const char* keys, QChar sep) {
    // keyClicks goes through the key filter, so refused keys beep and never reach the text.
    box->clear();
    QTest::keyClicks(box, Spell(keys, sep));
}

// isHidden is used rather than isVisible: the forms are never shown, so isVisible would be false
// for every control.
bool Shown(QWidget* w) { return !w->isHidden(); }

// ---- the surcharge group, in both dialogs that carry it ----

template <class F> void CheckSurchargeGroup(const char* formName) {
    SCOPED_TRACE(formName);
    ForEachVariant([](QChar sep, kv::KeyFilter) {
        // Czech table at its preselection.
        {
            auto& f = Fresh<F>("CZ");
            // Under CZ, option 0 is checked, list pair 0 shows indices 2/0 and the disabled box
            // holds 0#6.
            EXPECT_TRUE(f.optDelta[0]->isChecked());
            EXPECT_TRUE(Shown(f.Combo1[0]) && Shown(f.Combo2[0]));
            EXPECT_FALSE(Shown(f.Combo1[1]) || Shown(f.Combo2[1]));
            EXPECT_EQ(f.Combo1[0]->currentIndex(), 2);
            EXPECT_EQ(f.Combo2[0]->currentIndex(), 0);
            EXPECT_EQ(f.Combo1[0]->count(), 6);
            EXPECT_EQ(f.Combo2[0]->count(), 3);
            EXPECT_FALSE(f.txtTFii->isEnabled());
            EXPECT_EQ(f.txtTFii->text(), Spell("0#6", sep));
        }
        // Slovak rule at its preselection.
        {
            auto& f = Fresh<F>("SK");
            EXPECT_TRUE(f.optDelta[2]->isChecked());
            EXPECT_TRUE(Shown(f.Combo1[1]) && Shown(f.Combo2[1]));
            EXPECT_FALSE(Shown(f.Combo1[0]) || Shown(f.Combo2[0]));
            EXPECT_EQ(f.Combo1[1]->currentIndex(), 1);
            EXPECT_EQ(f.Combo2[1]->currentIndex(), 1);
            EXPECT_EQ(f.Combo1[1]->count(), 2);
            EXPECT_EQ(f.Combo2[1]->count(), 6);
            EXPECT_EQ(f.txtTFii->text(), Spell("0#0", sep));
        }
        // The values of both tables, chosen through the lists.
        struct Case { int source; int building, heating; const char* shown; };
        const Case cases[] = {
            {2, 1, 0, "-1#0"}, {2, 1, 1, "0#0"}, {2, 1, 2, "1#0"}, {2, 1, 3, "1#0"}, {2, 1, 4, "2#0"},
            {2, 1, 5, "2#0"},  {2, 0, 0, "0#0"}, {2, 0, 4, "0#0"}, {2, 0, 5, "0#0"},
            {0, 0, 2, "3#0"},  {0, 5, 2, "3#0"}, {0, 0, 0, "2#0"}, {0, 1, 1, "0#5"}, {0, 2, 2, "0#9"},
            {0, 3, 0, "0#0"},  {0, 3, 1, "0#0"}, {0, 3, 2, "0#0"}, {0, 4, 2, "1#5"}, {0, 5, 1, "1#0"},
        };
        auto& f = Fresh<F>("CZ");
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "source " << c.source << ", " << c.building << "/" << c.heating);
            f.optDelta[size_t(c.source)]->click();
            const size_t list = c.source == 0 ? 0 : 1;
            f.Combo1[list]->setCurrentIndex(c.building);
            f.Combo2[list]->setCurrentIndex(c.heating);
            EXPECT_EQ(f.txtTFii->text(), Spell(c.shown, sep));
        }
        // General rooms: the lists grey out where they stand, the box keeps
        // its value and is open for typing; back on the table its value
        // returns.
        f.optDelta[0]->click();
        f.Combo1[0]->setCurrentIndex(0);
        f.Combo2[0]->setCurrentIndex(2);
        f.optDelta[1]->click();
        EXPECT_TRUE(f.txtTFii->isEnabled());
        EXPECT_EQ(f.txtTFii->text(), Spell("3#0", sep));
        for (QWidget* w : {static_cast<QWidget*>(f.Combo1[0]), static_cast<QWidget*>(f.Combo2[0]),
                           static_cast<QWidget*>(f.Label9[3]), static_cast<QWidget*>(f.Label9[4])}) {
            EXPECT_TRUE(Shown(w));
            EXPECT_FALSE(w->isEnabled());
        }
        // The typed 1#25 does not survive the return to the table: clicking option 0 again
        // restores 3#0 from the lists and locks the box.
        Type(f.txtTFii, "1#25", sep);
        EXPECT_EQ(f.txtTFii->text(), Spell("1#25", sep));
        f.optDelta[0]->click();
        EXPECT_EQ(f.txtTFii->text(), Spell("3#0", sep));
        EXPECT_FALSE(f.txtTFii->isEnabled());
        EXPECT_TRUE(f.Combo1[0]->isEnabled());
    });
}

TEST(SurchargeGroup, ChoosesFromBothTablesInBothDialogs) {
    CheckSurchargeGroup<kv::frmDeltaTai>("frmDeltaTai");
    CheckSurchargeGroup<kv::frmCSNTap>("frmCSNTap");
}

// ---- frmDeltaTai ----

TEST(frmDeltaTai, HandsBackTheShortestTextOfTheSurcharge) {
    ForEachVariant([](QChar sep, kv::KeyFilter) {
        struct Case { const char* country; int option; int building, heating; const char* typed; const char* result; };
        const Case cases[] = {
            {"CZ", -1, -1, -1, nullptr, "0#6"},  // OK at once
            {"SK", -1, -1, -1, nullptr, "0"},
            {"SK", 2, 1, 0, nullptr, "-1"},
            {"CZ", 0, 5, 2, nullptr, "3"},
            {"CZ", 0, 3, 1, nullptr, "0"},
            {"CZ", 1, -1, -1, "1#25", "1#25"},
            {"CZ", 1, -1, -1, "-100", "-100"},  // reads as cancelled to every caller
            {"CZ", 1, -1, -1, "", "0"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.country << " option " << c.option << " typed "
                                            << (c.typed ? c.typed : "-"));
            auto& f = Fresh<kv::frmDeltaTai>(c.country);
            EXPECT_EQ(f.windowTitle(), plat::LoadResString(6378));
            // A negative option or building leaves the preselection as the form made it.
            if (c.option >= 0) f.optDelta[size_t(c.option)]->click();
            if (c.building >= 0) {
                const size_t list = c.option == 0 ? 0 : 1;
                f.Combo1[list]->setCurrentIndex(c.building);
                f.Combo2[list]->setCurrentIndex(c.heating);
            }
            if (c.typed) {
                Type(f.txtTFii, c.typed, sep);
                Leave(f.txtTFii);
            }
            f.cmdOK->click();
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(f.txtTAP->text(), Spell(c.result, sep));
        }
    });
}

// Leaving the box rewrites its text as the number it reads as: "#5" gives "0#5", "2#50" gives
// "2#5", "007" gives "7", and "" or "-" gives "0".
TEST(frmDeltaTai, LeavingTheBoxWritesBackTheNumberItReadsAs) {
    ForEachVariant([](QChar sep, kv::KeyFilter) {
        const std::pair<const char*, const char*> cases[] = {
            {"", "0"}, {"#5", "0#5"}, {"2#50", "2#5"}, {"-", "0"}, {"007", "7"},
        };
        for (auto [typed, left] : cases) {
            SCOPED_TRACE(typed);
            auto& f = Fresh<kv::frmDeltaTai>("CZ");
            f.optDelta[1]->click();
            Type(f.txtTFii, typed, sep);
            Leave(f.txtTFii);
            EXPECT_EQ(f.txtTFii->text(), Spell(left, sep));
        }
    });
}

// The key filter is the program's: the main program takes an exponent letter
// and a minus anywhere, the requirement programs neither.
TEST(SurchargeAndAltitudeBoxes, FilterKeysByTheProgramsChoice) {
    // The requirement filter refuses 'e' and a minus after other keys, one beep each, but it
    // accepts a leading minus as in "-1#5". For "1x#5#", both filters expect one beep in all, with
    // neither 'x' nor the second separator in the result.
    struct Case { kv::KeyFilter filter; const char* keys; const char* text; int beeps; };
    const Case cases[] = {
        {kv::KeyFilter::Main, "1e2", "1e2", 0},
        {kv::KeyFilter::Requirement, "1e2", "12", 1},
        {kv::KeyFilter::Main, "12-", "12-", 0},
        {kv::KeyFilter::Requirement, "12-", "12", 1},
        {kv::KeyFilter::Requirement, "-1#5", "-1#5", 0},
        {kv::KeyFilter::Main, "1x#5#", "1#5", 1},  // the second separator is removed again
        {kv::KeyFilter::Requirement, "1x#5#", "1#5", 1},
    };
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.keys << (c.filter == kv::KeyFilter::Main ? " main" : " requirement"));
            kv::ProgramKeyFilter = c.filter;
            // All three forms are made fresh for each case. Option 1 is clicked so that txtTFii is
            // enabled for typing; txtVNM is the altitude box of frmCSNTe.
            auto& delta = Fresh<kv::frmDeltaTai>("CZ");
            auto& tap = Fresh<kv::frmCSNTap>("CZ");
            auto& te = Fresh<kv::frmCSNTe>();
            delta.optDelta[1]->click();
            tap.optDelta[1]->click();
            for (QLineEdit* box : {delta.txtTFii, tap.txtTFii, te.txtVNM}) {
                SCOPED_TRACE(box->objectName().toStdString());
                const int before = plat::test::BeepCount();
                Type(box, c.keys, sep);
                EXPECT_EQ(box->text(), Spell(c.text, sep));
                EXPECT_EQ(plat::test::BeepCount() - before, c.beeps);
            }
        }
    });
    kv::ProgramKeyFilter = kv::KeyFilter::Main;
}

TEST(SurchargeAndAltitudeBoxes, RefuseToPaste) {
    ForEachVariant([](QChar, kv::KeyFilter) {
        // The clipboard holds digits, which the key filter itself would accept, so an unchanged
        // text can come only from the refusal to paste.
        QApplication::clipboard()->setText(QStringLiteral("55"));
        auto& delta = Fresh<kv::frmDeltaTai>("CZ");
        auto& tap = Fresh<kv::frmCSNTap>("CZ");
        auto& te = Fresh<kv::frmCSNTe>();
        delta.optDelta[1]->click();
        tap.optDelta[1]->click();
        for (QLineEdit* box : {delta.txtTFii, tap.txtTFii, te.txtVNM}) {
            SCOPED_TRACE(box->objectName().toStdString());
            box->setText(QStringLiteral("7"));
            box->setCursorPosition(1);
            const int before = plat::test::BeepCount();
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box->text(), QStringLiteral("7"));
            // Shift+Insert and Ctrl+V each beep once.
            EXPECT_EQ(plat::test::BeepCount() - before, 2);
        }
    });
}

// ---- the callers' protocol, Storno and Esc ----

template <class F> void Show(const std::function<void(F&)>& act, const char* name) {
    // act is registered to run on the form named `name` while it is shown modally. ShowModal then
    // returns once act has closed the dialog.
    plat::test::ScriptModal([act](QWidget& w) { act(static_cast<F&>(w)); }, QString::fromUtf8(name));
    F& f = plat::DefaultInstance<F>();
    plat::CenterForm(f);
    plat::ShowModal(f);
}

// The Storno button and Esc both set every result box to "-100", the value callers take as
// cancelled. frmCSNTe is checked on both of its pages.
TEST(DesignDialogs, StornoAndEscCancelEveryResult) {
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Storno");
        kv::CountryCode = QStringLiteral("CZ");
        Show<kv::frmDeltaTai>([esc](kv::frmDeltaTai& f) {
            if (esc) QTest::keyClick(&f, Qt::Key_Escape);
            else f.cmdZrusit->click();
        }, "frmDeltaTai");
        EXPECT_EQ(plat::DefaultInstance<kv::frmDeltaTai>().txtTAP->text(), QStringLiteral("-100"));
        plat::Unload<kv::frmDeltaTai>();

        Show<kv::frmCSNTap>([esc](kv::frmCSNTap& f) {
            if (esc) QTest::keyClick(&f, Qt::Key_Escape);
            else f.cmdZrusit->click();
        }, "frmCSNTap");
        EXPECT_EQ(plat::DefaultInstance<kv::frmCSNTap>().txtTAP->text(), QStringLiteral("-100"));
        EXPECT_EQ(plat::DefaultInstance<kv::frmCSNTap>().txtFii->text(), QStringLiteral("-100"));
        plat::Unload<kv::frmCSNTap>();

        for (bool secondPage : {false, true}) {
            Show<kv::frmCSNTe>([esc, secondPage](kv::frmCSNTe& f) {
                if (secondPage) f.cmdDalsi->click();
                if (esc) QTest::keyClick(&f, Qt::Key_Escape);
                else f.cmdZrusit->click();
            }, "frmCSNTe");
            EXPECT_EQ(plat::DefaultInstance<kv::frmCSNTe>().txtTe->text(), QStringLiteral("-100"));
            EXPECT_EQ(plat::DefaultInstance<kv::frmCSNTe>().txtFie->text(), QStringLiteral("-100"));
            plat::Unload<kv::frmCSNTe>();
        }
    }
}

TEST(DesignDialogs, EnterConfirmsAndTheDialogsHaveNoCloseBox) {
    // The separator is fixed to '.' so the results can be compared with plain literals such as
    // "0.6".
    kvtest::DecimalSeparatorScope scope(QChar('.'));
    kv::DetermineDecimalIsDot();
    kv::CountryCode = QStringLiteral("CZ");
    Show<kv::frmDeltaTai>([](kv::frmDeltaTai& f) {
        EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
        QTest::keyClick(f.cmdOK, Qt::Key_Return);
    }, "frmDeltaTai");
    EXPECT_EQ(plat::DefaultInstance<kv::frmDeltaTai>().txtTAP->text(), QStringLiteral("0.6"));
    plat::Unload<kv::frmDeltaTai>();

    // A caller that wants surface temperatures only.
    plat::Load<kv::frmCSNTap>().optTypVyp[1]->setEnabled(false);
    Show<kv::frmCSNTap>([](kv::frmCSNTap& f) {
        EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(f.optTypVyp[1]->isEnabled());
        QTest::keyClick(f.cmbMist, Qt::Key_Return);
    }, "frmCSNTap");
    EXPECT_EQ(plat::DefaultInstance<kv::frmCSNTap>().txtTAP->text(), QStringLiteral("20.6"));
    plat::Unload<kv::frmCSNTap>();

    // A caller that wants exterior air only.
    auto& te = plat::Load<kv::frmCSNTe>();
    te.optProstredi[1]->setEnabled(false);
    te.optProstredi[2]->setEnabled(false);
    Show<kv::frmCSNTe>([](kv::frmCSNTe& f) {
        EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
        f.cmdDalsi->click();
        // Return in the district list on the second page confirms with Benešov's -15.
        QTest::keyClick(f.cmbOkres, Qt::Key_Return);
    }, "frmCSNTe");
    EXPECT_EQ(plat::DefaultInstance<kv::frmCSNTe>().txtTe->text(), QStringLiteral("-15"));
    plat::Unload<kv::frmCSNTe>();
}

// ---- frmCSNTap ----

TEST(frmCSNTap, OffersTheRoomsOfEachBuildingKind) {
    auto& f = Fresh<kv::frmCSNTap>("CZ");
    EXPECT_EQ(f.windowTitle(), plat::LoadResString(1140));
    // There are 38 building kinds, starting with the permanent dwellings and their 6 rooms.
    ASSERT_EQ(f.cmbBudova->count(), 38);
    EXPECT_EQ(f.cmbBudova->currentText(), QStringLiteral("Obytné budovy trvale užívané"));
    EXPECT_EQ(f.cmbMist->count(), 6);
    EXPECT_EQ(f.cmbMist->currentText(), QStringLiteral("obývací místnosti"));
    EXPECT_TRUE(f.optTypVyp[0]->isChecked());
    // Each pair is a building kind and its room count. The room is set to the last one before
    // every change, so the reset to the first room can be seen.
    const std::pair<int, int> rooms[] = {{37, 13}, {18, 1}, {22, 1}, {24, 1}, {12, 3}};
    for (auto [kind, n] : rooms) {
        f.cmbMist->setCurrentIndex(f.cmbMist->count() - 1);
        f.cmbBudova->setCurrentIndex(kind);
        EXPECT_EQ(f.cmbMist->count(), n) << kind;
        EXPECT_EQ(f.cmbMist->currentIndex(), 0) << kind;  // the first room of the new kind
    }
    EXPECT_EQ(f.cmbMist->itemText(2), QStringLiteral("umývárny, sprchy,  masáž"));
    // Any key released in the building list sets the room back to the first.
    f.cmbMist->setCurrentIndex(2);
    // cmbBudova still stands at 12 from the loop's last kind. The mere key release sets the room
    // back to 0.
    QTest::keyRelease(f.cmbBudova, Qt::Key_Shift);
    EXPECT_EQ(f.cmbBudova->currentIndex(), 12);
    EXPECT_EQ(f.cmbMist->currentIndex(), 0);
}

TEST(frmCSNTap, ShowsAndHandsBackTheRoomsConditions) {
    ForEachVariant([](QChar sep, kv::KeyFilter) {
        struct Case {
            const char* country; int kind, room; bool ti; const char* typed;
            const char* panel1; const char* panel2; const char* tap; const char* fii;
        };
        // Tai is the room's temperature plus the surcharge (20 + 0.6 under CZ, 20 + 0 under SK).
        // Ti ignores the surcharge, so the typed 5 changes nothing. RHi is shown with two digits
        // ("05") but handed back as "5#0".
        const Case cases[] = {
            {"CZ", 0, 0, false, nullptr, "Tai = 20#6 C", "RHi = 50 %", "20#6", "50#0"},
            {"SK", 0, 0, false, nullptr, "Tai = 20#0 C", "RHi = 50 %", "20#0", "50#0"},
            {"CZ", 0, 0, true, nullptr, "Ti = 20#0 C", "RHi = 50 %", "20#0", "50#0"},
            {"CZ", 0, 0, true, "5", "Ti = 20#0 C", "RHi = 50 %", "20#0", "50#0"},
            {"CZ", 14, 0, false, nullptr, "Tai = -4#4 C", "RHi = 90 %", "-4#4", "90#0"},
            {"CZ", 23, 3, false, nullptr, "Tai = 60#6 C", "RHi = 05 %", "60#6", "5#0"},
            {"CZ", 33, 1, false, "2#5", "Tai = 2#5 C", "RHi = 90 %", "2#5", "90#0"},
            {"CZ", 0, 0, false, "", "Tai = 20#0 C", "RHi = 50 %", "20#0", "50#0"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.country << " kind " << c.kind << " room " << c.room);
            auto& f = Fresh<kv::frmCSNTap>(c.country);
            f.cmbBudova->setCurrentIndex(c.kind);
            f.cmbMist->setCurrentIndex(c.room);
            if (c.ti) f.optTypVyp[1]->click();
            if (c.typed) {
                f.optDelta[1]->click();
                Type(f.txtTFii, c.typed, sep);
                Leave(f.txtTFii);
            }
            EXPECT_EQ(f.SSPanel1->text(), Spell(c.panel1, sep));
            EXPECT_EQ(f.SSPanel2->text(), Spell(c.panel2, sep));
            f.cmdOK->click();
            EXPECT_EQ(f.txtTAP->text(), Spell(c.tap, sep));
            EXPECT_EQ(f.txtFii->text(), Spell(c.fii, sep));
        }
    });
}

TEST(frmCSNTap, PanelsFollowEveryChangeOfTheSurcharge) {
    kvtest::DecimalSeparatorScope scope(QChar(','));
    kv::DetermineDecimalIsDot();
    auto& f = Fresh<kv::frmCSNTap>("CZ");
    f.optDelta[1]->click();
    f.txtTFii->clear();
    EXPECT_EQ(f.SSPanel1->text(), QStringLiteral("Tai = 20,0 C"));
    // The panel follows each keystroke: "1," already reads as 1 and gives 21,0, and the 5 makes it
    // 21,5. Switching to Ti drops the surcharge.
    QTest::keyClicks(f.txtTFii, QStringLiteral("1,"));
    EXPECT_EQ(f.SSPanel1->text(), QStringLiteral("Tai = 21,0 C"));
    QTest::keyClicks(f.txtTFii, QStringLiteral("5"));
    EXPECT_EQ(f.SSPanel1->text(), QStringLiteral("Tai = 21,5 C"));
    f.optTypVyp[1]->click();
    EXPECT_EQ(f.SSPanel1->text(), QStringLiteral("Ti = 20,0 C"));
}

// ---- frmCSNTe ----

TEST(frmCSNTe, OpensOnTheFirstPageWithBenesovPrepared) {
    // The first page shows Benešov, the first of 108 districts, at its altitude of 327 m and -15.
    // Next is the only enabled button, and Label1 changes with the chosen environment.
    ForEachVariant([](QChar sep, kv::KeyFilter) {
        auto& f = Fresh<kv::frmCSNTe>();
        EXPECT_EQ(f.windowTitle(), plat::LoadResString(1380));
        EXPECT_TRUE(Shown(f.pnl0));
        EXPECT_FALSE(Shown(f.pnl1) || Shown(f.pnl3));
        EXPECT_TRUE(f.optProstredi[0]->isChecked());
        EXPECT_EQ(f.Label1->text(), plat::LoadResString(1443));
        EXPECT_TRUE(f.cmdDalsi->isEnabled());
        EXPECT_FALSE(f.cmdZpet->isEnabled() || f.cmdOK->isEnabled());
        EXPECT_EQ(f.cmbOkres->count(), 108);
        EXPECT_EQ(f.cmbOkres->currentText(), QStringLiteral("Benešov"));
        EXPECT_EQ(f.txtVNM->text(), QStringLiteral("327"));
        EXPECT_EQ(f.SSPanel1->text(), Spell("Te = -15#0 C", sep));
        EXPECT_EQ(f.cmbBudova->count(), 46);
        EXPECT_EQ(f.cmbMist->currentText(), QStringLiteral("obývací místnosti"));
        f.optProstredi[1]->click();
        EXPECT_EQ(f.Label1->text(), plat::LoadResString(1444));
        f.optProstredi[2]->click();
        EXPECT_EQ(f.Label1->text(), plat::LoadResString(1442));
    });
}

TEST(frmCSNTe, GivesTheDistrictsTemperatureAtTheSitesAltitude) {
    struct Case { const char* district; const char* altitude; bool ignore; const char* te; };
    // Benešov gives -15 at its own 327 m, and -14 at 0, 100, an empty altitude or with the
    // altitude ignored. The mountain districts go from -20 to -26 at 5000 m.
    const Case cases[] = {
        {"Benešov", nullptr, false, "-15"},
        {"Benešov", nullptr, true, "-14"},
        {"Benešov", "0", false, "-14"},
        {"Benešov", "", false, "-14"},
        {"Benešov", "100", false, "-14"},
        {"Praha", nullptr, false, "-13"},
        {"Praha", "300", false, "-13"},
        {"Bratislava", nullptr, false, "-11"},
        {"Bratislava", "50", false, "-10"},
        {"Horské oblasti ČR", nullptr, false, "-20"},
        {"Horské oblasti ČR", "5000", false, "-26"},
        {"Zvolen", nullptr, false, "-16"},
    };
    ForEachVariant([&](QChar sep, kv::KeyFilter) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.district << " " << (c.altitude ? c.altitude : "-")
                                            << (c.ignore ? " ignored" : ""));
            auto& f = Fresh<kv::frmCSNTe>();
            f.cmdDalsi->click();
            EXPECT_TRUE(Shown(f.pnl1));
            EXPECT_FALSE(Shown(f.pnl0));
            EXPECT_EQ(f.windowTitle(), plat::LoadResString(1441));
            f.cmbOkres->setCurrentIndex(f.cmbOkres->findText(QString::fromUtf8(c.district)));
            if (c.altitude) {
                Type(f.txtVNM, c.altitude, sep);
                Leave(f.txtVNM);
                // An empty altitude is written back as "0" when the box is left.
                EXPECT_EQ(f.txtVNM->text(), QString::fromUtf8(*c.altitude ? c.altitude : "0"));
            }
            if (c.ignore) {
                f.optVyska[1]->click();
                EXPECT_FALSE(f.txtVNM->isEnabled());
            }
            // The panel spells the temperature with the system's separator. txtTe hands it back as
            // a whole number.
            EXPECT_EQ(f.SSPanel1->text(), Spell((std::string("Te = ") + c.te + "#0 C").c_str(), sep));
            f.cmdOK->click();
            EXPECT_EQ(f.txtTe->text(), QString::fromUtf8(c.te));
        }
    });
}

TEST(frmCSNTe, GivesTheTemperatureOfANeighbouringSpaceOrTheGround) {
    struct Case { int environment; int kind, room; const char* panel; const char* te; const char* fie; };
    const Case cases[] = {
        {1, -1, -1, "Te = 20 C", "20", "50"},  // interior air: the first room of the first kind
        {2, -1, -1, "Te = 5 C", "5", "99"},    // the ground under the floor
        {1, 40, 3, "Te = -12 C", "-12", "80"}, // "s venkovními dveřmi,te=-18"
        {2, 45, 11, "Te = 0 C", "0", "99"},    // "v hloubce 2-3 m,te=-18"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.environment << " " << c.kind << "/" << c.room);
        auto& f = Fresh<kv::frmCSNTe>();
        f.optProstredi[size_t(c.environment)]->click();
        // The kind is moved to 30 on purpose: Next chooses the kind again, taking 0 for interior
        // air and 44 for the ground, each at room 0.
        f.cmbBudova->setCurrentIndex(30);  // Další chooses the kind again
        f.cmdDalsi->click();
        EXPECT_TRUE(Shown(f.pnl3));
        EXPECT_TRUE(f.cmdOK->isEnabled() && f.cmdZpet->isEnabled());
        EXPECT_FALSE(f.cmdDalsi->isEnabled());
        EXPECT_EQ(f.cmbBudova->currentIndex(), c.environment == 1 ? 0 : 44);
        EXPECT_EQ(f.cmbMist->currentIndex(), 0);
        if (c.kind >= 0) {
            f.cmbBudova->setCurrentIndex(c.kind);
            f.cmbMist->setCurrentIndex(c.room);
        }
        EXPECT_EQ(f.SSPanel2->text(), QString::fromUtf8(c.panel));
        f.cmdOK->click();
        EXPECT_EQ(f.txtTe->text(), QString::fromUtf8(c.te));
        EXPECT_EQ(f.txtFie->text(), QString::fromUtf8(c.fie));
    }
}

// Going back to the first page and choosing exterior air again must give the district's -15, not a
// value from the page that was left.
TEST(frmCSNTe, BackToExteriorAirGivesTheDistrictsTemperature) {
    auto& f = Fresh<kv::frmCSNTe>();
    f.optProstredi[2]->click();
    f.cmdDalsi->click();
    f.cmdZpet->click();
    EXPECT_TRUE(Shown(f.pnl0));
    EXPECT_FALSE(Shown(f.pnl1) || Shown(f.pnl3));
    EXPECT_EQ(f.windowTitle(), plat::LoadResString(1380));
    EXPECT_TRUE(f.cmdDalsi->isEnabled());
    EXPECT_FALSE(f.cmdOK->isEnabled());
    f.optProstredi[0]->click();
    f.cmdDalsi->click();
    EXPECT_TRUE(Shown(f.pnl1));
    f.cmdOK->click();
    EXPECT_EQ(f.txtTe->text(), QStringLiteral("-15"));
}

}  // namespace

namespace {

TEST(DesignDialogs, FindEveryTextTheyLoad) {
    // The list is compared with its state before this test, so strings missed by earlier tests do
    // not count here. Both countries' forms and both frmCSNTe pages are loaded.
    const QStringList before = plat::test::MissingStrings();
    for (const char* country : {"CZ", "SK"}) {
        Fresh<kv::frmDeltaTai>(country);
        Fresh<kv::frmCSNTap>(country);
    }
    auto& te = Fresh<kv::frmCSNTe>();
    te.cmdDalsi->click();
    te.cmdZpet->click();
    EXPECT_EQ(plat::test::MissingStrings(), before);
}

}  // namespace
