#include "calc/report/run_file.h"

#include "calc/text_ids.h"

namespace calcreport {

int RunFileFaultText(RunFile::Kind kind, plat::NewFile::Result result, bool nameFree) {
    using Result = plat::NewFile::Result;
    namespace txt = kv::calc::txt;
    const bool protocol = kind == RunFile::Kind::Protocol;
    const int taken = protocol ? txt::kErrProtocolNameTaken : txt::kErrResultNameTaken;
    switch (result) {
    case Result::NameTaken:
        if (!nameFree) return taken;
        return protocol ? txt::kErrProtocolNameTakenNowFree : txt::kErrResultNameTakenNowFree;
    case Result::NameLost:
        // Removed or renamed and something else put there: that stands.
        if (!nameFree) return taken;
        return protocol ? txt::kErrProtocolNameLost : txt::kErrResultNameLost;
    case Result::Failed:
    case Result::Written: break;
    }
    return kWriteErrorId;
}

void RunFile::Create(const std::string& path, std::string_view bytes) { Check(file_.Create(path, bytes)); }

void RunFile::Append(std::string_view bytes) { Check(file_.Append(bytes)); }

void RunFile::Check(plat::NewFile::Result result) {
    using Result = plat::NewFile::Result;
    if (result == Result::Written) return;
    // The run that stops here drops its results by name; what was put under
    // this one goes now, so that the text asks to remove only what stays.
    const bool nameFree = (result == Result::NameTaken || result == Result::NameLost) && plat::ClearName(file_.Path());
    failed_(RunFileFaultText(kind_, result, nameFree), file_.Path());
}

}  // namespace calcreport
