#include "rules/play.h"

#include "rules/actions.h"

namespace {

// What a piece's own rules do when it arrives by a move: a chess pawn has moved now; a shogi
// piece puts what it took into its owner's hand and remembers whether it now stands in its
// zone unpromoted (the peer and a replay must end up with the same piece as the mover's PC).
PieceByte arrive(PieceByte piece, PieceByte taken, int ty, PlayOutcome& out, Position& pos) {
    const int kind = piece_byte::kindCode(piece);
    const Side side = piece_byte::side(piece);
    if (isChessKind(kind)) return piece_byte::withFlag(piece, false);
    if (!isShogiKind(kind)) return piece;
    if (shogiPromotedKind(kind)) piece = piece_byte::withFlag(piece, inShogiZone(side, ty));
    if (taken) {
        out.handSide = side;
        out.handEntry = handEntryForKind(piece_byte::kindCode(taken));
        pos.addHandCount(side, out.handEntry, +1);
    }
    return piece;
}

// A running match whose side to move has no legal action ends there as a draw.
void endIfStandstill(Position& pos, PlayOutcome& out) {
    if (!pos.running || !pos.setupDone || hasLegalAction(pos)) return;
    pos.running = 0;
    out.ended = true;
    out.standstill = true;
}

void settle(Position& pos, PlayOutcome& out) {
    pos.passTurn();
    const int won = !pos.canBeDecided()         ? 0
                    : pos.kings[FirstSide] == 0 ? 2
                    : pos.kings[SecondSide] > 0 ? 0
                                                : 1;
    if (!won) return endIfStandstill(pos, out);
    pos.running = 0;
    pos.winner = static_cast<std::uint8_t>(won);
    out.ended = true;
    out.winner = won;
}

void playMove(Position& pos, ActionCode code, PlayOutcome& out) {
    const Square from = code.from().square(), to = code.to().square();
    out.to = to;
    out.taken = pos.at(to);
    PieceByte piece = code.kind() ? freshPiece(code.kind(), pos.toMove) : pos.at(from);
    pos.put(from, 0);
    pos.put(to, 0);
    pos.put(to, arrive(piece, out.taken, code.to().y, out, pos));
    settle(pos, out);
}

void playDrop(Position& pos, ActionCode code, PlayOutcome& out) {
    const Side side = pos.toMove;
    const int kind = code.kind();
    const Square at = code.to().square();
    out.to = at;
    pos.put(at, freshPiece(kind, side));
    if (kind == kinds::Stone) {
        stoneRemovals(pos, side, at, out.removed);
        for (int i = 0; i < out.removed.count; ++i)
            pos.put(out.removed.cells[static_cast<std::size_t>(i)], 0);
    } else if (kind == kinds::Disc) {
        discTurns(pos, side, at, out.turned);
        for (int i = 0; i < out.turned.count; ++i) {
            const Square s = out.turned.cells[static_cast<std::size_t>(i)];
            pos.put(s, piece_byte::withSide(pos.at(s), side));
        }
    }
    pos.addHandCount(side, handEntryForKind(kind), -1);
    settle(pos, out);
}

}  // namespace

PlayOutcome play(Position& pos, ActionCode code) {
    PlayOutcome out;
    out.type = code.type();
    switch (code.type()) {
    case Move: playMove(pos, code, out); break;
    case Drop: playDrop(pos, code, out); break;
    case Place:
        pos.put(code.to().square(),
                isKnownKind(code.kind()) ? freshPiece(code.kind(), code.side()) : 0);
        break;
    case SetHandCount: pos.setHandCount(code.side(), code.kind(), code.handCount()); break;
    case EndOfSetup:
        if (code == EndOfSetupCode) {
            pos.endSetup();
            endIfStandstill(pos, out);
        }
        break;
    default: break;
    }
    KOLVARO_ASSERT_CONSISTENT(pos);
    return out;
}

std::optional<CodeError> applyCode(Position& pos, ActionCode code, PlayOutcome* outcome) {
    if (auto error = checkCodeStructure(pos, code)) return error;
    PlayOutcome out = play(pos, code);
    if (outcome) *outcome = out;
    return std::nullopt;
}
