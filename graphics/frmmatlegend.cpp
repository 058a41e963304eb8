#include "graphics/frmmatlegend.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "common/numbers.h"
#include "common/picture.h"
#include "common/printing/frmpagesetup.h"
#include "common/texts.h"
#include "graphics/frmgrafika.h"
#include "graphics/picture_output.h"
#include "graphics/render/view_state.h"
#include "platform/qt/forms.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

using namespace kv::graphics;

namespace {

// The window as designed (one column of entries), twips.
constexpr double kLegendWindowWidth = 4755;
constexpr double kLegendWindowHeight = 7300;
constexpr double kLegendPictureHeight = 5400;

QString LegendText(int id) { return plat::LoadResString(plat::StringTable::Graphics, id); }

}  // namespace

frmMatLegend::frmMatLegend() {
    setObjectName(QStringLiteral("frmMatLegend"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowTitle(LegendText(2068));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);
    struct LegendButton {
        const char* key;
        QStyle::StandardPixmap icon;
        int tip;
    };
    const LegendButton defs[] = {
        {"SAVE", QStyle::SP_DriveFDIcon, 171},
        {"COPY", QStyle::SP_FileDialogContentsView, 169},
        {"PROP", QStyle::SP_FileDialogDetailedView, 2070},
        {"PRINT", QStyle::SP_DialogSaveButton, 170},
    };
    for (const LegendButton& d : defs) {
        const QString key = QString::fromLatin1(d.key);
        auto* b = new QToolButton(Toolbar1);
        b->setObjectName(key);
        b->setIcon(style()->standardIcon(d.icon));
        b->setAutoRaise(true);
        b->setToolTip(LegendText(d.tip));
        Toolbar1->addWidget(b);
        buttons_.insert(key, b);
        connect(b, &QToolButton::clicked, this, [this, key] { Toolbar1_ButtonClick(key); });
    }

    Label1 = plat::MakeControl<QLabel>(this, QStringLiteral("Label1"), LegendText(2069));
    Label1->setWordWrap(true);
    pnlLegend = plat::MakeControl<QFrame>(this, QStringLiteral("pnlLegend"));
    pnlLegend->setFrameShape(QFrame::StyledPanel);
    Picture1 = plat::MakeControl<plat::PictureBox>(pnlLegend, QStringLiteral("Picture1"));
    Picture1->SetBackColor(Qt::white);
    Picture1->setFocusPolicy(Qt::ClickFocus);
    Label2 = plat::MakeControl<QLabel>(this, QStringLiteral("Label2"), LegendText(2072));
    Label2->setWordWrap(true);
    Label2->setAutoFillBackground(true);
    QPalette band = Label2->palette();
    band.setColor(QPalette::Window, QColor(128, 128, 128));
    band.setColor(QPalette::WindowText, Qt::white);
    Label2->setPalette(band);
    Label2->hide();
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), LegendText(144));
    cmdZrusit->setDefault(true);
    connect(cmdZrusit, &QPushButton::clicked, this, [this] { cmdZrusit_Click(); });

    SizeFor(0);
}

void frmMatLegend::SizeFor(size_t entries) {
    const MaterialLegendSize s = MaterialLegendSizing(entries);
    const double width = s.windowWidth > 0 ? s.windowWidth : kLegendWindowWidth;
    scaleWidth_ = s.scaleWidth;
    const double panelWidth = width - 345;
    plat::SetGeometryTwips(*Toolbar1, 0, 0, width, 420);
    plat::SetGeometryTwips(*Label1, 120, 480, panelWidth, 450);
    plat::SetGeometryTwips(*pnlLegend, 120, 960, panelWidth, kLegendPictureHeight + 300);
    plat::SetGeometryTwips(*Picture1, 150, 150, width - 660, kLegendPictureHeight);
    // The Cancel button's right edge stays flush with the panel's.
    plat::SetGeometryTwips(*cmdZrusit, 120 + panelWidth - 1215, 6780, 1215, 375);
    plat::SetGeometryTwips(*Label2, 120, 6720, panelWidth - 1335, 500);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    plat::ResizeTwips(*this, width, kLegendWindowHeight);
    setFixedSize(size());
    Picture1->SetUserScale(scaleWidth_, kLegendScaleHeight);
}

