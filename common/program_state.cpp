/*
 * Defines the shared country code, empty until set, and the numeric-box key filter, Main by
 * default.
 */
#include "common/program_state.h"

namespace kv {

QString CountryCode;
KeyFilter ProgramKeyFilter = KeyFilter::Main;

}  // namespace kv
