// The match's connection to the other PC, over a real loopback connection inside this test:
// one end is our TcpPeerLink with a board, the other end is a raw connection through which the
// test plays the peer byte by byte.

#include <gtest/gtest.h>

#include <thread>

#include "match/core/action_channel.h"
#include "match/core/match.h"
#include "records/record.h"
#include "tests/support/piece_view.h"
#include "net/board_snapshot.h"
#include "net/peer_checks.h"
#include "net/tcp_peer_link.h"
#include "tests/net/loopback.h"

namespace {

using loopback::pumpUntil;

// A small position with both kings: ours (side 1) a chess king and rook, the peer's (side 0) a
// shogi king and a pawn one row before its promotion zone.
const std::vector<ActionCode> setupCodes = {
    placeCode(kinds::ChessKing, 1, 4, 8),
    placeCode(kinds::ChessRook, 1, 0, 8),
    placeCode(kinds::ShogiKing, 0, 4, 0),
    placeCode(kinds::ShogiPawn, 0, 8, 5),
    setHandCountCode(8, 2, 0),  // two shogi pawns in the peer's hand
};

// Our PC of an online match: its Match with the link, and the notices the link gave. `channel`
// speaks for the match in the words of a code's road: poll the peer, submit, the history.
struct OurPc {
    OurPc(platform::Connection connection, std::uint8_t peerSide, bool receivesSetup,
          TcpPeerLink::SetupLimits limits = {}, TcpPeerLink::Clock clock = {})
        : owned(std::make_unique<TcpPeerLink>(
              connection, receivesSetup,
              [this](const std::string& text) { notices.push_back(text); }, limits,
              std::move(clock))),
          link(*owned) {
        match.seat(peerSide ? FirstSide : SecondSide, Seat::Peer);
        match.connect(std::move(owned));
    }
    // The setup as the waiting PC has it, applied without the network.
    void setUpLocally() {
        GameRecord setup;
        setup.setup = setupCodes;
        setup.setup.push_back(EndOfSetupCode);
        ASSERT_TRUE(match.startFromRecord(setup, "", 0));
    }
    bool alone() const {
        return match.seatOf(FirstSide) == Seat::Here && match.seatOf(SecondSide) == Seat::Here;
    }

    struct Road {
        Match& match;
        // One poll of the peer: for the setup while it runs (1 when the marker came), else
        // while the peer is to move.
        int pollPeer() {
            if (!match.setupDone()) return match.pollSetup() == Match::SetupPoll::Complete ? 1 : 0;
            match.pollPeer(0);
            return 0;
        }
        std::optional<CodeError> submit(int type, int kind, int d3, int d2, int d1, int d0) {
            return match.submit(encodeCode(type, kind, d3, d2, d1, d0), 0);
        }
        SetupStatus loadSetup(const std::filesystem::path& file) {
            return match.startFromFile(file).status;
        }
        bool isLocal(int side) const { return match.isLocal(side ? FirstSide : SecondSide); }
        int historyNext() const { return match.history().historyNext(); }
        ActionCode lastRecorded() const { return match.history().lastRecorded(); }
    };

    std::unique_ptr<TcpPeerLink> owned;
    TcpPeerLink& link;  // owned by the match
    Match match;
    const Position& board = match.position();
    Road channel{match};
    std::vector<std::string> notices;
};

// A board with no network, to compare against.
struct Twin {
    Twin() = default;
    void apply(const std::vector<ActionCode>& codes) {
        for (ActionCode code : codes) ASSERT_FALSE(channel.recordAndApply(code));
    }
    Position board = Position::start();
    ActionChannel channel{board};
};

class PeerLink_ : public loopback::LoopbackTest {
protected:
    void SetUp() override { pair = loopback::connectedPair(); }

