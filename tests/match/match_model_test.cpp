// The match model without a window: the events a match queues for its scene, in order; the
// clocks pressed, given back by a takeback and ending the match when a flag falls; the record's
// times; the peer link's end as an event. Times come from the test, never from a real clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "match/core/match.h"
#include "match/core/match_notices.h"
#include "match/core/match_recorder.h"
#include "match_scene_support.h"
#include "records/record.h"
#include "records/time_control.h"

using namespace matchtest;
using namespace kinds;
namespace fs = std::filesystem;

namespace {

using Kind = MatchEvent::Kind;

std::vector<MatchEvent> drain(Match& match) {
    std::vector<MatchEvent> events;
    while (std::optional<MatchEvent> event = match.nextEvent()) events.push_back(*event);
    return events;
}

std::vector<Kind> kindsOf(const std::vector<MatchEvent>& events) {
    std::vector<Kind> kinds;
    for (const MatchEvent& event : events) kinds.push_back(event.kind);
    return kinds;
}

// Both kings and a rook that can take the second king.
Formation rookTakes() {
    Formation f;
    f.put(4, 8, ChessKing, 1).put(4, 0, ChessKing, 0).put(4, 5, ChessRook, 1);
    return f;
}

// A scratch records folder per test.
struct RecordsFolder {
    fs::path path = fs::temp_directory_path() /
                    ("kolvaro-match-model-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ~RecordsFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

constexpr TimeControl oneMinute{TimeControlKind::SuddenDeath, 60, 0, 0, 0};

}  // namespace

// Each action's events come in the order the scene shows them: the action, then how it ended
// the match. The how of a win follows what took the last king off the board.
TEST(MatchEvents, QueuedInTheOrderTheyHappened) {
    struct Case {
        const char* name;
        Formation formation;
        std::vector<ActionCode> codes;
        std::vector<Kind> expected;
        DecidedBy how;  // for a case that ends with Decided
    };
    Formation walled;  // the second king walled in by its own stones, nothing in either hand
    walled.put(0, 0, ChessKing, 0).put(1, 0, Stone, 0).put(0, 1, Stone, 0).put(1, 1, Stone, 0);
    walled.put(8, 8, ShogiKing, 1).put(6, 6, 400, 1);
    Formation enclosed;  // a first-player stone beside the second king in the corner
    enclosed.put(0, 0, ChessKing, 0).put(1, 0, Stone, 1).put(8, 8, ChessKing, 1).hand(1, 0, 1);
    Formation turned;  // a disc of the first player's beside the second king
    turned.put(5, 4, Disc, 1).put(4, 4, ChessKing, 0).put(8, 8, ChessKing, 1);
    turned.put(0, 0, ChessRook, 0).hand(1, 1, 1).hand(0, 0, 2);
    const Case cases[] = {
        {"a plain move",
         rookTakes(),
         {moveCode(0, 4, 5, 4, 4)},
         {Kind::SetupEnded, Kind::Played},
         DecidedBy::KingCaptured},
        {"two moves",
         rookTakes(),
         {moveCode(0, 4, 5, 4, 4), moveCode(0, 4, 0, 3, 0)},
         {Kind::SetupEnded, Kind::Played, Kind::Played},
         DecidedBy::KingCaptured},
        {"the king captured",
         rookTakes(),
         {moveCode(0, 4, 5, 4, 0)},
         {Kind::SetupEnded, Kind::Played, Kind::Decided},
         DecidedBy::KingCaptured},
        {"the king enclosed",
         enclosed,
         {dropCode(Stone, 0, 1)},
         {Kind::SetupEnded, Kind::Played, Kind::Decided},
         DecidedBy::KingEnclosed},
        {"the king turned",
         turned,
         {dropCode(Disc, 3, 4)},
         {Kind::SetupEnded, Kind::Played, Kind::Decided},
         DecidedBy::KingTurned},
        {"a standstill",
         walled,
         {moveCode(0, 6, 6, 6, 5)},
         {Kind::SetupEnded, Kind::Played, Kind::Standstill},
         DecidedBy::KingCaptured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match match;
        match.seat(SecondSide, Seat::Computer);
        ASSERT_EQ(match.startFromFile(c.formation.write("events")).status, SetupStatus::Complete);
        Match::Millis now = 0;
        match.advance(now);
        for (ActionCode code : c.codes) {
            now += 1500;
            ASSERT_FALSE(match.submit(code, now)) << code;
        }
        const std::vector<MatchEvent> events = drain(match);
        EXPECT_EQ(kindsOf(events), c.expected);
        for (std::size_t i = 1; i < events.size() && i <= c.codes.size(); ++i) {
            const MatchEvent& played = events[i];
            ASSERT_EQ(played.kind, Kind::Played);
            EXPECT_EQ(played.code, c.codes[i - 1]);
            const Side mover = i % 2 ? FirstSide : SecondSide;
            EXPECT_EQ(played.side, mover);
            EXPECT_EQ(played.seat, mover == FirstSide ? Seat::Here : Seat::Computer);
            EXPECT_EQ(played.thinkingMs, 1500);
        }
        if (events.back().kind == Kind::Decided) {
            EXPECT_EQ(events.back().side, FirstSide);
            EXPECT_EQ(events.back().how, c.how);
        }
        EXPECT_TRUE(drain(match).empty()) << "each event is handed out once";
    }
}

// A takeback gives each side back the time its taken-back actions used, and the clock of the
// side to move runs again; the record keeps each action's time and the time control.
TEST(MatchClocks, TakebackGivesBackTheTimeOfTheActionsTakenBack) {
    RecordsFolder records;
    Match match(Match::Options{records.path, 0, oneMinute});
    ASSERT_EQ(match.startFromFile(rookTakes().write("clock-takeback")).status,
              SetupStatus::Complete);
    match.advance(0);
    ASSERT_FALSE(match.submit(moveCode(0, 4, 5, 4, 4), 5000));   // the first player: 5 s
    ASSERT_FALSE(match.submit(moveCode(0, 4, 0, 3, 0), 12000));  // the second player: 7 s
    EXPECT_EQ(match.clock().mainLeft(FirstSide, 12000), 55000);
    EXPECT_EQ(match.clock().mainLeft(SecondSide, 12000), 53000);

    match.flushRecord();
    const GameRecord& record = match.recorder()->record();
    ASSERT_NE(record.tag("TimeControl"), nullptr);
    EXPECT_EQ(*record.tag("TimeControl"), "sudden 60");
    ASSERT_EQ(record.actions.size(), 2u);
    EXPECT_EQ(record.actions[0].comment, thinkingTimeComment(5000));
    EXPECT_EQ(record.actions[1].comment, thinkingTimeComment(7000));

    ASSERT_TRUE(match.takeBack(20000));
    EXPECT_EQ(match.actionsPlayed(), 1);
    EXPECT_EQ(match.clock().mainLeft(SecondSide, 20000), 60000) << "its 7 s came back";
    EXPECT_EQ(match.clock().mainLeft(FirstSide, 20000), 55000);
    EXPECT_EQ(match.clock().runningSide(), SecondSide);
    EXPECT_EQ(match.clock().mainLeft(SecondSide, 21000), 59000) << "and its clock runs again";
    ASSERT_TRUE(match.takeBack(21000));
    EXPECT_EQ(match.clock().mainLeft(FirstSide, 21000), 60000);
    EXPECT_EQ(match.clock().runningSide(), FirstSide);
    EXPECT_FALSE(match.takeBack(21000)) << "nothing left to take back";
}

// A flag falls on either side: the match ends there, won by the other side on time, said so in
// the notice and in the record; nothing more can be played.
TEST(MatchClocks, AFlagFallLosesOnTime) {
    struct Case {
        Side loser;
        std::size_t actionsBefore;  // the first player moves once before the second's flag
        const char* notice;
        const char* result;
    } cases[] = {
        {FirstSide, 0, "先攻の時間切れです。後攻側の勝利！", "second"},
        {SecondSide, 1, "後攻の時間切れです。先攻側の勝利！", "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        RecordsFolder records;
        Match match(Match::Options{records.path, 0, oneMinute});
        ASSERT_EQ(match.startFromFile(rookTakes().write("flag")).status, SetupStatus::Complete);
        match.advance(0);
        Match::Millis now = 0;
        if (c.actionsBefore) {
            ASSERT_FALSE(match.submit(moveCode(0, 4, 5, 4, 4), now += 1000));
        }
        drain(match);
        match.advance(now + 59999);
        EXPECT_TRUE(match.running()) << "a millisecond left";
        match.advance(now + 60000);
        EXPECT_FALSE(match.running());
        const std::vector<MatchEvent> events = drain(match);
        ASSERT_EQ(kindsOf(events), (std::vector<Kind>{Kind::FlagFell, Kind::Decided}));
        EXPECT_EQ(events[0].side, c.loser);
        EXPECT_EQ(events[1].side, opposite(c.loser));
        EXPECT_EQ(events[1].how, DecidedBy::Time);
        EXPECT_EQ(decidedNotice(events[1].side, events[1].how), c.notice);
        EXPECT_EQ(match.offBoardWinner(), c.loser == FirstSide ? 2 : 1);
        EXPECT_TRUE(match.position().running)
            << "the rules' position goes on as the actions left it";
        EXPECT_EQ(match.submit(moveCode(0, 4, 0, 3, 0), now + 60001), CodeError::NotLegal);
        match.advance(now + 90000);
        EXPECT_TRUE(drain(match).empty()) << "the flag falls once";

        match.flushRecord();
        GameRecord read;
        ASSERT_FALSE(readRecordFile(match.recorder()->path(), read));
        EXPECT_EQ(*read.tag("Result"), c.result);
        EXPECT_EQ(*read.tag("Termination"), "time");
    }
}

// Without a king on a side the match cannot be decided: a flag fall ends it as a draw.
TEST(MatchClocks, AFlagFallInAnUndecidableMatchIsADraw) {
    Formation f;
    f.put(4, 8, ChessKing, 1).put(4, 5, ChessRook, 1).put(0, 0, ChessRook, 0);  // no second king
    Match match(Match::Options{{}, 0, oneMinute});
    ASSERT_EQ(match.startFromFile(f.write("flag-undecidable")).status, SetupStatus::Complete);
    ASSERT_FALSE(match.position().canBeDecided());
    match.advance(0);
    drain(match);
    match.advance(60000);
    EXPECT_EQ(kindsOf(drain(match)), (std::vector<Kind>{Kind::FlagFell, Kind::TimeDraw}));
    EXPECT_FALSE(match.running());
    EXPECT_EQ(match.offBoardWinner(), 0);
    EXPECT_EQ(match.offBoardHow(), DecidedBy::Time);
}

// An untimed match has no flag, however long a side thinks.
TEST(MatchClocks, AnUntimedMatchNeverEndsOnTime) {
    Match match;
    ASSERT_EQ(match.startFromFile(rookTakes().write("untimed")).status, SetupStatus::Complete);
    match.advance(0);
    match.advance(24LL * 60 * 60 * 1000);
    EXPECT_TRUE(match.running());
    EXPECT_EQ(kindsOf(drain(match)), std::vector<Kind>{Kind::SetupEnded});
}

// The link reports its end to the match, which queues the notice and plays the peer's side here
// from then on; the link is polled no more.
TEST(MatchPeerLink, ALostPeerIsAnEventAndTheSideComesHome) {
    struct LosingLink : PeerLink {
        int polls = 0;
        int closes = 0;
        void send(ActionCode) override {}
        int poll(PeerSink& match) override {
            if (++polls == 2) match.peerEnded("通信が切断されました");
            return 0;
        }
        void close(PeerSink&) override { ++closes; }
    };
    Match match;
    auto owned = std::make_unique<LosingLink>();
    const LosingLink& link = *owned;
    match.seat(FirstSide, Seat::Peer);
    match.connect(std::move(owned));
    ASSERT_EQ(match.startFromFile(rookTakes().write("peer-lost")).status, SetupStatus::Complete);
    drain(match);
    EXPECT_EQ(match.submit(moveCode(0, 4, 5, 4, 4), 0), CodeError::NotLegal)
        << "the peer's side is not played here";
    match.pollPeer(0);
    EXPECT_TRUE(drain(match).empty());
    match.pollPeer(0);
    const std::vector<MatchEvent> events = drain(match);
    ASSERT_EQ(kindsOf(events), std::vector<Kind>{Kind::PeerLost});
    EXPECT_EQ(events[0].text, "通信が切断されました");
    EXPECT_EQ(match.seatOf(FirstSide), Seat::Here);
    EXPECT_TRUE(match.online());
    match.pollPeer(0);
    EXPECT_EQ(link.polls, 2);
    EXPECT_FALSE(match.submit(moveCode(0, 4, 5, 4, 4), 0)) << "the match goes on here";
    match.leave();
    EXPECT_EQ(link.closes, 0) << "a link that ended is not closed again";
}
