// The dialogs that ask for the name and the directory of a task about to be
// created: frmJmenoUlohy (new task) and frmOpenDetail (a stored detail of
// the detail catalogue becoming a task). Both answer through TaskName and
// TaskDir of the shared state; an empty TaskName means cancelled.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace plat {
class FocusKeyFilter;
class LineControl;
class PictureBox;
}

namespace kv {

class TaskNameDialog : public QDialog {
    Q_OBJECT
public:
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtJmeno = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblDirDat = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

    void cmdOK_Click();
    void cmdZrusit_Click();
    void cmdChange_Click();

protected:
    TaskNameDialog();
    // Texts of the string table: caption, tab 0, tab 1.
    void setTexts(int captionId, int tab0Id, int tab1Id);
    QWidget* nameTab = nullptr;
    QWidget* dirTab = nullptr;
    plat::FocusKeyFilter* keys_ = nullptr;
};

class frmJmenoUlohy : public TaskNameDialog {
    Q_OBJECT
public:
    frmJmenoUlohy();
    QLabel* Image1 = nullptr;
};

class frmOpenDetail : public TaskNameDialog {
    Q_OBJECT
public:
    frmOpenDetail();
    std::array<QLabel*, 2> Image1{};  // 0 shown while the name is empty, 1 otherwise
    QLabel* Label4 = nullptr;         // why a detail must first become a task
    plat::PictureBox* Picture1 = nullptr;  // preview of the detail, drawn by the caller
    plat::LineControl* Line1 = nullptr;    // the cross over Picture1 while it shows no detail
    plat::LineControl* Line2 = nullptr;
    QLabel* Label5 = nullptr;         // name of the detail
private:
    void nameChanged();
};

}  // namespace kv
