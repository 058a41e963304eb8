// frmRez2D: the section of the 2D temperature and humidity views, the plane
// and the grid line it cuts (SectionChoice). The caller centres it, selects
// the plane through ShowSection (which binds it to the view state), shows it
// modally and unloads it; the choice is in force whichever button closed it.
// OK writes "ANO" into Pouzit, Storno and Esc "NE"; both only hide it.
#pragma once

#include <QDialog>

#include "graphics/section_choice.h"

class QLineEdit;
class QPushButton;

class frmRez2D : public QDialog, public kv::graphics::SectionChoice {
    Q_OBJECT
public:
    // Caption 335 (temperature); the humidity view sets 376.
    frmRez2D();

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;
    QLineEdit* Pouzit = nullptr;

    void cmdOK_Click();
    void cmdZrusit_Click();
    void reject() override;
};
