// The run sequence of one calculation.
//
// Division of work with the calculation program (calc/app):
// - the program parses its command line (ParseRunArguments below does the
//   mapping of the six parameters), shows the progress window, implements
//   CalcStatus, ProtocolSink and ResultSink, and calls RunCalculation once
//   from its first timer tick after the window was painted; then it closes
//   the window and ends with an exit code that says what the run did to the
//   task's files (solvar::ExitCode): 0 for RunOutcome::Completed, 2 for a
//   run refused before it touched any file (NothingToDo, Busy, NotStarted,
//   Refused, and Storno before the start), 1 for a run that began and did
//   not finish (Stopped, Fatal, Cancelled);
// - RunCalculation does everything else in order: takes the task's lock
//   (stem.lck, held until it returns; the lock file names this run, and
//   where the file system keeps no locks the file itself is the lock; a
//   task whose lock another run holds is refused with a message naming that
//   run where the lock file names it, and why it cannot be checked where
//   nothing here can, and so is a lock that cannot be taken because
//   something else stands under its name), reads and checks stem.trn
//   through the TaskReader and, when the balance is asked for and the file
//   exists, stem.mmt (a file that cannot be read, or a value in it that is
//   no number or outside what it can mean, is reported with the file and
//   its line, and the run does not start: nothing is deleted or written);
//   then clears the name of the matrix's spill file stem.ag (a link or file
//   standing there is an earlier run's leftover or was put there, and goes:
//   the name, never what a link points to; anything else there, a folder,
//   a named pipe, a device or a name that cannot be removed, refuses the run
//   naming it, with nothing of the task touched: RunOutcome::Refused); then
//   deletes the old results (stem.out, stem.tep, stem.bod, stem.vel,
//   stem.csn; one that cannot be deleted ends the run with a message naming
//   it, before anything is written), calls the protocol header, builds the
//   mesh, solves the fields, computes flows, environments, condensation zones and the
//   annual balance (reading stem.mmt itself), calls the sinks at their
//   points, writes the footer at the end of every run that ends in order,
//   and removes its temporary files (stem.ag) however a run that began ends,
//   before it lets the lock go; a refused run touches none. The spill file
//   is made exclusively and never through a link (a link or file put under
//   its name meanwhile goes first; anything else stops the run naming it,
//   RunOutcome::Fatal), and a fault of the disk with it is called a want of
//   room only where it is one. The protocol and every result file are
//   made exclusively too, never through a link, and their later parts go
//   only into the very file made, while its name still leads to it: what
//   was put under such a name during the run (the old results went before)
//   is never written, and stops the run naming the file, and so does a
//   file made that went (removed, renamed, its folder renamed away). A
//   protocol or result file that cannot be made or written ends the run
//   with a message naming it, and every result name is cleared again as
//   the old results were (a file or a link, never a folder), what was put
//   under the failing name already before the message, which asks the user
//   to remove only what stays. So the results in a task's folder are
//   always of one run, and none is cut short. The lists of
//   condensing nodes, the month rotation and the move of a solution to node
//   order are kept in memory, so no other temporary file is made.
// - Every file of the run (the lock, stem.trn and stem.mmt, the old results,
//   the spill file, the protocol, the results, the temporaries) is made,
//   looked at, read and removed in the task's folder as it was held at the
//   program's start (RunParameters::folder, plat::HeldFolder): through the
//   folder itself, never through its name, so a folder part renamed or
//   swapped for a link during the run leads nowhere else. Where the folder's
//   name no longer leads to the folder held (renamed, moved or removed, or
//   another folder or a link put in its place), a run not yet begun is
//   refused naming the folder (kErrFolderGoneBeforeRun, RunOutcome::Refused,
//   nothing touched), and a run that began stops at its next write of the
//   protocol or a result file (RunOutcome::Fatal): nothing more is written,
//   the results are dropped and the temporaries removed in the folder held,
//   wherever it is now, and only then is the folder named, with what stays
//   there (kErrFolderGoneInRun: none of the run's files nor an earlier
//   result; kErrFolderGoneInRunLeft: something under one of their names that
//   could not be removed); the lock goes last. Nothing outside that folder is ever made, written or removed. A
//   folder that cannot be held refuses the run saying why: none there
//   (kErrLockFolderMissing, as where no lock can be made), a name on the
//   way to it that fits several entries differing only in case
//   (kErrFolderAmbiguous, naming them), one this user may not search, a
//   system that offers no path into a held folder, another refusal of the
//   system (naming its error). Texts name files by the
//   folder's path as given (plat::ShownPath).
// - The starter (the task panel) hands on the identity of the folder it
//   checked (RunParameters::checkedFolder): where the folder held is not
//   that one (it was swapped between the starter's look and the program's
//   start), or none is held, the run is refused as for a folder whose name
//   leads elsewhere (kErrFolderGoneBeforeRun), before anything is touched; a
//   text that is no identity ("<decimal>:<decimal>") is refused saying that
//   the folder handed on cannot be read (kErrCheckedFolderUnreadable), also
//   before anything is touched.
// - stem.trn is read through a TaskReader; calc/trn_input.h has the one over
//   the shared reader (TrnTaskReader), tests pass models built in memory.
// - After RunCalculation returns, the model holds everything computed (the
//   sinks have been called with it at their points already).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/model.h"
#include "calc/sinks.h"
#include "calc/skyline.h"
#include "calc/status.h"
#include "platform/core/files.h"

