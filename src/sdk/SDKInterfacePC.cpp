#include "sdk/SDKInterfacePC.h"

#include <fmt/format.h>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/scene/Log.h"

namespace halvor::SDK {

std::string SDKInterfacePC::GetMacAddr() { return engine::Device::uniqueIdentifier(); }

void SDKInterfacePC::Pay(const std::string& appuserid, int waresid, float iprice, const std::string& cporderid,
                         const std::string& notifyurl, const std::string& paykey, const std::string& productName,
                         const std::string& value, const std::string& serverIP) {
    // Logging is the whole payment, so no result message follows from here. The price shows two
    // decimals: 6 is written as 6.00.
    engine::Log::Info(fmt::format("excute pay -> appuserid:{} waresid:{} iprice:{:.2f} cporderid:{} notifyurl:{} "
                                  "paykey:{} productName:{} value:{} serverIP:{}",
                                  appuserid, waresid, iprice, cporderid, notifyurl, paykey, productName, value,
                                  serverIP));
}

void SDKInterfacePC::RestartApplication() { engine::Application::Quit(); }

} // namespace halvor::SDK
