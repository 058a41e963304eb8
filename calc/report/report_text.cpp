/*
 * Each number form and code-page conversion declared in the header passes straight through to its
 * platform-layer counterpart, with the same arguments and the same result.
 */
#include "calc/report/report_text.h"

#include "platform/core/cp1250.h"
#include "platform/core/numtext.h"

namespace calcreport {

std::string FormI(long long value, int width) { return plat::PasI(value, width); }
std::string FormF(double value, int width, int decimals) { return plat::PasF(value, width, decimals); }
std::string FormE(double value, int width) { return plat::PasE(value, width); }
std::string ToFileCodePage(std::string_view utf8) { return plat::ToCp1250(utf8); }
std::string FromFileCodePage(std::string_view bytes) { return plat::FromCp1250(bytes); }

}  // namespace calcreport
