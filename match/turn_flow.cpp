#include "match/turn_flow.h"

#include "match/core/action_channel.h"
#include "match/core/match_board.h"
#include "match/effects.h"
#include "rules/families.h"

namespace {

bool mayAct(const MatchBoard& board) {
    return board.running() && board.channel->isLocal(board.turn());
}

}  // namespace

void updateBoard(MatchBoard& board) {
    const MouseState& mouse = *board.mouse;
    board.locateCursor();
    const int cx = board.cursorX;
    const int cy = board.cursorY;

    if (!board.holding()) {
        // Idle: any piece, of either side and also after the match is decided, shows where it
        // could go; only the mover's own piece can be held, and its marks become its targets.
        board.clearTargetMarks();
        const PieceByte piece = (cx >= 0 && cy >= 0) ? board.at(cx, cy) : 0;
        if (piece) {
            board.markTargets(moveTargets(board.pos, makeSquare(cx, cy)));
            if (mouse.leftFrames == 1 && piece_byte::side(piece) == board.turn() && mayAct(board)) {
                board.selectedX = cx;
                board.selectedY = cy;
            }
        }
    } else if (mouse.leftFrames == 1 || mouse.rightFrames == 1) {
        actOnTarget(board, cx, cy);
    }

    // Both panels scroll every frame, whatever the state of the match.
    const int hoveredFirst = board.handFirst.panelInput(mouse);
    const int hoveredSecond = board.handSecond.panelInput(mouse);
    if (mayAct(board) && mouse.leftFrames == 1) {
        const int entry = board.turn() == FirstSide ? hoveredFirst : hoveredSecond;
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
    if (!board.channel->isLocal(board.turn()) && !warningPending) board.channel->pollPeer();

    advanceEffects(board);
}

void actOnTarget(MatchBoard& board, int x, int y) {
    if ((x == board.selectedX && y == board.selectedY) || x < 0 || y < 0 ||
        board.mouse->rightFrames == 1) {
        board.letGo();
        return;
    }
    if (!board.targetMarks[cellIndex(x, y)]) return;

    if (board.selectedX >= 0 && board.selectedY >= 0) {
        const int fromX = board.selectedX;
        const int fromY = board.selectedY;
        // May run a promotion dialog; the answer is part of the code the peer receives.
        const int newKind =
            askKindAfterMove(*board.hooks, board.pos, makeSquare(fromX, fromY), makeSquare(x, y));
        board.letGo();
        (void)board.channel->submit(Move, newKind, fromX, fromY, x, y);
    } else {
        const int kind = HandPanel::kindOf(board.selectedEntry);
        board.letGo();
        (void)board.channel->submit(Drop, kind, 0, 0, x, y);
    }
}
