#include <gtest/gtest.h>

#include "platform/host_addresses.h"

namespace {

using platform::HostAddress;

HostAddress v4(const char* text, bool loopback = false, bool linkLocal = false) {
    return {text, false, loopback, linkLocal};
}
HostAddress v6(const char* text, bool loopback = false, bool linkLocal = false) {
    return {text, true, loopback, linkLocal};
}

// The waiting player reads the first lines to the other: addresses another PC can reach come
// first (IPv4, which the connect dialog takes, before IPv6), loopback only last.
TEST(HostAddresses, ReachableFirstIpv4BeforeIpv6LoopbackLast) {
    const struct {
        const char* name;
        std::vector<HostAddress> found;
        std::vector<std::string> shown;
    } cases[] = {
        {"as getifaddrs lists them: loopback first",
         {v4("127.0.0.1", true), v6("::1", true), v4("192.168.0.12"), v6("2001:db8::12")},
         {"192.168.0.12", "2001:db8::12", "127.0.0.1", "::1"}},
        {"several of a family keep their order",
         {v6("2001:db8::2"), v4("10.0.0.5"), v6("2001:db8::1"), v4("172.17.0.1")},
         {"10.0.0.5", "172.17.0.1", "2001:db8::2", "2001:db8::1"}},
        {"link-local addresses are left out",
         {v6("fe80::1", false, true), v4("169.254.3.4", false, true), v4("192.168.1.2")},
         {"192.168.1.2"}},
        {"the same address twice is shown once",
         {v4("192.168.1.2"), v4("192.168.1.2"), v4("127.0.0.1", true)},
         {"192.168.1.2", "127.0.0.1"}},
        {"only loopback", {v6("::1", true), v4("127.0.0.1", true)}, {"127.0.0.1", "::1"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::orderHostAddresses(c.found), c.shown);
    }
}

// The real list of this machine (a test machine has at least loopback): loopback is last.
TEST(HostAddresses, ThisMachinesListEndsWithLoopback) {
    const std::vector<std::string> shown = platform::hostAddresses();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.back() == "127.0.0.1" || shown.back() == "::1") << shown.back();
}

}  // namespace
