// kolvaro-board as a black box: the built binary is run as a formation author would run it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// status is the exit code, or -1 when popen failed or the tool did not exit normally.
struct ToolRun {
    int status;
    std::string out;
};

fs::path tool() {
    // KOLVARO_BINARY_DIR comes from the build, so the binary just built is the one run.
    return fs::path(KOLVARO_BINARY_DIR) / "kolvaro-board";
}

// Runs the tool with fixed arguments (all test-made, no shell metacharacters) and collects
// stdout; stderr goes to a file for the failure message.
ToolRun run(const std::string& args) {
    // Only stdout reaches the pipe; the shell redirection discards stderr.
    std::string cmd = tool().string() + " " + args + " 2>/dev/null";
    ToolRun r{-1, {}};
    std::FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    // Reads in 4096-byte chunks until fread returns 0 at the end of output.
    for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;)
        r.out.append(buf.data(), n);
    // pclose waits for the tool and returns its wait status, decoded on the next line.
    int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct ToolDir {
    // The folder is named by process id only, so every test in one run uses the same path; each
    // ToolDir creates it and removes it when destroyed.
    fs::path path = fs::temp_directory_path() / ("kolvaro-tool-" + std::to_string(::getpid()));
    ToolDir() { fs::create_directories(path); }
    ~ToolDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Writes the text unchanged and returns the full path to put on a command line.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
};

// Rows run from y 0 at the top, nine cells each, x 0 to 8; in the JSON below lower-case pieces
// come out as side 0 and capitals as side 1, and the last two lines set hand counts for each side.
const char* formation =
    "# two kings, a pawn and a disc\n"
    ".  .  .  .  ck .  .  .  .\n"
    ".  .  .  .  .  .  .  .  .\n"
    ".  .  .  .  .  .  .  .  .\n"
    ".  .  .  .  .  .  .  .  .\n"
    ".  .  .  .  .  .  .  .  .\n"
    ".  .  .  .  .  .  .  .  .\n"
    ".  .  .  .  CP .  .  .  .\n"
    ".  .  .  .  .  .  .  .  .\n"
    ".  .  .  .  SK .  .  .  +sb\n"
    "first: GO=3 SP=2\n"
    "second: rv=99\n";

}  // namespace

TEST(BoardTool, BuildTextJsonRoundTrip) {
    // Stops early, naming the path, when the binary is not there.
    ASSERT_TRUE(fs::exists(tool())) << tool();
    ToolDir dir;
    std::string text = dir.write("f.txt", formation);
    std::string board = (dir.path / "f.board").string();
    ASSERT_EQ(run("build " + text + " " + board).status, 0);
    // Four pieces: 32 hand codes, 4 places and the marker, 4 bytes each.
    EXPECT_EQ(fs::file_size(board), 4u * (33 + 4));
    ToolRun json = run("json " + board);
    EXPECT_EQ(json.status, 0);
    // Only occupied cells are listed, here in row order, followed by each side's 16 hand counts in
    // entry order.
    EXPECT_EQ(
        json.out,
        "{\"turn\":1,\"running\":true,\"winner\":0,\"undecidable\":false,"
        "\"standstill\":false,\"cells\":["
        "{\"x\":4,\"y\":0,\"kind\":307,\"side\":0},{\"x\":4,\"y\":6,\"kind\":302,\"side\":1},"
        "{\"x\":4,\"y\":8,\"kind\":407,\"side\":1},{\"x\":8,\"y\":8,\"kind\":413,\"side\":0}],"
        "\"hands\":{\"first\":[3,0,0,0,0,0,0,0,2,0,0,0,0,0,0,0],"
        "\"second\":[0,99,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}}\n");
    ToolRun text2 = run("text " + board);
    EXPECT_EQ(text2.status, 0);
    // The output of text must build again into a board whose text is identical, so text and build
    // undo each other for this formation.
    std::string again = dir.write("g.txt", text2.out);
    std::string board2 = (dir.path / "g.board").string();
    ASSERT_EQ(run("build " + again + " " + board2).status, 0);
    EXPECT_EQ(run("text " + board2).out, text2.out);
    // The pawn at (4,6) can reach (4,5) and, with a double step, (4,4).
    EXPECT_EQ(run("targets " + board + " 4 6").out, "{\"targets\":[[4,4],[4,5]]}\n");
}

TEST(BoardTool, PlayAndExitCodes) {
    ToolDir dir;
    std::string text = dir.write("f.txt", formation);
    std::string board = (dir.path / "f.board").string();
    ASSERT_EQ(run("build " + text + " " + board).status, 0);
    // The pawn double-steps, the second king steps aside, the pawn walks on.
    ToolRun played = run("play " + board + " --legal 4644 4041 4443");
    EXPECT_EQ(played.status, 0);
    EXPECT_NE(played.out.find("{\"x\":4,\"y\":3,\"kind\":302,\"side\":1}"), std::string::npos);
    // Three actions starting with side 1 leave side 0 to move.
    EXPECT_NE(played.out.find("\"turn\":0"), std::string::npos);
    // Under --legal the second action, side 1 moving again, is refused: exit 1 and nothing
    // printed.
    ToolRun refused = run("play " + board + " --legal 4644 4643");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_EQ(run("play " + board + " 4644 4443").status, 0);  // unchecked: out of turn is applied
    EXPECT_EQ(run("play " + board + " 5545").status, 1);       // a move from an empty cell
    EXPECT_EQ(run("play " + board + " banana").status, 1);
    // Exit 2 comes back for an unknown command and for rejected target arguments; exit 1 for
    // refused or unreadable actions, a missing board file and an unbuildable formation.
    EXPECT_EQ(run("frobnicate").status, 2);
    EXPECT_EQ(run("targets " + board + " 9 0").status, 2);
    EXPECT_EQ(run("targets " + board + " drop 412 1").status, 2);
    EXPECT_EQ(run("json " + (dir.path / "missing.board").string()).status, 1);
    EXPECT_EQ(run("build " + dir.write("bad.txt", "CK CK\n") + " " + board).status, 1);
    EXPECT_EQ(run("--help").status, 0);
}

