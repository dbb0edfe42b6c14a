#include "hotupdate/HotfixDownloadBinding.h"

#include "framework/DownloadComponent.h"

namespace halvor {
namespace {

using OrinFramework::DownloadComponent;
using OrinFramework::DownloadFailureEventArgs;
using OrinFramework::DownloadStartEventArgs;
using OrinFramework::DownloadSuccessEventArgs;

// The engine's files travel as their ResFileInfo in the user data; other downloads are not ours.
// The component's handlers own the binding, so a notice arriving after the engine is gone finds it
// and does nothing.
struct Binding {
    DownloadComponent* component = nullptr;
    std::weak_ptr<Hotfixer> fix;
};

} // namespace

HotfixDownloads DownloadsThrough(DownloadComponent& component) {
    auto binding = std::make_shared<Binding>();
    binding->component = &component;
    DownloadComponent::Event<DownloadStartEventArgs>::Handler start(
        [binding](DownloadComponent*, const DownloadStartEventArgs& e) {
            auto* info = std::any_cast<std::shared_ptr<ResFileInfo>>(&e.UserData);
            if (auto fix = binding->fix.lock(); fix && info) fix->OnDownloadStart(*info);
        });
    DownloadComponent::Event<DownloadSuccessEventArgs>::Handler success(
        [binding](DownloadComponent*, const DownloadSuccessEventArgs& e) {
            auto* info = std::any_cast<std::shared_ptr<ResFileInfo>>(&e.UserData);
            if (auto fix = binding->fix.lock(); fix && info) fix->OnDownloadSuccess(*info);
        });
    DownloadComponent::Event<DownloadFailureEventArgs>::Handler failure(
        [binding](DownloadComponent*, const DownloadFailureEventArgs& e) {
            auto* info = std::any_cast<std::shared_ptr<ResFileInfo>>(&e.UserData);
            if (auto fix = binding->fix.lock(); fix && info) fix->OnDownloadFailure(*info, e.ErrorMessage);
        });
    HotfixDownloads downloads;
    downloads.Subscribe = [binding, start, success, failure](std::weak_ptr<Hotfixer> fix) {
        binding->fix = std::move(fix);
        binding->component->DownloadStart().Add(start);
        binding->component->DownloadSuccess().Add(success);
        binding->component->DownloadFailure().Add(failure);
    };
    downloads.Unsubscribe = [binding, start, success, failure] {
        binding->component->DownloadStart().Remove(start);
        binding->component->DownloadSuccess().Remove(success);
        binding->component->DownloadFailure().Remove(failure);
    };
    downloads.AddDownload = [binding](const std::string& path, const std::string& uri, bool removeOld,
                                      std::shared_ptr<ResFileInfo> info) {
        binding->component->AddDownload(path, uri, removeOld, std::any(std::move(info)));
    };
    downloads.SetDownloadPause = [binding](bool pause) { binding->component->SetDownloadPause(pause); };
    return downloads;
}

} // namespace halvor
