#include "common/texts.h"
#include "main/catalogues/frmerasefav.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"

namespace kv {

namespace {
}  // namespace

frmEraseFav::frmEraseFav() {
    setObjectName(QStringLiteral("frmEraseFav"));
    setWindowTitle(T(8953));
    plat::ResizeTwips(*this, 6600, 3000);
    setFixedSize(size());
    auto* info = plat::MakeControl<QLabel>(this, QStringLiteral("lblInfo"), T(8954));
    info->setWordWrap(true);
    plat::SetGeometryTwips(*info, 120, 120, 6360, 480);
    auto* frame = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3D1"));
    frame->setTitle(T(8955));
    plat::SetGeometryTwips(*frame, 120, 660, 6360, 1200);
    Combo1 = plat::MakeControl<QComboBox>(frame, QStringLiteral("Combo1"));
    plat::SetGeometryTwips(*Combo1, 120, 300, 6120, 315);
    cmdVypocitat = plat::MakeControl<QPushButton>(frame, QStringLiteral("cmdVypocitat"), T(8957));
    plat::SetGeometryTwips(*cmdVypocitat, 120, 720, 3400, 375);
    cmdVypocitat->setAutoDefault(false);
    auto hiddenCombo = [this](const QString& name) {
        auto* c = plat::MakeControl<QComboBox>(this, name);
        c->hide();
        return c;
    };
    Combo2 = hiddenCombo(QStringLiteral("Combo2"));
    cmbPomName = hiddenCombo(QStringLiteral("cmbPomName"));
    cmbPomReg = hiddenCombo(QStringLiteral("cmbPomReg"));
    lblObjem = plat::MakeControl<QLabel>(this, QStringLiteral("lblObjem"));
    lblObjem->hide();
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), T(387));
    cmdZrusit = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrusit"), T(25));
    plat::SetGeometryTwips(*cmdOK, 2880, 2100, 2000, 375);
    plat::SetGeometryTwips(*cmdZrusit, 5020, 2100, 1455, 375);
    cmdOK->setDefault(true);
    connect(cmdVypocitat, &QPushButton::clicked, this, [this] { cmdVypocitat_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        lblObjem->setText(QStringLiteral("1"));
        hide();
    });
    connect(cmdZrusit, &QPushButton::clicked, this, [this] {
        lblObjem->setText(QStringLiteral("-100"));
        hide();
    });
}

void frmEraseFav::cmdVypocitat_Click() {
    const int n = Combo1->count();
    const int s = Combo1->currentIndex();
    if (s < 0) return;
    cmbPomReg->clear();
    cmbPomName->clear();
    for (int i = 0; i < n; ++i) {
        if (i == s) continue;
        cmbPomName->addItem(Combo1->itemText(i));
        cmbPomReg->addItem(Combo2->itemText(i));
    }
    Combo1->clear();
    Combo2->clear();
    if (cmbPomName->count() > 0) {
        for (int i = 0; i < cmbPomName->count(); ++i) {
            Combo1->addItem(cmbPomName->itemText(i));
            Combo2->addItem(cmbPomReg->itemText(i));
        }
        Combo1->setCurrentIndex(0);
        Combo2->setCurrentIndex(0);
    } else {
        cmdVypocitat->setEnabled(false);
    }
}

void frmEraseFav::reject() { cmdZrusit->click(); }

}  // namespace kv
