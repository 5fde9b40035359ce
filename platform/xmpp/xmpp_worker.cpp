// The worker thread of an XMPP connection: the loop, connecting, in-band registration and
// failures. Rooms and payloads are in xmpp_rooms.cpp.
#include "platform/xmpp/xmpp_worker.h"

#include <strophe.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// The stream feature namespace a server lists when it offers in-band registration; onFeatures
// looks for a "register" child in it once the stream is secured.
constexpr const char* registerFeatureNs = "http://jabber.org/features/iq-register";
// Bounds both the idle wait for requests and each xmpp_run_once turn, so queued requests and the
// sign-in deadline are looked at about every 20 ms.
constexpr auto loopWait = std::chrono::milliseconds(20);

// Every handler and connection callback here is registered with `this` as its user data, so the
// cast gets the worker back.
XmppClient::Worker* workerOf(void* userdata) {
    return static_cast<XmppClient::Worker*>(userdata);
}

// This trampoline drops libstrophe's connection pointer, since the worker uses its own conn_.
void connectionHandler(xmpp_conn_t*, xmpp_conn_event_t event, int error,
                       xmpp_stream_error_t* streamError, void* userdata) {
    workerOf(userdata)->onConnection(event, error, streamError);
}

// The certificate callback has no user data, and libstrophe leaves the certificate's connection
// unset there: the worker is found by its context (each worker has its own) in a registry kept
// for the lifetime of each connection.
std::mutex registryMutex;
// startConnection adds the entry and dropConnection erases it, both under registryMutex, so a
// lookup finds a worker only while it holds a connection.
std::map<const xmpp_ctx_t*, XmppClient::Worker*> registry;

// Runs when libstrophe's own verification fails, and returning 1 accepts the certificate anyway.
// Acceptance needs a registered worker, a PEM text and a pinned match; without any one of them the
// certificate is refused.
int certificateHandler(const xmpp_tlscert_t* cert, const char*) {
    XmppClient::Worker* worker = nullptr;
    {
        // The lock covers only the lookup, not the file read in acceptsCertificate.
        std::lock_guard lock(registryMutex);
        auto found = registry.find(xmpp_tlscert_get_ctx(cert));
        if (found != registry.end()) worker = found->second;
    }
    const char* pem = xmpp_tlscert_get_pem(cert);
    return worker && pem && worker->acceptsCertificate(pem) ? 1 : 0;
}

// PEM text without its line breaks and spaces, so files written by different tools compare.
std::string compact(const std::string& pem) {
    // For example, "AB\r\n CD" becomes "ABCD".
    std::string out;
    for (char c : pem)
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t') out += c;
    return out;
}

// The name of the first child of a stanza's <error/>, the condition ("conflict"); empty when
// there is none.
std::string errorCondition(xmpp_stanza_t* stanza) {
    xmpp_stanza_t* error = xmpp_stanza_get_child_by_name(stanza, "error");
    if (!error) return {};
    // <text/> children are skipped, so <error><text/><conflict/></error> still gives "conflict";
    // the first other element's name is returned.
    for (xmpp_stanza_t* c = xmpp_stanza_get_children(error); c; c = xmpp_stanza_get_next(c)) {
        const char* name = xmpp_stanza_get_name(c);
        if (name && std::strcmp(name, "text") != 0) return name;
    }
    return {};
}

// Registration's questions go in the same order the server asked them.
template <int (XmppClient::Worker::*method)(xmpp_stanza_t*)>
int forward(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata) {
    // The member is fixed at compile time, so each method gets its own plain function pointer for
    // xmpp_handler_add. The int passes straight back: libstrophe keeps a handler that returns 1
    // and removes one that returns 0.
    return (workerOf(userdata)->*method)(stanza);
}

}  // namespace

// xmpp_initialize runs once per process, however many workers are made. The thread starts only
// after settings_ is set.
XmppClient::Worker::Worker(XmppSettings settings) : settings_(std::move(settings)) {
    static std::once_flag initialized;
    std::call_once(initialized, [] { xmpp_initialize(); });
    thread_ = std::thread([this] { run(); });
}

XmppClient::Worker::~Worker() {
    // stopping_ is set before the notify, so the wait predicate in run sees it. run then closes
    // the stream for up to 50 turns of loopWait before join returns, so destruction can take about
    // a second.
    stopping_ = true;
    wake_.notify_all();
    thread_.join();
}

