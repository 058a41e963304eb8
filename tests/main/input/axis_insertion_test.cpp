// The axis insertion dialog over the interval tables: the lists of a
// direction, the widths and axis numbers of the two ways, the distance
// checks and the answer.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "common/numbers.h"
#include "main/core/shared_state.h"
#include "main/input/frminputaxis.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/main/input/input_fixture.h"

using kv::frmInputAxis;

// Seeds 1-based interval tables: X has three intervals, 0.1, 0.25 and 0.1 (so four axes), Y has
// none, and Z has one interval of 0.5.
class AxisInsertionTest : public kvtest::InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        // The whole array is reset first, so entries past the count left by another test read as
        // zero.
        kv::AxisStepsX = {};
        kv::AxisStepsX[1] = 0.1f;
        kv::AxisStepsX[2] = 0.25f;
        kv::AxisStepsX[3] = 0.1f;
        kv::AxisStepCountX = 3;
        kv::AxisStepCountY = 0;
        kv::AxisStepsZ = {};
        kv::AxisStepsZ[1] = 0.5f;
        kv::AxisStepCountZ = 1;
    }
    void TearDown() override {
        // A test may already have unloaded the form, so it is unloaded here only if still loaded.
        if (plat::IsLoaded<frmInputAxis>()) plat::Unload<frmInputAxis>();
        // Zero counts leave later tests with empty tables.
        kv::AxisStepCountX = kv::AxisStepCountY = kv::AxisStepCountZ = 0;
        InputFormTest::TearDown();
    }
    // Returns the Label2 texts in the order given, so a test can compare axis numbers in reading
    // order.
    static QStringList Numbers(const frmInputAxis& f, std::initializer_list<int> labels) {
        QStringList s;
        for (int i : labels) s << f.Label2[size_t(i)]->text();
        return s;
    }
    // Reads the newest message; callers must make sure one was shown.
    static QString LastMessage() { return plat::test::ShownMessages().back().text; }
};

TEST_F(AxisInsertionTest, OpensOnTheFirstWayAndDirectionWithTheirLists) {
    frmInputAxis& f = plat::Load<frmInputAxis>();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vložení osy do systému stávajících os"));
    // One entry for each direction, X, Y and Z.
    ASSERT_EQ(f.Combo2->count(), 3);
    EXPECT_EQ(f.Combo2->itemText(2), QStringLiteral("směr Z"));
    EXPECT_EQ(f.Combo2->currentIndex(), 0);
    EXPECT_TRUE(f.optTyp[0]->isChecked());
    // The first way shows its interval list and lines, while the controls of the second way start
    // hidden.
    EXPECT_FALSE(f.Combo1[0]->isHidden());
    EXPECT_FALSE(f.Line3[4]->isHidden());
    EXPECT_TRUE(f.Combo1[1]->isHidden());
    EXPECT_TRUE(f.Label2[7]->isHidden());
    EXPECT_TRUE(f.Text1[1]->text().isEmpty());
    // Three intervals give three entries to divide, and four axes to follow.
    EXPECT_EQ(f.Combo1[0]->count(), 3);
    EXPECT_EQ(f.Combo1[1]->count(), 4);
    EXPECT_EQ(f.Label1[0]->text(), QStringLiteral("0.1000"));
    // Dividing interval 1 (axes 1 and 2) makes the new axis number 2, and the old axis 2 becomes
    // 3. That gives 1, 2, 2, 3.
    EXPECT_EQ(Numbers(f, {1, 0, 2, 3}), (QStringList{"1", "2", "2", "3"}));

    // Switching the way swaps which group of controls is visible.
    f.optTyp[1]->setChecked(true);
    EXPECT_TRUE(f.Combo1[0]->isHidden());
    EXPECT_TRUE(f.Label1[1]->isHidden());
    EXPECT_FALSE(f.Combo1[1]->isHidden());
    EXPECT_FALSE(f.Line1[5]->isHidden());

    // A direction without intervals: nothing to divide, one axis to follow.
    f.Combo2->setCurrentIndex(1);
    EXPECT_EQ(f.Combo1[0]->count(), 0);
    ASSERT_EQ(f.Combo1[1]->count(), 1);
    EXPECT_TRUE(f.Label1[2]->text().isEmpty());
    EXPECT_EQ(Numbers(f, {5, 6}), (QStringList{"1", "2"}));
    f.Combo2->setCurrentIndex(2);
    // Z's one interval gives two axes, and the follow-up width is that interval, 0.5.
    EXPECT_EQ(f.Combo1[1]->count(), 2);
    EXPECT_EQ(f.Label1[2]->text(), QStringLiteral("0.5000"));
    EXPECT_EQ(Numbers(f, {5, 4, 6, 7}), (QStringList{"1", "2", "2", "3"}));
}