    // The peer writes raw bytes / codes; returns once they are waiting at our end.
    void peerSendBytes(const std::vector<std::uint8_t>& bytes) {
        long before = platform::bytesWaiting(pair.client);
        platform::sendBytes(pair.server, bytes.data(), bytes.size());
        ASSERT_TRUE(pumpUntil(
            [&] { return platform::bytesWaiting(pair.client) >= before + long(bytes.size()); }));
    }
    void peerSend(const std::vector<ActionCode>& codes) {
        CodeWriter writer;
        for (ActionCode code : codes) writer.write(code);
        peerSendBytes(writer.bytes());
    }
    // What the peer has received so far, taken.
    std::vector<std::uint8_t> peerReceived(std::size_t count) {
        std::vector<std::uint8_t> bytes(count);
        EXPECT_TRUE(pumpUntil([&] { return platform::bytesWaiting(pair.server) >= long(count); }));
        platform::receiveBytes(pair.server, bytes.data(), count);
        return bytes;
    }
    void peerHangsUp() {
        platform::closeConnection(pair.server);
        pair.server = -1;
    }

    loopback::Pair pair;
};

// ---------------------------------------------------------------- the bytes on the wire

TEST_F(PeerLink_, CodesTravelAsFourLittleEndianBytes) {
    OurPc pc(pair.client, 0, false);
    pc.setUpLocally();
    ASSERT_FALSE(pc.channel.submit(Move, 0, 0, 8, 0, 7));  // code 807 = 0x00000327
    EXPECT_EQ(peerReceived(4), (std::vector<std::uint8_t>{0x27, 0x03, 0x00, 0x00}));
    // The end marker 99999999 = 0x05F5E0FF.
    pc.link.send(EndOfSetupCode);
    EXPECT_EQ(peerReceived(4), (std::vector<std::uint8_t>{0xFF, 0xE0, 0xF5, 0x05}));
}

// ---------------------------------------------------------------- receiving the setup

TEST_F(PeerLink_, SetupIsTakenOneCodePerPollAndEndsAtTheMarker) {
    OurPc pc(pair.client, 1, true);
    std::vector<ActionCode> stream = setupCodes;
    stream.push_back(EndOfSetupCode);
    peerSend(stream);  // all of it is waiting at once
    for (std::size_t i = 0; i < stream.size(); ++i) {
        SCOPED_TRACE(i);
        int result = pc.channel.pollPeer();
        EXPECT_EQ(result, i + 1 == stream.size() ? 1 : 0);
        EXPECT_EQ(pc.channel.historyNext(), int(i + 1));  // exactly one code per poll
    }
    EXPECT_TRUE(pc.link.setupDone());
    Twin twin;
    twin.apply(stream);
    EXPECT_EQ(boardSnapshot(pc.board), boardSnapshot(twin.board));
    EXPECT_TRUE(pc.notices.empty());
    EXPECT_FALSE(pc.alone());
}

TEST_F(PeerLink_, ACodeIsNotTakenBeforeAllFourBytesHaveArrived) {
    OurPc pc(pair.client, 1, true);
    std::uint8_t bytes[4];
    writeCodeBytes(setupCodes[0], bytes);
    peerSendBytes({bytes[0], bytes[1], bytes[2]});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pc.channel.pollPeer(), 0);
    EXPECT_EQ(pc.channel.historyNext(), 0);
    EXPECT_EQ(PieceView(pc.board.at(4, 8)), nullptr);
    peerSendBytes({bytes[3]});
    EXPECT_EQ(pc.channel.pollPeer(), 0);
    EXPECT_EQ(pc.channel.historyNext(), 1);
    ASSERT_NE(PieceView(pc.board.at(4, 8)), nullptr);
    EXPECT_EQ(PieceView(pc.board.at(4, 8))->kind(), kinds::ChessKing);
}

