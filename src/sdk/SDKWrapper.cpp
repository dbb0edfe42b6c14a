#include "sdk/SDKWrapper.h"

#include <fmt/format.h>

#include "app/AppBehaviour.h"
#include "app/AppConst.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/scene/Log.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Time.h"
#include "hotupdate/index/EncryptUtils.h"
#include "net/HttpHelper.h"
#include "sdk/SDKInterfaceAndroid.h"
#include "sdk/SDKInterfaceDefault.h"
#include "sdk/SDKInterfacePC.h"

namespace halvor::SDK {
namespace {

// A function-local static is built on the first call, so the slot is ready whichever code asks
// first.
std::unique_ptr<SDKWrapper>& Slot() {
    static std::unique_ptr<SDKWrapper> wrapper;
    return wrapper;
}

std::unique_ptr<SDKInterface>& NextImplementation() {
    static std::unique_ptr<SDKInterface> next;
    return next;
}

// Android (also the simulated one) always talks to the host; other builds pick their answers by the
// "sdk.implementation" setting.
std::unique_ptr<SDKInterface> CreateImplementation() {
    if (engine::Application::platform() == engine::RuntimePlatform::Android)
        return std::make_unique<SDKInterfaceAndroid>();
    const std::string& choice = Settings::Current().sdkImplementation;
    if (choice == "default") return std::make_unique<SDKInterfaceDefault>();
    if (choice != "pc") engine::Log::Warning("unknown SDK implementation \"" + choice + "\"; using pc");
    return std::make_unique<SDKInterfacePC>();
}

void NotImplemented(const char* member) { engine::Log::Error(std::string("NotImplementedException -> ") + member); }

} // namespace

SDKWrapper& SDKWrapper::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // Moving the pending implementation out leaves null behind, so it serves one wrapper and a
        // later creation goes back to the settings.
        auto implementation = NextImplementation() ? std::move(NextImplementation()) : CreateImplementation();
        slot.reset(new SDKWrapper(std::move(implementation)));
    }
    return *slot;
}

SDKWrapper::SDKWrapper(std::unique_ptr<SDKInterface> implementation) : sdkInterface(std::move(implementation)) {
    SetAppStep(engine::Preferences::GetInt("APP_STEP", 0));
    SaveAppStep("1");
}

void SDKWrapper::ResetForTests(std::unique_ptr<SDKInterface> next) {
    Slot().reset();
    NextImplementation() = std::move(next);
    SetAppStep(0);
}

int SDKWrapper::AppStep() {
    std::lock_guard lock(lockObj);
    return appStep;
}

void SDKWrapper::SetAppStep(int step) {
    std::lock_guard lock(lockObj);
    appStep = step;
}

void SDKWrapper::OpenURL(const std::string& url) { engine::Application::OpenURL(url); }

void SDKWrapper::JoinVoiceChannel(const std::string&, const std::string&, const std::string&) {
    NotImplemented("JoinVoiceChannel");
}
void SDKWrapper::LeaveVoiceChannel() { NotImplemented("LeaveVoiceChannel"); }
void SDKWrapper::SetEnableVoiceLocalAudio(bool) { NotImplemented("SetEnableVoiceLocalAudio"); }
void SDKWrapper::SetEnableVoiceRemoteAudio(bool) { NotImplemented("SetEnableVoiceRemoteAudio"); }
bool SDKWrapper::IsEnableVoiceLocalAudio() {
    NotImplemented("IsEnableVoiceLocalAudio");
    return false;
}
bool SDKWrapper::IsEnableVoiceRemoteAudio() {
    NotImplemented("IsEnableVoiceRemoteAudio");
    return false;
}

void SDKWrapper::SaveAppStep(const std::string& step) {
    const int channel = sdkInterface->GetChannel();
    if (channel == 30003 || channel == 30002) return;
    if (!engine::Application::isMobilePlatform()) return;

    // Text that does not parse counts as 0 and is dropped below, like any step not above the
    // confirmed one. With step 2 confirmed, "2" returns and "3" is posted.
    const int s = ParseInt32Or(step, 0);
    if (AppStep() >= s) return; // confirmed before
    if (AppBehaviour* app = AppBehaviour::Instance()) app->AppStepDelaySave();

    const std::string payload = fmt::format("{};{};{}", step, channel, engine::Device::model());
    engine::Log::Info("PostStepData: " + payload);
    // The reply arrives on the HTTP worker thread, which must not read the settings the main thread owns.
    const int shift = Settings::Current().scramblerShift;
    HttpHelper::PostAsync(AppConst::StepInfoUrl(), EncryptUtils::SDEn(payload), std::nullopt,
                          HttpRequestCallback([s, shift](bool success, const std::string& reply) {
                              if (success && EncryptUtils::SDDe(reply, shift) == "0") SetAppStep(s);
                          }));
}

int SDKWrapper::GetBatteryAndNetState() {
    const double now = engine::Time::realtimeSinceStartup();
    // A time of 0 means nothing was asked yet. After an answer at second 5, a call at second 15
    // gets the cached value and one at 15.5 asks again.
    if (PreGetBetteryAndNetStateTime != 0 && now - PreGetBetteryAndNetStateTime <= 10) return batteryAndNetState;
    batteryAndNetState = sdkInterface->GetBatteryAndNetState();
    PreGetBetteryAndNetStateTime = now;
    return batteryAndNetState;
}

} // namespace halvor::SDK
