#include "common/program_state.h"

namespace kv {

QString CountryCode;

}  // namespace kv
