#include "main/catalogues/frmvyberkat.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "main/catalogues/catalogue_form.h"
#include "main/catalogues/frmkatalog.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"

namespace kv {

frmVyberKat::frmVyberKat() {
    setObjectName(QStringLiteral("frmVyberKat"));
    setWindowTitle(plat::LoadResString(2203));
    plat::ResizeTwips(*this, 5400, 1800);
    setFixedSize(size());
    Combo1 = CatalogueCategoryCombo(this, Label1, 2204);
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), plat::LoadResString(24));
    cmdNavrat = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdNavrat"), plat::LoadResString(25));
    plat::SetGeometryTwips(*cmdOK, 2160, 1080, 1455, 375);
    plat::SetGeometryTwips(*cmdNavrat, 3780, 1080, 1455, 375);
    cmdOK->setDefault(true);
    // The categories of the own tree, in node order.
    Combo1->addItems(plat::DefaultInstance<frmKatalog>().CategoriesWithItems(0));
    Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
    connect(cmdOK, &QPushButton::clicked, this, [this] { hide(); });
    connect(cmdNavrat, &QPushButton::clicked, this, [this] {
        Combo1->setCurrentText(QString());
        Combo1->setEditText(QString());
        hide();
    });
}

void frmVyberKat::reject() { cmdNavrat->click(); }

void frmVyberKat::closeEvent(QCloseEvent* event) {
    // The close box answers no category, as Storno.
    Combo1->setEditText(QString());
    event->accept();
}

}  // namespace kv
