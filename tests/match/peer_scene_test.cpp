// The match scene with a connection: the turned view and notices of the player who moves
// second, the poll of the peer while it is to move, the setup received from the peer, and the
// link closed by the return to the title. The link here is a scripted stand-in.

#include <gtest/gtest.h>

#include <deque>

#include "match_scene_support.h"
#include "tests/support/piece_view.h"

using namespace matchtest;

namespace {

class ScriptedLink : public PeerLink {
public:
    void send(ActionCode code) override { sent.push_back(code); }
    int poll(PeerSink& match) override {
        ++polls;
        if (incoming.empty()) return 0;
        const ActionCode code = incoming.front();
        incoming.pop_front();
        EXPECT_FALSE(match.takeFromPeer(code)) << code;
        return code == EndOfSetupCode ? 1 : 0;
    }
    void close(PeerSink&) override { ++closes; }

    std::deque<ActionCode> incoming;
    std::vector<ActionCode> sent;
    int polls = 0;
    int closes = 0;
};

constexpr int connection = 7;

Formation duel() {
    Formation f;
    f.put(4, 8, 307, 1).put(4, 6, 303, 1).put(4, 0, 307, 0).put(0, 2, 303, 0);
    return f;
}

}  // namespace

class MatchPeer : public matchtest::MatchSceneTest {};

TEST_F(MatchPeer, SecondPlayerSeesTurnedBoardNoticesAndPollsThePeer) {
    auto owned = std::make_unique<ScriptedLink>();
    ScriptedLink& link = *owned;
    auto game = std::make_unique<MainGame>(settings, sounds, connection, duel().write("peer"), -1,
                                           std::move(owned));
    EXPECT_EQ(game->board.flipped, 1);
    EXPECT_EQ(game->connectNotice, 2);
    EXPECT_FALSE(game->match().isLocal(FirstSide));
    EXPECT_TRUE(game->match().isLocal(SecondSide));
    ASSERT_FALSE(link.sent.empty()) << "the waiting PC passes its setup on";
    EXPECT_EQ(link.sent.back(), EndOfSetupCode);

    SceneDriver d(std::move(game));
    SceneDriver::answer(400, 312);
    SceneDriver::answer(400, 312);
    EXPECT_EQ(d.frame(400, 594), 2 * 10) << "two notices on the first draw, ten pictures each";
    EXPECT_EQ(d.game().connectNotice, 0);
    EXPECT_EQ(d.frame(400, 594), 0);
    EXPECT_EQ(link.polls, 2) << "one poll per frame while the peer is to move";

    // The local player cannot hold during the peer's turn.
    d.warmUp();
    d.click(centreX(0, true), centreY(2, true));
    EXPECT_FALSE(d.board().holding());

    // The peer's rook moves; then it is our turn and the polling stops.
    link.incoming.push_back(moveCode(0, 4, 6, 0, 6));
    d.idle(1);
    EXPECT_EQ(d.board().turn(), 0);
    ASSERT_NE(PieceView(d.board().at(0, 6)), nullptr);
    const int pollsBefore = link.polls;
    d.idle(3);
    EXPECT_EQ(link.polls, pollsBefore);
    d.click(centreX(0, true), centreY(2, true));
    EXPECT_TRUE(d.board().selectedX == 0 && d.board().selectedY == 2);
}

TEST_F(MatchPeer, SetupComesFromThePeer) {
    auto owned = std::make_unique<ScriptedLink>();
    ScriptedLink& link = *owned;
    link.incoming = {placeCode(307, 1, 4, 8), placeCode(307, 0, 4, 0), setHandCountCode(0, 5, 1),
                     EndOfSetupCode, moveCode(0, 4, 8, 4, 7)};
    MainGame game(settings, sounds, -1, "", connection, std::move(owned));
    EXPECT_TRUE(game.waitingForSetup()) << "the setup comes a code per frame";
    for (int frame = 0; frame < 10 && game.waitingForSetup(); ++frame) game.update();
    EXPECT_FALSE(game.waitingForSetup());
    EXPECT_EQ(game.board.flipped, 0);
    EXPECT_EQ(game.connectNotice, 1);
    ASSERT_NE(PieceView(game.board.at(4, 8)), nullptr);
    EXPECT_EQ(PieceView(game.board.at(4, 0))->side, 0);
    EXPECT_EQ(game.board.handFirst.count(0), 5);
    EXPECT_EQ(link.incoming.size(), 1u) << "nothing past the end marker is taken during setup";
    EXPECT_TRUE(game.board.pos.canBeDecided()) << "both kings were placed";
}

TEST_F(MatchPeer, SetupWaitEndsWhenTheLinkGivesUp) {
    class SilentLink : public ScriptedLink {
    public:
        int poll(PeerSink& match) override {
            if (++polls == 5) match.peerEnded("通信が切断されました");
            return 0;
        }
    };
    auto owned = std::make_unique<SilentLink>();
    SilentLink& link = *owned;
    SceneDriver d(
        std::make_unique<MainGame>(settings, sounds, -1, "", connection, std::move(owned)));
    for (int frame = 0; frame < 4; ++frame) EXPECT_EQ(d.frame(400, 594), 0);
    SceneDriver::answer(400, 312);
    EXPECT_EQ(d.frame(400, 594), 10) << "the link's notice";
    EXPECT_TRUE(d.game().finished);
    EXPECT_EQ(link.polls, 5);
    EXPECT_EQ(d.game().match().seatOf(SecondSide), Seat::Here);
    EXPECT_EQ(d.game().request.route, Route::OnlineLobby) << "back to the lobby to try again";
}

