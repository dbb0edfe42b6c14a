/*
 * Plays an update phase that downloads nothing: it creates the view, triggers the update's start,
 * waits one real second, then triggers success and queues the app's start.
 */
#include "main/StartScreenDriver.h"

#include "app/AppBehaviour.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "hotupdate/UpdateConsole.h"
#include "hotupdate/UpdateView.h"

namespace halvor {

StartScreenDriver::StartScreenDriver(bool console) {
    if (console) console_ = std::make_unique<UpdateConsole>();
}

StartScreenDriver::~StartScreenDriver() = default;

AppMgr::UpdateDriver StartScreenDriver::Driver() {
    // Both functions capture this, so the driver object has to live as long as they may be called.
    return {[this] { Start(); }, [this] { view_.reset(); }};
}

void StartScreenDriver::Start() {
    view_ = std::make_unique<UpdateView>(UpdateView::Info{AppMgr::GetChannelInfo(), AppMgr::GetVersionInfo()},
                                         console_ ? console_->Echo() : UpdateView::Echo{});
    EventManager::Shared().TriggerEvent(std::make_shared<SimpleEventData>(Events::UpdateStart, 0));
    // The lambda captures nothing on purpose: its temporary is gone after this statement, while
    // the coroutine still runs.
    AppBehaviour::StartCorotuneGlobal([]() -> engine::Routine {
        co_await engine::WaitRealSeconds{1};
        auto& events = EventManager::Shared();
        events.TriggerEvent(std::make_shared<SimpleEventData>(Events::UpdateSuccess, 0));
        events.QueueEvent(std::make_shared<SimpleEventData>(Events::StartApp, 0));
    }());
}

} // namespace halvor
