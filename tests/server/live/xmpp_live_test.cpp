// The XMPP client against a real ejabberd of ours: tests/server/xmpp_live.sh starts one with
// scripts/server.sh on free loopback ports, passes its folder in KOLVARO_SERVER_DIR, and stops
// it afterwards. Every wait polls like a frame loop, at most a bounded number of frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "net/online/payload.h"
#include "platform/xmpp/xmpp_client.h"

namespace {

using platform::XmppClient;
using platform::XmppEvent;
using platform::XmppFailure;
using platform::XmppSettings;
using platform::XmppState;
using Kind = XmppEvent::Kind;

// The server's address file, key=value lines.
std::map<std::string, std::string> serverInfo() {
    // Returns an empty map when KOLVARO_SERVER_DIR is unset or server.env cannot be opened, which
    // SetUp then reports. Lines without '=' are skipped, a repeated key keeps its last value, and
    // only the first '=' splits, so a value may itself hold '='.
    std::map<std::string, std::string> info;
    const char* dir = std::getenv("KOLVARO_SERVER_DIR");
    if (!dir) return info;
    std::ifstream in(std::string(dir) + "/server.env");
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) info[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return info;
}

// Every test reads the server's address in SetUp and builds clients from settings(). Events reach
// the per-client log in `events` only through pollUntil, so find and the tests' lookups see only
// what an earlier pollUntil collected.
class LiveServer : public ::testing::Test {
protected:
    void SetUp() override {
        info = serverInfo();
        // operator[] inserts an empty entry for a missing key, so a missing port fails here before
        // std::stoi in settings() would throw on it.
        ASSERT_FALSE(info["port"].empty()) << "run through tests/server/xmpp_live.sh";
    }
    XmppSettings settings(bool pinned = true) {
        XmppSettings s;
        s.host = info["host"];
        s.port = static_cast<std::uint16_t>(std::stoi(info["port"]));
        s.domain = info["domain"];
        // With pinned false the certificate is left empty, which
        // TheLocalCertificateIsTrustedOnlyWhenPinned expects to fail as untrusted.
        s.pinnedCertificate = pinned ? info["certificate"] : "";
        s.payloadNamespace = std::string(online::payloadNamespace);
        s.signInTimeoutMs = 10000;
        return s;
    }
    // Polls every client once a frame until `done` holds, at most 1500 frames of 10 ms.
    bool pollUntil(std::vector<XmppClient*> clients, const std::function<bool()>& done) {
        // 1500 frames of 10 ms give at most about 15 s, more than the 10000 ms sign-in timeout set
        // above.
        for (int frame = 0; frame < 1500; ++frame) {
            for (std::size_t i = 0; i < clients.size(); ++i)
                for (XmppEvent& e : clients[i]->poll()) events[clients[i]].push_back(std::move(e));
            // The condition is checked only after a poll round, so even a condition that already
            // holds costs one poll of every client.
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Returns the first matching event. The pointer is into a vector that later polls grow, so it
    // must be used before the next pollUntil.
    const XmppEvent* find(XmppClient* c, Kind kind) {
        for (const XmppEvent& e : events[c])
            if (e.kind == kind) return &e;
        return nullptr;
    }
    std::string lobby() { return info["lobby"]; }

    std::map<std::string, std::string> info;
    std::map<XmppClient*, std::vector<XmppEvent>> events;
};

// Signs a guest in and into the lobby as `nick`.
#define GUEST_IN_LOBBY(client, nick)                                                            \
    client.signInAsGuest();                                                                     \
    ASSERT_TRUE(pollUntil({&client}, [&] { return client.state() != XmppState::Connecting; })); \
    ASSERT_EQ(client.state(), XmppState::Online) << client.failureDetail();                     \
    client.join(lobby(), nick);                                                                 \
    ASSERT_TRUE(pollUntil({&client}, [&] { return find(&client, Kind::Joined); }))

TEST_F(LiveServer, TwoGuestsInTheLobbyEachReceiveTheOthersPayloadExactly) {
    XmppClient alice(settings()), bob(settings());
    GUEST_IN_LOBBY(alice, "alice");
    GUEST_IN_LOBBY(bob, "bob");
    const online::Payload fromAlice = online::Chat{"よろしくお願いします <&>"};
    const online::Payload fromBob = online::Action{ActionCode(moveCode(0, 4, 6, 4, 5)), 59000};
    alice.send(lobby(), online::writePayload(fromAlice).xml);
    bob.send(lobby(), online::writePayload(fromBob).xml);

    // Matches only payloads from `nick` that are not this client's own echo.
    auto received = [&](XmppClient* c, const char* nick) -> const XmppEvent* {
        for (const XmppEvent& e : events[c])
            if (e.kind == Kind::Payload && !e.fromSelf && e.nick == nick) return &e;
        return nullptr;
    };
    // Both clients are polled, so each keeps receiving while it waits for the other.
    ASSERT_TRUE(pollUntil({&alice, &bob},
                          [&] { return received(&alice, "bob") && received(&bob, "alice"); }));
    // Each row holds the receiving client, the sender's nick and the payload that sender wrote.
    for (auto [to, from, sent] :
         {std::tuple{&alice, "bob", fromBob}, std::tuple{&bob, "alice", fromAlice}}) {
        SCOPED_TRACE(from);
        // Not null: the pollUntil above only returns true once both lookups succeed.
        const XmppEvent* e = received(to, from);
        EXPECT_EQ(e->room, lobby());
        online::PayloadRead read = online::readPayload(e->text);
        ASSERT_TRUE(read.payload) << read.reason << " in " << e->text;
        // The decoded payload must equal what was sent, so the Japanese text and the escaped '<&>'
        // come back unchanged.
        EXPECT_TRUE(*read.payload == sent);
    }
    // Each saw the other come in, and its own message only as its own echo.
    EXPECT_TRUE(find(&alice, Kind::OccupantIn));
    // A payload under bob's own nick in bob's log can only be his echo, so it must carry fromSelf.
    for (const XmppEvent& e : events[&bob])
        if (e.kind == Kind::Payload && e.nick == "bob") {
            EXPECT_TRUE(e.fromSelf);
        }
}

TEST_F(LiveServer, ANicknameTakenInTheRoomIsRefused) {
    XmppClient first(settings()), second(settings());
    GUEST_IN_LOBBY(first, "same");
    second.signInAsGuest();
    // Waits for Online itself, so a failed sign-in runs the full 1500 frames before the assertion
    // fails.
    ASSERT_TRUE(pollUntil({&second}, [&] { return second.state() == XmppState::Online; }));
    second.join(lobby(), "same");
    // The first client is polled too, so its connection stays serviced while the second one's join
    // is refused.
    ASSERT_TRUE(pollUntil({&first, &second}, [&] { return find(&second, Kind::JoinRefused); }));
    EXPECT_EQ(find(&second, Kind::JoinRefused)->text, "conflict");
    EXPECT_FALSE(find(&second, Kind::Joined));
}

TEST_F(LiveServer, AnAccountIsRegisteredAndSignsInWithItsPasswordOnly) {
    const std::string account = "player-one";
    const std::string password = "Correct-Horse-Battery-Staple-42";
    XmppClient newcomer(settings());
    newcomer.registerAndSignIn(account, password);
    ASSERT_TRUE(pollUntil({&newcomer}, [&] { return newcomer.state() != XmppState::Connecting; }));
    ASSERT_EQ(newcomer.state(), XmppState::Online) << newcomer.failureDetail();
    ASSERT_TRUE(find(&newcomer, Kind::Registered));
    // rfind at position 0 is a prefix test: the signed-in address must begin
    // "player-one@<domain>/".
    EXPECT_EQ(find(&newcomer, Kind::SignedIn)->text.rfind(account + "@" + info["domain"] + "/", 0),
              0u);
    // Closed is awaited before the same account signs in again in the cases below.
    newcomer.close();
    ASSERT_TRUE(pollUntil({&newcomer}, [&] { return newcomer.state() == XmppState::Closed; }));

    const struct {
        const char* password;
        XmppState state;
    } cases[] = {{"wrong-password-entirely", XmppState::Failed},
                 {password.c_str(), XmppState::Online}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        XmppClient returning(settings());
        returning.signIn(account, c.password);
        ASSERT_TRUE(
            pollUntil({&returning}, [&] { return returning.state() != XmppState::Connecting; }));
        EXPECT_EQ(returning.state(), c.state) << returning.failureDetail();
        // The failure reason is checked only for the refused password.
        if (c.state == XmppState::Failed) {
            EXPECT_EQ(returning.failure(), XmppFailure::SignInRefused);
        }
    }
}

TEST_F(LiveServer, AStanzaOverTheServersLimitEndsTheConnection) {
    XmppClient client(settings());
    GUEST_IN_LOBBY(client, "talker");
    // Well-formed and in our namespace, but far past the 16 kB a client's stanza may have (the
    // codec would refuse it too; this goes round it on purpose).
    client.send(lobby(), "<play xmlns='urn:kolvaro:play:1'><chat>" + std::string(20000, 'a') +
                             "</chat></play>");
    ASSERT_TRUE(pollUntil({&client}, [&] { return client.state() == XmppState::Failed; }));
    EXPECT_EQ(client.failure(), XmppFailure::StreamClosed);
    // The server's stream error must be carried in failureDetail as "policy-violation".
    EXPECT_NE(client.failureDetail().find("policy-violation"), std::string::npos)
        << client.failureDetail();
}

TEST_F(LiveServer, TheLocalCertificateIsTrustedOnlyWhenPinned) {
    XmppClient client(settings(false));
    client.signInAsGuest();
    ASSERT_TRUE(pollUntil({&client}, [&] { return client.state() != XmppState::Connecting; }));
    EXPECT_EQ(client.state(), XmppState::Failed);
    EXPECT_EQ(client.failure(), XmppFailure::UntrustedCertificate) << client.failureDetail();
}

}  // namespace
