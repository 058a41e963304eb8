#include "main/catalogues/frmfindlist.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"

namespace kv {

frmFindList::frmFindList() {
    setObjectName(QStringLiteral("frmFindList"));
    setWindowTitle(plat::LoadResString(7511));
    plat::ResizeTwips(*this, 5415, 2115);
    setFixedSize(size());
    Label1[0] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label1"), 0, plat::LoadResString(7512));
    Label1[1] = plat::MakeArrayControl<QLabel>(this, QStringLiteral("Label1"), 1, plat::LoadResString(7514));
    Label1[1]->setWordWrap(true);
    plat::SetGeometryTwips(*Label1[0], 120, 210, 5055, 255);
    plat::SetGeometryTwips(*Label1[1], 120, 600, 5175, 315);
    Combo1 = plat::MakeControl<QComboBox>(this, QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    plat::SetGeometryTwips(*Combo1, 120, 960, 5175, 315);
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), plat::LoadResString(24));
    cmdNavrat = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdNavrat"), plat::LoadResString(25));
    plat::SetGeometryTwips(*cmdOK, 1920, 1560, 1668, 375);
    plat::SetGeometryTwips(*cmdNavrat, 3771, 1560, 1524, 375);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { hide(); });
    connect(cmdNavrat, &QPushButton::clicked, this, [this] {
        Label1[1]->clear();
        hide();
    });
}

void frmFindList::reject() { cmdNavrat->click(); }

void frmFindList::closeEvent(QCloseEvent* event) {
    // The close box moves nowhere, as Storno.
    Label1[1]->clear();
    event->accept();
    deleteLater();  // unloaded; the find reads an empty answer
}

}  // namespace kv
