/*
 * Helpers for the calculation tests: they copy fixtures into a task folder, run one calculation
 * in-process with the real protocol and result sinks, and read back what it wrote. RunTask parses
 * the "task." stem and the switches, then sets the folder handles before running. FilesOf and
 * Lines turn the output into strings a test can compare. PutUnderSpillName prepares whatever lies
 * under the spill file's name before a run.
 */
#include "tests/calc/calc_run_support.h"

#include "calc/report/engine_sinks.h"
#include "calc/trn_input.h"
#include "tests/calc/solvar_texts.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <filesystem>
#include <sys/stat.h>

namespace kvtest {

void CopyFixture(const QString& dir, const QString& fixture, const QString& ext) {
    WriteBytes(dir + "/task." + ext, ReadBytes(SourceDir() + "/tests/calc/fixtures/" + fixture));
}

kv::calc::RunOutcome RunTask(const QString& dir, const std::vector<std::string>& switches, RecordingStatus& status,
                             kv::calc::CalcModel* model, const kv::calc::EngineOptions& options,
                             std::shared_ptr<const plat::HeldFolder> folder,
                             std::optional<std::string> checkedFolder) {
    // The stem keeps its trailing dot, so a folder /tmp/x gives "/tmp/x/task."; the switches
    // follow it as further arguments.
    std::vector<std::string> args{QDir(dir).filePath("task.").toStdString()};
    args.insert(args.end(), switches.begin(), switches.end());
    kv::calc::TrnTaskReader reader;
    calcreport::RtfProtocolSink protocol(status, [](int id) { return SolvarText(id); });
    calcreport::ResultFilesSink results(status);
    // Used only when the caller passes no model, so the computed model is then dropped with the
    // return.
    kv::calc::CalcModel local;
    kv::calc::RunParameters params = kv::calc::ParseRunArguments(args);
    // Set after parsing, so these replace whatever ParseRunArguments put in these fields.
    params.folder = std::move(folder);
    params.checkedFolder = std::move(checkedFolder);
    return kv::calc::RunCalculation(params, reader, status, protocol, results, model ? *model : local, options);
}

std::map<std::string, std::string> FilesOf(const QString& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.toStdString())) {
        const std::string name = entry.path().filename().string();
        // Links are tested first because is_directory follows a link; a link to a folder is
        // recorded as "(link)".
        files[name] = entry.is_symlink()     ? "(link)"
                      : entry.is_directory() ? "(folder)"
                                             : ReadBytes(QString::fromStdString(entry.path().string()));
    }
    return files;
}

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    // "a\r\nb" gives {"a","b"}, while "a\r\n" gives just {"a"} with no empty last line. Empty
    // input gives no lines, and a bare LF stays inside its line.
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(bytes.substr(start));
            break;
        }
        out.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

bool PutUnderSpillName(SpillNameHolds what, const std::string& spill, const std::string& outside,
                       const std::string& bytes, std::optional<UnlinkFails>& kept) {
    // Filesystem failures land here instead of throwing, and the return value reports them.
    std::error_code error;
    switch (what) {
    case SpillNameHolds::LinkToFile:
        WriteBytes(QString::fromStdString(outside), bytes);
        std::filesystem::create_symlink(outside, spill, error);
        break;
    case SpillNameHolds::LinkToNothing: std::filesystem::create_symlink(outside, spill, error); break;
    case SpillNameHolds::FileWithAnotherName:
        WriteBytes(QString::fromStdString(outside), bytes);
        std::filesystem::create_hard_link(outside, spill, error);
        break;
    case SpillNameHolds::Folder: std::filesystem::create_directory(spill, error); break;
    // Returns at once, so error plays no part for the pipe.
    case SpillNameHolds::NamedPipe: return ::mkfifo(spill.c_str(), 0600) == 0;
    case SpillNameHolds::FileNotRemovable:
        WriteBytes(QString::fromStdString(spill), bytes);
        // The file itself is written normally; kept records its path with EPERM.
        kept.emplace(spill, EPERM);
        break;
    case SpillNameHolds::FolderPutThereWhileRunning:
    // Nothing is made before the run, so these cases return true.
    case SpillNameHolds::NamedPipePutThereWhileRunning: break;
    }
    return !error;
}

}  // namespace kvtest
