// Chooses the address family for a game-server host. The host lookup never reports IPv6, so every
// host is connected to as given, over IPv4.
#pragma once
#include <string>

namespace halvor {

enum class AddressFamily : int { InterNetwork = 2, InterNetworkV6 = 23 };

class IpV6Utils {
public:
    static std::string GetIPv6(const std::string& mHost, const std::string& mPort);
    static void GetIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                          AddressFamily& mIPType);
};

} // namespace halvor
