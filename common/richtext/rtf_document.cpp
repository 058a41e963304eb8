/*
 * Converts the twip lengths that the RTF reader keeps as user properties into Qt lengths for one
 * device, and chooses how a document's lines wrap. DeviceUnitsPerTwip gives the factor every
 * conversion multiplies by. FitToDevice switches the layout's paint device, then, in one edit
 * block, rewrites each block's tabs, margins and indents, each reader image's size and, through
 * FitFrame, each table's column widths from the kept twips. LineWrapFor scans block texts for an
 * unbroken run longer than kLongestRunWrappedAtBlanks.
 */
#include "common/richtext/rtf_document.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace kv::rtf {

double DeviceUnitsPerTwip(const QTextDocument& doc) {
    double dpi = 96;
    if (const QPaintDevice* device = doc.documentLayout()->paintDevice()) {
        dpi = device->logicalDpiX();
    } else if (qGuiApp && QGuiApplication::primaryScreen()) {
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    }
    // An inch is 1440 twips. At 96 dpi a twip is 96/1440 ≈ 0.0667 device units, so a 720-twip
    // indent becomes 48 units.
    return dpi / 1440.0;
}

QList<QTextOption::Tab> TabStops(const QList<int>& twips, double upt) {
    QList<QTextOption::Tab> tabs;
    for (int t : twips) tabs.append(QTextOption::Tab(t * upt, QTextOption::LeftTab));
    return tabs;
}

QList<QTextLength> ColumnWidths(const QList<int>& edges, double upt) {
    QList<QTextLength> widths;
    int left = 0;
    for (int e : edges) {
        // Edges are absolute right edges, so each width is the distance from the previous edge, at
        // least one twip. For example, edges 1440, 2880, 2880 give widths of 1440, 1440 and 1
        // twip.
        widths.append(QTextLength(QTextLength::FixedLength, std::max(1, e - left) * upt));
        left = e;
    }
    return widths;
}

namespace {

// Recurses into child frames, so tables nested in cells are refitted too; a table without kept
// edges keeps the widths it has.
void FitFrame(QTextFrame* frame, double upt) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        QTextTableFormat tf = table->format();
        const QList<int> edges = tf.property(kCellEdgesTwips).value<QList<int>>();
        if (!edges.isEmpty()) {
            tf.setColumnWidthConstraints(ColumnWidths(edges, upt));
            table->setFormat(tf);
        }
    }
    for (QTextFrame* child : frame->childFrames()) FitFrame(child, upt);
}

}  // namespace

void FitToDevice(QTextDocument& doc, QPaintDevice* device) {
    // The device must be set first, because DeviceUnitsPerTwip reads its resolution from the
    // layout.
    doc.documentLayout()->setPaintDevice(device);
    const double upt = DeviceUnitsPerTwip(doc);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat f = block.blockFormat();
        if (f.hasProperty(kTabsTwips)) f.setTabPositions(TabStops(f.property(kTabsTwips).value<QList<int>>(), upt));
        // intProperty gives 0 for an absent property, so blocks with no kept indent or spacing get
        // zero margins.
        f.setLeftMargin(f.intProperty(kLeftIndentTwips) * upt);
        f.setRightMargin(f.intProperty(kRightIndentTwips) * upt);
        f.setTextIndent(f.intProperty(kFirstIndentTwips) * upt);
        f.setTopMargin(f.intProperty(kSpaceBeforeTwips) * upt);
        f.setBottomMargin(f.intProperty(kSpaceAfterTwips) * upt);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(f);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            QTextCharFormat cf = frag.charFormat();
            // Only images carrying kWidthTwips, as the reader inserts them, are resized; any other
            // image keeps its size.
            if (!cf.isImageFormat() || !cf.hasProperty(kWidthTwips)) continue;
            QTextImageFormat img = cf.toImageFormat();
            img.setWidth(img.intProperty(kWidthTwips) * upt);
            img.setHeight(img.intProperty(kHeightTwips) * upt);
            cursor.setPosition(frag.position());
            // The whole fragment is selected, so setCharFormat replaces its image format with the
            // resized one.
            cursor.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(img);
        }
    }
    FitFrame(doc.rootFrame(), upt);
    cursor.endEditBlock();
}

QTextOption::WrapMode LineWrapFor(const QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // length() includes the separator, so a block no longer than the limit cannot hold a
        // longer run and is skipped without a scan.
        if (b.length() <= kLongestRunWrappedAtBlanks) continue;
        int run = 0;
        for (const QChar c : b.text()) {
            // Any whitespace resets the count; a single run of 1001 non-blank characters anywhere
            // switches the whole document to WrapAnywhere.
            run = c.isSpace() ? 0 : run + 1;
            if (run > kLongestRunWrappedAtBlanks) return QTextOption::WrapAnywhere;
        }
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

}  // namespace kv::rtf
