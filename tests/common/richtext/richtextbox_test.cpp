// The rich-text box: RTF in and out, the selection's attributes and the
// toolbar state, the RTF-only clipboard, Insert for overwrite; and the
// rendering of the calculation protocol's rule rows and bands.
#include "common/richtext/richtextbox.h"
#include "common/richtext/rtf_reader.h"
#include "tests/common/richtext/rtf_test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

using kv::RichAlignment;
using kv::RichTextBox;

// The sample has two paragraphs. The first is "Hello world" in font 5 at \fs20 (half-points, so 10
// pt), with "world" bold. The second is "centred", centred, in font 4 at \fs24 (12 pt) and in
// colour 1, the red entry after the empty first entry of the colour table.
const std::string kSample =
    "{\\rtf1{\\fonttbl{\\f5\\fswiss\\fcharset238 Arial CE;}{\\f4\\froman\\fcharset238 Times New Roman CE;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}"
    "\\pard\\f5\\fs20 Hello {\\b world}\\par"
    "\\pard\\qc\\f4\\fs24\\cf1 centred\\par}";

// Sets the anchor at from and the position at to, so a from greater than to selects backwards.
// Equal values give a plain caret.
void Select(RichTextBox& box, int from, int to) {
    QTextCursor c = box.textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
}

TEST(RichTextBox, SelectionAttributesSingleOrMixed) {
    RichTextBox box;
    box.SetTextRtf(kSample);
    // Text() joins the paragraphs with "\r\n", and loading RTF leaves the document unmodified.
    EXPECT_EQ(box.Text(), "Hello world\r\ncentred");
    EXPECT_FALSE(box.document()->isModified());

    Select(box, 6, 11);  // "world"
    EXPECT_EQ(box.SelLength(), 5);
    // The font is read back as "Arial", without the charset suffix "CE" of the font table's name.
    EXPECT_EQ(box.SelFontName(), QString("Arial"));
    EXPECT_EQ(box.SelFontSize(), 10.0);
    EXPECT_EQ(box.SelBold(), true);
    EXPECT_EQ(box.SelAlignment(), RichAlignment::Left);

    Select(box, 3, 15);  // "lo world\ncen": both paragraphs
    // An attribute that differs inside the selection gives std::nullopt rather than either of its
    // values.
    EXPECT_EQ(box.SelFontName(), std::nullopt);
    EXPECT_EQ(box.SelFontSize(), std::nullopt);
    EXPECT_EQ(box.SelBold(), std::nullopt);
    EXPECT_EQ(box.SelAlignment(), std::nullopt);
    kv::SelectionToolbarState s = kv::SelectionState(box);
    // The toolbar state carries the same empty values, and a partly bold selection shows as not
    // bold.
    EXPECT_FALSE(s.fontName || s.fontSize || s.alignment);
    EXPECT_FALSE(s.bold);

    Select(box, 13, 16);  // in "centred"
    EXPECT_EQ(box.SelAlignment(), RichAlignment::Center);
    // Colour 1 comes back as the red of the sample's colour table.
    EXPECT_EQ(box.SelColor(), QColor(255, 0, 0));
    s = kv::SelectionState(box);
    EXPECT_EQ(s.fontName, QString("Times New Roman"));
    EXPECT_EQ(s.fontSize, 12.0);
    EXPECT_EQ(s.alignment, RichAlignment::Center);
}

