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
#include <QTextObjectInterface>

#include <memory>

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
    return copy;
}

void LayOut(QTextDocument& doc, QImage& device) { rtf::FitToDevice(doc, &device); }

// The copy laid out as pages of the rectangle, without margins of its own.
void Paginate(QTextDocument& doc, int widthTwips, int heightTwips) {
    doc.setDocumentMargin(0);
    doc.setPageSize(QSizeF(LayoutUnits(widthTwips), LayoutUnits(heightTwips)));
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
    const QSizeF page = copy->pageSize();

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
            context.clip = QRectF(0, i * page.height(), page.width(), page.height());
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
        copy->print(&printer);
    });
    return ok ? PrintOutcome::Printed : PrintOutcome::Failed;
}

}  // namespace kv

#include "richprint.moc"
