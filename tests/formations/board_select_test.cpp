// The board selection scene, headless with scripted mouse: pages, the start and back buttons,
// the path handed back and the preview.

#include "formations/board_select.h"

#include "scene_driver.h"
#include "ui/time_control_choice.h"

namespace {

// Fixed points inside the scene's controls where the scripted mouse presses; every test relies on
// them matching the scene's layout.
constexpr int listX = 200;
// Row i of the file list lies 32 pixels below row i-1, starting at 28, so listY(1) is 60 and
// listY(2) is 92.
int listY(int i) {
    return 28 + 32 * i;
}
constexpr int prevX = 80, nextX = 320, pageButtonsY = 540;
constexpr int fileX = 144, fileY = 572;
constexpr int startX = 680, startY = 450, backX = 680, backY = 550;
constexpr int clockX = 480, clockY = 448;

class BoardSelectTest : public FormationsTest {
protected:
    // Files are named f100.board upward, each holding only the end marker; with three-digit
    // numbers their text order is their creation order, so with 17 files page 1 starts at
    // f116.board.
    void makeFiles(int count) {
        for (int i = 0; i < count; ++i) {
            writeBytes(save() / ("f" + std::to_string(100 + i) + ".board"), {EndOfSetupCode});
        }
    }
    // Counts the filled names on the current page, and checks on the way that each slot has a list
    // button exactly when it has a name, so every caller also tests that pairing.
    int namesOnPage(const BoardSelect& scene) {
        int n = 0;
        for (int i = 0; i < BoardSelect::pageSize; ++i) {
            EXPECT_EQ(scene.fileNames[i].empty(), !scene.listButtons[i].has_value());
            if (!scene.fileNames[i].empty()) ++n;
        }
        return n;
    }
};

}  // namespace

// Each case gives the file count, the names expected on the first page and whether a next page
// exists: 16 files fill a page with no next, and 17 overflow it by one.
TEST_F(BoardSelectTest, SixteenFilesToAPage) {
    struct Case {
        int files;
        int firstPage;
        bool next;
    };
    for (const Case c : {Case{0, 0, false}, Case{1, 1, false}, Case{16, 16, false},
                         Case{17, 16, true}, Case{33, 16, true}}) {
        // Emptying the save folder keeps an earlier case's files out of the count.
        fs::remove_all(save());
        fs::create_directory(save());
        makeFiles(c.files);
        std::string result;
        BoardSelect scene(result, settings, sounds);
        EXPECT_EQ(namesOnPage(scene), c.firstPage) << c.files;
        EXPECT_EQ(scene.hasNextPage, c.next) << c.files;
    }
}

// With 17 files, page 0 holds 16 names and page 1 only f116.board, so both page buttons are
// checked at each end.
TEST_F(BoardSelectTest, NextAndPreviousPages) {
    makeFiles(17);
    std::string result;
    BoardSelect scene(result, settings, sounds);
    EXPECT_EQ(scene.fileNames[0], "f100.board");
    // "前へ" on page 0 is neither shown nor taken.
    run(scene, Script().click(prevX, pageButtonsY));
    EXPECT_EQ(scene.page, 0);

    run(scene, Script().click(nextX, pageButtonsY));
    EXPECT_EQ(scene.page, 1);
    EXPECT_EQ(namesOnPage(scene), 1);
    EXPECT_EQ(scene.fileNames[0], "f116.board");
    EXPECT_FALSE(scene.hasNextPage);
    // No "次へ" on the last page.
    run(scene, Script().click(nextX, pageButtonsY));
    EXPECT_EQ(scene.page, 1);

    run(scene, Script().click(prevX, pageButtonsY));
    EXPECT_EQ(scene.page, 0);
    EXPECT_EQ(namesOnPage(scene), 16);
    EXPECT_TRUE(scene.hasNextPage);
}