// What a peer may not send during the setup: each cuts the connection, touches nothing.
TEST_F(PeerLink_, SetupRefusesAnythingButPlaceHandCountAndMarker) {
    const ActionCode refused[] = {
        moveCode(0, 4, 6, 4, 5),
        dropCode(kinds::Stone, 3, 4),
        50000000,
        99999998,
        -1,
        placeCode(kinds::ChessKing, 1, 9, 0),
        setHandCountCode(16, 1, 1),
        0x41414141,
    };
    for (ActionCode code : refused) {
        SCOPED_TRACE(code);
        platform::closeAllConnections();
        pair = loopback::connectedPair();
        OurPc pc(pair.client, 1, true);
        peerSend({setupCodes[0], code, setupCodes[1]});
        EXPECT_EQ(pc.channel.pollPeer(), 0);  // the valid first code
        std::string before = boardSnapshot(pc.board);
        EXPECT_EQ(pc.channel.pollPeer(), 0);
        EXPECT_EQ(pc.link.endedBy(), TcpPeerLink::Ended::Invalid);
        EXPECT_EQ(pc.notices, std::vector<std::string>{noticeInvalidData});
        EXPECT_TRUE(pc.alone());
        EXPECT_EQ(boardSnapshot(pc.board), before);
        EXPECT_EQ(pc.channel.historyNext(), 1);
        EXPECT_EQ(pc.channel.pollPeer(), 0);  // nothing more is taken, no second notice
        EXPECT_EQ(pc.notices.size(), 1u);
    }
}

TEST_F(PeerLink_, SetupThatNeverEndsIsCutOff) {
    OurPc pc(pair.client, 1, true);
    std::vector<ActionCode> flood(maxPeerSetupCodes + 1, setupCodes[0]);
    peerSend(flood);
    for (int i = 0; i < maxPeerSetupCodes; ++i) ASSERT_EQ(pc.channel.pollPeer(), 0);
    EXPECT_TRUE(pc.link.isOpen());
    pc.channel.pollPeer();
    EXPECT_EQ(pc.link.endedBy(), TcpPeerLink::Ended::Invalid);
}

