#include "match/turn_flow.h"

#include "match/core/match_board.h"
#include "match/effects.h"
#include "match/key_cursor.h"
#include "match/match_engine.h"
#include "platform/platform.h"
#include "rules/families.h"

namespace {

bool mayAct(const MatchBoard& board) {
    return board.match && board.running() && board.isLocal(board.turn());
}

}  // namespace

void updateBoard(MatchBoard& board) {
    const MouseState& mouse = *board.mouse;
    const platform::KeySet keys = platform::keysPressed();
    const bool byKeys = followKeys(board, keys);
    if (byKeys) {
        if (!keyCursorCell(board, board.cursorX, board.cursorY)) board.cursorX = board.cursorY = -1;
    } else {
        board.locateCursor();
    }
    const int cx = board.cursorX;
    const int cy = board.cursorY;
    // A click, or Enter or Space on the keyboard's cursor; a right click or Escape lets go.
    const bool press =
        byKeys ? (keys & (platform::KeyEnter | platform::KeySpace)) != 0 : mouse.leftFrames == 1;
    const bool release = byKeys ? (keys & platform::KeyEscape) != 0 : mouse.rightFrames == 1;
    if (board.refusedFrames > 0) --board.refusedFrames;

    if (!board.holding()) {
        // Idle: any piece, of either side and also after the match is decided, shows where it
        // could go; only the mover's own piece can be held, and its marks become its targets.
        board.clearTargetMarks();
        const PieceByte piece = (cx >= 0 && cy >= 0) ? board.at(cx, cy) : 0;
        if (piece) {
            board.markTargets(moveTargets(board.pos, makeSquare(cx, cy)));
            if (press && piece_byte::side(piece) == board.turn() && mayAct(board)) {
                board.selectedX = cx;
                board.selectedY = cy;
            }
        }
    } else if (press || release) {
        actOnTarget(board, cx, cy, release);
    }

    // Both panels scroll every frame, whatever the state of the match.
    const int hoveredFirst = board.handFirst.panelInput(mouse);
    const int hoveredSecond = board.handSecond.panelInput(mouse);
    if (mayAct(board) && press) {
        const HandPanel& mover = board.handOf(board.turn());
        int entry = board.turn() == FirstSide ? hoveredFirst : hoveredSecond;
        if (byKeys) entry = keyCursorPanel(board) == &mover ? board.keys.entry : -1;
        if (entry >= 0) {
            board.selectedEntry = entry;
            board.selectedX = -1;
            board.selectedY = -1;
            board.markTargets(dropTargets(board.pos, board.turn(), entry));
        }
    }

    // A peer's first code must not be judged before the first draw has announced a kingless
    // board as undecidable.
    const bool warningPending = board.undecidable() && !board.kingWarningShown;
    if (board.match && board.match->online() && !board.isLocal(board.turn()) && !warningPending) {
        board.match->pollPeer(steadyNowMs());
        // The peer's action may arrive at any moment.
        platform::requestFrame();
    }
}

void actOnTarget(MatchBoard& board, int x, int y, bool letGo) {
    if ((x == board.selectedX && y == board.selectedY) || x < 0 || y < 0 || letGo) {
        board.letGo();
        return;
    }
    if (!board.targetMarks[cellIndex(x, y)]) {
        // The piece stays held; the cell says it cannot be reached.
        board.refusedX = x;
        board.refusedY = y;
        board.refusedFrames = refusedFlashFrames;
        return;
    }

    if (board.selectedX >= 0 && board.selectedY >= 0) {
        const int fromX = board.selectedX;
        const int fromY = board.selectedY;
        // May run a promotion dialog; the answer is part of the code the peer receives.
        const int newKind =
            askKindAfterMove(*board.hooks, board.pos, makeSquare(fromX, fromY), makeSquare(x, y));
        board.letGo();
        (void)board.match->submit(encodeCode(Move, newKind, fromX, fromY, x, y), steadyNowMs());
    } else {
        const int kind = HandPanel::kindOf(board.selectedEntry);
        board.letGo();
        (void)board.match->submit(encodeCode(Drop, kind, 0, 0, x, y), steadyNowMs());
    }
}
