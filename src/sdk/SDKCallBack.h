// The receiver of the host's SDK answers: a kept scene object "SDKCallBack" whose messages (login,
// payment, share results, download progress, picked images, ...) are relayed to the handlers that
// the scripts installed through SdkUtils. Messages arrive on the main thread at the start of a frame.
#pragma once
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"
#include "engine/resources/Texture.h"

namespace halvor::SDK {

using SdkHandler = engine::Delegate<void(const std::string& method, const std::string& msg)>;
using OnPasteboardCallbackEvent = engine::Delegate<void(const std::string& content)>;
using OpenPhotoLibrary = engine::Delegate<void(std::shared_ptr<engine::Texture> texture2D)>;

class SDKCallBack : public engine::Behaviour {
public:
    // The live receiver, or a new one on a new kept object "SDKCallBack" (without handlers).
    static SDKCallBack* Instance();

    OnPasteboardCallbackEvent OnPasteboardCallback;
    SdkHandler OnSdkCallback;
    OpenPhotoLibrary OnOpenPhotoLibrary;

    bool IsSdkInit() const { return isSdkInit; }

    // "userid:U,token:T" (case-insensitive, U and T word characters) gives U and T; anything else two
    // empty texts.
    static void ParseLoginInfo(const std::string& loginInfo, std::string& userId, std::string& token);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Relay(const std::string& method, const std::string& msg) const;
    void OnSDKInit(const std::string& result);
    void OnDownLoadApkProgress(const std::string& progress) const;
    void PickImageCallBack_Base64(const std::string& image) const;

    bool isSdkInit = false;
    static inline SDKCallBack* mInst = nullptr;
};

} // namespace halvor::SDK
