// Runs whole calculations of the fixture tasks in-process, with the real
// protocol and result writers and a status that records what the progress
// window would show; reads back the files they write.
#pragma once

#include "calc/run.h"

#include "tests/support/flock_failure.h"

#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kvtest {

class RecordingStatus : public kv::calc::CalcStatus {
public:
    void ShowHeader(int id, const std::string& tail) override { headers.push_back(id); (void)tail; }
    void ShowInfo(int, const std::string&) override { ++infos; }
    void SetProgress(int p) override { progress.push_back(p); }
    void ShowError(int id, const std::string& detail) override {
        errors.push_back(id);
        errorDetails.push_back(detail);
    }
    void FatalError(int id, const std::string& path) override {
        fatal.push_back(id);
        fatalPaths.push_back(path);
    }
    void ShowInputError(const kv::calc::InputError& e) override { inputErrors.push_back(e); }
    void ShowLockHolder(int id, const std::optional<plat::LockHolder>& holder, const std::string& path) override {
        errors.push_back(id);
        errorDetails.push_back(path);
        holders.push_back(holder);
    }
    bool StornoRequested() override { return stornoAfterInfos > 0 && infos >= stornoAfterInfos; }

    std::vector<int> headers, progress, errors, fatal;
    std::vector<kv::calc::InputError> inputErrors;
    std::vector<std::string> fatalPaths;
    std::vector<std::string> errorDetails;  // ShowLockHolder: the lock's path
    std::vector<std::optional<plat::LockHolder>> holders;  // ShowLockHolder's
    int infos = 0;
    int stornoAfterInfos = 0;  // > 0: Storno is pressed after that many status lines
};

// Copies fixture files (tests/calc/fixtures/<name>) into `dir` as task.<ext>.
void CopyFixture(const QString& dir, const QString& fixture, const QString& ext);

// Runs "task." in `dir` with the six parameters after the stem; in
// `folder` where one is given (held before, as the program holds it at its
// start), else in the folder the run holds itself; handed `checkedFolder`
// as the identity of the folder its starter checked, where one is given.
kv::calc::RunOutcome RunTask(const QString& dir, const std::vector<std::string>& switches,
                             RecordingStatus& status, kv::calc::CalcModel* model = nullptr,
                             const kv::calc::EngineOptions& options = {},
                             std::shared_ptr<const plat::HeldFolder> folder = nullptr,
                             std::optional<std::string> checkedFolder = std::nullopt);

// Every file of a folder with its bytes (a link or a folder by its kind).
std::map<std::string, std::string> FilesOf(const QString& dir);

// The lines of a file's bytes, split at CR LF (a last line without one is
// kept as it is).
std::vector<std::string> Lines(const std::string& bytes);

// What a test puts under the name of the matrix's spill file (stem.ag)
// before a run: a link to a file in another folder, a link that leads
// nowhere, a second name of a file in another folder, a folder, a named
// pipe, a file that may not be removed; or nothing yet (a folder or a named
// pipe to be put there while the run goes on).
enum class SpillNameHolds {
    LinkToFile, LinkToNothing, FileWithAnotherName, Folder, NamedPipe, FileNotRemovable, FolderPutThereWhileRunning,
    NamedPipePutThereWhileRunning
};

// Puts `what` under `spill`; `outside` is a path in another folder (a file
// of `bytes` where the case has one there); `kept` receives the stand-in
// that keeps a file from being removed. False where it could not be made.
bool PutUnderSpillName(SpillNameHolds what, const std::string& spill, const std::string& outside,
                       const std::string& bytes, std::optional<UnlinkFails>& kept);

}  // namespace kvtest
