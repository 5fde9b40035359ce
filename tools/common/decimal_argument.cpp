/*
 * Reads the whole text as a signed decimal long long, refusing empty, partial or overflowing text.
 */
#include "tools/common/decimal_argument.h"

#include <charconv>

bool parseDecimal(std::string_view text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}
