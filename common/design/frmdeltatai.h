// frmDeltaTai: the interior temperature surcharge ΔTai, chosen in the
// surcharge group and handed back as text.
//
// Caller: CenterForm (which loads it: texts, lists, the source by
// CountryCode), ShowModal, read txtTAP, Unload. txtTAP holds the surcharge
// in its shortest text with the system's decimal separator ("0.6", "2",
// "-1"), or "-100" after Storno or Esc. A typed surcharge of -100 reads the
// same as a cancel. The dialog only hides itself.
#pragma once

#include "common/design/surcharge_group.h"

#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;

namespace kv {

class frmDeltaTai : public QDialog, public SurchargeGroup {
    Q_OBJECT
public:
    frmDeltaTai();

    QFrame* Panel3D1 = nullptr;
    QPushButton* cmdOK = nullptr;      // "&Použít", Enter
    QPushButton* cmdZrusit = nullptr;  // "Storno", Esc
    QLineEdit* txtTAP = nullptr;       // the result, never shown

    void cmdOK_Click();
    void cmdZrusit_Click();
    // Esc and closing by the system act as Storno.
    void reject() override;

private:
    void LoadCaptions();
};

}  // namespace kv
