#include <gtest/gtest.h>

#include "net/address_check.h"

namespace {

using Address = std::array<std::uint8_t, 4>;

struct AddressCase {
    const char* text;
    bool valid;
    Address address;
};

// The typed text and what the lobby connects to; invalid texts give the notice and no connect.
const AddressCase addressCases[] = {
    {"192.168.0.1", true, {192, 168, 0, 1}},
    {"127.0.0.1", true, {127, 0, 0, 1}},
    {"0.0.0.0", true, {0, 0, 0, 0}},
    {"255.255.255.255", true, {255, 255, 255, 255}},
    {"010.001.000.009", true, {10, 1, 0, 9}},  // leading zeros are plain decimal
    {"192.168.0", false, {}},                  // two dots
    {"1.2.3.4.5", false, {}},                  // four dots
    {"1.2.3.a", false, {}},
    {"1,2,3,4", false, {}},
    {" 1.2.3.4", false, {}},
    {"1.2.3.4 ", false, {}},
    {"-1.2.3.4", false, {}},
    {"", false, {}},
    {"...", false, {}},
    // A field above 255 would wrap to another host (300 -> 44): refused.
    {"300.1.1.1", false, {}},
    {"1.2.3.256", false, {}},
    {"99999999999.1", false, {}},
    // An empty field would silently become 0: refused.
    {"1.2.3.", false, {}},
    {"1..2.3", false, {}},
    {".1.2.3", false, {}},
};

TEST(AddressCheck, AcceptsOnlyFourFieldsOfZeroTo255) {
    for (const AddressCase& c : addressCases) {
        SCOPED_TRACE(c.text);
        auto parsed = parseAddress(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*parsed, c.address);
        }
    }
}

}  // namespace
