#include "common/design/frmcsnte.h"

#include "common/design/dialog_helpers.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "platform/core/numtext.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/ui.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kv {

namespace {

QFrame* MakePage(QWidget* parent, const QString& name) {
    auto* page = plat::MakeControl<QFrame>(parent, name);
    page->setFrameShape(QFrame::NoFrame);
    return page;
}

// A whole number of the table's temperature or humidity text, as text.
QString WholeText(const QString& text) {
    int16_t whole = 0;
    plat::CInt(double(StrToSingle(text)), whole);
    return QString::number(whole);
}

// Rough outlines in degrees of longitude and latitude, drawn freehand for
// orientation only.
constexpr QPointF kWest[] = {
    {12.1, 50.3}, {12.5, 50.4}, {13.0, 50.6}, {14.3, 51.0}, {14.8, 50.9}, {15.0, 51.0},
    {16.3, 50.7}, {16.5, 50.4}, {17.0, 50.4}, {17.7, 50.3}, {18.0, 50.0}, {18.8, 49.6},
    {18.4, 49.3}, {17.6, 49.0}, {17.0, 48.7}, {16.5, 48.8}, {15.0, 49.0}, {14.7, 48.6},
    {13.8, 48.8}, {13.0, 49.3}, {12.4, 49.8}};
constexpr QPointF kEast[] = {
    {17.0, 48.7}, {17.2, 48.0}, {17.8, 47.8}, {18.8, 47.8}, {20.0, 48.2}, {21.0, 48.5},
    {22.2, 48.4}, {22.5, 49.0}, {22.0, 49.2}, {21.0, 49.4}, {20.2, 49.3}, {19.5, 49.6},
    {18.8, 49.6}, {18.4, 49.3}, {17.6, 49.0}};

}  // namespace

DistrictSketch::DistrictSketch(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
}

QSize DistrictSketch::sizeHint() const { return {220, 100}; }

void DistrictSketch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = contentsRect().adjusted(4, 4, -4, -4);
    // Longitude 12..22.6 across, latitude 51.1..47.7 down, stretched.
    auto map = [&](QPointF g) {
        return QPointF(area.left() + (g.x() - 12.0) / 10.6 * area.width(),
                       area.top() + (51.1 - g.y()) / 3.4 * area.height());
    };
    auto outline = [&](const QPointF* points, size_t n) {
        QPolygonF poly;
        for (size_t i = 0; i < n; ++i) poly << map(points[i]);
        return poly;
    };
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(outline(kWest, std::size(kWest)));
    p.drawPolygon(outline(kEast, std::size(kEast)));
}

