// How the requirement programs take values over from the design-condition
// dialogs (frmCSNTap, frmDeltaTai, frmCSNTe, frmCSNTi): the dialog is loaded
// and centred under the hourglass (its own loading fills its lists and
// preselections), the caller disables what it must, the dialog is shown
// modally, each result that is not "-100" (left by Storno) is put into its
// target box in the program's decimal notation, the dialog is unloaded and
// the focus goes to the first target, whether or not anything was taken.
// A target box that receives a text reacts as to any change.
#pragma once

#include "common/numbers.h"
#include "common/system.h"
#include "platform/qt/forms.h"
#include "platform/qt/ui.h"

#include <QLineEdit>
#include <QString>

namespace kv::req {

// The result text of a dialog left without a choice.
inline const QString kDialogCancelled = QStringLiteral("-100");

// Puts a dialog's result into `target` through ToSystemDecimal, unless the
// dialog was left by Storno.
inline void TakeOverPickedValue(const QString& result, QLineEdit* target) {
    if (result == kDialogCancelled) return;
    QString text = result;
    ToSystemDecimal(text);
    target->setText(text);
}

// `prepare(dialog)` runs after the loading, before the dialog is shown;
// `read(dialog)` after it returned, before it is unloaded.
template <class Dialog, class Prepare, class Read>
void RunPicker(Prepare prepare, Read read, QLineEdit* firstTarget) {
    Dialog* dialog = nullptr;
    {
        plat::HourglassGuard hourglass;
        dialog = &plat::DefaultInstance<Dialog>();
        CenterForm(*dialog);
        prepare(*dialog);
    }
    plat::ShowModal(*dialog);
    read(*dialog);
    plat::Unload<Dialog>();
    firstTarget->setFocus();
}

// The interior design conditions (frmCSNTap, its second calculation type
// disabled) into a temperature and a humidity box.
void PickInteriorConditions(QLineEdit* temperature, QLineEdit* humidity);

// The exterior design temperature (frmCSNTe) into a box; `exteriorOnly`
// disables the choices of a neighbouring space and of the ground.
void PickExteriorTemperature(QLineEdit* temperature, bool exteriorOnly = false);

}  // namespace kv::req