namespace kv::calc {

struct RunParameters {
    std::string taskStem;       // parameter 1, with its final dot
    std::string calcKind;       // parameter 2
    float zoneTolerance = 0.001f;  // from parameter 3
    std::string fullPrint;      // parameter 4
    std::string balanceArg;     // parameter 5
    bool greyScale = false;     // parameter 6 == "g"
    // The task's folder, held from the program's start (HoldTaskFolder);
    // RunCalculation holds it itself where none is given.
    std::shared_ptr<const plat::HeldFolder> folder;
    // The folder the starter checked before it started the program, by its
    // identity (plat::HeldFolder::Identity, handed on in kv::kTaskFolderVariable);
    // none where the program was started by hand. Given, the run is refused
    // unless the folder held is that very folder.
    std::optional<std::string> checkedFolder;
};

// Holds the folder of the task the stem names, as it is now.
std::shared_ptr<const plat::HeldFolder> HoldTaskFolder(const std::string& taskStem);

// The six command-line parameters (without the program name; quotes already
// removed); a missing parameter counts as empty text.
RunParameters ParseRunArguments(const std::vector<std::string>& args);

// Reads stem.trn into a TaskInput. Returns false with `error` filled when the
// file is missing, unreadable or malformed.
class TaskReader {
public:
    virtual ~TaskReader() = default;
    virtual bool ReadTask(const std::string& trnPath, TaskInput& input, InputError& error) = 0;
};

struct EngineOptions {
    // Entries of the system matrix kept in memory; beyond it they go to stem.ag.
    int64_t skylineEntriesInMemory = kSkylineEntriesInMemory;
    // Which factors are kept and used again (calc/skyline.h).
    FactorPolicy factors;
};

enum class RunOutcome {
    NothingToDo,  // empty stem (or a single blank): no file touched
    Busy,         // another calculation of the same task is running (it holds
                  // the lock stem.lck), or may be running where nothing here can
                  // check it (a lock file of another computer that holds no
                  // lock on it or whose lock cannot be asked from here, or
                  // one naming no run, where the file system keeps no locks):
                  // refused with kErrTaskBusy or ShowLockHolder, no file touched
    NotStarted,   // an input file cannot be read or holds a fault (ShowInputError);
                  // no file touched, the previous results stay
    Refused,      // the lock cannot be taken or made (something else stands
                  // under its name: FatalError names it), no file touched;
                  // or what stands under the name of the spill file stem.ag
                  // can be neither removed nor written through (FatalError
                  // names it): the lock file was made and is gone again,
                  // nothing of the task's files touched
    Completed,    // ran to the end (also "nothing condenses" and the like)
    Stopped,      // a step failed with its message; the protocol got its footer
    Fatal,        // FatalError was raised after the lock was taken: an old
                  // result that cannot be removed (nothing written), a write
                  // error or something put under the name of the protocol or
                  // a result file during the run, or the file made gone from
                  // under its name (every result name cleared again),
                  // disk full, failed start-month search
    Cancelled,    // Storno during the run (the old results already removed)
};

// Removes the temporary files a run may leave (stem.ag, stem._tep.wrk,
// stem.awp, stem.awx, stem.@#$); results stay. RunCalculation calls it at
// the end of every run that began, while it holds the task's lock; a run
// refused, or one that found a fault in its input, removes none: they may
// be another run's.
void RemoveRunTemporaries(const std::string& taskStem);

// Runs one whole calculation. `model` receives everything computed (the
// caller may inspect it afterwards; tests do).
RunOutcome RunCalculation(const RunParameters& params, TaskReader& reader, CalcStatus& status,
                          ProtocolSink& protocol, ResultSink& results, CalcModel& model,
                          const EngineOptions& options = {});

}  // namespace kv::calc
