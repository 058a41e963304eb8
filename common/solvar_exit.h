// What the task panel hands Solvar at its start (the folder it checked), and
// what Solvar leaves for the panel to read after its wait: its exit code,
// the protocol's last text and the files of a run that did not end in
// order. Each side writes them and the other reads them through these names
// alone.
//
// The exit code says what the run did to the task's files.
// 0: the calculation ran to its end (its results are those in the task's
// folder); the task panel shows a protocol only after 0.
// 2: the run was refused before it touched any file (nothing to do, Storno
// before the start, a task another run holds, an input fault, a lock that
// cannot be taken or made), so whatever changed in the folder meanwhile is
// another run's doing.
// 1: the run began and did not finish (old results that cannot go, a failed
// step, a fatal error, Storno): what changed is its own. The code alone does
// not say that its protocol tells why (a task too large for the memory ends
// the run with 1 and its protocol broken off): the protocol does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/cp1250.h"

namespace kv {

// The environment variable in which the task panel hands Solvar the task's
// folder it checked before the start, as plat::HeldFolder::Identity() gives
// it ("<st_dev>:<st_ino>"): Solvar works only in that very folder, so a
// folder swapped between the panel's last look and Solvar's start is never
// worked in. Solvar started without it (by hand) holds what it finds.
inline constexpr char kTaskFolderVariable[] = "KV_TASK_FOLDER";

inline constexpr int kSolvarFinished = 0;
inline constexpr int kSolvarNotFinished = 1;
inline constexpr int kSolvarNotStarted = 2;

// The last text of every protocol (stem.out) that Solvar ends in order: one
// of a calculation that ran to its end, and one of a run that did not
// finish, where why stands above it. The protocol holds it in Windows-1250.
// A run ended from outside (killed, ended by the system for want of memory)
// or crashed leaves its protocol broken off, without it.
inline constexpr char kProtocolFooter[] = "Konec protokolu výpočtu.";

// Whether the protocol `bytes` (as on disk, or its end: the last kilobyte
// holds the footer whole) was ended in order: the footer is its last text,
// followed by nothing but control words and the group's closing brace.
inline bool ProtocolEndedInOrder(std::string_view bytes) {
    const std::string footer = plat::ToCp1250(kProtocolFooter);
    const size_t at = bytes.rfind(footer);
    if (at == std::string_view::npos) return false;
    std::string_view rest = bytes.substr(at + footer.size());
    auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
    while (!rest.empty() && blank(rest.back())) rest.remove_suffix(1);
    if (rest.empty() || rest.back() != '}') return false;
    rest.remove_suffix(1);
    for (size_t i = 0; i < rest.size();) {
        if (blank(rest[i])) {
            ++i;
            continue;
        }
        if (rest[i] != '\\') return false;
        ++i;
        const size_t word = i;
        while (i < rest.size() && ((rest[i] >= 'a' && rest[i] <= 'z') || (rest[i] >= '0' && rest[i] <= '9') ||
                                   (i > word && rest[i] == '-')))
            ++i;
        if (i == word) return false;  // an escaped character is text
    }
    return true;
}

// The temporary files of a run beside the task (the stem and these), which
// it removes at its end, however it ends in order, while it holds the lock.
// A run ended from outside or crashed leaves them with its lock file; the
// next run of the task takes them over and removes them.
inline constexpr const char* kRunTemporaries[] = {"ag", "_tep.wrk", "awp", "awx", "@#$"};

// The task's lock file (the stem and this; platform/core/file_lock.h),
// which a run holds from its start to its end.
inline constexpr char kRunLock[] = "lck";

}  // namespace kv
