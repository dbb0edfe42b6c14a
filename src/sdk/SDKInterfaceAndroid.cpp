#include "sdk/SDKInterfaceAndroid.h"

#include "engine/platform/Device.h"
#include "engine/scene/Log.h"

namespace halvor::SDK {
namespace {

// Fetches the object that SDKCall later uses for its calls. Nothing is caught here, so a failure
// leaves the constructor and no half-built SDK object exists.
engine::HostObject CommonInstance() {
    engine::HostClass activity("com.varo.game.MainActivity"); // released when this returns
    return engine::HostObject(engine::HostValueAs<engine::HostObjectRef>(
        activity.CallStatic<engine::HostValue>("getCommonInstance"), "com.varo.game.MainActivity.getCommonInstance"));
}

} // namespace

SDKInterfaceAndroid::SDKInterfaceAndroid()
    : m_Common(CommonInstance()), m_ShareManager("com.thirdparty.share.ShareManager") {}

// The template body can stay in this source file because it is private and its uses are all here.
// R has to be named by the caller, as it cannot be deduced from the arguments.
template <class R, class... Args> R SDKInterfaceAndroid::SDKCall(const char* method, const Args&... args) {
    try {
        return m_Common.Call<R>(method, args...);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        // The default value looks like a real answer: after a failure a caller sees false or 0 and
        // cannot tell it from the host's own. For void there is nothing to return.
        if constexpr (!std::is_void_v<R>) return R{};
    }
}

template <class... Args>
std::optional<std::string> SDKInterfaceAndroid::SDKCallText(const char* method, const Args&... args) {
    // Asks for the untyped value first, so that an answer of another type can be reported by
    // method name instead of being taken for text.
    const auto answer = SDKCall<engine::HostValue>(method, args...);
    if (auto* text = std::get_if<std::string>(&answer)) return *text;
    // An empty answer gives nullopt without a line of its own; just a value of a wrong type is
    // logged here.
    if (!std::holds_alternative<std::monostate>(answer))
        engine::Log::Error(std::string("unexpected result type from ") + method);
    return std::nullopt;
}

int SDKInterfaceAndroid::GetChannel() {
    // 0 marks "not known yet". A failed call also gives 0, so the host is asked again next time,
    // while any other number is kept.
    if (channelId == 0) channelId = SDKCall<std::int32_t>("getChannel");
    return channelId;
}

int SDKInterfaceAndroid::GetAppVersion() {
    // Cached like the channel: 38 would be kept, 0 is asked for again.
    if (AppVer == 0) AppVer = SDKCall<std::int32_t>("getMetaDataAppVersion");
    return AppVer;
}

std::string SDKInterfaceAndroid::GetChannelName() {
    // The optional separates "no answer" from "empty answer": an empty name from the host is kept,
    // a failed call is repeated next time.
    if (!channelName) channelName = SDKCallText("getChannelName");
    return channelName.value_or("");
}

std::string SDKInterfaceAndroid::GetSystemVersion() {
    // Here the empty text itself is the mark, so an empty answer is asked for again on each call.
    if (sysVer.empty()) sysVer = SDKCallText("getSystemVersion").value_or("");
    return sysVer;
}

std::string SDKInterfaceAndroid::GetUDID() {
    // The member holds the answer of getGameUDID or its fallback; GetImei neither reads nor fills
    // it.
    if (imei) return *imei;
    imei = SDKCallText("getGameUDID");
    // An empty answer counts as missing: "ab12" is kept and returned from now on, while "" is
    // replaced by the engine's identifier.
    if (imei && !imei->empty()) return *imei;
    imei = engine::Device::uniqueIdentifier(); // the fallback stays for the life of the process
    return *imei;
}

bool SDKInterfaceAndroid::IsUseSDKLogin() {
    const int channel = GetChannel();
    // These two channels are answered without asking the host. If the channel lookup failed, it is
    // 0 and the host decides.
    if (channel == 30003 || channel == 30002) return false;
    return SDKCall<bool>("IsUseSDKLogin");
}

bool SDKInterfaceAndroid::HadLogin() {
    // Not cached, so a login or logout shows at the next call. A failed call reads as not logged
    // in.
    const auto name = SDKCallText("getUserName");
    return name && !name->empty();
}

void SDKInterfaceAndroid::YouMengShare(const std::string& platform, const std::string& path) {
    // A static call on the share manager class, so m_Common plays no part in it.
    m_ShareManager.CallStatic("directShareImageForQuarn", platform, path);
}

int SDKInterfaceAndroid::GetAppId() { return SDKCall<std::int32_t>("getAppId"); }
// A missing address gives an empty text here, not the "0" of the base class.
std::string SDKInterfaceAndroid::GetMacAddr() { return SDKCallText("getMacAddress").value_or(""); }
std::string SDKInterfaceAndroid::GetImei() { return SDKCallText("getImei").value_or(""); }
std::string SDKInterfaceAndroid::GetKeyStringValue(const std::string& key) {
    return SDKCallText("tryGetApplicationMetaDataStringValue", key).value_or("");
}
// For this and the other void calls a host failure leaves just the log line; the caller gets no
// sign of it.
void SDKInterfaceAndroid::DoLogin() { SDKCall<void>("doLogin"); }
void SDKInterfaceAndroid::DoLogout() { SDKCall<void>("doLogout"); }
void SDKInterfaceAndroid::DoLoginQQ() { SDKCall<void>("doLoginQQ"); }
void SDKInterfaceAndroid::DoLoginWeChat() { SDKCall<void>("doLoginWeChat"); }
void SDKInterfaceAndroid::DoLoginVisitor() { SDKCall<void>("doLoginVisitor"); }
void SDKInterfaceAndroid::DoExit() { SDKCall<void>("doExit"); }

void SDKInterfaceAndroid::Pay(const std::string& appuserid, int waresid, float iprice, const std::string& cporderid,
                              const std::string& notifyurl, const std::string& paykey, const std::string& productName,
                              const std::string& value, const std::string& serverIP) {
    // The arguments go by position, so their order is part of the agreement with the host. The
    // price is passed as a float without rounding.
    SDKCall<void>("pay", appuserid, static_cast<std::int32_t>(waresid), iprice, cporderid, notifyurl, paykey,
                  productName, value, serverIP);
}

void SDKInterfaceAndroid::CustomPay(const std::string& payType, const std::string& appuserid, int waresid, float iprice,
                                    const std::string& cporderid, const std::string& notifyurl,
                                    const std::string& paykey, const std::string& productName, const std::string& value,
                                    const std::string& serverIP) {
    SDKCall<void>("CustomPay", payType, appuserid, static_cast<std::int32_t>(waresid), iprice, cporderid, notifyurl,
                  paykey, productName, value, serverIP);
}

int SDKInterfaceAndroid::GetBatteryAndNetState() { return SDKCall<std::int32_t>("getBatteryAndNetState"); }
void SDKInterfaceAndroid::ReportBI(const std::string& name, const std::string& jsonData) {
    SDKCall<void>("reportBI", name, jsonData);
}
void SDKInterfaceAndroid::SubmitExtraData(const std::string& extraData) { SDKCall<void>("submitExtraData", extraData); }
void SDKInterfaceAndroid::ShowCustomerService(bool bShow) { SDKCall<void>("showCustomerServiceSystem", bShow); }
void SDKInterfaceAndroid::RestartApplication() { SDKCall<void>("restartApplication"); }
// The host's name can differ from the one used here, as also in SetSdkVisible and CheckHuganbao.
// Renaming a method is harmless, but changing the literal breaks the call.
bool SDKInterfaceAndroid::IsUseSDKExit() { return SDKCall<bool>("isHaveThirdPartyExit"); }
void SDKInterfaceAndroid::UpdateAndroidAPK(const std::string& apkUrl) { SDKCall<void>("UpdateAndroidAPK", apkUrl); }
int SDKInterfaceAndroid::GetProgress() { return SDKCall<std::int32_t>("getProgress"); }
std::string SDKInterfaceAndroid::GetModel() { return SDKCallText("getModel").value_or(""); }
void SDKInterfaceAndroid::Install() { SDKCall<void>("InstallApk"); }
void SDKInterfaceAndroid::DelInstallApk() { SDKCall<void>("DelInstallApk"); }
void SDKInterfaceAndroid::SdkUserBindPhone() { SDKCall<void>("SdkUserBindPhone"); }
void SDKInterfaceAndroid::SetSdkVisible(bool bVisible) { SDKCall<void>("ShowGameFloat", bVisible); }
bool SDKInterfaceAndroid::HasCutout() { return SDKCall<bool>("hasCutout"); }
std::string SDKInterfaceAndroid::GetCutoutInfo() { return SDKCallText("getCutoutInfo").value_or(""); }
void SDKInterfaceAndroid::SDKInit() { SDKCall<void>("SDKInit"); }
void SDKInterfaceAndroid::OpenTapTapMoment() { SDKCall<void>("OpenTapTapMoment"); }
void SDKInterfaceAndroid::OpenUserServer() { SDKCall<void>("OpenUserServer"); }
void SDKInterfaceAndroid::OpenUserCenter() { SDKCall<void>("OpenUserCenter"); }
bool SDKInterfaceAndroid::CheckHuganbao(const std::string& huganbaoPackageName) {
    return SDKCall<bool>("GetHuGanBao", huganbaoPackageName);
}

void SDKInterfaceAndroid::AddLocalPush(const std::string& identifier, const std::string& title,
                                       const std::string& subTitle, const std::string& body, bool isRepeat, int badge,
                                       int year, int month, int day, int hour, int minute, int second) {
    using I = std::int32_t;
    // The three forms share one host method name and differ in how many integers follow isRepeat:
    // seven here, then five, then two. The alias fixes their type as 32-bit.
    SDKCall<void>("AddLocalPush", identifier, title, subTitle, body, isRepeat, I(badge), I(year), I(month), I(day),
                  I(hour), I(minute), I(second));
}

void SDKInterfaceAndroid::AddLocalPush(const std::string& identifier, const std::string& title,
                                       const std::string& subTitle, const std::string& body, bool isRepeat, int badge,
                                       int weekday, int hour, int minute, int second) {
    using I = std::int32_t;
    SDKCall<void>("AddLocalPush", identifier, title, subTitle, body, isRepeat, I(badge), I(weekday), I(hour), I(minute),
                  I(second));
}

void SDKInterfaceAndroid::AddLocalPush(const std::string& identifier, const std::string& title,
                                       const std::string& subTitle, const std::string& body, bool isRepeat, int badge,
                                       int delaySecond) {
    using I = std::int32_t;
    // With badge 1 and a delay of 60, the integers sent are 1 and 60.
    SDKCall<void>("AddLocalPush", identifier, title, subTitle, body, isRepeat, I(badge), I(delaySecond));
}

void SDKInterfaceAndroid::RemoveLocalPush(const std::string& identifier) {
    SDKCall<void>("RemoveLocalPush", identifier);
}
void SDKInterfaceAndroid::ClearBadge() { SDKCall<void>("ClearBadge"); }
std::string SDKInterfaceAndroid::GetJPushRID() { return SDKCallText("GetJPushRegisterId").value_or(""); }
// False means either that the host answered false or that the call failed; the log tells which.
bool SDKInterfaceAndroid::CopyStreamingAssets(const std::string& srcPath, const std::string& dstPath) {
    return SDKCall<bool>("copyStreamingAssets", srcPath, dstPath);
}

} // namespace halvor::SDK
