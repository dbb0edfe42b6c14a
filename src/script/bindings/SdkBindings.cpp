// The platform SDK facade as scripts call it.
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"
#include "sdk/ClipboardHelper.h"
#include "sdk/SDKWrapper.h"
#include "sdk/SdkUtils.h"

namespace halvor {

// Binds the SDK facade in two layers: SDKWrapper with the platform calls, and SdkUtils, which
// starts the SDK system, gives out the wrapper and takes the script's handlers. SDKCallBack and
// ClipboardHelper stand beside them. SDKWrapper has no constructor here, so scripts work with the
// object they get from Instance or getWrapper.
void BindSdk(lua_State* L) {
    using SDK::SDKWrapper;
    using S = const std::string&;
    // Instance returns an address so that scripts act on the one shared wrapper and not on a copy.
    // GetAppVersion is bound as a property in spite of its name, so scripts read it without
    // calling it, whereas GetChannel is a method. AddLocalPush has three overloads, taking 12, 10
    // and 7 arguments; each static_cast names one signature, since the plain member pointer would
    // be ambiguous. All three begin with four strings and a bool and differ in how many integers
    // follow: seven, five or two.
    lua::Class<SDKWrapper>(L, "SDK.SDKWrapper")
        .StaticProperty("Instance", [] { return &SDKWrapper::Instance(); })
        .Property("AppId", &SDKWrapper::AppId)
        .Property("udid", &SDKWrapper::udid)
        .Property("Channel", &SDKWrapper::Channel)
        .Property("model", &SDKWrapper::model)
        .Property("ChannelName", &SDKWrapper::ChannelName)
        .Property("GetAppVersion", &SDKWrapper::GetAppVersion)
        .Property("MacAddr", &SDKWrapper::MacAddr)
        .Property("IsUseSDKExit", &SDKWrapper::IsUseSDKExit)
        .Property("IsHadLogin", &SDKWrapper::IsHadLogin)
        .Property("IsUseSDKLogin", &SDKWrapper::IsUseSDKLogin)
        .Method("GetChannel", &SDKWrapper::GetChannel)
        .Method("Login", &SDKWrapper::Login)
        .Method("LoginQQ", &SDKWrapper::LoginQQ)
        .Method("LoginWechat", &SDKWrapper::LoginWechat)
        .Method("LoginVisitor", &SDKWrapper::LoginVisitor)
        .Method("Logout", &SDKWrapper::Logout)
        .Method("ExitGame", &SDKWrapper::ExitGame)
        .Method("Exit", &SDKWrapper::Exit)
        .Method("HasAccountCenter", &SDKWrapper::HasAccountCenter)
        .Method("OpenURL", &SDKWrapper::OpenURL)
        .Method("HasPluginVoice", &SDKWrapper::HasPluginVoice)
        .Method("JoinVoiceChannel", &SDKWrapper::JoinVoiceChannel)
        .Method("LeaveVoiceChannel", &SDKWrapper::LeaveVoiceChannel)
        .Method("SetEnableVoiceLocalAudio", &SDKWrapper::SetEnableVoiceLocalAudio)
        .Method("SetEnableVoiceRemoteAudio", &SDKWrapper::SetEnableVoiceRemoteAudio)
        .Method("IsEnableVoiceLocalAudio", &SDKWrapper::IsEnableVoiceLocalAudio)
        .Method("IsEnableVoiceRemoteAudio", &SDKWrapper::IsEnableVoiceRemoteAudio)
        .Method("GetImei", &SDKWrapper::GetImei)
        .Method("GetKeyStringValue", &SDKWrapper::GetKeyStringValue)
        .Method("SubmitExtraData", &SDKWrapper::SubmitExtraData)
        .Method("ShowCustomerService", &SDKWrapper::ShowCustomerService)
        .Method("RestartApplication", &SDKWrapper::RestartApplication)
        .Method("DelInstallApk", &SDKWrapper::DelInstallApk)
        .Method("GetSystemVersion", &SDKWrapper::GetSystemVersion)
        .Method("SetSdkVisible", &SDKWrapper::SetSdkVisible)
        .Method("HasCutout", &SDKWrapper::HasCutout)
        .Method("GetCutoutInfo", &SDKWrapper::GetCutoutInfo)
        .Method("SdkUserBindPhone", &SDKWrapper::SdkUserBindPhone)
        .Method("OpenTapTapMoment", &SDKWrapper::OpenTapTapMoment)
        .Method("ShowRequestStoreReview", &SDKWrapper::ShowRequestStoreReview)
        .Method("OpenUserServer", &SDKWrapper::OpenUserServer)
        .Method("OpenUserCenter", &SDKWrapper::OpenUserCenter)
        .Method("CheckHuganbao", &SDKWrapper::CheckHuganbao)
        .Method("AddLocalPush", static_cast<void (SDKWrapper::*)(S, S, S, S, bool, int, int, int, int, int, int, int)>(
                                    &SDKWrapper::AddLocalPush))
        .Method("AddLocalPush",
                static_cast<void (SDKWrapper::*)(S, S, S, S, bool, int, int, int, int, int)>(&SDKWrapper::AddLocalPush))
        .Method("AddLocalPush",
                static_cast<void (SDKWrapper::*)(S, S, S, S, bool, int, int)>(&SDKWrapper::AddLocalPush))
        .Method("RemoveLocalPush", &SDKWrapper::RemoveLocalPush)
        .Method("ClearBadge", &SDKWrapper::ClearBadge)
        .Method("GetJPushRID", &SDKWrapper::GetJPushRID)
        .Method("OpenPhotoLibrary", &SDKWrapper::OpenPhotoLibrary)
        .Method("OpenCamera", &SDKWrapper::OpenCamera)
        .Method("SaveImageToPhotoLibrary", &SDKWrapper::SaveImageToPhotoLibrary)
        .Method("Pay", &SDKWrapper::Pay)
        .Method("CustomPay", &SDKWrapper::CustomPay)
        .Method("DownloadApk", &SDKWrapper::DownloadApk)
        .Method("GetDownloadProgress", &SDKWrapper::GetDownloadProgress)
        .Method("InstallApk", &SDKWrapper::InstallApk)
        .Method("ShareImage", &SDKWrapper::ShareImage)
        .Method("InitSdk", &SDKWrapper::InitSdk)
        .Method("ReportBI", &SDKWrapper::ReportBI)
        .Method("SaveAppStep", &SDKWrapper::SaveAppStep)
        .Method("GetBatteryAndNetState", &SDKWrapper::GetBatteryAndNetState);
    // Handlers are plain Lua functions; installing nil removes the handler.
    lua::StaticClass(L, "SdkUtils")
        .StaticMethod("InitSdkSystem", &SdkUtils::InitSdkSystem)
        .StaticMethod("getWrapper", [] { return &SdkUtils::getWrapper(); })
        .StaticMethod("SetSdkCallbackHandler",
                      [](std::optional<SDK::SdkHandler> handler) {
                          // The optional parameter lets a script pass nil. A function is handed on
                          // as it is, and nil becomes a default-made, empty handler, so SdkUtils
                          // receives a handler object in both cases and needs no separate call for
                          // removal.
                          SdkUtils::SetSdkCallbackHandler(handler.value_or(SDK::SdkHandler{}));
                      })
        .StaticMethod("SetPasteboardHandler",
                      [](std::optional<SDK::OnPasteboardCallbackEvent> handler) {
                          // Works like the setter above but with the pasteboard's own delegate
                          // type, so a script installs or removes this handler by a separate call.
                          SdkUtils::SetPasteboardHandler(handler.value_or(SDK::OnPasteboardCallbackEvent{}));
                      })
        .StaticMethod("SetOpenPhotoLibrary",
                      [](std::optional<SDK::OpenPhotoLibrary> handler) {
                          // The photo library's handler follows the same rule:
                          // SetOpenPhotoLibrary(nil) passes an empty delegate on.
                          SdkUtils::SetOpenPhotoLibrary(handler.value_or(SDK::OpenPhotoLibrary{}));
                      })
        .StaticProperty("IsInit", &SdkUtils::IsInit);

    using SDK::SDKCallBack;
    // Instance is a static property, so scripts write SDKCallBack.Instance without brackets, while
    // ParseLoginInfo is static and needs no instance at all.
    lua::Class<SDKCallBack>(L, "SDK.SDKCallBack")
        .StaticProperty("Instance", &SDKCallBack::Instance)
        // The two out parameters come back as two results: local userId, token = ParseLoginInfo(text).
        .StaticMethod("ParseLoginInfo", [](const std::string& loginInfo) {
            // Both start empty, so a part that the parser leaves untouched reaches the script as
            // an empty string and not as nil.
            std::string userId, token;
            // The parser writes through references to these two locals, a form that has no
            // counterpart in Lua; hence the lambda in place of a plain function pointer.
            SDKCallBack::ParseLoginInfo(loginInfo, userId, token);
            // The order is what scripts rely on: first the user id, then the token. The tuple
            // holds copies, as the locals end with this call.
            return std::make_tuple(userId, token);
        });
    // Copy needs no object, so scripts call it with a dot: ClipboardHelper.Copy(...).
    lua::StaticClass(L, "ClipboardHelper").StaticMethod("Copy", &ClipboardHelper::Copy);
}

} // namespace halvor
