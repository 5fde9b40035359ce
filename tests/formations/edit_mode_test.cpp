// The formation editor, headless with scripted mouse: placing, removing, the palettes, the
// files it writes and opens, and its questions.

#include "formations/edit_mode.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <random>

#include "scene_driver.h"
#include "tests/support/piece_view.h"

namespace {

int cellX(int x) {
    return 144 + 64 * x;
}
int cellY(int y) {
    return 44 + 64 * y;
}
// Palette slots at scroll 0: the entry picture, and the + and - halves beside it.
int firstSlotX() {
    return 48;
}
int secondSlotX() {
    return 736;
}
int slotY(int k) {
    return 80 + 64 * k;
}
constexpr int firstPlusX = 88;
int plusY(int k) {
    return 64 + 64 * k;
}
int minusY(int k) {
    return 96 + 64 * k;
}
constexpr int openX = 56, openY = 500, saveX = 56, saveY = 564;
constexpr int initX = 744, initY = 500, titleX = 744, titleY = 564;
constexpr int offBoardX = 400, offBoardY = 596;

class EditModeTest : public FormationsTest {
protected:
    void SetUp() override {
        FormationsTest::SetUp();
        scene = std::make_unique<EditMode>(settings, sounds);
    }
    void TearDown() override {
        scene.reset();
        FormationsTest::TearDown();
    }
    EditBoard& board() { return *scene->board; }
    PieceView at(int x, int y) { return PieceView(board().cells[x * 9 + y]); }
    int pieces() {
        int n = 0;
        for (const auto& cell : board().cells) n += cell != 0;
        return n;
    }
    // The top-left corner of the last picture, where debug text is drawn.
    static std::vector<int> topLeftCorner() {
        std::vector<int> pixels;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 200; ++x) {
                const platform::Color c = platform::readPixel(x, y);
                pixels.push_back(c.r << 16 | c.g << 8 | c.b);
            }
        }
        return pixels;
    }
    void saveAs(const std::string& name) {
        run(*scene, Script().click(saveX, saveY).type(name + "\n").click(noticeOkX, noticeOkY));
    }

    std::unique_ptr<EditMode> scene;
};

ActionCode place(int kind, int side, int x, int y) {
    return 20000000 + kind * 10000 + (side == 1 ? 0 : 100) + x * 10 + y;
}

}  // namespace

TEST_F(EditModeTest, PlacesReplacesAndRemovesPieces) {
    // Pick the first player's chess pawn and put it on two cells.
    run(*scene,
        Script().click(firstSlotX(), slotY(2)).click(cellX(3), cellY(4)).click(cellX(5), cellY(6)));
    ASSERT_EQ(board().held, entryPiece(1, 2));
    ASSERT_NE(at(3, 4), nullptr);
    EXPECT_EQ(at(3, 4)->kind(), kinds::ChessPawn);
    EXPECT_EQ(at(3, 4)->side, 1);
    ASSERT_NE(at(5, 6), nullptr);

    // The second player's go stone replaces the pawn on (3, 4).
    run(*scene, Script().click(secondSlotX(), slotY(0)).click(cellX(3), cellY(4)));
    EXPECT_EQ(board().held, entryPiece(0, 0));
    ASSERT_NE(at(3, 4), nullptr);
    EXPECT_EQ(at(3, 4)->kind(), kinds::Stone);
    EXPECT_EQ(at(3, 4)->side, 0);

    // A right press puts the piece down; a press on a cell then removes what stands there.
    run(*scene, Script().rightClick(cellX(0), cellY(0)).click(cellX(3), cellY(4)));
    EXPECT_EQ(board().held, 0);
    EXPECT_EQ(at(3, 4), nullptr);
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_EQ(pieces(), 1);

    // A press beside the board and the palettes also puts the held piece down.
    run(*scene, Script().click(firstSlotX(), slotY(1)).click(offBoardX, offBoardY));
    EXPECT_EQ(board().held, 0);
    EXPECT_EQ(pieces(), 1);
}

