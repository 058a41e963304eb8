#include "common/textbox.h"

#include "common/numbers.h"
#include "platform/qt/forms.h"
#include "platform/qt/test_seams.h"
#include "tests/support/test_support.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// In the texts of the cases '#' stands for the system's decimal separator
// and '~' for the other one.
QString TextBoxSpell(const QString& pattern, QChar sep) {
    const QChar other = sep == QChar('.') ? QChar(',') : QChar('.');
    QString out = pattern;
    out.replace(QChar('#'), sep);
    out.replace(QChar('~'), other);
    return out;
}

struct KeyCase {
    kv::KeyFilter filter;
    const char* text;     // before the key
    int selStart, selLength;
    char key;             // '\b' for backspace
    const char* result;   // after the key is pressed and released
    int caret;            // after the key
    int beeps;
};

void Type(QLineEdit& box, char key) {
    if (key == '\b') {
        QTest::keyClick(&box, Qt::Key_Backspace);
        return;
    }
    QTest::keyClick(&box, key);
}

void RunCases(const std::vector<KeyCase>& cases) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const auto& c : cases) {
            const QString text = TextBoxSpell(c.text, sep);
            const char key = c.key == '#' ? char(sep.unicode())
                           : c.key == '~' ? (sep == QChar('.') ? ',' : '.') : c.key;
            SCOPED_TRACE(testing::Message() << "\"" << text.toStdString() << "\" sel " << c.selStart
                                            << "+" << c.selLength << " key '" << key << "'");
            // Wired as a form wires its numeric boxes.
            QLineEdit box;
            plat::FocusKeyFilter events;
            events.keyPress = [&](QWidget*, int& ascii) { kv::NumericKeyPress(&box, ascii, c.filter); };
            events.keyUp = [&](QWidget*, int, int) { kv::FixDecimalSeparator(&box); };
            events.attach(&box);
            box.setText(text);
            if (c.selLength > 0) box.setSelection(c.selStart, c.selLength);
            else box.setCursorPosition(c.selStart);
            const int before = plat::test::BeepCount();
            Type(box, key);
            EXPECT_EQ(box.text(), TextBoxSpell(c.result, sep));
            EXPECT_EQ(box.cursorPosition(), c.caret);
            EXPECT_EQ(plat::test::BeepCount() - before, c.beeps);
        }
    });
}

TEST(NumericKeyPress, MainProgramFilter) {
    using kv::KeyFilter;
    RunCases({
        {KeyFilter::Main, "12", 2, 0, '3', "123", 3, 0},
        {KeyFilter::Main, "12", 2, 0, '+', "12", 2, 1},
        {KeyFilter::Main, "12", 2, 0, 'x', "12", 2, 1},
        {KeyFilter::Main, "12", 2, 0, ' ', "12", 2, 1},
        {KeyFilter::Main, "12", 2, 0, '\b', "1", 1, 0},
        {KeyFilter::Main, "12", 2, 0, '-', "12-", 3, 0},
        {KeyFilter::Main, "12", 2, 0, 'E', "12E", 3, 0},
        {KeyFilter::Main, "12", 2, 0, 'e', "12e", 3, 0},
        {KeyFilter::Main, "1", 1, 0, '#', "1#", 2, 0},
        // A second separator shows until the key is released, then it is gone.
        {KeyFilter::Main, "1#5", 3, 0, '#', "1#5", 3, 0},
        // The main filter has no guard in front of a leading minus.
        {KeyFilter::Main, "-5", 0, 0, '3', "3-5", 1, 0},
    });
}

