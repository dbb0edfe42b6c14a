// The platform SDK facade as scripts call it.
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"
#include "sdk/SDKWrapper.h"
#include "sdk/SdkUtils.h"

namespace halvor {

void BindSdk(lua_State* L) {
    using SDK::SDKWrapper;
    using S = const std::string&;
    lua::Class<SDKWrapper>(L, "SDK.SDKWrapper")
        .StaticProperty("Instance", [] { return &SDKWrapper::Instance(); })
        .Property("AppId", &SDKWrapper::AppId)
        .Property("udid", &SDKWrapper::udid)
        .Property("Channel", &SDKWrapper::Channel)
        .Property("model", &SDKWrapper::model)
        .Property("ChannelName", &SDKWrapper::ChannelName)
        .Method("GetAppVersion", &SDKWrapper::GetAppVersion)
        .Method("MacAddr", &SDKWrapper::MacAddr)
        .Method("IsUseSDKExit", &SDKWrapper::IsUseSDKExit)
        .Method("IsHadLogin", &SDKWrapper::IsHadLogin)
        .Method("IsUseSDKLogin", &SDKWrapper::IsUseSDKLogin)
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
        .Method("AddLocalPush", static_cast<void (SDKWrapper::*)(S, S, S, S, bool, int, int, int, int, int, int, int)>(&SDKWrapper::AddLocalPush))
        .Method("AddLocalPush", static_cast<void (SDKWrapper::*)(S, S, S, S, bool, int, int, int, int, int)>(&SDKWrapper::AddLocalPush))
        .Method("AddLocalPush", static_cast<void (SDKWrapper::*)(S, S, S, S, bool, int, int)>(&SDKWrapper::AddLocalPush))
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
    lua::StaticClass(L, "SdkUtils")
        .StaticMethod("InitSdkSystem", &SdkUtils::InitSdkSystem)
        .StaticMethod("getWrapper", [] { return &SdkUtils::getWrapper(); });
}

} // namespace halvor
