-- The link to the game server: connects, sends a greeting and logs what comes back. The demo runs a
-- local stand-in of the server and passes its port in HALVOR_DEMO_GAME_PORT.
local cjson = require("cjson")
local GameLink = {}

local CmdHello = 1001

function GameLink.Start(host, port)
    local client = SocketClient.New()
    client.OnConnected = function(socketType)
        Log("net: connected to", host .. ":" .. port, "as socket type", socketType)
        client:Send(NetPacket.New(CmdHello, cjson.encode({ hello = "Aren" })))
    end
    client.OnConnectTimeOut = function() Log("net: connecting timed out") end
    client.OnDisconneted = function(socketType, message) Log("net: disconnected:", message) end
    client.OnGetMsg = function(socketType, packet)
        if packet.CmdId == CmdHello then
            Log("net: the server echoed", packet.Data)
            client:Dispose()
        end
    end
    client:Init(1)
    client:Connect(host, port)
    GameLink.client = client -- kept alive while connected
end

return GameLink
