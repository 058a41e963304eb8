// The program's printer and its dialogs.
//
// Each program keeps one printer for its run (ProgramPrinter): the system's
// default printer through CUPS, else Qt's PDF printer on the paper of the
// locale (Letter where the locale measures in inches, A4 elsewhere). What
// the print dialog or the printer set-up chooses (printer, paper,
// orientation, copies, range) stays in it for the rest of the run and for
// this program only; the system's own printer settings are never changed.
//
// Sizes are twips (1440 per inch): the sheet is the whole paper in the
// current orientation, its points × 20, rounded to whole twips (A4
// 11906 × 16838, Letter 12240 × 15840). Orientation: 1 portrait,
// 2 landscape.
//
// Jobs: PrintJob paints pages itself, RunPrintJob lets Qt's own document
// printing paint. In test mode nothing reaches a real printer: the printer
// is a PDF printer, every job writes a PDF file into the folder the test
// names (plat::test::SetPrintFolder) and is recorded with its copies,
// orientation and range (plat::test::PrintedJobs).
#pragma once

#include <QPainter>
#include <QString>
#include <cstdint>
#include <functional>

class QPrinter;

namespace plat {

inline constexpr int16_t kPortrait = 1;
inline constexpr int16_t kLandscape = 2;

// The program's printer, made on first use and kept for the run.
QPrinter& ProgramPrinter();

// The sheet of the program's printer in twips, in its current orientation.
int SheetWidthTwips();
int SheetHeightTwips();
// 1 portrait, 2 landscape.
int16_t PrinterOrientation();
// Distances from the sheet's left and top edges to the part the device can
// print on, in twips (0 for a PDF).
int PhysicalOffsetXTwips();
int PhysicalOffsetYTwips();

// True when the printer chosen last writes a file the user named (Qt's
// "Print to File (PDF)"): every job then replaces that one file.
bool PrintsToFile();
// True when the last accepted print dialog chose to print the selection.
bool SelectionChosen();

// ---- the dialogs ----
struct PrintDialogOptions {
    QString title;
    bool setupOnly = false;      // the set-up form: printer, paper, orientation
    bool allowSelection = false; // offer "selection" and preselect it; else it is disabled
    bool allowPageRange = false; // offer page numbers
};
// Lets the user choose printer, copies and range for `printer` (also Qt's
// PDF printer, which writes a file); false on cancel. The choice stays in
// `printer`; SelectionChosen() and PrintsToFile() tell what was chosen.
bool ShowPrintDialog(QPrinter& printer, const PrintDialogOptions& options);

// ---- jobs ----
// One print job on the program's printer that paints its own pages. The
// painter works in device pixels of the printer with its origin at the
// sheet's top left corner (not at the printable part). A job that the
// printing system refuses or that fails on the way reports false from
// Begin, NewPage or End; a job still open is ended by the destructor.
class PrintJob {
public:
    PrintJob();
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    bool Begin();          // starts the job and its first page
    QPainter& Painter();
    bool NewPage();
    bool End();            // false when the job failed at any step

private:
    QPainter painter_;
    bool open_ = false;
    bool failed_ = false;
    bool fullPage_ = false;
};

// One print job whose pages `print` paints through a painter of its own on
// the printer (Qt's document printing, at the printer's own page layout).
// False when the printing system refused the job or it failed.
bool RunPrintJob(const std::function<void(QPrinter&)>& print);

}  // namespace plat
