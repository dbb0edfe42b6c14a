// The answers of the SDK for builds that are neither Android nor the desktop player: like the
// desktop ones, but channel 1 and no SDK login.
#pragma once
#include "sdk/SDKInterface.h"

namespace halvor::SDK {

class SDKInterfaceDefault : public SDKInterface {
public:
    int GetChannel() override { return 1; }
    int GetAppVersion() override { return 38; }
    std::string GetChannelName() override { return "PC"; }
    int GetAppId() override { return 80; }
    std::string GetMacAddr() override;
    bool HadLogin() override { return false; }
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