TEST_F(EditModeTest, HeldPieceSwitchesBetweenThePanels) {
    run(*scene, Script().click(firstSlotX(), slotY(3)));
    EXPECT_EQ(board().held, entryPiece(1, 3));
    run(*scene, Script().click(secondSlotX(), slotY(3)));
    EXPECT_EQ(board().held, entryPiece(0, 3));
    EXPECT_EQ(piece_byte::side(board().held), 0);
    run(*scene, Script().click(firstSlotX(), slotY(5)));
    EXPECT_EQ(board().held, entryPiece(1, 5));
}

TEST_F(EditModeTest, CountsChangeOnceAndThenEveryFrameAfterSixty) {
    struct Case {
        int heldFrames;
        int count;
    };
    for (const Case c :
         {Case{1, 1}, Case{2, 1}, Case{60, 1}, Case{61, 2}, Case{70, 11}, Case{200, 99}}) {
        board().clearCounts();
        run(*scene, Script().hold(firstPlusX, plusY(0), c.heldFrames));
        EXPECT_EQ(board().handFirst.counts[0], c.count) << c.heldFrames;
    }
    board().clearCounts();
    run(*scene, Script().hold(firstPlusX, plusY(1), 70).hold(firstPlusX, minusY(1), 3));
    EXPECT_EQ(board().handFirst.counts[1], 10);
    run(*scene, Script().hold(firstPlusX, minusY(1), 80));
    EXPECT_EQ(board().handFirst.counts[1], 0);
    EXPECT_EQ(board().handSecond.counts, (std::array<int, 16>{}));
}

TEST_F(EditModeTest, UntouchedBoardSavesAs132Bytes) {
    saveAs("空の盤");
    EXPECT_EQ(scene->lastNotice, "保存しました");
    const fs::path file = save() / "空の盤.board";
    ASSERT_EQ(fileBytes(file).size(), 132u);
    const std::vector<ActionCode> codes = fileCodes(file);
    for (int e = 0; e < 16; ++e) {
        EXPECT_EQ(codes[e], 30000000 + e * 10000);
        EXPECT_EQ(codes[16 + e], 30000100 + e * 10000);
    }
    EXPECT_EQ(codes[32], EndOfSetupCode);
}

TEST_F(EditModeTest, FullBoardSavesAs456BytesRowByRow) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            board().cells[x * 9 + y] =
                piece_byte::make(handEntryKinds[(x + 2 * y) % 16], (x + y) % 2);
        }
    }
    board().handFirst.setCount(3, 7);
    board().handSecond.setCount(15, 3);
    saveAs("full");
    const fs::path file = save() / "full.board";
    ASSERT_EQ(fileBytes(file).size(), 456u);
    const std::vector<ActionCode> codes = fileCodes(file);
    EXPECT_EQ(codes[3], 30030007);
    EXPECT_EQ(codes[16 + 15], 30150103);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(codes[32 + y * 9 + x],
                      place(handEntryKinds[(x + 2 * y) % 16], (x + y) % 2, x, y))
                << x << "," << y;
        }
    }
    EXPECT_EQ(codes[113], EndOfSetupCode);
}

TEST_F(EditModeTest, OpeningReplacesTheWholeBoardAndKeepsTheHeldPiece) {
    // A file in the editor's own layout, with a promoted shogi piece the palette cannot make.
    std::vector<ActionCode> original;
    for (int e = 0; e < 16; ++e) original.push_back(30000000 + e * 10000 + (e == 2 ? 5 : 0));
    for (int e = 0; e < 16; ++e) original.push_back(30000100 + e * 10000 + (e == 15 ? 1 : 0));
    original.push_back(place(kinds::ShogiKing, 0, 4, 0));
    original.push_back(place(413, 1, 1, 1));
    original.push_back(place(kinds::ChessKing, 1, 4, 8));
    original.push_back(EndOfSetupCode);
    writeBytes(save() / "one.board", original);

    for (auto& cell : board().cells) cell = piece_byte::make(kinds::Disc, 1);
    board().handFirst.setCount(9, 4);
    run(*scene, Script()
                    .click(firstSlotX(), slotY(0))
                    .click(openX, openY)
                    .click(yesX, yesY)  // throw the board's changes away
                    .type("one\n"));
    EXPECT_EQ(pieces(), 3);
    ASSERT_NE(at(4, 0), nullptr);
    EXPECT_EQ(at(4, 0)->kind(), kinds::ShogiKing);
    EXPECT_EQ(at(4, 0)->side, 0);
    ASSERT_NE(at(1, 1), nullptr);
    EXPECT_EQ(at(1, 1)->kind(), 413);
    EXPECT_EQ(board().handFirst.counts[2], 5);
    EXPECT_EQ(board().handFirst.counts[9], 0);
    EXPECT_EQ(board().handSecond.counts[15], 1);
    EXPECT_EQ(board().held, entryPiece(1, 0));

    saveAs("again");
    EXPECT_EQ(fileCodes(save() / "again.board"), original);
}

