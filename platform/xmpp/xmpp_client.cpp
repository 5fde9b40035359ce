// The frame loop's side of an XMPP connection: requests go to the worker, events come back
// and keep the state a scene reads.
#include "platform/xmpp/xmpp_client.h"

#include "platform/xmpp/xmpp_worker.h"

namespace platform {

// The worker is built at once from the settings and owned by this client alone; every request
// below only queues work for it and returns without waiting.
XmppClient::XmppClient(XmppSettings settings)
    : worker_(std::make_unique<Worker>(std::move(settings))) {}

// Defaulted here rather than in the header because the unique_ptr must see the complete Worker
// type from xmpp_worker.h to delete it.
XmppClient::~XmppClient() = default;

void XmppClient::signInAsGuest() {
    // The state turns to Connecting at once, so a scene sees it on the same frame; a later poll()
    // replaces it with Online or Failed.
    state_ = XmppState::Connecting;
    worker_->request({Worker::Request::Kind::Guest, {}, {}});
}

void XmppClient::signIn(const std::string& account, const std::string& password) {
    state_ = XmppState::Connecting;
    worker_->request({Worker::Request::Kind::SignIn, account, password});
}

void XmppClient::registerAndSignIn(const std::string& account, const std::string& password) {
    state_ = XmppState::Connecting;
    worker_->request({Worker::Request::Kind::Register, account, password});
}

// Room requests leave the state alone; their outcome comes back from poll() as Joined or
// JoinRefused events.
void XmppClient::join(const std::string& room, const std::string& nick) {
    worker_->request({Worker::Request::Kind::Join, room, nick});
}

void XmppClient::leave(const std::string& room) {
    worker_->request({Worker::Request::Kind::Leave, room, {}});
}

void XmppClient::send(const std::string& room, const std::string& payloadXml) {
    worker_->request({Worker::Request::Kind::Send, room, payloadXml});
}

// The state stays as it was until poll() takes the Closed event.
void XmppClient::close() {
    worker_->request({Worker::Request::Kind::Close, {}, {}});
}

std::vector<XmppEvent> XmppClient::poll() {
    std::vector<XmppEvent> events = worker_->take();
    // Events are applied in order, so the last SignedIn, Failed or Closed in a batch decides the
    // state; all other kinds pass through untouched.
    for (const XmppEvent& e : events) {
        switch (e.kind) {
        case XmppEvent::Kind::SignedIn:
            state_ = XmppState::Online;
            failure_ = XmppFailure::None;
            failureDetail_.clear();
            break;
        case XmppEvent::Kind::Failed:
            state_ = XmppState::Failed;
            failure_ = e.failure;
            failureDetail_ = e.text;
            break;
        case XmppEvent::Kind::Closed: state_ = XmppState::Closed; break;
        default: break;
        }
    }
    // All events are returned, including those that changed the state, so a scene can react to
    // each one.
    return events;
}

}  // namespace platform
