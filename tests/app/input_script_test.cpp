// Input scripts and the scripted runner that plays them.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/input_script.h"
#include "tests/support/headless_fixture.h"

namespace {

// The script mixes a comment line, a blank line, a count line with leading spaces, a line ending
// in CRLF, a tap line, a second count line and a close line. Only the count, tap and close lines
// make frames.
TEST(InputScript, LinesBecomeFrames) {
    std::vector<platform::InputFrame> frames;
    auto error = parseInputScript(
        "# warm-up\n"
        "\n"
        "  3 10 20 0\n"
        "1 30 40 1 -2 1.2\\s3\\n\r\n"
        "tap 5 6 2\n"
        "2 7 8 3 0\n"
        "close\n",
        frames);
    ASSERT_FALSE(error.has_value()) << error->message;
    // The 8 frames are 3 + 1 + 1 + 2 + 1, for the lines "3 …", "1 …", "tap", "2 …" and "close".
    // The comment and blank lines add none.
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[0].x, 10);
    EXPECT_EQ(frames[2].y, 20);
    EXPECT_EQ(frames[3].buttons, platform::MouseLeft);
    EXPECT_EQ(frames[3].wheel, -2);
    // In the text field \s becomes a space and \n a newline, while the \r before the line end is
    // dropped and not kept as text.
    EXPECT_EQ(frames[3].text, "1.2 3\n");
    // A tap line's third number goes into taps, not buttons, so 2 here is the right button and the
    // frame holds nothing down.
    EXPECT_EQ(frames[4].taps, platform::MouseRight);
    EXPECT_EQ(frames[4].buttons, 0);
    EXPECT_EQ(frames[5].buttons, 3);
    EXPECT_EQ(frames[6].wheel, 0);  // wheel and text only in the first frame of a group
    EXPECT_TRUE(frames[7].close);
    // The close frame keeps the cursor where the last line put it (7, 8) but releases the buttons
    // that line held.
    EXPECT_EQ(frames[7].x, 7);
    EXPECT_EQ(frames[7].buttons, 0);
}

// A key line is one frame with the named keys, the cursor where the last line left it; the
// frames around it press no keys.
TEST(InputScript, KeyLinesPressTheNamedKeysInOneFrame) {
    std::vector<platform::InputFrame> frames;
    auto error = parseInputScript(
        "2 30 40 0\n"
        "key enter\n"
        "key left T space escape\n"
        "1 50 60 0\n"
        "key tab z\n"
        "key right up down home end 7\n"
        "close\n",
        frames);
    // The frames come out as 2 count frames (0–1), one frame per key line (2, 3, 5, 6), 1 count
    // frame (4) and the close frame (7), which is 8 in all.
    ASSERT_FALSE(error.has_value()) << error->message;
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[1].keys, 0u);
    EXPECT_EQ(frames[2].keys, platform::KeyEnter);
    EXPECT_EQ(frames[2].x, 30);
    EXPECT_EQ(frames[2].y, 40);
    // Names are taken without regard to case, so "T" gives the same key as letterKey('t').
    EXPECT_EQ(frames[3].keys, platform::KeyLeft | platform::letterKey('t') | platform::KeySpace |
                                  platform::KeyEscape);
    EXPECT_EQ(frames[4].keys, 0u);
    EXPECT_EQ(frames[5].keys, platform::KeyTab | platform::letterKey('z'));
    EXPECT_EQ(frames[5].x, 50);
    EXPECT_EQ(frames[6].keys, platform::KeyRight | platform::KeyUp | platform::KeyDown |
                                  platform::KeyHome | platform::KeyEnd | platform::letterKey('7'))
        << "each name its own key, the last line's keys gone";
    EXPECT_EQ(frames[7].keys, 0u) << "the window closes without pressing the keys again";
    EXPECT_TRUE(frames[7].close);
}

TEST(InputScript, BadLinesAreNamed) {
    struct Case {
        const char* script;
        int line;
    };
    // These cases are a zero count, a button value of 4, a missing field, a non-numeric count, a
    // bad y on the second line, an unknown escape, a non-numeric wheel, a count too large to hold,
    // a tap without buttons, a key line with no names, an unknown key name and a symbol that names
    // no key. Each must report the line it stands on.
    for (Case c : {Case{"0 1 1 0\n", 1}, Case{"1 1 1 4\n", 1}, Case{"1 1 1\n", 1},
                   Case{"x 1 1 0\n", 1}, Case{"1 1 1 0\n1 a 1 0\n", 2}, Case{"1 1 1 0 1 \\q\n", 1},
                   Case{"1 1 1 0 z\n", 1}, Case{"99999999999 1 1 0\n", 1}, Case{"tap 1 1\n", 1},
                   Case{"1 1 1 0\nkey\n", 2}, Case{"key enter ctrl\n", 1}, Case{"key %\n", 1}}) {
        std::vector<platform::InputFrame> frames;
        auto error = parseInputScript(c.script, frames);
        ASSERT_TRUE(error.has_value()) << c.script;
        EXPECT_EQ(error->line, c.line) << c.script;
    }
}

