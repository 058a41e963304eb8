/*
 * Builds the filled text in one left-to-right pass over the pattern, appending each value to the
 * output so inserted text is never scanned again.
 */
#include "platform/core/placeholders.h"

namespace plat {

std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // '1'…'9' give index 0…8; anything else yields values.size(), which fails the check below.
        // With two values, "%3" gives n = 2 and stays as written.
        const std::size_t n = next >= '1' && next <= '9' ? static_cast<std::size_t>(next - '1') : values.size();
        if (pattern[i] == '%' && n < values.size()) {
            out += values.begin()[n];
            // Skips the digit just consumed.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace plat
