#include "common/printing/print_command.h"

#include "common/printing/richprint.h"
#include "platform/qt/printer.h"
#include "platform/qt/ui.h"

#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace kv {

namespace {

QString Text(const PrintVariant& v, int id) { return plat::LoadResString(v.table, id); }

void Report(const PrintVariant& v, int id) {
    plat::Beep();
    plat::MsgBox(Text(v, id), plat::vbExclamation, Text(v, v.warningTitle));
}

// Shows the status while it lives, clears it on every way out.
class StatusGuard {
public:
    explicit StatusGuard(const std::function<void(bool)>& status) : status_(status) {
        if (status_) status_(true);
    }
    ~StatusGuard() {
        if (status_) status_(false);
    }
private:
    const std::function<void(bool)>& status_;
};

}  // namespace

void PrintRichTextCommand(const QTextDocument& document, const QTextCursor& selection,
                          const PrintSettings& settings, const PrintVariant& variant,
                          const std::function<void(bool)>& status) {
    QPrinter& printer = plat::ProgramPrinter();
    plat::PrintDialogOptions options;
    options.title = Text(variant, variant.printTitle);
    options.allowSelection = selection.hasSelection();
    if (!plat::ShowPrintDialog(printer, options)) return;

    const int copies = std::max(1, printer.copyCount());
    const QTextCursor* range = plat::SelectionChosen() && selection.hasSelection() ? &selection : nullptr;
    PrintOutcome outcome = PrintOutcome::Printed;
    {
    plat::HourglassGuard busy;
    StatusGuard shown(status);
    if (settings.type != kStandardMargins) {
        const int sheetW = plat::SheetWidthTwips(), sheetH = plat::SheetHeightTwips();
        const int left = int(std::lround(settings.left));
        const int top = int(std::lround(settings.top));
        const int right = int(std::lround(sheetW - settings.width - settings.left));
        const int bottom = int(std::lround(sheetH - settings.height - settings.top));
        // Each copy is a job of its own, with one copy on the printer; a
        // file would be replaced by every job, so there the copies follow
        // one another in one job.
        printer.setCopyCount(1);
        if (plat::PrintsToFile()) {
            outcome = PrintRichText(document, left, top, right, bottom, range, copies);
        } else {
            for (int c = 0; c < copies && outcome == PrintOutcome::Printed; ++c)
                outcome = PrintRichText(document, left, top, right, bottom, range);
        }
        printer.setCopyCount(copies);
    } else {
        outcome = PrintStandard(document, range);
    }
    }  // pointer and status are back before any message
    if (outcome == PrintOutcome::NoPrintableArea) Report(variant, variant.noPrintableArea);
    if (outcome == PrintOutcome::Failed) Report(variant, variant.printFailed);
}

bool ShowPrinterSetup(PrintSettings& settings, const PrintVariant& variant) {
    plat::PrintDialogOptions options;
    options.title = Text(variant, variant.printerSetupTitle);
    options.setupOnly = true;
    if (!plat::ShowPrintDialog(plat::ProgramPrinter(), options)) return false;
    FollowPrinterOrientation(settings, variant.defaultRegion);
    return true;
}

}  // namespace kv
