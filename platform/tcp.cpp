// TCP on standalone Asio, single-threaded: one io_context that is never run on its own thread.
// Every public call first runs what is ready (poll), so the frame loop drives the network just
// by asking about it. Each open connection always has one read in flight that appends to its
// inbound buffer, and a queue of outgoing chunks written one async_write at a time.

#include "platform/tcp.h"

#include <asio.hpp>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace platform {
namespace {

// A peer may not make us hold more than this many unread bytes; beyond it we stop reading and
// TCP flow control slows the sender down.
constexpr std::size_t inboundLimit = 64 * 1024;

struct Link {
    explicit Link(asio::io_context& io) : socket(io), timer(io) {}
    asio::ip::tcp::socket socket;
    asio::steady_timer timer;  // the connect timeout
    ConnectState state = ConnectState::Pending;
    bool lost = false;
    bool reading = false;
    bool writing = false;
    std::array<std::uint8_t, 4096> readChunk{};
    std::vector<std::uint8_t> inbound;
    std::deque<std::vector<std::uint8_t>> outbound;
};

struct Net {
    asio::io_context io;
    std::unique_ptr<asio::ip::tcp::acceptor> acceptor;
    // One accept at a time, and only while none is waiting to be taken: a waiting side that
    // wants one peer never holds more, however many knock at once.
    bool accepting = false;
    unsigned listenGeneration = 0;  // counts stopListening calls: late accepts are dropped
    std::deque<Connection> accepted;
    // Links are shared with their completion handlers so a closed link outlives its handlers.
    std::map<Connection, std::shared_ptr<Link>> links;
    Connection nextHandle = 1;
};

Net& net() {
    static Net instance;
    return instance;
}

void runReady() {
    Net& n = net();
    n.io.restart();
    n.io.poll();
}

std::shared_ptr<Link> find(Connection connection) {
    auto it = net().links.find(connection);
    return it == net().links.end() ? nullptr : it->second;
}

void startRead(const std::shared_ptr<Link>& link);

void onRead(const std::shared_ptr<Link>& link, const asio::error_code& error, std::size_t size) {
    link->reading = false;
    if (error) {
        // End of stream or a broken connection; either way nothing more will come.
        link->lost = true;
        return;
    }
    link->inbound.insert(link->inbound.end(), link->readChunk.begin(),
                         link->readChunk.begin() + static_cast<std::ptrdiff_t>(size));
    startRead(link);
}

void startRead(const std::shared_ptr<Link>& link) {
    if (link->reading || link->lost || !link->socket.is_open()) return;
    if (link->inbound.size() >= inboundLimit) return;  // resumed once the reader takes bytes
    link->reading = true;
    link->socket.async_read_some(
        asio::buffer(link->readChunk),
        [link](const asio::error_code& error, std::size_t size) { onRead(link, error, size); });
}

void startWrite(const std::shared_ptr<Link>& link) {
    if (link->writing || link->outbound.empty() || link->lost || !link->socket.is_open()) return;
    link->writing = true;
    asio::async_write(link->socket, asio::buffer(link->outbound.front()),
                      [link](const asio::error_code& error, std::size_t) {
                          link->writing = false;
                          if (error) {
                              link->lost = true;
                              link->outbound.clear();
                              return;
                          }
                          link->outbound.pop_front();
                          startWrite(link);
                      });
}

Connection adopt(const std::shared_ptr<Link>& link) {
    Connection handle = net().nextHandle++;
    net().links[handle] = link;
    return handle;
}

void startAccept() {
    Net& n = net();
    if (!n.acceptor || n.accepting || !n.accepted.empty()) return;
    n.accepting = true;
    auto link = std::make_shared<Link>(n.io);
    unsigned generation = n.listenGeneration;
    n.acceptor->async_accept(link->socket, [link, generation](const asio::error_code& error) {
        Net& n = net();
        asio::error_code ignored;
        if (generation != n.listenGeneration) {
            // Listening stopped after this accept had already happened: nobody wants it.
            link->socket.close(ignored);
            return;
        }
        n.accepting = false;
        // A failed accept is tried again at the next takeAccepted (not at once: an error that
        // lasts, such as running out of descriptors, must not spin).
        if (error) return;
        link->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        link->state = ConnectState::Connected;
        n.accepted.push_back(adopt(link));
        startRead(link);
        // The next accept starts once this connection has been taken (takeAccepted).
    });
}

}  // namespace

bool startListening(int port) {
    stopListening();
    Net& n = net();
    auto acceptor = std::make_unique<asio::ip::tcp::acceptor>(n.io);
    asio::error_code error;
    asio::ip::tcp::endpoint endpoint(asio::ip::tcp::v4(), static_cast<unsigned short>(port));
    acceptor->open(endpoint.protocol(), error);
    if (!error) acceptor->set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor->bind(endpoint, error);
    if (!error) acceptor->listen(asio::socket_base::max_listen_connections, error);
    if (error) return false;
    n.acceptor = std::move(acceptor);
    startAccept();
    runReady();
    return true;
}

