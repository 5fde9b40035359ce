#include "rules/actions.h"

#include "rules/families.h"

namespace {

bool isCanonical(ActionCode code) {
    return code >= 0 && code < 100000000;
}

// The structural errors a Place and a SetHandCount share with the setup check.
std::optional<CodeError> checkSetupFields(const CodeFields& f) {
    if (f.type == Place && (f.d1 == 9 || f.d0 == 9)) return CodeError::CellOutOfRange;
    if (f.type == SetHandCount && f.kind >= handEntryCount) return CodeError::UnknownEntry;
    return std::nullopt;
}

}  // namespace

bool isLegal(const Position& pos, ActionCode code) {
    if (!pos.running || !isCanonical(code) || checkCodeStructure(pos, code)) return false;
    const CodeFields f = decodeCode(code);
    if (f.type == Move) {
        const Square from = makeSquare(f.d3, f.d2), to = makeSquare(f.d1, f.d0);
        if (piece_byte::side(pos.at(from)) != pos.toMove) return false;
        if (!cell_set::has(moveTargets(pos, from), to)) return false;
        return promotionChoices(pos, from, to).contains(f.kind);
    }
    if (f.type == Drop) {
        if (f.d3 != 0 || f.d2 != 0) return false;
        // Hands hold base kinds only: the kind must be an entry's own kind, not a promoted one.
        const int e = handEntryForKind(f.kind);
        if (e < 0 || handEntryKinds[static_cast<std::size_t>(e)] != f.kind) return false;
        if (pos.handCount(pos.toMove, e) <= 0) return false;
        return cell_set::has(dropTargets(pos, pos.toMove, e), makeSquare(f.d1, f.d0));
    }
    return false;
}

std::optional<CodeError> checkCodeStructure(const Position& pos, ActionCode code) {
    if (code < 0) return CodeError::Negative;
    const CodeFields f = decodeCode(code);
    switch (f.type) {
    case Move:
        if (f.d3 == 9 || f.d2 == 9 || f.d1 == 9 || f.d0 == 9) return CodeError::CellOutOfRange;
        if (f.d3 == f.d1 && f.d2 == f.d0) return CodeError::SameCell;
        if (!pos.at(f.d3, f.d2)) return CodeError::EmptySource;
        if (f.kind != 0 && !isKnownKind(f.kind)) return CodeError::UnknownKind;
        return std::nullopt;
    case Drop:
        if (f.d1 == 9 || f.d0 == 9) return CodeError::CellOutOfRange;
        if (!isKnownKind(f.kind)) return CodeError::UnknownKind;
        if (pos.at(f.d1, f.d0)) return CodeError::OccupiedTarget;
        return std::nullopt;
    case Place:
    case SetHandCount: return checkSetupFields(f);
    case EndOfSetup: return std::nullopt;
    default: return CodeError::UnknownType;
    }
}

std::optional<CodeError> checkPlayCode(const Position& pos, ActionCode code) {
    if (code < 0) return CodeError::Negative;
    const CodeFields f = decodeCode(code);
    if (f.type != Move && f.type != Drop && f.type != Place && f.type != SetHandCount &&
        f.type != EndOfSetup)
        return CodeError::UnknownType;
    if (f.type != Move && f.type != Drop) return CodeError::NotPlay;
    if (!pos.running) return CodeError::MatchDecided;
    if (auto error = checkCodeStructure(pos, code)) return error;
    if (!isLegal(pos, code)) return CodeError::NotLegal;
    return std::nullopt;
}

std::optional<CodeError> checkSetupCode(ActionCode code) {
    if (code < 0) return CodeError::Negative;
    const CodeFields f = decodeCode(code);
    switch (f.type) {
    case Place:
    case SetHandCount: return checkSetupFields(f);
    case EndOfSetup:
        return code == EndOfSetupCode ? std::nullopt : std::optional(CodeError::NotSetup);
    case Move:
    case Drop: return CodeError::NotSetup;
    default: return CodeError::UnknownType;
    }
}
