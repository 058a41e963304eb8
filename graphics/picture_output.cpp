#include "graphics/picture_output.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "common/files.h"
#include "common/picture.h"
#include "common/printing/frmpagesetup.h"
#include "common/texts.h"
#include "graphics/frmgrafika.h"
#include "graphics/frmmatlegend.h"
#include "graphics/pictar_hooks.h"
#include "graphics/render/picture_output.h"
#include "graphics/render/startup.h"
#include "platform/core/files.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/printer.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

namespace kv::graphics {

// Keys before the variants that copy them (one unit: in this order).
const kv::PrintSettingKeys kPictarPrintKeys = {"PrintLeft",   "PrintTop",    "PrintWidth",
                                               "PrintHeight", "PrintOrient", nullptr};

const kv::PrintVariant kPictarPrinting = {
    plat::StringTable::Graphics, kPictarPrintKeys, false, {true, true, true, true},
    163, 164, {165, 166, 167, 168}, 0, 0, {0, 0}, 143, 144,
    89, 97, 223, 2225, 90, PictarDefaultRegion, false,
};

const kv::PrintVariant kPictarLegendPrinting = {
    plat::StringTable::Graphics, kPictarPrintKeys, false, {true, false, true, false},
    163, 164, {165, 166, 167, 168}, 0, 0, {0, 0}, 143, 144,
    89, 97, 223, 2225, 90, PictarDefaultRegion, false,
};

namespace {

QString OutputText(int id) { return plat::LoadResString(plat::StringTable::Graphics, id); }

// What output mode changed, to be put back.
struct SavedBackground {
    QPalette palette;
    bool autoFill = false;
};
SavedBackground g_clientBackground, g_panelBackground;

void OutputWhiten(QWidget* w, SavedBackground& saved) {
    saved.palette = w->palette();
    saved.autoFill = w->autoFillBackground();
    QPalette white = w->palette();
    white.setColor(QPalette::Window, Qt::white);
    w->setPalette(white);
    w->setAutoFillBackground(true);
}

void OutputRestore(QWidget* w, const SavedBackground& saved) {
    w->setPalette(saved.palette);
    w->setAutoFillBackground(saved.autoFill);
}

std::vector<QWidget*> OutputHiddenControls(frmGrafika& w) {
    return {w.cmdKontrola1, w.cmdKontrola2, w.cmdIzobary3D, w.cmdTlak3D, w.cmdIzobary2D,
            w.cmdTlak2D,    w.cmdVlhkost2D, w.cmdVlhkost3D, w.cmdBilance, w.cmdPopis,
            w.Combo1,       w.VScroll1,     w.HScroll1};
}

// A kind the file-error box has a message for: a full disk is its "disk is
// full", a missing folder its "path does not exist", anything else (a
// folder without the right to write, for one) its "cannot open the file for
// this kind of access".
plat::FileErrorKind OutputReportedKind(plat::FileErrorKind kind) {
    using K = plat::FileErrorKind;
    switch (kind) {
    case K::DeviceUnavailable:
    case K::DiskNotReady:
    case K::DeviceIO:
    case K::BadFileNameOrNumber:
    case K::BadFileName:
    case K::PathNotFound:
    case K::BadFileMode:
    case K::FileAlreadyOpen: return kind;
    case K::DiskFull: return K::DeviceIO;
    case K::FileNotFound: return K::PathNotFound;
    default: return K::BadFileMode;
    }
}

void SetPrinterOrientation(int16_t orientation) {
    plat::ProgramPrinter().setPageOrientation(orientation == plat::kLandscape ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
}

}  // namespace

// ---------------------------------------------------------- print region --

kv::PrintSettings& PrintRegion() {
    static kv::PrintSettings region;
    return region;
}

kv::PrintSettings PictarDefaultRegion(int sheetWidthTwips, int sheetHeightTwips) {
    const PictarPrintRegion r = DefaultPrintRegion(float(sheetWidthTwips), float(sheetHeightTwips));
    kv::PrintSettings s;
    s.left = r.left;
    s.top = r.top;
    s.width = r.width;
    s.height = r.height;
    s.orientation = plat::PrinterOrientation();
    return s;
}

void LoadPrintSettings() { PrintRegion() = kv::LoadPrintSettings(kPictarPrintKeys, PictarDefaultRegion); }

void FollowPrinterOrientation() { kv::FollowPrinterOrientation(PrintRegion(), PictarDefaultRegion); }

// ------------------------------------------------ output mode and capture --

void EnterOutputMode(frmGrafika& w) {
    for (QWidget* c : OutputHiddenControls(w)) c->hide();
    // A label keeps a selection without the focus too (a drag selects): the
    // picture shows none.
    for (QLineEdit* label : w.Popis) label->deselect();
    OutputWhiten(w.centralWidget(), g_clientBackground);
    OutputWhiten(w.pnl3D, g_panelBackground);
    w.Picture1->SetBorder(false);
    w.Picture1->setFocus(Qt::OtherFocusReason);
    w.repaint();
}

void LeaveOutputMode(frmGrafika& w) {
    for (QWidget* c : OutputHiddenControls(w)) c->show();
    OutputRestore(w.centralWidget(), g_clientBackground);
    OutputRestore(w.pnl3D, g_panelBackground);
    w.Picture1->SetBorder(true);
}

QImage GrabWindowPicture(frmGrafika& w) {
    QWidget* client = w.centralWidget();
    const OutputRect r = OutputRectangle(client->width(), client->height(), w.Picture1->y());
    if (r.width <= 0 || r.height <= 0) return {};
    return client->grab(QRect(r.left, r.top, r.width, r.height)).toImage();
}

// ------------------------------------------------------------ shared parts --

QString AskPictureFileName(const QString& trnPath) {
    const SplitPathResult split = SplitTaskPath(kv::U8(trnPath));
    const QString name = QString::fromStdString(split.fileName);
    plat::FileDialogOptions o;
    o.title = OutputText(232);
    o.filter = OutputText(231);
    o.filterIndex = 1;
    o.initialDir = QString::fromStdString(split.folder);
    o.fileName = name.left(std::max<qsizetype>(0, name.size() - 3)) + QStringLiteral("bmp");
    o.overwritePrompt = true;
    const plat::FileDialogResult r = plat::ShowSaveDialog(o);
    return r.accepted ? r.fileName : QString();
}

bool SavePictureFile(const QImage& picture, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool encoded = !picture.isNull() && picture.save(&buffer, "BMP");
    for (;;) {
        const plat::FileErrorKind err =
            encoded ? plat::ReplaceFileAtomically(kv::U8(path), std::string_view(bytes.constData(), size_t(bytes.size())))
                    : plat::FileErrorKind::Other;
        if (err == plat::FileErrorKind::None) return true;
        if (kv::FileErrorMessage(OutputReportedKind(err), kv::kFileErrorTitleGraphics) != kv::kFileRetry)
            return false;
    }
}

void CopyPictureToClipboard(const QImage& picture) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    clipboard->clear();
    clipboard->setImage(picture);
}

int AskPrintCopies() {
    QPrinter& printer = plat::ProgramPrinter();
    plat::PrintDialogOptions o;
    o.title = OutputText(89);
    if (!plat::ShowPrintDialog(printer, o)) return 0;
    return std::max(1, printer.copyCount());
}

bool PrintPages(int copies, const std::function<void(QPainter&)>& paint) {
    QPrinter& printer = plat::ProgramPrinter();
    const int asked = printer.copyCount();
    bool ok = true;
    {
        plat::HourglassGuard busy;
        const auto job = [&paint](int pages) {
            SetPrinterOrientation(PrintRegion().orientation);
            plat::PrintJob j;
            if (!j.Begin()) return false;
            QPainter& p = j.Painter();
            for (int i = 0; i < pages; ++i) {
                if (i > 0 && !j.NewPage()) return false;
                p.save();
                // The job paints in device pixels from the sheet's corner.
                p.scale(p.device()->logicalDpiX() / 1440.0, p.device()->logicalDpiY() / 1440.0);
                paint(p);
                p.restore();
            }
            return j.End();
        };
        // Each copy a job of its own with one copy on the printer; a file
        // would be replaced by every job, so there they share one.
        printer.setCopyCount(1);
        if (plat::PrintsToFile()) ok = job(copies);
        else
            for (int c = 0; c < copies && ok; ++c) ok = job(1);
        printer.setCopyCount(asked);
    }
    if (!ok) ShowPrintError();
    return ok;
}

void ShowPrintError() {
    plat::Beep();
    const QString text = OutputText(90) + kv::kCrLf + kv::kCrLf + OutputText(91) + kv::kCrLf + OutputText(92) +
                         kv::kCrLf + OutputText(93) + kv::kCrLf + OutputText(94);
    plat::MsgBox(text, plat::vbCritical, OutputText(95));
}

// ---------------------------------------------------------------- commands --

void CopyPicture(frmGrafika& w) {
    OutputModeGuard output(w);
    w.Picture3 = GrabWindowPicture(w);
    CopyPictureToClipboard(w.Picture3);
}

void SavePicture(frmGrafika& w) {
    const QString name = AskPictureFileName(QString::fromStdString(w.taskFilePath));
    if (name.isEmpty()) return;
    {
        OutputModeGuard output(w);
        w.Picture3 = GrabWindowPicture(w);
    }
    SavePictureFile(w.Picture3, name);
}

void PrintPicture(frmGrafika& w) {
    const int copies = AskPrintCopies();
    if (copies == 0) return;
    FollowPrinterOrientation();
    const kv::PrintSettings region = PrintRegion();
    // Margins that leave nothing would print nothing, or the picture
    // mirrored: they are refused here, since the page set-up keeps them.
    if (!kv::HasPrintableArea(region, plat::SheetWidthTwips(), plat::SheetHeightTwips())) {
        plat::Beep();
        plat::MsgBox(OutputText(kPictarPrinting.noPrintableArea), plat::vbExclamation,
                     OutputText(kPictarPrinting.warningTitle));
        return;
    }
    {
        OutputModeGuard output(w);
        w.Picture3 = GrabWindowPicture(w);
    }
    const QImage picture = w.Picture3;
    PrintPages(copies, [&picture, &region](QPainter& page) {
        kv::PaintPictureOnto(picture, page, region.left, region.top, region.width, region.height);
    });
}

void PrinterSetup(frmGrafika&) {
    plat::PrintDialogOptions o;
    o.title = OutputText(97);
    o.setupOnly = true;
    if (!plat::ShowPrintDialog(plat::ProgramPrinter(), o)) return;
    FollowPrinterOrientation();
}

void PageSetup(frmGrafika& w) {
    const QImage shown = GrabWindowPicture(w);
    kv::ShowPageSetup(PrintRegion(), kPictarPrinting, &shown);
}

void InstallPictureOutput() {
    PictarHooks& h = Hooks();
    h.copyPicture = CopyPicture;
    h.savePicture = SavePicture;
    h.printPicture = PrintPicture;
    h.printerSetup = PrinterSetup;
    h.pageSetup = PageSetup;
    h.materialLegend = ShowMaterialLegend;
}

}  // namespace kv::graphics
