/*
 * Builds record fixtures for the replay tests: randomGame replays a shipped formation's setup and
 * then adds seeded random legal actions, and writeRecord renders a record as text that writeText
 * stores, creating its folder first.
 */
#include "tests/replay/replay_fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "formations/core/board_file.h"
#include "rules/actions.h"
#include "rules/play.h"

namespace replaytest {

GameRecord randomGame(const std::string& formation, unsigned seed, int actions,
                      const std::string& date, bool mayEnd) {
    GameRecord record;
    record.setTag("Date", date);
    record.setTag("First", "human");
    record.setTag("Second", "computer 3");
    record.setTag("Formation", formation);
    const std::filesystem::path board = std::filesystem::path(KOLVARO_RUN_DIR) / "save" / formation;
    (void)readBoardFile(board, [&](ActionCode code) {
        // Only codes for which checkSetupCode is false are kept, and the read status is ignored,
        // so an unreadable file shows up only as the empty setup flagged below.
        if (!checkSetupCode(code)) record.setup.push_back(code);
    });
    EXPECT_FALSE(record.setup.empty()) << board;
    // The end marker lets positionAfter(record, 0) reach the position after setup, where random
    // play starts.
    record.setup.push_back(EndOfSetupCode);
    Position pos = *positionAfter(record, 0);
    std::mt19937 rng(seed);
    ActionList legal;
    for (int i = 0; i < actions && pos.running; ++i) {
        legalActions(pos, legal);
        if (legal.empty()) break;
        const std::size_t start = rng() % legal.size();
        ActionCode code = legal[start];
        // Tries each legal action once, starting at the random index, and keeps the first one
        // whose trial on a copy does not end the match; if every one ends it, the last one tried
        // is played.
        for (std::size_t i = 0; !mayEnd && i < legal.size(); ++i) {
            Position after = pos;
            code = legal[(start + i) % legal.size()];
            if (!play(after, code).ended) break;
        }
        play(pos, code);
        record.actions.push_back({code, ""});
    }
    setResultTags(record, pos);
    return record;
}

void writeRecord(const std::filesystem::path& file, const GameRecord& record) {
    RecordError error;
    const std::optional<std::string> text = recordText(record, &error);
    ASSERT_TRUE(text) << error.text();
    writeText(file, *text);
}

void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << file;
}

}  // namespace replaytest
