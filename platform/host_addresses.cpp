// This PC's addresses through getifaddrs.
#include "platform/host_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>

namespace platform {

// Sorts in one pass into four groups, indexed loopback * 2 + ipv6 (an IPv6 loopback goes to 2 + 1
// = 3), then joins them, so each group keeps the order of `found`.
std::vector<std::string> orderHostAddresses(const std::vector<HostAddress>& found) {
    // Group 0: IPv4, 1: IPv6, 2: IPv4 loopback, 3: IPv6 loopback.
    std::vector<std::string> groups[4];
    std::vector<std::string> seen;
    for (const HostAddress& a : found) {
        if (a.linkLocal || a.text.empty()) continue;
        // A repeat is looked for among every address kept so far, whatever its group, so a text
        // found twice keeps only its first place.
        if (std::find(seen.begin(), seen.end(), a.text) != seen.end()) continue;
        seen.push_back(a.text);
        groups[(a.loopback ? 2 : 0) + (a.ipv6 ? 1 : 0)].push_back(a.text);
    }
    std::vector<std::string> out;
    for (const auto& group : groups) out.insert(out.end(), group.begin(), group.end());
    return out;
}

std::vector<std::string> hostAddresses() {
    ifaddrs* list = nullptr;
    // On failure there is no list to free, and the result is empty.
    if (getifaddrs(&list) != 0) return {};
    std::vector<HostAddress> found;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // Entries with no address or on an interface that is down are left out; so are families
        // other than IPv4 and IPv6.
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP)) continue;
        char text[INET6_ADDRSTRLEN] = {};
        HostAddress a;
        if (i->ifa_addr->sa_family == AF_INET) {
            const in_addr& v4 = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
            if (!inet_ntop(AF_INET, &v4, text, sizeof text)) continue;
            const std::uint32_t host = ntohl(v4.s_addr);
            a.loopback = (host >> 24) == 127;
            a.linkLocal = (host >> 16) == 0xA9FE;
        } else if (i->ifa_addr->sa_family == AF_INET6) {
            const in6_addr& v6 = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
            if (!inet_ntop(AF_INET6, &v6, text, sizeof text)) continue;
            a.ipv6 = true;
            a.loopback = IN6_IS_ADDR_LOOPBACK(&v6);
            a.linkLocal = IN6_IS_ADDR_LINKLOCAL(&v6);
        } else {
            continue;
        }
        a.text = text;
        found.push_back(a);
    }
    // Freed only after every text has been copied into `found`, which keeps no pointer into the
    // list.
    freeifaddrs(list);
    return orderHostAddresses(found);
}

}  // namespace platform
