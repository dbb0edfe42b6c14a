/*
 * Ties the base client to the application's tick and quit event. Init hooks both, and Dispose
 * undoes both before closing; hooked_ records which state holds. Packets that the base's Update
 * delivers pass through ForwardPacket to the scripts' OnGetMsg.
 */
#include "net/SocketClient.h"

#include "app/AppBehaviour.h"
#include "app/EventManager.h"
#include "app/Events.h"

namespace halvor {

namespace {

template <class T> AppBehaviour::Callback UpdateStep(T* client) {
    return AppBehaviour::Callback::Bind<&SocketClientBase::Update>(static_cast<SocketClientBase*>(client));
}

} // namespace

SocketClient::SocketClient() {
    OnGetMsg = [](int, const std::shared_ptr<NetPacket>&) {};
    // Qualified because this class's own OnGetMsg hides the base delegate.
    SocketClientBase::OnGetMsg =
        engine::Delegate<void(int, const std::shared_ptr<NetPacketBase>&)>::Bind<&SocketClient::ForwardPacket>(this);
}

SocketClient::~SocketClient() {
    // Neither the tick nor the event manager may keep a pointer to a client that is gone.
    if (hooked_) Dispose();
}

void SocketClient::Init(int socketType) {
    // Runs on a repeated Init too, so the type is replaced and queued packets are dropped.
    SocketClientBase::Init(socketType);
    if (hooked_) return; // initialised twice without Dispose: stay hooked once
    AppBehaviour::BindUpdateAction(UpdateStep(this));
    EventManager::Shared().AddListener(Events::ApplicationQuit,
                                       EventHandler::Bind<&SocketClient::OnApplicationQuit>(this));
    hooked_ = true;
}

void SocketClient::Dispose() {
    EventManager::Shared().RemoveListener(Events::ApplicationQuit,
                                          EventHandler::Bind<&SocketClient::OnApplicationQuit>(this));
    AppBehaviour::UnbindUpdateAction(UpdateStep(this));
    hooked_ = false;
    CloseSocket();
}

void SocketClient::OnApplicationQuit(EventArg) { Dispose(); }

void SocketClient::ForwardPacket(int socketType, const std::shared_ptr<NetPacketBase>& packet) {
    // The copy has kind DATA even for a heartbeat reply; CmdId still tells them apart.
    if (OnGetMsg) OnGetMsg(socketType, std::make_shared<NetPacket>(*packet));
}

} // namespace halvor