// The caption ends before the first ".board", so a.board.board shows as "a"; a name outside ASCII
// stays whole, and notes.txt is not listed.
TEST_F(BoardSelectTest, CaptionsAreCutBeforeBoard) {
    writeBytes(save() / "a.board.board", {EndOfSetupCode});
    writeBytes(save() / "本将棋.board", {EndOfSetupCode});
    writeBytes(save() / "notes.txt", {EndOfSetupCode});
    std::string result;
    BoardSelect scene(result, settings, sounds);
    EXPECT_EQ(namesOnPage(scene), 2);
    EXPECT_EQ(scene.listButtons[0]->caption, "a");
    EXPECT_EQ(scene.listButtons[1]->caption, "本将棋");
}

// Start stays disabled and ignores presses until a row is chosen; the result string is written
// only when start is pressed.
TEST_F(BoardSelectTest, StartWaitsForAChoiceAndHandsBackTheFullPath) {
    makeFiles(3);
    std::string result;
    BoardSelect scene(result, settings, sounds);
    EXPECT_FALSE(scene.startButton.enabled);
    run(scene, Script().click(startX, startY));
    EXPECT_FALSE(scene.finished);

    run(scene, Script().click(listX, listY(1)));
    EXPECT_TRUE(scene.startButton.enabled);
    EXPECT_FALSE(scene.finished);  // a choice only previews
    EXPECT_EQ(fs::path(scene.selectedPath), workDirectory / "save" / "f101.board");

    // Row 2 is chosen after row 1, so the last choice is what start hands back.
    run(scene, Script().click(listX, listY(2)).click(startX, startY));
    EXPECT_TRUE(scene.finished);
    EXPECT_EQ(scene.request.route, Route::Back);
    EXPECT_EQ(fs::path(result), workDirectory / "save" / "f102.board");
    EXPECT_TRUE(fs::path(result).is_absolute());
    // Building the full path must not change the process's current directory.
    EXPECT_EQ(fs::current_path(), workDirectory);
}

// Offered a time control, the selection shows it under the preview and its button or T steps
// the caller's through the presets; going back keeps the step. Without one (a match between two
// PCs) neither the button nor T does anything.
TEST_F(BoardSelectTest, TimeControlStepsByButtonAndKey) {
    // One button press moves control to presets[1] and each T press one step further, so two
    // presses reach presets[3]; leaving by back keeps that value.
    makeFiles(1);
    const auto presets = timeControlPresets();
    std::string result;
    TimeControl control;
    BoardSelect scene(result, settings, sounds, &control);
    EXPECT_EQ(scene.clockButton.caption, timeControlKindText(control));
    run(scene, Script().click(clockX, clockY));
    EXPECT_EQ(control, presets[1]);
    EXPECT_EQ(scene.clockButton.caption, timeControlKindText(presets[1]));
    run(scene, Script().key(platform::letterKey('t')).key(platform::letterKey('t')));
    EXPECT_EQ(control, presets[3]);
    EXPECT_NE(scene.clockButton.description.find(timeControlText(presets[3])), std::string::npos)
        << scene.clockButton.description;
    run(scene, Script().click(backX, backY));
    EXPECT_TRUE(scene.finished);
    EXPECT_EQ(control, presets[3]);

    std::string online;
    BoardSelect link(online, settings, sounds);
    run(link, Script().click(clockX, clockY).key(platform::letterKey('t')).idle(2));
    // Built without the pointer, the scene holds no time control to step.
    EXPECT_EQ(link.timeControl, nullptr);
    EXPECT_FALSE(link.finished);
}

TEST_F(BoardSelectTest, BackReturnsAnEmptyResultEvenAfterAChoice) {
    makeFiles(2);
    // The result starts as "stale" so the test shows back clearing it rather than only leaving it
    // alone.
    std::string result = "stale";
    BoardSelect scene(result, settings, sounds);
    run(scene, Script().click(listX, listY(0)).click(backX, backY));
    EXPECT_TRUE(scene.finished);
    EXPECT_TRUE(result.empty());
}

