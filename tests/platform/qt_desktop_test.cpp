// What every program's windows share: the form font, the faces that stand in
// for the fonts the protocols name, Qt's own dialogs in Czech, and captions
// that wrap over several lines.
#include "platform/qt/captions.h"
#include "platform/qt/desktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The test main sets the programs' desktop up as each program does.
TEST(Desktop, FormsUseLiberationSansAtTheDialogSize) {
    // The form font resolves to Liberation Sans at 8.25 points and is also the application's
    // default font.
    EXPECT_EQ(QFontInfo(plat::FormFont()).family(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(plat::FormFont().pointSizeF(), 8.25);
    EXPECT_EQ(QApplication::font(), plat::FormFont());
    // A label made without a font of its own picks up the application font.
    QLabel label(QStringLiteral("Minimální počet os výpočetní sítě ve směru osy X:"));
    EXPECT_EQ(QFontInfo(label.font()).family(), "Liberation Sans");
}

TEST(Desktop, DocumentFontsResolveToFacesOfTheSameWidths) {
    struct Case {
        const char* name;
        const char* face;
    };
    // Each font a document may name resolves to a Liberation face.
    const Case cases[] = {
        {"Arial CE", "Liberation Sans"},         {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},    {"Times New Roman CE", "Liberation Serif"},
        {"Times New Roman", "Liberation Serif"}, {"Courier New CE", "Liberation Mono"},
    };
    const QString line = QStringLiteral("Návrh. teplota vnitřního vzduchu Tai = ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont asked(QString::fromLatin1(c.name), 8);
        const QFont face(QString::fromLatin1(c.face), 8);
        EXPECT_EQ(QFontInfo(asked).family(), QString::fromLatin1(c.face));
        // Equal advances for a Czech line show the substituted face lays text out exactly as the
        // named one would.
        EXPECT_DOUBLE_EQ(QFontMetricsF(asked).horizontalAdvance(line), QFontMetricsF(face).horizontalAdvance(line));
    }
}

TEST(Desktop, TheStandardFileDialogSpeaksCzech) {
    // Without arguments, the loader must find the installed Czech Qt texts.
    ASSERT_TRUE(plat::LoadQtTranslations()) << "Qt's Czech texts (qtbase_cs.qm) are not installed";
    QFileDialog dialog(nullptr, QStringLiteral("Uložit jako"));
    // Qt's own dialog is needed, because its child widgets carry the object names looked up below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A missing child yields an empty string, so a lookup that fails shows as a failed comparison
    // and not a crash.
    auto label = [&](const char* name) {
        const QLabel* l = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    };
    EXPECT_EQ(label("lookInLabel"), "Hledat v:");
    EXPECT_EQ(label("fileNameLabel"), "Název &souboru:");
    const QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Zrušit");
}

TEST(Desktop, MissingTranslationsLeaveTheTextsAsTheyWere) {
    const QString before = QCoreApplication::translate("QFileDialog", "Look in:");
    QTemporaryDir empty;
    // Loading from an empty folder reports failure and leaves the translators already installed
    // untouched.
    EXPECT_FALSE(plat::LoadQtTranslations(empty.path()));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), before);
}

TEST(Desktop, ACaptionWiderThanItsButtonBreaksAtBlanks) {
    // The caption has nine words, so a button narrower than any word gives nine lines, one word
    // each.
    const QString caption = QStringLiteral("nová osa posune systém stávajících os o určitou vzdálenost");
    struct Case {
        const char* what;
        int width;
        int lines;
    };
    const Case cases[] = {
        {"wide enough for one line", 600, 1},
        {"half as wide", 230, 2},
        {"narrower than any word", 10, 9},
    };
    for (bool checkBox : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(checkBox ? "check box, " : "option, ") + c.what);
            QWidget form;
            QAbstractButton* b = checkBox ? static_cast<QAbstractButton*>(new QCheckBox(&form))
                                          : static_cast<QAbstractButton*>(new QRadioButton(&form));
            b->setGeometry(0, 0, c.width, 200);
            plat::SetWrappedCaption(*b, caption);
            const QStringList lines = b->text().split(QLatin1Char('\n'));
            EXPECT_EQ(lines.size(), c.lines) << b->text().toStdString();
            // Joining the lines with blanks gives back the caption, so breaks replace blanks and
            // nothing else.
            EXPECT_EQ(lines.join(QLatin1Char(' ')), caption) << "only blanks become breaks";
            form.show();
            QStyleOptionButton opt;
            opt.initFrom(b);
            // The contents rectangle is the room beside the indicator, and it is the width the
            // wrapped lines must fit.
            const QRect room = b->style()->subElementRect(
                checkBox ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
            for (const QString& line : lines) {
                // A single word wider than the room cannot be broken, so only lines holding a
                // blank are held to the width.
                if (line.contains(QLatin1Char(' '))) {
                    EXPECT_LE(b->fontMetrics().horizontalAdvance(line), room.width()) << line.toStdString();
                }
            }
        }
    }
}

}  // namespace