TEST_F(PeerLink_, SilenceDuringTheSetupEndsTheWait) {
    OurPc pc(pair.client, 1, true, {.silence = std::chrono::milliseconds(150)});
    peerSend({setupCodes[0]});
    pc.channel.pollPeer();
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(pumpUntil([&] {
        pc.channel.pollPeer();
        return !pc.link.isOpen();
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(pc.link.endedBy(), TcpPeerLink::Ended::Silent);
    EXPECT_EQ(pc.notices, std::vector<std::string>{noticeConnectionLost});
    EXPECT_TRUE(pc.alone());
}

// How a peer paces the setup stream (the setup codes and the marker, 24 bytes): `chunk` bytes
// every `every`. We poll `late` after each chunk (again while a whole code is waiting), and
// once more just before the next chunk, as the frames in between would.
struct SetupPace {
    const char* what;
    int chunk;
    std::chrono::seconds every;
    std::chrono::seconds late;
    bool finishes;
};

const SetupPace setupPaces[] = {
    {"a byte every 14 s: never silent for 15 s", 1, std::chrono::seconds(14),
     std::chrono::seconds(0), false},
    {"a code every 14 s", 4, std::chrono::seconds(14), std::chrono::seconds(0), false},
    {"a byte every 3 s", 1, std::chrono::seconds(3), std::chrono::seconds(0), false},
    {"a code every 9 s: done at 54 s", 4, std::chrono::seconds(9), std::chrono::seconds(0), true},
    // Codes already delivered are the peer's part done, however late this PC takes them.
    {"all at once, taken 100 s later", 24, std::chrono::seconds(101), std::chrono::seconds(100),
     true},
};

TEST_F(PeerLink_, TheWholeSetupHasATimeLimitHoweverThePeerPacesIt) {
    using namespace std::chrono_literals;
    std::vector<ActionCode> codes = setupCodes;
    codes.push_back(EndOfSetupCode);
    CodeWriter writer;
    for (ActionCode code : codes) writer.write(code);
    const std::vector<std::uint8_t> stream = writer.bytes();

    for (const SetupPace& pace : setupPaces) {
        SCOPED_TRACE(pace.what);
        platform::closeAllConnections();
        pair = loopback::connectedPair();
        const std::chrono::steady_clock::time_point start{};
        std::chrono::steady_clock::time_point now = start;
        OurPc pc(pair.client, 1, true, {}, [&now] { return now; });
        std::chrono::steady_clock::duration cutAt{};
        auto poll = [&] {
            pc.channel.pollPeer();
            if (!pc.link.isOpen() && cutAt == cutAt.zero()) cutAt = now - start;
        };
        for (std::size_t sent = 0; sent < stream.size() && pc.link.isOpen();
             sent += std::size_t(pace.chunk)) {
            auto chunkAt = start + pace.every * long(sent / std::size_t(pace.chunk));
            std::size_t n = std::min(stream.size() - sent, std::size_t(pace.chunk));
            now = chunkAt;
            peerSendBytes({stream.begin() + long(sent), stream.begin() + long(sent + n)});
            now = chunkAt + pace.late;
            do poll();
            while (pc.link.isOpen() && platform::bytesWaiting(pair.client) >= 4);
            now = chunkAt + pace.every - 1ms;
            if (pc.link.isOpen()) poll();
        }
        if (pace.finishes) {
            EXPECT_TRUE(pc.link.setupDone());
            EXPECT_TRUE(pc.link.isOpen());
            EXPECT_TRUE(pc.notices.empty());
            EXPECT_EQ(pc.channel.historyNext(), int(codes.size()));
        } else {
            // Ended as silence ends it: the notice of a lost connection, at the first poll
            // after the limit.
            EXPECT_FALSE(pc.link.setupDone());
            EXPECT_EQ(pc.link.endedBy(), TcpPeerLink::Ended::Silent);
            EXPECT_EQ(pc.notices, std::vector<std::string>{noticeConnectionLost});
            EXPECT_TRUE(pc.alone());
            EXPECT_GT(cutAt, std::chrono::steady_clock::duration(60s));
            EXPECT_LE(cutAt, std::chrono::steady_clock::duration(60s + pace.every));
        }
    }
}

TEST_F(PeerLink_, LossMidSetupKeepsWhatCameAndDropsAPartialCode) {
    OurPc pc(pair.client, 1, true);
    peerSend({setupCodes[0], setupCodes[1]});
    peerSendBytes({0x01, 0x02});
    peerHangsUp();
    ASSERT_TRUE(pumpUntil([&] { return platform::connectionLost(pair.client); }));
    EXPECT_EQ(pc.channel.pollPeer(), 0);
    EXPECT_EQ(pc.channel.pollPeer(), 0);
    EXPECT_TRUE(pc.link.isOpen());  // both complete codes came first
    EXPECT_EQ(pc.channel.historyNext(), 2);
    EXPECT_EQ(pc.channel.pollPeer(), 0);
    EXPECT_EQ(pc.link.endedBy(), TcpPeerLink::Ended::Lost);
    EXPECT_EQ(pc.notices, std::vector<std::string>{noticeConnectionLost});
    EXPECT_EQ(pc.channel.historyNext(), 2);
}

// ---------------------------------------------------------------- sending the setup

TEST_F(PeerLink_, WaitingPcSendsItsFileAndTheMarkerEvenWhenTheFileIsMissing) {
    OurPc pc(pair.client, 0, false);
    EXPECT_EQ(pc.channel.loadSetup("/nonexistent/dir/none.board"), SetupStatus::CannotOpen);
    EXPECT_EQ(peerReceived(4), (std::vector<std::uint8_t>{0xFF, 0xE0, 0xF5, 0x05}));
    pumpUntil([] { return false; }, 50);
    EXPECT_EQ(platform::bytesWaiting(pair.server), 0);  // nothing but the marker
}

// ---------------------------------------------------------------- play

// Our PC moves first (the peer plays side 0); after our rook's move the peer is to move.
class PeerLinkPlay : public PeerLink_ {
protected:
    void SetUp() override {
        PeerLink_::SetUp();
        pc = std::make_unique<OurPc>(pair.client, 0, false);
        pc->setUpLocally();
        ASSERT_FALSE(pc->channel.submit(Move, 0, 0, 8, 0, 7));
        peerReceived(4);
        ASSERT_EQ(pc->board.toMove, 0);
    }
    std::unique_ptr<OurPc> pc;
};

TEST_F(PeerLinkPlay, PeerMovesAndDropsApplyAsTheyWouldLocally) {
    const std::vector<std::vector<ActionCode>> games = {
        {moveCode(0, 8, 5, 8, 6)},                     // a plain step into the zone
        {moveCode(kinds::ShogiPawn + 8, 8, 5, 8, 6)},  // the same step, promoted
        {dropCode(kinds::ShogiPawn, 3, 3)},            // a drop from the hand
        {dropCode(kinds::Stone, 0, 6)},                // a go stone next to our rook
    };
    for (const auto& codes : games) {
        SCOPED_TRACE(codes[0]);
        TearDown();
        SetUp();
        peerSend(codes);
        EXPECT_EQ(pc->channel.pollPeer(), 0);
        Twin twin;
        twin.apply(setupCodes);
        twin.apply({EndOfSetupCode, moveCode(0, 0, 8, 0, 7)});
        twin.apply(codes);
        EXPECT_EQ(boardSnapshot(pc->board), boardSnapshot(twin.board));
        EXPECT_TRUE(pc->notices.empty());
        EXPECT_EQ(pc->board.toMove, 1);
    }
}

TEST_F(PeerLinkPlay, TwoCodesArrivingTogetherAreTakenOnTwoPolls) {
    // The peer's move and then (illegally early) a second one: the first poll takes only the
    // first code; the second is judged on its own at the next poll, in the position the first
    // left, where it is not the peer's turn.
    const int before = pc->channel.historyNext();
    peerSend({dropCode(kinds::ShogiPawn, 3, 3), dropCode(kinds::ShogiPawn, 3, 4)});

    EXPECT_EQ(pc->channel.pollPeer(), 0);
    EXPECT_EQ(pc->channel.historyNext(), before + 1);
    EXPECT_EQ(pc->channel.lastRecorded(), dropCode(kinds::ShogiPawn, 3, 3));
    ASSERT_NE(PieceView(pc->board.at(3, 3)), nullptr);
    EXPECT_EQ(pc->board.toMove, 1);
    EXPECT_EQ(platform::bytesWaiting(pair.client), 4);
    EXPECT_TRUE(pc->link.isOpen());
    const std::string afterFirst = boardSnapshot(pc->board);

    EXPECT_EQ(pc->channel.pollPeer(), 0);
    EXPECT_EQ(platform::bytesWaiting(pair.client), -1);  // taken, refused, and the link closed
    EXPECT_EQ(pc->link.endedBy(), TcpPeerLink::Ended::Invalid);
    EXPECT_EQ(pc->notices, std::vector<std::string>{noticeInvalidData});
    EXPECT_EQ(pc->channel.historyNext(), before + 1);
    EXPECT_EQ(PieceView(pc->board.at(3, 4)), nullptr);
    EXPECT_EQ(boardSnapshot(pc->board), afterFirst);
}

// Everything a peer may not play: each cuts the connection with the notice, leaves our board as
// it was, and the match goes on here with both sides local.
TEST_F(PeerLinkPlay, RefusedPlayCodesLeaveTheBoardAndContinueAlone) {
    const ActionCode refused[] = {
        moveCode(0, 0, 7, 0, 6),                     // our rook
        moveCode(0, 4, 0, 4, 2),                     // a king two cells at once
        moveCode(0, 3, 3, 3, 4),                     // from an empty cell
        dropCode(kinds::ShogiRook, 3, 3),            // not in the peer's hand
        dropCode(kinds::Stone, 4, 8),                // onto our king
        encodeCode(Drop, kinds::Stone, 1, 1, 3, 3),  // stray digits in a drop
        moveCode(kinds::ChessQueen, 8, 5, 8, 6),     // a promotion the pawn cannot take
        moveCode(kinds::ShogiPawn + 8, 4, 0, 4, 1),  // a king that "promotes"
        placeCode(kinds::ChessQueen, 0, 3, 3),       // setup codes mid-game
        setHandCountCode(8, 9, 0),
        EndOfSetupCode,
        -1,  // garbage
        0x41414141,
        45000000,
    };
    for (ActionCode code : refused) {
        SCOPED_TRACE(code);
        TearDown();
        SetUp();
        std::string before = boardSnapshot(pc->board);
        int historyBefore = pc->channel.historyNext();
        peerSend({code});
        EXPECT_EQ(pc->channel.pollPeer(), 0);
        EXPECT_EQ(pc->link.endedBy(), TcpPeerLink::Ended::Invalid);
        EXPECT_EQ(pc->notices, std::vector<std::string>{noticeInvalidData});
        EXPECT_EQ(boardSnapshot(pc->board), before);
        EXPECT_EQ(pc->channel.historyNext(), historyBefore);
        EXPECT_TRUE(pc->channel.isLocal(0));
        EXPECT_TRUE(pc->channel.isLocal(1));
        // The match goes on here: the peer's side is now played at this PC.
        EXPECT_FALSE(pc->channel.submit(Drop, kinds::Stone, 0, 0, 2, 2));
        EXPECT_EQ(pc->board.toMove, 1);
        EXPECT_TRUE(pumpUntil([&] { return platform::connectionLost(pair.server); }));
    }
}

TEST_F(PeerLinkPlay, APeerThatSendsOutOfTurnIsCutOff) {
    peerSend({dropCode(kinds::ShogiPawn, 3, 3)});
    pc->channel.pollPeer();  // the peer's turn, taken
    ASSERT_EQ(pc->board.toMove, 1);
    peerSend({dropCode(kinds::ShogiPawn, 3, 4)});  // while we are to move
    ASSERT_FALSE(pc->channel.submit(Move, 0, 0, 7, 0, 6));
    std::string after = boardSnapshot(pc->board);
    pc->channel.pollPeer();
    EXPECT_EQ(pc->link.endedBy(), TcpPeerLink::Ended::Invalid);
    EXPECT_EQ(boardSnapshot(pc->board), after);
}

TEST_F(PeerLinkPlay, LossWhileThePeerIsToMove) {
    peerHangsUp();
    ASSERT_TRUE(pumpUntil([&] {
        pc->channel.pollPeer();
        return !pc->link.isOpen();
    }));
    EXPECT_EQ(pc->link.endedBy(), TcpPeerLink::Ended::Lost);
    EXPECT_EQ(pc->notices, std::vector<std::string>{noticeConnectionLost});
    EXPECT_TRUE(pc->alone());
}

// A peer that plays its last code and closes at once: the code must still be taken, whenever
// the end of the stream is seen relative to it.
TEST_F(PeerLinkPlay, ACodeSentJustBeforeClosingIsStillTaken) {
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        TearDown();
        SetUp();
        int before = pc->channel.historyNext();
        std::uint8_t bytes[4];
        writeCodeBytes(dropCode(kinds::ShogiPawn, 3, 3), bytes);
        platform::sendBytes(pair.server, bytes, 4);
        peerHangsUp();
        ASSERT_TRUE(pumpUntil([&] {
            pc->channel.pollPeer();
            return !pc->link.isOpen();
        }));
        EXPECT_EQ(pc->channel.historyNext(), before + 1);
        EXPECT_EQ(pc->link.endedBy(), TcpPeerLink::Ended::Lost);
    }
}

TEST_F(PeerLinkPlay, LossWhileWeAreToMoveIsNoticedAtTheNextPoll) {
    peerSend({dropCode(kinds::ShogiPawn, 3, 3)});
    pc->channel.pollPeer();
    peerHangsUp();
    ASSERT_TRUE(pumpUntil([&] { return platform::connectionLost(pair.client); }));
    // Our move is applied all the same; sending it fails silently.
    ASSERT_FALSE(pc->channel.submit(Move, 0, 0, 7, 0, 6));
    EXPECT_TRUE(pc->notices.empty());
    pc->channel.pollPeer();
    EXPECT_EQ(pc->link.endedBy(), TcpPeerLink::Ended::Lost);
    EXPECT_EQ(pc->notices, std::vector<std::string>{noticeConnectionLost});
    EXPECT_EQ(PieceView(pc->board.at(0, 6))->kind(), kinds::ChessRook);
}

TEST_F(PeerLinkPlay, ReturningToTheTitleClosesTheConnection) {
    pc->match.leave();
    EXPECT_TRUE(pc->alone());
    EXPECT_TRUE(pc->notices.empty());
    EXPECT_TRUE(pumpUntil([&] { return platform::connectionLost(pair.server); }));
    EXPECT_EQ(pc->channel.pollPeer(), 0);
    EXPECT_TRUE(pc->notices.empty());
}

}  // namespace
