// A stored detail becoming a task: its files read from the catalogue and
// written as the files of a new (or replaced) task stem.
//
// Plain C++. The files are read whole before anything of the task is
// touched; then the task file (the marker line alone), the detail's files
// and, last, the removal of every data or result file of that stem that the
// detail does not replace (results, protocol, monthly climate, an axis file
// of an older task, a conversion file), so the new task shows nothing of
// the task it replaces. A failure while writing removes the task file and
// every file of the detail's kinds at that stem: no half-built task stays.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/fileerror.h"

namespace kv {

struct DetailFiles {
    // Extension without its dot ("dt1", "dt2", "dt3", "dt4", "trn") and the bytes.
    std::vector<std::pair<std::string, std::string>> files;
};

// Reads name.dt1, name.dt2 (only when the detail has one), name.dt3,
// name.dt4 and name.trn of the catalogue folder. The first failure is
// returned (FileNotFound for a missing file, BadFileName for a name that
// would leave the folder); `out` is then incomplete.
plat::FileErrorKind ReadDetailFiles(const std::string& catDir, const std::string& name, DetailFiles& out);

enum class DetailTaskResult { Written, TaskFileFailed, FilesFailed };

// Writes the task `taskFilePath` (stem.kvx) from the files read.
DetailTaskResult WriteTaskFromDetail(const std::string& taskFilePath, const DetailFiles& files,
                                     plat::FileErrorKind* error = nullptr);

}  // namespace kv
