#include "common/design/frmdeltatai.h"

#include "common/design/dialog_helpers.h"
#include "common/numbers.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

frmDeltaTai::frmDeltaTai() {
    setObjectName(QStringLiteral("frmDeltaTai"));
    Panel3D1 = plat::MakeControl<QFrame>(this, QStringLiteral("Panel3D1"));
    Panel3D1->setFrameShape(QFrame::Panel);
    Panel3D1->setFrameShadow(QFrame::Raised);
    BuildSurchargeGroup(Panel3D1, false);
    Label9[5]->setParent(Panel3D1);
    auto* panel = new QVBoxLayout(Panel3D1);
    panel->addWidget(Frame3D1);
    panel->addWidget(Label9[5]);
    panel->addStretch(1);

    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    connect(cmdOK, &QPushButton::clicked, this, &frmDeltaTai::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmDeltaTai::cmdZrusit_Click);
    txtTAP = design::MakeResultBox(this, QStringLiteral("txtTAP"));
    design::LayOutDialog(this, Panel3D1, {cmdOK, cmdZrusit});

    LoadCaptions();
    SelectSurchargeSourceByCountry();
    design::MakeFixedDialog(*this, 7860, 5925);
}

void frmDeltaTai::LoadCaptions() {
    setWindowTitle(plat::LoadResString(6378));
    LoadSurchargeCaptions();
    cmdOK->setText(plat::LoadResString(257));
    cmdZrusit->setText(plat::LoadResString(25));
}

void frmDeltaTai::cmdOK_Click() {
    txtTAP->setText(design::SystemSingleText(StrToSingle(txtTFii->text())));
    hide();
}

void frmDeltaTai::cmdZrusit_Click() {
    txtTAP->setText(QStringLiteral("-100"));
    hide();
}

void frmDeltaTai::reject() { cmdZrusit_Click(); }

}  // namespace kv
