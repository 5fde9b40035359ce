// The .board layout, reading it back, loadSetup and the whole-or-nothing writer.

#include "rules_fixture.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "formations/core/board_file.h"
#include "rules/actions.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own empty folder, named from the process id and the running test's name so
// that separate test processes and separate tests never share files; anything left by an earlier
// run is removed first.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("kolvaro-rules-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // Owner permissions are restored before removal because a test may leave the folder read-only;
    // the error_code overloads keep the destructor from throwing.
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Encodes through CodeWriter, so test files use the same byte form that readBoardFile and
// CodeReader expect.
std::vector<std::uint8_t> codesBytes(std::initializer_list<ActionCode> codes) {
    CodeWriter w;
    for (ActionCode c : codes) w.write(c);
    return w.bytes();
}

// A link that remembers what it was asked to send.
struct SentLink : PeerLink {
    std::vector<ActionCode> sent;
    void send(ActionCode code) override { sent.push_back(code); }
    // Never delivers anything, so only outgoing codes are observed.
    int poll(PeerSink&) override { return 0; }
    void close(PeerSink&) override {}
};

// A match whose peer link is a SentLink, kept at hand.
struct LinkedMatch {
    // The raw pointer is taken before the unique_ptr is moved into the match, so tests can still
    // read what was sent; it is used only while match is alive.
    LinkedMatch() {
        auto owned = std::make_unique<SentLink>();
        link = owned.get();
        match.connect(std::move(owned));
    }
    int kindAt(int x, int y) const { return piece_byte::kindCode(match.position().at(x, y)); }
    Match match;
    SentLink* link = nullptr;
};

}  // namespace

TEST(BoardFileLayout, EmptyAndFullSizesAndWorkedValues) {
    std::array<int, 16> first{}, second{};
    BoardCells cells{};
    auto empty = boardFileBytes(first, second, cells);
    // With no pieces the file holds only the 32 hand-count codes (16 per side, zeros included) and
    // the marker: 33 codes of 4 bytes give 132.
    EXPECT_EQ(empty.size(), 132u);
    CodeReader r(empty.data(), empty.size());
    ActionCode c;
    r.next(c);
    EXPECT_EQ(c, 30000000);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) cells[x * 9 + y] = piece_byte::make(302, 1);
    cells[4 * 9 + 8] = piece_byte::make(307, 1);
    cells[4 * 9 + 0] = piece_byte::make(407, 0);
    second[15] = 3;
    first[0] = 120;  // clamped: never spills into the side digits
    auto full = boardFileBytes(first, second, cells);
    // The 81 place codes join those 33: 114 codes, 456 bytes, so each occupied cell gets one
    // record and empty cells get none.
    ASSERT_EQ(full.size(), 456u);
    std::vector<ActionCode> codes;
    CodeReader fr(full.data(), full.size());
    while (fr.next(c)) codes.push_back(c);
    // Hand codes come first, the first array's 16 and then the second's: 120 is clamped to 99,
    // giving 30000099, and second[15] = 3 closes the block as 30150103 at index 31.
    EXPECT_EQ(codes[0], 30000099);
    EXPECT_EQ(codes[31], 30150103);
    // Cell records start at index 32 and run row by row, index 32 + y * 9 + x; the side-0 piece at
    // (4,0) carries side digits 01, the side-1 piece at (4,8) digits 00.
    EXPECT_EQ(codes[32 + 4], 24070140);          // row 0, x 4
    EXPECT_EQ(codes[32 + 8 * 9 + 4], 23070048);  // row 8, x 4
    EXPECT_EQ(codes.back(), EndOfSetupCode);
    // The marker is written as its four bytes, lowest first, as writeCodeBytes does.
    EXPECT_EQ((std::vector<std::uint8_t>(full.end() - 4, full.end())),
              (std::vector<std::uint8_t>{0xFF, 0xE0, 0xF5, 0x05}));
}

