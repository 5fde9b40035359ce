#pragma once
// This PC's network addresses, for the player who waits for a direct connection to tell the
// other player what to type.

#include <string>
#include <vector>

namespace platform {

struct HostAddress {
    std::string text;  // "192.168.0.12", "2001:db8::12"
    bool ipv6 = false;
    bool loopback = false;   // 127.0.0.0/8 or ::1: reaches only this PC
    bool linkLocal = false;  // 169.254.0.0/16 or fe80::/10: no use without a zone
    bool operator==(const HostAddress&) const = default;
};

// The addresses of the interfaces that are up, in the order orderHostAddresses gives; empty
// when the system lists none.
std::vector<std::string> hostAddresses();
// The order to show addresses in: IPv4, then IPv6, then loopback ones (IPv4 before IPv6);
// within each group as found. Link-local addresses and repeats are left out.
std::vector<std::string> orderHostAddresses(const std::vector<HostAddress>& found);

}  // namespace platform
