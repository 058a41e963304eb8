#include "common/printing/richprint.h"

#include "common/richtext/rtf_document.h"
#include "platform/qt/printer.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTextObjectInterface>

#include <cmath>
#include <memory>
#include <vector>

namespace kv {

namespace {

// Layouts are made at 96 units per inch and scaled onto the printer: Qt's
// text layout scales tab stops and pictures, but not indents, by the
// resolution of its device, so only a 96 dpi layout keeps all lengths in
// one proportion.
constexpr double kLayoutDpi = 96;

QImage LayoutDevice() {
    QImage device(1, 1, QImage::Format_RGB32);
    const int dpm = qRound(kLayoutDpi / 0.0254);
    device.setDotsPerMeterX(dpm);
    device.setDotsPerMeterY(dpm);
    return device;
}

double LayoutUnits(int twips) { return twips * kLayoutDpi / 1440.0; }

// A picture in the individually margined print: its place, no ink.
class BlankPicture : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
        const QTextImageFormat f = format.toImageFormat();
        QSizeF size(f.width(), f.height());
        if (size.width() > 0 && size.height() > 0) return size;
        const QImage img = doc->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        if (img.isNull()) return {0, 0};
        if (size.width() > 0) return {size.width(), size.width() * img.height() / std::max(1, img.width())};
        if (size.height() > 0) return {size.height() * img.width() / std::max(1, img.height()), size.height()};
        return QSizeF(img.size());
    }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

// The document or its selected part, with its pictures, laid out at 96 dpi.
std::unique_ptr<QTextDocument> PrintCopy(const QTextDocument& source, const QTextCursor* selection) {
    std::unique_ptr<QTextDocument> copy;
    if (selection && selection->hasSelection()) {
        copy = std::make_unique<QTextDocument>();
        copy->setDefaultFont(source.defaultFont());
        QTextCursor(copy.get()).insertFragment(selection->selection());
    } else {
        copy.reset(source.clone());
        copy->setParent(nullptr);
    }
    copy->setUndoRedoEnabled(false);
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QUrl name(f.toImageFormat().name());
            const QVariant picture = source.resource(QTextDocument::ImageResource, name);
            if (picture.isValid()) copy->addResource(QTextDocument::ImageResource, name, picture);
        }
    }
    copy->setUseDesignMetrics(true);
    // Lines break on paper as on the screen; a selection's copy is a new
    // document that has not heard of the rule.
    QTextOption option = copy->defaultTextOption();
    option.setWrapMode(rtf::LineWrapFor(*copy));
    copy->setDefaultTextOption(option);
    return copy;
}

void LayOut(QTextDocument& doc, QImage& device) { rtf::FitToDevice(doc, &device); }

// Where Qt's layout puts the pages: it keeps lengths in 64ths of a unit, so
// its page is the page size rounded to a 64th, and page n starts at n times
// that. Taken as the page size itself, page 10 would start a hundredth
// later than the layout starts it, and each page after that further off.
double LaidOutPageHeight(const QTextDocument& doc) { return std::round(doc.pageSize().height() * 64) / 64; }

// Qt's layout draws, besides the lines inside the clip, the last line of a
// paragraph that lies just above it; clipped away it leaves no ink, but its
// text would still stand in the page's text (a search, a copy from the
// PDF). So no paragraph may keep lines on two pages, nor reach the next
// page with its spacing: such a paragraph is split at each line that opens
// a page, and its spacing below is dropped. A paragraph in a table is left.
//
// One pass reads the page ends of one layout and mends them all in one
// edit, which the document then lays out once: a split at a line that opens
// a page moves nothing, so one pass mends a paragraph however many pages it
// runs over (mended a page at a time, a paragraph of a million letters was
// laid out anew for each of its pages, for minutes). Dropped spacing moves
// what follows: a pass ends with that paragraph. The next pass reads the new
// layout from the first paragraph changed; bounded, should a split move a
// line after all.
void KeepParagraphsOnTheirPages(QTextDocument& doc) {
    const double pageHeight = LaidOutPageHeight(doc);
    const auto pageOf = [pageHeight](double y) { return int(std::floor((y + 0.01) / pageHeight)); };
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    int from = 0;  // position of the first paragraph a pass reads
    const int passes = doc.blockCount() + doc.pageCount() + 1;
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<int> splits;  // positions, ascending
        int firstChanged = -1;    // position of the first paragraph mended
        int spacingDropped = -1;  // position of the paragraph that loses its spacing below
        for (QTextBlock b = doc.findBlock(from); b.isValid() && spacingDropped < 0; b = b.next()) {
            const QTextLayout* tl = b.layout();
            if (!tl || tl->lineCount() == 0) continue;
            const QRectF box = layout->blockBoundingRect(b);
            int page = pageOf(box.top() + tl->lineAt(0).y());
            const int lastPage = pageOf(box.top() + tl->lineAt(tl->lineCount() - 1).y());
            const bool spills = box.bottom() > (lastPage + 1) * pageHeight && b.blockFormat().bottomMargin() > 0;
            if ((lastPage == page && !spills) || QTextCursor(b).currentTable()) continue;
            if (firstChanged < 0) firstChanged = b.position();
            for (int j = 1; j < tl->lineCount(); ++j) {
                const QTextLine line = tl->lineAt(j);
                const int linePage = pageOf(box.top() + line.y());
                if (linePage != page) splits.push_back(b.position() + line.textStart());
                page = linePage;
            }
            if (spills) spacingDropped = b.position();
        }
        if (firstChanged < 0) return;

        QTextCursor edit(&doc);
        edit.beginEditBlock();
        if (spacingDropped >= 0) {
            // Before the splits, so that its last part keeps none either.
            const QTextBlock b = doc.findBlock(spacingDropped);
            QTextBlockFormat f = b.blockFormat();
            f.setBottomMargin(0);
            QTextCursor(b).setBlockFormat(f);
        }
        // From the end, so that the positions before stay where they were.
        for (auto it = splits.rbegin(); it != splits.rend(); ++it) {
            QTextCursor cursor(&doc);
            cursor.setPosition(*it);
            QTextBlockFormat end = cursor.blockFormat();
            end.setBottomMargin(0);
            cursor.insertBlock();
            QTextBlockFormat rest = cursor.blockFormat();
            rest.setTopMargin(0);
            rest.setTextIndent(0);
            cursor.setBlockFormat(rest);
            cursor.movePosition(QTextCursor::PreviousBlock);
            cursor.setBlockFormat(end);
        }
        edit.endEditBlock();
        from = firstChanged;
    }
}

