#pragma once
// Numbers on the command-line tools' command lines and protocol lines: strict decimal, so that
// "12abc" or " 12" is refused instead of read as 12.

#include <string_view>

// The whole of `text` as a decimal integer (an optional '-', digits, nothing else) that fits a
// long long; false for anything else, an empty text included.
bool parseDecimal(std::string_view text, long long& out);
