// Standalone Asio, included through here by the socket code. Its reactor reads the calling thread's
// record through a pointer it knows is set, which -Wnull-dereference cannot see once that code is
// inlined into ours; the flag stays on for everything outside Asio's own lines.
#pragma once
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <asio.hpp>
#pragma GCC diagnostic pop
