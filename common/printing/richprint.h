// Printing rich text on the program's printer (platform/qt/printer.h).
//
// Two print types, as the page setup offers them:
//  - individually set margins (PrintRichText): the text is laid out for the
//    printer into a rectangle given by its margins from the sheet's edges,
//    page after page until the layout's last page; pictures print as blank
//    space of their size;
//  - standard margins (PrintStandard): Qt's document printing at the
//    printer's own page layout, with pictures, the copy count in one job.
// The document is never changed: each print lays out a copy.
#pragma once

#include <QString>

class QTextCursor;
class QTextDocument;

namespace kv {

enum class PrintOutcome {
    Printed,
    NoPrintableArea,  // the margins leave no width or no height: nothing printed
    Failed,           // the printing system refused the job or it failed
};

// One job: the document (or, when `selection` has one, the selected part)
// inside the margins, in whole twips from the sheet's edges; `copies` times
// one after another in the same job. An empty text prints one empty page.
PrintOutcome PrintRichText(const QTextDocument& document, int leftMargin, int topMargin,
                           int rightMargin, int bottomMargin, const QTextCursor* selection = nullptr,
                           int copies = 1);

// One job of Qt's document printing with the printer's copy count.
PrintOutcome PrintStandard(const QTextDocument& document, const QTextCursor* selection = nullptr);

// Pages the document takes inside a rectangle of that many twips (at least 1).
int RichTextPageCount(const QTextDocument& document, int widthTwips, int heightTwips);

}  // namespace kv
