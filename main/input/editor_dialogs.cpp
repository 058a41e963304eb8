#include "main/input/editor_dialogs.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "common/numbers.h"
#include "common/textbox.h"
#include "common/texts.h"
#include "main/core/shared_state.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

void DlgGeo(QWidget* w, double left, double top, double width, double height) {
    plat::SetGeometryTwips(*w, left, top, width, height);
}

// A typed page number as a whole number (halves to even), as the dialogs
// round what StrToSingle reads.
int32_t DlgWhole(const QString& text) {
    const double r = std::nearbyint(double(StrToSingle(text)));
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return 0;
    return int32_t(r);
}

void DlgButtons(QDialog* d, QPushButton*& ok, QPushButton*& cancel, const char* cancelName, double top,
                double right) {
    ok = plat::MakeControl<QPushButton>(d, QStringLiteral("cmdOK"), T(24));
    cancel = plat::MakeControl<QPushButton>(d, QString::fromLatin1(cancelName), T(25));
    DlgGeo(ok, right - 2760, top, 1260, 375);
    DlgGeo(cancel, right - 1380, top, 1260, 375);
    ok->setDefault(true);
}

}  // namespace

// ---- frmCisloRadky ----

frmCisloRadky::frmCisloRadky() {
    setObjectName(QStringLiteral("frmCisloRadky"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    plat::ResizeTwips(*this, 4800, 4200);
    setWindowTitle(T(1924));
    Label1 = plat::MakeControl<QLabel>(this, QStringLiteral("Label1"), T(1925));
    Label1->setWordWrap(true);
    DlgGeo(Label1, 120, 120, 4560, 480);
    Frame3D1 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3D1"));
    DlgGeo(Frame3D1, 120, 660, 4560, 2160);
    for (int i = 0; i < 10; ++i) {
        optRadka[size_t(i)] =
            plat::MakeArrayControl<QRadioButton>(Frame3D1, QStringLiteral("optRadka"), i, T(1926 + i));
        DlgGeo(optRadka[size_t(i)], 180 + 2220 * (i / 5), 180 + 390 * (i % 5), 2040, 300);
    }
    optRadka[0]->setChecked(true);
    // The caption's access key leads to the row options.
    Label1->setBuddy(optRadka[0]);
    Label2 = plat::MakeControl<QLabel>(this, QStringLiteral("Label2"), T(1936));
    Label2->setWordWrap(true);
    DlgGeo(Label2, 120, 2880, 4560, 480);
    DlgButtons(this, cmdOK, cmdZrusit, "cmdZrusit", 3480, 4680);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::hide);
    connect(cmdZrusit, &QPushButton::clicked, this, [this] {
        for (QRadioButton* o : optRadka) o->setAutoExclusive(false);
        for (QRadioButton* o : optRadka) o->setChecked(false);
        for (QRadioButton* o : optRadka) o->setAutoExclusive(true);
        hide();
    });
}

int frmCisloRadky::ChosenIndex() const {
    int chosen = -1;
    for (int i = 0; i < 10; ++i)
        if (optRadka[size_t(i)]->isChecked()) chosen = i;
    return chosen;
}

void frmCisloRadky::reject() { cmdZrusit->click(); }

// ---- frmBlock ----

frmBlock::frmBlock() {
    setObjectName(QStringLiteral("frmBlock"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    plat::ResizeTwips(*this, 4200, 2400);
    setWindowTitle(T(841));
    Label1 = plat::MakeControl<QLabel>(this, QStringLiteral("Label1"), T(842));
    DlgGeo(Label1, 120, 120, 3960, 255);
    for (int i = 0; i < 2; ++i) {
        Label2[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label2"), i, T(843 + i));
        DlgGeo(Label2[size_t(i)], 240 + 1980 * i, 540, 900, 255);
        txtNumber[size_t(i)] = plat::MakeArrayControl<QLineEdit>(this, QStringLiteral("txtNumber"), i);
        DlgGeo(txtNumber[size_t(i)], 1140 + 1980 * i, 510, 720, 285);
    }
    txtFirst = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtFirst"));
    txtFirst->hide();
    txtLast = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtLast"));
    txtLast->hide();
    DlgButtons(this, cmdOK, cmdZrusit, "cmdZrusit", 1080, 4080);

    keys_ = new plat::FocusKeyFilter(this);
    keys_->gotFocus = [](QWidget* w) { SelectAllText(static_cast<QLineEdit*>(w)); };
    keys_->lostFocus = [this](QWidget* w) { NumberLostFocus(w == txtNumber[1] ? 1 : 0); };
    keys_->keyDown = [](QWidget*, int& key, int) {
        if (key == 45) {
            key = 0;
            plat::Beep();
        }
    };
    keys_->keyPress = [](QWidget*, int& key) {
        if ((key >= '0' && key <= '9') || key == 8) return;
        key = 0;  // Ctrl+V (22) and everything else
        plat::Beep();
    };
    for (QLineEdit* t : txtNumber) keys_->attach(t);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        const int32_t a = DlgWhole(txtNumber[0]->text());
        const int32_t b = DlgWhole(txtNumber[1]->text());
        const int32_t n = DlgWhole(txtLast->text());
        if (a > 0 && b > 0 && a <= b && a <= n && b <= n) {
            txtFirst->setText(QString::number(a));
            txtLast->setText(QString::number(b));
            hide();
            return;
        }
        plat::Beep();
        plat::MsgBox(T(815), plat::vbExclamation | plat::vbOKOnly, T(28));
    });
    connect(cmdZrusit, &QPushButton::clicked, this, [this] {
        txtFirst->setText(QStringLiteral("-1"));
        txtLast->setText(QStringLiteral("-1"));
        hide();
    });
}

void frmBlock::NumberLostFocus(int index) {
    QLineEdit* box = txtNumber[size_t(index)];
    float v = StrToSingle(box->text());
    if (v < 1) v = 1;
    const float n = StrToSingle(txtLast->text());
    if (n < v) v = n;
    box->setText(QString::fromStdString(plat::FormatSingle(v, "###0", DecimalSeparatorChar().toLatin1())));
}

void frmBlock::reject() { cmdZrusit->click(); }

// ---- frmVlozRadku ----

frmVlozRadku::frmVlozRadku() {
    setObjectName(QStringLiteral("frmVlozRadku"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    plat::ResizeTwips(*this, 4800, 3000);
    setWindowTitle(T(2195));
    Frame3D1 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3D1"), T(2196));
    DlgGeo(Frame3D1, 120, 120, 4560, 900);
    optPred = plat::MakeControl<QRadioButton>(Frame3D1, QStringLiteral("optPred"), T(2197));
    DlgGeo(optPred, 180, 270, 4200, 270);
    optZa = plat::MakeControl<QRadioButton>(Frame3D1, QStringLiteral("optZa"), T(2198));
    DlgGeo(optZa, 180, 570, 4200, 270);
    optPred->setChecked(true);
    Label1 = plat::MakeControl<QLabel>(this, QStringLiteral("Label1"), T(2199));
    Label1->setWordWrap(true);
    DlgGeo(Label1, 120, 1080, 4560, 1080);
    DlgButtons(this, cmdOK, cmdZrus, "cmdZrus", 2280, 4680);
    VolbaVlozeni = 0;
    // The last row of a page (10; 30 in the axis-spacing editor) and the
    // last rows of its X and Y groups (10, 20) have no row after them to take
    // a new one within the group or the page.
    if (CurrentRow == 10 || CurrentRow == 20 || CurrentRow == 30) optZa->setEnabled(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        VolbaVlozeni = optPred->isChecked() ? 1 : 2;
        plat::Unload<frmVlozRadku>();
    });
    connect(cmdZrus, &QPushButton::clicked, this, [] {
        VolbaVlozeni = 0;
        plat::Unload<frmVlozRadku>();
    });
}

void frmVlozRadku::reject() { cmdZrus->click(); }

void frmVlozRadku::closeEvent(QCloseEvent* event) {
    event->accept();  // closed otherwise than by a button: VolbaVlozeni stays 0
    deleteLater();
}

// ---- frmVlozBlok ----

frmVlozBlok::frmVlozBlok() {
    setObjectName(QStringLiteral("frmVlozBlok"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    plat::ResizeTwips(*this, 4200, 1920);
    setWindowTitle(T(2191));
    Frame3D1 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3D1"), T(2192));
    DlgGeo(Frame3D1, 120, 120, 3960, 900);
    optPred = plat::MakeControl<QRadioButton>(Frame3D1, QStringLiteral("optPred"), T(2193));
    DlgGeo(optPred, 180, 270, 3600, 270);
    optZa = plat::MakeControl<QRadioButton>(Frame3D1, QStringLiteral("optZa"), T(2194));
    DlgGeo(optZa, 180, 570, 3600, 270);
    optZa->setChecked(true);
    Pouzit = plat::MakeControl<QLineEdit>(this, QStringLiteral("Pouzit"));
    Pouzit->hide();
    DlgButtons(this, cmdOK, cmdZrus, "cmdZrus", 1140, 4080);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Pouzit->setText(QStringLiteral("ANO"));
        hide();
    });
    connect(cmdZrus, &QPushButton::clicked, this, [this] {
        Pouzit->setText(QStringLiteral("NE"));
        hide();
    });
}

void frmVlozBlok::reject() { cmdZrus->click(); }

// ---- frmGoTo ----

frmGoTo::frmGoTo() {
    setObjectName(QStringLiteral("frmGoTo"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    plat::ResizeTwips(*this, 3600, 1560);
    setWindowTitle(T(656));
    Label1 = plat::MakeControl<QLabel>(this, QStringLiteral("Label1"), T(657));
    DlgGeo(Label1, 120, 180, 2160, 255);
    txtFormular = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtFormular"));
    DlgGeo(txtFormular, 2340, 150, 1080, 285);
    Label1->setBuddy(txtFormular);
    DlgButtons(this, cmdOK, cmdZrusit, "cmdZrusit", 720, 3480);
    keys_ = new plat::FocusKeyFilter(this);
    keys_->keyPress = [](QWidget*, int& key) {
        if ((key >= '0' && key <= '9') || key == 8) return;
        key = 0;
        plat::Beep();
    };
    keys_->attach(txtFormular);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // A 16-bit whole number; anything else leaves the caller's value.
        bool ok = false;
        const int v = txtFormular->text().trimmed().toInt(&ok);
        if (ok && v >= -32768 && v <= 32767) GoToFormNumber = v;
        plat::Unload<frmGoTo>();
    });
    connect(cmdZrusit, &QPushButton::clicked, this, [] {
        GoToFormNumber = -5;
        plat::Unload<frmGoTo>();
    });
}

void frmGoTo::reject() { cmdZrusit->click(); }

void frmGoTo::closeEvent(QCloseEvent* event) {
    event->accept();
    deleteLater();
}

// ---- the callers' side ----

std::optional<int> AskCatalogueRow() {
    frmCisloRadky& d = plat::Load<frmCisloRadky>();
    plat::CenterForm(d);
    plat::ShowModal(d);
    const int i = plat::IsLoaded<frmCisloRadky>() ? d.ChosenIndex() : -1;
    plat::Unload<frmCisloRadky>();
    if (i < 0) return std::nullopt;
    return i + 1;
}

std::optional<std::pair<int, int>> AskBlockOfPages(int pageCount, int first, int last) {
    frmBlock& d = plat::Load<frmBlock>();
    plat::CenterForm(d);
    d.txtFirst->setText(QStringLiteral("1"));
    d.txtLast->setText(QString::number(pageCount));
    d.txtNumber[0]->setText(QString::number(first));
    d.txtNumber[1]->setText(QString::number(last));
    plat::ShowModal(d);
    std::optional<std::pair<int, int>> block;
    if (plat::IsLoaded<frmBlock>() && d.txtFirst->text() != QLatin1String("-1") &&
        d.txtLast->text() != QLatin1String("-1"))
        block = std::pair<int, int>{DlgWhole(d.txtFirst->text()), DlgWhole(d.txtLast->text())};
    plat::Unload<frmBlock>();
    return block;
}

int AskInsertRowPlace(bool fromClipboard) {
    VolbaVlozeni = 0;
    const int32_t row = CurrentRow;
    frmVlozRadku& d = plat::Load<frmVlozRadku>();
    d.setWindowTitle(T(fromClipboard ? 816 : 817));
    plat::CenterForm(d);
    plat::ShowModal(d);
    plat::Unload<frmVlozRadku>();
    CurrentRow = row;
    return VolbaVlozeni;
}

std::optional<bool> AskInsertBlockBefore() {
    frmVlozBlok& d = plat::Load<frmVlozBlok>();
    plat::CenterForm(d);
    plat::ShowModal(d);
    std::optional<bool> before;
    if (plat::IsLoaded<frmVlozBlok>() && d.Pouzit->text() == QLatin1String("ANO")) before = d.optPred->isChecked();
    plat::Unload<frmVlozBlok>();
    return before;
}

int32_t AskGoToFormNumber() {
    GoToFormNumber = 0;
    frmGoTo& d = plat::Load<frmGoTo>();
    plat::CenterForm(d);
    plat::ShowModal(d);
    plat::Unload<frmGoTo>();
    return GoToFormNumber;
}

}  // namespace kv
