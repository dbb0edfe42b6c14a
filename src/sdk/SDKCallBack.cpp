#include "sdk/SDKCallBack.h"

#include <re2/re2.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/NumberText.h"
#include "engine/platform/Application.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"
#include "hotupdate/index/EncryptUtils.h"

namespace halvor::SDK {

SDKCallBack* SDKCallBack::Instance() {
    if (mInst) return mInst;
    auto* object = engine::SceneObject::Create("SDKCallBack");
    engine::SceneObject::KeepAcrossSceneLoads(object);
    return object->AddComponent<SDKCallBack>(); // OnCreate stores it in mInst
}

void SDKCallBack::OnCreate() {
    // Set before the registrations; Instance relies on this to return the same receiver on its
    // next call.
    mInst = this;
    // Messages passed on under their own name.
    for (const char* name :
         {"OnSDKLoginSuccess", "OnSDKLoginFailed", "OnSDKLogout", "OnSDKLoginCancel", "OnSDKSwitchAccountSuccess",
          "OnPaySuccess", "OnPayFailed", "OnPayCancel", "UMengShareResult", "OnSDKUserData", "OnAppEvent",
          "OnSDKActionResult", "OnTapTapMomentSdkGetNoticeMsg"}) {
        // Each lambda owns a copy of its name, since the loop variable is gone when a message
        // arrives.
        RegisterMessage(name, [this, method = std::string(name)](const std::string& msg) { Relay(method, msg); });
    }
    RegisterMessage("CurUserIsTapTapChannel",
                    [this](const std::string& msg) { Relay("OnCurUserIsTapTapChannel", msg); });
    RegisterMessage("OnSDKInit", [this](const std::string& msg) { OnSDKInit(msg); });
    RegisterMessage("OnDownLoadApkProgress", [this](const std::string& msg) { OnDownLoadApkProgress(msg); });
    RegisterMessage("OnPasteboardCB", [this](const std::string& msg) {
        if (OnPasteboardCallback) OnPasteboardCallback(msg);
    });
    RegisterMessage("PickImageCallBack_Base64", [this](const std::string& msg) { PickImageCallBack_Base64(msg); });
    RegisterMessage("AppQuit", [](const std::string&) { engine::Application::Quit(); });
    for (const char* ignored : {"OnSendGameStep", "SaveAppStep", "SaveImageToPhotosAlbumCallBack"})
        RegisterMessage(ignored, [](const std::string&) {});
}

void SDKCallBack::OnDestroy() {
    // If a second receiver has taken over mInst, destroying the older one must not clear it.
    if (mInst == this) mInst = nullptr;
}

void SDKCallBack::Relay(const std::string& method, const std::string& msg) const {
    if (OnSdkCallback) OnSdkCallback(method, msg);
}

void SDKCallBack::OnSDKInit(const std::string& result) {
    // Just the exact text "1" counts as success; a later message with another text sets the flag
    // back to false.
    isSdkInit = result == "1";
    // The result is escaped as a JSON string, so a quote in the host's text cannot break the record;
    // ordinary texts come out exactly as written.
    const std::string quoted = nlohmann::json(result).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The dumped text brings its own quotes, so none are added here: 1 becomes
    // {"action":"0","result":"1"}.
    Relay("OnSDKActionResult", "{\"action\":\"0\",\"result\":" + quoted + "}");
}

void SDKCallBack::OnDownLoadApkProgress(const std::string& progress) const {
    const auto colon = progress.find(':');
    // Exactly one colon is accepted: "50:200" passes, while "50" and "1:2:3" are dropped without a
    // message.
    if (colon == std::string::npos || progress.find(':', colon + 1) != std::string::npos) return;
    const int downloaded = ParseInt32Or(progress.substr(0, colon), 0);
    const int total = ParseInt32Or(progress.substr(colon + 1), 0);
    // Without a total there is no ratio to report: the handler sees no progress yet.
    const float ratio = total == 0 ? 0.f : static_cast<float>(downloaded) / static_cast<float>(total);
    // "50:200" is relayed as "0.25" and "1:3" as "0.33".
    Relay("OnDownLoadApkProgress", fmt::format("{:.2f}", ratio));
}

void SDKCallBack::PickImageCallBack_Base64(const std::string& image) const {
    // A cancelled pick ends here, and OnOpenPhotoLibrary is not told.
    if (image == "Cancel") return;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = EncryptUtils::DecodeBase64Bytes(image);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return;
    }
    std::string error;
    auto texture = engine::Texture::Decode("PickImage", bytes, &error);
    if (!texture) {
        // Handing over a texture that holds no picture would report a failed pick as a success.
        engine::Log::Error("picked image is not a picture: " + error);
        return;
    }
    if (OnOpenPhotoLibrary) OnOpenPhotoLibrary(std::move(texture));
}

void SDKCallBack::ParseLoginInfo(const std::string& loginInfo, std::string& userId, std::string& token) {
    static const RE2 pattern("(?i)^userid:(\\w+),token:(\\w+)$");
    // The outputs are cleared on a mismatch so that no earlier content survives.
    // "UserID:42,token:ab_1" gives "42" and "ab_1"; a hyphen in either part fails the whole match.
    if (!RE2::FullMatch(loginInfo, pattern, &userId, &token)) {
        userId.clear();
        token.clear();
    }
}

} // namespace halvor::SDK
