#include "hotupdate/HotfixDownloadBinding.h"

#include "framework/DownloadComponent.h"

namespace halvor {
namespace {

using OrinFramework::DownloadComponent;
using OrinFramework::DownloadFailureEventArgs;
using OrinFramework::DownloadSuccessEventArgs;

// The engine's files travel as their ResFileInfo in the user data; other downloads are not ours.
struct Binding {
    DownloadComponent* component = nullptr;
    std::weak_ptr<Hotfixer> fix;

    void OnSuccess(DownloadComponent*, const DownloadSuccessEventArgs& e) {
        auto* info = std::any_cast<std::shared_ptr<ResFileInfo>>(&e.UserData);
        if (auto f = fix.lock(); f && info) f->OnDownloadSuccess(*info);
    }
    void OnFailure(DownloadComponent*, const DownloadFailureEventArgs& e) {
        auto* info = std::any_cast<std::shared_ptr<ResFileInfo>>(&e.UserData);
        if (auto f = fix.lock(); f && info) f->OnDownloadFailure(*info, e.ErrorMessage);
    }
    DownloadComponent::Event<DownloadSuccessEventArgs>::Handler Success() {
        return DownloadComponent::Event<DownloadSuccessEventArgs>::Handler::Bind<&Binding::OnSuccess>(this);
    }
    DownloadComponent::Event<DownloadFailureEventArgs>::Handler Failure() {
        return DownloadComponent::Event<DownloadFailureEventArgs>::Handler::Bind<&Binding::OnFailure>(this);
    }
};

} // namespace

HotfixDownloads DownloadsThrough(DownloadComponent& component) {
    auto binding = std::make_shared<Binding>();
    binding->component = &component;
    HotfixDownloads downloads;
    downloads.Subscribe = [binding](std::weak_ptr<Hotfixer> fix) {
        binding->fix = std::move(fix);
        binding->component->DownloadSuccess().Add(binding->Success());
        binding->component->DownloadFailure().Add(binding->Failure());
    };
    downloads.Unsubscribe = [binding] {
        binding->component->DownloadSuccess().Remove(binding->Success());
        binding->component->DownloadFailure().Remove(binding->Failure());
    };
    downloads.AddDownload = [binding](const std::string& path, const std::string& uri, bool removeOld,
                                      std::shared_ptr<ResFileInfo> info) {
        binding->component->AddDownload(path, uri, removeOld, std::any(std::move(info)));
    };
    downloads.SetDownloadPause = [binding](bool pause) { binding->component->SetDownloadPause(pause); };
    return downloads;
}

} // namespace halvor
