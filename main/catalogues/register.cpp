#include "main/catalogues/register.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "main/catalogues/frmkatalog.h"
#include "main/core/catalogue_hooks.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {
frmKatalog& Window() { return plat::DefaultInstance<frmKatalog>(); }
}  // namespace

void RegisterCatalogues() {
    CatalogueHooks h;
    h.loadAndCheck = [] { return Window().chkShow->isChecked(); };
    h.showModal = [](bool selection) {
        frmKatalog& f = Window();
        plat::CenterForm(f);
        f.cmdPouzit->setEnabled(selection);
        f.optPouzit->setChecked(selection);
        plat::ShowModal(f);
    };
    // A window closed by its close box is gone: no choice.
    h.lambdaText = [] { return plat::IsLoaded<frmKatalog>() ? Window().txtLambda->text() : QStringLiteral("-100"); };
    h.nameText = [] { return Window().txtNazev->text(); };
    h.heatText = [] { return Window().txtCp->text(); };
    h.densityText = [] { return Window().txtRop->text(); };
    h.muText = [] { return Window().txtMip->text(); };
    h.thicknessText = [] {
        QComboBox* d = Window().cmbD;
        return d->currentIndex() >= 0 ? d->currentText() : QString();
    };
    h.unload = [] { plat::Unload<frmKatalog>(); };
    SetCatalogueHooks(std::move(h));
}

}  // namespace kv
