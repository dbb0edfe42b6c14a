// The process-wide facade in front of the one SDK implementation. Besides forwarding, it keeps the
// app step: the highest start-up milestone the statistics server has confirmed, reported once per
// installation and remembered under the preference "APP_STEP".
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "sdk/SDKInterface.h"

namespace halvor::SDK {

class SDKWrapper {
public:
    // The singleton, created on first use: picks the implementation, reads "APP_STEP" and reports
    // step "1".
    static SDKWrapper& Instance();

    int AppId() { return sdkInterface->GetAppId(); }
    std::string udid() { return sdkInterface->GetUDID(); }
    int Channel() { return sdkInterface->GetChannel(); }
    std::string model() { return sdkInterface->GetModel(); }
    std::string ChannelName() { return sdkInterface->GetChannelName(); }
    int GetAppVersion() { return sdkInterface->GetAppVersion(); }
    std::string MacAddr() { return sdkInterface->GetMacAddr(); }
    bool IsUseSDKExit() { return sdkInterface->IsUseSDKExit(); }
    bool IsHadLogin() { return sdkInterface->HadLogin(); }
    bool IsUseSDKLogin() { return sdkInterface->IsUseSDKLogin(); }
    int GetChannel() { return sdkInterface->GetChannel(); }

    // The outcome of these arrives later as an SDK callback.
    void Login() { sdkInterface->DoLogin(); }
    void LoginQQ() { sdkInterface->DoLoginQQ(); }
    void LoginWechat() { sdkInterface->DoLoginWeChat(); }
    void LoginVisitor() { sdkInterface->DoLoginVisitor(); }
    void Logout() { sdkInterface->DoLogout(); }
    void ExitGame() { sdkInterface->DoExit(); }
    void Exit() { sdkInterface->Exit(); }
    bool HasAccountCenter() { return false; }
    void OpenURL(const std::string& url);

    // Voice chat is not part of any build: these log and answer false.
    bool HasPluginVoice() { return false; }
    void JoinVoiceChannel(const std::string& channelId, const std::string& roleId, const std::string& dynamicKey);
    void LeaveVoiceChannel();
    void SetEnableVoiceLocalAudio(bool enable);
    void SetEnableVoiceRemoteAudio(bool enable);
    bool IsEnableVoiceLocalAudio();
    bool IsEnableVoiceRemoteAudio();

    std::string GetImei() { return sdkInterface->GetImei(); }
    std::string GetKeyStringValue(const std::string& key) { return sdkInterface->GetKeyStringValue(key); }
    void SubmitExtraData(const std::string& extraData) { sdkInterface->SubmitExtraData(extraData); }
    void ShowCustomerService(bool bShow) { sdkInterface->ShowCustomerService(bShow); }
    void RestartApplication() { sdkInterface->RestartApplication(); }
    void DelInstallApk() { sdkInterface->DelInstallApk(); }
    std::string GetSystemVersion() { return sdkInterface->GetSystemVersion(); }
    void SetSdkVisible(bool bVisible) { sdkInterface->SetSdkVisible(bVisible); }
    bool HasCutout() { return sdkInterface->HasCutout(); }
    std::string GetCutoutInfo() { return sdkInterface->GetCutoutInfo(); }
    void SdkUserBindPhone() { sdkInterface->SdkUserBindPhone(); }
    void OpenTapTapMoment() { sdkInterface->OpenTapTapMoment(); }
    void ShowRequestStoreReview() { sdkInterface->ShowRequestStoreReview(); }
    void OpenUserServer() { sdkInterface->OpenUserServer(); }
    void OpenUserCenter() { sdkInterface->OpenUserCenter(); }
    bool CheckHuganbao(const std::string& huganbaoPackageName) {
        return sdkInterface->CheckHuganbao(huganbaoPackageName);
    }
    void AddLocalPush(const std::string& identifier, const std::string& title, const std::string& subTitle,
                      const std::string& body, bool isRepeat, int badge, int year, int month, int day, int hour,
                      int minute, int second) {
        sdkInterface->AddLocalPush(identifier, title, subTitle, body, isRepeat, badge, year, month, day, hour, minute,
                                   second);
    }
    void AddLocalPush(const std::string& identifier, const std::string& title, const std::string& subTitle,
                      const std::string& body, bool isRepeat, int badge, int weekday, int hour, int minute,
                      int second) {
        sdkInterface->AddLocalPush(identifier, title, subTitle, body, isRepeat, badge, weekday, hour, minute, second);
    }
    void AddLocalPush(const std::string& identifier, const std::string& title, const std::string& subTitle,
                      const std::string& body, bool isRepeat, int badge, int delaySecond) {
        sdkInterface->AddLocalPush(identifier, title, subTitle, body, isRepeat, badge, delaySecond);
    }
    void RemoveLocalPush(const std::string& identifier) { sdkInterface->RemoveLocalPush(identifier); }
    void ClearBadge() { sdkInterface->ClearBadge(); }
    std::string GetJPushRID() { return sdkInterface->GetJPushRID(); }
    void OpenPhotoLibrary() { sdkInterface->OpenPhotoLibrary(); }
    void OpenCamera() { sdkInterface->OpenCamera(); }
    void SaveImageToPhotoLibrary(const std::string& savePath) { sdkInterface->SaveImageToPhotoLibrary(savePath); }