void XmppClient::Worker::request(Request request) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    // The lock is released before the notify, so the woken thread can take mutex_ at once.
    wake_.notify_all();
}

std::vector<XmppEvent> XmppClient::Worker::take() {
    std::lock_guard lock(mutex_);
    std::vector<XmppEvent> out;
    // The swap hands over every queued event in order and leaves the queue empty.
    out.swap(events_);
    return out;
}

void XmppClient::Worker::emit(XmppEvent e) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(e));
}

// The thread: requests, then libstrophe's events for at most loopWait, then the deadline.
// On stopping, the stream is closed politely for at most about a second.
void XmppClient::Worker::run() {
    // The context is made and freed on this thread, so every libstrophe call stays on it.
    ctx_ = xmpp_ctx_new(nullptr, nullptr);
    while (!stopping_) {
        std::deque<Request> batch;
        {
            std::unique_lock lock(mutex_);
            // The thread idles on the condition variable only when it has no connection; with one,
            // xmpp_run_once does the waiting, so the mutex is never held during network waits.
            if (!conn_ && requests_.empty())
                wake_.wait_for(lock, loopWait, [this] { return stopping_ || !requests_.empty(); });
            batch.swap(requests_);
        }
        // Requests run outside the lock, so request() never waits behind libstrophe.
        for (const Request& r : batch) handle(r);
        if (!conn_) continue;
        xmpp_run_once(ctx_, loopWait.count());
        // These flags only ever turn on for a connection. onConnection later uses them to tell a
        // TCP connect that never happened from a server that closed the stream after TLS.
        if (conn_ && xmpp_conn_is_connected(conn_)) reachedServer_ = true;
        if (conn_ && xmpp_conn_is_secured(conn_)) secured_ = true;
        // The registering raw connection has closed after creating the account, so a client
        // connection now signs in with the same account. deadline_ is not reset here, so the first
        // limit covers both steps.
        if (registered_ && disconnected_) {
            dropConnection();
            startConnection(false);
        } else if (phase_ == Phase::Done) {
            // A callback set Done; the connection is released here, after xmpp_run_once has
            // returned.
            dropConnection();
        } else if ((phase_ == Phase::Registering || phase_ == Phase::SigningIn) &&
                   std::chrono::steady_clock::now() > deadline_) {
            fail(XmppFailure::NoAnswer, "not signed in within the time allowed");
        }
    }
    if (conn_ && !disconnected_) {
        // Closing makes onConnection emit Closed instead of a failure when the disconnect
        // completes.
        phase_ = Phase::Closing;
        xmpp_disconnect(conn_);
        for (int i = 0; i < 50 && !disconnected_; ++i) xmpp_run_once(ctx_, loopWait.count());
    }
    dropConnection();
    xmpp_ctx_free(ctx_);
}

void XmppClient::Worker::handle(const Request& r) {
    using Kind = Request::Kind;
    switch (r.kind) {
    case Kind::Guest:
    case Kind::SignIn:
    case Kind::Register:
        // A sign-in that arrives while another is under way or online is dropped without an event.
        if (phase_ != Phase::None && phase_ != Phase::Done) return;  // one sign-in at a time
        guest_ = r.kind == Kind::Guest;
        account_ = r.first;
        password_ = r.second;
        registered_ = false;
        // Releases any Done connection left from before, which also clears rooms_.
        dropConnection();
        deadline_ =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.signInTimeoutMs);
        startConnection(r.kind == Kind::Register);
        return;
    case Kind::Join:
        if (phase_ != Phase::Online) {
            emit(event(XmppEvent::Kind::JoinRefused, r.first, r.second, "not signed in"));
            return;
        }
        // The stored nick lets Leave address the same occupant, room/nick; joining the same room
        // again replaces it.
        rooms_[r.first] = r.second;
        sendPresence(r.first + "/" + r.second, true);
        return;
    case Kind::Leave: {
        auto found = rooms_.find(r.first);
        if (phase_ == Phase::Online && found != rooms_.end())
            sendPresence(r.first + "/" + found->second, false);
        return;
    }
    case Kind::Send:
        // Outside Online a payload is dropped without an event.
        if (phase_ == Phase::Online) sendPayload(r.first, r.second);
        return;
    case Kind::Close:
        // With a live connection, Closed comes later from onConnection; without one it is emitted
        // at once.
        if (conn_ && !disconnected_) {
            phase_ = Phase::Closing;
            xmpp_disconnect(conn_);
        } else {
            phase_ = Phase::Done;
            emit(event(XmppEvent::Kind::Closed));
        }
        return;
    }
}

