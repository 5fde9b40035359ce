/*
 * Builds the notation of one action from the position before it. Moves name the mover's kind, both
 * cells, any capture and any promotion; drops name the kind and cell. A drop's counts come from
 * playing it on a copy and reading how many pieces it removed or turned.
 */
#include "records/notation.h"

#include <array>

#include "rules/actions.h"
#include "rules/families.h"
#include "rules/play.h"

namespace {

// By piece-byte kind index (piece_byte::kindOfIndex), index 0 being no piece.
constexpr std::array<const char*, piece_byte::kindCount> tokenOfIndex = {
    "?",  "GO", "RV", "CP", "CR", "CB",  "CN",  "CQ",  "CK",  "SP",  "SL", "SN",
    "SS", "SG", "SB", "SR", "SK", "+SP", "+SL", "+SN", "+SS", "+SB", "+SR"};

std::string countSuffix(char what, int count) {
    // A zero count adds nothing; for example ('x', 3) gives "(x3)".
    return count ? "(" + std::string(1, what) + std::to_string(count) + ")" : "";
}

}  // namespace

std::string cellName(Square s) {
    // For example, x 2 and y 5 give 'c' and '1' + 3, which is "c4".
    return {static_cast<char>('a' + squareX(s)), static_cast<char>('1' + (8 - squareY(s)))};
}

std::string kindToken(int kind) {
    return tokenOfIndex[static_cast<std::size_t>(piece_byte::indexOfKind(kind))];
}

std::string actionNotation(const Position& before, ActionCode code) {
    if (checkCodeStructure(before, code)) return "?";
    const int kind = code.kind();
    if (code.type() == Move) {
        const Square from = code.from().square(), to = code.to().square();
        const PieceByte piece = before.at(from), taken = before.at(to);
        if (!piece) return "?";
        std::string s = kindToken(piece_byte::kindCode(piece)) + cellName(from) +
                        (taken ? "x" : "-") + cellName(to);
        if (taken) s += "(" + kindToken(piece_byte::kindCode(taken)) + ")";
        // A shogi kind adds "+" and any other kind adds "=" and its token. With no kind, a bare
        // "=" marks a promotion that was possible, with more than one choice, and not taken.
        if (kind != 0 && isShogiKind(kind))
            s += "+";
        else if (kind != 0)
            s += "=" + kindToken(kind);
        else if (promotionChoices(before, from, to).count > 1)
            s += "=";
        return s;
    }
    if (code.type() == Drop) {
        const Square at = code.to().square();
        std::string s = kindToken(kind) + "*" + cellName(at);
        Position after = before;
        // The drop is played on a copy, so `before` is left unchanged.
        const PlayOutcome outcome = play(after, code);
        return s + countSuffix('x', outcome.removed.count) + countSuffix('t', outcome.turned.count);
    }
    return "?";
}
