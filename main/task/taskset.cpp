#include "main/task/taskset.h"

#include "platform/core/files.h"

#include <algorithm>

namespace kv {

namespace {

// Case folding keeps the byte length for the letters task names use (ASCII
// and the Central European letters), so a folded prefix measures the
// original one.
bool HasPrefixNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    return plat::EqualNoCase(s.substr(0, prefix.size()), prefix);
}

// An archive made of the task (the export's default stem.zip, or any other
// ".zip" beside it) is no part of the task.
bool IsArchiveName(std::string_view fileName) {
    constexpr std::string_view kZip = ".zip";
    return fileName.size() > kZip.size() && plat::EqualNoCase(fileName.substr(fileName.size() - kZip.size()), kZip);
}

}  // namespace

std::string TaskSetSuffix(std::string_view fileName, std::string_view name) {
    const std::string prefix = std::string(name) + ".";
    if (name.empty() || !HasPrefixNoCase(fileName, prefix)) return {};
    return std::string(fileName.substr(prefix.size()));
}

std::vector<std::string> TaskSetFiles(const std::string& dir, const std::string& name) {
    std::vector<std::string> out;
    if (name.empty()) return out;
    const std::string prefix = name + ".";
    for (std::string& f : plat::ListMatching(dir, "*"))
        if (HasPrefixNoCase(f, prefix) && !IsArchiveName(f)) out.push_back(std::move(f));
    return out;
}

bool IsTaskSetFile(const std::string& path, const std::string& dir, const std::string& name) {
    const std::string folder = plat::DirName(path);
    if (!plat::EqualNoCase(folder, dir) &&
        !plat::EqualNoCase(plat::JoinPath(folder, ""), plat::JoinPath(dir, "")))
        return false;
    return HasPrefixNoCase(plat::BaseName(path), name + ".");
}

bool IsTaskDataSuffix(std::string_view suffix) {
    static const char* const kinds[] = {"kvx", "dt1", "dt2", "dt3", "dt4", "mmv", "mmt",
                                        "trn", "trf", "tep", "csn", "bod", "out"};
    return std::any_of(std::begin(kinds), std::end(kinds),
                       [&](const char* k) { return plat::EqualNoCase(suffix, k); });
}

bool HoldsTaskData(const std::string& dir, const std::string& name) {
    const std::vector<std::string> files = TaskSetFiles(dir, name);
    return std::any_of(files.begin(), files.end(),
                       [&](const std::string& f) { return IsTaskDataSuffix(TaskSetSuffix(f, name)); });
}

SaveAsPlan PlanSaveAs(const std::string& oldDir, const std::string& oldName,
                      const std::string& newDir, const std::string& newName) {
    SaveAsPlan plan;
    std::vector<std::string> suffixes;
    for (const std::string& f : TaskSetFiles(oldDir, oldName)) {
        const std::string suffix = TaskSetSuffix(f, oldName);
        suffixes.push_back(suffix);
        plan.copies.push_back({plat::JoinPath(oldDir, f), plat::JoinPath(newDir, newName + "." + suffix)});
    }
    for (const std::string& f : TaskSetFiles(newDir, newName)) {
        const std::string suffix = TaskSetSuffix(f, newName);
        const bool replaced = std::any_of(suffixes.begin(), suffixes.end(), [&](const std::string& s) {
            return plat::EqualNoCase(s, suffix);
        });
        if (replaced) continue;
        if (IsTaskDataSuffix(suffix)) plan.removals.push_back(plat::JoinPath(newDir, f));
    }
    return plan;
}

}  // namespace kv
