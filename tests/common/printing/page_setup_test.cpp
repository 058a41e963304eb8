// The page setup dialog: the preview, the margin boxes, the print type, OK
// and Cancel, for the evaluation programs and the viewer.
#include "common/numbers.h"
#include "common/picture.h"
#include "common/printing/frmpagesetup.h"
#include "common/printing/print_settings.h"
#include "platform/qt/printer.h"
#include "platform/qt/settings.h"
#include "tests/common/printing/printing_support.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using kv::frmPageSetup;
using PageSetup = printtest::FreshSettings;

QString PageSpell(const char* pattern, QChar sep) {
    QString out = QString::fromUtf8(pattern);
    out.replace(QChar('#'), sep);
    return out;
}

QString Stored(const char* key) {
    return plat::GetSetting(plat::kAppKey, QStringLiteral("Settings"), QString::fromLatin1(key),
                            QStringLiteral("<missing>"));
}

void PageLeave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// The sheet of the dialog's cases: 11904 × 16836 twips.
void SetSheet(int16_t orientation) {
    plat::test::SetPaperTwips(11904, 16836);
    plat::ProgramPrinter().setPageOrientation(orientation == plat::kLandscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
}

// Bounds of the sample page in the preview's drawing: the pixels that are
// not the background.
QRect Ink(const kv::PictureBox& box) {
    const QImage& img = box.Drawing();
    const QRgb back = box.BackColor().rgb();
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) != (back & 0xffffff)) r |= QRect(x, y, 1, 1);
    return r;
}

// Runs the page setup with `act` as the user.
bool RunPageSetup(kv::PrintSettings& settings, const std::function<void(frmPageSetup&)>& act,
         const kv::PrintVariant& variant = kv::kEvaluationPrinting) {
    plat::test::ScriptModal([&](QWidget& w) { act(static_cast<frmPageSetup&>(w)); }, "frmPageSetup");
    return kv::ShowPageSetup(settings, variant);
}

TEST_F(PageSetup, PreviewTakesTheSheetsShapeAndTheBoxesItsMargins) {
    struct Case { int16_t orientation; double width, height; const char* leftRight; const char* topBottom; };
    const Case cases[] = {
        {plat::kPortrait, 11904.0 * 3000 / 16836, 3000, "1#05", "1#48"},
        {plat::kLandscape, 4000, 11904.0 * 4000 / 16836, "1#48", "1#05"},
    };
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.orientation == plat::kPortrait ? "portrait" : "landscape");
            SetSheet(c.orientation);
            kv::PrintSettings settings = kv::LoadPrintSettings(kv::kEvaluationPrintKeys);
            EXPECT_FALSE(RunPageSetup(settings, [&](frmPageSetup& f) {
                EXPECT_EQ(f.windowTitle(), QStringLiteral("Nastavení stránky"));
                EXPECT_NEAR(f.Picture1->WidthTwips(), c.width, 0.01);
                EXPECT_NEAR(f.Picture1->HeightTwips(), c.height, 0.01);
                EXPECT_NEAR(f.Picture1->LeftTwips(), (4500 - c.width) / 2 + 1320, 0.01);
                EXPECT_EQ(f.Shape1->size(), f.Picture1->size());
                EXPECT_EQ(f.Picture1->ScaleWidth(), c.orientation == plat::kPortrait ? 11904 : 16836);
                EXPECT_EQ(f.txtB[0]->text(), PageSpell(c.leftRight, sep));
                EXPECT_EQ(f.txtB[1]->text(), PageSpell(c.leftRight, sep));
                EXPECT_EQ(f.txtB[2]->text(), PageSpell(c.topBottom, sep));
                EXPECT_EQ(f.txtB[3]->text(), PageSpell(c.topBottom, sep));
                // Individual margins: the region is drawn, a twentieth in.
                EXPECT_TRUE(f.optTisk[1]->isChecked());
                EXPECT_TRUE(f.txtB[0]->isEnabled());
                const QRect ink = Ink(*f.Picture1);
                const QImage& drawing = f.Picture1->Drawing();
                EXPECT_NEAR(ink.left(), drawing.width() / 20.0, 1.5);
                EXPECT_NEAR(ink.top(), drawing.height() / 20.0, 1.5);
                EXPECT_NEAR(ink.right() + 1, drawing.width() * 19 / 20.0, 1.5);
                f.cmdZrusit->click();
            }));
        }
    });
}

