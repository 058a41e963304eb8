#include "requirements/frmcsnti.h"

#include "common/design/dialog_helpers.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "platform/qt/forms.h"
#include "platform/qt/ui.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::nordena {

frmCSNTi::frmCSNTi() {
    setObjectName(QStringLiteral("frmCSNTi"));
    auto* panel = new QFrame(this);
    Frame3D1 = plat::MakeControl<QGroupBox>(panel, QStringLiteral("Frame3D1"));
    auto* grid = new QGridLayout(Frame3D1);
    for (int i = 0; i < 3; ++i) {
        Label1[size_t(i)] = plat::MakeArrayControl<QLabel>(i < 2 ? static_cast<QWidget*>(Frame3D1) : panel,
                                                           QStringLiteral("Label1"), i);
        Label1[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    cmbBudova = plat::MakeControl<QComboBox>(Frame3D1, QStringLiteral("cmbBudova"));
    cmbMist = plat::MakeControl<QComboBox>(Frame3D1, QStringLiteral("cmbMist"));
    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(cmbBudova, 0, 1);
    grid->addWidget(Label1[1], 1, 0);
    grid->addWidget(cmbMist, 1, 1);
    grid->setColumnStretch(1, 1);

    SSPanel1 = design::MakeValuePanel(panel, QStringLiteral("SSPanel1"));
    SSPanel2 = design::MakeValuePanel(panel, QStringLiteral("SSPanel2"));
    auto* values = new QHBoxLayout;
    values->addWidget(Label1[2], 1);
    values->addWidget(SSPanel1);
    values->addWidget(SSPanel2);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Frame3D1);
    column->addLayout(values);

    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    connect(cmdOK, &QPushButton::clicked, this, &frmCSNTi::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmCSNTi::cmdZrusit_Click);
    txtTAP = design::MakeResultBox(this, QStringLiteral("txtTAP"));
    txtFii = design::MakeResultBox(this, QStringLiteral("txtFii"));
    design::LayOutDialog(this, panel, {cmdOK, cmdZrusit});

    setWindowTitle(T(3071));
    Frame3D1->setTitle(T(3072));
    Label1[0]->setText(T(3073));
    Label1[1]->setText(T(3074));
    Label1[2]->setText(T(3075));
    cmdOK->setText(T(3076));
    cmdZrusit->setText(T(25));

    {
        plat::HourglassGuard hourglass;
        FillRoomTable(RoomTable);
        design::SetListItems(cmbBudova, BuildingKindNames(RoomTable));
    }
    connect(cmbMist, &QComboBox::activated, this, [this] { RoomChosen(); });
    connect(cmbMist, &QComboBox::currentIndexChanged, this, [this] { RoomChosen(); });
    keys_ = new plat::FocusKeyFilter(this);
    design::WireBuildingList(*keys_, cmbBudova, [this] { BuildingChosen(); });
    cmbBudova->setCurrentIndex(0);
    design::MakeFixedDialog(*this, 5220, 2715);
}

frmCSNTi::~frmCSNTi() {
    // No focus event of a control being destroyed may reach the handlers.
    delete keys_;
}

void frmCSNTi::BuildingChosen() {
    design::SetRoomList(cmbMist, RoomNames(RoomTable, cmbBudova->currentIndex()));
}

QString frmCSNTi::ChosenCell() const {
    const int b = cmbBudova->currentIndex();
    const int r = cmbMist->currentIndex() + 1;
    if (b < 0 || r < 1 || r >= kv::RoomTable::kRows) return QString();
    return RoomTable(r, b);
}

void frmCSNTi::RoomChosen() {
    const QString cell = ChosenCell();
    if (cell.trimmed().isEmpty()) return;
    SSPanel1->setText(QStringLiteral("Ti = ") + design::SystemFormat(StrToSingle(RoomCellTemperature(cell)), "##0.0") +
                      QStringLiteral(" C"));
    SSPanel2->setText(QStringLiteral("Fii = ") + design::SystemFormat(StrToSingle(RoomCellHumidity(cell)), "#00") +
                      QStringLiteral(" %"));
}

void frmCSNTi::cmdOK_Click() {
    const QString cell = ChosenCell();
    txtTAP->setText(design::SystemSingleText(StrToSingle(RoomCellTemperature(cell))));
    txtFii->setText(design::SystemSingleText(StrToSingle(RoomCellHumidity(cell))));
    hide();
}

void frmCSNTi::cmdZrusit_Click() {
    txtTAP->setText(QStringLiteral("-100"));
    txtFii->setText(QStringLiteral("-100"));
    hide();
}

void frmCSNTi::reject() { cmdZrusit_Click(); }

}  // namespace kv::nordena
