// The information box in which the layer calculators show a result, and
// the warning box of the main program.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QFrame;

namespace kv {

class frmInfo3 : public QDialog {
    Q_OBJECT
public:
    frmInfo3();
    QFrame* SSPanel1 = nullptr;
    QLabel* Image1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;  // the message, filled by the caller
    QPushButton* cmdOK = nullptr;
};

// A beep, then a box with the two texts on two lines, the exclamation icon,
// one OK button and the title "Pozor".
void ShowWarning(const QString& text1, const QString& text2);

}  // namespace kv