TEST(BoardFileRead, StopsAtTheMarkerAndReportsTruncation) {
    TempDir dir;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        BoardFileStatus status;
        std::vector<ActionCode> applied;
    };
    auto withTail = [](std::vector<std::uint8_t> b, std::initializer_list<std::uint8_t> tail) {
        b.insert(b.end(), tail);
        return b;
    };
    // The reader applies each code before the marker, stops there without applying it and ignores
    // what follows; with no marker every whole code is applied and the result is Truncated, as it
    // is for a trailing partial record of fewer than four bytes.
    const Case cases[] = {
        {"empty file", {}, BoardFileStatus::Truncated, {}},
        {"marker first", codesBytes({99999999, 23070048}), BoardFileStatus::Complete, {}},
        {"bytes after the marker",
         withTail(codesBytes({23070048, 99999999}), {1, 2}),
         BoardFileStatus::Complete,
         {23070048}},
        {"no marker", codesBytes({23070048, 4645}), BoardFileStatus::Truncated, {23070048, 4645}},
        {"mid record",
         withTail(codesBytes({23070048}), {0xFF, 0xE0, 0xF5}),
         BoardFileStatus::Truncated,
         {23070048}},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, so no case depends on another.
        fs::path p = dir.path / "f.board";
        writeBytes(p, c.bytes);
        std::vector<ActionCode> applied;
        EXPECT_EQ(readBoardFile(p, [&](ActionCode code) { applied.push_back(code); }), c.status)
            << c.name;
        EXPECT_EQ(applied, c.applied) << c.name;
    }
    // A missing path and a folder both fail to open.
    EXPECT_EQ(readBoardFile(dir.path / "missing.board", {}), BoardFileStatus::CannotOpen);
    EXPECT_EQ(readBoardFile(dir.path, {}), BoardFileStatus::CannotOpen);
    // The third argument is consulted during the read; it answers true once and false on its
    // second call, and the read then reports Closed instead of finishing the file.
    int asked = 0;
    writeBytes(dir.path / "g.board", codesBytes({23070048, 23070047, 99999999}));
    EXPECT_EQ(readBoardFile(dir.path / "g.board", {}, [&] { return ++asked < 2; }),
              BoardFileStatus::Closed);
}

TEST(BoardFileWrite, RoundTripThroughLoadSetup) {
    TempDir dir;
    // Four pieces and two hand counts give a file of 32 hand codes, 4 place codes and the marker.
    RulesMatch src;
    src.put(307, 1, 4, 8);
    src.put(407, 0, 4, 0);
    src.put(413, 0, 2, 2);
    src.put(200, 1, 7, 5);
    src.pos.setHandCount(FirstSide, 8, 3);
    src.pos.setHandCount(SecondSide, 15, 3);
    src.endSetup();
    std::array<int, 16> first{}, second{};
    // Counts are read back from the hand panels after endSetup, so the file holds what the setup
    // produced.
    for (int e = 0; e < 16; ++e)
        first[e] = src.board.handFirst.count(e), second[e] = src.board.handSecond.count(e);
    fs::path p = dir.path / "round.board";
    platform::WriteFailure failure;
    // failure is filled only when writing fails; english() puts the reason into the test output.
    ASSERT_TRUE(writeBoardFile(p, first, second, src.board.pos.cells, &failure))
        << failure.english();
    EXPECT_EQ(fs::file_size(p), 4u * (33 + 4));
    // The writer goes through a temporary file; a single entry in the folder shows that nothing
    // besides the target is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 1);  // no temporary left

    LinkedMatch dst;
    // Loading applies each code and forwards it to the peer link, so the link receives all 37
    // codes ending with the marker, and all 37 are recorded in history.
    EXPECT_EQ(dst.match.startFromFile(p).status, SetupStatus::Complete);
    const MatchBoard dstView(dst.match.position(), &dst.match, nullptr, nullptr);
    // boardState covers the whole visible state, so both pieces and hand counts must survive the
    // round trip.
    EXPECT_EQ(boardState(dstView), boardState(src.board));
    EXPECT_EQ(dst.link->sent.size(), 33u + 4u);
    EXPECT_EQ(dst.link->sent.back(), EndOfSetupCode);
    EXPECT_EQ(dst.match.history().historyNext(), 37);
    EXPECT_EQ(dst.match.history().lastRecorded(), EndOfSetupCode);
}

TEST(LoadSetup, SkipsInvalidRecordsAndAlwaysEndsThePeersSetup) {
    TempDir dir;
    fs::path p = dir.path / "odd.board";
    // A move, a drop, an out-of-range place and a bad entry are skipped and never sent; the
    // unknown kind empties its cell; the file ends without a marker.
    writeBytes(p,
               codesBytes({23070048, 4845, 11000000, 23070049, 30990000, 24000000, 21230000, -1}));
    // Only codes that pass the setup check reach the link, in file order; the marker is added at
    // the end because the file has none, which is also why the status is Truncated.
    LinkedMatch m;
    EXPECT_EQ(m.match.startFromFile(p).status, SetupStatus::Truncated);
    EXPECT_EQ(m.link->sent,
              (std::vector<ActionCode>{23070048, 24000000, 21230000, EndOfSetupCode}));
    // (0,0) ends empty because the unknown-kind place comes after the 400 placed there.
    EXPECT_EQ(m.kindAt(4, 8), 307);
    EXPECT_EQ(m.kindAt(0, 0), 0);
    // Setup codes do not pass the turn, so side 1 is still to move.
    EXPECT_EQ(m.match.position().toMove, 1);

    LinkedMatch none;
    // A file that cannot be opened still ends the peer's setup with the marker, and reason names
    // the path.
    const Match::SetupResult missing = none.match.startFromFile(dir.path / "missing.board");
    EXPECT_EQ(missing.status, SetupStatus::CannotOpen);
    EXPECT_NE(missing.reason.find("missing.board"), std::string::npos) << missing.reason;
    EXPECT_EQ(none.link->sent, std::vector<ActionCode>{EndOfSetupCode});
    // The position keeps its defaults: 64 of each hand entry, and a match that cannot be decided.
    EXPECT_EQ(none.match.position().handCount(FirstSide, 0), 64);
    EXPECT_FALSE(none.match.position().canBeDecided());
}

