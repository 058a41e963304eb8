#include "common/ruler.h"

#include "platform/qt/twips.h"

namespace kv {

int TwipWindowExtent(double dpi) { return plat::TwipMappingExtent(dpi); }

void SetTwipMapping(QPainter& painter) { plat::SetTwipMapping(painter); }

void ResetMapping(QPainter& painter) { plat::ResetMapping(painter); }

}  // namespace kv
