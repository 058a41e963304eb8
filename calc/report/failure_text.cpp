#include "calc/report/failure_text.h"

#include "calc/text_ids.h"
#include "platform/core/cp1250.h"
#include "platform/core/placeholders.h"

namespace calcreport {

namespace {

using namespace kv::calc::txt;

std::string WithDetail(std::string head, const std::string& detail) {
    if (!detail.empty()) head += "\r\n" + detail;
    return head;
}

// A detail that says what is wrong follows the head's full stop as a
// sentence of its own, so it begins with a capital, whichever part of the
// program phrased it.
std::string WithSentence(const std::string& head, const std::string& detail) {
    return WithDetail(head, plat::CapitalizeFirstLetter(detail));
}

}  // namespace

std::string InputErrorText(const kv::calc::InputError& error, const TextById& text) {
    // One pass: a file name may itself hold "%2" (a name is any bytes but
    // '/'), which must not take the line's place.
    const std::string head =
        error.line > 0 ? plat::FillPlaceholders(text(kInputFileAndLine), {error.fileName, std::to_string(error.line)})
                       : plat::FillPlaceholders(text(kInputFile), {error.fileName});
    return WithSentence(head, error.detail);
}

std::string StepErrorText(int textId, const std::string& detail, const TextById& text) {
    return WithSentence(text(textId), detail);
}

std::string FatalErrorText(int textId, const std::string& path, const TextById& text) {
    return WithDetail(text(textId), path);
}

std::string FailureText(const kv::calc::RunFailure& failure, const TextById& text) {
    using Kind = kv::calc::RunFailure::Kind;
    switch (failure.kind) {
    case Kind::Step: return StepErrorText(failure.textId, failure.detail, text);
    case Kind::Fatal: return FatalErrorText(failure.textId, failure.detail, text);
    case Kind::Input: return InputErrorText(failure.input, text);
    case Kind::Cancelled: return text(kStoppedByStorno);
    case Kind::None: break;
    }
    return {};
}

}  // namespace calcreport
