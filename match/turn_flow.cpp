#include "match/turn_flow.h"

#include "match/core/action_channel.h"
#include "match/core/match_board.h"
#include "match/effects.h"

namespace {

bool mayAct(const MatchBoard& board) {
    return board.running && board.channel->isLocal(board.turn);
}

void letGo(MatchBoard& board) {
    board.selected = nullptr;
    board.selectedX = -1;
    board.selectedY = -1;
}

}  // namespace

void updateBoard(MatchBoard& board) {
    const MouseState& mouse = *board.mouse;
    board.locateCursor();
    const int cx = board.cursorX;
    const int cy = board.cursorY;

    if (!board.selected) {
        // Idle: any piece, of either side and also after the match is decided, shows where it
        // could go; only the mover's own piece can be held, and its marks become its targets.
        board.clearTargetMarks();
        Piece* piece = (cx >= 0 && cy >= 0) ? board.at(cx, cy) : nullptr;
        if (piece) {
            piece->markMoveTargets(cx, cy);
            if (mouse.leftFrames == 1 && piece->side == board.turn && mayAct(board)) {
                board.selected = piece;
                board.selectedX = cx;
                board.selectedY = cy;
            }
        }
    } else if (mouse.leftFrames == 1 || mouse.rightFrames == 1) {
        actOnTarget(board, cx, cy);
    }

    // Both panels scroll every frame, whatever the state of the match.
    Piece* hoveredFirst = board.handFirst.panelInput(mouse);
    Piece* hoveredSecond = board.handSecond.panelInput(mouse);
    if (mayAct(board) && mouse.leftFrames == 1) {
        Piece* entry = board.turn ? hoveredFirst : hoveredSecond;
        if (entry) {
            board.selected = entry;
            board.selectedX = -1;
            board.selectedY = -1;
            entry->board = &board;
            entry->markDropTargets();
        }
    }

    // A peer's first code must not be judged before the first draw has marked a kingless
    // board as undecidable; otherwise the two PCs could disagree about a victory.
    const bool warningPending = board.undecidable() && !board.kingWarningShown;
    if (!board.channel->isLocal(board.turn) && !warningPending) board.channel->pollPeer();

    advanceEffects(board);
}

void actOnTarget(MatchBoard& board, int x, int y) {
    if ((x == board.selectedX && y == board.selectedY) || x < 0 || y < 0 ||
        board.mouse->rightFrames == 1) {
        letGo(board);
        return;
    }
    if (!board.targetMarks[cellIndex(x, y)]) return;

    Piece* held = board.selected;
    if (board.selectedX >= 0 && board.selectedY >= 0) {
        const int fromX = board.selectedX;
        const int fromY = board.selectedY;
        // May run a promotion dialog; the answer is part of the code the peer receives.
        const int newKind = held->kindAfterMove(x, y);
        letGo(board);
        board.channel->submit(Move, newKind, fromX, fromY, x, y);
    } else {
        const int kind = held->kind();
        letGo(board);
        board.channel->submit(Drop, kind, 0, 0, x, y);
    }
}
