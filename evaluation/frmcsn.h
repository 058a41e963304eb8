// frmCSN: the evaluation wizard of Evalora (ČSN) and Evalisk (STN), one
// window of three pages, exactly one visible:
//  1. pnl1: the task and the choice of one environment of stem.csn;
//  2. pnl2: the design conditions that complete it;
//  3. pnl6: the evaluation protocol in the rich-text box txtVysledek.
// Along the bottom: cmdOK (the whole protocol to the clipboard as RTF),
// cmdZpet, cmdDalsi, cmdZrusit (Esc; unloads the form, which ends the
// program). The window caption names the page: 1/3, 2/3, 3/3.
//
// Loading the form (the constructor) is the program's start after the
// command line was found not empty: the captions of the variant
// (ProgramVariant, set by the program before loading), the presets, stem.csn
// read once (ReadCsnFile) and the settings. When stem.csn cannot be opened,
// Loaded() is false and the caller unloads the form without showing it.
//
// Each Next from page 1 fills the second page afresh from the chosen
// environment; each Next from page 2 replaces the whole protocol. Controls
// that one variant lacks are null (Evalisk: txtTiM, cmdDelta, txtTe, txtTae2,
// optVyt[0..1] with Evalora's texts; Evalora: txtTae, optE1, optVyt[2..3]).
#pragma once

#include "common/printing/print_settings.h"
#include "evaluation/csn_results.h"
#include "evaluation/wizard_variant.h"

#include <QMap>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

class QComboBox;
class QGridLayout;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace plat {
class FocusKeyFilter;
}

namespace kv {
class RichTextBox;
}

namespace kv::eval {

struct CsnEvaluationInput;
struct StnEvaluationInput;

// Tests only: called with the temporary protocol file's path between
// writing it and reading it back.
extern std::function<void(const QString& path)> ProtocolWrittenHook;

// The variant the next loaded frmCSN takes (Evalora unless set).
extern const WizardVariant* ProgramVariant;
// The command line as the program received it; TaskStem at load.
extern QString CommandLine;
// The protocol's print region, orientation and print type, read at load
// (keys "PrintC…") and changed by the page setup.
extern PrintSettings ProtocolPrint;

class frmCSN : public QWidget {
    Q_OBJECT
public:
    frmCSN();
    ~frmCSN() override;

    const WizardVariant& Variant() const { return variant_; }
    // False when stem.csn could not be opened while loading.
    bool Loaded() const { return loaded_; }
    // 1, 2 or 3: the page shown.
    int VisiblePage() const;

    // Variables of the form.
    QString TaskStem;            // the command line unchanged: the stem, ending in its dot
    bool FormActivated = false;  // true from the first activation on
    QString DataDir;             // the data directory (read, never written)
    int16_t SelectedEnv = 0;     // the environment chosen on page 1
    CsnEnvironments Env;         // EnvName ... EnvUpper, CondensateMca, EvaporationText

    // Pages and buttons.
    QWidget* pnl1 = nullptr;
    QWidget* pnl2 = nullptr;
    QWidget* pnl6 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZpet = nullptr;
    QPushButton* cmdDalsi = nullptr;
    QPushButton* cmdZrusit = nullptr;

    // Page 1.
    std::array<QLabel*, 2> Label1{};     // [0] introduction, [1] θi / θai on page 2
    std::array<QLabel*, 3> Label2{};     // [0] instructions, [1] θe, [2] θae on page 2
    std::array<QLabel*, 3> Label3{};     // [0] "Hodnocená úloha:", [2] the choice
    QLabel* lblUloha = nullptr;
    QComboBox* Combo1 = nullptr;
    // Why the chosen environment cannot be evaluated (which value of it, or
    // of the balance, could not be read or is impossible); hidden otherwise.
    QLabel* lblChyba = nullptr;
    QFrame* SSPanel1 = nullptr;
    std::array<QLabel*, 2> Label6{};     // [1] the note on windows

    // Page 2.
    std::array<QLabel*, 5> Panel3D2{};   // [0] heading of page 2, [4] of page 3
    std::array<QGroupBox*, 2> Frame3D2{};  // [1] boundary conditions
    std::array<QGroupBox*, 2> Frame3D1{};  // [0] ΔTai / heat transfer, [1] kind of space / heating
    QGroupBox* Frame2 = nullptr;         // kind of surface
    QLineEdit* txtTi = nullptr;
    QLineEdit* txtFii = nullptr;
    QLineEdit* txtTe = nullptr;          // Evalora: θe of the calculation, shown only
    QLineEdit* txtTae2 = nullptr;        // Evalora: θae
    QLineEdit* txtTae = nullptr;         // Evalisk: θae
    QToolButton* imgHelpTe2 = nullptr;
    QLineEdit* txtTiM = nullptr;         // Evalora: ΔTai
    QPushButton* cmdDelta = nullptr;
    std::array<QLabel*, 5> Label9{};     // [0] φi, [2] note on ΔTai, [3] unit, [4] ΔTai
    std::array<QRadioButton*, 2> optTypSurf{};
    std::array<QRadioButton*, 4> optVyt{};
    std::array<QRadioButton*, 2> optE1{};

