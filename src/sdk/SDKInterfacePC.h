// The desktop answers of the SDK: fixed channel and version numbers, the device identifier as the
// hardware address, and logins and payments that do nothing but log.
#pragma once
#include "sdk/SDKInterface.h"

namespace halvor::SDK {

class SDKInterfacePC : public SDKInterface {
public:
    int GetChannel() override { return 1027; }
    int GetAppVersion() override { return 38; }
    std::string GetChannelName() override { return "PC"; }
    int GetAppId() override { return 80; }
    std::string GetMacAddr() override;
    bool HadLogin() override { return false; }
    bool IsUseSDKLogin() override { return true; }
    void DoLogin() override {}
    void DoLoginQQ() override {}
    void DoLoginWeChat() override {}
    void DoLoginVisitor() override {}
    void DoLogout() override {}
    void DoExit() override {}
    void SubmitExtraData(const std::string&) override {}
    void Pay(const std::string& appuserid, int waresid, float iprice, const std::string& cporderid,
             const std::string& notifyurl, const std::string& paykey, const std::string& productName,
             const std::string& value, const std::string& serverIP) override;
    void CustomPay(const std::string&, const std::string&, int, float, const std::string&, const std::string&,
                   const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void RestartApplication() override;
};

} // namespace halvor::SDK
