#include "main/catalogues/frmvyberokr.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "main/catalogues/catalogue_form.h"
#include "main/catalogues/frmkatpodm.h"
#include "platform/qt/forms.h"
#include "platform/qt/strings.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

frmVyberOkr::frmVyberOkr() {
    setObjectName(QStringLiteral("frmVyberOkr"));
    setWindowTitle(plat::LoadResString(6256));
    plat::ResizeTwips(*this, 5400, 2700);
    setFixedSize(size());
    Combo1 = CatalogueCategoryCombo(this, Label1, 6257);
    // The kind of the new record is that of the tree tab chosen in the catalogue.
    Label2 = plat::MakeControl<QLabel>(this, QStringLiteral("Label2"), plat::LoadResString(16520));
    Label2->setWordWrap(true);
    plat::SetGeometryTwips(*Label2, 120, 900, 5150, 720);
    cmdOK = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdOK"), plat::LoadResString(24));
    cmdNavrat = plat::MakeControl<QPushButton>(this, QStringLiteral("cmdNavrat"), plat::LoadResString(25));
    plat::SetGeometryTwips(*cmdOK, 2160, 1980, 1455, 375);
    plat::SetGeometryTwips(*cmdNavrat, 3780, 1980, 1455, 375);
    cmdOK->setDefault(true);
    // The categories of the catalogue's tree on the tab it shows, in node order.
    frmKatPodm& cat = plat::DefaultInstance<frmKatPodm>();
    Combo1->addItems(cat.CategoriesWithItems(cat.SSTab2->currentIndex()));
    Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
    if (Combo1->lineEdit()) Combo1->lineEdit()->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { hide(); });
    connect(cmdNavrat, &QPushButton::clicked, this, [this] {
        Combo1->setEditText(QString());
        hide();
    });
}

void frmVyberOkr::Combo1_KeyPress(int& keyAscii) {
    if (keyAscii == '|') {
        keyAscii = 0;
        plat::Beep();
    }
}

bool frmVyberOkr::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().contains(QLatin1Char('|'))) {
            int code = '|';
            Combo1_KeyPress(code);
            return code == 0;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmVyberOkr::reject() { cmdNavrat->click(); }

void frmVyberOkr::closeEvent(QCloseEvent* event) {
    // The close box answers no category, as Storno.
    Combo1->setEditText(QString());
    event->accept();
}

}  // namespace kv
