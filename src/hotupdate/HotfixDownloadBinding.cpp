#include "hotupdate/HotfixDownloadBinding.h"

#include <vector>

#include "engine/scene/MainThread.h"
#include "engine/scene/SceneObject.h"
#include "framework/DownloadComponent.h"

namespace halvor {
namespace {

using OrinFramework::DownloadComponent;
using OrinFramework::DownloadFailureEventArgs;
using OrinFramework::DownloadSuccessEventArgs;

// The engine's files travel as their ResFileInfo in the user data; other downloads are not ours.
// The component's handlers own the binding, so a notice arriving after the engine is gone finds it
// and does nothing.
// The component goes with its scene object (a shell that ends, a test that boots again), while
// requests handed to the main thread may still arrive: each use checks that it is still there.
struct Binding {
    DownloadComponent* component = nullptr;
    std::weak_ptr<engine::SceneObject> owner;
    std::weak_ptr<Hotfixer> fix;

    DownloadComponent* Live() const { return owner.expired() ? nullptr : component; }
};

} // namespace

HotfixDownloads DownloadsThrough(DownloadComponent& component) {
    auto binding = std::make_shared<Binding>();
    binding->component = &component;
    binding->owner = component.sceneObject()->Weak();
    DownloadComponent::Event<DownloadSuccessEventArgs>::Handler success(
        [binding](DownloadComponent*, const DownloadSuccessEventArgs& e) {
            auto* info = std::any_cast<std::shared_ptr<ResFileInfo>>(&e.UserData);
            if (auto fix = binding->fix.lock(); fix && info) fix->OnDownloadSuccess(*info, e.Md5);
        });
    DownloadComponent::Event<DownloadFailureEventArgs>::Handler failure(
        [binding](DownloadComponent*, const DownloadFailureEventArgs& e) {
            auto* info = std::any_cast<std::shared_ptr<ResFileInfo>>(&e.UserData);
            if (auto fix = binding->fix.lock(); fix && info) fix->OnDownloadFailure(*info, e.ErrorMessage);
        });
    // The handlers' registrations, apart from the binding: they hold the handlers, which hold the
    // binding. Ended by Unsubscribe, on the main thread; a component gone first leaves nothing to end.
    auto connections = std::make_shared<std::vector<engine::ScopedConnection>>();
    HotfixDownloads downloads;
    downloads.Subscribe = [binding, connections, success, failure](std::weak_ptr<Hotfixer> fix) {
        engine::MainThread::Check("HotfixDownloads::Subscribe");
        binding->fix = std::move(fix);
        DownloadComponent* c = binding->Live();
        if (!c) return;
        connections->clear();
        connections->push_back(c->DownloadSuccess().AddScoped(success));
        connections->push_back(c->DownloadFailure().AddScoped(failure));
    };
    downloads.Unsubscribe = [connections] {
        engine::MainThread::Check("HotfixDownloads::Unsubscribe");
        connections->clear();
    };
    downloads.AddDownload = [binding](const std::string& path, const std::string& uri, bool removeOld,
                                      std::shared_ptr<ResFileInfo> info) {
        engine::MainThread::Check("HotfixDownloads::AddDownload");
        if (DownloadComponent* c = binding->Live()) {
            const std::int64_t size = info->Size; // the index's: a longer answer is not the file
            c->AddDownloadWithMd5(path, uri, removeOld, std::any(std::move(info)), size);
        }
    };
    downloads.SetDownloadPause = [binding](bool pause) {
        engine::MainThread::Check("HotfixDownloads::SetDownloadPause");
        if (DownloadComponent* c = binding->Live()) c->SetDownloadPause(pause);
    };
    return downloads;
}

} // namespace halvor
