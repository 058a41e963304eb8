#include "main/catalogues/frmdelete.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

frmDelete::frmDelete() {
    setObjectName(QStringLiteral("frmDelete"));
    setWindowTitle(plat::LoadResString(168));
    plat::ResizeTwips(*this, 5700, 2160);
    setFixedSize(size());
    Frame3D1 = plat::MakeControl<QGroupBox>(this, QStringLiteral("Frame3D1"));
    Frame3D1->setTitle(plat::LoadResString(169));
    plat::SetGeometryTwips(*Frame3D1, 120, 90, 5460, 1260);
    optPred = plat::MakeControl<QRadioButton>(Frame3D1, QStringLiteral("optPred"), plat::LoadResString(170));
    optZa = plat::MakeControl<QRadioButton>(Frame3D1, QStringLiteral("optZa"), plat::LoadResString(171));
    plat::SetGeometryTwips(*optPred, 180, 360, 5160, 285);
    plat::SetGeometryTwips(*optZa, 180, 780, 5160, 285);
    optPred->setChecked(true);
    Pouzit = plat::MakeControl<QLineEdit>(this, QStringLiteral("Pouzit"));
    Pouzit->hide();
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), plat::LoadResString(24));
    cmdZrus = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdZrus"), plat::LoadResString(25));
    plat::SetGeometryTwips(*cmdOK, 2460, 1560, 1455, 375);
    plat::SetGeometryTwips(*cmdZrus, 4080, 1560, 1455, 375);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Pouzit->setText(QStringLiteral("ANO"));
        hide();
    });
    connect(cmdZrus, &QPushButton::clicked, this, [this] {
        Pouzit->setText(QStringLiteral("NE"));
        hide();
    });
}

void frmDelete::reject() { cmdZrus->click(); }

DeleteScope AskDeleteScope() {
    frmDelete& dialog = plat::Load<frmDelete>();
    plat::CenterForm(dialog);
    plat::ShowModal(dialog);
    const bool confirmed = plat::IsLoaded<frmDelete>() && dialog.Pouzit->text() == QLatin1String("ANO");
    const bool onlyItem = confirmed && dialog.optPred->isChecked();
    plat::Unload<frmDelete>();
    if (!confirmed) return DeleteScope::None;
    return onlyItem ? DeleteScope::Item : DeleteScope::Category;
}

}  // namespace kv
