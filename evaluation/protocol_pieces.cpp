#include "evaluation/protocol_pieces.h"

#include "common/richtext/rtf_escape.h"
#include "platform/core/cp1250.h"
#include "platform/core/numtext.h"

namespace kv::eval {

ProtocolLines& ProtocolLines::Line(std::string_view rawBytes) {
    lines_.emplace_back(rawBytes);
    return *this;
}

ProtocolLines& ProtocolLines::Add(std::string_view rawBytes) {
    if (lines_.empty()) lines_.emplace_back();
    lines_.back() += rawBytes;
    return *this;
}

ProtocolLines& ProtocolLines::Text(int id) { return Add(plat::ToCp1250(texts_ ? texts_(id) : std::string())); }

ProtocolLines& ProtocolLines::Name(std::string_view utf8) {
    return Add(rtf::EscapeText(plat::TrimBlanks(utf8), rtf::NonAscii::RawCp1250));
}

ProtocolLines& ProtocolLines::Number(float v, std::string_view pattern) {
    return Add(plat::FormatSingle(v, pattern, sep_));
}

CondensationVerdict EvaluateCondensation(float mca, const std::string& evaporation) {
    if (evaporation.empty() || !(mca > -1.0f)) return CondensationVerdict::NotReported;
    if (mca == 0.0f) return CondensationVerdict::None;
    return evaporation == "ano" ? CondensationVerdict::Evaporates : CondensationVerdict::Remains;
}

void ProtocolLines::Condensation(CondensationVerdict verdict, float mca, const CondensationTexts& ids) {
    using namespace piece;
    switch (verdict) {
    case CondensationVerdict::NotReported: return;
    case CondensationVerdict::None:
        Line(L).Text(ids.results).Add(T).Text(ids.noCondensate);
        Line(L3B).Text(ids.met);
        return;
    case CondensationVerdict::Evaporates:
    case CondensationVerdict::Remains:
        Line(L).Text(ids.results).Add(T).Text(ids.condensate);
        Line(L3).Text(ids.amount).Amount(mca).Add(" kg");
        if (verdict == CondensationVerdict::Evaporates) {
            Line(L3).Text(ids.evaporates);
            Line(L3B).Text(ids.met);
        } else {
            Line(L3).Text(ids.remains);
            Line(L3B).Text(ids.notMet);
        }
        return;
    }
}

void ProtocolLines::Header(std::string_view firstTabStops) {
    Line("{\\rtf1");
    Line("{\\fonttbl{\\f4\\froman\\fcharset238\\fprq2 Times New Roman CE;}"
         "{\\f5\\fswiss\\fcharset238\\fprq2 Arial CE;}}");
    Line(firstTabStops);
    Line("{\\colortbl ;\\red80\\green80\\blue80;\\red100\\green100\\blue100;\\red150\\green150\\blue150;"
         "\\red255\\green255\\blue255;\\red120\\green120\\blue120;}");
}

std::string ProtocolLines::Bytes() const {
    std::string out;
    for (const std::string& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

}  // namespace kv::eval
