// kolvaro-engine's protocol, driven line by line, and the built command driven through a pipe.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sstream>

#include "tests/tools/tool_files.h"
#include "tools/arena/child_process.h"
#include "tools/engine/engine_protocol.h"
#include "tools/engine/go_command.h"

namespace {

using namespace tool_files;

// A protocol whose answers are collected; waits for a line with a deadline so a broken search
// fails the test instead of hanging it.
struct Engine {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> lines;
    EngineProtocol protocol{[this](const std::string& line) {
                                std::lock_guard lock(mutex);
                                lines.push_back(line);
                                arrived.notify_all();
                            },
                            7};

    std::vector<std::string> answers() {
        std::lock_guard lock(mutex);
        return lines;
    }
    std::string last() {
        std::lock_guard lock(mutex);
        return lines.empty() ? "" : lines.back();
    }
    // Sends a command that answers at once; its answer.
    std::string ask(const std::string& command) {
        const std::size_t before = answers().size();
        protocol.handle(command);
        const auto all = answers();
        EXPECT_EQ(all.size(), before + 1) << command;
        return all.size() > before ? all[before] : "";
    }
    // Waits for a line starting with `prefix` among the lines from `from` on; false when none
    // came within a minute.
    bool waitFor(const std::string& prefix, std::size_t from = 0) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::minutes(1), [&] {
            for (std::size_t i = from; i < lines.size(); ++i)
                if (lines[i].rfind(prefix, 0) == 0) return true;
            return false;
        });
    }
    // Runs `go ...` to its end; the bestmove's action, or -1 for "bestmove none".
    ActionCode go(const std::string& command) {
        const std::size_t before = answers().size();
        protocol.handle(command);
        EXPECT_TRUE(waitFor("bestmove", before)) << command;
        const std::string answer = last();
        if (answer.rfind("bestmove ", 0) != 0 || answer == "bestmove none") return -1;
        return static_cast<ActionCode>(std::stol(answer.substr(9)));
    }
};

TEST(EngineProtocol, PositionAppliesTheSetupAndTheMoves) {
    const std::string file = shipped("本将棋");
    Engine e;
    ASSERT_EQ(e.ask("position " + file), "ok");
    const ActionCode first = e.go("go depth 1");
    ASSERT_TRUE(isLegal(positionOf(file), first));
    ASSERT_EQ(e.ask("position " + file + " moves " + std::to_string(first.value())), "ok");
    const ActionCode reply = e.go("go depth 1");
    EXPECT_TRUE(isLegal(positionOf(file, {first}), reply));
    EXPECT_FALSE(isLegal(positionOf(file), reply)) << "the second player's action";
}

// A refused command leaves the position as it was: the side to move stays the second player.
TEST(EngineProtocol, RefusedCodeLeavesThePositionUnchanged) {
    const std::string file = shipped("本将棋");
    const ActionCode first = [&] {
        ActionList list;
        legalActions(positionOf(file), list);
        return list[0];
    }();
    const ActionCode secondMove = [&] {
        ActionList list;
        legalActions(positionOf(file, {first}), list);
        return list[0];
    }();
    const std::string after =
        " moves " + std::to_string(first.value()) + " " + std::to_string(secondMove.value());
    const struct {
        std::string moves;
        std::string answer;
    } cases[] = {
        {after + " " + std::to_string(first.value()),
         "error illegal " + std::to_string(first.value()) + " ("},
        {after + " 88888888", "error illegal 88888888 ("},
        {after + " -5", "error illegal -5 ("},
        {after + " 4x", "error illegal 4x ("},
        {after + " 99999999999999999999", "error illegal 99999999999999999999 ("},
        {after + " 99999999", "error illegal 99999999 ("},
    };
    for (const auto& c : cases) {
        Engine e;
        ASSERT_EQ(e.ask("position " + file + " moves " + std::to_string(first.value())), "ok");
        const std::string answer = e.ask("position " + file + c.moves);
        EXPECT_EQ(answer.rfind(c.answer, 0), 0u) << c.moves << " -> " << answer;
        const ActionCode reply = e.go("go depth 1");
        EXPECT_TRUE(isLegal(positionOf(file, {first}), reply)) << c.moves;
    }
}

TEST(EngineProtocol, EveryKindOfGoAnswersALegalAction) {
    const std::string file = shipped("混成軍");
    const Position pos = positionOf(file);
    for (const std::string go : {"go depth 3", "go movetime 50", "go level 1", "go level 3"}) {
        Engine e;
        ASSERT_EQ(e.ask("position " + file), "ok");
        EXPECT_TRUE(isLegal(pos, e.go(go))) << go;
        const auto lines = e.answers();
        int lastDepth = 0;
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            std::istringstream info(lines[i]);
            std::string word[6];
            int depth = 0;
            info >> word[0] >> word[1] >> depth >> word[2];
            EXPECT_EQ(word[0] + word[1] + word[2], "infodepthscore") << lines[i];
            EXPECT_NE(lines[i].find(" nodes "), std::string::npos);
            EXPECT_NE(lines[i].find(" nps "), std::string::npos);
            EXPECT_NE(lines[i].find(" time "), std::string::npos);
            EXPECT_NE(lines[i].find(" pv "), std::string::npos);
            EXPECT_GT(depth, lastDepth) << go;
            lastDepth = depth;
        }
        if (go == "go depth 3") {
            EXPECT_EQ(lastDepth, 3);
        }
    }
}

