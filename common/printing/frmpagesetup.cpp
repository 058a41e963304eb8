#include "common/printing/frmpagesetup.h"

#include "common/numbers.h"
#include "common/picture.h"
#include "common/textbox.h"
#include "platform/core/numtext.h"
#include "platform/qt/printer.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

// The sample page is compiled into this library; a static library must
// register its resources itself.
static void InitPrintingResources() { Q_INIT_RESOURCE(printing); }

namespace kv {

namespace {

constexpr float kTwipsPerCm = 567;
constexpr double kPageSetupWidth = 6135;  // twips

// The variant the next load takes (set by ShowPageSetup).
const PrintVariant* g_loading = &kEvaluationPrinting;

QString FixedText(float value) {
    return QString::fromStdString(plat::FormatSingle(value, "0.00", char(SystemDecimalSeparator().unicode())));
}

}  // namespace

frmPageSetup::frmPageSetup() : variant_(*g_loading) {
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    const auto T = [this](int id) { return plat::LoadResString(variant_.table, id); };

    // The print-type group holds the preview and the margins; a variant
    // without types has a plain panel in its place.
    QWidget* group = nullptr;
    if (variant_.hasPrintType) {
        Label2 = plat::MakeControl<QLabel>(this, QStringLiteral("Label2"), T(variant_.explanation));
        Label2->setWordWrap(true);
        plat::SetGeometryTwips(*Label2, 120, 120, 5895, 900);
        Frame2 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame2"), T(variant_.typeFrame));
        group = Frame2;
        for (int i = 0; i < 2; ++i) {
            optTisk[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame2, QStringLiteral("optTisk"), i,
                                                                       T(variant_.typeOptions[size_t(i)]));
            plat::SetGeometryTwips(*optTisk[size_t(i)], 240, 300 + 300 * i, 5500, 285);
        }
        optTisk[0]->setChecked(true);  // as the form was designed; no click
        for (QRadioButton* option : optTisk) {
            connect(option, &QRadioButton::toggled, this, [this](bool on) {
                if (on) optTisk_Click();
            });
        }
        plat::SetGeometryTwips(*group, 120, 1080, 5895, 5200);
    } else {
        // Only the preview and the margins: the preview centred across the
        // whole dialog, the margins below it.
        group = plat::MakeControl<QWidget>(this, QStringLiteral("pnlPreview"));
        plat::SetGeometryTwips(*group, 0, 0, kPageSetupWidth, 4560);
    }

    Shape1 = plat::MakeControl<QWidget>(group, QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    QPalette shadow = Shape1->palette();
    shadow.setColor(QPalette::Window, shadow.color(QPalette::Dark));
    Shape1->setPalette(shadow);
    Picture1 = plat::MakeControl<PictureBox>(group, QStringLiteral("Picture1"));
    Picture1->SetBackColor(Qt::white);
    InitPrintingResources();
    Picture2.load(QStringLiteral(":/printing/sample_page.png"));

    Frame1 = plat::MakeControl<QGroupBox>(group, QStringLiteral("Frame1"), T(variant_.marginsFrame));
    if (variant_.hasPrintType) plat::SetGeometryTwips(*Frame1, 1320, 4140, 4500, 1000);
    else plat::SetGeometryTwips(*Frame1, (kPageSetupWidth - 4500) / 2, 3480, 4500, 1000);
    for (int i = 0; i < 8; ++i) {
        Label1[size_t(i)] = plat::MakeArrayControl<QLabel>(Frame1, QStringLiteral("Label1"), i,
                                                           i < 4 ? T(variant_.marginLabels[size_t(i)])
                                                                 : QStringLiteral("cm"));
    }
    for (int i = 0; i < 4; ++i) {
        const int column = i % 2, row = i / 2;
        txtB[size_t(i)] = plat::MakeArrayControl<QLineEdit>(Frame1, QStringLiteral("txtB"), i);
        plat::SetGeometryTwips(*Label1[size_t(i)], 100 + 2160 * column, 300 + 330 * row, 700, 285);
        plat::SetGeometryTwips(*txtB[size_t(i)], 820 + 2160 * column, 270 + 330 * row, 800, 315);
        plat::SetGeometryTwips(*Label1[size_t(i + 4)], 1680 + 2160 * column, 300 + 330 * row, 300, 285);
        connect(txtB[size_t(i)], &QLineEdit::textChanged, this, [this] { txtB_Change(); });
        keys_.attach(txtB[size_t(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        if (variant_.editableMargins[size_t(i)]) continue;
        for (QWidget* w : {static_cast<QWidget*>(txtB[size_t(i)]), static_cast<QWidget*>(Label1[size_t(i)]),
                           static_cast<QWidget*>(Label1[size_t(i + 4)])})
            w->setEnabled(false);
    }
    const auto index = [this](QWidget* w) {
        for (int i = 0; i < 4; ++i)
            if (txtB[size_t(i)] == w) return i;
        return -1;
    };
    keys_.gotFocus = [this, index](QWidget* w) {
        if (index(w) >= 0) SelectAllText(static_cast<QLineEdit*>(w));
    };
    keys_.keyDown = [this, index](QWidget* w, int& code, int shift) {
        const int i = index(w);
        if (i < 0) return;
        if (code == 45 && (shift & 1)) {  // Shift+Insert pastes
            code = 0;
            plat::Beep();
        } else if (code == 37 && (shift & 2)) {  // Ctrl+Left: the previous box
            code = 0;
            txtB[size_t((i + 3) % 4)]->setFocus();
        }
    };
    keys_.keyPress = [index](QWidget* w, int& key) {
        if (index(w) < 0) return;
        if (key == 22) {  // Ctrl+V
            key = 0;
            plat::Beep();
            return;
        }
        NumericKeyPress(static_cast<QLineEdit*>(w), key, KeyFilter::Requirement);
    };
    keys_.keyUp = [index](QWidget* w, int, int) {
        if (index(w) >= 0) FixDecimalSeparator(static_cast<QLineEdit*>(w));
    };
    keys_.lostFocus = [index](QWidget* w) {
        if (index(w) < 0) return;
        auto* box = static_cast<QLineEdit*>(w);
        box->setText(FixedText(StrToSingle(box->text())));
    };

    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), T(variant_.ok));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), T(variant_.cancel));
    const double buttonsTop = variant_.hasPrintType ? 6340 : 4680;
    plat::SetGeometryTwips(*cmdOK, 3360, buttonsTop, 1215, 375);
    plat::SetGeometryTwips(*cmdZrusit, 4800, buttonsTop, 1215, 375);
    cmdOK->setDefault(!variant_.hasPrintType);
    cmdOK->setAutoDefault(false);
    cmdZrusit->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdZrusit, &QPushButton::clicked, this, [this] { cmdZrusit_Click(); });

