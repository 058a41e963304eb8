#include "platform/qt/printer.h"

#include "platform/qt/seam_state.h"
#include "platform/qt/ui.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace plat {

using detail::Fail;
using detail::State;

namespace {

std::unique_ptr<QPrinter> g_printer;
bool g_toFile = false;
QString g_testFile;     // test mode: the file a script chose to print to
bool g_selection = false;

QPageSize LocalePaper() {
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                      : QPageSize(QPageSize::A4);
}

// Qt keeps a paper's size in the unit it is defined in (A4 in millimetres,
// Letter in inches); converting from there keeps the sheet exact.
QSizeF PaperTwips(const QPageSize& size) {
    const QSizeF d = size.definitionSize();
    switch (size.definitionUnits()) {
    case QPageSize::Millimeter: return d * (1440.0 / 25.4);
    case QPageSize::Inch: return d * 1440.0;
    case QPageSize::Point: return d * 20.0;
    default: return size.size(QPageSize::Point) * 20.0;
    }
}

void ApplyTestPaper(QPrinter& printer) {
    const auto& s = State();
    if (s.paperWidthTwips <= 0 || s.paperHeightTwips <= 0) return;
    const QPageLayout::Orientation o = printer.pageLayout().orientation();
    printer.setPageSize(QPageSize(QSizeF(s.paperWidthTwips / 20.0, s.paperHeightTwips / 20.0),
                                  QPageSize::Point, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(o);
}

bool Landscape() { return ProgramPrinter().pageLayout().orientation() == QPageLayout::Landscape; }

// Portrait sheet in twips.
QSize PortraitSheet() {
    const auto& s = State();
    if (IsTestMode() && s.paperWidthTwips > 0 && s.paperHeightTwips > 0)
        return {s.paperWidthTwips, s.paperHeightTwips};
    const QSizeF t = PaperTwips(ProgramPrinter().pageLayout().pageSize());
    const int a = int(std::lround(t.width())), b = int(std::lround(t.height()));
    return {std::min(a, b), std::max(a, b)};
}

// Points the job at its output. In test mode that is a PDF file of the
// test's folder, or the file a script chose; false when there is none.
bool PrepareJob(QPrinter& printer) {
    if (!IsTestMode()) return true;
    auto& s = State();
    QString file = g_testFile;
    if (!g_toFile) {
        if (s.printFolder.isEmpty()) {
            Fail(QStringLiteral("a print job ran, but the test named no print folder"));
            return false;
        }
        file = QDir(s.printFolder).filePath(
            QStringLiteral("job-%1.pdf").arg(int(s.printedJobs.size()) + 1, 3, 10, QLatin1Char('0')));
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

void FinishJob(QPrinter& printer, bool ok) {
    if (!IsTestMode()) return;
    test::PrintedJob job;
    job.file = printer.outputFileName();
    job.copies = printer.copyCount();
    job.orientation = PrinterOrientation();
    job.selection = g_selection;
    job.ok = ok;
    State().printedJobs.push_back(job);
}

}  // namespace

namespace detail {
void ResetPrinter() {
    g_printer.reset();
    g_toFile = false;
    g_testFile.clear();
    g_selection = false;
}
}  // namespace detail

QPrinter& ProgramPrinter() {
    if (!g_printer) {
        g_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Without a system printer (and always in tests) Qt's PDF printer
        // stands in, on the paper of the locale.
        if (IsTestMode() || QPrinterInfo::defaultPrinter().isNull()) {
            g_printer->setOutputFormat(QPrinter::PdfFormat);
            g_printer->setPageSize(LocalePaper());
            if (IsTestMode()) ApplyTestPaper(*g_printer);
        }
    }
    return *g_printer;
}

int SheetWidthTwips() {
    const QSize s = PortraitSheet();
    return Landscape() ? s.height() : s.width();
}

int SheetHeightTwips() {
    const QSize s = PortraitSheet();
    return Landscape() ? s.width() : s.height();
}

int16_t PrinterOrientation() { return Landscape() ? kLandscape : kPortrait; }

namespace {
QMarginsF MinimumMarginsPoints() {
    QPageLayout layout = ProgramPrinter().pageLayout();
    layout.setUnits(QPageLayout::Point);
    return layout.minimumMargins();
}
}  // namespace

int PhysicalOffsetXTwips() { return int(std::lround(MinimumMarginsPoints().left() * 20.0)); }
int PhysicalOffsetYTwips() { return int(std::lround(MinimumMarginsPoints().top() * 20.0)); }

bool PrintsToFile() { return g_toFile; }
bool SelectionChosen() { return g_selection; }

bool ShowPrintDialog(QPrinter& printer, const PrintDialogOptions& o) {
    if (IsTestMode()) {
        auto& s = State();
        s.dialogs.push_back({QStringLiteral("print"), o.title});
        s.printDialogs.push_back(o);
        if (s.printDialog.empty()) {
            Fail(QStringLiteral("unscripted print dialog \"%1\"").arg(o.title));
            return false;
        }
        const test::PrintDialogScript script = s.printDialog.front();
        s.printDialog.pop_front();
        if (!script.accept) return false;
        if (script.orientation == kPortrait || script.orientation == kLandscape)
            printer.setPageOrientation(script.orientation == kLandscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
        g_toFile = !script.toFile.isEmpty();
        g_testFile = script.toFile;
        if (o.setupOnly) return true;
        printer.setCopyCount(script.copies);
        bool selection = o.allowSelection;
        if (script.range == test::PrintRangeChoice::All) selection = false;
        if (script.range == test::PrintRangeChoice::Selection) {
            if (!o.allowSelection)
                Fail(QStringLiteral("the print dialog \"%1\" offers no selection").arg(o.title));
            selection = o.allowSelection;
        }
        printer.setPrintRange(selection ? QPrinter::Selection : QPrinter::AllPages);
        g_selection = selection;
        return true;
    }

    QPrintDialog dlg(&printer, QApplication::activeWindow());
    dlg.setWindowTitle(o.title);
    // Qt lists its PDF printer only with the print-to-file option; it is our
    // way to a PDF file, so it is always offered.
    QAbstractPrintDialog::PrintDialogOptions opts =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile;
    if (o.allowSelection) opts |= QAbstractPrintDialog::PrintSelection;
    if (o.allowPageRange) opts |= QAbstractPrintDialog::PrintPageRange;
    if (!o.setupOnly) opts |= QAbstractPrintDialog::PrintCollateCopies;
    dlg.setOptions(opts);
    dlg.setPrintRange(o.allowSelection ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
    if (o.setupOnly) {
        // The set-up form chooses and keeps; it prints nothing.
        if (auto* box = dlg.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    }
    if (dlg.exec() != QDialog::Accepted) return false;
    g_toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (!o.setupOnly) g_selection = printer.printRange() == QPrinter::Selection;
    return true;
}

// ---- jobs ----

PrintJob::PrintJob() = default;

PrintJob::~PrintJob() {
    if (open_) End();
}

bool PrintJob::Begin() {
    QPrinter& printer = ProgramPrinter();
    failed_ = false;
    if (!PrepareJob(printer)) {
        failed_ = true;
        return false;
    }
    fullPage_ = printer.fullPage();
    printer.setFullPage(true);
    if (!painter_.begin(&printer)) {
        failed_ = true;
        printer.setFullPage(fullPage_);
        FinishJob(printer, false);
        return false;
    }
    open_ = true;
    return true;
}

QPainter& PrintJob::Painter() { return painter_; }

bool PrintJob::NewPage() {
    if (!open_ || failed_) return false;
    if (!ProgramPrinter().newPage()) failed_ = true;
    return !failed_;
}

bool PrintJob::End() {
    if (!open_) return false;
    open_ = false;
    QPrinter& printer = ProgramPrinter();
    if (!painter_.end()) failed_ = true;
    if (printer.printerState() == QPrinter::Error) failed_ = true;
    printer.setFullPage(fullPage_);
    FinishJob(printer, !failed_);
    return !failed_;
}

bool RunPrintJob(const std::function<void(QPrinter&)>& print) {
    QPrinter& printer = ProgramPrinter();
    if (!PrepareJob(printer)) return false;
    print(printer);
    const bool ok = printer.printerState() != QPrinter::Error;
    FinishJob(printer, ok);
    return ok;
}

// ---- test side ----

namespace test {

void SetPrintFolder(const QString& folder) { State().printFolder = folder; }

void SetPaperTwips(int widthTwips, int heightTwips) {
    State().paperWidthTwips = widthTwips;
    State().paperHeightTwips = heightTwips;
    if (g_printer) ApplyTestPaper(*g_printer);
}

const Records<PrintedJob>& PrintedJobs() { return State().printedJobs; }
const Records<PrintDialogOptions>& ShownPrintDialogs() { return State().printDialogs; }

}  // namespace test

}  // namespace plat
