#include "common/design/frmcsntap.h"

#include "common/design/dialog_helpers.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv {

frmCSNTap::frmCSNTap() {
    setObjectName(QStringLiteral("frmCSNTap"));
    Panel3D1 = plat::MakeControl<QFrame>(this, QStringLiteral("Panel3D1"));
    Panel3D1->setFrameShape(QFrame::Panel);
    Panel3D1->setFrameShadow(QFrame::Raised);

    Frame1 = plat::MakeControl<QGroupBox>(Panel3D1, QStringLiteral("Frame1"));
    auto* purpose = new QVBoxLayout(Frame1);
    for (int i = 0; i < 2; ++i) {
        optTypVyp[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame1, QStringLiteral("optTypVyp"), i);
        purpose->addWidget(optTypVyp[size_t(i)]);
    }
    optTypVyp[0]->setChecked(true);
    for (QRadioButton* option : optTypVyp) {
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) ShowRoomValues();
        });
    }

    BuildSurchargeGroup(Panel3D1, true);
    surchargeChanged = [this] { ShowRoomValues(); };

    Frame3D2 = plat::MakeControl<QGroupBox>(Panel3D1, QStringLiteral("Frame3D2"));
    auto* rooms = new QGridLayout(Frame3D2);
    for (int i = 0; i < 2; ++i) {
        Label4[size_t(i)] = plat::MakeArrayControl<QLabel>(Frame3D2, QStringLiteral("Label4"), i);
        Label4[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rooms->addWidget(Label4[size_t(i)], i, 0);
    }
    cmbBudova = plat::MakeControl<QComboBox>(Frame3D2, QStringLiteral("cmbBudova"));
    cmbMist = plat::MakeControl<QComboBox>(Frame3D2, QStringLiteral("cmbMist"));
    rooms->addWidget(cmbBudova, 0, 1);
    rooms->addWidget(cmbMist, 1, 1);
    rooms->setColumnStretch(1, 1);
    connect(cmbMist, &QComboBox::currentIndexChanged, this, [this] { ShowRoomValues(); });
    keys_ = new plat::FocusKeyFilter(this);
    design::WireBuildingList(*keys_, cmbBudova, [this] { BuildingChosen(); });

    Label1 = plat::MakeControl<QLabel>(Panel3D1, QStringLiteral("Label1"));
    SSPanel1 = design::MakeValuePanel(Panel3D1, QStringLiteral("SSPanel1"));
    SSPanel2 = design::MakeValuePanel(Panel3D1, QStringLiteral("SSPanel2"));
    auto* results = new QHBoxLayout;
    results->addWidget(Label1, 1);
    results->addWidget(SSPanel1);
    results->addWidget(SSPanel2);

    auto* panel = new QVBoxLayout(Panel3D1);
    panel->addWidget(Frame1);
    panel->addWidget(Frame3D1);
    panel->addWidget(Frame3D2);
    panel->addLayout(results);

    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    connect(cmdOK, &QPushButton::clicked, this, &frmCSNTap::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmCSNTap::cmdZrusit_Click);
    txtTAP = design::MakeResultBox(this, QStringLiteral("txtTAP"), QStringLiteral("Text1"));
    txtFii = design::MakeResultBox(this, QStringLiteral("txtFii"), QStringLiteral("Text1"));
    design::LayOutDialog(this, Panel3D1, {cmdOK, cmdZrusit});

    // Load.
    {
        plat::HourglassGuard hourglass;
        FillRoomTable(RoomTable);
        design::SetListItems(cmbBudova, BuildingKindNames(RoomTable));
        design::SetListItems(cmbMist, RoomNames(RoomTable, 0));
    }
    cmbBudova->setCurrentIndex(0);
    cmbMist->setCurrentIndex(0);
    LoadCaptions();
    SelectSurchargeSourceByCountry();
    design::MakeFixedDialog(*this, 7860, 8190);
}

frmCSNTap::~frmCSNTap() {
    // No focus event of a control being destroyed may reach the handlers.
    delete keys_;
}

void frmCSNTap::LoadCaptions() {
    setWindowTitle(T(1140));
    Frame1->setTitle(T(1141));
    optTypVyp[0]->setText(T(1142));
    optTypVyp[1]->setText(T(1143));
    Frame3D2->setTitle(T(1152));
    Label4[0]->setText(T(1153));
    Label4[1]->setText(T(1154));
    Label1->setText(T(1155));
    cmdOK->setText(T(257));
    cmdZrusit->setText(T(25));
    LoadSurchargeCaptions();
}

void frmCSNTap::BuildingChosen() {
    design::SetRoomList(cmbMist, RoomNames(RoomTable, cmbBudova->currentIndex()));
}

bool frmCSNTap::ChosenCell(QString& cell) const {
    if (!cmbBudova || !cmbMist) return false;  // still being built
    const int b = cmbBudova->currentIndex();
    const int r = cmbMist->currentIndex() + 1;
    if (b < 0 || r < 1 || r >= kv::RoomTable::kRows) return false;
    cell = RoomTable(r, b);
    return true;
}

void frmCSNTap::RoomValues(float& temperature, float& humidity) const {
    QString cell;
    ChosenCell(cell);
    const float surcharge = StrToSingle(txtTFii->text());
    const float ti = StrToSingle(RoomCellTemperature(cell));
    temperature = optTypVyp[0]->isChecked() ? ti + surcharge : ti;
    humidity = StrToSingle(RoomCellHumidity(cell));
}

void frmCSNTap::ShowRoomValues() {
    QString cell;
    if (!ChosenCell(cell)) return;  // the lists are still being filled
    float temperature = 0, humidity = 0;
    RoomValues(temperature, humidity);
    const QString name = optTypVyp[0]->isChecked() ? QStringLiteral("Tai = ") : QStringLiteral("Ti = ");
    SSPanel1->setText(name + design::SystemFormat(temperature, "##0.0") + QStringLiteral(" C"));
    SSPanel2->setText(QStringLiteral("RHi = ") + design::SystemFormat(humidity, "#00") + QStringLiteral(" %"));
}

void frmCSNTap::StoreResult() {
    float temperature = 0, humidity = 0;
    RoomValues(temperature, humidity);
    txtTAP->setText(design::SystemFormat(temperature, "#####0.0"));
    txtFii->setText(design::SystemFormat(humidity, "#####0.0"));
}

void frmCSNTap::cmdOK_Click() {
    StoreResult();
    hide();
}

void frmCSNTap::cmdZrusit_Click() {
    txtTAP->setText(QStringLiteral("-100"));
    txtFii->setText(QStringLiteral("-100"));
    hide();
}

void frmCSNTap::reject() { cmdZrusit_Click(); }

}  // namespace kv
