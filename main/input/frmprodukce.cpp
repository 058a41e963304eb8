#include "main/input/frmprodukce.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/numbers.h"
#include "common/numeric_box.h"
#include "common/texts.h"
#include "main/input/monthly_climate.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"

namespace kv {

namespace {

void ProdukceGeo(QWidget* w, double left, double top, double width, double height) {
    plat::SetGeometryTwips(*w, left, top, width, height);
}

}  // namespace

frmProdukce::frmProdukce() {
    setObjectName(QStringLiteral("frmProdukce"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    plat::ResizeTwips(*this, 8280, 4200);
    for (int i = 0; i < 2; ++i) {
        Label3[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label3"), i);
        Label3[size_t(i)]->setWordWrap(true);
        ProdukceGeo(Label3[size_t(i)], 120, 120 + 360 * i, 8040, i == 0 ? 300 : 480);
    }
    const double headLeft[3] = {120, 4920, 6840};  // source, count, rate
    for (int i = 0; i < 3; ++i) {
        Label1[size_t(i)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label1"), i);
        ProdukceGeo(Label1[size_t(i)], i == 0 ? headLeft[0] : i == 1 ? headLeft[2] : headLeft[1], 1080,
                    i == 0 ? 4680 : 1800, 240);
    }
    for (int row = 0; row < 3; ++row) {
        const double y = 1380 + 420 * row;
        cmbZdroj[size_t(row)] = plat::MakeArrayControl<QComboBox>(this, QStringLiteral("cmbZdroj"), row);
        ProdukceGeo(cmbZdroj[size_t(row)], 120, y, 4680, 315);
        txtNumber[size_t(row)] = plat::MakeArrayControl<QLineEdit>(this, QStringLiteral("txtNumber"), row);
        ProdukceGeo(txtNumber[size_t(row)], 4920, y, 1080, 315);
        Label2[size_t(row)] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label2"), row,
                                                             QStringLiteral("kg/h"));
        ProdukceGeo(Label2[size_t(row)], 6060, y + 30, 600, 240);
        txtPocet[size_t(row)] = plat::MakeArrayControl<QLineEdit>(this, QStringLiteral("txtPocet"), row);
        ProdukceGeo(txtPocet[size_t(row)], 6840, y, 1080, 315);
    }
    Label1[3] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label1"), 3);
    ProdukceGeo(Label1[3], 120, 2730, 4680, 240);
    lblG = plat::MakeControl<QLabel>(this, QStringLiteral("lblG"));
    lblG->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ProdukceGeo(lblG, 4920, 2700, 1080, 300);
    Label2[3] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label2"), 3, QStringLiteral("kg/h"));
    ProdukceGeo(Label2[3], 6060, 2730, 600, 240);
    cmdVypocitat = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdVypocitat"));
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"));
    ProdukceGeo(cmdVypocitat, 120, 3420, 1800, 420);
    ProdukceGeo(cmdOK, 4440, 3420, 1800, 420);
    ProdukceGeo(cmdZrusit, 6360, 3420, 1800, 420);
    for (QPushButton* b : {cmdVypocitat, cmdOK, cmdZrusit}) b->setAutoDefault(false);  // no default button

    // Load.
    for (int row = 0; row < 3; ++row) {
        QComboBox* c = cmbZdroj[size_t(row)];
        const QSignalBlocker block(c);
        for (int id = 6132; id <= 6156; ++id) c->addItem(T(id));
    }
    for (int row = 0; row < 3; ++row) {
        QSignalBlocker block(cmbZdroj[size_t(row)]);
        cmbZdroj[size_t(row)]->setCurrentIndex(0);
        block.unblock();
        cmbZdroj_Click(row);
    }
    setWindowTitle(T(6157));
    Label3[0]->setText(T(6158));
    Label3[1]->setText(T(6159));
    Label1[0]->setText(T(6160));
    Label1[2]->setText(T(6161));
    Label1[1]->setText(T(6162));
    Label1[3]->setText(T(6164));
    cmdVypocitat->setText(T(6163));
    cmdOK->setText(T(387));
    cmdZrusit->setText(T(25));

    keys_ = new plat::FocusKeyFilter(this);
    auto resultStale = [this] { lblG->setText(QStringLiteral("0")); };
    for (int row = 0; row < 3; ++row) {
        NumericBoxOptions rate;
        rate.filter = KeyFilter::Main;
        rate.pattern = "#####0.000";
        rate.changed = resultStale;
        WireNumericBox(*keys_, txtNumber[size_t(row)], rate);
        NumericBoxOptions count;
        count.filter = KeyFilter::Main;
        count.pattern = "#####0";
        count.changed = resultStale;
        WireNumericBox(*keys_, txtPocet[size_t(row)], count);
        connect(cmbZdroj[size_t(row)], &QComboBox::currentIndexChanged, this, [this, row] { cmbZdroj_Click(row); });
    }
    connect(cmdVypocitat, &QPushButton::clicked, this, &frmProdukce::cmdVypocitat_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmProdukce::cmdOK_Click);
    connect(cmdZrusit, &QPushButton::clicked, this, &frmProdukce::cmdZrusit_Click);
}

void frmProdukce::cmbZdroj_Click(int row) {
    const int kind = cmbZdroj[size_t(row)]->currentIndex();
    QLineEdit* rate = txtNumber[size_t(row)];
    if (kind == 0) {
        rate->setEnabled(true);  // the rate shown stays, now to be typed over
    } else {
        rate->setEnabled(false);
        rate->setText(NormalisedNumberText(VapourSourceRate(kind), "#####0.000"));
    }
    lblG->setText(QStringLiteral("0"));
}

void frmProdukce::cmdVypocitat_Click() {
    float rates[3];
    int32_t counts[3];
    for (int row = 0; row < 3; ++row) {
        rates[row] = StrToSingle(txtNumber[size_t(row)]->text());
        counts[row] = VapourSourceCount(StrToSingle(txtPocet[size_t(row)]->text()));
    }
    lblG->setText(NormalisedNumberText(VapourProductionSum(rates, counts, 3), "#####0.000"));
}

void frmProdukce::cmdOK_Click() { hide(); }

void frmProdukce::cmdZrusit_Click() {
    lblG->setText(QStringLiteral("-100"));
    hide();
}

void frmProdukce::reject() { cmdZrusit_Click(); }

}  // namespace kv
