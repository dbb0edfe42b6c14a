/*
 * Answers the hardware address with the engine's device identifier, passes a payment's arguments
 * on to LogDesktopPay in unchanged order, and carries out a restart by quitting. No state is kept.
 */
#include "sdk/SDKInterfaceDefault.h"

#include "engine/Application.h"
#include "engine/Device.h"
#include "sdk/SDKInterfacePC.h"

namespace halvor::SDK {

std::string SDKInterfaceDefault::GetMacAddr() { return engine::Device::uniqueIdentifier(); }

void SDKInterfaceDefault::Pay(const std::string& appuserid, int waresid, float iprice, const std::string& cporderid,
                              const std::string& notifyurl, const std::string& paykey, const std::string& productName,
                              const std::string& value, const std::string& serverIP) {
    LogDesktopPay(appuserid, waresid, iprice, cporderid, notifyurl, paykey, productName, value, serverIP);
}

// Quits without starting the application again.
void SDKInterfaceDefault::RestartApplication() { engine::Application::Quit(); }

} // namespace halvor::SDK
