#include "calc/report/failure_text.h"

#include "calc/text_ids.h"

namespace calcreport {

namespace {

using namespace kv::calc::txt;

// `pattern` with its first "%<n>" replaced by `value`.
std::string Fill(std::string pattern, int n, const std::string& value) {
    const std::string mark = "%" + std::to_string(n);
    if (const size_t at = pattern.find(mark); at != std::string::npos) pattern.replace(at, mark.size(), value);
    return pattern;
}

std::string WithDetail(std::string head, const std::string& detail) {
    if (!detail.empty()) head += "\r\n" + detail;
    return head;
}

}  // namespace

std::string InputErrorText(const kv::calc::InputError& error, const TextById& text) {
    // The line first: a file name may itself hold "%2" (a name is any bytes
    // but '/'), which must not take the line's place.
    const std::string head = error.line > 0
                                 ? Fill(Fill(text(kInputFileAndLine), 2, std::to_string(error.line)), 1, error.fileName)
                                 : Fill(text(kInputFile), 1, error.fileName);
    return WithDetail(head, error.detail);
}

std::string StepErrorText(int textId, const std::string& detail, const TextById& text) {
    return WithDetail(text(textId), detail);
}

std::string FailureText(const kv::calc::RunFailure& failure, const TextById& text) {
    using Kind = kv::calc::RunFailure::Kind;
    switch (failure.kind) {
    case Kind::Step:
    case Kind::Fatal: return StepErrorText(failure.textId, failure.detail, text);
    case Kind::Input: return InputErrorText(failure.input, text);
    case Kind::Cancelled: return text(kStoppedByStorno);
    case Kind::None: break;
    }
    return {};
}

}  // namespace calcreport