frmCSNTe::frmCSNTe() {
    setObjectName(QStringLiteral("frmCSNTe"));
    Panel3D1 = plat::MakeControl<QFrame>(this, QStringLiteral("Panel3D1"));
    Panel3D1->setFrameShape(QFrame::Panel);
    Panel3D1->setFrameShadow(QFrame::Raised);
    pnl0 = MakePage(Panel3D1, QStringLiteral("pnl0"));
    pnl1 = MakePage(Panel3D1, QStringLiteral("pnl1"));
    pnl3 = MakePage(Panel3D1, QStringLiteral("pnl3"));
    auto* pages = new QGridLayout(Panel3D1);
    for (QFrame* page : {pnl0, pnl1, pnl3}) pages->addWidget(page, 0, 0);  // one place, one shown

    // Page 1.
    SSFrame1 = plat::MakeControl<QGroupBox>(pnl0, QStringLiteral("SSFrame1"));
    auto* environments = new QVBoxLayout(SSFrame1);
    for (int i = 0; i < 3; ++i) {
        optProstredi[size_t(i)] = plat::MakeArrayControl<QRadioButton>(SSFrame1, QStringLiteral("optProstredi"), i);
        environments->addWidget(optProstredi[size_t(i)]);
        connect(optProstredi[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (!on) return;
            if (optProstredi[0]->isChecked()) Label1->setText(T(1443));
            else if (optProstredi[1]->isChecked()) Label1->setText(T(1444));
            else if (optProstredi[2]->isChecked()) Label1->setText(T(1442));
        });
    }
    Image2 = plat::MakeControl<QLabel>(pnl0, QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Label1 = plat::MakeControl<QLabel>(pnl0, QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    auto* page1 = new QGridLayout(pnl0);
    page1->addWidget(Image2, 0, 0, Qt::AlignTop);
    page1->addWidget(SSFrame1, 0, 1);
    page1->addWidget(Label1, 1, 0, 1, 2);
    page1->setColumnStretch(1, 1);
    page1->setRowStretch(2, 1);

    // Page 2, exterior air.
    Image1 = new DistrictSketch(pnl1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Frame3D1 = plat::MakeControl<QGroupBox>(pnl1, QStringLiteral("Frame3D1"));
    for (int i = 0; i < 2; ++i) {
        optVyska[size_t(i)] = plat::MakeArrayControl<QRadioButton>(Frame3D1, QStringLiteral("optVyska"), i);
        Label2[size_t(i)] = plat::MakeArrayControl<QLabel>(Frame3D1, QStringLiteral("Label2"), i);
    }
    txtVNM = plat::MakeControl<QLineEdit>(Frame3D1, QStringLiteral("txtVNM"));
    txtVNM->setAlignment(Qt::AlignRight);
    auto* altitude = new QGridLayout(Frame3D1);
    altitude->addWidget(optVyska[0], 0, 0);
    altitude->addWidget(optVyska[1], 1, 0);
    altitude->addWidget(Label2[0], 0, 1, 1, 2);
    altitude->addWidget(txtVNM, 1, 1);
    altitude->addWidget(Label2[1], 1, 2);
    Frame3D2 = plat::MakeControl<QGroupBox>(pnl1, QStringLiteral("Frame3D2"));
    cmbOkres = plat::MakeControl<QComboBox>(Frame3D2, QStringLiteral("cmbOkres"));
    SSPanel1 = design::MakeValuePanel(Frame3D2, QStringLiteral("SSPanel1"));
    auto* district = new QHBoxLayout(Frame3D2);
    district->addWidget(cmbOkres, 1);
    district->addWidget(SSPanel1, 1);
    auto* page2 = new QGridLayout(pnl1);
    page2->addWidget(Image1, 0, 0);
    page2->addWidget(Frame3D1, 0, 1);
    page2->addWidget(Frame3D2, 1, 0, 1, 2);
    page2->setColumnStretch(0, 1);

    // Page 2, interior air and ground.
    for (int i = 0; i < 2; ++i) Label4[size_t(i)] = plat::MakeArrayControl<QLabel>(pnl3, QStringLiteral("Label4"), i);
    cmbBudova = plat::MakeControl<QComboBox>(pnl3, QStringLiteral("cmbBudova"));
    cmbMist = plat::MakeControl<QComboBox>(pnl3, QStringLiteral("cmbMist"));
    SSPanel2 = design::MakeValuePanel(pnl3, QStringLiteral("SSPanel2"));
    Label3 = plat::MakeControl<QLabel>(pnl3, QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    auto* page3 = new QGridLayout(pnl3);
    page3->addWidget(Label4[0], 0, 0, 1, 2);
    page3->addWidget(cmbBudova, 1, 0, 1, 2);
    page3->addWidget(Label4[1], 2, 0, 1, 2);
    page3->addWidget(cmbMist, 3, 0);
    page3->addWidget(SSPanel2, 3, 1);
    page3->addWidget(Label3, 4, 0, 1, 2);
    page3->setColumnStretch(0, 1);
    page3->setRowStretch(5, 1);

    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdZpet = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZpet"));
    cmdDalsi = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdDalsi"));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    txtTe = design::MakeResultBox(this, QStringLiteral("txtTe"));
    txtFie = design::MakeResultBox(this, QStringLiteral("txtFie"));
    design::LayOutDialog(this, Panel3D1, {cmdOK, cmdZpet, cmdDalsi, cmdZrusit});

    // The design state.
    pnl1->setVisible(false);
    pnl3->setVisible(false);
    optProstredi[0]->setChecked(true);
    optVyska[0]->setChecked(true);
    cmdZpet->setEnabled(false);
    cmdOK->setEnabled(false);

    connect(cmdOK, &QPushButton::clicked, this, &frmCSNTe::cmdOK_Click);
    connect(cmdZpet, &QPushButton::clicked, this, &frmCSNTe::cmdZpet_Click);
    connect(cmdDalsi, &QPushButton::clicked, this, &frmCSNTe::cmdDalsi_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmCSNTe::cmdZrusit_Click);
    for (int i = 0; i < 2; ++i) {
        connect(optVyska[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (!on) return;
            const bool consider = optVyska[0]->isChecked();
            Label2[0]->setEnabled(consider);
            Label2[1]->setEnabled(consider);
            txtVNM->setEnabled(consider);
            UpdateExteriorTemperature(2);
        });
    }
    connect(txtVNM, &QLineEdit::textChanged, this, [this] {
        SSPanel1->clear();
        UpdateExteriorTemperature(2);
    });
    connect(cmbOkres, &QComboBox::currentIndexChanged, this, [this] { UpdateExteriorTemperature(1); });
    connect(cmbOkres, &QComboBox::activated, this, [this] { UpdateExteriorTemperature(1); });
    connect(cmbMist, &QComboBox::currentIndexChanged, this, [this] { RoomChosen(); });
    keys_ = new plat::FocusKeyFilter(this);
    design::WireBuildingList(*keys_, cmbBudova, [this] { BuildingChosen(); });
    design::WireNumericBox(*keys_, txtVNM);

    // Load.
    SetCaptions();
    {
        plat::HourglassGuard hourglass;
        DistrictTable = FillDistrictTable();
        QStringList names;
        for (const QString& row : DistrictTable) names << ParseDistrictRow(row).name;
        design::SetListItems(cmbOkres, names);
        cmbOkres->setCurrentIndex(2);
        FillRoomTable(RoomTable);
        design::SetListItems(cmbBudova, BuildingKindNames(RoomTable));
        design::SetListItems(cmbMist, RoomNames(RoomTable, 0));
        cmbBudova->setCurrentIndex(0);
        cmbMist->setCurrentIndex(0);
    }
    design::MakeFixedDialog(*this, 6180, 4005);
}

frmCSNTe::~frmCSNTe() {
    // No focus event of a control being destroyed may reach the handlers.
    delete keys_;
}

void frmCSNTe::SetCaptions() {
    setWindowTitle(T(1380));
    SSFrame1->setTitle(T(1390));
    optProstredi[0]->setText(T(1391));
    optProstredi[1]->setText(T(1392));
    optProstredi[2]->setText(T(1393));
    Label1->setText(T(1443));
    Frame3D1->setTitle(T(1384));
    optVyska[0]->setText(T(1385));
    optVyska[1]->setText(T(1386));
    Label2[0]->setText(T(1384));
    Label2[1]->setText(T(1387));
    Frame3D2->setTitle(T(1389));
    Label4[0]->setText(T(1381));
    Label4[1]->setText(T(1382));
    Label3->setText(T(1383));
    cmdOK->setText(T(257));
    cmdZpet->setText(T(490));
    cmdDalsi->setText(T(491));
    cmdZrusit->setText(T(25));
}

void frmCSNTe::UpdateExteriorTemperature(int mode) {
    const int r = cmbOkres->currentIndex();
    if (r < 0 || r >= int(DistrictTable.size())) return;
    const DistrictRow row = ParseDistrictRow(DistrictTable[size_t(r)]);
    float h = 0.0f;
    if (mode == 1) {
        h = float(row.altitude);
        txtVNM->setText(design::SystemFormat(h, "###0"));
    } else {
        h = StrToSingle(txtVNM->text());
    }
    const float theta = ExteriorDesignTemperature(row.theta, h, optVyska[0]->isChecked());
    SSPanel1->setText(QStringLiteral("Te = ") + design::SystemFormat(theta, "###0.0") + QStringLiteral(" C"));
    CurrentTe = theta;
}

void frmCSNTe::BuildingChosen() {
    design::SetRoomList(cmbMist, RoomNames(RoomTable, cmbBudova->currentIndex()));
}

QString frmCSNTe::ChosenRoomCell() const {
    const int r = cmbBudova->currentIndex();
    const int c = cmbMist->currentIndex() + 1;
    if (r < 0 || c < 1 || c >= ExteriorRoomTable::kColumns) return QString();
    return RoomTable(r, c);
}

void frmCSNTe::RoomChosen() {
    const QString cell = ChosenRoomCell();
    if (cell.trimmed().isEmpty()) return;
    const float temperature = StrToSingle(ExteriorCellTemperature(cell));
    SSPanel2->setText(QStringLiteral("Te = ") + design::SystemFormat(temperature, "###0") + QStringLiteral(" C"));
}

void frmCSNTe::SelectBuilding(int row) {
    if (cmbBudova->currentIndex() == row) BuildingChosen();
    else cmbBudova->setCurrentIndex(row);
}

void frmCSNTe::ShowExteriorResult() {
    if (optProstredi[0]->isChecked()) {
        txtTe->setText(design::SystemSingleText(CurrentTe));
        return;
    }
    const QString cell = ChosenRoomCell();
    txtTe->setText(WholeText(ExteriorCellTemperature(cell)));
    txtFie->setText(WholeText(RoomCellHumidity(cell)));
}

void frmCSNTe::cmdOK_Click() {
    ShowExteriorResult();
    hide();
}

void frmCSNTe::cmdDalsi_Click() {
    if (pnl0->isHidden()) return;
    if (optProstredi[0]->isChecked()) {
        pnl1->setVisible(true);
    } else {
        if (optProstredi[1]->isChecked()) SelectBuilding(0);
        else if (optProstredi[2]->isChecked()) SelectBuilding(44);
        pnl3->setVisible(true);
    }
    pnl0->setVisible(false);
    setWindowTitle(T(1441));
    cmdDalsi->setEnabled(false);
    cmdZpet->setEnabled(true);
    cmdOK->setEnabled(true);
}

void frmCSNTe::cmdZpet_Click() {
    pnl0->setVisible(true);
    pnl1->setVisible(false);
    pnl3->setVisible(false);
    setWindowTitle(T(1380));
    cmdDalsi->setEnabled(true);
    cmdZpet->setEnabled(false);
    cmdOK->setEnabled(false);
}

void frmCSNTe::cmdZrusit_Click() {
    txtTe->setText(QStringLiteral("-100"));
    txtFie->setText(QStringLiteral("-100"));
    hide();
}

void frmCSNTe::reject() { cmdZrusit_Click(); }

}  // namespace kv
