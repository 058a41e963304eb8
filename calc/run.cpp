#include "calc/run.h"

namespace kv::calc {

RunParameters ParseRunArguments(const std::vector<std::string>& args) {
    auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
    RunParameters p;
    p.balanceArg = arg(4);
    p.fullPrint = arg(3);
    const std::string precision = arg(2);
    p.zoneTolerance = precision == "0" ? 0.9f : precision == "1" ? 0.2f : 0.001f;
    p.calcKind = arg(1);
    p.taskStem = arg(0);
    p.greyScale = arg(5) == "g";
    return p;
}

}  // namespace kv::calc