TEST_F(BoardSelectTest, PreviewShowsPlacedPiecesWithTheirSprites) {
    // The hand count sets no cell, and the queen placed after the end marker must not appear.
    writeBytes(save() / "kings.board",
               {setHandCountCode(0, 5, 1), placeCode(kinds::ShogiKing, 0, 4, 0),
                placeCode(kinds::ChessKing, 1, 4, 8), placeCode(kinds::Stone, 0, 0, 0),
                placeCode(kinds::Disc, 1, 8, 8), placeCode(kinds::ShogiPawn, 1, 2, 6),
                EndOfSetupCode, placeCode(kinds::ChessQueen, 1, 5, 5)});
    std::string result;
    BoardSelect scene(result, settings, sounds);
    run(scene, Script().click(listX, listY(0)));
    // Preview cells are indexed x * 9 + y, as the placements' coordinates show, and -1 marks a
    // cell showing nothing.
    std::array<int, 81> expected;
    expected.fill(-1);
    expected[4 * 9 + 0] = 47;                  // the second player's shogi king has its own cell
    expected[4 * 9 + 8] = 7;                   // 307 - 300
    expected[0] = 9;                           // second player's go stone
    expected[8 * 9 + 8] = 0;                   // first player's reversi disc
    expected[2 * 9 + 6] = 16;                  // 400 - 384
    EXPECT_EQ(scene.preview.cells, expected);  // nothing after the end marker
}

TEST_F(BoardSelectTest, DamagedFilesShowWhatWasValid) {
    // Unknown kind, a cell digit 9, another action type, a negative code, then a king and a
    // stray half record without an end marker.
    std::vector<ActionCode> codes = {
        20000000 + 412 * 10000 + 33,         20000000 + 400 * 10000 + 94, 10000044, -5, 2099,
        placeCode(kinds::ShogiKing, 0, 4, 0)};
    writeBytes(save() / "broken.board", codes);
    // Appending two bytes leaves a half record at the end; garbage.board is 1000 bytes that hold
    // no valid record.
    std::ofstream(save() / "broken.board", std::ios::app | std::ios::binary).write("\x01\x02", 2);
    std::ofstream(save() / "garbage.board", std::ios::binary) << std::string(1000, '\xfe');
    std::string result;
    BoardSelect scene(result, settings, sounds);
    // broken.board sorts before garbage.board, so row 0 is the damaged file and row 1 the garbage.
    run(scene, Script().click(listX, listY(0)));
    EXPECT_EQ(scene.preview.cells[4 * 9 + 0], 47);
    int shown = 0;
    for (int cell : scene.preview.cells) shown += cell >= 0;
    EXPECT_EQ(shown, 1);
    run(scene, Script().click(listX, listY(1)));
    // Unlike a file that is too large, an unreadable one can still be chosen: start is enabled
    // over an empty preview.
    EXPECT_TRUE(scene.startButton.enabled);
    for (int cell : scene.preview.cells) EXPECT_EQ(cell, -1);
}

TEST_F(BoardSelectTest, FilesFarLongerThanAFormationCannotStartAMatch) {
    // A formation first, so a refused file is seen to withdraw the earlier choice as well.
    writeBytes(save() / "a.board", {placeCode(kinds::ChessKing, 1, 4, 8), EndOfSetupCode});
    // Only the first and last of the 300000 codes mean anything; the rest only make the file far
    // longer than a formation.
    std::vector<ActionCode> codes(300000, 40000000);  // a type no reader applies
    codes.front() = placeCode(kinds::ShogiKing, 0, 4, 0);
    codes.back() = EndOfSetupCode;
    writeBytes(save() / "huge.board", codes);
    // A gigabyte taken under "All files" (sparse: nothing is written to the disk).
    std::ofstream(save() / "movie.mp4").close();
    // The file is resized to 1 << 30 bytes, a gigabyte, without writing its contents.
    fs::resize_file(save() / "movie.mp4", std::uintmax_t(1) << 30);
    const std::string why = "ファイルが大きすぎて盤面として読み込めません";

    std::string result;
    BoardSelect scene(result, settings, sounds);
    // a.board sorts first, so row 0 is the valid formation and row 1 the huge file.
    run(scene, Script().click(listX, listY(0)));
    ASSERT_TRUE(scene.startButton.enabled);

    // Choosing the huge file after a.board raises a notice that OK closes, and also withdraws the
    // earlier choice: its path, the start button and the preview.
    run(scene, Script().click(listX, listY(1)).click(noticeOkX, noticeOkY));
    EXPECT_EQ(scene.lastNotice, why);
    EXPECT_FALSE(scene.startButton.enabled);
    EXPECT_TRUE(scene.selectedPath.empty());
    for (int cell : scene.preview.cells) EXPECT_EQ(cell, -1);
    // The notice says why; no debug text stays on the picture.
    EXPECT_TRUE(platform::debugLines().empty());

    // Clearing the notice first shows the second refusal comes from the movie file itself.
    scene.lastNotice.clear();
    run(scene, Script()
                   .click(fileX, fileY)
                   .click(536, 436)  // "すべてのファイル(*.*)"
                   .type("movie.mp4\n")
                   .click(noticeOkX, noticeOkY)
                   .click(startX, startY));
    EXPECT_EQ(scene.lastNotice, why);
    EXPECT_FALSE(scene.startButton.enabled);
    // Pressing start after the refusal does nothing, since nothing stays chosen.
    EXPECT_FALSE(scene.finished);
    EXPECT_TRUE(result.empty());

    // A formation chosen after the refusal starts as before.
    run(scene, Script().click(listX, listY(0)).click(startX, startY));
    EXPECT_TRUE(scene.finished);
    EXPECT_EQ(fs::path(result), save() / "a.board");
}

