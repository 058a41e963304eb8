#include "main/input/frmdotazdeltatai.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/design/frmdeltatai.h"
#include "common/numbers.h"
#include "common/numeric_box.h"
#include "common/texts.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

void DotazGeo(QWidget* w, double left, double top, double width, double height) {
    plat::SetGeometryTwips(*w, left, top, width, height);
}

constexpr const char* kDotazFormat = "0.0";

}  // namespace

frmDotazDeltaTai::frmDotazDeltaTai() {
    setObjectName(QStringLiteral("frmDotazDeltaTai"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    plat::ResizeTwips(*this, 6600, 3960);
    const double labelTop[3] = {120, 1140, 2280};
    const double labelHeight[3] = {480, 1020, 720};
    for (int i = 0; i < 3; ++i) {
        Label1[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label1"), i);
        Label1[size_t(i)]->setWordWrap(true);
        DotazGeo(Label1[size_t(i)], 120, labelTop[i], 6360, labelHeight[i]);
    }
    Label2[0] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label2"), 0, QStringLiteral("DeltaTai:"));
    DotazGeo(Label2[0], 1800, 690, 1020, 240);
    txtNumber = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtNumber"));
    DotazGeo(txtNumber, 2880, 660, 840, 285);
    Label2[1] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label2"), 1, QStringLiteral("C"));
    DotazGeo(Label2[1], 3780, 690, 360, 240);
    txtRs = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtRs"));
    txtRs->hide();
    cmdUpravit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdUpravit"));
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    DotazGeo(cmdUpravit, 120, 3240, 2040, 420);
    DotazGeo(cmdOK, 2520, 3240, 1920, 420);
    DotazGeo(cmdZrusit, 4560, 3240, 1920, 420);
    for (QPushButton* b : {cmdUpravit, cmdOK, cmdZrusit}) b->setAutoDefault(false);

    // Load.
    setWindowTitle(T(6586));
    Label1[0]->setText(T(6587));
    Label1[1]->setText(T(619));
    Label1[2]->setText(T(6589));
    cmdUpravit->setText(T(6588));
    cmdOK->setText(T(387));
    cmdZrusit->setText(T(25));

    keys_ = new plat::FocusKeyFilter(this);
    NumericBoxOptions box;
    box.filter = KeyFilter::Main;
    box.pattern = kDotazFormat;
    WireNumericBox(*keys_, txtNumber, box);
    connect(cmdUpravit, &QPushButton::clicked, this, &frmDotazDeltaTai::cmdUpravit_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmDotazDeltaTai::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmDotazDeltaTai::cmdZrusit_Click);
}

void frmDotazDeltaTai::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtNumber->setFocus(Qt::OtherFocusReason);
}

void frmDotazDeltaTai::cmdUpravit_Click() {
    frmDeltaTai& table = plat::DefaultInstance<frmDeltaTai>();
    plat::CenterForm(table);
    plat::ShowModal(table);
    QString value = table.txtTAP->text();
    if (value != QLatin1String("-100")) {
        ToSystemDecimal(value);
        txtNumber->setText(NormalisedNumberText(StrToSingle(value), kDotazFormat));
    }
    plat::Unload<frmDeltaTai>();
    txtNumber->setFocus(Qt::OtherFocusReason);
}

void frmDotazDeltaTai::cmdOK_Click() {
    // Pressing OK takes the focus from the box, which rewrites its text.
    txtNumber->setText(NormalisedNumberText(StrToSingle(txtNumber->text()), kDotazFormat));
    txtRs->setText(txtNumber->text());
    hide();
}

void frmDotazDeltaTai::cmdZrusit_Click() {
    txtRs->setText(QStringLiteral("-100"));
    hide();
}

void frmDotazDeltaTai::reject() { cmdZrusit_Click(); }

}  // namespace kv