    setWindowTitle(T(variant_.caption));
    plat::ResizeTwips(*this, kPageSetupWidth, variant_.hasPrintType ? 6765 : 5175);
    setFixedSize(size());
    activated_ = false;
}

float frmPageSetup::Box(int i) const { return StrToSingle(txtB[size_t(i)]->text()); }

float frmPageSetup::LeftMarginTwips() const { return float(Box(0) * kTwipsPerCm); }
float frmPageSetup::TopMarginTwips() const { return float(Box(2) * kTwipsPerCm); }

float frmPageSetup::PrintableWidth() const {
    const float right = Box(1) * kTwipsPerCm, left = Box(0) * kTwipsPerCm;
    return float(plat::SheetWidthTwips()) - right - left;
}

float frmPageSetup::PrintableHeight() const {
    const float top = Box(2) * kTwipsPerCm, bottom = Box(3) * kTwipsPerCm;
    return float(plat::SheetHeightTwips()) - top - bottom;
}

void frmPageSetup::PaintRegion(float left, float top, float width, float height) {
    // A region without area has nothing to show.
    if (width > 0 && height > 0) PaintPictureOnto(Picture2, *Picture1, left, top, width, height);
}

void frmPageSetup::optTisk_Click() {
    const bool standard = optTisk[0] && optTisk[0]->isChecked();
    Picture1->SetBackColor(standard ? palette().color(QPalette::Midlight) : QColor(Qt::white));
    if (!standard) PaintRegion(LeftMarginTwips(), TopMarginTwips(), PrintableWidth(), PrintableHeight());
    Frame1->setEnabled(!standard);
    for (int i = 0; i < 4; ++i) {
        const bool on = !standard && variant_.editableMargins[size_t(i)];
        txtB[size_t(i)]->setEnabled(on);
        Label1[size_t(i)]->setEnabled(on);
        Label1[size_t(i + 4)]->setEnabled(on);
    }
}