// A new connection: raw (for registering, which happens before any sign-in) or a client's.
void XmppClient::Worker::startConnection(bool registering) {
    conn_ = xmpp_conn_new(ctx_);
    {
        std::lock_guard lock(registryMutex);
        // Each worker has its own ctx_, so workers never overwrite each other's entry.
        registry[ctx_] = this;
    }
    // The flags are reset, so an earlier attempt cannot decide how this connection's failure is
    // reported.
    disconnected_ = false;
    certificateRefused_ = false;
    reachedServer_ = false;
    secured_ = false;
    // The client connection will not go on without TLS. The raw registration path does STARTTLS
    // itself in onFeatures.
    xmpp_conn_set_flags(conn_, XMPP_CONN_FLAG_MANDATORY_TLS);
    xmpp_conn_set_certfail_handler(conn_, certificateHandler);
    xmpp_conn_set_sockopt_callback(conn_, xmpp_sockopt_cb_keepalive);
    const bool withAccount = !guest_;
    const std::string jid =
        withAccount && !registering ? account_ + "@" + settings_.domain : settings_.domain;
    xmpp_conn_set_jid(conn_, jid.c_str());
    if (withAccount && !registering) xmpp_conn_set_pass(conn_, password_.c_str());
    // Message, presence and ping handlers are added on every connection, including the registering
    // one.
    xmpp_handler_add(conn_, forward<&Worker::onMessage>, nullptr, "message", nullptr, this);
    xmpp_handler_add(conn_, forward<&Worker::onPresence>, nullptr, "presence", nullptr, this);
    xmpp_handler_add(conn_, forward<&Worker::onPing>, "urn:xmpp:ping", "iq", "get", this);
    const char* host = settings_.host.c_str();
    int started;
    if (registering) {
        phase_ = Phase::Registering;
        // A raw connection gets no stream negotiation from libstrophe, so onFeatures drives TLS
        // and the registration request.
        xmpp_handler_add(conn_, forward<&Worker::onFeatures>, XMPP_NS_STREAMS, "features", nullptr,
                         this);
        started = xmpp_connect_raw(conn_, host, settings_.port, connectionHandler, this);
    } else {
        phase_ = Phase::SigningIn;
        started = xmpp_connect_client(conn_, host, settings_.port, connectionHandler, this);
    }
    // fail sets Done, so run releases this connection on its next pass.
    if (started != XMPP_EOK) fail(XmppFailure::CannotConnect, "could not start connecting");
}

void XmppClient::Worker::dropConnection() {
    // Without a connection this does nothing.
    if (!conn_) return;
    {
        std::lock_guard lock(registryMutex);
        // The entry goes before the release, so a certificate callback for this context finds no
        // worker once the connection is gone.
        registry.erase(ctx_);
    }
    xmpp_conn_release(conn_);
    conn_ = nullptr;
    rooms_.clear();
}

void XmppClient::Worker::fail(XmppFailure failure, std::string detail) {
    // The first failure wins: anything reported during teardown is ignored once the phase is Done.
    // One Failed event goes out, and run releases the connection later.
    if (phase_ == Phase::Done) return;
    phase_ = Phase::Done;
    XmppEvent e = event(XmppEvent::Kind::Failed);
    e.failure = failure;
    e.text = std::move(detail);
    emit(std::move(e));
    if (conn_ && !disconnected_) xmpp_disconnect(conn_);
}

// The pinned file is read again on every check. The server's PEM, with its whitespace removed,
// must appear somewhere in the file's compacted text, so a file with several certificates matches
// any one of them. An empty path, an unreadable file or an empty PEM refuse, and the refusal is
// marked for onConnection.
bool XmppClient::Worker::acceptsCertificate(const std::string& pem) {
    bool pinned = false;
    if (!settings_.pinnedCertificate.empty()) {
        std::ifstream in(settings_.pinnedCertificate);
        std::stringstream text;
        text << in.rdbuf();
        const std::string leaf = compact(pem);
        pinned = in && !leaf.empty() && compact(text.str()).find(leaf) != std::string::npos;
    }
    if (!pinned) certificateRefused_ = true;
    return pinned;
}