// The copy laid out as pages of the rectangle, without margins of its own.
void Paginate(QTextDocument& doc, int widthTwips, int heightTwips) {
    doc.setDocumentMargin(0);
    doc.setPageSize(QSizeF(LayoutUnits(widthTwips), LayoutUnits(heightTwips)));
    KeepParagraphsOnTheirPages(doc);
}

}  // namespace

int RichTextPageCount(const QTextDocument& document, int widthTwips, int heightTwips) {
    if (widthTwips <= 0 || heightTwips <= 0) return 0;
    auto copy = PrintCopy(document, nullptr);
    QImage device = LayoutDevice();
    LayOut(*copy, device);
    Paginate(*copy, widthTwips, heightTwips);
    return std::max(1, copy->pageCount());
}

PrintOutcome PrintRichText(const QTextDocument& document, int leftMargin, int topMargin,
                           int rightMargin, int bottomMargin, const QTextCursor* selection,
                           int copies) {
    const int sheetW = plat::SheetWidthTwips(), sheetH = plat::SheetHeightTwips();
    const int widthTwips = sheetW - rightMargin - leftMargin;
    const int heightTwips = sheetH - bottomMargin - topMargin;
    if (widthTwips <= 0 || heightTwips <= 0) return PrintOutcome::NoPrintableArea;

    auto copy = PrintCopy(document, selection);
    QImage device = LayoutDevice();
    LayOut(*copy, device);
    auto* blank = new BlankPicture(copy.get());
    copy->documentLayout()->registerHandler(QTextFormat::ImageObject, blank);
    Paginate(*copy, widthTwips, heightTwips);
    const int pages = std::max(1, copy->pageCount());
    const QSizeF page(copy->pageSize().width(), LaidOutPageHeight(*copy));

    plat::PrintJob job;
    if (!job.Begin()) return PrintOutcome::Failed;
    QPainter& painter = job.Painter();
    const QPaintDevice* printer = painter.device();
    const double sx = printer->logicalDpiX() / 1440.0, sy = printer->logicalDpiY() / 1440.0;
    for (int c = 0; c < std::max(1, copies); ++c) {
        for (int i = 0; i < pages; ++i) {
            if ((c > 0 || i > 0) && !job.NewPage()) {
                job.End();
                return PrintOutcome::Failed;
            }
            painter.save();
            painter.translate(leftMargin * sx, topMargin * sy);
            painter.scale(printer->logicalDpiX() / kLayoutDpi, printer->logicalDpiY() / kLayoutDpi);
            painter.setClipRect(QRectF(QPointF(0, 0), page));
            painter.translate(0, -i * page.height());
            QAbstractTextDocumentLayout::PaintContext context;
            // The layout draws every line that meets the clip; a line that
            // only touches this page's edge belongs to the page beside it.
            constexpr double edge = 0.01;
            context.clip = QRectF(0, i * page.height() + edge, page.width(), page.height() - 2 * edge);
            context.palette.setColor(QPalette::Text, Qt::black);
            copy->documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    return job.End() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

PrintOutcome PrintStandard(const QTextDocument& document, const QTextCursor* selection) {
    auto copy = PrintCopy(document, selection);
    QImage device = LayoutDevice();
    LayOut(*copy, device);
    const bool ok = plat::RunPrintJob([&](QPrinter& printer) {
        // The printer's page layout; inside it the two centimetres of
        // margin that Qt's document printing gives a document.
        const QRectF pageRect = printer.pageRect(QPrinter::DevicePixel);
        copy->setPageSize(QSizeF(pageRect.width() * kLayoutDpi / printer.logicalDpiX(),
                                 pageRect.height() * kLayoutDpi / printer.logicalDpiY()));
        copy->setDocumentMargin(2 / 2.54 * kLayoutDpi);
        // Qt's printing draws each page through the same layout, so the
        // same lines would stand in two pages' text.
        KeepParagraphsOnTheirPages(*copy);
        copy->print(&printer);
    });
    return ok ? PrintOutcome::Printed : PrintOutcome::Failed;
}

}  // namespace kv

#include "richprint.moc"