TEST(NumericKeyPress, RequirementProgramsFilter) {
    using kv::KeyFilter;
    RunCases({
        {KeyFilter::Requirement, "", 0, 0, '-', "-", 1, 0},
        {KeyFilter::Requirement, "12", 0, 2, '-', "-", 1, 0},
        {KeyFilter::Requirement, "12", 2, 0, '-', "12", 2, 1},
        {KeyFilter::Requirement, "12", 0, 0, '-', "-12", 1, 0},
        {KeyFilter::Requirement, "-5", 0, 0, '3', "-5", 0, 1},
        {KeyFilter::Requirement, "-5", 0, 0, 'x', "-5", 0, 2},
        {KeyFilter::Requirement, "-5", 1, 0, '3', "-35", 2, 0},
        {KeyFilter::Requirement, "12", 2, 0, 'e', "12", 2, 1},
        {KeyFilter::Requirement, "12", 2, 0, 'E', "12", 2, 1},
        {KeyFilter::Requirement, "12", 2, 0, '+', "12", 2, 1},
        {KeyFilter::Requirement, "12", 2, 0, '\b', "1", 1, 0},
        {KeyFilter::Requirement, "1", 1, 0, '#', "1#", 2, 0},
        {KeyFilter::Requirement, "1#5", 3, 0, '#', "1#5", 3, 0},
        {KeyFilter::Requirement, "-1#5", 4, 0, '7', "-1#57", 5, 0},
    });
}

// The other separator: under a decimal comma a point is typed as the comma
// (and then obeys the one-separator rule); under a decimal point a comma is
// refused with a beep. Never is it dropped without a word.
TEST(NumericKeyPress, APointUnderADecimalCommaIsTheSeparator) {
    struct Case {
        QChar sep;
        const char* text;
        int caret;
        char key;
        const char* result;
        int beeps;
    };
    const Case cases[] = {
        {',', "0", 1, '.', "0,", 0},
        {',', "-12", 3, '.', "-12,", 0},
        {',', "1,5", 3, '.', "1,5", 0},   // a second separator goes on key up
        {'.', "0", 1, ',', "0", 1},
        {'.', "0", 1, '.', "0.", 0},
        {',', "0", 1, ',', "0,", 0},
    };
    for (kv::KeyFilter filter : {kv::KeyFilter::Main, kv::KeyFilter::Requirement})
        for (const Case& c : cases) {
            kvtest::DecimalSeparatorScope scope(c.sep);
            kv::DetermineDecimalIsDot();
            SCOPED_TRACE(testing::Message() << "separator '" << char(c.sep.unicode()) << "' \"" << c.text
                                            << "\" key '" << c.key << "' filter " << int(filter));
            QLineEdit box;
            plat::FocusKeyFilter events;
            events.keyPress = [&](QWidget*, int& ascii) { kv::NumericKeyPress(&box, ascii, filter); };
            events.keyUp = [&](QWidget*, int, int) { kv::FixDecimalSeparator(&box); };
            events.attach(&box);
            box.setText(QString::fromLatin1(c.text));
            box.setCursorPosition(c.caret);
            const int before = plat::test::BeepCount();
            QTest::keyClick(&box, c.key);
            EXPECT_EQ(box.text(), QString::fromLatin1(c.result));
            EXPECT_EQ(plat::test::BeepCount() - before, c.beeps);
        }
    kv::DetermineDecimalIsDot();
}

TEST(FixDecimalSeparator, RemovesTheCharacterBeforeTheCaret) {
    const struct { const char* text; int caret; const char* result; int caretAfter; } cases[] = {
        {"1#2#", 4, "1#2", 3},
        {"1#2#3", 4, "1#23", 3},
        {"1#2#3", 0, "1#2#3", 0},   // nothing before the caret: left alone
        {"1#23", 4, "1#23", 4},     // one separator
        {"123", 3, "123", 3},
        {"1~2~3", 5, "1~2~3", 5},   // the other separator is not looked at
    };
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const auto& c : cases) {
            QLineEdit box;
            box.setText(TextBoxSpell(c.text, sep));
            box.setCursorPosition(c.caret);
            kv::FixDecimalSeparator(&box);
            EXPECT_EQ(box.text(), TextBoxSpell(c.result, sep)) << c.text << " caret " << c.caret;
            EXPECT_EQ(box.cursorPosition(), c.caretAfter) << c.text << " caret " << c.caret;
        }
    });
}

TEST(SelectAllText, SelectsTheWholeText) {
    QLineEdit box;
    box.setText("12,5");
    box.setCursorPosition(2);
    kv::SelectAllText(&box);
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText(), "12,5");
}

}  // namespace
