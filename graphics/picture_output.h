// Picture output of the graphics program: the capture of the main window,
// the clipboard, the bitmap file, printing, the printer set-up and the page
// set-up, and the print region they share with the material legend.
//
// A capture renders the output rectangle of the main window (from the top
// of Picture1 down, full width: the picture, its labels and the side panel)
// with QWidget::grab, so no other window gets into it and it works without a
// screen. The clipboard, file and print commands capture in output mode
// (the 13 controls hidden, the background white, Picture1 without border),
// which every way out of the command leaves again; the page set-up shows
// the window as it is.
//
// The print region (twips of the printer's sheet, and the orientation it
// was made for) lives for the run: read at the window's load, replaced by
// the default region when a print or the printer set-up finds the
// printer's orientation changed (nothing stored then), and set and stored
// ("PrintLeft" … "PrintOrient" of "Settings") only by the page set-up's OK.
// Printing refuses a region without width or height with a message.
//
// Failures are told: a picture that cannot be written gets the file-error
// box, a print that fails (also before its first copy) the print-error box
// (texts 90–94 under 95), and the remaining copies are skipped.
#pragma once

#include <QImage>
#include <QString>
#include <functional>

#include "common/printing/print_settings.h"
#include "common/printing/print_variant.h"

class QPainter;
class frmGrafika;

namespace kv::graphics {

extern const kv::PrintSettingKeys kPictarPrintKeys;  // "PrintLeft" … "PrintOrient", no type
// The page set-up of the main picture, and of the material legend (only the
// left and top margins editable).
extern const kv::PrintVariant kPictarPrinting;
extern const kv::PrintVariant kPictarLegendPrinting;

// ---- the print region ----
kv::PrintSettings& PrintRegion();
// DefaultPrintRegion (graphics/render) for the sheet, in the settings' form.
kv::PrintSettings PictarDefaultRegion(int sheetWidthTwips, int sheetHeightTwips);
// Reads the region from the settings, each value with its default; a region
// made for another orientation than the printer's gives the default one.
void LoadPrintSettings();
// The orientation rule of printing and the printer set-up.
void FollowPrinterOrientation();

// ---- output mode and the capture ----
void EnterOutputMode(frmGrafika& w);
void LeaveOutputMode(frmGrafika& w);
// Enters output mode for its lifetime.
class OutputModeGuard {
public:
    explicit OutputModeGuard(frmGrafika& w) : w_(w) { EnterOutputMode(w_); }
    ~OutputModeGuard() { LeaveOutputMode(w_); }
    OutputModeGuard(const OutputModeGuard&) = delete;
    OutputModeGuard& operator=(const OutputModeGuard&) = delete;

private:
    frmGrafika& w_;
};
// The output rectangle of the window as it is drawn now.
QImage GrabWindowPicture(frmGrafika& w);

// ---- shared by the main picture and the legend ----
// The save dialog for a picture of the task whose solver input is
// `trnPath`: the task's name with "bmp" in the task's folder. Empty on
// Cancel.
QString AskPictureFileName(const QString& trnPath);
// Writes the picture as a BMP file, replacing an existing one through a
// temporary file; a failure shows the file-error box. True when written.
bool SavePictureFile(const QImage& picture, const QString& path);
// The picture on the clipboard as an image.
void CopyPictureToClipboard(const QImage& picture);
// The print dialog (title 89, no page numbers, no selection); the copies
// asked for, 0 on Cancel.
int AskPrintCopies();
// Prints `copies` copies, each a job of its own (to a PDF file the copies
// follow one another in that file), the printer turned to the region's
// orientation; `paint` paints one page with the painter in twips of the
// sheet. A failure shows the print-error box and
// ends the printing. The busy pointer shows meanwhile.
bool PrintPages(int copies, const std::function<void(QPainter& page)>& paint);
void ShowPrintError();

// ---- the commands of the main window ----
void CopyPicture(frmGrafika& w);
void SavePicture(frmGrafika& w);
void PrintPicture(frmGrafika& w);
void PrinterSetup(frmGrafika& w);
void PageSetup(frmGrafika& w);

// Sets the output hooks of the main window (pictar_hooks.h), the material
// legend's among them.
void InstallPictureOutput();

}  // namespace kv::graphics
