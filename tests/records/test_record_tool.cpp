// kolvaro-board's record and replay commands as a black box: the built binary writes a record
// of a shipped formation's match, replays it, and refuses spoiled records with the line.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch folder, and kolvaro-board run in it without a shell: its output and errors go to
// files there.
class RecordTool : public ::testing::Test {
protected:
    struct Result {
        int exit = -1;
        std::string out, err;
    };

    fs::path dir =
        fs::temp_directory_path() / ("kolvaro-record-tool-" + std::to_string(::getpid()));
    const std::string board = std::string(KOLVARO_RUN_DIR) + "/save/本将棋.board";
    // The pawns before the bishops step aside, the first bishop takes a pawn and promotes.
    const std::vector<std::string> codes = {"4645", "4243", "2625", "2223", "4131762"};

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    Result tool(std::vector<std::string> args) {
        args.insert(args.begin(), (fs::path(KOLVARO_BINARY_DIR) / "kolvaro-board").string());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        Result r;
        if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&files);
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }

    std::vector<std::string> with(std::vector<std::string> head, std::size_t count) {
        head.insert(head.end(), codes.begin(), codes.begin() + static_cast<long>(count));
        return head;
    }
};

}  // namespace

TEST_F(RecordTool, RecordedMatchReplaysToTheSameState) {
    ASSERT_TRUE(fs::exists(board)) << board;
    const std::string record = (dir / "match.kvr").string();
    const Result written = tool(with({"record", board, "--out", record}, codes.size()));
    ASSERT_EQ(written.exit, 0) << written.err;
    const std::string text = slurp(record);
    EXPECT_TRUE(text.starts_with("kolvaro-record 1\n")) << text;
    for (const char* line :
         {"\nFirst: human\n", "\nSecond: human\n", "\nFormation: 本将棋.board\n", "\nResult: *\n",
          " 99999999\n4645 SPe3-e4\n", "\n4131762 SBb2xg7(SP)+\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Without --out the same record (but for its date) goes to stdout.
    const Result printed = tool(with({"record", board}, codes.size()));
    EXPECT_EQ(printed.exit, 0);
    EXPECT_EQ(printed.out.substr(printed.out.find("\nFirst:")), text.substr(text.find("\nFirst:")));

    for (std::size_t upto : {std::size_t{0}, std::size_t{2}, codes.size()}) {
        const Result played = tool(with({"play", board, "--legal"}, upto));
        ASSERT_EQ(played.exit, 0) << played.err;
        const Result replayed = upto == codes.size()
                                    ? tool({"replay", record})
                                    : tool({"replay", record, "--upto", std::to_string(upto)});
        EXPECT_EQ(replayed.exit, 0) << replayed.err;
        EXPECT_EQ(replayed.out, played.out) << "after " << upto << " actions";
    }
    const Result beyond = tool({"replay", record, "--upto", "6"});
    EXPECT_EQ(beyond.exit, 1);
    EXPECT_EQ(beyond.out, "");
}

TEST_F(RecordTool, RefusesSpoiledRecordsAndIllegalCodes) {
    const std::string record = (dir / "match.kvr").string();
    ASSERT_EQ(tool(with({"record", board, "--out", record}, codes.size())).exit, 0);
    // The fourth action line stepped onto a cell of its own side: refused with its line.
    std::string text = slurp(record);
    const std::size_t at = text.find("\n2223 ");
    ASSERT_NE(at, std::string::npos);
    const int line =
        2 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    text.replace(at + 1, 4, "1112");
    std::ofstream(dir / "spoiled.kvr", std::ios::binary) << text;
    const Result spoiled = tool({"replay", (dir / "spoiled.kvr").string(), "--upto", "1"});
    EXPECT_EQ(spoiled.exit, 1);
    EXPECT_EQ(spoiled.out, "");
    EXPECT_NE(spoiled.err.find("line " + std::to_string(line) + ": action 4"), std::string::npos)
        << spoiled.err;

    // A hundred megabytes are refused at once.
    std::ofstream(dir / "huge.kvr", std::ios::binary) << "kolvaro-record 1\n";
    fs::resize_file(dir / "huge.kvr", 100u << 20);
    const Result huge = tool({"replay", (dir / "huge.kvr").string()});
    EXPECT_EQ(huge.exit, 1);
    EXPECT_NE(huge.err.find("MiB"), std::string::npos) << huge.err;

    // record writes nothing for an illegal code, and names it.
    const std::string none = (dir / "none.kvr").string();
    const Result illegal = tool({"record", board, "--out", none, "4645", "4645"});
    EXPECT_EQ(illegal.exit, 1);
    EXPECT_NE(illegal.err.find("(#2)"), std::string::npos) << illegal.err;
    EXPECT_FALSE(fs::exists(none));
}

// A formation under any name a file can have gives a record, whose Formation tag spells the name
// so that it reads back.
TEST_F(RecordTool, AnyFormationFileNameMakesARecord) {
    const std::pair<const char*, const char*> cases[] = {
        {" castle.board", "%20castle.board"},
        {"caf\xE9.board", "caf%E9.board"},
    };
    for (auto [name, tag] : cases) {
        SCOPED_TRACE(tag);
        const fs::path formation = dir / name;
        fs::copy_file(board, formation, fs::copy_options::overwrite_existing);
        const std::string record = (dir / "match.kvr").string();
        const Result written = tool(with({"record", formation.string(), "--out", record}, 2));
        ASSERT_EQ(written.exit, 0) << written.err;
        const std::string text = slurp(record);
        EXPECT_NE(text.find("\nFormation: " + std::string(tag) + "\n"), std::string::npos) << text;
        const Result replayed = tool({"replay", record});
        EXPECT_EQ(replayed.exit, 0) << replayed.err;
    }
}
