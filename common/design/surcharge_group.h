// The surcharge group: the controls that choose the interior temperature
// surcharge ΔTai, carried with the same names and the same behaviour by the
// surcharge dialog frmDeltaTai and the interior-conditions dialog frmCSNTap
// (both inherit it, so `form.txtTFii`, `form.optDelta[2]` … name the controls
// of either).
//
// Sources (`optDelta`): 0 the Czech table (lists Combo1[0], Combo2[0]), 1
// general rooms (the user types ΔTai into txtTFii), 2 the Slovak rule (lists
// Combo1[1], Combo2[1]). Of each pair of lists one is visible. Every change
// of a list's selection, by the user or in code, rewrites txtTFii from the
// table ("0.0" form, the system's decimal separator); choosing general rooms
// keeps the last value for the user to overwrite. No range check applies.
#pragma once

#include <QString>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace plat {
class FocusKeyFilter;
}

namespace kv {

class SurchargeGroup {
public:
    QGroupBox* Frame3D1 = nullptr;         // frame of the whole group
    QLineEdit* txtTFii = nullptr;          // ΔTai in K, as text
    std::array<QLabel*, 6> Label9{};       // 0 unit, 1 caption, 2 explanation, 3/4 list captions, 5 note
    QGroupBox* Frame2 = nullptr;           // the source options and lists
    std::array<QRadioButton*, 3> optDelta{};
    std::array<QComboBox*, 2> Combo1{};    // building type: 0 Czech rows, 1 Slovak kinds
    std::array<QComboBox*, 2> Combo2{};    // heating: 0 Czech columns, 1 Slovak rows

    // Writes ΔTai of the selected list items into txtTFii: "CSN" from the
    // Czech lists, any other text from the Slovak ones. Nothing changes while
    // the source's building list (or the Czech heating list) has no selection.
    void FillDeltaTai(const QString& source);
    // The rules of the first selected source option (which lists are shown,
    // enabled, whether txtTFii is editable), then the table value.
    void optDelta_Click();

protected:
    SurchargeGroup() = default;
    // Drops the key filter first, so no focus event of a control being
    // destroyed reaches the handlers.
    ~SurchargeGroup();

    // Creates the controls inside `form` in their design state (txtTFii
    // disabled with "1", the Slovak lists hidden). The note Label9[5] goes at
    // the end of Frame3D1 when `noteInFrame`, else the form places it.
    void BuildSurchargeGroup(QWidget* form, bool noteInFrame);
    // The group's texts, the list items in table order and the preselections
    // (Czech row 2 / column 0, Slovak rows 1 / 1).
    void LoadSurchargeCaptions();
    // Selects the Czech table for CountryCode "CZ", else the Slovak rule, and
    // fills txtTFii from it.
    void SelectSurchargeSourceByCountry();

    // Called when the surcharge text changes and after txtTFii is left.
    std::function<void()> surchargeChanged;

private:
    plat::FocusKeyFilter* surchargeKeys_ = nullptr;
};

}  // namespace kv
