// The numeric box family on a small form: a ring of three boxes and one box
// without a ring, under both decimal separators.
#include "common/numeric_box.h"

#include "common/numbers.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class NumericBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form_);
        for (int i = 0; i < 4; ++i) {
            boxes_[i] = plat::MakeArrayControl<QLineEdit>(&form_, "txtBox", i);
            layout->addWidget(boxes_[i]);
        }
        kv::WireNumericRing(keys_, {boxes_[0], boxes_[1], boxes_[2]}, kv::KeyFilter::Requirement,
                            [this](QLineEdit* box) -> std::function<void()> {
                                return [this, box] { changed_ << box->objectName(); };
                            });
        kv::NumericBoxOptions single;
        single.changed = [this] { changed_ << QStringLiteral("txtBox_3"); };
        kv::WireNumericBox(keys_, boxes_[3], std::move(single));
        form_.show();
        QApplication::setActiveWindow(&form_);
    }
    void Leave(QLineEdit* box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    QWidget form_;
    plat::FocusKeyFilter keys_;
    QLineEdit* boxes_[4] = {};
    QStringList changed_;
};

TEST_F(NumericBoxTest, EnterAndCtrlLeftGoRoundTheRing) {
    boxes_[0]->setText("20");
    boxes_[0]->setFocus();
    for (int step : {1, 2, 0, 1}) {
        QTest::keyClick(form_.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(form_.focusWidget(), boxes_[step]);
    }
    EXPECT_EQ(boxes_[0]->text(), "20");   // Enter typed nothing
    QTest::keyClick(boxes_[1], Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(form_.focusWidget(), boxes_[0]);
    QTest::keyClick(boxes_[0], Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(form_.focusWidget(), boxes_[2]);
    // Without a ring, Enter stays where it is and reaches the box.
    boxes_[3]->setFocus();
    int returns = 0;
    QObject::connect(boxes_[3], &QLineEdit::returnPressed, [&] { ++returns; });
    QTest::keyClick(boxes_[3], Qt::Key_Return);
    EXPECT_EQ(form_.focusWidget(), boxes_[3]);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(plat::test::BeepCount(), 0);
}

TEST_F(NumericBoxTest, FocusSelectsAllAndPastingIsRefused) {
    boxes_[1]->setText("50");
    boxes_[1]->setFocus();
    EXPECT_EQ(boxes_[1]->selectedText(), "50");
    QTest::keyClicks(boxes_[1], "6");
    EXPECT_EQ(boxes_[1]->text(), "6");   // the first key replaced the value
    QApplication::clipboard()->setText("99");
    QTest::keyClick(boxes_[1], Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(boxes_[1], Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(boxes_[1]->text(), "6");
    EXPECT_EQ(plat::test::BeepCount(), 2);
    boxes_[1]->selectAll();
    QTest::keyClick(boxes_[1], Qt::Key_C, Qt::ControlModifier);   // copying works
    EXPECT_EQ(QApplication::clipboard()->text(), "6");
}

TEST_F(NumericBoxTest, TypingAndLeavingUnderBothSeparators) {
    kvtest::ForEachDecimalSeparator([this](QChar sep) {
        kv::DetermineDecimalIsDot();
        const QString s(sep);
        QLineEdit* box = boxes_[3];
        box->setFocus();
        // The key filter: digits, one separator, a minus only at the start.
        box->clear();
        QTest::keyClicks(box, "-12" + s + "5" + s + "e+x");
        EXPECT_EQ(box->text(), "-12" + s + "5");
        box->setCursorPosition(0);
        QTest::keyClicks(box, "7");   // nothing in front of a leading minus
        EXPECT_EQ(box->text(), "-12" + s + "5");
        // Leaving writes the number it reads as.
        struct Case { QString typed; QString left; };
        const Case cases[] = {
            {"20" + s + "50", "20" + s + "5"}, {"-", "0"}, {"", "0"}, {"007", "7"}, {s + "5", "0" + s + "5"},
        };
        for (const Case& c : cases) {
            box->setText(c.typed);
            changed_.clear();
            Leave(box);
            EXPECT_EQ(box->text(), c.left) << c.typed.toStdString();
            // The text-changed action follows only a change of the text.
            EXPECT_EQ(changed_.size(), c.typed == c.left ? 0 : 1) << c.typed.toStdString();
        }
    });
}

}  // namespace
