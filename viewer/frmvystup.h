// Pagemo's one window: the protocol in a rich-text box, the tool row with
// the font boxes and the formatting buttons, the status bar, the menus, and
// the start of the evaluation programs.
//
// Form_Load runs the start-up on the command line's arguments; when it
// fails it has shown its message and the window was never shown, and the
// program ends. Events that the loading itself causes do not count as
// edits: the text counts as changed ("Změněno") only from the first
// activation on (ViewerReady).
//
// Closing by any way (Konec, Esc, the close box, the end of the desktop
// session) asks first when the text is modified, and stores the window
// geometry. A save that fails never loses the edits: the window stays open
// and modified, and Save As keeps the old name. A protocol that another
// program replaced since it was loaded or last saved here is overwritten
// only after the user agrees. The protocol is read and saved through its
// folder held from the start (ProtocolFolder); a save while the folder's
// name leads elsewhere (the folder renamed, moved or removed, or another
// folder or a link under its name) writes nothing and says so.
#pragma once

#include "common/printing/print_settings.h"
#include "common/richtext/richtextbox.h"
#include "platform/qt/ui.h"
#include "viewer/protocol_file.h"
#include "viewer/viewer_rules.h"

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSessionManager;
class QTimer;
class QToolBar;
class QToolButton;

namespace kv {

class KeyedStatusBar;

// Makes the viewer's string table and its file-error texts the program's
// (the program's main does it first; tests around each case).
void UseViewerTables();

class frmVystup : public QMainWindow {
    Q_OBJECT
public:
    frmVystup();

    // The start-up: false when it ended with a message before showing the
    // window (no file named, the file cannot be opened, or it is empty).
    bool Form_Load(const QStringList& args);

    // ---- controls ----
    QWidget* Picture1 = nullptr;        // the tool row
    QToolBar* Toolbar1 = nullptr;
    QComboBox* cmbFontName = nullptr;
    QComboBox* cmbFontSize = nullptr;
    RichTextBox* Text1 = nullptr;
    KeyedStatusBar* Status = nullptr;   // CHANGE, SIZE, INS, CAPS, PRINT
    QRadioButton* optDirty = nullptr;   // hidden: the modified flag
    QLineEdit* txtFName = nullptr;      // hidden: the path shown
    QPushButton* cmdZrus = nullptr;     // off the window: Esc closes

    QMenu* mnuFile = nullptr;
    QAction* mnuFSave = nullptr;
    QAction* mnuFSaveAs = nullptr;
    QAction* mnuPageSetup = nullptr;
    QAction* mnuFPrintSetup = nullptr;
    QAction* mnuFPrint = nullptr;
    QAction* mnuFExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuECut = nullptr;
    QAction* mnuECopy = nullptr;
    QAction* mnuEPaste = nullptr;
    QAction* mnuFont = nullptr;         // top level; enabled only for a selection
    QMenu* mnuVyhodnoceni = nullptr;
    QAction* mnuCSN = nullptr;
    QAction* mnuSTN = nullptr;

    // Toolbar button by key (SAVE, PRINT, BOLD, ITALIC, UNDERLINE, LEFT,
    // CENTER, RIGHT, CUT, COPY, PASTE, CSN); the CSN button's drop-down
    // entries by key (CSN, STN). Null for an unknown key.
    QToolButton* Button(const QString& key) const { return buttons_.value(key); }
    QAction* ButtonMenu(const QString& key) const { return buttonMenus_.value(key); }
    // The text of a status panel.
    QString PanelText(const QString& key) const;
    bool PanelEnabled(const QString& key) const;

    // ---- state ----
    bool ViewerReady = false;
    bool PrintingAllowed = true;        // false after the switch "/n"
    PrintSettings PrintT;               // the print settings, loaded at start

    // ---- handlers ----
    void Form_Activate();
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar1_ButtonMenuClick(const QString& key);
    void cmbFontName_Click();
    void cmbFontSize_Click();
    void mnuECut_Click();
    void mnuECopy_Click();
    void mnuEPaste_Click();
    void mnuFont_Click();
    void mnuCSN_Click();
    void mnuSTN_Click();
    void Text1_Change();
    void Text1_SelChange();
    void mnuFSave_Click();
    void mnuFSaveAs_Click();
    void mnuFExit_Click();
    void cmdZrus_Click();
    void mnuFPrint_Click();
    void mnuFPrintSetup_Click();
    void mnuPageSetup_Click();
    // True when the closing is to be cancelled: asks when modified; Yes
    // saves, and a save that fails or is refused cancels the closing.
    bool Form_QueryUnload();
    // Stores the window geometry (position and size only in the normal
    // state, then the state).
    void Form_Unload();

    // ---- saving and printing ----
    // Writes the box's RTF and CR LF to `path`; true when written (then the
    // text counts as unmodified). A failure beeps and shows why; a file that
    // another program replaced since it was loaded or saved here is written
    // only when the user agrees. A path in the protocol's folder is written
    // through the folder held, and only while its name still leads there; a
    // path in another folder holds that folder, which becomes the
    // protocol's once written.
    bool SaveProtocol(const QString& path);
    // The save dialog preset from `path`; the chosen path as typed, or
    // empty on Cancel.
    QString AskSaveAsName(const QString& path);
    // The print command: the print dialog, then the print type's jobs, with
    // "Probíhá tisk..." in the PRINT panel while they run.
    void PrintProtocol();

    // ---- start-up steps ----
    void SetCaptions();
    void EnableEvaluationPrograms();
    void CheckEvaluationSetting();
    void FillFontLists();
    void RestoreWindowGeometry();
    // The window caption for a protocol path: the title and the file name in
    // upper case.
    void ShowFileCaption(const QString& path);
    // The INS and CAPS panels from the box's mode and the keyboard.
    void UpdateKeyPanels();
    // The font dialog's preset: each attribute the selection has one value
    // of; the others as the dialog showed them last.
    plat::FontChoice FontDialogPreset() const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildMenus();
    void buildToolRow();
    void buildStatusBar();
    void placeControls();
    void setAlignmentButtons(std::optional<RichAlignment> alignment);
    void startEvaluation(const QString& program);
    void warn(const QString& text);
    void commitData(QSessionManager& manager);

    QWidget* client_ = nullptr;
    QMap<QString, QToolButton*> buttons_;
    QMap<QString, QAction*> buttonMenus_;
    QTimer* capsTimer_ = nullptr;
    plat::FontChoice fontDialog_;       // what the font dialog showed last
    std::unique_ptr<ProtocolFolder> folder_;  // the protocol's folder, held from its opening
    ProtocolStamp onDisk_;              // the protocol as loaded or last saved
    bool shown_ = false;                // the start-up showed the window
    bool closingAgreed_ = false;        // the session's end already asked
    bool geometryStored_ = false;
};

// The start of the program: the window loaded and Form_Load run; null
// (the window unloaded) when the start-up failed.
frmVystup* StartProtocolViewer(const QStringList& args);

}  // namespace kv
