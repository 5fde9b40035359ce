#include "net/address_check.h"

std::optional<std::array<std::uint8_t, 4>> parseAddress(const std::string& text) {
    std::array<std::uint8_t, 4> address{};
    int field = 0;   // index of the field being read
    int value = 0;   // its value so far
    int digits = 0;  // its digits so far
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            ++digits;
            // Checked per digit, so a long run of digits can never overflow.
            if (value > 255) return std::nullopt;
        } else if (c == '.') {
            if (digits == 0 || field == 3) return std::nullopt;
            address[static_cast<std::size_t>(field)] = static_cast<std::uint8_t>(value);
            ++field;
            value = 0;
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (field != 3 || digits == 0) return std::nullopt;
    address[3] = static_cast<std::uint8_t>(value);
    return address;
}