TEST_F(EditModeTest, OpeningAFileResetsTheCountsItDoesNotName) {
    // A file that names one count only, as a hand-made or older file may.
    writeBytes(save() / "few.board", {30020005, place(kinds::ShogiKing, 0, 4, 0), EndOfSetupCode});
    board().handFirst.setCount(9, 4);
    board().handSecond.setCount(3, 7);
    run(*scene, Script().click(openX, openY).click(yesX, yesY).type("few\n"));
    std::array<int, 16> first{};
    first[2] = 5;
    EXPECT_EQ(board().handFirst.counts, first);
    EXPECT_EQ(board().handSecond.counts, (std::array<int, 16>{}));

    // The next save writes the file's formation, not the counts shown before it.
    saveAs("few2");
    const std::vector<ActionCode> codes = fileCodes(save() / "few2.board");
    ASSERT_EQ(codes.size(), 34u);
    for (int e = 0; e < 16; ++e) {
        EXPECT_EQ(codes[e], 30000000 + e * 10000 + first[e]) << e;
        EXPECT_EQ(codes[16 + e], 30000100 + e * 10000) << e;
    }
}

TEST_F(EditModeTest, OpeningAFileFarTooLongSaysSoAndKeepsTheFormation) {
    std::ofstream(save() / "movie.mp4").close();
    fs::resize_file(save() / "movie.mp4", std::uintmax_t(1) << 30);  // sparse
    board().cells[4 * 9 + 8] = piece_byte::make(kinds::ChessKing, 1);
    board().handSecond.setCount(3, 7);
    // The corner where debug text would stay, as the editor draws it before the file.
    run(*scene, Script().idle(1));
    const std::vector<int> cornerBefore = topLeftCorner();
    run(*scene, Script()
                    .click(openX, openY)
                    .click(yesX, yesY)  // throw the board's changes away
                    .click(536, 436)    // "すべてのファイル(*.*)"
                    .type("movie.mp4\n")
                    .click(noticeOkX, noticeOkY));
    EXPECT_EQ(scene->lastNotice, "ファイルが大きすぎて盤面として読み込めません");
    EXPECT_EQ(pieces(), 1);
    ASSERT_NE(at(4, 8), nullptr);
    EXPECT_EQ(at(4, 8)->kind(), kinds::ChessKing);
    EXPECT_EQ(board().handSecond.counts[3], 7);
    // The notice said why; nothing of it stays drawn over the editor once it is answered.
    EXPECT_TRUE(platform::debugLines().empty());
    run(*scene, Script().moveTo(offBoardX, offBoardY, 2));
    EXPECT_EQ(topLeftCorner(), cornerBefore) << "something stays drawn in the top-left";
}

