// Everything the shell and the scripts ask of the platform SDK goes through this interface: login,
// payment, channel and version numbers, device identifiers, local pushes, sharing, package updates,
// notch information and service pages. Operations with a body answer as a build without an SDK would.
#pragma once
#include <string>

namespace halvor::SDK {

// Callers work through virtual dispatch. A concrete platform class has to supply the pure
// operations, and it inherits the default body of any other operation it leaves out.
class SDKInterface {
public:
    // Virtual, so deleting a platform object through a pointer to this type also runs the derived
    // destructor and releases what that class holds.
    virtual ~SDKInterface() = default;

    // The desktop class answers 1027 and its default variant 1. Android asks the host, and its
    // IsUseSDKLogin also decides by this number.
    virtual int GetChannel() = 0;
    virtual int GetAppVersion() = 0;
    virtual std::string GetChannelName() = 0;
    virtual int GetAppId() = 0;
    // Nothing is returned by the login operations; outcomes such as OnSDKLoginSuccess or
    // OnSDKLoginFailed come as messages to SDKCallBack.
    virtual void DoLogin() = 0;
    virtual void DoLoginQQ() = 0;
    virtual void DoLoginWeChat() = 0;
    virtual void DoLoginVisitor() = 0;
    virtual void DoLogout() = 0;
    virtual void DoExit() = 0;
    // The return tells nothing about the payment; OnPaySuccess, OnPayFailed and OnPayCancel are
    // relayed by SDKCallBack.
    virtual void Pay(const std::string& appuserid, int waresid, float iprice, const std::string& cporderid,
                     const std::string& notifyurl, const std::string& paykey, const std::string& productName,
                     const std::string& value, const std::string& serverIP) = 0;
    // Takes the arguments of Pay in the same order, with payType in front.
    virtual void CustomPay(const std::string& payType, const std::string& appuserid, int waresid, float iprice,
                           const std::string& cporderid, const std::string& notifyurl, const std::string& paykey,
                           const std::string& productName, const std::string& value, const std::string& serverIP) = 0;
    // An empty text can mean an unknown key as well as an empty value, so callers cannot tell the
    // two apart.
    virtual std::string GetKeyStringValue(const std::string& key);
    // The first non-empty hardware address of the machine's interfaces, in upper-case hex without
    // separators; "0" when there is none.
    virtual std::string GetMacAddr();
    virtual std::string GetUDID();
    virtual int GetBatteryAndNetState();
    virtual void ReportBI(const std::string& name, const std::string& jsonData);
    virtual void SubmitExtraData(const std::string& extraData);
    // The answer differs by platform: true by default, false on desktop, and on Android true once
    // the host reports a non-empty user name.
    virtual bool HadLogin();
    virtual void ShowAccountCenter();
    virtual void ShowCustomerService(bool bShow);
    // False by default and true on desktop; Android asks the host, except on two channels that are
    // answered false directly.
    virtual bool IsUseSDKLogin();
    virtual bool IsUseSDKExit();
    virtual void RestartApplication();
    virtual void UpdateAndroidAPK(const std::string& apkUrl);
    // The default is 0, which is also what Android gives when the host call fails.
    virtual int GetProgress();
    virtual std::string GetModel();
    virtual void Install();
    virtual void DelInstallApk();
    virtual void YouMengShare(const std::string& platform, const std::string& path);
    virtual void SdkUserBindPhone();
    virtual std::string GetImei();
    virtual std::string GetSystemVersion();
    virtual void SetSdkVisible(bool bVisible);
    virtual bool HasCutout();
    virtual std::string GetCutoutInfo();
    virtual void SDKInit();
    virtual void OpenTapTapMoment();
    virtual void ShowRequestStoreReview();
    virtual void OpenUserServer();
    virtual void OpenUserCenter();
    virtual bool CheckHuganbao(const std::string& huganbaoPackageName);
    // Calendar form.
    virtual void AddLocalPush(const std::string& identifier, const std::string& title, const std::string& subTitle,
                              const std::string& body, bool isRepeat, int badge, int year, int month, int day, int hour,
                              int minute, int second);
    // Weekday form.
    virtual void AddLocalPush(const std::string& identifier, const std::string& title, const std::string& subTitle,
                              const std::string& body, bool isRepeat, int badge, int weekday, int hour, int minute,
                              int second);
    // Delay form.
    virtual void AddLocalPush(const std::string& identifier, const std::string& title, const std::string& subTitle,
                              const std::string& body, bool isRepeat, int badge, int delaySecond);
    virtual void RemoveLocalPush(const std::string& identifier);
    virtual void ClearBadge();
    virtual std::string GetJPushRID();
    virtual void OpenPhotoLibrary();
    virtual void OpenCamera();
    virtual void SaveImageToPhotoLibrary(const std::string& savePath);

    // Not virtual: a call through this type yields false whatever the platform class is.
    bool HasAccountCenter() { return false; }
    // Also not virtual and without effect; the exit that platforms implement is DoExit.
    void Exit() {}
};

} // namespace halvor::SDK