TEST_F(MatchPeer, ReturnToTitleClosesTheLink) {
    auto owned = std::make_unique<ScriptedLink>();
    ScriptedLink& link = *owned;
    SceneDriver d(std::make_unique<MainGame>(settings, sounds, -1, duel().write("peertitle"),
                                             connection, std::move(owned)));
    SceneDriver::answer(400, 312);
    SceneDriver::answer(400, 312);
    d.frame(400, 594);
    d.warmUp();
    SceneDriver::answer(400, 268);
    d.frame(744, 564, platform::MouseLeft);
    ASSERT_TRUE(d.game().finished);
    EXPECT_EQ(d.game().request.route, Route::Title);
    EXPECT_EQ(link.closes, 1);
    EXPECT_EQ(d.game().match().seatOf(FirstSide), Seat::Here);
    EXPECT_EQ(d.game().match().seatOf(SecondSide), Seat::Here);
}

TEST_F(MatchPeer, PeerWaitsUntilTheKingWarningWasShown) {
    // The first player plays at the other PC and has no king: the board can never be decided.
    // A move that arrives at once must not be judged as a victory before the warning.
    Formation f;
    f.put(4, 6, 303, 1).put(4, 0, 307, 0);
    auto owned = std::make_unique<ScriptedLink>();
    ScriptedLink& link = *owned;
    link.incoming.push_back(moveCode(0, 4, 6, 4, 3));
    SceneDriver d(std::make_unique<MainGame>(settings, sounds, connection, f.write("peerwarning"),
                                             -1, std::move(owned)));
    for (int i = 0; i < 3; ++i) SceneDriver::answer(400, 312);  // the warning, then both notices
    EXPECT_EQ(d.frame(400, 594), 3 * 10);
    EXPECT_EQ(link.polls, 0) << "no code taken before the warning";
    EXPECT_EQ(d.board().kingWarningShown, 1);
    EXPECT_EQ(d.frame(400, 594), 0);
    EXPECT_EQ(link.polls, 1);
    ASSERT_NE(PieceView(d.board().at(4, 3)), nullptr);
    EXPECT_EQ(d.board().pos.running, 1);
    EXPECT_EQ(d.game().hooks.lastNotice, "");
}

// The second player's chess king is walled in by its own stones and nothing is in either hand:
// once the first player's pawn steps, the second player has no legal action. Both PCs end the
// match there as a draw by standstill with the same notice, from the codes they already
// exchange: the first player's PC sends its action and nothing more, the second player's PC
// sends nothing at all after the setup.
TEST_F(MatchPeer, AStandstillEndsTheMatchAlikeOnBothPcsWithNothingMoreSent) {
    Formation f;
    f.put(0, 0, 307, 0).put(1, 0, 100, 0).put(0, 1, 100, 0).put(1, 1, 100, 0);
    f.put(8, 8, 407, 1).put(6, 6, 400, 1);
    const std::string file = f.write("peer-standstill");
    const ActionCode step = moveCode(0, 6, 6, 6, 5);
    const std::string notice = "後攻は指せる手がありません。膠着のため引き分けです";
    for (bool localFirst : {true, false}) {
        SCOPED_TRACE(localFirst ? "at the first player's PC" : "at the second player's PC");
        auto owned = std::make_unique<ScriptedLink>();
        ScriptedLink& link = *owned;
        SceneDriver d(std::make_unique<MainGame>(settings, sounds, localFirst ? -1 : connection,
                                                 file, localFirst ? connection : -1,
                                                 std::move(owned)));
        SceneDriver::answer(400, 312);
        SceneDriver::answer(400, 312);
        EXPECT_EQ(d.frame(400, 594), 2 * 10) << "the connection notices";
        d.warmUp();
        const std::size_t sentBefore = link.sent.size();
        if (localFirst) {
            d.click(centreX(6), centreY(6));
            SceneDriver::answer(400, 312);
            EXPECT_EQ(d.click(centreX(6), centreY(5)), 10) << "the standstill notice";
        } else {
            link.incoming.push_back(step);
            SceneDriver::answer(400, 312);
            EXPECT_EQ(d.frame(400, 594), 10) << "the standstill notice";
        }
        d.idle(5);
        EXPECT_EQ(d.game().hooks.lastNotice, notice);
        EXPECT_TRUE(d.board().pos.standsStill());
        EXPECT_EQ(link.sent.size(), sentBefore + (localFirst ? 1 : 0));
        if (localFirst) {
            EXPECT_EQ(link.sent.back(), step);
        }
        EXPECT_EQ(d.game().barText(), "対局終了 — 膠着で引き分け（1手）");
    }
}
