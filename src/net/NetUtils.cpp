/*
 * Walks the system's interface list to pick one address as text, and maps the engine's
 * reachability value to the number the scripts get.
 */
#include "net/NetUtils.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <utility>
#include <vector>

#include "engine/platform/Application.h"

namespace halvor {

namespace {

// Expects an IPv4 or IPv6 address, because anything that is not AF_INET is read as sockaddr_in6;
// GetCurIp filters out other families first.
std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        if (!inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text)) return {};
        return text;
    }
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    if (!inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text)) return {};
    std::string result = text;
    // A scoped address needs its interface index to be usable, as in fe80::1%2.
    if (v6->sin6_scope_id != 0) result += "%" + std::to_string(v6->sin6_scope_id);
    return result;
}

} // namespace

std::string NetUtils::GetCurIp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    // Interfaces in the order the system lists them, each with its unicast addresses in order.
    std::vector<std::pair<std::string, std::string>> lastAddressOf;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        std::size_t slot = 0;
        while (slot < lastAddressOf.size() && lastAddressOf[slot].first != entry->ifa_name) ++slot;
        // The slot is made before the address is checked, so an interface keeps its place from its
        // first entry, whatever family that has.
        if (slot == lastAddressOf.size()) lastAddressOf.emplace_back(entry->ifa_name, std::string());
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        std::string text = AddressText(entry->ifa_addr);
        if (!text.empty()) lastAddressOf[slot].second = std::move(text);
    }
    freeifaddrs(list);
    for (auto it = lastAddressOf.rbegin(); it != lastAddressOf.rend(); ++it)
        if (!it->second.empty()) return it->second;
    return {};
}

int NetUtils::GetCurNetReachability() {
    switch (engine::Application::internetReachability()) {
    case engine::NetworkReachability::NotReachable: return 0;
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return 1;
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return 2;
    }
    // Reached only for a value outside the three cases, which counts as not reachable.
    return 0;
}

} // namespace halvor
