// Command ids a client sends to the dev server's game port to make it misbehave on purpose (for the
// demo and the tests). Every other command id is echoed; heartbeats are answered.
#pragma once
#include <cstdint>

namespace halvor {

struct GameServerCommands {
    static constexpr std::uint16_t HeartBeat = 2001;
    static constexpr std::uint16_t HeartBeatRet = 2002;
    static constexpr std::uint16_t Kick = 2005;

    // Expel me now: the server answers with a kick frame and waits for the client to close.
    static constexpr std::uint16_t KickMe = 9001;
    // Stop answering me (no echoes, no heartbeat replies); the server keeps reading.
    static constexpr std::uint16_t StallMe = 9002;
    // Close my connection in an orderly way (the client reads end of stream).
    static constexpr std::uint16_t CloseMe = 9003;
    // Send me the request's payload as raw bytes, unframed (a default bad frame when it is empty).
    static constexpr std::uint16_t GarbageMe = 9004;
    // From now on send my frames one byte per write.
    static constexpr std::uint16_t SplitMe = 9005;
    // Abort my connection (the client reads a reset).
    static constexpr std::uint16_t ResetMe = 9006;
};

} // namespace halvor