TEST(RichTextBox, SettingAttributesOfTheSelection) {
    RichTextBox box;
    box.SetTextRtf(kSample);
    int changes = 0;
    // Counts the box's Change signal, to show that the setters below emit it.
    QObject::connect(&box, &RichTextBox::Change, [&] { ++changes; });
    Select(box, 0, 11);
    // Bolds the whole range 0–11, although before only "world" in it was bold.
    box.SetSelBold(true);
    EXPECT_EQ(kv::SelectionState(box).bold, true);  // the partly bold selection is bold now
    box.SetSelItalic(true);
    box.SetSelUnderline(true);
    box.SetSelStrikethru(true);
    box.SetSelColor(QColor(0, 0, 255));
    box.SetSelFontName("Courier New");
    // A font size is taken both as text and as a number; the later 9.5 is the one that stays.
    EXPECT_TRUE(box.SetSelFontSize(QString("14")));
    EXPECT_TRUE(box.SetSelFontSize(9.5));
    box.SetSelAlignment(RichAlignment::Right);
    EXPECT_EQ(box.SelItalic(), true);
    EXPECT_EQ(box.SelUnderline(), true);
    EXPECT_EQ(box.SelStrikethru(), true);
    EXPECT_EQ(box.SelColor(), QColor(0, 0, 255));
    EXPECT_EQ(box.SelFontName(), QString("Courier New"));
    EXPECT_EQ(box.SelFontSize(), 9.5);
    EXPECT_EQ(box.SelAlignment(), RichAlignment::Right);
    EXPECT_GT(changes, 0);

    // Sizes the box cannot take are ignored.
    for (const char* bad : {"abc", "0", "-3", "1639", ""}) {
        // Each rejected size returns false and leaves the 9.5 set above. "1639" fails here while
        // "1638" passes just below, so 1638 is the largest size taken.
        EXPECT_FALSE(box.SetSelFontSize(QString(bad))) << bad;
        EXPECT_EQ(box.SelFontSize(), 9.5) << bad;
    }
    EXPECT_TRUE(box.SetSelFontSize(QString("1638")));

    // What was set survives the RTF of the box.
    RichTextBox copy;
    // A second box built from TextRtf shows that the written RTF carries the font, strikethrough,
    // colour and alignment.
    copy.SetTextRtf(box.TextRtf());
    Select(copy, 0, 11);
    EXPECT_EQ(copy.SelFontName(), QString("Courier New"));
    EXPECT_EQ(copy.SelStrikethru(), true);
    EXPECT_EQ(copy.SelColor(), QColor(0, 0, 255));
    EXPECT_EQ(copy.SelAlignment(), RichAlignment::Right);
}

TEST(RichTextBox, SelectionRtfReadAndReplaced) {
    RichTextBox box;
    box.SetTextRtf(kSample);
    Select(box, 6, 11);
    RichTextBox other;
    other.SetTextRtf("{\\rtf1 [] end}");
    Select(other, 1, 1);
    // The RTF of "world" goes in at caret 1, between the brackets, and keeps its bold and its
    // Arial font.
    other.SetSelRtf(box.SelRtf());
    EXPECT_EQ(other.Text(), "[world] end");
    Select(other, 1, 6);
    EXPECT_EQ(other.SelBold(), true);
    EXPECT_EQ(other.SelFontName(), QString("Arial"));
}

TEST(RichTextBox, ClipboardCarriesRtfOnly) {
    QClipboard* clipboard = QApplication::clipboard();
    RichTextBox box;
    box.SetTextRtf(kSample);

    Select(box, 6, 11);
    box.copy();
    const QMimeData* data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    // The copy offers "text/rtf" as its only format: no plain text and no HTML.
    EXPECT_EQ(data->formats(), QStringList{"text/rtf"});
    QTextDocument copied;
    // The clipboard bytes are RTF in their own right, and LoadRtf reads them back as "world".
    kv::rtf::LoadRtf(copied, data->data("text/rtf").toStdString());
    EXPECT_EQ(copied.toPlainText(), "world");

    box.cut();
    // Cut removes "world" but keeps the blank before it, and again puts only RTF on the clipboard.
    EXPECT_EQ(box.Text(), "Hello \r\ncentred");
    EXPECT_EQ(clipboard->mimeData()->formats(), QStringList{"text/rtf"});

    // Pasting RTF replaces the selection; "application/rtf" is read too.
    for (const char* type : {"text/rtf", "application/rtf"}) {
        SCOPED_TRACE(type);
        box.SetTextRtf(kSample);
        // QClipboard::setMimeData takes ownership of this object, which is why it is never deleted
        // here.
        auto* rtf = new QMimeData;
        rtf->setData(type, "{\\rtf1 {\\i Hi}}");
        clipboard->setMimeData(rtf);
        // The italic "Hi" replaces "Hello" and keeps its italic, as checked below.
        Select(box, 0, 5);
        box.paste();
        EXPECT_EQ(box.Text(), "Hi world\r\ncentred");
        Select(box, 0, 2);
        EXPECT_EQ(box.SelItalic(), true);
    }

    // Plain text alone: the selection stays as it was.
    box.SetTextRtf(kSample);
    // setText offers only plain text, which paste ignores: both the text and the 5-character
    // selection stay as they were.
    clipboard->setText("plain");
    Select(box, 0, 5);
    box.paste();
    EXPECT_EQ(box.Text(), "Hello world\r\ncentred");
    EXPECT_EQ(box.SelLength(), 5);
    // And the keyboard goes the same way.
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "Hello world\r\ncentred");
}

