// The evaluation protocol names "Arial CE"; its values stand in the columns
// its tab stops give only in a face of Arial's widths. Drawn on the screen
// and printed, the value of the longest label of the conditions block,
// "Návrh. teplota vnitřního vzduchu Tai =", starts at its 3300-twip stop.
#include "common/printing/print_settings.h"
#include "common/richtext/richtextbox.h"
#include "platform/qt/strings.h"
#include "platform/qt/test_seams.h"
#include "tests/evaluation/computed_task.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using kv::eval::frmCSN;

constexpr int kLabelStop = 100;   // twips: where the label begins
constexpr int kValueStop = 3300;  // twips: where its value begins

class ProtocolColumns : public evaltest::ComputedTask {
protected:
    // Evalora on the protocol page.
    frmCSN& Protocol() {
        frmCSN* f = Start(kv::eval::kEvaloraWizard);
        f->resize(900, 700);
        f->show();
        f->cmdDalsi->click();
        f->cmdDalsi->click();
        QCoreApplication::processEvents();
        return *f;
    }
    static QString Label() { return plat::LoadResString(3239).trimmed(); }
};

TEST_F(ProtocolColumns, OnTheScreenTheValueStartsAtItsTabStop) {
    frmCSN& f = Protocol();
    kv::RichTextBox& box = *f.txtVysledek;
    QTextDocument& doc = *box.document();
    QTextBlock block = doc.begin();
    while (block.isValid() && !block.text().contains(Label())) block = block.next();
    ASSERT_TRUE(block.isValid()) << "no line " << Label().toStdString();
    box.verticalScrollBar()->setValue(0);
    box.horizontalScrollBar()->setValue(0);
    QCoreApplication::processEvents();

    const QImage shot = box.viewport()->grab().toImage();
    const QRectF line = doc.documentLayout()->blockBoundingRect(block);
    ASSERT_LT(line.bottom(), shot.height()) << "the line is out of sight";
    const double pxPerTwip = box.logicalDpiX() / 1440.0;
    const double origin = doc.documentMargin();
    // Columns with ink on the line, from where the label has surely ended
    // (its text is 2904 twips long in Arial's widths) up to past the stop.
    auto inked = [&](int x) {
        for (int y = int(line.top()); y < int(line.bottom()); ++y)
            if (qGray(shot.pixel(x, y)) < 128) return true;
        return false;
    };
    const int from = int(origin + 3050 * pxPerTwip);
    int first = -1;
    for (int x = from; x < shot.width() && first < 0; ++x)
        if (inked(x)) first = x;
    EXPECT_NEAR(first, origin + kValueStop * pxPerTwip, 2.0)
        << "the value's first ink, in pixels from the box's left edge";
}

TEST_F(ProtocolColumns, OnPaperTheValueStandsAtItsTabStop) {
    QTemporaryDir prints;
    plat::test::SetPrintFolder(prints.path());
    frmCSN& f = Protocol();
    for (int16_t type : {kv::kOwnMargins, kv::kStandardMargins}) {
        SCOPED_TRACE(type == kv::kOwnMargins ? "individual margins" : "standard margins");
        kv::eval::ProtocolPrint.type = type;
        plat::test::ScriptPrintDialog(true, 1);
        f.Button("PRINT")->click();
        ASSERT_FALSE(plat::test::PrintedJobs().empty());
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(plat::test::PrintedJobs().back().file), QPdfDocument::Error::None);
        const QString text = pdf.getAllText(0).text();
        const int label = int(text.indexOf(Label()));
        ASSERT_GE(label, 0) << text.toStdString();
        int value = label + int(Label().size());
        while (value < text.size() && !text.at(value).isDigit()) ++value;
        ASSERT_LT(value, text.size());
        const double labelLeft = pdf.getSelectionAtIndex(0, label, 1).boundingRectangle().left();
        const double valueLeft = pdf.getSelectionAtIndex(0, value, 1).boundingRectangle().left();
        // Points on the sheet: 20 twips each.
        EXPECT_NEAR(valueLeft - labelLeft, (kValueStop - kLabelStop) / 20.0, 1.5);
    }
}

}  // namespace