// An await line holds the frames after it: it names the frame it stands before and the trace
// line it waits for; the runner alone can play it.
TEST(InputScript, AwaitLinesMarkWhereTheFramesWait) {
    std::vector<platform::InputFrame> frames;
    std::vector<ScriptWait> waits;
    auto error =
        parseInputScript("3 1 1 0\nawait took 2040  \nawait decided\n2 1 1 0\n", frames, &waits);
    ASSERT_FALSE(error.has_value()) << error->message;
    EXPECT_EQ(frames.size(), 5u);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0].frame, 3u);
    EXPECT_EQ(waits[0].line, "took 2040");
    EXPECT_EQ(waits[1].frame, 3u);
    EXPECT_EQ(waits[1].line, "decided");

    struct Case {
        const char* script;
        bool withWaits;
    };
    for (Case c : {Case{"1 1 1 0\nawait lobby\n", false}, Case{"await \n", true}}) {
        frames.clear();
        waits.clear();
        error = parseInputScript(c.script, frames, c.withWaits ? &waits : nullptr);
        ASSERT_TRUE(error.has_value()) << c.script;
        EXPECT_EQ(error->line, c.withWaits ? 1 : 2) << c.script;
    }
}

class ScriptedRunner : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid in the folder name keeps test processes that run at once from sharing a folder.
        dir_ =
            std::filesystem::temp_directory_path() / ("kolvaro-runner-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    int run(const std::string& args) {
        // The runner's errors go to /dev/null, so only the exit code is checked.
        std::string command = std::string("'") + KOLVARO_BINARY_DIR + "/kolvaro-scripted' --dir '" +
                              dir_.string() + "' " + args + " 2>/dev/null";
        int status = std::system(command.c_str());
        // A runner killed by a signal gives -1, which no expected code equals.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the runner reads it.
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    std::filesystem::path dir_;
};

TEST_F(ScriptedRunner, PlaysAScriptAndSavesScreenshots) {
    // There are 20 frames resting on the exit button, one frame pressing it and 5 frames releasing
    // it. The screenshot is taken at frame 5, well before the exit.
    std::string script = write("exit.txt", "20 56 544 0\n1 56 544 1\n5 56 544 0\n");
    std::string shot = (dir_ / "title.png").string();
    EXPECT_EQ(run("--headless --seed 7 --script '" + script + "' --screenshot 5 '" + shot + "'"),
              0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    // Ending through the exit button writes option.dat, which the test expects to be 9 bytes.
    EXPECT_EQ(std::filesystem::file_size(dir_ / "option.dat"), 9u);
}

// The exit button's click waits for a trace line that never comes, so the game runs on to
// --exit-after and reaches the frame of its screenshot; without the await it ends at the click.
TEST_F(ScriptedRunner, AnAwaitHoldsTheFramesAfterItUntilTheTraceHasItsLine) {
    const std::string click = "20 56 544 0\n1 56 544 1\n5 56 544 0\n";
    const std::string trace = (dir_ / "net.trace").string();
    struct Case {
        const char* name;
        std::string script;
        bool reachesTheShot;
    };
    const Case cases[] = {{"no await", click, false},
                          {"await lobby", "await lobby\n" + click, true}};
    for (const Case& c : cases) {
        const std::string shot = (dir_ / "late.png").string();
        // The shot is removed so that the second case cannot pass on the file left by the first.
        std::filesystem::remove(shot);
        EXPECT_EQ(
            run("--headless --net-trace '" + trace + "' --script '" + write("await.txt", c.script) +
                "' --exit-after 120 --screenshot 100 '" + shot + "'"),
            0)
            << c.name;
        EXPECT_EQ(std::filesystem::exists(shot), c.reachesTheShot) << c.name;
    }
    EXPECT_EQ(run("--headless --script '" + write("untraced.txt", "await lobby\n") + "'"), 2)
        << "an await needs the trace";
}

TEST_F(ScriptedRunner, ExitAfterAndErrors) {
    // The exit codes seen here are 0 for a normal end, 2 for a bad script or unknown option, and 3
    // when a screenshot cannot be written to its folder.
    EXPECT_EQ(run("--headless --exit-after 3"), 0);
    EXPECT_EQ(run("--headless --script '" + write("bad.txt", "1 2\n") + "'"), 2);
    EXPECT_EQ(run("--headless --no-such-option"), 2);
    EXPECT_EQ(
        run("--headless --exit-after 3 --screenshot 1 '" + (dir_ / "no/dir/x.png").string() + "'"),
        3);
}

}  // namespace
