// A file that a run makes anew beside the task, a result file or the
// protocol, in a folder that others may write to: made by the run alone and
// never through a link, written only through the descriptor of the file made
// (plat::NewFile), its later parts only while its name still leads to that
// very file. The old results went before the run made any, so whatever
// stands under such a name meanwhile was put there during the run: nothing
// is written into it, it is cleared from the name as the run's result names
// are when the run drops its results (a file or a link goes, never what it
// leads to, never a folder), and the run ends through `failed` with a text
// that says so, names the file, and asks the user to remove only what
// still stands there.
#pragma once

#include "platform/core/new_file.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace calcreport {

// Called when a file of the run cannot be made or written, with the message
// id and the file's path; it does not come back (it ends the program or
// unwinds the run).
using WriteFailed = std::function<void(int id, const std::string& path)>;

constexpr int kWriteErrorId = 65292;  // "Chyba při zápisu na disk!"

class RunFile {
public:
    enum class Kind { Result, Protocol };  // which texts name its faults

    RunFile(Kind kind, WriteFailed failed) : kind_(kind), failed_(std::move(failed)) {}

    // Makes the file at `path` with `bytes` (a file made before by this
    // object stays as it is, and is written no more).
    void Create(const std::string& path, std::string_view bytes);
    // Writes `bytes` at the end of the file made, after looking that its
    // name still leads to it.
    void Append(std::string_view bytes);
    bool Made() const { return file_.Made(); }

private:
    void Check(plat::NewFile::Result result);

    Kind kind_;
    WriteFailed failed_;
    plat::NewFile file_;
};

// The text for a file of the run that could not be made or written, by
// whether its name is free once the run has cleared it (plat::ClearName):
// something put there during the run that stays (with the advice to remove
// it); nothing, where something stood there when the run made the file, or
// where the file made or its folder went; kWriteErrorId for a fault of the
// disk.
int RunFileFaultText(RunFile::Kind kind, plat::NewFile::Result result, bool nameFree);

}  // namespace calcreport
