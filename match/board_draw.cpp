#include "match/board_draw.h"

#include <algorithm>
#include <array>

#include "match/core/match_board.h"
#include "match/effects.h"
#include "match/key_cursor.h"
#include "formations/hand_panel_draw.h"
#include "platform/platform.h"
#include "ui/shadowed_sprite.h"
#include "platform/language.h"

const char* const kingWarningText =
    N_("王将、キングが存在しない陣営があるので、この盤では勝敗が着きません");

namespace {

constexpr int halfOpacity = 128;

// A translucent filled box over one board cell.
void highlightCell(const MatchBoard& board, int x, int y, platform::Color color) {
    const int left = cellScreenX(board, x, y);
    const int top = cellScreenY(board, x, y);
    platform::setBlend(platform::Blend::Alpha, halfOpacity);
    platform::drawBox(left, top, left + 64, top + 64, color, true);
    platform::setBlend(platform::Blend::None);
}

int spriteOf(const MatchBoard& board, PieceByte piece) {
    const int index = board.spriteIndexOf(piece);
    if (index < 0 || index >= static_cast<int>(board.pieceSprites.size())) return -1;
    return board.pieceSprites[index];
}

constexpr platform::Color targetColour{255, 50, 50};
constexpr platform::Color lastColour{50, 50, 255};
constexpr platform::Color cursorYellow{255, 230, 0};

// A box outline `thickness` pixels wide, inside (x1, y1)-(x2, y2).
void drawFrameBox(int x1, int y1, int x2, int y2, int thickness, platform::Color color) {
    for (int i = 0; i < thickness; ++i)
        platform::drawBox(x1 + i, y1 + i, x2 - i, y2 - i, color, false);
}

// The shaped marks: a cell one can move to carries a diamond in its middle; a cell whose piece
// would be taken, brackets at its four corners; the last action, triangles in two opposite
// corners; the hint, a thick frame. Each shape has a black rim so that it stands out on any
// piece or background.
void diamondMark(int left, int top, platform::Color color) {
    const int cx = left + 32, cy = top + 32, r = 11;
    platform::drawTriangle(cx - r - 2, cy, cx, cy - r - 2, cx + r + 2, cy, {0, 0, 0});
    platform::drawTriangle(cx - r - 2, cy, cx, cy + r + 2, cx + r + 2, cy, {0, 0, 0});
    platform::drawTriangle(cx - r, cy, cx, cy - r, cx + r, cy, color);
    platform::drawTriangle(cx - r, cy, cx, cy + r, cx + r, cy, color);
}

// A filled box between two corners given in either order, both inclusive.
void fillBetween(int xa, int ya, int xb, int yb, platform::Color color) {
    platform::drawBox(std::min(xa, xb), std::min(ya, yb), std::max(xa, xb) + 1,
                      std::max(ya, yb) + 1, color, true);
}

void bracketMarks(int left, int top, platform::Color color) {
    const int l = 18, w = 5;
    const platform::Color rim{0, 0, 0};
    for (const auto& [x, y, dx, dy] :
         {std::array{left, top, 1, 1}, std::array{left + 63, top, -1, 1},
          std::array{left, top + 63, 1, -1}, std::array{left + 63, top + 63, -1, -1}}) {
        fillBetween(x, y, x + dx * l, y + dy * (w + 1), rim);
        fillBetween(x, y, x + dx * (w + 1), y + dy * l, rim);
        fillBetween(x + dx, y + dy, x + dx * (l - 1), y + dy * w, color);
        fillBetween(x + dx, y + dy, x + dx * w, y + dy * (l - 1), color);
    }
}

void cornerTriangles(int left, int top, platform::Color color) {
    const int s = 22, right = left + 64, bottom = top + 64;
    platform::drawTriangle(left, top, left + s + 3, top, left, top + s + 3, {0, 0, 0});
    platform::drawTriangle(right, bottom, right - s - 3, bottom, right, bottom - s - 3, {0, 0, 0});
    platform::drawTriangle(left, top, left + s, top, left, top + s, color);
    platform::drawTriangle(right, bottom, right - s, bottom, right, bottom - s, color);
}

// A mark on a board cell: a tinted cell, or with shaped marks the shape of its kind.
enum class Mark { Target, Capture, Last, Hint };

void markCell(const MatchBoard& board, int x, int y, Mark mark) {
    platform::Color color = mark == Mark::Last   ? lastColour
                            : mark == Mark::Hint ? markColor
                                                 : targetColour;
    if (!board.shapedMarks) {
        highlightCell(board, x, y, color);
        return;
    }
    const int left = cellScreenX(board, x, y);
    const int top = cellScreenY(board, x, y);
    switch (mark) {
    case Mark::Target: diamondMark(left, top, color); break;
    case Mark::Capture: bracketMarks(left, top, color); break;
    case Mark::Last: cornerTriangles(left, top, color); break;
    case Mark::Hint:
        drawFrameBox(left, top, left + 64, top + 64, 2, {0, 0, 0});
        drawFrameBox(left + 2, top + 2, left + 62, top + 62, 4, color);
        break;
    }
}

void drawPiece(const MatchBoard& board, int x, int y, PieceByte piece) {
    const int left = cellScreenX(board, x, y);
    const int top = cellScreenY(board, x, y);
    const int sprite = spriteOf(board, piece);
    const bool heldHere = board.selectedX == x && board.selectedY == y;
    if (heldHere) {
        // The held piece stays on its cell as a ghost; it follows the cursor opaque.
        platform::setBlend(platform::Blend::Alpha, halfOpacity);
        platform::drawImage(left, top, sprite, true);
        platform::setBlend(platform::Blend::None);
        return;
    }
    drawShadowedSprite(left, top, sprite);
}

}  // namespace

