/*
 * Decides whether an action code may be applied. checkCodeStructure rejects codes whose digits
 * cannot name a change of this position, and isLegal adds the rules of play for the side to move.
 * checkPlayCode and checkSetupCode report the first reason a code is refused during play or during
 * the setup. checkPlayCode runs both the structure and the legality checks, so the error it
 * reports is the most specific one it reaches.
 */
#include "rules/actions.h"

#include "rules/families.h"

namespace {

bool isCanonical(ActionCode code) {
    // Eight digits at most: a larger value still yields a type digit (110000000 reads as a Drop),
    // so isLegal turns such codes away here.
    return code.value() >= 0 && code.value() < 100000000;
}

// The structural errors a Place and a SetHandCount share with the setup check.
std::optional<CodeError> checkSetupFields(ActionCode code) {
    if (code.type() == Place && !code.to().onBoard()) return CodeError::CellOutOfRange;
    if (code.type() == SetHandCount && code.kind() >= handEntryCount)
        return CodeError::UnknownEntry;
    return std::nullopt;
}

}  // namespace

bool isLegal(const Position& pos, ActionCode code) {
    if (!pos.running || !isCanonical(code) || checkCodeStructure(pos, code)) return false;
    if (code.type() == Move) {
        const Square from = code.from().square(), to = code.to().square();
        if (piece_byte::side(pos.at(from)) != pos.toMove) return false;
        if (!cell_set::has(moveTargets(pos, from), to)) return false;
        return promotionChoices(pos, from, to).contains(code.kind());
    }
    if (code.type() == Drop) {
        // checkCodeStructure leaves digits 2 and 3 of a Drop unchecked, so they must be zero here.
        if (code.from() != CodeCell{}) return false;
        // Hands hold base kinds only: the kind must be an entry's own kind, not a promoted one.
        const int e = handEntryForKind(code.kind());
        if (e < 0 || handEntryKinds[static_cast<std::size_t>(e)] != code.kind()) return false;
        if (pos.handCount(pos.toMove, e) <= 0) return false;
        return cell_set::has(dropTargets(pos, pos.toMove, e), code.to().square());
    }
    return false;
}

std::optional<CodeError> checkCodeStructure(const Position& pos, ActionCode code) {
    // Checked first because a negative code's type() is NoType and would otherwise be reported as
    // UnknownType.
    if (code < 0) return CodeError::Negative;
    switch (code.type()) {
    case Move:
        // The cells are checked before pos.at because square() assumes a cell on the board; 1010
        // names (1,0) as both source and target and gives SameCell.
        if (!code.from().onBoard() || !code.to().onBoard()) return CodeError::CellOutOfRange;
        if (code.from() == code.to()) return CodeError::SameCell;
        if (!pos.at(code.from().square())) return CodeError::EmptySource;
        if (code.kind() != 0 && !isKnownKind(code.kind())) return CodeError::UnknownKind;
        return std::nullopt;
    case Drop:
        if (!code.to().onBoard()) return CodeError::CellOutOfRange;
        if (!isKnownKind(code.kind())) return CodeError::UnknownKind;
        if (pos.at(code.to().square())) return CodeError::OccupiedTarget;
        return std::nullopt;
    case Place:
    case SetHandCount: return checkSetupFields(code);
    case EndOfSetup: return std::nullopt;
    default: return CodeError::UnknownType;
    }
}

std::optional<CodeError> checkPlayCode(const Position& pos, ActionCode code) {
    if (code < 0) return CodeError::Negative;
    const ActionType type = code.type();
    if (type != Move && type != Drop && type != Place && type != SetHandCount && type != EndOfSetup)
        return CodeError::UnknownType;
    // A setup code during play is NotPlay even when the match is over, since this comes before the
    // running check.
    if (!code.isPlay()) return CodeError::NotPlay;
    if (!pos.running) return CodeError::MatchDecided;
    if (auto error = checkCodeStructure(pos, code)) return error;
    if (!isLegal(pos, code)) return CodeError::NotLegal;
    return std::nullopt;
}

std::optional<CodeError> checkSetupCode(ActionCode code) {
    if (code < 0) return CodeError::Negative;
    switch (code.type()) {
    case Place:
    case SetHandCount: return checkSetupFields(code);
    case EndOfSetup:
        // Any other code with type digit 9, such as 90000000, is refused.
        return code == EndOfSetupCode ? std::nullopt : std::optional(CodeError::NotSetup);
    case Move:
    case Drop: return CodeError::NotSetup;
    default: return CodeError::UnknownType;
    }
}
