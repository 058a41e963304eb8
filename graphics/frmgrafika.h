// Pictar's main window: the picture `Picture1` with its scroll bars, the
// toolbar `Toolbar1`, the side panel `pnl3D` with the legend picture
// `frmLegenda`, the view buttons and the region filter, the four menus and
// the label boxes `Popis` lying on the picture.
//
// The window holds the view state and the task model of the run; the rules
// it applies are the plain functions of graphics/render. The dialogs, the
// picture output and the drawing of the views are reached through
// PictarHooks (graphics/pictar_hooks.h); until they are set the dialog items
// only redraw, the output items do nothing, and a view draws the legend's
// title alone.
#pragma once

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <vector>

#include "graphics/render/task_model.h"
#include "graphics/render/view_state.h"

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QToolBar;
class QToolButton;

namespace plat {
class PictureBox;
}

class frmGrafika : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window as designed and sets its captions.
    frmGrafika();

    // The load after the captions: the display ratio, the command line, the
    // result-file tests, the start values, the caption, the task model, the
    // cut-out. False when the program must end (the box has been shown).
    bool LoadFromCommandLine(const QString& commandLine);
    // Restores the stored geometry, shows the window (its resize draws the
    // start view; once shown, the start view asks its question, unless a
    // second resize already has) and fills the region filter.
    void ShowStart();

    // Event handlers, public so that tests and the dialogs can run them.
    void Form_Activate();
    void Form_Resize();
    void RedrawView();
    void ViewCommand(const QString& control);
    void Toolbar1_ButtonClick(const QString& key);
    void ZoomIn();
    void ZoomOut();
    void BestFit();
    void ToggleElements();
    void ToggleMouse();
    void ChangeDisplayRatio();
    void Combo1_Click();
    void mnuPopisItem_Click(int index);
    void Picture1_MouseMove(double x, double y);
    // A label dropped at a point of Picture1 (in pixels of Picture1).
    void Picture1_DragDrop(QLineEdit* label, QPoint at);

    QToolButton* Button(const QString& key) const { return buttons_.value(key); }

    kv::graphics::ViewState state;
    kv::graphics::GraphicsTask task;
    std::string taskStem;      // the path up to and including the dot
    std::string taskFilePath;  // taskStem + "TRN"
    int16_t FixedRatio = 0;
    double LoadWidth = 0, LoadHeight = 0;  // twips, as designed
    int32_t LastLabelIndex = 0;
    QImage Picture3;  // the last capture for the clipboard, a file or the printer

    // Controls.
    QFrame* Toolbar1Strip = nullptr;
    QToolBar* Toolbar1 = nullptr;
    plat::PictureBox* Picture1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QFrame* pnl3D = nullptr;
    QLabel* Label1 = nullptr;
    plat::PictureBox* frmLegenda = nullptr;
    QPushButton* cmdKontrola1 = nullptr;
    QPushButton* cmdPopis = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;  // hidden, inside Picture1
    QPushButton* cmdKontrola2 = nullptr;
    QPushButton* cmdIzobary3D = nullptr;
    QPushButton* cmdTlak3D = nullptr;
    QPushButton* cmdVlhkost3D = nullptr;
    QPushButton* cmdIzobary2D = nullptr;
    QPushButton* cmdTlak2D = nullptr;
    QPushButton* cmdVlhkost2D = nullptr;
    QPushButton* cmdBilance = nullptr;
    QPushButton* cmdZrus = nullptr;
    std::vector<QLineEdit*> Popis;

    QMenu* mnuSoubor = nullptr;
    QAction *mnuClipboard = nullptr, *mnuUlozit = nullptr, *mnuPageSetup = nullptr,
            *mnuTiskSetup = nullptr, *mnuTisk = nullptr, *mnuKonec = nullptr;
    QMenu* mnuZobrazeni = nullptr;
    QAction *mnuKontrola1 = nullptr, *mnuKontrola2 = nullptr, *mnuIzobary3D = nullptr,
            *mnuIzobary2D = nullptr, *mnuBilance = nullptr;
    QMenu *mnuTlak3D = nullptr, *mnuVlhkost3D = nullptr, *mnuTlak2D = nullptr,
          *mnuVlhkost2D = nullptr;
    QAction *mnuTermoV1 = nullptr, *mnuTermoV2 = nullptr, *mnuVlhkostV1 = nullptr,
            *mnuVlhkostV2 = nullptr, *mnuTermo2D1 = nullptr, *mnuTermo2D2 = nullptr,
            *mnuHum1 = nullptr, *mnuHum2 = nullptr;
    QMenu* mnuNastaveni = nullptr;
    QAction *mnuLeft = nullptr, *mnuUp = nullptr, *mnuDown = nullptr, *mnuRight = nullptr,
            *MnuAzimut = nullptr, *mnuSect = nullptr, *mnuKrok = nullptr, *mnuPrvky = nullptr,
            *mnuMouse = nullptr, *mnuPomer = nullptr;
    QMenu* mnuPopis = nullptr;
    std::vector<QAction*> mnuPopisItem;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildPanel();
    void SetCaptions();
    void FillRegionFilter();
    void RestoreWindowGeometry();
    void Redraw();  // a navigation redraw: loaded values, no question
    void SetupScrollBar(QScrollBar* bar, double s);
    void Scroll_Change(QScrollBar* bar);
    void ApplyEnabling();
    void DrawStandIn();
    void AddLabel();
    QLineEdit* MakeLabel(int index);
    void SetLabelItems(bool enabled);
    void Form_Unload();

    QMap<QString, QToolButton*> buttons_;
    bool started_ = false;  // shown by ShowStart: resizes are handled from then on
    bool inResize_ = false;
    QLineEdit* dragging_ = nullptr;
};
