// Every reading of a formation file is bounded: the preview, the editor and the match stop after
// the records a formation could hold, and a long reading still notices the window closing.

#include <SDL.h>

#include "formations/read_limit.h"
#include "match/core/action_channel.h"
#include "match/core/match_board.h"
#include "scene_driver.h"

namespace {

class FormationReadTest : public FormationsTest {};

// A link that counts what the match would queue for the peer.
struct CountingLink : PeerLink {
    long sent = 0;
    ActionCode last = 0;
    void send(ActionCode code) override { ++sent, last = code; }
    int poll(PeerSink&) override { return 0; }
    void close(PeerSink&) override {}
};

// `records` copies of one code, then the end marker when asked.
void writeRun(const fs::path& path, ActionCode code, long records, bool marker) {
    std::vector<ActionCode> codes(static_cast<std::size_t>(records), code);
    if (marker) codes.push_back(EndOfSetupCode);
    writeBytes(path, codes);
}

}  // namespace

TEST_F(FormationReadTest, ReadingStopsAtTheBoundUnlessTheMarkerComesFirst) {
    const ActionCode king = placeCode(kinds::ShogiKing, 0, 4, 0);
    struct Case {
        const char* name;
        long records;
        bool marker;
        BoardFileStatus status;
        long applied;
        bool tooLong;
    };
    const Case cases[] = {
        {"marker right after the last allowed record", maxBoardRecords, true,
         BoardFileStatus::Complete, maxBoardRecords, false},
        {"one record too many", maxBoardRecords + 1, true, BoardFileStatus::Truncated,
         maxBoardRecords, true},
        {"no marker, within the bound", 5000, false, BoardFileStatus::Truncated, 5000, false},
    };
    for (const Case& c : cases) {
        const fs::path path = save() / "run.board";
        writeRun(path, king, c.records, c.marker);
        long applied = 0;
        bool tooLong = !c.tooLong;
        EXPECT_EQ(readBoardFile(
                      path, [&](ActionCode) { ++applied; }, {}, &tooLong),
                  c.status)
            << c.name;
        EXPECT_EQ(applied, c.applied) << c.name;
        EXPECT_EQ(tooLong, c.tooLong) << c.name;
    }

    // A gigabyte of zeros (a sparse file: nothing is written to the disk).
    const fs::path huge = save() / "huge.bin";
    std::ofstream(huge).close();
    fs::resize_file(huge, std::uintmax_t(1) << 30);
    long applied = 0;
    EXPECT_EQ(readFormation(huge, [&](ActionCode) { ++applied; }), FormationRead::TooLong);
    EXPECT_EQ(applied, maxBoardRecords);
    // The caller's notice says why; no debug text stays on the picture.
    EXPECT_TRUE(platform::debugLines().empty());
}

TEST_F(FormationReadTest, TheMatchQueuesNoMoreThanTheBoundForThePeer) {
    // Valid setup codes all through, so each one read would go to the peer.
    const fs::path path = save() / "long.board";
    writeRun(path, placeCode(kinds::ShogiKing, 0, 4, 0), maxBoardRecords + 50000, true);
    Match match;
    auto owned = std::make_unique<CountingLink>();
    const CountingLink& link = *owned;
    match.connect(std::move(owned));
    EXPECT_EQ(match.startFromFile(path).status, SetupStatus::Truncated);
    // The peer's setup still ends with the marker.
    EXPECT_EQ(link.sent, maxBoardRecords + 1);
    EXPECT_EQ(link.last, EndOfSetupCode);
}

TEST_F(FormationReadTest, ClosingTheWindowStopsALongReading) {
    const fs::path path = save() / "long.board";
    writeRun(path, 40000000, maxBoardRecords - 1, true);  // a type no reader applies
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    long applied = 0;
    EXPECT_EQ(readFormation(path, [&](ActionCode) { ++applied; }), FormationRead::Closed);
    EXPECT_LT(applied, 10000);
    EXPECT_TRUE(platform::windowClosed());
}
