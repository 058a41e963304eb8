// Solvar's exit code, which the task panel reads after its wait: what the
// run did to the task's files.
// 0: the calculation ran to its end (its results are those in the task's
// folder); the task panel shows a protocol only after 0.
// 2: the run was refused before it touched any file (nothing to do, Storno
// before the start, a task another run holds, an input fault, a lock that
// cannot be taken or made), so whatever changed in the folder meanwhile is
// another run's doing.
// 1: the run began and did not finish (old results that cannot go, a failed
// step, a fatal error, Storno): what changed is its own.
#pragma once

namespace kv {

inline constexpr int kSolvarFinished = 0;
inline constexpr int kSolvarNotFinished = 1;
inline constexpr int kSolvarNotStarted = 2;

}  // namespace kv