TEST_F(PageSetup, TypingRedrawsAndLeavingRewritesTheNumber) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        SetSheet(plat::kPortrait);
        kv::PrintSettings settings = kv::LoadPrintSettings(kv::kEvaluationPrintKeys);
        RunPageSetup(settings, [&](frmPageSetup& f) {
            const QRect before = Ink(*f.Picture1);
            f.txtB[0]->setText(PageSpell("3#5", sep));  // 3.5 cm on the left
            const QRect after = Ink(*f.Picture1);
            EXPECT_NEAR(after.left(), f.Picture1->Drawing().width() * 3.5 * 567 / 11904, 1.5);
            EXPECT_EQ(after.right(), before.right());
            f.txtB[2]->clear();  // no top margin
            EXPECT_EQ(Ink(*f.Picture1).top(), 0);
            PageLeave(f.txtB[2]);
            EXPECT_EQ(f.txtB[2]->text(), PageSpell("0#00", sep));
            f.txtB[1]->setText(QStringLiteral("abc"));
            PageLeave(f.txtB[1]);
            EXPECT_EQ(f.txtB[1]->text(), PageSpell("0#00", sep));
            f.cmdZrusit->click();
        });
    });
}

TEST_F(PageSetup, PrintTypeGreysOrDrawsThePreview) {
    SetSheet(plat::kPortrait);
    kv::PrintSettings settings = kv::LoadPrintSettings(kv::kEvaluationPrintKeys);
    settings.type = kv::kStandardMargins;
    RunPageSetup(settings, [&](frmPageSetup& f) {
        // Opened on the standard type: grey, empty, margins disabled.
        EXPECT_TRUE(f.optTisk[0]->isChecked());
        EXPECT_NE(f.Picture1->BackColor(), QColor(Qt::white));
        EXPECT_TRUE(Ink(*f.Picture1).isNull());
        EXPECT_FALSE(f.Frame1->isEnabled());
        for (QLineEdit* box : f.txtB) EXPECT_FALSE(box->isEnabled());
        for (QLabel* label : f.Label1) EXPECT_FALSE(label->isEnabled());
        EXPECT_EQ(f.txtB[0]->text(), QStringLiteral("1.05"));  // the boxes keep their numbers
        // Individual margins draw the region of the boxes.
        f.optTisk[1]->setChecked(true);
        EXPECT_EQ(f.Picture1->BackColor(), QColor(Qt::white));
        EXPECT_FALSE(Ink(*f.Picture1).isNull());
        EXPECT_TRUE(f.Frame1->isEnabled());
        for (QLineEdit* box : f.txtB) EXPECT_TRUE(box->isEnabled());
        f.optTisk[0]->setChecked(true);
        EXPECT_TRUE(Ink(*f.Picture1).isNull());
        f.cmdZrusit->click();
    });
}

TEST_F(PageSetup, OkStoresTheMarginsAndTheTypeCancelNothing) {
    kvtest::ForEachDecimalSeparator([&](QChar sep) {
        kv::DetermineDecimalIsDot();
        plat::DeleteSetting(plat::kAppKey, QStringLiteral("Settings"));
        SetSheet(plat::kPortrait);
        kv::PrintSettings settings = kv::LoadPrintSettings(kv::kEvaluationPrintKeys);
        const kv::PrintSettings loaded = settings;
        // Cancel after edits changes nothing.
        EXPECT_FALSE(RunPageSetup(settings, [&](frmPageSetup& f) {
            f.txtB[0]->setText(QStringLiteral("3"));
            f.optTisk[0]->setChecked(true);
            f.cmdZrusit->click();
        }));
        EXPECT_EQ(settings.left, loaded.left);
        EXPECT_EQ(settings.type, loaded.type);
        EXPECT_EQ(Stored("PrintCLeft"), QStringLiteral("<missing>"));
        // OK with the standard type stores "0" and the margins as typed.
        EXPECT_TRUE(RunPageSetup(settings, [&](frmPageSetup& f) {
            f.txtB[0]->setText(PageSpell("2", sep));
            f.txtB[1]->setText(PageSpell("1#5", sep));
            f.txtB[2]->setText(PageSpell("2#5", sep));
            f.txtB[3]->setText(PageSpell("1", sep));
            f.optTisk[0]->setChecked(true);
            f.cmdOK->click();
        }));
        EXPECT_EQ(settings.type, kv::kStandardMargins);
        EXPECT_EQ(settings.left, 1134.0f);
        EXPECT_EQ(settings.top, 1417.5f);
        EXPECT_EQ(settings.width, 11904.0f - 850.5f - 1134.0f);
        EXPECT_EQ(settings.height, 16836.0f - 1417.5f - 567.0f);
        EXPECT_EQ(Stored("PrintCLeft"), QStringLiteral("1134"));
        EXPECT_EQ(Stored("PrintCTop"), PageSpell("1417#5", sep));
        EXPECT_EQ(Stored("PrintCWidth"), PageSpell("9919#5", sep));
        EXPECT_EQ(Stored("PrintCHeight"), PageSpell("14851#5", sep));
        EXPECT_EQ(Stored("PrintCOrient"), QStringLiteral("1"));
        EXPECT_EQ(Stored("PrintCMargins"), QStringLiteral("0"));
        // And they come back as they were stored.
        const kv::PrintSettings again = kv::LoadPrintSettings(kv::kEvaluationPrintKeys);
        EXPECT_EQ(again.left, settings.left);
        EXPECT_EQ(again.height, settings.height);
        EXPECT_EQ(again.type, kv::kStandardMargins);
    });
}

