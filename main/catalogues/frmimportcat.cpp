#include "main/catalogues/frmimportcat.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/texts.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

frmImportCat::frmImportCat() {
    setObjectName(QStringLiteral("frmImportCat"));
    setWindowTitle(T(10));
    plat::ResizeTwips(*this, 7200, 4500);
    setFixedSize(size());
    auto label = [this](const QString& name, const QString& text, int l, int t, int w, int h) {
        auto* lb = plat::MakeControl<QLabel>(this, name, text);
        lb->setWordWrap(true);
        plat::SetGeometryTwips(*lb, l, t, w, h);
        return lb;
    };
    Label7 = label(QStringLiteral("Label7"), T(15008), 120, 120, 6900, 285);
    Label5[0] = label(plat::ControlArrayName(QStringLiteral("Label5"), 0), T(15009), 120, 480, 6900, 480);
    Label5[1] = label(plat::ControlArrayName(QStringLiteral("Label5"), 1), T(15010), 120, 1000, 6900, 480);
    Label5[2] = label(plat::ControlArrayName(QStringLiteral("Label5"), 2), T(15011), 120, 1520, 6900, 480);
    chkKatMat = plat::MakeControl<QCheckBox>(this, QStringLiteral("chkKatMat"), T(15017));
    plat::SetGeometryTwips(*chkKatMat, 120, 2100, 6900, 285);
    chkKatMat->setChecked(true);
    Label6 = label(QStringLiteral("Label6"), T(15012), 360, 2420, 6600, 255);
    txtKatMat = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtKatMat"));
    plat::SetGeometryTwips(*txtKatMat, 360, 2700, 5300, 288);
    txtKatMat->setEnabled(false);
    chkKatKci = plat::MakeControl<QCheckBox>(this, QStringLiteral("chkKatKci"), T(15018));
    plat::SetGeometryTwips(*chkKatKci, 120, 3080, 6900, 285);
    chkKatKci->setChecked(true);
    chkKatKci->setEnabled(false);
    Label1 = label(QStringLiteral("Label1"), T(15013), 360, 3400, 6600, 255);
    Label1->setEnabled(false);
    txtKatKci = plat::MakeControl<QLineEdit>(this, QStringLiteral("txtKatKci"));
    plat::SetGeometryTwips(*txtKatKci, 360, 3680, 5300, 288);
    txtKatKci->setEnabled(false);
    for (int i = 0; i < 2; ++i) {
        auto* b = plat::MakeArrayControl<QPushButton>(this, QStringLiteral("cmdProchazet"), i, T(8529));
        plat::SetGeometryTwips(*b, 5760, i == 0 ? 2700 : 3680, 1300, 288);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdProchazet_Click(i); });
        cmdProchazet[size_t(i)] = b;
    }
    cmdProchazet[1]->setEnabled(false);
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), T(24));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), T(25));
    plat::SetGeometryTwips(*cmdOK, 4080, 4080, 1455, 375);
    plat::SetGeometryTwips(*cmdZrusit, 5640, 4080, 1455, 375);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdZrusit, &QPushButton::clicked, this, [this] { cmdZrusit_Click(); });
    connect(chkKatMat, &QCheckBox::clicked, this, [this] { chkKatMat_Click(); });
    connect(chkKatKci, &QCheckBox::clicked, this, [this] { chkKatKci_Click(); });
}

void frmImportCat::cmdOK_Click() { hide(); }

void frmImportCat::cmdZrusit_Click() {
    txtKatMat->clear();
    txtKatKci->clear();
    hide();
}

void frmImportCat::chkKatMat_Click() {
    const bool on = chkKatMat->isChecked();
    Label6->setEnabled(on);
    cmdProchazet[0]->setEnabled(on);
}

void frmImportCat::chkKatKci_Click() {
    const bool on = chkKatKci->isChecked();
    Label1->setEnabled(on);
    cmdProchazet[1]->setEnabled(on);
}

void frmImportCat::cmdProchazet_Click(int index) {
    QLineEdit* box = index == 0 ? txtKatMat : txtKatKci;
    plat::FileDialogOptions o;
    o.title = T(15016);
    o.filter = T(index == 0 ? 15014 : 15015);
    o.initialDir = box->text().trimmed();
    o.mustExist = true;
    const plat::FileDialogResult r = plat::ShowOpenDialog(o);
    if (r) box->setText(r.fileName);
}

void frmImportCat::reject() { cmdZrusit_Click(); }

void frmImportCat::closeEvent(QCloseEvent* event) {
    txtKatMat->clear();
    txtKatKci->clear();
    event->accept();
}

}  // namespace kv
