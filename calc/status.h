// Status and error reporting of a calculation run.
//
// The same engine runs inside the progress window of the calculation program
// and in tests: everything it shows goes through this interface. Texts are
// given by their number in the calculation program's string table
// (text_ids.h); `tail` is appended to the text as it stands (a node number,
// "3...", " 1.2 Pa").
#pragma once

#include <optional>
#include <string>

#include "calc/model.h"
#include "platform/core/file_lock.h"

namespace kv::calc {

class CalcStatus {
public:
    virtual ~CalcStatus() = default;

    // Heading of the current phase.
    virtual void ShowHeader(int textId, const std::string& tail = {}) = 0;
    // The current step. This is the point where the window may process its
    // pending events; right after it the engine asks StornoRequested().
    virtual void ShowInfo(int textId, const std::string& tail = {}) = 0;
    // Overall progress 0..100.
    virtual void SetProgress(int percent) = 0;
    // Beep and error box; the run goes on (the engine then ends it in order).
    // `detail` (UTF-8, may be empty) follows the text on a line of its own:
    // what the fault concerns, in the terms of the task's forms, and what to
    // correct there.
    virtual void ShowError(int textId, const std::string& detail) = 0;
    // Beep and error box, then the program ends. `path` names the file that
    // could not be written (shown under the text), empty when none. An
    // implementation may end the process itself (after removing the run's
    // temporary files); when it returns, the engine unwinds at once and
    // RunCalculation returns RunOutcome::Fatal, writing nothing further but
    // the protocol's last words and footer (when the protocol was begun and
    // the fault was not its own write), or RunOutcome::Refused for a lock
    // that cannot be taken, or a spill file's name that cannot be cleared,
    // before anything of the task was touched.
    virtual void FatalError(int textId, const std::string& path = {}) = 0;
    // A file of the task is missing, unreadable, truncated or inconsistent:
    // show a clear message naming the file (and the line when known). Found
    // while the input is checked, the run does not start (nothing deleted or
    // written); found later (an axis section that ends early), the run ends
    // in order (the protocol gets its footer).
    virtual void ShowInputError(const InputError& error) = 0;
    // The task's lock is held by the calculation that the lock file names,
    // or by one that nothing here can check (the text says why): beep and
    // error box with text
    // `textId`, whose places %1, %2 and %3 take the holder's computer, its
    // process number and when it started (a text for no holder has none),
    // then `path` on a line of its own when not empty. The run does not
    // start (RunOutcome::Busy).
    virtual void ShowLockHolder(int textId, const std::optional<plat::LockHolder>& holder,
                                const std::string& path) = 0;
    // True when the user pressed Storno (or Esc). Asked after every ShowInfo;
    // the engine then unwinds at once and RunCalculation returns
    // RunOutcome::Cancelled (temporary files removed; the protocol, when it
    // was begun, ends with the words that the run was stopped and its
    // footer).
    virtual bool StornoRequested() = 0;
};

}  // namespace kv::calc

namespace kv::calc {
// Thrown after FatalError has returned (the caller of FatalError throws it,
// sinks included) and after StornoRequested() answered true; RunCalculation
// catches both.
struct FatalRunError {};
struct CancelledRunError {};
// A FatalRunError of a protocol or result file that could not be written:
// the run then removes every result file it wrote.
struct ResultWriteError : FatalRunError {};
}  // namespace kv::calc