void XmppClient::Worker::onConnection(int what, int error, const void* streamErrorPtr) {
    const auto* streamError = static_cast<const xmpp_stream_error_t*>(streamErrorPtr);
    if (what == XMPP_CONN_RAW_CONNECT) {
        // On a raw connection only TCP is up; the stream is opened here.
        xmpp_conn_open_stream_default(conn_);
        return;
    }
    // A raw connection reports its opened stream as connected too: not signed in yet.
    if (what == XMPP_CONN_CONNECT && phase_ == Phase::Registering) return;
    if (what == XMPP_CONN_CONNECT) {
        phase_ = Phase::Online;
        // The bound JID includes the resource the server assigned; if there is none, the text is
        // empty.
        const char* jid = xmpp_conn_get_bound_jid(conn_);
        emit(event(XmppEvent::Kind::SignedIn, {}, {}, jid ? jid : ""));
        return;
    }
    // Disconnected or failed to connect.
    const Phase was = phase_;
    // Set before any return, so run sees it; with registered_ that starts the sign-in.
    disconnected_ = true;
    if (was == Phase::Registering && registered_) return;  // on to signing in
    if (was == Phase::Closing || was == Phase::Done) {
        if (was == Phase::Closing) emit(event(XmppEvent::Kind::Closed));
        phase_ = Phase::Done;
        return;
    }
    // A refused certificate is checked first, because it also ends as a plain disconnect.
    if (certificateRefused_)
        return fail(XmppFailure::UntrustedCertificate, "the server's certificate is not trusted");
    if (streamError) {
        std::string detail = "stream error";
        if (streamError->stanza) {
            // Here the last non-text child names the error, so <conflict/><text>Replaced</text>
            // with text "Replaced" gives "conflict: Replaced".
            for (xmpp_stanza_t* c = xmpp_stanza_get_children(streamError->stanza); c;
                 c = xmpp_stanza_get_next(c)) {
                const char* name = xmpp_stanza_get_name(c);
                if (name && std::strcmp(name, "text") != 0) detail = name;
            }
        }
        if (streamError->text) detail += std::string(": ") + streamError->text;
        return fail(XmppFailure::StreamClosed, detail);
    }
    // A break after sign-in is reported as a lost connection whatever the error code.
    if (was == Phase::Online) return fail(XmppFailure::ConnectionLost, "the connection broke");
    // Either the connect failed or TCP never came up; a nonzero error supplies the system's text
    // for that errno.
    if (what == XMPP_CONN_FAIL || !reachedServer_) {
        return fail(XmppFailure::CannotConnect,
                    error ? std::strerror(error) : "the connection was not made");
    }
    // TCP came up but the stream closed before TLS was set up.
    if (!secured_) return fail(XmppFailure::StreamClosed, "closed before the stream was secured");
    // The stream was secured and then closed without a stream error: libstrophe gave up on
    // the credentials (or guests) the server refused.
    fail(was == Phase::Registering ? XmppFailure::RegistrationRefused : XmppFailure::SignInRefused,
         was == Phase::Registering ? "the server closed the connection while registering"
                                   : "the server refused the sign-in");
}

