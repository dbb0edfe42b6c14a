// The one background thread on which every game-server socket completes its connects, reads and
// writes. Started on first use, stopped when the process ends.
#pragma once
#include "net/Asio.h"

namespace halvor {

class NetIoThread {
public:
    static asio::io_context& Context();
};

} // namespace halvor
