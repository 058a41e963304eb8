#include "main/catalogues/detail_task.h"

#include <algorithm>

#include "main/catalogues/detail_index.h"
#include "main/task/records.h"
#include "main/task/taskfile.h"
#include "main/task/taskset.h"
#include "platform/core/files.h"

namespace kv {

namespace {
const char* const kDetailTaskKinds[] = {"dt1", "dt2", "dt3", "dt4", "trn"};
}  // namespace

plat::FileErrorKind ReadDetailFiles(const std::string& catDir, const std::string& name, DetailFiles& out) {
    out.files.clear();
    for (const char* kind : kDetailTaskKinds) {
        const auto path = DetailFilePath(catDir, name, std::string(".") + kind);
        if (!path) return plat::FileErrorKind::BadFileName;
        const bool optional = std::string_view(kind) == "dt2";
        if (optional && !plat::FileExistsNoCase(*path)) continue;
        std::string bytes;
        const plat::FileErrorKind err = plat::ReadWholeFile(*path, bytes);
        if (err != plat::FileErrorKind::None) return err;
        out.files.emplace_back(kind, std::move(bytes));
    }
    return plat::FileErrorKind::None;
}

DetailTaskResult WriteTaskFromDetail(const std::string& taskFilePath, const DetailFiles& files,
                                     plat::FileErrorKind* error) {
    if (!WriteInitialTaskFile(taskFilePath)) return DetailTaskResult::TaskFileFailed;
    const std::string path = ActualTaskFilePath(taskFilePath);
    const std::string stem = TaskStemOf(path);
    for (const auto& [kind, bytes] : files.files) {
        const plat::FileErrorKind err = plat::ReplaceFileAtomically(TaskFile(stem, kind), bytes);
        if (err == plat::FileErrorKind::None) continue;
        if (error) *error = err;
        plat::RemoveNoCase(path);
        for (const char* k : kDetailTaskKinds) plat::RemoveNoCase(stem + k);
        return DetailTaskResult::FilesFailed;
    }
    // What the detail does not replace would be shown as the new task's own.
    const std::string dir = TaskDirOf(path), name = TaskNameOf(path);
    for (const std::string& f : TaskSetFiles(dir, name)) {
        const std::string suffix = TaskSetSuffix(f, name);
        if (!IsTaskDataSuffix(suffix) || plat::EqualNoCase(suffix, kTaskFileExt)) continue;
        const bool replaced = std::any_of(files.files.begin(), files.files.end(),
                                          [&](const auto& file) { return plat::EqualNoCase(file.first, suffix); });
        if (!replaced) plat::RemoveNoCase(plat::JoinPath(dir, f));
    }
    return DetailTaskResult::Written;
}

}  // namespace kv
