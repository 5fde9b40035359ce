#pragma once
// TCP connections for online play, polled from the frame loop (no threads, never blocking).
// Connections are small positive integer handles; -1 is none (0 is never a handle, so a dialog
// can return one as its result). Built on standalone Asio in tcp.cpp: every call below first
// runs the network events that are ready, so polling any of them once per frame keeps the
// connections moving.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

using Connection = int;

// The one port of online play, for waiting and for connecting.
constexpr int onlinePort = 11686;

// ---------------------------------------------------------------- waiting side

// Starts accepting connections on the port, IPv4, all interfaces, address reuse on. False when
// listening cannot start (the port is taken, no network); nothing is left open then.
bool startListening(int port);
// Stops accepting; connections already taken stay open.
void stopListening();
bool isListening();
// The port actually bound (useful after asking for port 0, any free port); -1 when not listening.
int listeningPort();
// A connection accepted since the last call, or -1. Each accepted connection is returned once.
// One connection is accepted at a time: the next is accepted only after this call has
// returned the previous one, so a side that takes one and stops listening holds exactly one.
Connection takeAccepted();

// ---------------------------------------------------------------- connecting side

enum class ConnectState { Pending, Connected, Failed };

// Starts connecting to an IPv4 address (first number first) and port; returns the handle at
// once. The attempt fails by itself after timeoutMs milliseconds.
Connection startConnect(const std::array<std::uint8_t, 4>& address, int port, int timeoutMs);
// Where the attempt stands. A failed attempt keeps its handle until closeConnection().
ConnectState connectState(Connection connection);

// ---------------------------------------------------------------- an open connection

// Queues bytes to be written in order; returns false when the connection is not open (the
// bytes are dropped; the loss shows at the next read).
bool sendBytes(Connection connection, const std::uint8_t* data, std::size_t size);
// Bytes received and not yet taken; -1 for an unknown or failed handle.
long bytesWaiting(Connection connection);
// Takes exactly `size` bytes when at least that many are waiting; otherwise takes nothing and
// returns false.
bool receiveBytes(Connection connection, std::uint8_t* out, std::size_t size);
// True once the peer has closed or the connection broke. Bytes that arrived before that can
// still be taken.
bool connectionLost(Connection connection);
// The address of the other end ("192.168.1.20"), or empty when unknown (no such handle, not
// connected).
std::string peerAddress(Connection connection);
// Closes and forgets the connection; an unknown handle is ignored.
void closeConnection(Connection connection);
// Closes every connection and the listener (shutdown, tests).
void closeAllConnections();
// How many handles are open or being connected (tests, diagnostics).
std::size_t connectionCount();

// ---------------------------------------------------------------- pumping

// Runs the network events that are ready, without waiting.
void pollNetwork();
// Waits up to `ms` milliseconds for one network event and runs it (used by wait loops so that
// a headless run sleeps instead of spinning a core).
void waitNetwork(int ms);

}  // namespace platform