void frmMatLegend::DrawLegend(const std::vector<MaterialLegendEntry>& entries) {
    Picture1->SetUserScale(scaleWidth_, kLegendScaleHeight);
    MaterialLegendDrawing d =
        DrawMaterialLegend(entries, scaleWidth_, Picture1->ScaleWidthTwips(), Picture1->ScaleHeightTwips(),
                           Picture1->Metrics(), kv::U8(LegendText(2071)), kv::DecimalSeparatorChar().toLatin1());
    Picture1->SetDrawList(std::move(d.list));
    Label2->setVisible(!d.allDrawn);
}

void frmMatLegend::Toolbar1_ButtonClick(const QString& key) {
    if (key == QLatin1String("SAVE")) SaveLegend();
    else if (key == QLatin1String("COPY")) CopyLegend();
    else if (key == QLatin1String("PROP")) PageSetupLegend();
    else if (key == QLatin1String("PRINT")) PrintLegend();
}

void frmMatLegend::SaveLegend() {
    const QString name = AskPictureFileName(taskFilePath);
    if (name.isEmpty()) return;
    Picture1->SetBorder(false);
    Picture1->setFocus(Qt::OtherFocusReason);
    const QImage picture = Picture1->Image();
    Picture1->SetBorder(true);
    SavePictureFile(picture, name);
}

void frmMatLegend::CopyLegend() {
    Picture1->SetBorder(false);
    Picture1->setFocus(Qt::OtherFocusReason);
    CopyPictureToClipboard(Picture1->Image());
    Picture1->SetBorder(true);
}

void frmMatLegend::PrintLegend() {
    const int copies = AskPrintCopies();
    if (copies == 0) return;
    Picture1->SetBorder(false);
    Picture1->setFocus(Qt::OtherFocusReason);
    FollowPrinterOrientation();
    const QImage picture = Picture1->Image();
    // Its natural size: the picture's pixels at the screen's resolution.
    const float width = float(picture.width() * 1440.0 / Picture1->DpiX());
    const float height = float(picture.height() * 1440.0 / Picture1->DpiY());
    const kv::PrintSettings region = PrintRegion();
    PrintPages(copies, [&](QPainter& page) {
        kv::PaintPictureOnto(picture, page, region.left, region.top, width, height);
    });
    Picture1->SetBorder(true);
}

void frmMatLegend::PageSetupLegend() {
    const QImage picture = Picture1->Image();
    kv::ShowPageSetup(PrintRegion(), kPictarLegendPrinting, &picture);
}

void frmMatLegend::cmdZrusit_Click() { plat::Unload<frmMatLegend>(); }

void frmMatLegend::reject() { cmdZrusit_Click(); }

namespace kv::graphics {

void ShowMaterialLegend(frmGrafika& w) {
    if (w.state.viewMode != kViewRegions) w.ViewCommand(QStringLiteral("mnuKontrola1"));
    const std::vector<MaterialLegendEntry> entries = MaterialLegendEntries(w.task);
    if (plat::IsLoaded<frmMatLegend>()) plat::Unload<frmMatLegend>();
    frmMatLegend& f = plat::DefaultInstance<frmMatLegend>();
    f.taskFilePath = QString::fromStdString(w.taskFilePath);
    f.SizeFor(entries.size());
    plat::CenterForm(f);
    f.DrawLegend(entries);
    plat::ShowModal(f);
    if (plat::IsLoaded<frmMatLegend>()) plat::Unload<frmMatLegend>();
}

}  // namespace kv::graphics
