// frmMatLegend: the material legend of the graphics program, a modal tool
// window opened by cmdPopis of the main window. Its picture `Picture1`
// lists the colour of each material group of the model with λ and μ
// (graphics/render/material_legend.h), one to four columns wide; its
// toolbar `Toolbar1` saves the picture as a bitmap ("SAVE"), copies it
// ("COPY"), sets up the page ("PROP": only the left and top margins) and
// prints it at its natural size at the print region's top left corner
// ("PRINT"). `cmdZrusit` (Enter and Esc) closes it; every opening builds
// it anew.
#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <vector>

#include "graphics/render/material_legend.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;
class frmGrafika;

namespace plat {
class PictureBox;
}

class frmMatLegend : public QDialog {
    Q_OBJECT
public:
    frmMatLegend();

    // Widens the window for `entries` entries and draws them.
    void SizeFor(size_t entries);
    void DrawLegend(const std::vector<kv::graphics::MaterialLegendEntry>& entries);

    void Toolbar1_ButtonClick(const QString& key);
    void cmdZrusit_Click();
    void reject() override;

    QToolButton* Button(const QString& key) const { return buttons_.value(key); }

    QString taskFilePath;  // the solver input of the task (for the file name)

    QToolBar* Toolbar1 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* pnlLegend = nullptr;
    plat::PictureBox* Picture1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdZrusit = nullptr;

private:
    void SaveLegend();
    void CopyLegend();
    void PrintLegend();
    void PageSetupLegend();

    QMap<QString, QToolButton*> buttons_;
    double scaleWidth_ = 500;
};

namespace kv::graphics {

// cmdPopis: shows view 0 first when another view is drawn, then the legend
// of the window's task, modally.
void ShowMaterialLegend(frmGrafika& w);

}  // namespace kv::graphics
