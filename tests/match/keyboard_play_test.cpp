// The match by keyboard alone: the cursor over the board and the hand panels in either view,
// picking up and putting down with Enter and Space, letting go with Escape, the buttons' keys,
// the dialogs' keys, and the flash on a cell the held piece cannot reach.

#include <gtest/gtest.h>

#include <algorithm>

#include "match/dialog_nari.h"
#include "match/dialog_promotion.h"
#include "match/turn_flow.h"
#include "match_scene_support.h"
#include "tests/support/piece_view.h"

using namespace matchtest;

namespace {

constexpr int Chess = 300, Shogi = 400;
constexpr platform::KeySet Up = platform::KeyUp, Down = platform::KeyDown, Left = platform::KeyLeft,
                           Right = platform::KeyRight, Enter = platform::KeyEnter,
                           Space = platform::KeySpace, Escape = platform::KeyEscape,
                           Tab = platform::KeyTab;

// Shogi for the first player (king, a pawn, two pawns in hand), chess for the second (king, a
// pawn).
Formation keyboardFormation() {
    Formation f;
    f.put(4, 8, Shogi + 7, 1).put(4, 6, Shogi, 1).put(4, 0, Chess + 7, 0).put(3, 1, Chess + 2, 0);
    f.hand(1, 8, 2);
    return f;
}

void pressAll(SceneDriver& d, std::initializer_list<platform::KeySet> keys) {
    for (platform::KeySet k : keys) d.press(k);
}

}  // namespace

class KeyboardPlay : public MatchSceneTest {};

// A short match at one PC by keys alone: a move of each side, then a drop from the hand, then
// the takeback's key.
TEST_F(KeyboardPlay, AShortMatchByKeysAlone) {
    SceneDriver d(startMatch(keyboardFormation(), "keys-match"));
    d.warmUp();
    MatchBoard& b = d.board();
    // The first key shows the cursor in the middle of the player's nearest row, then moves it.
    d.press(Up);
    ASSERT_TRUE(b.keys.active);
    EXPECT_EQ(b.cursorX, 4);
    EXPECT_EQ(b.cursorY, 7);
    pressAll(d, {Up, Enter});
    ASSERT_TRUE(b.selectedX == 4 && b.selectedY == 6) << "Enter picks up the pawn";
    pressAll(d, {Up, Enter});
    ASSERT_NE(PieceView(b.at(4, 5)), nullptr) << "Enter puts it down";
    EXPECT_EQ(PieceView(b.at(4, 6)), nullptr);
    ASSERT_EQ(b.turn(), SecondSide);

    // The second player's pawn on (3, 1), two forward with Space.
    pressAll(d, {Up, Up, Up, Up, Left, Space});
    ASSERT_TRUE(b.selectedX == 3 && b.selectedY == 1);
    pressAll(d, {Down, Down, Space});
    ASSERT_NE(PieceView(b.at(3, 3)), nullptr);
    EXPECT_EQ(PieceView(b.at(3, 3))->kind(), Chess + 2);
    ASSERT_EQ(b.turn(), FirstSide);

    // Tab goes to the mover's hand panel (the first player's, on the left), Enter takes a pawn
    // from it, Tab comes back to the board and Enter drops it.
    d.press(Tab);
    ASSERT_EQ(b.keys.column, -1);
    ASSERT_EQ(b.keys.entry, 8);
    d.press(Enter);
    ASSERT_EQ(b.selectedEntry, 8);
    d.press(Tab);
    ASSERT_FALSE(b.keys.onPanel());
    pressAll(d, {Right, Right, Up});
    const int dropX = b.cursorX, dropY = b.cursorY;
    ASSERT_TRUE(b.targetMarks[cellIndex(dropX, dropY)]);
    d.press(Enter);
    ASSERT_NE(PieceView(b.at(dropX, dropY)), nullptr) << dropX << "," << dropY;
    EXPECT_EQ(PieceView(b.at(dropX, dropY))->kind(), Shogi);
    EXPECT_EQ(b.pos.hands[FirstSide][8], 1);
    EXPECT_EQ(b.actionsPlayed(), 3);

    // U is the takeback's key: the drop is taken back.
    d.press(platform::letterKey('u'));
    EXPECT_EQ(b.actionsPlayed(), 2);
    EXPECT_EQ(b.pos.hands[FirstSide][8], 2);
}