// A match that has ended is said by position and by go: the winner, or a standstill when the
// side to move has no legal action (here from the setup on: the first player has only a stone,
// which cannot move, and nothing in hand).
TEST(EngineProtocol, AnEndedMatchIsSaidWithHowItEnded) {
    TempDir dir;
    const std::string won = writeKingInOne(dir.path / "won.board");
    const std::string stuck = writeFormation(
        dir.path / "stuck.board", {{kinds::Stone, 1, 0, 0}, {kinds::ChessKing, 0, 4, 0}});
    Engine e;
    ASSERT_EQ(e.ask("position " + won), "ok");
    EXPECT_EQ(e.go("go depth 3"), kingInOneAction) << "takes the king";
    ASSERT_EQ(e.ask("position " + won + " moves " + std::to_string(kingInOneAction.value())),
              "ok first");
    EXPECT_EQ(e.ask("go depth 3"), "bestmove none first");
    ASSERT_EQ(e.ask("position " + stuck), "ok standstill");
    EXPECT_EQ(e.ask("go level 2"), "bestmove none standstill");
    EXPECT_EQ(e.ask("go movetime 50"), "bestmove none standstill");
}

// A search that could not end by itself answers its bestmove as soon as stop is handled.
TEST(EngineProtocol, StopEndsARunningSearchWithItsBestmove) {
    const std::string file = shipped("本将棋");
    Engine e;
    ASSERT_EQ(e.ask("position " + file), "ok");
    e.protocol.handle("go depth 64");
    ASSERT_TRUE(e.waitFor("info depth 2"));
    EXPECT_EQ(e.ask("isready"), "readyok") << "answered while the search runs";
    EXPECT_EQ(e.ask("go depth 1").rfind("error busy", 0), 0u);
    EXPECT_EQ(e.ask("position " + file).rfind("error busy", 0), 0u);
    for (const auto& line : e.answers()) ASSERT_NE(line.rfind("bestmove", 0), 0u);
    e.protocol.handle("stop");
    const std::string answer = e.last();
    ASSERT_EQ(answer.rfind("bestmove ", 0), 0u) << answer;
    EXPECT_TRUE(isLegal(positionOf(file), std::stoi(answer.substr(9))));
    EXPECT_TRUE(isLegal(positionOf(file), e.go("go depth 1"))) << "idle again";
}

TEST(EngineProtocol, MalformedInputIsAnsweredWithAnErrorAndChangesNothing) {
    const std::string file = shipped("本将棋");
    Engine e;
    EXPECT_EQ(e.ask("go depth 2"), "error no position yet (send position FILE first)");
    ASSERT_EQ(e.ask("position " + file), "ok");
    for (const std::string& line : std::vector<std::string>{
             "foo", "go", "go depth", "go depth 0", "go depth 65", "go depth 99999999999999999999",
             "go movetime -5", "go movetime 86400001", "go level 0", "go level 6", "go level 1 2",
             "go sideways 3", "position", "position moves 1", "position /nonexistent/x.board",
             "position " + file + "x", std::string("\x01\xff\xfe junk\x7f"), "BESTMOVE 1"}) {
        const std::string answer = e.ask(line);
        EXPECT_EQ(answer.rfind("error ", 0), 0u) << line << " -> " << answer;
        for (char c : answer) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << answer;
    }
    EXPECT_EQ(e.ask("isready"), "readyok");
    EXPECT_TRUE(isLegal(positionOf(file), e.go("go depth 1"))) << "the position survived";
    const std::size_t before = e.answers().size();
    e.protocol.handle("   ");
    EXPECT_EQ(e.answers().size(), before) << "an empty line is no command";
}