// Registration: STARTTLS first (the password never goes in the clear), then the request.
int XmppClient::Worker::onFeatures(xmpp_stanza_t* features) {
    // The first features arrive unsecured and must offer STARTTLS; returning 1 keeps this handler
    // for the features that follow the TLS restart. Those carry the register feature, and
    // returning 0 then removes the handler.
    if (!xmpp_conn_is_secured(conn_)) {
        if (!xmpp_stanza_get_child_by_name_and_ns(features, "starttls", XMPP_NS_TLS)) {
            fail(XmppFailure::RegistrationRefused, "the server does not offer TLS");
            return 0;
        }
        // Matches any element in the TLS namespace: <proceed/> or <failure/>.
        xmpp_handler_add(conn_, forward<&Worker::onTlsAnswer>, XMPP_NS_TLS, nullptr, nullptr, this);
        xmpp_send_raw_string(conn_, "<starttls xmlns='%s'/>", XMPP_NS_TLS);
        return 1;
    }
    if (!xmpp_stanza_get_child_by_name_and_ns(features, "register", registerFeatureNs)) {
        fail(XmppFailure::RegistrationRefused, "the server does not offer registration");
        return 0;
    }
    // The fixed id "register1" ties the server's answer to onRegisterAnswer.
    xmpp_stanza_t* iq = xmpp_iq_new(ctx_, "set", "register1");
    xmpp_stanza_t* query = xmpp_stanza_new(ctx_);
    xmpp_stanza_set_name(query, "query");
    xmpp_stanza_set_ns(query, XMPP_NS_REGISTER);
    // Builds <query><username>account</username><password>password</password></query> in the
    // register namespace.
    for (const auto& [name, value] : {std::pair{"username", &account_}, {"password", &password_}}) {
        xmpp_stanza_t* field = xmpp_stanza_new(ctx_);
        xmpp_stanza_set_name(field, name);
        xmpp_stanza_t* text = xmpp_stanza_new(ctx_);
        xmpp_stanza_set_text(text, value->c_str());
        // With cloning off, each child is owned by its parent, so releasing iq below frees the
        // whole tree.
        xmpp_stanza_add_child_ex(field, text, 0);
        xmpp_stanza_add_child_ex(query, field, 0);
    }
    xmpp_stanza_add_child_ex(iq, query, 0);
    xmpp_id_handler_add(conn_, forward<&Worker::onRegisterAnswer>, "register1", this);
    xmpp_send(conn_, iq);
    xmpp_stanza_release(iq);
    return 0;
}

int XmppClient::Worker::onTlsAnswer(xmpp_stanza_t* stanza) {
    const char* name = xmpp_stanza_get_name(stanza);
    // After <proceed/> the handshake runs and a new stream opens on the secured socket. Its
    // features come back to onFeatures, which now finds the connection secured.
    if (name && std::strcmp(name, "proceed") == 0 && xmpp_conn_tls_start(conn_) == XMPP_EOK) {
        xmpp_conn_open_stream_default(conn_);
    } else {
        // A handshake that failed on the pin is reported as an untrusted certificate.
        fail(certificateRefused_ ? XmppFailure::UntrustedCertificate : XmppFailure::StreamClosed,
             certificateRefused_ ? "the server's certificate is not trusted" : "TLS failed");
    }
    return 0;
}

int XmppClient::Worker::onRegisterAnswer(xmpp_stanza_t* stanza) {
    const char* type = xmpp_stanza_get_type(stanza);
    // On success, Registered carries the full JID, for example "a@d", and the stream closes.
    // onConnection then returns quietly, and run's registered_ check starts the sign-in.
    if (type && std::strcmp(type, "result") == 0) {
        registered_ = true;
        emit(event(XmppEvent::Kind::Registered, {}, {}, account_ + "@" + settings_.domain));
        xmpp_disconnect(conn_);
        return 0;
    }
    const std::string condition = errorCondition(stanza);
    // For example, "conflict" gives NameTaken and "resource-constraint" gives
    // TooManyRegistrations. Any other condition is passed on as the detail, or "refused" when
    // there is none.
    if (condition == "conflict")
        fail(XmppFailure::NameTaken, condition);
    else if (condition == "resource-constraint")
        fail(XmppFailure::TooManyRegistrations, condition);
    else
        fail(XmppFailure::RegistrationRefused, condition.empty() ? "refused" : condition);
    return 0;
}

// Each failure has fixed text; any other value gives "unknown failure".
const char* describe(XmppFailure failure) {
    switch (failure) {
    case XmppFailure::None: return "no failure";
    case XmppFailure::CannotConnect: return "nobody answered at that address";
    case XmppFailure::NoAnswer: return "the server did not answer in time";
    case XmppFailure::UntrustedCertificate: return "the server's certificate is not trusted";
    case XmppFailure::SignInRefused: return "the server refused the sign-in";
    case XmppFailure::NameTaken: return "that account name is taken";
    case XmppFailure::RegistrationRefused: return "the server refused the registration";
    case XmppFailure::TooManyRegistrations: return "too many registrations from this address";
    case XmppFailure::StreamClosed: return "the server closed the connection";
    case XmppFailure::ConnectionLost: return "the connection was lost";
    }
    return "unknown failure";
}

}  // namespace platform