// The arrows move as the picture looks: in the turned view "up" goes towards the first player's
// side. Left from the board's edge enters the left panel only when it shows an entry.
TEST_F(KeyboardPlay, ArrowsFollowTheView) {
    struct Case {
        const char* name;
        bool flipped;
        platform::KeySet key;
        int x, y;  // the cell after the first key (from the middle of the bottom row) and one more
    };
    const Case cases[] = {
        {"up", false, Up, 4, 6},
        {"left", false, Left, 2, 8},
        {"up, turned", true, Up, 4, 2},
        {"left, turned", true, Left, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneDriver d(startMatch(keyboardFormation(), "keys-view"));
        d.board().flipped = c.flipped;
        d.warmUp();
        pressAll(d, {c.key, c.key});
        EXPECT_EQ(d.board().cursorX, c.x);
        EXPECT_EQ(d.board().cursorY, c.y);
    }
    SceneDriver d(startMatch(keyboardFormation(), "keys-edge"));
    d.warmUp();
    pressAll(d, {Left, Left, Left, Left, Left});
    EXPECT_EQ(d.board().keys.column, -1) << "the first player's panel holds two pawns";
    EXPECT_EQ(d.board().cursorX, -1);
    pressAll(d, {Right, Right, Right, Right, Right, Right, Right, Right, Right, Right, Right});
    EXPECT_EQ(d.board().keys.column, 8) << "the second player's panel is empty";
}

// Escape lets go; a moved mouse takes the lead back and hides the cursor.
TEST_F(KeyboardPlay, EscapeLetsGoAndTheMouseTakesOver) {
    SceneDriver d(startMatch(keyboardFormation(), "keys-escape"));
    d.warmUp();
    pressAll(d, {Up, Up, Enter});
    ASSERT_TRUE(d.board().holding());
    d.press(Escape);
    EXPECT_FALSE(d.board().holding());
    EXPECT_TRUE(d.board().keys.active);
    d.idle(1, centreX(1), centreY(1));
    EXPECT_FALSE(d.board().keys.active);
    EXPECT_EQ(d.board().cursorX, 1) << "the mouse's cell again";
}

// A cell the held piece cannot reach keeps the piece held and flashes a cross for a moment,
// whether chosen by key or by click.
TEST_F(KeyboardPlay, AnUnreachableCellFlashes) {
    for (bool byKeys : {true, false}) {
        SCOPED_TRACE(byKeys ? "keys" : "mouse");
        SceneDriver d(startMatch(keyboardFormation(), "keys-refused"));
        d.warmUp();
        if (byKeys) {
            pressAll(d, {Up, Up, Enter, Left, Left, Enter});
        } else {
            d.click(centreX(4), centreY(6));
            d.click(centreX(2), centreY(6));
            d.idle(1, 400, 594);  // the held piece follows the mouse away from the cell
        }
        const MatchBoard& b = d.board();
        EXPECT_TRUE(b.selectedX == 4 && b.selectedY == 6) << "still held";
        EXPECT_EQ(b.refusedX, 2);
        EXPECT_EQ(b.refusedY, 6);
        // The cross's arm crosses the cell's corner area, clear of the test sprite square.
        auto crossPixel = [] { return SceneDriver::pixel(centreX(2) - 14, centreY(6) - 14); };
        EXPECT_GT(crossPixel().r, 150) << describe(crossPixel());
        EXPECT_LT(crossPixel().g, 60) << describe(crossPixel());
        for (int i = 0; i < refusedFlashFrames; ++i) d.press(0, 400, 594);
        EXPECT_LT(crossPixel().r, 60) << "gone: " << describe(crossPixel());
    }
}

// The dialogs answer to their keys: the notice to Enter, Space and Escape; a yes/no question to
// Enter or Y and Escape or N; the pawn's promotion to N, B, R, Q and Escape.
TEST_F(KeyboardPlay, DialogsAnswerToKeys) {
    struct Case {
        const char* name;
        int dialog;  // 0 notice, 1 yes/no (the shogi promotion's), 2 the pawn's promotion
        platform::KeySet key;
        int answer;
    };
    const Case cases[] = {
        {"notice, Enter", 0, Enter, 1},
        {"notice, Space", 0, Space, 1},
        {"notice, Escape", 0, Escape, 1},
        {"yes/no, Enter", 1, Enter, 1},
        {"yes/no, Y", 1, platform::letterKey('y'), 1},
        {"yes/no, Escape", 1, Escape, 2},
        {"yes/no, N", 1, platform::letterKey('n'), 2},
        {"pawn, N knight", 2, platform::letterKey('n'), 1},
        {"pawn, B bishop", 2, platform::letterKey('b'), 2},
        {"pawn, R rook", 2, platform::letterKey('r'), 3},
        {"pawn, Q queen", 2, platform::letterKey('q'), 4},
        {"pawn, Escape stays", 2, Escape, 5},
        {"pawn, Y means nothing", 2, platform::letterKey('y'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Dialog> dialog;
        if (c.dialog == 0) dialog = makeCenteredNotice(sounds, "?");
        if (c.dialog == 1) dialog = std::make_unique<Dialog_Nari>(sounds);
        if (c.dialog == 2) dialog = std::make_unique<Dialog_Promotion>(sounds);
        platform::InputFrame key;
        key.x = 400;
        key.y = 598;
        key.keys = c.key;
        platform::InputFrame close = key;
        close.keys = 0;
        close.close = true;
        platform::clearInput();
        platform::queueInput({key, close});
        const int answer = runDialog(*dialog);
        EXPECT_EQ(answer, c.answer == 0 ? -1 : c.answer);
        // A dialog that took no answer saw the window close: start the platform afresh.
        dialog.reset();
        platform::clearInput();
        platform::shutdown();
        platform::Options options;
        options.headless = true;
        ASSERT_TRUE(platform::init(options));
    }
}

// In a match the promotion asked after a move by keys is answered by key too.
TEST_F(KeyboardPlay, PromotionAnsweredByKeyInAMatch) {
    Formation f;
    f.put(2, 1, Chess + 2, 1).put(8, 8, Chess + 7, 1).put(0, 8, Chess + 7, 0);
    SceneDriver d(startMatch(f, "keys-promotion"));
    d.warmUp();
    // From the bottom row's middle to (2, 1): seven up, two left.
    pressAll(d, {Up, Up, Up, Up, Up, Up, Up, Left, Left, Enter, Up});
    ASSERT_TRUE(d.board().selectedX == 2 && d.board().selectedY == 1);
    int dialogFrames = 0;
    d.onDialogFrame([&] { ++dialogFrames; });
    SceneDriver::answerByKey(platform::letterKey('r'));
    d.press(Enter);
    EXPECT_EQ(dialogFrames, 1) << "the question was asked and answered at once";
    ASSERT_NE(PieceView(d.board().at(2, 0)), nullptr);
    EXPECT_EQ(PieceView(d.board().at(2, 0))->kind(), Chess + 3);
}

// The description bar (whose turn it is) stands at the foot of the screen, over the board's
// bottom row; while the cursor, the keyboard's or the mouse's, is on that row it goes to the
// head of the screen instead.
TEST_F(KeyboardPlay, TheBarMakesWayForTheBottomRow) {
    struct Case {
        const char* name;
        std::vector<platform::KeySet> keys;  // pressed with the mouse at rest below the board
        int mouseX, mouseY;                  // then where the mouse rests (keys: unmoved)
        bool atTop;
    };
    const Case cases[] = {
        {"keys, bottom row", {Up, Down}, 400, 598, true},
        {"keys, a middle row", {Up, Up, Up}, 400, 598, false},
        {"mouse on the bottom row", {}, centreX(1), centreY(8), true},
        {"mouse on a middle row", {}, centreX(1), centreY(4), false},
        {"mouse below the board", {}, 400, 598, false},
    };
    // White letter pixels in the bar's text line at the head or at the foot.
    auto letters = [](int top) {
        int n = 0;
        for (int y = top; y < top + 16; ++y)
            for (int x = 124; x < 300; ++x) {
                const platform::Color c = SceneDriver::pixel(x, y);
                n += std::min({c.r, c.g, c.b}) > 200;
            }
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneDriver d(startMatch(keyboardFormation(), "keys-bar"));
        d.warmUp();
        for (platform::KeySet k : c.keys) d.press(k);
        if (c.keys.empty()) d.idle(2, c.mouseX, c.mouseY);
        const int top = letters(12), bottom = letters(572);
        EXPECT_EQ(top > 20, c.atTop) << top;
        EXPECT_EQ(bottom > 20, !c.atTop) << bottom;
    }
}
