// The calculation started from a task panel: the check of the solver input,
// the calculation-type dialog, the start of Solvar and the wait for it, and
// what follows (the end message, the protocol).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

namespace kv {

// Estimated seconds of the temperature field for `unknowns` unknowns on the
// reference computer, as a 4-byte real; never below 2.
float EstimatedCalcSeconds(int32_t unknowns);
// The estimate as the dialog shows it: whole seconds and " s" ("164 s").
QString EstimatedCalcTimeText(int32_t unknowns);

// What the calculation-type dialog hands back.
struct CalcTypeChoice {
    int kind = 0;        // 0 cancelled, 1 temperatures only, 2 with vapour
    int precision = 1;   // 0 low, 1 medium, 2 high (of the condensation zone)
    bool fullPrint = false;
};

// Solvar's arguments: the stem (one argument with its final dot, no quote
// characters, blanks and all), kind, precision (0 for temperatures only),
// full print, balance (1 only with at most two environments) and "g" for a
// grey protocol, else "c".
QStringList SolverArguments(const QString& stem, const CalcTypeChoice& choice,
                            bool atMostTwoEnvironments, bool greyScale);

// The compute command of the task panel for the task `stem` (its path with
// the final dot). Every outcome is shown to the user: the end message and
// the protocol only after Solvar's exit code 0 (a calculation that ran to
// its end). After exit code 2 (refused before it touched any file) the
// message says that the run was not started and changed nothing (36120);
// the results shown are named another run's, complete only once it ends
// (36121), only where that run is known: the task's lock file names a
// process of this computer that runs Solvar, or the result files changed
// during the wait; where the lock file names another computer's run, they
// are as they stood before unless that run has changed them (36123).
// After any other exit code (the run began, or crashed) it says what the
// run did to the result files: none changed, 36100 (the results shown, if
// any, are of an earlier calculation); else the run began and removed them
// (36110; 36111 where results stood, 36119 where only an earlier protocol
// did), and what it left is named: results of its own, incomplete (36112),
// its protocol, which says why where it ends with its footer (36113) and
// breaks off otherwise (36115). A run ended from outside or crashed is said
// to be (36114). The files it left beside the task (its temporary files,
// its lock file where that names a run that has ended) are named as the
// disk names them, the next run taking them over (36116); a lock file that
// names no run is not taken over, and the next run is refused until it is
// removed (36117, the others 36118). While another run holds the task,
// nothing is named as left. A task folder gone during the run (renamed,
// removed, its disk gone) is named after the first line (24993); what the
// run did and left is then read in the folder held open during the wait,
// wherever it went (the files taken over once it is back, 36124), and no
// results are said to be shown; a refused run says only that it was not
// started and why. A folder gone while the calculation-type dialog is open
// is named (under 76) and nothing is started; one gone after a finished run
// is named instead of its protocol.
// Nothing of the task is deleted here: Solvar removes the old results
// itself once it has accepted its input. The panel then reads the task's
// files again whatever the outcome (MDIchildMerid::RefreshAfterCalc).
void RunSolver(const QString& stem);

}  // namespace kv