    void Pay(const std::string& appuserid, int waresid, float iprice, const std::string& cporderid,
             const std::string& notifyurl, const std::string& paykey, const std::string& productName,
             const std::string& value, const std::string& serverIP) {
        sdkInterface->Pay(appuserid, waresid, iprice, cporderid, notifyurl, paykey, productName, value, serverIP);
    }
    void CustomPay(const std::string& payType, const std::string& appuserid, int waresid, float iprice,
                   const std::string& cporderid, const std::string& notifyurl, const std::string& paykey,
                   const std::string& productName, const std::string& value, const std::string& serverIP) {
        sdkInterface->CustomPay(payType, appuserid, waresid, iprice, cporderid, notifyurl, paykey, productName, value,
                                serverIP);
    }
    void DownloadApk(const std::string& apkUrl) { sdkInterface->UpdateAndroidAPK(apkUrl); }
    int GetDownloadProgress() { return sdkInterface->GetProgress(); }
    void InstallApk() { sdkInterface->Install(); }
    void ShareImage(const std::string& platform, const std::string& path) {
        sdkInterface->YouMengShare(platform, path);
    }
    // The SDK reports its initialisation through the "OnSDKInit" callback.
    void InitSdk() { sdkInterface->SDKInit(); }
    // Deliberately not forwarded to the implementation.
    void ReportBI(const std::string&, const std::string&) {}

    // Reports a start-up step (decimal text) to the statistics point server on mobile platforms,
    // unless it was confirmed before; a reply that unscrambles to "0" confirms it.
    void SaveAppStep(const std::string& step);
    // The implementation's battery-and-network value, asked again only after more than 10 seconds.
    int GetBatteryAndNetState();

    // The highest confirmed app step; read and written under one lock (replies arrive on workers).
    static int AppStep();
    static void SetAppStep(int step);

    // Tests only: drop the singleton and reset the app step; the next Instance() builds a new wrapper,
    // around `next` when given, otherwise around the implementation the settings choose.
    static void ResetForTests(std::unique_ptr<SDKInterface> next = nullptr);

private:
    explicit SDKWrapper(std::unique_ptr<SDKInterface> implementation);

    std::unique_ptr<SDKInterface> sdkInterface;
    double PreGetBetteryAndNetStateTime = 0;
    int batteryAndNetState = 0;
    static inline int appStep = 0;
    static inline std::mutex lockObj;
};

} // namespace halvor::SDK
