#include "main/catalogues/monthly_picks.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>

#include "common/files.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "main/catalogues/frmkatpodm.h"
#include "main/catalogues/frmsetbound.h"
#include "main/catalogues/material_rules.h"
#include "main/core/shared_state.h"
#include "main/input/frmdotazdeltatai.h"
#include "main/input/frmfileboxmmv.h"
#include "platform/qt/datasource.h"
#include "platform/qt/forms.h"
#include "platform/qt/twips.h"
#include "platform/qt/ui.h"

namespace kv {

namespace {

// A catalogue text as the form takes it: its number in the system's text form.
QString PickText(const QString& text) {
    QString t = PlainNumber(StrToSingle(text));
    ToSystemDecimal(t);
    return t;
}

using Column = frmFileboxMMV::Column;

// A catalogue value as the month column it goes into shows its values.
QString Shown(Column column, const QString& catalogueText) {
    return frmFileboxMMV::MonthText(column, StrToSingle(catalogueText));
}

bool BoundaryFileExists() { return FileExists(JoinPath(BoundaryCatDir, QStringLiteral("OPODM32.MDB"))); }

frmKatPodm& Catalogue() { return plat::DefaultInstance<frmKatPodm>(); }

}  // namespace

bool BoundaryCatalogueReady() {
    if (!BoundaryFileExists()) {
        plat::Beep();
        plat::MsgBox(T(6165) + kCrLf + T(97), plat::vbExclamation, T(28));
        return false;
    }
    if (!Catalogue().chkShow->isChecked()) {
        plat::Beep();
        plat::MsgBox(T(6487) + QStringLiteral(" OPODM32.MDB ") + T(6488), plat::vbCritical, T(28));
        return false;
    }
    return true;
}

bool BoundaryCatalogueVisible() { return plat::IsLoaded<frmKatPodm>() && Catalogue().isVisible(); }

void PickFromConditionCatalogue(frmFileboxMMV& form) {
    form.SaveRecord();
    if (!BoundaryCatalogueReady()) return;
    frmKatPodm& cat = Catalogue();
    form.setCursor(Qt::WaitCursor);
    plat::CenterForm(cat);
    cat.cmdPouzit->setEnabled(true);
    cat.optPouzit->setChecked(true);
    if (!form.CatalogueTreesPrepared) {
        cat.SelectFirstItem(0);
        cat.SelectFirstItem(1);
        cat.SSTab2->setCurrentIndex(0);
        cat.SSTab2->setCurrentIndex(1);
        cat.SSTab2->setCurrentIndex(0);
        form.CatalogueTreesPrepared = true;
    }
    if (form.CatalogueSide == 1) {
        cat.optExterier->setChecked(true);
        cat.SSTab2->setCurrentIndex(0);
    } else {
        cat.optInterier->setChecked(true);
        cat.SSTab2->setCurrentIndex(1);
    }
    plat::ShowModal(cat);
    form.unsetCursor();
    if (!plat::IsLoaded<frmKatPodm>() || cat.txtLambda->text() == QLatin1String("-100")) {
        plat::Unload<frmKatPodm>();
        return;
    }
    const bool room = cat.txtExterier->text() != QLatin1String("1");
    float d = 0, e1 = 0;
    if (room) {
        frmDotazDeltaTai& question = plat::Load<frmDotazDeltaTai>();
        plat::CenterForm(question);
        question.txtNumber->setText(cat.txtE1->text());
        plat::ShowModal(question);
        if (!plat::IsLoaded<frmDotazDeltaTai>() || question.txtRs->text() == QLatin1String("-100")) {
            plat::Unload<frmDotazDeltaTai>();
            return;
        }
        d = std::clamp(StrToSingle(question.txtNumber->text()), -5.0f, 5.0f);
        plat::Unload<frmDotazDeltaTai>();
        e1 = StrToSingle(cat.txtE1->text());
    }
    const bool interior = int(StrToSingle(cat.txtLambda->text())) == 2;
    const bool knownHumidity = form.optFi[0]->isChecked();
    for (size_t m = 0; m < 12; ++m) {
        const float t = StrToSingle(cat.txtT[m]->text());
        const float temperature = room ? t - e1 + d : t;
        form.txtDelka[m]->setText(Shown(Column::Delka, cat.txtDelka[m]->text()));
        if (interior) {
            form.txtTi[m]->setText(frmFileboxMMV::MonthText(Column::Ti, temperature));
            if (knownHumidity) form.txtFi[m]->setText(Shown(Column::Fi, cat.txtFi[m]->text()));
        } else {
            form.txtTe[m]->setText(frmFileboxMMV::MonthText(Column::Te, temperature));
            form.txtFe[m]->setText(Shown(Column::Fe, cat.txtFi[m]->text()));
        }
    }
    plat::Unload<frmKatPodm>();
}

namespace {

// Texts of the refusal when the standard locality is no exterior locality
// of the catalogue: set to a name the catalogue lacks (two texts around
// it), or not set; then how to set one, and that nothing was inserted.
constexpr int kStandardLocalityMissing = 36310;
constexpr int kStandardLocalityNotSet = 36312;
constexpr int kStandardLocalityHowToSet = 36313;
constexpr int kNothingInserted = 36314;

// The standard locality names an exterior locality of the catalogue (its
// record becomes the catalogue's current one).
bool StandardLocalityInCatalogue(frmKatPodm& cat, const QString& locality) {
    return !locality.isEmpty() && cat.Data1->FindFirst(QStringLiteral("Lokalita"), locality) &&
           cat.txtExterier->text().trimmed() == QLatin1String("1");
}

void TellNoStandardLocality(const QString& locality) {
    const QString why = locality.isEmpty()
                            ? T(kStandardLocalityNotSet)
                            : T(kStandardLocalityMissing) + locality + T(kStandardLocalityMissing + 1);
    plat::Beep();
    plat::MsgBox(why + kCrLf + T(kStandardLocalityHowToSet) + kCrLf + kCrLf + T(kNothingInserted),
                 plat::vbExclamation, T(28));
}

}  // namespace

void InsertStandardConditions(frmFileboxMMV& form) {
    // Both halves or nothing: without its exterior locality the quick
    // insertion would put in the interior and the room's days alone. So the
    // catalogue is looked at before the question names the locality.
    if (!BoundaryFileExists()) {
        plat::Beep();
        plat::MsgBox(T(6165) + kCrLf + T(6268), plat::vbExclamation, T(28));
        return;
    }
    // The catalogue serves as a data source here: loaded, never shown, left loaded.
    frmKatPodm& cat = Catalogue();
    if (!cat.chkShow->isChecked()) return;  // its own message said why
    const QString locality = GlobLoc.trimmed();
    if (!StandardLocalityInCatalogue(cat, locality)) {
        TellNoStandardLocality(locality);
        return;
    }
    const QString question = T(6265) + locality + QStringLiteral(") ") + T(6266) +
                             FormatPattern(GlobTap, "0.0") + QStringLiteral(" C, ") + FormatPattern(GlobFii, "0.0") +
                             QStringLiteral(" %)?");
    if (plat::MsgBox(question, plat::vbYesNo + plat::vbQuestion, T(6267)) != plat::vbYes) return;
    if (cat.Data1->FindFirst(QStringLiteral("Lokalita"), GlobRoom.trimmed())) {
        const float t0 = StrToSingle(PickText(cat.txtT[0]->text()));
        float shift = 0;
        if (t0 != GlobTap) shift = GlobTap - t0;
        const bool knownHumidity = form.optFi[0]->isChecked();
        for (size_t m = 0; m < 12; ++m) {
            form.txtDelka[m]->setText(Shown(Column::Delka, cat.txtDelka[m]->text()));
            form.txtTi[m]->setText(frmFileboxMMV::MonthText(Column::Ti, StrToSingle(cat.txtT[m]->text()) + shift));
            if (knownHumidity) form.txtFi[m]->setText(Shown(Column::Fi, cat.txtFi[m]->text()));
        }
    } else {
        plat::Beep();
        plat::MsgBox(T(6383), plat::vbExclamation, T(28));
    }
    if (cat.Data1->FindFirst(QStringLiteral("Lokalita"), GlobLoc.trimmed())) {
        for (size_t m = 0; m < 12; ++m) {
            form.txtDelka[m]->setText(Shown(Column::Delka, cat.txtDelka[m]->text()));
            form.txtTe[m]->setText(Shown(Column::Te, cat.txtT[m]->text()));
            form.txtFe[m]->setText(Shown(Column::Fe, cat.txtFi[m]->text()));
        }
    } else {
        plat::Beep();
        plat::MsgBox(T(6269), plat::vbExclamation, T(28));
    }
}

void ShowStandardConditions(frmFileboxMMV&) {
    const QString text = T(6259) + kCrLf + T(6260) + QStringLiteral("  ") + GlobLoc + kCrLf + kCrLf + T(6261) + kCrLf +
                         T(6262) + QStringLiteral("  ") + FormatPattern(GlobTap, "0.0") + QStringLiteral(" C") +
                         kCrLf + T(6263) + QStringLiteral("  ") + FormatPattern(GlobFii, "0.0") + QStringLiteral(" %");
    plat::MsgBox(text, plat::vbInformation, T(6264));
}

void ChangeStandardConditions(frmFileboxMMV& form) {
    frmSetBound& dialog = plat::Load<frmSetBound>();
    plat::CenterForm(dialog);
    plat::ShowModal(dialog);
    plat::Unload<frmSetBound>();
    form.cmdInsert->setToolTip(T(6103) + QStringLiteral(" (") + GlobLoc.trimmed() + QStringLiteral(")"));
}

}  // namespace kv