// The first player's king is walled in by its own stones and its pawn has one step before a
// stone blocks it: after that step and any reply the first player cannot act, and the match is
// drawn there. play says so, record writes the draw with its cause, replay reads it back.
TEST(BoardTool, AStandstillIsADraw) {
    ToolDir dir;
    // CK at (0,8) is boxed in by its own GO stones, the pawn at (6,2) has one step before go at
    // (6,0) blocks it, and both hands are empty.
    const std::string text = dir.write("stuck.txt",
                                       ".  .  .  .  .  .  go .  sk\n"
                                       ".  .  .  .  .  .  .  .  .\n"
                                       ".  .  .  .  .  .  CP .  .\n"
                                       ".  .  .  .  .  .  .  .  .\n"
                                       ".  .  .  .  .  .  .  .  .\n"
                                       ".  .  .  .  .  .  .  .  .\n"
                                       ".  .  .  .  .  .  .  .  .\n"
                                       "GO GO .  .  .  .  .  .  .\n"
                                       "CK GO .  .  .  .  .  .  .\n"
                                       "first: GO=0\n"
                                       "second: GO=0\n");
    const std::string board = (dir.path / "stuck.board").string();
    ASSERT_EQ(run("build " + text + " " + board).status, 0);
    // After one action the second player is to move and can still act, so the match runs.
    const ToolRun running = run("play " + board + " --legal 6261");
    EXPECT_NE(running.out.find("\"running\":true,\"winner\":0,\"undecidable\":false,"
                               "\"standstill\":false"),
              std::string::npos)
        << running.out;
    // After the reply 8081 side 1 is to move with no legal action: running false, winner 0 and
    // standstill true.
    const ToolRun played = run("play " + board + " --legal 6261 8081");
    EXPECT_EQ(played.status, 0);
    EXPECT_NE(played.out.find("{\"turn\":1,\"running\":false,\"winner\":0,\"undecidable\":false,"
                              "\"standstill\":true"),
              std::string::npos)
        << played.out;

    const std::string record = (dir.path / "stuck.kolrec").string();
    // record writes the same actions to a record file, which carries the draw and its cause as
    // header lines.
    ASSERT_EQ(run("record " + board + " --out " + record + " 6261 8081").status, 0);
    std::ifstream in(record, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(written.find("\nResult: draw\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nTermination: standstill\n"), std::string::npos) << written;
    // replay rebuilds the final state from the record and shows the standstill again.
    const ToolRun replayed = run("replay " + record);
    EXPECT_EQ(replayed.status, 0);
    EXPECT_NE(replayed.out.find("\"standstill\":true"), std::string::npos) << replayed.out;
}

// replay shows a timed record's clocks: its time control and each action's thinking time (null
// for an action without one); an untimed record's state has neither.
TEST(BoardTool, ReplayShowsTheThinkingTimes) {
    ToolDir dir;
    const std::string text = dir.write("f.txt", formation);
    const std::string board = (dir.path / "f.board").string();
    ASSERT_EQ(run("build " + text + " " + board).status, 0);
    const std::string record = (dir.path / "f.kolrec").string();
    ASSERT_EQ(run("record " + board + " --out " + record + " 4645 4041").status, 0);
    std::ifstream in(record, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), {});
    // An untimed record yields no thinkingMs at all.
    EXPECT_EQ(run("replay " + record).out.find("thinkingMs"), std::string::npos);

    std::string timed = written;
    // replace with length 0 inserts text: a time-control line before the setup line and, after the
    // five characters of the first action, a comment holding 12.345 seconds.
    timed.replace(timed.find("setup:"), 0, "TimeControl: fischer 300+5\n");
    timed.replace(timed.find("e3-e4") + 5, 0, " ; [time 12.345] opening");
    std::ofstream(record, std::ios::binary | std::ios::trunc) << timed;
    const ToolRun replayed = run("replay " + record);
    EXPECT_EQ(replayed.status, 0) << timed;
    // 12.345 s becomes 12345 ms; the second action has no time and shows null.
    EXPECT_NE(replayed.out.find(",\"timeControl\":\"fischer 300+5\",\"thinkingMs\":[12345,null]}"),
              std::string::npos)
        << replayed.out;
    // --upto 1 stops after the first action, so only its time is listed.
    EXPECT_NE(run("replay " + record + " --upto 1").out.find("\"thinkingMs\":[12345]}"),
              std::string::npos);
}