    // Page 3: the protocol editor.
    QToolBar* Toolbar1 = nullptr;
    QComboBox* cmbFontName = nullptr;    // in the toolbar's gap
    QComboBox* cmbFontSize = nullptr;
    RichTextBox* txtVysledek = nullptr;
    // The toolbar's button of a key (SAVE, PROP, PRINT, BOLD, ITALIC,
    // UNDERLINE, LEFT, CENTER, RIGHT, CUT, COPY, PASTE); null for another.
    QToolButton* Button(const QString& key) const { return buttons_.value(key); }

    // Procedures.
    void SetCsnCaptions();
    void SetStnCaptions();
    // Reads stem.csn into Env and fills lblUloha and Combo1; false (after
    // its message) when the file cannot be opened.
    bool ReadCsnFile();
    void ReadProgramSettings();
    void PresetDeltaTai();
    float DeltaTaiValue() const;
    void FillConditionsPage();
    // The protocol of page 3 for the present inputs, passed through the
    // temporary file DataDir + "evalora.wrk" / "evalisk.wrk" (DataDir gets
    // its final "/" once). True when it replaced the editor's content. When
    // the file cannot be made, written completely or read back, it says so
    // (306; before it the file-error box, or the text naming the path where
    // a folder or what may not be removed stands under the name), empties
    // the editor and leaves no temporary file.
    bool WriteCsnProtocol();
    bool WriteStnProtocol();
    // The page-2 controls and the chosen environment as the evaluations take
    // them.
    CsnEvaluationInput CsnInput() const;
    StnEvaluationInput StnInput() const;
    // Δθsi of Evalisk's heating mode and heat-transfer options.
    float SurfaceTempMargin() const;

    // The protocol editor.
    void FillFontLists();
    // The chosen path, or empty when cancelled.
    QString AskSaveFileName(const QString& defaultName);
    // The editor's RTF and CR LF, replacing the file through a temporary
    // file beside it; a read-only file is refused. False after the beep and
    // the message of the failure.
    bool SaveRtfFile(const QString& path);
    void ShowPageSetup();
    void PrintEvaluation();

    // Events.
    void Combo1_Click();
    void cmdDalsi_Click();
    void cmdZpet_Click();
    void cmdZrusit_Click();
    void cmdOK_Click();
    void cmdDelta_Click();
    void imgHelpTe2_Click();
    void optE1_Click();
    void Toolbar1_ButtonClick(const QString& key);
    void cmbFontName_Click();
    void cmbFontSize_Click();
    void txtVysledek_SelChange();

protected:
    bool event(QEvent* event) override;          // Form_Activate
    void keyPressEvent(QKeyEvent* event) override;  // Esc cancels

private:
    void BuildButtons();
    void BuildChoicePage();
    // The heading and the boundary-conditions group with θi/θai, φi and
    // the picker's button; the grid for the variant's further rows.
    QGridLayout* BuildConditionsGroup();
    template <std::size_t N>
    QGroupBox* BuildOptionGroup(QGroupBox*& frame, const QString& frameName, std::array<QRadioButton*, N>& options,
                                const QString& optionName, int count, int selected, bool across);
    void LayOutConditionsPage(std::initializer_list<QWidget*> groups);
    void BuildCsnConditionsPage();
    void BuildStnConditionsPage();
    void BuildProtocolPage();
    void BuildToolbar();
    void SetProtocolPageCaptions();
    // Writes the bytes to the temporary file `name` in DataDir, made anew
    // (MakeWorkFile: a link or a file left there goes by its name, nothing is
    // written through one), reads them back into the editor while the name
    // still leads to that file, and removes it.
    bool LoadProtocolThroughFile(const std::string& bytes, const char* name);
    void SetSharedCaptions();
    void ShowPage(int page);
    QLineEdit* DesignExteriorBox() const { return txtTae2 ? txtTae2 : txtTae; }

    const WizardVariant& variant_;
    bool loaded_ = false;
    plat::FocusKeyFilter* keys_ = nullptr;
    plat::FocusKeyFilter* fontKeys_ = nullptr;
    QMap<QString, QToolButton*> buttons_;
};

}  // namespace kv::eval
