/*
 * Lists and checks the mover's Moves and Drops by letting each piece mark its targets in the
 * board's targetMarks, then reading the marks back as codes. A guard restores the marks on every
 * return, and a hand template is bound to the board only while it marks. checkCodeStructure
 * rejects malformed codes against the board as it stands, and checkPlayCode adds the type, running
 * and legality checks on top of it.
 */
#include "match/core/legal_actions.h"

#include <algorithm>

#include "match/core/match_board.h"

namespace {

// Marks on a scratch copy of targetMarks so the board's own marks (the scene's hover preview or
// held piece) survive every enumeration.
class MarksGuard {
public:
    // Copies all 81 marks when built and writes them back when destroyed, so every return path
    // restores them.
    explicit MarksGuard(MatchBoard& board) : board(board), saved(board.targetMarks) {}
    ~MarksGuard() { board.targetMarks = saved; }
private:
    MatchBoard& board;
    std::array<std::uint8_t, 81> saved;
};

// Marks where the template of a hand entry may be dropped, binding it to the board for the
// call only.
void markDropsOf(MatchBoard& board, Piece& tmpl)
{
    // Whatever board the template pointed at before is put back after marking.
    MatchBoard* previous = tmpl.board;
    tmpl.board = &board;
    tmpl.markDropTargets();
    tmpl.board = previous;
}

// isLegalAction refuses codes of more than eight decimal digits before decoding them.
bool isCanonical(ActionCode code) { return code >= 0 && code < 100000000; }

}  // namespace

std::optional<CodeError> checkCodeStructure(const MatchBoard& board, ActionCode code)
{
    if (code < 0) return CodeError::Negative;
    CodeFields f = decodeCode(code);
    switch (f.type) {
    case Move:
        // Each cell digit must name a column or row 0..8, and 9 is the only value refused here.
        if (f.d3 == 9 || f.d2 == 9 || f.d1 == 9 || f.d0 == 9) return CodeError::CellOutOfRange;
        if (f.d3 == f.d1 && f.d2 == f.d0) return CodeError::SameCell;
        if (!board.at(f.d3, f.d2)) return CodeError::EmptySource;
        // A kind of 0 passes unchecked; any other kind must be a known one.
        if (f.kind != 0 && !isKnownKind(f.kind)) return CodeError::UnknownKind;
        return std::nullopt;
    case Drop:
        if (f.d1 == 9 || f.d0 == 9) return CodeError::CellOutOfRange;
        if (!isKnownKind(f.kind)) return CodeError::UnknownKind;
        // Only the target cell is checked; isLegalAction additionally requires the source digits
        // to be 0.
        if (board.at(f.d1, f.d0)) return CodeError::OccupiedTarget;
        return std::nullopt;
    case Place:
        if (f.d1 == 9 || f.d0 == 9) return CodeError::CellOutOfRange;
        return std::nullopt;
    case SetHandCount:
        // For this type the kind field names a hand entry, so it is bounded by the entry count.
        if (f.kind >= handEntryCount) return CodeError::UnknownEntry;
        return std::nullopt;
    case EndOfSetup:
        return std::nullopt;
    default:
        return CodeError::UnknownType;
    }
}

std::vector<ActionCode> legalActions(MatchBoard& board)
{
    std::vector<ActionCode> actions;
    // A decided match yields no actions, and isLegalAction likewise refuses every code.
    if (!board.running) return actions;
    MarksGuard guard(board);
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            Piece* piece = board.at(x, y);
            if (!piece || piece->side != board.turn) continue;
            // Marks are cleared for each piece so that one piece's targets never count for the
            // next piece.
            board.clearTargetMarks();
            piece->markMoveTargets(x, y);
            for (int i = 0; i < 81; ++i) {
                if (!board.targetMarks[i]) continue;
                // Mark index i stands for cell (i / 9, i % 9): i = 40 is (4, 4) and i = 12 is (1,
                // 3).
                int tx = i / 9, ty = i % 9;
                // One code is added per promotion choice, so a marked target with no choices adds
                // nothing.
                for (int k : piece->promotionChoices(tx, ty))
                    actions.push_back(moveCode(k, x, y, tx, ty));
            }
        }
    }
    HandPanel& hand = board.handOf(board.turn);
    for (int e = 0; e < handEntryCount; ++e) {
        // Entries with no count or no template are skipped, so an empty hand adds no drops.
        if (hand.counts[e] <= 0 || !hand.templates[e]) continue;
        markDropsOf(board, *hand.templates[e]);
        for (int i = 0; i < 81; ++i)
            if (board.targetMarks[i]) actions.push_back(dropCode(handEntryKinds[e], i / 9, i % 9));
    }
    return actions;
}

bool isLegalAction(MatchBoard& board, ActionCode code)
{
    // After this line a Move's source is known to hold a piece, because the structural check
    // refuses EmptySource.
    if (!board.running || !isCanonical(code) || checkCodeStructure(board, code)) return false;
    CodeFields f = decodeCode(code);
    MarksGuard guard(board);
    board.clearTargetMarks();
    if (f.type == Move) {
        Piece* piece = board.at(f.d3, f.d2);
        // Only the side to move may move the piece.
        if (piece->side != board.turn) return false;
        piece->markMoveTargets(f.d3, f.d2);
        if (!board.targetMarks[cellIndex(f.d1, f.d0)]) return false;
        auto choices = piece->promotionChoices(f.d1, f.d0);
        // The code's kind must be exactly one of the piece's promotion choices for that target.
        return std::find(choices.begin(), choices.end(), f.kind) != choices.end();
    }
    if (f.type == Drop) {
        // The source digits carry nothing for a drop and must be 0, so each drop has a single
        // code.
        if (f.d3 != 0 || f.d2 != 0) return false;
        // Hands hold base kinds only: the kind must be an entry's own kind, not a promoted one.
        int e = handEntryForKind(f.kind);
        if (e < 0 || handEntryKinds[e] != f.kind) return false;
        HandPanel& hand = board.handOf(board.turn);
        if (hand.counts[e] <= 0 || !hand.templates[e]) return false;
        markDropsOf(board, *hand.templates[e]);
        return board.targetMarks[cellIndex(f.d1, f.d0)] != 0;
    }
    // Place, SetHandCount and EndOfSetup are never legal actions.
    return false;
}

std::optional<CodeError> checkPlayCode(MatchBoard& board, ActionCode code)
{
    if (code < 0) return CodeError::Negative;
    CodeFields f = decodeCode(code);
    // The type is tested before running is, so a setup code gets NotPlay even after the match is
    // decided.
    if (f.type != Move && f.type != Drop && f.type != Place && f.type != SetHandCount &&
        f.type != EndOfSetup)
        return CodeError::UnknownType;
    if (f.type != Move && f.type != Drop) return CodeError::NotPlay;
    if (!board.running) return CodeError::MatchDecided;
    // The structural error is reported by name here; isLegalAction repeats the check, so NotLegal
    // covers only what remains.
    if (auto error = checkCodeStructure(board, code)) return error;
    if (!isLegalAction(board, code)) return CodeError::NotLegal;
    return std::nullopt;
}
