#pragma once
// The worker thread behind XmppClient: it alone calls libstrophe. The client hands it
// requests and takes its events, both through queues under one mutex; everything else below
// belongs to the worker thread.

#include "platform/xmpp/xmpp_client.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _xmpp_ctx_t;
struct _xmpp_conn_t;
struct _xmpp_stanza_t;

namespace platform {

// An event with the fields its kind uses.
inline XmppEvent event(XmppEvent::Kind kind, std::string room = {}, std::string nick = {},
                       std::string text = {}) {
    return {kind, std::move(room), std::move(nick), std::move(text), false, XmppFailure::None};
}

class XmppClient::Worker {
public:
    struct Request {
        enum class Kind { Guest, SignIn, Register, Join, Leave, Send, Close };
        Kind kind;
        std::string first;   // account, room
        std::string second;  // password, nick, payload
    };

    explicit Worker(XmppSettings settings);
    // Closes the connection (bounded) and joins the thread.
    ~Worker();
    // Queues a request for the worker thread.
    void request(Request request);
    // Takes the events queued so far.
    std::vector<XmppEvent> take();

    // libstrophe's callbacks (plain functions) come back here; public for them only.
    void onConnection(int what, int error, const void* streamError);
    int onFeatures(_xmpp_stanza_t* stanza);
    int onTlsAnswer(_xmpp_stanza_t* stanza);
    int onRegisterAnswer(_xmpp_stanza_t* stanza);
    int onMessage(_xmpp_stanza_t* stanza);
    int onPresence(_xmpp_stanza_t* stanza);
    int onPing(_xmpp_stanza_t* stanza);
    bool acceptsCertificate(const std::string& pem);

private:
    enum class Phase { None, Registering, SigningIn, Online, Closing, Done };

    void run();
    void handle(const Request& request);
    void startConnection(bool registering);
    void dropConnection();
    void fail(XmppFailure failure, std::string detail);
    void emit(XmppEvent event);
    void sendPayload(const std::string& room, const std::string& xml);
    void sendPresence(const std::string& to, bool joining);
    void configureInstantRoom(const std::string& room);

    const XmppSettings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    std::vector<XmppEvent> events_;
    std::atomic<bool> stopping_{false};

    // Worker thread only.
    _xmpp_ctx_t* ctx_ = nullptr;
    _xmpp_conn_t* conn_ = nullptr;
    Phase phase_ = Phase::None;
    std::string account_;
    std::string password_;
    bool guest_ = false;
    bool registered_ = false;  // the account was created; sign in on a new connection
    bool certificateRefused_ = false;
    bool disconnected_ = false;
    bool reachedServer_ = false;  // the TCP connection was made
    bool secured_ = false;        // TLS was set up
    std::chrono::steady_clock::time_point deadline_;
    std::map<std::string, std::string> rooms_;  // room joined or being joined -> our nick
    std::thread thread_;                        // last: started once everything above exists
};

}  // namespace platform
