#pragma once
// The check of a typed IPv4 address before the lobby connects to it. Dotted decimal only:
// exactly four fields of digits, each 0..255. Anything else is refused, so a slip of the
// finger never sends us to some other host.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The four numbers, first number first; nothing for a text that is not such an address.
std::optional<std::array<std::uint8_t, 4>> parseAddress(const std::string& text);
