/*
 * Splits a lookup answer of the form host&&family into an address and its family. GetIPv6 builds
 * that answer itself and marks every host as ipv4, so the IPv6 branch is not taken.
 */
#include "net/IpV6Utils.h"

#include <exception>

#include "engine/scene/Log.h"

namespace halvor {

std::string IpV6Utils::GetIPv6(const std::string& mHost, const std::string& /*mPort*/) { return mHost + "&&ipv4"; }

void IpV6Utils::GetIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                          AddressFamily& mIPType) {
    // Set before the lookup, so each early return and a caught exception leave the host as given,
    // over IPv4.
    newServerIp = serverIp;
    mIPType = AddressFamily::InterNetwork;
    try {
        const std::string answer = GetIPv6(serverIp, serverPorts);
        if (answer.empty()) return;
        const auto split = answer.find("&&");
        if (split == std::string::npos) return;
        std::string second = answer.substr(split + 2);
        second = second.substr(0, second.find("&&"));
        if (second == "ipv6") {
            newServerIp = answer.substr(0, split);
            mIPType = AddressFamily::InterNetworkV6;
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GetIPv6 error:") + e.what());
    }
}

} // namespace halvor
