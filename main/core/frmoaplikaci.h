// The about box of the Help menu.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kv {

class frmO_aplikaci : public QDialog {
    Q_OBJECT
public:
    frmO_aplikaci();
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Picture1 = nullptr;
    QPushButton* btnKonec = nullptr;
};

}  // namespace kv