// A file without a single record that sets a piece or a count is refused with a notice, and the
// board keeps the formation being worked on, changes included.
TEST_F(EditModeTest, AFileWithNoFormationIsRefusedAndTheBoardKept) {
    std::mt19937 random(1);
    std::vector<ActionCode> noise(250);
    for (ActionCode& code : noise) code = static_cast<ActionCode>(random());
    ASSERT_TRUE(std::any_of(noise.begin(), noise.end(), [](ActionCode c) {
        return c >= 0 && c.type() == Place && c.to().onBoard();
    })) << "the noise should hold records the board would once have applied";
    struct Case {
        const char* name;
        std::vector<ActionCode> codes;
    };
    const Case cases[] = {
        {"an empty file", {}},
        {"1,000 random bytes", noise},
        {"records that set nothing",
         {10000044,                                            // a Drop
          1020304,                                             // a Move
          place(kinds::ChessRook, 1, 9, 4),                    // a Place beside the board
          place(999, 1, 4, 4),                                 // a Place of no known kind
          30160005,                                            // a count of no hand entry
          placeCode(kinds::ShogiKing, 0, 4, 0).value() + 300,  // a side that is neither 0 nor 1
          130000001,                                           // past the type digit
          -5, EndOfSetupCode}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(save() / "nothing.board", c.codes);
        board().clear();
        board().cells[4 * 9 + 8] = piece_byte::make(kinds::ChessKing, 1);
        board().handSecond.setCount(3, 7);
        scene->lastNotice.clear();
        run(*scene, Script()
                        .click(openX, openY)
                        .click(yesX, yesY)  // throw the board's changes away
                        .type("nothing\n")
                        .click(noticeOkX, noticeOkY));
        EXPECT_EQ(scene->lastNotice, "このファイルには盤面がありません");
        EXPECT_EQ(pieces(), 1);
        EXPECT_NE(at(4, 8), nullptr);
        EXPECT_EQ(board().handSecond.counts[3], 7);
        EXPECT_TRUE(board().modified()) << "the changes are still unsaved";
    }
    // One count is a formation: the file is opened.
    writeBytes(save() / "nothing.board", {30020005});
    run(*scene, Script().click(openX, openY).click(yesX, yesY).type("nothing\n"));
    EXPECT_EQ(pieces(), 0);
    EXPECT_EQ(board().handFirst.counts[2], 5);
}

// The changes that would be lost: the formation differs from the one last opened, saved or
// cleared, however it came to differ.
TEST_F(EditModeTest, UnsavedChangesAreTheDifferenceFromTheLastOpenedSavedOrClearedBoard) {
    EXPECT_FALSE(board().modified()) << "a new editor's empty board";
    struct Step {
        const char* name;
        std::function<void()> act;
        bool modified;
    };
    writeBytes(save() / "one.board", {30020005, place(kinds::ShogiKing, 0, 4, 0), EndOfSetupCode});
    const Step steps[] = {
        {"a piece placed",
         [&] { run(*scene, Script().click(firstSlotX(), slotY(2)).click(cellX(3), cellY(4))); },
         true},
        {"saved", [&] { saveAs("saved"); }, false},
        {"a count raised", [&] { run(*scene, Script().click(firstPlusX, plusY(0))); }, true},
        {"the count lowered again", [&] { run(*scene, Script().click(firstPlusX, minusY(0))); },
         false},
        {"the piece removed",
         [&] { run(*scene, Script().rightClick(cellX(0), cellY(0)).click(cellX(3), cellY(4))); },
         true},
        {"opened",
         [&] { run(*scene, Script().click(openX, openY).click(yesX, yesY).type("one\n")); }, false},
        {"its king removed", [&] { board().cells[4 * 9 + 0] = 0; }, true},
        {"cleared", [&] { run(*scene, Script().click(initX, initY).click(yesX, yesY)); }, false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(board().modified(), s.modified) << "after " << s.name;
    }
}

// Opening and clearing ask first when the board has unsaved changes, and "no" keeps them; a
// board without changes is opened at once.
TEST_F(EditModeTest, OpeningOrClearingAsksBeforeUnsavedChangesAreLost) {
    writeBytes(save() / "one.board", {30020005, place(kinds::ShogiKing, 0, 4, 0), EndOfSetupCode});
    const std::string openQuestion =
        "盤面に保存していない変更があります。破棄してファイルを開きますか？";
    const std::string clearQuestion =
        "盤面に保存していない変更があります。破棄して初期化しますか？";
    struct Case {
        const char* name;
        int buttonX, buttonY, answerX, answerY;
        const std::string& question;
        int piecesAfter;  // the changed board has 2, the file 1, a cleared board 0
    };
    const Case cases[] = {
        {"open, no", openX, openY, noX, noY, openQuestion, 2},
        {"open, yes", openX, openY, yesX, yesY, openQuestion, 1},
        {"clear, no", initX, initY, noX, noY, clearQuestion, 2},
        {"clear, yes", initX, initY, yesX, yesY, clearQuestion, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board().clear();
        board().cells[0] = board().cells[80] = piece_byte::make(kinds::Stone, 1);
        scene->lastQuestion.clear();
        // After "no" the file dialog never opens, and the typed name goes nowhere.
        Script script;
        script.click(c.buttonX, c.buttonY).click(c.answerX, c.answerY);
        if (c.buttonX == openX) script.type("one\n");
        run(*scene, script);
        EXPECT_EQ(scene->lastQuestion, c.question);
        EXPECT_EQ(pieces(), c.piecesAfter);
    }
    // Without changes (just opened), the file dialog comes at once.
    scene->lastQuestion.clear();
    board().cells[0] = piece_byte::make(kinds::Stone, 1);
    saveAs("two");
    run(*scene, Script().click(openX, openY).type("one\n"));
    EXPECT_EQ(scene->lastQuestion, "");
    EXPECT_EQ(pieces(), 1);
    EXPECT_NE(at(4, 0), nullptr);
}

TEST_F(EditModeTest, OpeningAFileThatIsNoFormationKeepsWhatIsValid) {
    std::vector<ActionCode> codes = {place(kinds::ShogiKing, 0, 4, 0),
                                     place(412, 1, 2, 2),
                                     place(kinds::ChessRook, 1, 9, 9),
                                     30990042,
                                     30020077,
                                     -1,
                                     10000044};
    writeBytes(save() / "odd.bin", codes);
    std::ofstream(save() / "odd.bin", std::ios::app | std::ios::binary).write("\x07", 1);
    run(*scene, Script().click(openX, openY).type("odd.bin\n"));
    EXPECT_EQ(pieces(), 1);
    EXPECT_EQ(board().handFirst.counts[2], 77);
    run(*scene, Script()
                    .click(openX, openY)
                    .type("missing.board\n")
                    .click(noticeOkX, noticeOkY)
                    .click(612, 520));  // cancel the dialog
    EXPECT_EQ(pieces(), 1);
}

TEST_F(EditModeTest, InitClearsOnlyAfterYes) {
    struct Case {
        int answerX, answerY;
        bool cleared;
    };
    for (const Case c : {Case{noX, noY, false}, Case{yesX, yesY, true}}) {
        board().cells[10] = piece_byte::make(kinds::ShogiGold, 1);
        board().handSecond.setCount(4, 9);
        run(*scene,
            Script().click(firstSlotX(), slotY(1)).click(initX, initY).click(c.answerX, c.answerY));
        EXPECT_EQ(pieces() == 0, c.cleared);
        EXPECT_EQ(board().handSecond.counts[4] == 0, c.cleared);
        EXPECT_EQ(board().held, entryPiece(1, 1));
    }
}

TEST_F(EditModeTest, TitleAsksBeforeLeaving) {
    run(*scene, Script().click(titleX, titleY).click(noX, noY));
    EXPECT_FALSE(scene->finished);
    run(*scene, Script().click(titleX, titleY).click(yesX, yesY));
    ASSERT_TRUE(scene->finished);
    EXPECT_EQ(scene->request.route, Route::Title);
}

TEST_F(EditModeTest, FailedSaveLeavesTheOldFileAndSaysSo) {
    const std::vector<ActionCode> old = {30000007, place(kinds::ChessKing, 1, 4, 8),
                                         EndOfSetupCode};
    writeBytes(save() / "keep.board", old);
    for (auto& cell : board().cells) cell = piece_byte::make(kinds::Stone, 0);

    // Writing more than 100 bytes fails, as on a full disk.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    run(*scene, Script()
                    .click(saveX, saveY)
                    .type("keep\n")
                    .click(yesX, yesY)  // replace the old file
                    .click(noticeOkX, noticeOkY));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(scene->lastNotice, "保存に失敗しました");
    EXPECT_EQ(fileCodes(save() / "keep.board"), old);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(save()))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"keep.board"});
}