int cellScreenX(const MatchBoard& board, int x, int /*y*/) {
    return 112 + 64 * (board.flipped ? 8 - x : x);
}

int cellScreenY(const MatchBoard& board, int /*x*/, int y) {
    return 12 + 64 * (board.flipped ? 8 - y : y);
}

void drawBoard(const MatchBoard& board) {
    platform::drawImage(0, 0, board.background, false);
    platform::drawImage(0, 0, board.boardBack, true);
    drawPanel(board.handFirst, board.pieceSprites, board.flipped != 0);
    drawPanel(board.handSecond, board.pieceSprites, board.flipped != 0);

    // The mouse's cell is lit; the keyboard's cursor is framed, over everything on the board.
    if (board.cursorX >= 0 && board.cursorY >= 0 && !board.keys.active) {
        highlightCell(board, board.cursorX, board.cursorY, {255, 255, 255});
    }
    // Shaped marks go over the pieces, tinted cells under them as before.
    const bool over = board.shapedMarks;
    auto marks = [&] {
        if (board.lastX >= 0 && board.lastY >= 0)
            markCell(board, board.lastX, board.lastY, Mark::Last);
        if (board.hint >= 0) {
            const ActionCode hint = board.hint;
            if (hint.type() == Move) markCell(board, hint.from().x, hint.from().y, Mark::Hint);
            if (hint.to().onBoard()) markCell(board, hint.to().x, hint.to().y, Mark::Hint);
        }
    };
    auto targets = [&] {
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if (board.targetMarks[cellIndex(x, y)])
                    markCell(board, x, y, board.at(x, y) ? Mark::Capture : Mark::Target);
    };
    if (!over) marks();
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            if (!over && board.targetMarks[cellIndex(x, y)])
                highlightCell(board, x, y, targetColour);
            if (const PieceByte piece = board.at(x, y)) drawPiece(board, x, y, piece);
        }
    }
    if (over) {
        marks();
        targets();
    }
    if (board.refusedFrames > 0 && onBoard(board.refusedX, board.refusedY)) {
        // A cross over the cell the held piece cannot reach, fading out.
        const int left = cellScreenX(board, board.refusedX, board.refusedY);
        const int top = cellScreenY(board, board.refusedX, board.refusedY);
        platform::setBlend(platform::Blend::Alpha, 40 + 200 * board.refusedFrames / 24);
        platform::drawLine(left + 14, top + 14, left + 50, top + 50, {0, 0, 0}, 9);
        platform::drawLine(left + 50, top + 14, left + 14, top + 50, {0, 0, 0}, 9);
        platform::drawLine(left + 14, top + 14, left + 50, top + 50, {255, 40, 40}, 5);
        platform::drawLine(left + 50, top + 14, left + 14, top + 50, {255, 40, 40}, 5);
        platform::setBlend(platform::Blend::None);
    }
    int x1, y1, x2, y2;
    if (keyCursorBox(board, x1, y1, x2, y2)) {
        // Yellow between black rims reads on light wood and dark stones alike.
        drawFrameBox(x1, y1, x2, y2, 2, {0, 0, 0});
        drawFrameBox(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 4, cursorYellow);
        drawFrameBox(x1 + 6, y1 + 6, x2 - 6, y2 - 6, 2, {0, 0, 0});
    }

    platform::drawImage(0, 0, board.boardFore, true);

    drawEffects(board);
}

void drawHeldPiece(const MatchBoard& board) {
    if (!board.holding() || !board.mouse) return;
    const PieceByte held =
        board.selectedEntry >= 0
            ? piece_byte::make(HandPanel::kindOf(board.selectedEntry), board.turn())
            : board.at(board.selectedX, board.selectedY);
    int x1, y1, x2, y2;
    if (keyCursorBox(board, x1, y1, x2, y2)) {
        // Carried by the keyboard: lifted a little off the cursor's cell, so the cell shows.
        platform::drawImage(x1 + 14, y1 - 14, spriteOf(board, held), true);
        return;
    }
    platform::drawImage(board.mouse->x - 32, board.mouse->y - 32, spriteOf(board, held), true);
}

bool barGoesUp(const MatchBoard& board) {
    if (board.keys.active) return !board.keys.onPanel() && board.keys.row == 8;
    return board.cursorX >= 0 && board.cursorY >= 0 &&
           cellScreenY(board, board.cursorX, board.cursorY) == 12 + 64 * 8;
}
