// The progress window of the calculation program, its only form. It runs
// the whole calculation from the first Timer1 tick after it was painted,
// shows the engine's status, and closes when the run is over (which ends the
// program). Storno or Esc ends the run at once. A request to close it (the
// window manager's close, Alt+F4) is Storno: before the start the window
// closes and nothing runs; during the run the window stays until the run
// has unwound as after Storno, and then closes.
#pragma once

#include "calc/run.h"
#include "calc/status.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class frmVypocet : public QWidget, public kv::calc::CalcStatus {
    Q_OBJECT
public:
    // `args` are the six command-line parameters (without the program name);
    // `folder` the task's folder as the program held it at its start (the
    // run holds it at its own start where none is given); `checkedFolder`
    // the identity of the folder the starter checked, where it handed one on
    // (RunParameters::checkedFolder).
    explicit frmVypocet(std::vector<std::string> args, std::shared_ptr<const plat::HeldFolder> folder = nullptr,
                        std::optional<std::string> checkedFolder = std::nullopt, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* lblHeader;
    QLabel* lblInfo;
    QProgressBar* ProgressBar;
    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel3;
    QFrame* Panel4;
    QPushButton* btnStorno;
    QFrame* Bevel3;
    QLabel* Label2;
    QTimer* Timer1;
    QTimer* Timer2;

    bool startFlag() const { return startFlag_; }
    // Least time between two event-processing status lines (ms).
    void setInfoInterval(int ms) { infoIntervalMs_ = ms; }
    bool running() const { return running_; }
    // How the last run ended (NothingToDo before any run, also after Storno
    // before the start).
    kv::calc::RunOutcome outcome() const { return outcome_; }

    // CalcStatus.
    void ShowHeader(int textId, const std::string& tail = {}) override;
    void ShowInfo(int textId, const std::string& tail = {}) override;
    void SetProgress(int percent) override;
    void ShowError(int textId, const std::string& detail) override;
    void FatalError(int textId, const std::string& path = {}) override;
    void ShowInputError(const kv::calc::InputError& error) override;
    void ShowLockHolder(int textId, const std::optional<plat::LockHolder>& holder, const std::string& path) override;
    bool StornoRequested() override;

public slots:
    void SetStartOff();
    void SetStartOn();
    void Start();
    void ShowInitProgress();
    void btnStornoClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void StartCalculation();
    void ApplyPendingInfo();

    std::vector<std::string> args_;
    // The task's folder, held from the program's start: the run works in the
    // folder the panel started it for, not in whatever stands under its name
    // by the time the window has shown.
    std::shared_ptr<const plat::HeldFolder> folder_;
    std::optional<std::string> checkedFolder_;
    bool startFlag_ = false;
    bool running_ = false;
    bool ended_ = false;  // Storno before the start, or the run is over
    bool stornoRequested_ = false;
    kv::calc::RunOutcome outcome_ = kv::calc::RunOutcome::NothingToDo;
    // ShowInfo comes every few elements; the label and the event processing
    // follow at most every kInfoIntervalMs.
    QElapsedTimer infoClock_;
    int infoIntervalMs_ = 40;
    int pendingInfoId_ = 0;
    std::string pendingInfoTail_;
    bool infoPending_ = false;
};

namespace solvar {

// The program's exit code after a run (common/solvar_exit.h).
int ExitCode(kv::calc::RunOutcome outcome);

// The text of a calculation-program string in UTF-8 (for the protocol).
std::string CalcText(int id);

}  // namespace solvar
