#pragma once
// One player's connection to an XMPP server for internet play: sign in as a guest or with an
// account, join rooms with a nickname, and send and receive our payload element in rooms.
// libstrophe runs on a worker thread of this object; the frame loop calls poll() once per
// frame, which never waits: requests go to the worker through a queue and its events come
// back the same way, so a slow or dead server never holds up the window. Failures are values
// (XmppFailure plus the server's own words) that a scene turns into a notice.
//
// TLS is always required. The server's certificate is accepted when the system trusts it for
// the domain, or when it is exactly the certificate in `pinnedCertificate` (a PEM file: a
// private server's self-signed certificate is trusted by pinning that very file, never by
// turning verification off).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct XmppSettings {
    std::string host;  // address or name to connect to
    std::uint16_t port = 5222;
    std::string domain;             // the XMPP domain, e.g. kolvaro.localhost
    std::string pinnedCertificate;  // PEM file trusted in addition to the system's; may be empty
    std::string payloadNamespace;   // the namespace of the payload element in room messages
    int signInTimeoutMs = 15000;    // from the start of connecting to being signed in
};

enum class XmppState {
    Idle,        // nothing asked yet
    Connecting,  // connecting, securing, registering or signing in
    Online,      // signed in: rooms can be joined
    Failed,      // gave up; failure() says why
    Closed,      // closed on request
};

enum class XmppFailure {
    None,
    CannotConnect,         // nobody answered at that address and port
    NoAnswer,              // connected, but not signed in within the time allowed
    UntrustedCertificate,  // the server's certificate is neither trusted nor pinned
    SignInRefused,         // wrong account or password, or guests not allowed
    NameTaken,             // registration: that account name exists already
    RegistrationRefused,   // registration: name or password not acceptable, or not offered
    TooManyRegistrations,  // registration: this address registered an account too recently
    StreamClosed,          // the server ended the stream with an error (detail names it)
    ConnectionLost,        // the connection broke after signing in
};

struct XmppEvent {
    enum class Kind {
        Registered,   // an account was created; signing in follows
        SignedIn,     // text: our full address
        Joined,       // room, nick: we are in the room
        JoinRefused,  // room, text: why (e.g. conflict when the nickname is taken)
        OccupantIn,   // room, nick: someone is in the room (also each one present at joining)
        OccupantOut,  // room, nick: someone left
        Payload,      // room, nick, text: the payload element as XML; fromSelf for our own echo
        SendRefused,  // text: a payload that was not well-formed XML in our namespace
        Failed,       // failure, text: the connection gave up
        Closed,       // the connection was closed on request
    };
    Kind kind;
    std::string room;
    std::string nick;
    std::string text;
    bool fromSelf = false;
    XmppFailure failure = XmppFailure::None;
};

class XmppClient {
public:
    explicit XmppClient(XmppSettings settings);
    // Closes the connection (waiting at most about a second for the server) and the worker.
    ~XmppClient();
    XmppClient(const XmppClient&) = delete;
    XmppClient& operator=(const XmppClient&) = delete;

    // Signs in as a guest (SASL ANONYMOUS); the server gives us a temporary address.
    void signInAsGuest();
    // Signs in with an existing account ("name" on the settings' domain).
    void signIn(const std::string& account, const std::string& password);
    // Creates the account in band, then signs in with it.
    void registerAndSignIn(const std::string& account, const std::string& password);
    // Joins a room (bare address, e.g. lobby@rooms.kolvaro.localhost) as `nick`. A room that
    // did not exist is created as an instant room.
    void join(const std::string& room, const std::string& nick);
    // Leaves a room joined before.
    void leave(const std::string& room);
    // Sends a payload element (XML text in the settings' namespace) to everyone in the room.
    void send(const std::string& room, const std::string& payloadXml);
    // Closes the connection; a Closed event follows.
    void close();

    // The events since the last call, in order. Never waits.
    std::vector<XmppEvent> poll();
    // The state as of the last poll().
    XmppState state() const { return state_; }
    // Why the connection failed (None unless state() is Failed), and the details.
    XmppFailure failure() const { return failure_; }
    const std::string& failureDetail() const { return failureDetail_; }

    // The worker thread behind the client (xmpp_worker.h); named here for its callbacks only.
    class Worker;

private:
    std::unique_ptr<Worker> worker_;
    XmppState state_ = XmppState::Idle;
    XmppFailure failure_ = XmppFailure::None;
    std::string failureDetail_;
};

// A short English description of a failure, for logs and tools (scenes translate their own).
const char* describe(XmppFailure failure);

}  // namespace platform
