// A task's file set: every file of the task's folder whose name is the task
// name, its dot and anything after it (roh.kvx, roh.DT3, roh.out, roh.1.bmp),
// in any case. The editors' backups (roh_dt1.tst) are not part of it, nor
// are ZIP archives (a name ending in ".zip", such as the export's own
// roh.zip): an archive is never packed into the next one nor copied by Save
// as. Save as copies the set, the ZIP export packs it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Names (not paths) of the set's files in `dir`, in the order of the folder
// listing (by their folded names); hidden files are left out. Characters of
// the name are taken literally (a '?' or '*' in a name matches only itself).
std::vector<std::string> TaskSetFiles(const std::string& dir, const std::string& name);

// The part of a set file's name after the task name and its dot: "DT3" of
// roh.DT3, "1.kvx" of roh.1.kvx; empty when the file is not of the set.
std::string TaskSetSuffix(std::string_view fileName, std::string_view name);

// True when `path` names a file in `dir` whose name is the task name, its
// dot and anything after it (without regard to case), an archive too: the
// names a task claims.
bool IsTaskSetFile(const std::string& path, const std::string& dir, const std::string& name);

// The kinds of files the programs read as a task's data or results, by
// suffix: stem.kvx, the records, the climate file, the solver input and its
// conversion file, the results and the protocol.
bool IsTaskDataSuffix(std::string_view suffix);

// True when the set of task `name` in `dir` holds a file of the task-data
// kinds: a task (or what is left of one) stands at that stem.
bool HoldsTaskData(const std::string& dir, const std::string& name);

// What Save as does to the files: copies of the old set to the new stem
// (each new name the new stem plus the source's whole suffix) and the files
// of the new stem that must go, so the new task never carries another
// task's data or results as its own: those of the task-data kinds that no
// copy replaces. Every other file of the new stem (a note, an archive, a
// picture of the user's) stays. The caller asks before anything is removed
// (HoldsTaskData).
struct SaveAsPlan {
    struct Copy { std::string from, to; };
    std::vector<Copy> copies;
    std::vector<std::string> removals;  // paths
};
SaveAsPlan PlanSaveAs(const std::string& oldDir, const std::string& oldName,
                      const std::string& newDir, const std::string& newName);

}  // namespace kv
