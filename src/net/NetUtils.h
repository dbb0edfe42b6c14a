// Local network facts for the scripts: this machine's current address and the platform's reachability.
#pragma once
#include <string>

namespace halvor {

class NetUtils {
public:
    // The last unicast address of the last network interface that has one, or "".
    static std::string GetCurIp();
    // 0 not reachable, 1 mobile data, 2 local network.
    static int GetCurNetReachability();
};

} // namespace halvor
