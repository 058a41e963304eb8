// The pieces both requirement windows are built from: the window's frame
// (side panel, four tabs, Return) and the window class over it, wrapped
// labels, rules, the narrow numeric boxes, the small picker buttons beside
// them, the rows of a conditions frame (label, box, button), and the refusal
// box.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <tuple>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace plat {
class FocusKeyFilter;
}

namespace kv::req {

// A word-wrapping label that is element `index` of the control array `base`.
QLabel* WrappedLabel(QWidget* parent, const QString& base, int index);

// A sunken horizontal rule across a column.
QFrame* SunkenRule(QWidget* parent);

// A numeric box with its initial text, narrow as the values it holds.
QLineEdit* NumberBox(QWidget* parent, const char* name, const char* text);

// A small button without caption beside a box; it takes no focus, so Tab
// and the rings go from box to box.
QToolButton* PickerButton(QWidget* parent, const char* name);

// One row of a conditions frame: label, box, button (when there is one).
void ConditionsRow(QGridLayout* grid, int row, QLabel* label, QLineEdit* box, QWidget* button = nullptr);

// One row made in the frame that holds `grid`, in this order: the caption
// (element `index` of the label array `labelBase`), the numeric box with its
// first text and, when `pickerName` is given, its picker button; laid out
// as ConditionsRow does. The picker is null without a name.
std::tuple<QLabel*, QLineEdit*, QToolButton*> MakeConditionsRow(QGridLayout* grid, int row, const QString& labelBase,
                                                                int index, const char* boxName, const char* text,
                                                                const char* pickerName = nullptr);

// The frame of a requirement window: on the left the sunken panel
// `Panel3D1` (the caller adds its text to `panelColumn`, above a stretch),
// the tab control `SSTab1` with four empty pages, and at the bottom right
// the Return button `cmdZrus`. The window becomes a top-level window with a
// title and a close box, no minimise or maximise box, deleted on close.
struct RequirementFrame {
    QFrame* panel = nullptr;
    QVBoxLayout* panelColumn = nullptr;
    QTabWidget* tabs = nullptr;
    std::array<QWidget*, 4> pages{};
    QPushButton* returnButton = nullptr;
};
RequirementFrame BuildRequirementFrame(QWidget& window);

// A requirement window over that frame (objectName "frmRequire"): Esc
// presses Return, and Return (cmdZrus_Click of the program's window) writes
// the answer files and unloads the window. The key filter of its boxes is
// deleted before its controls, so no focus event of a control being
// destroyed reaches the handlers.
class RequirementWindow : public QWidget {
public:
    ~RequirementWindow() override;

    QFrame* Panel3D1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QPushButton* cmdZrus = nullptr;  // "&Návrat", also Esc

    // Return: writes the answer files that exist, then unloads the window.
    virtual void cmdZrus_Click() = 0;

protected:
    RequirementWindow();
    void keyPressEvent(QKeyEvent* event) override;

    RequirementFrame frame_;  // the pages and the panel's column to fill
    plat::FocusKeyFilter* keys_ = nullptr;
};

// Tab 0 becomes current; tabs 1 to 3 are disabled when the command line
// (CommandLine) is exactly "1", else enabled.
void EnableTabsByCommandLine(QTabWidget* tabs);

// The window at its size in twips, grown to what its contents need, fixed,
// and centred on the screen.
void FixRequirementWindow(QWidget& window, int widthTwips, int heightTwips);

// A requirement that cannot be determined: a beep and the message box with
// the text by string id, the title "Pozor" and the exclamation icon.
void ShowRefusal(int stringId);

}  // namespace kv::req
