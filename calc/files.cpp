/*
 * Finds, tests and deletes task files by name without regard to case. The exact path is tried
 * first; otherwise the path's folder is scanned for regular files whose lowercased name equals the
 * lowercased name sought. A lookup returns the first match the scan meets, while deletion removes
 * every match.
 */
#include "calc/files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace kv::calc {

namespace fs = std::filesystem;

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

template <class F>
void ForEachMatch(const std::string& path, F f) {
    const fs::path p(path);
    fs::path dir = p.parent_path();
    if (dir.empty()) dir = ".";
    const std::string want = Lower(p.filename().string());
    std::error_code ec;
    // Any filesystem error ends the scan quietly, so a missing or unreadable folder gives no match
    // instead of an exception.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (Lower(it->path().filename().string()) == want && it->is_regular_file(ec)) f(it->path());
    }
}
}  // namespace

std::string FindTaskFile(const std::string& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return path;
    std::string found;
    ForEachMatch(path, [&](const fs::path& p) {
        if (found.empty()) found = p.string();
    });
    return found;
}

bool TaskFileExists(const std::string& path) { return !FindTaskFile(path).empty(); }

void DeleteTaskFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    // The exact path is removed first, then any other spelling that the scan still finds.
    ForEachMatch(path, [&](const fs::path& p) { fs::remove(p, ec); });
}

}  // namespace kv::calc