TEST_F(BoardSelectTest, PreviewCellsHaveWhiteOutlinesAtTheirExactEdges) {
    std::string result;
    BoardSelect scene(result, settings, sounds);
    run(scene, Script().idle(3));
    // Horizontal edges run from 416 to 784, 40 or 41 pixels apart; the vertical edges are the same
    // values less 400.
    const int edges[] = {416, 456, 497, 538, 579, 620, 661, 702, 743, 784};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(scene.preview.edgeX(i), edges[i]);
        EXPECT_EQ(scene.preview.edgeY(i), edges[i] - 400);
    }
    auto white = [](int x, int y) {
        const platform::Color c = platform::readPixel(x, y);
        return c.r == 255 && c.g == 255 && c.b == 255;
    };
    // y 200 crosses every column and x 436 lies inside column 0, so the loop walks one row and one
    // column of boxes.
    for (int i = 0; i < 9; ++i) {
        // Each cell's box covers its left edge up to one pixel before the next cell's.
        EXPECT_TRUE(white(edges[i], 200)) << i;
        EXPECT_TRUE(white(edges[i + 1] - 1, 200)) << i;
        // Three pixels inside the edge is no longer white, so the outline is thinner than that.
        EXPECT_FALSE(white(edges[i] + 3, 200)) << i;
        EXPECT_TRUE(white(436, edges[i] - 400)) << i;
        EXPECT_FALSE(white(436, edges[i] - 400 + 3)) << i;
    }
}

TEST_F(BoardSelectTest, AnyFileCanBeChosenThroughTheOpenDialog) {
    fs::create_directory(workDirectory / "elsewhere");
    // The .dat file is read as a formation through the all-files filter; the queen at (3, 3) lands
    // in preview cell 3 * 9 + 3.
    writeBytes(save() / "other.dat", {placeCode(kinds::ChessQueen, 1, 3, 3), EndOfSetupCode});
    std::string result;
    BoardSelect scene(result, settings, sounds);
    run(scene, Script()
                   .click(fileX, fileY)
                   .click(536, 436)  // "すべてのファイル(*.*)"
                   .type("other.dat\n")
                   .click(startX, startY));
    EXPECT_TRUE(scene.finished);
    EXPECT_EQ(fs::path(result), save() / "other.dat");
    EXPECT_EQ(scene.preview.cells[3 * 9 + 3], 6);
}

TEST_F(BoardSelectTest, KeepsTheCallersImages) {
    // The image is loaded before the scene exists and checked after it is destroyed, so the
    // scene's cleanup must leave images it did not load usable.
    const platform::Image callers = platform::loadImage("data/image/back.png");
    ASSERT_GE(callers, 0) << "no generated art in the run folder";
    {
        std::string result;
        BoardSelect scene(result, settings, sounds);
        int w = 0, h = 0;
        EXPECT_TRUE(platform::imageSize(callers, w, h));
    }
    int w = 0, h = 0;
    EXPECT_TRUE(platform::imageSize(callers, w, h));
}
