// The SDK on Android: every operation is a call by method name on the host's common instance (and one
// static call on the share manager). Host failures are logged and answered with a neutral value, and a
// few answers are cached once they are known.
#pragma once
#include <optional>
#include <string>

#include "engine/platform/HostBridge.h"
#include "sdk/SDKInterface.h"

namespace halvor::SDK {

class SDKInterfaceAndroid : public SDKInterface {
public:
    // Looks up the host activity and its common instance, and the share manager; a host that lacks
    // them raises the host's error (there is no fallback).
    SDKInterfaceAndroid();

    int GetChannel() override;
    int GetAppVersion() override;
    std::string GetChannelName() override;
    int GetAppId() override;
    void DoLogin() override;
    void DoLoginQQ() override;
    void DoLoginWeChat() override;
    void DoLoginVisitor() override;
    void DoLogout() override;
    void DoExit() override;
    void Pay(const std::string& appuserid, int waresid, float iprice, const std::string& cporderid,
             const std::string& notifyurl, const std::string& paykey, const std::string& productName,
             const std::string& value, const std::string& serverIP) override;
    void CustomPay(const std::string& payType, const std::string& appuserid, int waresid, float iprice,
                   const std::string& cporderid, const std::string& notifyurl, const std::string& paykey,
                   const std::string& productName, const std::string& value, const std::string& serverIP) override;
    std::string GetKeyStringValue(const std::string& key) override;
    std::string GetMacAddr() override;
    std::string GetUDID() override;
    int GetBatteryAndNetState() override;
    void ReportBI(const std::string& name, const std::string& jsonData) override;
    void SubmitExtraData(const std::string& extraData) override;
    bool HadLogin() override;
    void ShowCustomerService(bool bShow) override;
    bool IsUseSDKLogin() override;
    bool IsUseSDKExit() override;
    void RestartApplication() override;
    void UpdateAndroidAPK(const std::string& apkUrl) override;
    int GetProgress() override;
    std::string GetModel() override;
    void Install() override;
    void DelInstallApk() override;
    // Unguarded: the host's error reaches the caller.
    void YouMengShare(const std::string& platform, const std::string& path) override;
    void SdkUserBindPhone() override;
    std::string GetImei() override;
    std::string GetSystemVersion() override;
    void SetSdkVisible(bool bVisible) override;
    bool HasCutout() override;
    std::string GetCutoutInfo() override;
    void SDKInit() override;
    void OpenTapTapMoment() override;
    void OpenUserServer() override;
    void OpenUserCenter() override;
    bool CheckHuganbao(const std::string& huganbaoPackageName) override;
    void AddLocalPush(const std::string& identifier, const std::string& title, const std::string& subTitle,
                      const std::string& body, bool isRepeat, int badge, int year, int month, int day, int hour,
                      int minute, int second) override;
    void AddLocalPush(const std::string& identifier, const std::string& title, const std::string& subTitle,
                      const std::string& body, bool isRepeat, int badge, int weekday, int hour, int minute,
                      int second) override;
    void AddLocalPush(const std::string& identifier, const std::string& title, const std::string& subTitle,
                      const std::string& body, bool isRepeat, int badge, int delaySecond) override;
    void RemoveLocalPush(const std::string& identifier) override;
    void ClearBadge() override;
    std::string GetJPushRID() override;
    // No operation of the interface uses it; the host offers it all the same.
    bool CopyStreamingAssets(const std::string& srcPath, const std::string& dstPath);

private:
    // The guarded call: a host failure logs one error line and yields false, 0 or nothing.
    template <class R, class... Args> R SDKCall(const char* method, const Args&... args);
    template <class... Args> std::optional<std::string> SDKCallText(const char* method, const Args&... args);

    engine::HostObject m_Common;
    engine::HostClass m_ShareManager;
    std::optional<std::string> imei;
    int channelId = 0;
    std::optional<std::string> channelName;
    int AppVer = 0;
    std::string sysVer;
};

} // namespace halvor::SDK
