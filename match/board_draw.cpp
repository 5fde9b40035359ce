#include "match/board_draw.h"

#include "match/core/match_board.h"
#include "match/effects.h"
#include "formations/hand_panel_draw.h"
#include "platform/platform.h"
#include "ui/shadowed_sprite.h"
#include "ui/dialog.h"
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

void drawBoard(MatchBoard& board) {
    platform::drawImage(0, 0, board.background, false);
    platform::drawImage(0, 0, board.boardBack, true);
    drawPanel(board.handFirst, board.pieceSprites, board.flipped != 0);
    drawPanel(board.handSecond, board.pieceSprites, board.flipped != 0);

    if (board.cursorX >= 0 && board.cursorY >= 0) {
        highlightCell(board, board.cursorX, board.cursorY, {255, 255, 255});
    }
    if (board.lastX >= 0 && board.lastY >= 0) {
        highlightCell(board, board.lastX, board.lastY, {50, 50, 255});
    }
    if (board.hint >= 0) {
        const CodeFields f = decodeCode(board.hint);
        if (f.type == Move) highlightCell(board, f.d3, f.d2, markColor);
        if (onBoard(f.d1, f.d0)) highlightCell(board, f.d1, f.d0, markColor);
    }
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            if (board.targetMarks[cellIndex(x, y)]) highlightCell(board, x, y, {255, 50, 50});
            if (const PieceByte piece = board.at(x, y)) drawPiece(board, x, y, piece);
        }
    }

    platform::drawImage(0, 0, board.boardFore, true);

    if (board.undecidable() && !board.kingWarningShown) {
        showNotice(*board.mouse, tr(kingWarningText));
        board.kingWarningShown = 1;
    }

    drawEffects(board);
}

void drawHeldPiece(const MatchBoard& board) {
    if (!board.holding() || !board.mouse) return;
    const PieceByte held =
        board.selectedEntry >= 0
            ? piece_byte::make(HandPanel::kindOf(board.selectedEntry), board.turn())
            : board.at(board.selectedX, board.selectedY);
    platform::drawImage(board.mouse->x - 32, board.mouse->y - 32, spriteOf(board, held), true);
}
