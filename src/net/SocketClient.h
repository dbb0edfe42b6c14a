// The game-server connection the scripts create: the base client driven by the application's
// per-frame tick, closed when the application quits, with packets handed on as NetPacket.
#pragma once
#include <memory>

#include "app/IEventMgr.h"
#include "net/NetPacket.h"
#include "net/SocketClientBase.h"

namespace halvor {

class SocketClient : public SocketClientBase {
public:
    SocketClient();
    ~SocketClient() override;

    // Base initialisation, then joins the per-frame tick and listens for the application's quit.
    void Init(int socketType);
    void Send(const NetPacket* packet) { SendBase(packet); }
    // Leaves the tick and the quit notice and closes the connection; Init may follow again.
    void Dispose();

    // Every packet the connection delivers, as a new NetPacket (heartbeat replies included).
    engine::Delegate<void(int, const std::shared_ptr<NetPacket>&)> OnGetMsg;

private:
    void OnApplicationQuit(EventArg eventData);
    void ForwardPacket(int socketType, const std::shared_ptr<NetPacketBase>& packet);

    bool hooked_ = false;
};

} // namespace halvor
