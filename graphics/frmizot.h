// The isotherm dialogs: frmIzot for the 3D view and frmIzot2D for a 2D
// section, which chooses the section as frmRez2D does and shows the range
// of that section after every change of plane or grid line.
//
// Eight boxes txtNumber(0..7) hold the isotherm values (0 to 3 the left
// column, 4 to 7 the right); a box left empty is a slot without an
// isotherm. Beside each box a drop-down button Toolbar1(k) fetches the
// required inner surface temperature from a requirement program ("CSN"
// Nordena, "STN" Nordesk and, in frmIzot2D, "DIN" Nordina), each entry
// enabled when its program is in the program folder when the dialog loads.
// OK writes "ANO" into Pouzit, Storno and Esc "NE"; both only hide the
// dialog, and the values are handed back by TakeValues.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

#include "graphics/section_choice.h"
#include "graphics/render/view_state.h"
#include "platform/qt/forms.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace plat {
class PictureBox;
}

namespace kv::graphics {

// The program a fetch key starts ("nordena.exe", "nordesk.exe",
// "nordina.exe"); empty for any other key.
QString RequirementProgramOf(const QString& key);

// The fetch: tsi.wrk made anew and empty in the program folder (MakeWorkFile:
// what stood under the name goes by its name, never written through; the
// file-error box with its retry, or the text naming the path where a folder
// or what may not be removed stays there; when it gives up: a beep, nothing
// started, nothing returned), the program started without arguments and
// waited for, the first line read and tsi.wrk deleted. Nothing comes back
// when the program left no number (closed without its return button, or did
// not start).
std::optional<float> FetchRequiredValue(const QString& key);

// The value rows both dialogs share.
class IsothermDialog {
public:
    virtual ~IsothermDialog() = default;

    // Each box shows its slot's value ("fixed") or, for −3000, nothing.
    void FillValues(const std::array<float, 8>& values);
    // Each box's value, −3000 for an empty box.
    void TakeValues(std::array<float, 8>& values) const;
    // The lowest and highest temperature in "####0.00".
    void ShowRange(float tmin, float tmax);
    // A fetch chosen in the drop-down of row k (0 … 7): a value fills box k
    // as its number text, and box k takes the focus with its text selected;
    // without a value the box is left as it was.
    void Toolbar1_ButtonMenuClick(int k, const QString& key);

    QGroupBox* Frame3D1 = nullptr;  // the range
    QGroupBox* Frame3D2 = nullptr;  // the values
    std::array<QLabel*, 18> Label1{};
    QLabel* lblTmin = nullptr;
    QLabel* lblTmax = nullptr;
    std::array<QLineEdit*, 8> txtNumber{};
    std::array<QToolButton*, 8> Toolbar1{};
    std::array<plat::PictureBox*, 8> linSample{};  // the fixed sample line of each row
    QLineEdit* Pouzit = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZrusit = nullptr;

    // The menu entry of row k with the key ("CSN", "STN", "DIN"); null when
    // the dialog has none.
    QAction* MenuEntry(int k, const QString& key) const;

protected:
    // Builds the rows into `dialog` with the range texts (frame, heading)
    // and the entries offered.
    void BuildIsothermRows(QDialog* dialog, int rangeFrameId, int rangeHeadingId, bool withDin);

    plat::FocusKeyFilter isothermKeys_;
};

}  // namespace kv::graphics

class frmIzot : public QDialog, public kv::graphics::IsothermDialog {
    Q_OBJECT
public:
    frmIzot();
    void cmdOK_Click();
    void cmdZrusit_Click();
    void reject() override;
};

class frmIzot2D : public QDialog, public kv::graphics::SectionChoice, public kv::graphics::IsothermDialog {
    Q_OBJECT
public:
    frmIzot2D();
    void cmdOK_Click();
    void cmdZrusit_Click();
    void reject() override;

protected:
    // The range search of the section: RangeMin and RangeMax, shown.
    void SectionChanged() override;
};