TEST(RichTextBox, InsertTogglesOverwrite) {
    RichTextBox box;
    box.SetTextRtf("{\\rtf1 abc}");
    EXPECT_FALSE(box.overwriteMode());
    // Insert turns overwrite mode on, and a second press further down turns it off.
    QTest::keyClick(&box, Qt::Key_Insert);
    EXPECT_TRUE(box.overwriteMode());
    Select(box, 0, 0);
    // In overwrite mode, "x" typed at position 0 replaces the "a" instead of going in before it.
    QTest::keyClick(&box, Qt::Key_X);
    EXPECT_EQ(box.Text(), "xbc");
    QTest::keyClick(&box, Qt::Key_Insert);
    EXPECT_FALSE(box.overwriteMode());
}

// Longest horizontal run of pixels of colour `want` (within `tolerance`) in
// the rows of `rect`.
int LongestRun(const QImage& img, const QRect& rect, const std::function<bool(QRgb)>& want) {
    // The rect only picks the rows, clipped to the image; each row is scanned across the full
    // image width. The run restarts at 0 at the start of each row and at each pixel that want
    // rejects.
    int best = 0;
    for (int y = std::max(0, rect.top()); y <= std::min(img.height() - 1, rect.bottom()); ++y) {
        int run = 0;
        for (int x = 0; x < img.width(); ++x) {
            run = want(img.pixel(x, y)) ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

TEST(RtfRendering, RuleRowsAndBandsOfTheProtocolShow) {
    QTextDocument doc;
    kv::rtf::LoadRtf(doc, rtftest::Golden("temperatures_full_grey"));
    // A fixed text width makes the layout final before the document size is read and the image
    // sized to it.
    doc.setTextWidth(900);
    QImage img(int(doc.size().width()), int(doc.size().height()), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        doc.drawContents(&p);
    }
    // The layout's pixels per twip turn the 2000-twip thresholds below into pixels.
    const double pxPerTwip = kv::rtf::DeviceUnitsPerTwip(doc);
    int rules = 0, bands = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRect rect = doc.documentLayout()->blockBoundingRect(b).toRect();
        const QString text = b.text();
        bool underlinedTabs = false, greyTabs = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString t = it.fragment().text();
            // Only fragments with two or more tabs count. A rule row is an underlined fragment of
            // nothing but white space; a band is a fragment whose background is the grey (120,
            // 120, 120).
            if (t.count('\t') < 2) continue;
            underlinedTabs |= f.fontUnderline() && t.trimmed().isEmpty();
            greyTabs |= f.background().color() == QColor(120, 120, 120);
        }
        if (underlinedTabs) {
            ++rules;
            // A rule row must draw a dark horizontal run longer than 2000 twips once converted to
            // pixels.
            EXPECT_GT(LongestRun(img, rect, [](QRgb c) { return qGray(c) < 128; }), 2000 * pxPerTwip)
                << "rule row in paragraph at " << b.position();
        }
        if (greyTabs) {
            ++bands;
            // The band must show a run of exactly that grey longer than 2000 twips, so the
            // highlight is painted behind the tabs.
            EXPECT_GT(LongestRun(img, rect, [](QRgb c) { return c == QColor(120, 120, 120).rgb(); }), 2000 * pxPerTwip)
                << "band in paragraph at " << b.position() << ' ' << text.toStdString();
        }
    }
    // Requiring at least four of each keeps the checks from passing on a document where nothing
    // matched.
    EXPECT_GE(rules, 4);
    EXPECT_GE(bands, 4);  // the two title bands, the input and the results headings
}

}  // namespace
