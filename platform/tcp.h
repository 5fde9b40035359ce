#pragma once
// TCP connections for online play, polled from the frame loop (no threads, never blocking).
// Connections are small integer handles; -1 is none. Built on standalone Asio in tcp.cpp.
//
// This header is completed by the online-play work; the roles are: listen on a port, take a
// newly accepted connection, connect (asynchronously, bounded), send, bytes waiting, receive,
// report a lost connection, close.

namespace platform {
using Connection = int;
}  // namespace platform
