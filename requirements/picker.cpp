#include "requirements/picker.h"

#include <QRadioButton>

#include "common/design/frmcsntap.h"
#include "common/design/frmcsnte.h"

namespace kv::req {

void PickInteriorConditions(QLineEdit* temperature, QLineEdit* humidity) {
    RunPicker<frmCSNTap>([](frmCSNTap& d) { d.optTypVyp[1]->setEnabled(false); },
                         [temperature, humidity](frmCSNTap& d) {
                             TakeOverPickedValue(d.txtTAP->text(), temperature);
                             TakeOverPickedValue(d.txtFii->text(), humidity);
                         },
                         temperature);
}

void PickExteriorTemperature(QLineEdit* temperature, bool exteriorOnly) {
    RunPicker<frmCSNTe>(
        [exteriorOnly](frmCSNTe& d) {
            if (!exteriorOnly) return;
            d.optProstredi[1]->setEnabled(false);
            d.optProstredi[2]->setEnabled(false);
        },
        [temperature](frmCSNTe& d) { TakeOverPickedValue(d.txtTe->text(), temperature); }, temperature);
}

}  // namespace kv::req
