// Delete only the selected item or the whole current category? Pouzit reads
// "ANO" after OK; AskDeleteScope shows the dialog and reads the answer.
#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class frmDelete : public QDialog {
    Q_OBJECT
public:
    frmDelete();
    QGroupBox* Frame3D1;
    QRadioButton* optPred;
    QRadioButton* optZa;
    QLineEdit* Pouzit;
    QPushButton* cmdOK;
    QPushButton* cmdZrus;

protected:
    void reject() override;
};

// What the user chose to delete: nothing (the dialog was cancelled or
// closed), the selected item only, or its whole category.
enum class DeleteScope { None, Item, Category };

// Loads the dialog centred, shows it modally and unloads it again.
DeleteScope AskDeleteScope();

}  // namespace kv