void frmPageSetup::txtB_Change() {
    if (!activated_) return;
    Picture1->Cls();
    PaintRegion(LeftMarginTwips(), TopMarginTwips(), PrintableWidth(), PrintableHeight());
}

void frmPageSetup::cmdOK_Click() {
    PrintSettings s = settings_ ? *settings_ : PrintSettings();
    s.left = LeftMarginTwips();
    s.top = TopMarginTwips();
    s.height = PrintableHeight();
    s.width = PrintableWidth();
    if (variant_.hasPrintType) s.type = optTisk[0]->isChecked() ? kStandardMargins : kOwnMargins;
    // Printing needs some of the sheet inside the margins; the standard
    // type does not use them, so there they are kept as typed.
    if (variant_.okRefusesEmptyRegion && s.type != kStandardMargins &&
        !HasPrintableArea(s, plat::SheetWidthTwips(), plat::SheetHeightTwips())) {
        plat::Beep();
        plat::MsgBox(plat::LoadResString(variant_.table, variant_.noPrintableArea), plat::vbExclamation,
                     plat::LoadResString(variant_.table, variant_.warningTitle));
        return;
    }
    if (settings_) *settings_ = s;
    StorePrintSettings(variant_.keys, s);
    if (stored_) *stored_ = true;
    plat::Unload<frmPageSetup>();
}

void frmPageSetup::cmdZrusit_Click() { plat::Unload<frmPageSetup>(); }

void frmPageSetup::reject() { cmdZrusit_Click(); }

void frmPageSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activated_ = true;
}

bool ShowPageSetup(PrintSettings& settings, const PrintVariant& variant, const QImage* picture) {
    bool stored = false;
    {
        plat::HourglassGuard busy;
        if (plat::IsLoaded<frmPageSetup>()) plat::Unload<frmPageSetup>();
        g_loading = &variant;
        frmPageSetup& f = plat::DefaultInstance<frmPageSetup>();
        g_loading = &kEvaluationPrinting;
        plat::CenterForm(f);
        if (picture) f.Picture2 = *picture;
        const float pageW = float(plat::SheetWidthTwips()), pageH = float(plat::SheetHeightTwips());
        float w, h;
        if (pageW < pageH) {
            h = 3000;
            w = pageW * 3000 / pageH;
        } else {
            w = 4000;
            h = pageH * 4000 / pageW;
        }
        // Within its group: centred over the margins, or across the dialog.
        const float left = variant.hasPrintType ? (4500 - w) / 2 + 1320 : float(kPageSetupWidth - w) / 2;
        const float top = variant.hasPrintType ? 1000 : 240;
        f.Picture1->SetGeometryTwips(left, top, w, h);
        plat::SetGeometryTwips(*f.Shape1, left + 80, top + 80, w, h);
        f.Shape1->lower();
        f.Picture1->SetScale(pageW, pageH);
        f.Picture1->Cls();
        f.PaintRegion(settings.left, settings.top, settings.width, settings.height);
        f.txtB[0]->setText(FixedText(settings.left / kTwipsPerCm));
        f.txtB[1]->setText(FixedText((pageW - settings.width - settings.left) / kTwipsPerCm));
        f.txtB[2]->setText(FixedText(settings.top / kTwipsPerCm));
        f.txtB[3]->setText(FixedText((pageH - settings.height - settings.top) / kTwipsPerCm));
        if (variant.hasPrintType) {
            f.optTisk[0]->setChecked(true);
            f.optTisk[1]->setChecked(true);
            f.optTisk[settings.type != kStandardMargins ? 1 : 0]->setChecked(true);
        }
        f.settings_ = &settings;
        f.stored_ = &stored;
        plat::SetBusyCursor(false);
        plat::ShowModal(f);
        // Closed some other way (a test's script that failed): as Cancel.
        if (plat::IsLoaded<frmPageSetup>()) {
            frmPageSetup& still = plat::DefaultInstance<frmPageSetup>();
            still.settings_ = nullptr;
            still.stored_ = nullptr;
            plat::Unload<frmPageSetup>();
        }
    }
    return stored;
}

}  // namespace kv