void stopListening() {
    Net& n = net();
    ++n.listenGeneration;
    n.accepting = false;
    if (n.acceptor) {
        asio::error_code ignored;
        n.acceptor->close(ignored);
        n.acceptor.reset();
    }
    // Connections accepted but never taken belong to nobody: close them.
    for (Connection c : n.accepted) closeConnection(c);
    n.accepted.clear();
    runReady();
}

bool isListening() {
    return net().acceptor != nullptr;
}

int listeningPort() {
    Net& n = net();
    if (!n.acceptor) return -1;
    asio::error_code error;
    auto endpoint = n.acceptor->local_endpoint(error);
    return error ? -1 : endpoint.port();
}

Connection takeAccepted() {
    runReady();
    Net& n = net();
    if (n.accepted.empty()) {
        startAccept();
        return -1;
    }
    Connection c = n.accepted.front();
    n.accepted.pop_front();
    return c;
}

std::size_t connectionCount() {
    return net().links.size();
}

Connection startConnect(const std::array<std::uint8_t, 4>& address, int port, int timeoutMs) {
    Net& n = net();
    auto link = std::make_shared<Link>(n.io);
    Connection handle = adopt(link);
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address_v4(address),
                                     static_cast<unsigned short>(port));
    link->timer.expires_after(std::chrono::milliseconds(std::max(timeoutMs, 0)));
    link->timer.async_wait([link](const asio::error_code& error) {
        if (error || link->state != ConnectState::Pending) return;
        link->state = ConnectState::Failed;
        asio::error_code ignored;
        link->socket.close(ignored);  // cancels the connect
    });
    link->socket.async_connect(endpoint, [link](const asio::error_code& error) {
        if (link->state != ConnectState::Pending) return;  // timed out or closed meanwhile
        link->timer.cancel();
        if (error) {
            link->state = ConnectState::Failed;
            return;
        }
        asio::error_code ignored;
        link->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        link->state = ConnectState::Connected;
        startRead(link);
        startWrite(link);
    });
    runReady();
    return handle;
}

ConnectState connectState(Connection connection) {
    runReady();
    auto link = find(connection);
    return link ? link->state : ConnectState::Failed;
}

bool sendBytes(Connection connection, const std::uint8_t* data, std::size_t size) {
    auto link = find(connection);
    if (!link || link->lost || link->state == ConnectState::Failed) {
        runReady();
        return false;
    }
    link->outbound.emplace_back(data, data + size);
    if (link->state == ConnectState::Connected) startWrite(link);
    runReady();
    return true;
}

long bytesWaiting(Connection connection) {
    runReady();
    auto link = find(connection);
    if (!link || link->state == ConnectState::Failed) return -1;
    return static_cast<long>(link->inbound.size());
}

bool receiveBytes(Connection connection, std::uint8_t* out, std::size_t size) {
    runReady();
    auto link = find(connection);
    if (!link || link->inbound.size() < size) return false;
    std::copy_n(link->inbound.begin(), size, out);
    link->inbound.erase(link->inbound.begin(),
                        link->inbound.begin() + static_cast<std::ptrdiff_t>(size));
    startRead(link);
    return true;
}

bool connectionLost(Connection connection) {
    runReady();
    auto link = find(connection);
    return !link || link->lost || link->state == ConnectState::Failed;
}

std::string peerAddress(Connection connection) {
    auto link = find(connection);
    if (!link) return std::string();
    asio::error_code error;
    const asio::ip::tcp::endpoint remote = link->socket.remote_endpoint(error);
    return error ? std::string() : remote.address().to_string();
}

void closeConnection(Connection connection) {
    Net& n = net();
    auto it = n.links.find(connection);
    if (it == n.links.end()) return;
    std::shared_ptr<Link> link = it->second;
    n.links.erase(it);
    // Give bytes still queued here a short, bounded chance to reach the kernel, so a code sent
    // just before closing is not lost.
    auto flushEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (link->writing && !link->lost && std::chrono::steady_clock::now() < flushEnd) {
        n.io.restart();
        n.io.run_one_for(std::chrono::milliseconds(10));
    }
    link->state = link->state == ConnectState::Pending ? ConnectState::Failed : link->state;
    link->lost = true;
    asio::error_code ignored;
    link->timer.cancel();
    // A plain close still delivers what the kernel holds, then the end of stream.
    link->socket.close(ignored);
    runReady();
}

void closeAllConnections() {
    stopListening();
    std::vector<Connection> handles;
    for (auto& entry : net().links) handles.push_back(entry.first);
    for (Connection c : handles) closeConnection(c);
    runReady();
}

void pollNetwork() {
    runReady();
}

void waitNetwork(int ms) {
    Net& n = net();
    n.io.restart();
    n.io.run_one_for(std::chrono::milliseconds(std::max(ms, 0)));
    n.io.poll();
}

}  // namespace platform
