// The worker's part in multi-user chat rooms: joining, leaving, who is in, and our payload in
// room messages. Runs on the worker thread only.
#include <strophe.h>

#include <cstring>

#include "platform/xmpp/xmpp_worker.h"

namespace platform {
namespace {

// The first goes on our join presence, the second is read from incoming presence, the third
// carries the instant-room configuration.
constexpr const char* mucNs = "http://jabber.org/protocol/muc";
constexpr const char* mucUserNs = "http://jabber.org/protocol/muc#user";
constexpr const char* mucOwnerNs = "http://jabber.org/protocol/muc#owner";

// A room occupant's address split at the first slash: the room and the nickname.
std::pair<std::string, std::string> splitOccupant(const char* from) {
    // A null sender gives an empty room. "lobby@rooms/ann" gives ("lobby@rooms", "ann"),
    // "lobby@rooms" gives an empty nick, and "r/a/b" gives ("r", "a/b").
    std::string text = from ? from : "";
    const auto slash = text.find('/');
    if (slash == std::string::npos) return {text, {}};
    return {text.substr(0, slash), text.substr(slash + 1)};
}

// True when the MUC user element carries a status code (110: this is us; 201: room created).
bool hasStatus(xmpp_stanza_t* x, const char* code) {
    // Only direct children named status whose code attribute matches exactly count; a presence
    // without the MUC user element gives false.
    if (!x) return false;
    for (xmpp_stanza_t* c = xmpp_stanza_get_children(x); c; c = xmpp_stanza_get_next(c)) {
        const char* name = xmpp_stanza_get_name(c);
        const char* value = xmpp_stanza_get_attribute(c, "code");
        if (name && value && std::strcmp(name, "status") == 0 && std::strcmp(value, code) == 0)
            return true;
    }
    return false;
}

xmpp_stanza_t* element(xmpp_ctx_t* ctx, const char* name, const char* ns) {
    xmpp_stanza_t* e = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(e, name);
    if (ns) xmpp_stanza_set_ns(e, ns);
    return e;
}

}  // namespace

// Every path returns 1, which keeps this libstrophe handler installed for the next stanza.
int XmppClient::Worker::onMessage(xmpp_stanza_t* stanza) {
    const char* type = xmpp_stanza_get_type(stanza);
    if (!type || std::strcmp(type, "groupchat") != 0) return 1;
    auto [room, nick] = splitOccupant(xmpp_stanza_get_from(stanza));
    auto joined = rooms_.find(room);
    // rooms_ maps each joined room to our nickname there; messages from other rooms, or from the
    // room itself with no nick, are dropped.
    if (joined == rooms_.end() || nick.empty()) return 1;
    xmpp_stanza_t* payload =
        xmpp_stanza_get_child_by_ns(stanza, settings_.payloadNamespace.c_str());
    if (!payload) return 1;
    char* text = nullptr;
    size_t size = 0;
    // The payload is serialised into a buffer from libstrophe, which is copied into the event and
    // then freed with xmpp_free.
    if (xmpp_stanza_to_text(payload, &text, &size) != XMPP_EOK) return 1;
    XmppEvent e = event(XmppEvent::Kind::Payload, room, nick, std::string(text, size));
    // The server echoes our own room messages back to us, so the sender's nick is compared with
    // ours in that room.
    e.fromSelf = nick == joined->second;
    xmpp_free(ctx_, text);
    emit(std::move(e));
    return 1;
}

int XmppClient::Worker::onPresence(xmpp_stanza_t* stanza) {
    auto [room, nick] = splitOccupant(xmpp_stanza_get_from(stanza));
    auto joined = rooms_.find(room);
    if (joined == rooms_.end()) return 1;
    const char* typeText = xmpp_stanza_get_type(stanza);
    const std::string type = typeText ? typeText : "";
    xmpp_stanza_t* x = xmpp_stanza_get_child_by_name_and_ns(stanza, "x", mucUserNs);
    // Status 110 marks our own presence; matching our non-empty nickname also counts, for servers
    // that leave that status out.
    const bool self = hasStatus(x, "110") || (nick == joined->second && !nick.empty());
    // The refusal carries the nickname we asked for and the name of the error's first child (such
    // as "conflict"). Dropping the room makes later presence from it ignored.
    if (type == "error") {
        const char* why = nullptr;
        if (xmpp_stanza_t* error = xmpp_stanza_get_child_by_name(stanza, "error"))
            if (xmpp_stanza_t* condition = xmpp_stanza_get_children(error))
                why = xmpp_stanza_get_name(condition);
        emit(event(XmppEvent::Kind::JoinRefused, room, joined->second, why ? why : "refused"));
        rooms_.erase(joined);
        return 1;
    }
    // Someone leaving is reported for anyone; only our own leaving forgets the room.
    if (type == "unavailable") {
        emit(event(XmppEvent::Kind::OccupantOut, room, nick));
        if (self) rooms_.erase(joined);
        return 1;
    }
    // Any other typed presence is ignored; only plain available presence goes on.
    if (!type.empty()) return 1;
    if (self) {
        // Status 201 means we created the room, so it is unlocked before Joined is reported.
        if (hasStatus(x, "201")) configureInstantRoom(room);
        emit(event(XmppEvent::Kind::Joined, room, nick));
    } else {
        emit(event(XmppEvent::Kind::OccupantIn, room, nick));
    }
    return 1;
}

// Answers the server's keep-alive pings.
int XmppClient::Worker::onPing(xmpp_stanza_t* stanza) {
    // xmpp_stanza_reply addresses the answer back to the pinging server; the type result
    // acknowledges the ping.
    xmpp_stanza_t* reply = xmpp_stanza_reply(stanza);
    xmpp_stanza_set_type(reply, "result");
    xmpp_send(conn_, reply);
    xmpp_stanza_release(reply);
    return 1;
}

// Joining sends presence with the MUC element and a history limit of zero, so the room's past
// messages are not replayed; otherwise an unavailable presence leaves the room.
void XmppClient::Worker::sendPresence(const std::string& to, bool joining) {
    xmpp_stanza_t* presence = xmpp_presence_new(ctx_);
    xmpp_stanza_set_to(presence, to.c_str());
    if (joining) {
        xmpp_stanza_t* x = element(ctx_, "x", mucNs);
        xmpp_stanza_t* history = element(ctx_, "history", nullptr);
        xmpp_stanza_set_attribute(history, "maxstanzas", "0");
        // The 0 hands the child over without copying, so releasing the outer stanza frees the
        // whole tree.
        xmpp_stanza_add_child_ex(x, history, 0);
        xmpp_stanza_add_child_ex(presence, x, 0);
    } else {
        xmpp_stanza_set_type(presence, "unavailable");
    }
    xmpp_send(conn_, presence);
    xmpp_stanza_release(presence);
}

// A room we just created stays locked until its owner accepts the default configuration.
void XmppClient::Worker::configureInstantRoom(const std::string& room) {
    // An empty submitted data form accepts the room's default configuration.
    xmpp_stanza_t* iq = xmpp_iq_new(ctx_, "set", nullptr);
    xmpp_stanza_set_to(iq, room.c_str());
    xmpp_stanza_t* query = element(ctx_, "query", mucOwnerNs);
    xmpp_stanza_t* form = element(ctx_, "x", "jabber:x:data");
    xmpp_stanza_set_type(form, "submit");
    xmpp_stanza_add_child_ex(query, form, 0);
    xmpp_stanza_add_child_ex(iq, query, 0);
    xmpp_send(conn_, iq);
    xmpp_stanza_release(iq);
}

void XmppClient::Worker::sendPayload(const std::string& room, const std::string& xml) {
    // The XML is parsed into a stanza that must be an element in our payload namespace.
    xmpp_stanza_t* payload = xmpp_stanza_new_from_string(ctx_, xml.c_str());
    const char* ns = payload ? xmpp_stanza_get_ns(payload) : nullptr;
    // An embedded NUL is refused, because c_str() would let only the part before it be parsed. On
    // any refusal nothing is sent.
    if (!ns || settings_.payloadNamespace != ns || xml.find('\0') != std::string::npos) {
        if (payload) xmpp_stanza_release(payload);
        emit(event(XmppEvent::Kind::SendRefused, room, {},
                   "not a well-formed element in our namespace"));
        return;
    }
    // The payload goes to the bare room address as groupchat, so the room relays it to every
    // occupant.
    xmpp_stanza_t* message = xmpp_message_new(ctx_, "groupchat", room.c_str(), nullptr);
    xmpp_stanza_add_child_ex(message, payload, 0);
    xmpp_send(conn_, message);
    xmpp_stanza_release(message);
}

}  // namespace platform