TEST_F(AxisInsertionTest, ChosenIntervalAndChosenAxisShowWidthsAndNumbers) {
    // Runs once per decimal separator. DetermineDecimalIsDot re-reads the separator, and the form
    // is loaded fresh each time so that its texts use it.
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        frmInputAxis& f = plat::Load<frmInputAxis>();
        auto dec = [sep](const char* t) { return QString::fromLatin1(t).replace(QLatin1Char('.'), sep); };
        // Index 1 is the 0.25 interval. The new distance defaults to half, 0.125, and the
        // remainder is 0.125. The interval lies between axes 2 and 3, so the numbers read 2, 3, 3,
        // 4.
        f.Combo1[0]->setCurrentIndex(1);
        EXPECT_EQ(f.Label1[0]->text(), dec("0.2500"));
        EXPECT_EQ(f.Text1[0]->text(), dec("0.1250"));
        EXPECT_EQ(f.Label1[1]->text(), dec("0.1250"));
        EXPECT_EQ(Numbers(f, {1, 0, 2, 3}), (QStringList{"2", "3", "3", "4"}));
        // The remainder follows the typed distance: 0.25 - 0.2 = 0.05.
        f.Text1[0]->setText(dec("0.2"));
        EXPECT_EQ(f.Label1[1]->text(), dec("0.0500"));

        // Index 3 is axis 4, the last of four axes, so no interval follows it and the width and
        // next-number labels stay blank.
        f.Combo1[1]->setCurrentIndex(3);  // the last axis: nothing follows it
        EXPECT_TRUE(f.Label1[2]->text().isEmpty());
        EXPECT_TRUE(f.Label2[4]->text().isEmpty());
        EXPECT_TRUE(f.Label2[7]->text().isEmpty());
        EXPECT_EQ(Numbers(f, {5, 6}), (QStringList{"4", "5"}));
        // Axis 2 is followed by AxisStepsX[2], which is 0.25.
        f.Combo1[1]->setCurrentIndex(1);
        EXPECT_EQ(f.Label1[2]->text(), dec("0.2500"));
        EXPECT_EQ(Numbers(f, {5, 4, 6, 7}), (QStringList{"2", "3", "3", "4"}));
        plat::Unload<frmInputAxis>();
    });
    // Restores the separator the loop last changed.
    kv::DetermineDecimalIsDot();
}

TEST_F(AxisInsertionTest, DistancesAreCheckedWhenLeft) {
    frmInputAxis& f = plat::Load<frmInputAxis>();
    // The 0.25 interval is divided in every case below.
    f.Combo1[0]->setCurrentIndex(1);  // 0.25
    struct Case {
        int field;
        const char* typed;
        const char* message;  // nullptr: none
        const char* field_after;
        const char* remaining;
    };
    // Field 0 cases: above 0.25, or non-positive, resets to half (0.125). Exactly 0.25 would leave
    // a zero remainder, so it is clamped to 0.2499. Below 0.0001 it is raised to 0.0001. Field 1
    // cases: zero becomes 0.0010, a tiny value becomes 0.0001, and "2" is kept as typed.
    const Case cases[] = {
        {0, "0.3", "Nová vzdálenost nesmí být větší než rozdělovaná diference mezi osami!", "0.1250", "0.1250"},
        {0, "0.25", "Vzdálenost nesmí být nižší než 0,1 mm!", "0.2499", "0.0001"},
        {0, "0.2499", nullptr, "0.2499", "0.0001"},
        {0, "-1", "Nepřípustná nulová či záporná hodnota!", "0.1250", "0.1250"},
        {0, "0.00005", "Vzdálenost nesmí být nižší než 0,1 mm!", "0.0001", "0.2499"},
        {1, "0", "Nepřípustná nulová či záporná hodnota!", "0.0010", nullptr},
        {1, "0.00002", "Vzdálenost nesmí být nižší než 0,1 mm!", "0.0001", nullptr},
        {1, "2", nullptr, "2", nullptr},
    };
    for (const Case& c : cases) {
        QLineEdit* box = f.Text1[size_t(c.field)];
        box->setText(QString::fromLatin1(c.typed));
        const size_t before = plat::test::ShownMessages().size();
        // The answer is queued before focus is lost, so the modal warning is answered at once
        // instead of blocking.
        if (c.message) plat::test::ScriptMsgBox(plat::vbOK);
        // Leaving the field triggers the check.
        LoseFocus(box);
        if (c.message) {
            ASSERT_EQ(plat::test::ShownMessages().size(), before + 1) << c.typed;
            EXPECT_EQ(LastMessage(), QString::fromUtf8(c.message)) << c.typed;
            EXPECT_EQ(plat::test::ShownMessages().back().title, QStringLiteral("Pozor"));
        } else {
            EXPECT_EQ(plat::test::ShownMessages().size(), before) << c.typed;
        }
        EXPECT_EQ(box->text(), QString::fromLatin1(c.field_after)) << c.typed;
        if (c.remaining) { EXPECT_EQ(f.Label1[1]->text(), QString::fromLatin1(c.remaining)) << c.typed; }
    }
    // The tables are only read.
    EXPECT_EQ(kv::AxisStepCountX, 3);
    EXPECT_FLOAT_EQ(kv::AxisStepsX[2], 0.25f);
}

TEST_F(AxisInsertionTest, OkAndStornoAnswerInText2AndHide) {
    // OK must leave "ano" in Text2, and Storno must leave "ne".
    for (auto [ok, answer] : {std::pair{true, "ano"}, std::pair{false, "ne"}}) {
        frmInputAxis& f = plat::Load<frmInputAxis>();
        // Runs when the form named "frmInputAxis" is shown modally. It changes the direction first
        // to show that the choice survives closing.
        plat::test::ScriptModal([ok](QWidget& w) {
            auto& d = static_cast<frmInputAxis&>(w);
            d.Combo2->setCurrentIndex(2);
            (ok ? d.cmdOK : d.cmdZrus)->click();
        }, "frmInputAxis");
        plat::ShowModal(f);
        EXPECT_EQ(f.Text2->text(), QString::fromLatin1(answer));
        // The form is hidden, not unloaded, so the caller can still read Text2 and Combo2 after
        // ShowModal returns.
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.Combo2->currentIndex(), 2);
        plat::Unload<frmInputAxis>();
    }
}
