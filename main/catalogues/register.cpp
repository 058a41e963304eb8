#include "main/catalogues/register.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "main/catalogues/catalogue_takeover.h"
#include "main/catalogues/frmcatal.h"
#include "main/catalogues/frmkatpodm.h"
#include "main/catalogues/monthly_picks.h"
#include "main/input/monthly_catalogue.h"
#include "common/texts.h"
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
    h.queueHomeKey = [] {
        // Delivered from the window's own event loop, once it is shown.
        QTimer::singleShot(0, [] {
            if (!plat::IsLoaded<frmKatalog>()) return;
            QWidget* target = Window().focusWidget();
            if (!target) target = &Window();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
        });
    };
    SetCatalogueHooks(std::move(h));

    DetailCatalogueHooks d;
    d.show = [] {
        frmCatal& f = plat::Load<frmCatal>();
        // A failed loading was reported while loading (or the first
        // category has nothing to show): the window closes on its first
        // activation, before the user could act in it.
        if (f.FirstActivation && f.LoadFailed) {
            plat::Unload<frmCatal>();
            return;
        }
        f.FirstActivation = false;
        plat::CenterForm(f);
        plat::ShowModal(f);
        plat::Unload<frmCatal>();
    };
    d.close = [] { plat::Unload<frmCatal>(); };
    SetDetailCatalogueHooks(std::move(d));

    BoundaryCatalogueHooks b;
    b.browse = [] {
        frmKatPodm& f = plat::DefaultInstance<frmKatPodm>();
        if (f.chkShow->isChecked()) {
            plat::CenterForm(f);
            f.cmdPouzit->setEnabled(false);
            f.optPouzit->setChecked(false);
            plat::ShowModal(f);
        } else {
            plat::Beep();
            plat::MsgBox(T(6487) + QStringLiteral(" OPODM32.MDB ") + T(6488), plat::vbCritical, T(28));
        }
        plat::Unload<frmKatPodm>();
    };
    b.firstStart = [] { RunCatalogueTakeover(); };
    SetBoundaryCatalogueHooks(std::move(b));

    MonthlyCatalogueHooks m;
    m.pick = PickFromConditionCatalogue;
    m.insertStandard = InsertStandardConditions;
    m.showStandard = ShowStandardConditions;
    m.changeStandard = ChangeStandardConditions;
    m.catalogueVisible = BoundaryCatalogueVisible;
    SetMonthlyCatalogueHooks(std::move(m));
}

void UnregisterCatalogues() {
    SetCatalogueHooks({});
    SetDetailCatalogueHooks({});
    SetBoundaryCatalogueHooks({});
    SetMonthlyCatalogueHooks({});
}

}  // namespace kv
