// The print command of the evaluation programs and the protocol viewer, and
// the viewer's printer set-up.
#pragma once

#include "common/printing/print_settings.h"
#include "common/printing/print_variant.h"

#include <functional>

class QTextCursor;
class QTextDocument;

namespace kv {

// Prints the document with the print settings: the print dialog (title of
// the variant; the selection offered and preselected when `selection` has
// one, else disabled; copies), then
//  - type −1: one PrintRichText job per copy inside the margins of the
//    region (left, top, sheet width − width − left, sheet height − height −
//    top, rounded to whole twips); to a PDF file the copies go one after
//    another into that one file;
//  - type 0: one job of Qt's document printing with the copies.
// The range chosen in the dialog is honoured in both types. The busy pointer
// shows while printing and `status(true)` / `status(false)` let the caller
// show and clear its status text; both are restored on every way out.
// Cancel prints nothing and says nothing. A region without printable area
// and a failed job are reported (the variant's texts); a failed job stops
// the remaining copies.
void PrintRichTextCommand(const QTextDocument& document, const QTextCursor& selection,
                          const PrintSettings& settings, const PrintVariant& variant,
                          const std::function<void(bool printing)>& status = {});

// The printer set-up (printer, paper, orientation); when the orientation now
// differs from the settings', they follow it (FollowPrinterOrientation).
// False on cancel.
bool ShowPrinterSetup(PrintSettings& settings, const PrintVariant& variant);

}  // namespace kv