// The clock words of go, alone and with a depth, time or level: every well-formed line answers
// a legal bestmove, every bad one an error, and the position survives the errors.
TEST(EngineProtocol, GoWithClocksIsCheckedWordByWord) {
    const std::string file = shipped("本将棋");
    const Position pos = positionOf(file);
    const struct {
        const char* line;
        bool accepted;
    } cases[] = {
        {"go btime 1000 byoyomi 0", true},
        {"go wtime 500 winc 100", true},
        {"go byoyomi 1000 depth 2", true},
        {"go level 1 btime 0 wtime 0 byoyomi 1000", true},
        {"go movetime 50 btime 60000 wtime 60000 binc 0 winc 0", true},
        {"go btime", false},
        {"go btime -1", false},
        {"go btime 86400001", false},
        {"go binc 3600001", false},
        {"go byoyomi 3600001", false},
        {"go byoyomi x", false},
        {"go btime 1 btime 2", false},
        {"go level 1 depth 2", false},
        {"go movetime 50 level 3 btime 100", false},
        {"go periods 3 byoyomi 1000", false},
        {"go btime 1000 level", false},
        {"go btime 1000 \x01\xff", false},
    };
    Engine e;
    ASSERT_EQ(e.ask("position " + file), "ok");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.accepted) {
            EXPECT_TRUE(isLegal(pos, e.go(c.line)));
        } else {
            const std::string answer = e.ask(c.line);
            EXPECT_EQ(answer.rfind("error go", 0), 0u) << answer;
            for (char ch : answer) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << answer;
        }
    }
    EXPECT_TRUE(isLegal(pos, e.go("go depth 1"))) << "the position survived";
}

// The side to move's clock sets the budget: "b" is the side that moves first. The budgets are
// the engine's rule worked by hand: main/30 + 3/4 of the increment, or the period less 150 ms,
// never past what is left, never under 10 ms.
TEST(EngineProtocol, TheSideToMovesClockSetsTheBudget) {
    const struct {
        const char* words;
        Side toMove;
        std::int64_t budget;
        int level;
        int maxDepth;
        int movetime;
    } cases[] = {
        {"btime 1000 byoyomi 0", FirstSide, 33, 0, 64, 0},
        {"btime 1000 byoyomi 0", SecondSide, 10, 0, 64, 0},
        {"btime 600000 wtime 30000 binc 2000 winc 0", FirstSide, 21500, 0, 64, 0},
        {"btime 600000 wtime 30000 binc 2000 winc 0", SecondSide, 1000, 0, 64, 0},
        {"wtime 3000 winc 4000", SecondSide, 2850, 0, 64, 0},  // left less the margin
        {"byoyomi 1000", SecondSide, 850, 0, 64, 0},
        {"level 5 btime 0 wtime 0 byoyomi 1000", FirstSide, 850, 5, 64, 0},
        {"depth 3 wtime 90000", SecondSide, 3000, 0, 3, 0},
        {"depth 3", FirstSide, 0, 0, 3, 0},
        {"movetime 200", FirstSide, 0, 0, 64, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.words) + (c.toMove == FirstSide ? ", first" : ", second"));
        std::string error;
        const std::optional<GoCommand> go = parseGoCommand(c.words, c.toMove, error);
        ASSERT_TRUE(go.has_value()) << error;
        EXPECT_EQ(go->budgetMs, c.budget);
        EXPECT_EQ(go->level, c.level);
        EXPECT_EQ(go->limits.maxDepth, c.maxDepth);
        EXPECT_EQ(go->limits.movetimeMs, c.movetime);
    }
}

TEST(EngineProtocol, OverlongLinesAreRefusedAndReadingGoesOn) {
    std::vector<std::string> lines;
    EngineProtocol protocol([&](const std::string& line) { lines.push_back(line); }, 1);
    std::istringstream in(std::string(maxCommandBytes + 10, 'x') + "\nisready\r\nquit\nisready\n");
    runEngineProtocol(in, protocol);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("error line longer than", 0), 0u);
    EXPECT_EQ(lines[1], "readyok");
}

// The built command over a pipe: the same protocol, and a clean exit at quit.
TEST(EngineCommand, SpeaksTheProtocolOverItsStandardStreams) {
    const std::string file = shipped("九列チェス");
    std::string error;
    auto engine = ChildProcess::start({std::string(KOLVARO_BINARY_DIR) + "/kolvaro-engine"}, error);
    ASSERT_TRUE(engine) << error;
    std::string line;
    const auto wait = std::chrono::seconds(60);
    ASSERT_TRUE(engine->writeLine("isready"));
    ASSERT_EQ(engine->readLine(line, wait), ChildProcess::Read::Line);
    EXPECT_EQ(line, "readyok");
    ASSERT_TRUE(engine->writeLine("position " + file));
    ASSERT_EQ(engine->readLine(line, wait), ChildProcess::Read::Line);
    EXPECT_EQ(line, "ok");
    ASSERT_TRUE(engine->writeLine("go depth 2"));
    do ASSERT_EQ(engine->readLine(line, wait), ChildProcess::Read::Line);
    while (line.rfind("info ", 0) == 0);
    ASSERT_EQ(line.rfind("bestmove ", 0), 0u) << line;
    EXPECT_TRUE(isLegal(positionOf(file), std::stoi(line.substr(9))));
    ASSERT_TRUE(engine->writeLine("quit"));
    EXPECT_EQ(engine->readLine(line, wait), ChildProcess::Read::Closed);
    engine->finish();
    EXPECT_EQ(engine->howItEnded(), "exited with status 0");
}

}  // namespace