TEST(BoardFileWrite, FailureLeavesTheOldFileAndSaysWhy) {
    TempDir dir;
    std::array<int, 16> counts{};
    BoardCells cells{};
    platform::WriteFailure error;
    // The target is a folder with content: the rename fails, the temporary goes away.
    fs::create_directories(dir.path / "taken.board" / "inside");
    EXPECT_FALSE(writeBoardFile(dir.path / "taken.board", counts, counts, cells, &error));
    // The failure names the step and the target path; the folder still holds only taken.board, so
    // the temporary was removed.
    EXPECT_EQ(error.step, platform::WriteFailure::Step::Replace);
    EXPECT_EQ(error.path, dir.path / "taken.board");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), {}), 1);
    // A missing parent folder fails at creation, before any rename, with the system error ENOENT.
    EXPECT_FALSE(
        writeBoardFile(dir.path / "no" / "such" / "x.board", counts, counts, cells, &error));
    EXPECT_EQ(error.step, platform::WriteFailure::Step::Create);
    EXPECT_EQ(error.error, ENOENT);

    if (::geteuid() != 0) {  // permissions do not bind root
        fs::path p = dir.path / "keep.board";
        writeBytes(p, {1, 2, 3});
        // A read-only folder stops the temporary from being created, so the old file's three bytes
        // must be unchanged afterwards.
        fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(writeBoardFile(p, counts, counts, cells, &error));
        // Permissions are restored before reading so the check does not depend on them.
        fs::permissions(dir.path, fs::perms::owner_all);
        EXPECT_EQ(readAll(p), (std::vector<std::uint8_t>{1, 2, 3}));
    }
}

TEST(LoadSetup, WithoutAFileTheSetupComesFromTheLink) {
    // A peer that hands over a king, a count and the marker, one code per poll.
    struct FeedLink : PeerLink {
        std::vector<ActionCode> feed{23070048, 30080103, 4645, EndOfSetupCode};
        std::size_t next = 0;
        void send(ActionCode) override {}
        int poll(PeerSink& match) override {
            if (next >= feed.size()) return 0;
            ActionCode code = feed[next++];
            // checkSetupCode returns an error for the move 4645, so it is dropped and never
            // reaches the match.
            if (checkSetupCode(code)) return 0;  // a peer's non-setup code is refused
            EXPECT_FALSE(match.takeFromPeer(code)) << code;
            // Returning 1 on the marker tells the match that the setup is over.
            return code == EndOfSetupCode ? 1 : 0;
        }
        void close(PeerSink&) override {}
    };
    // Polls once a frame, as the scene does, for at most `frames` frames.
    auto receive = [](Match& match, int frames) {
        Match::SetupPoll result = Match::SetupPoll::Waiting;
        for (int i = 0; i < frames && result == Match::SetupPoll::Waiting; ++i)
            result = match.pollSetup();
        return result;
    };
    Match m;
    m.connect(std::make_unique<FeedLink>());
    m.seat(FirstSide, Seat::Peer);
    EXPECT_FALSE(m.isLocal(FirstSide));
    EXPECT_TRUE(m.isLocal(SecondSide));
    // Four codes take four polls; ten frames leave room.
    EXPECT_EQ(receive(m, 10), Match::SetupPoll::Complete);
    EXPECT_EQ(piece_byte::kindCode(m.position().at(4, 8)), 307);
    // 30080103 has side digits 01, so entry 8 is set to 3 for the second side.
    EXPECT_EQ(m.position().handCount(SecondSide, 8), 3);
    // Only the place, the hand count and the marker are recorded; the refused move is not, so the
    // next history slot is 3.
    EXPECT_EQ(m.history().historyNext(), 3);

    // A silent peer: each poll returns at once and the setup keeps waiting.
    Match silent;
    auto feed = std::make_unique<FeedLink>();
    feed->feed.clear();
    silent.connect(std::move(feed));
    silent.seat(FirstSide, Seat::Peer);
    // With nothing to feed, every poll returns 0 and ten frames end still Waiting.
    EXPECT_EQ(receive(silent, 10), Match::SetupPoll::Waiting);
    EXPECT_FALSE(silent.setupDone());
}