TEST_F(PageSetup, MarginsLargerThanTheSheetAreRefused) {
    SetSheet(plat::kPortrait);
    kv::PrintSettings settings = kv::LoadPrintSettings(kv::kEvaluationPrintKeys);
    plat::test::ScriptMsgBox(plat::vbOK);
    EXPECT_FALSE(RunPageSetup(settings, [&](frmPageSetup& f) {
        f.txtB[0]->setText(QStringLiteral("11"));
        f.txtB[1]->setText(QStringLiteral("10"));  // 21 cm of 21 cm
        f.cmdOK->click();
        EXPECT_TRUE(f.isVisible());  // still open
        ASSERT_EQ(plat::test::ShownMessages().size(), 1u);
        EXPECT_EQ(plat::test::ShownMessages()[0].text, plat::LoadResString(2225));
        EXPECT_EQ(plat::test::ShownMessages()[0].title, QStringLiteral("Pozor"));
        f.cmdZrusit->click();
    }));
    EXPECT_EQ(Stored("PrintCWidth"), QStringLiteral("<missing>"));
}

TEST_F(PageSetup, MarginKeys) {
    SetSheet(plat::kPortrait);
    kv::PrintSettings settings = kv::LoadPrintSettings(kv::kEvaluationPrintKeys);
    RunPageSetup(settings, [&](frmPageSetup& f) {
        QApplication::setActiveWindow(&f);
        struct Case { int from; Qt::Key key; Qt::KeyboardModifiers mods; int focus; };
        // Ctrl+Left goes back through left, right, top, bottom; from the left box to the bottom one.
        for (const Case& c : {Case{0, Qt::Key_Left, Qt::ControlModifier, 3}, Case{2, Qt::Key_Left, Qt::ControlModifier, 1},
                              Case{3, Qt::Key_Left, Qt::ControlModifier, 2}, Case{1, Qt::Key_Left, Qt::NoModifier, 1}}) {
            SCOPED_TRACE(c.from);
            f.txtB[size_t(c.from)]->setFocus();
            QTest::keyClick(f.txtB[size_t(c.from)], c.key, c.mods);
            EXPECT_EQ(f.focusWidget(), f.txtB[size_t(c.focus)]);
        }
        // Pasting by Shift+Insert or Ctrl+V is refused with a beep; Ctrl+Insert copies.
        QApplication::clipboard()->setText(QStringLiteral("7"));
        f.txtB[0]->setText(QStringLiteral("1.00"));
        f.txtB[0]->setCursorPosition(4);
        const int beeps = plat::test::BeepCount();
        QTest::keyClick(f.txtB[0], Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(f.txtB[0], Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.txtB[0]->text(), QStringLiteral("1.00"));
        EXPECT_EQ(plat::test::BeepCount(), beeps + 2);
        f.txtB[0]->selectAll();
        QTest::keyClick(f.txtB[0], Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(plat::test::BeepCount(), beeps + 2);  // Ctrl+Insert is no paste
        // Letters are refused by the numeric filter.
        f.txtB[0]->setCursorPosition(4);
        QTest::keyClick(f.txtB[0], Qt::Key_A);
        EXPECT_EQ(f.txtB[0]->text(), QStringLiteral("1.00"));
        f.cmdZrusit->click();
    });
}

TEST_F(PageSetup, ViewerVariantHasItsOwnTextsAndKeys) {
    SetSheet(plat::kPortrait);
    kv::PrintSettings settings = kv::LoadPrintSettings(kv::kViewerPrintKeys);
    EXPECT_TRUE(RunPageSetup(settings, [&](frmPageSetup& f) {
        EXPECT_EQ(f.windowTitle(), plat::LoadResString(plat::StringTable::Viewer, 163));
        EXPECT_EQ(f.Frame1->title(), plat::LoadResString(plat::StringTable::Viewer, 164));
        EXPECT_EQ(f.Label1[3]->text(), QStringLiteral("dole:"));
        EXPECT_EQ(f.Label2->text(), plat::LoadResString(plat::StringTable::Viewer, 169));
        EXPECT_EQ(f.optTisk[0]->text(), QStringLiteral("standardní okraje, s tiskem grafiky"));
        EXPECT_EQ(f.cmdZrusit->text(), QStringLiteral("Storno"));
        f.cmdOK->click();
    }, kv::kViewerPrinting));
    EXPECT_EQ(Stored("PrintTLeft"), QStringLiteral("595.35"));  // 1.05 cm as the box shows it
    EXPECT_EQ(Stored("PrintTMargins"), QStringLiteral("-1"));
    EXPECT_EQ(Stored("PrintCLeft"), QStringLiteral("<missing>"));
    EXPECT_TRUE(plat::test::MissingStrings().isEmpty()) << plat::test::MissingStrings().join(' ').toStdString();
}

}  // namespace
