/*
 * Builds compile-time movement tables for every known kind and answers the rule questions of the
 * four families from them. moveTargets takes a kind's precomputed step cells and walks its slide
 * directions over the current occupancy; the chess pawn is handled separately because its moves
 * depend on the cells around it. Promotion choices come from the mover's kind, side and target
 * row. The drop, removal and turn functions work on cell sets and append ordered cells to a
 * CellList supplied by the caller. Offsets are written for the first side and negated for the
 * second.
 */
#include "rules/families.h"

namespace {

// One step in cells, before it is turned round for the second side.
struct Offset {
    std::int8_t dx, dy;
};

// The moves of one kind as the first player sees them (dy < 0 is forward); the second player's
// are the same turned round. A chess pawn's moves depend on the cells around it and are not
// in the table.
struct MovePattern {
    // Only the first stepCount and slideCount entries are used; the rest stay zero.
    std::array<Offset, 8> steps{};
    int stepCount = 0;
    std::array<Offset, 8> slides{};
    int slideCount = 0;
};

constexpr Offset kingSteps[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
constexpr Offset orthogonal[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
constexpr Offset diagonal[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
constexpr Offset goldSteps[6] = {{0, -1}, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}};

// A step offset moves one cell; a slide offset repeats until it is blocked or leaves the board.
template <std::size_t N, std::size_t M>
constexpr MovePattern pattern(const Offset (&steps)[N], const Offset (&slides)[M]) {
    MovePattern p;
    for (std::size_t i = 0; i < N; ++i) p.steps[i] = steps[i];
    for (std::size_t i = 0; i < M; ++i) p.slides[i] = slides[i];
    p.stepCount = static_cast<int>(N);
    p.slideCount = static_cast<int>(M);
    return p;
}
// A one-entry filler, because a C array cannot have zero length; steps() and slides() copy it and
// then reset its count to 0.
constexpr Offset none[1] = {{0, 0}};
template <std::size_t N>
constexpr MovePattern steps(const Offset (&s)[N]) {
    auto p = pattern(s, none);
    p.slideCount = 0;
    return p;
}
template <std::size_t N>
constexpr MovePattern slides(const Offset (&s)[N]) {
    auto p = pattern(none, s);
    p.stepCount = 0;
    return p;
}

constexpr Offset knightSteps[8] = {{1, -2}, {-1, -2}, {1, 2},   {-1, 2},
                                   {2, -1}, {2, 1},   {-2, -1}, {-2, 1}};
constexpr Offset shogiPawn[1] = {{0, -1}};
constexpr Offset shogiKnight[2] = {{1, -2}, {-1, -2}};
constexpr Offset silverSteps[5] = {{0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// Promoted pawn, lance, knight and silver (408..411) move like the gold. Any kind not listed, such
// as the stone, the disc or the chess pawn, gets an empty pattern and so no table moves.
constexpr MovePattern patternOf(int kind) {
    switch (kind) {
    case kinds::ChessRook: return slides(orthogonal);
    case kinds::ChessBishop: return slides(diagonal);
    case kinds::ChessKnight: return steps(knightSteps);
    case kinds::ChessQueen: return slides(kingSteps);
    case kinds::ChessKing: return steps(kingSteps);
    case kinds::ShogiPawn: return steps(shogiPawn);
    case kinds::ShogiLance: return slides(shogiPawn);
    case kinds::ShogiKnight: return steps(shogiKnight);
    case kinds::ShogiSilver: return steps(silverSteps);
    case kinds::ShogiGold:
    case 408:
    case 409:
    case 410:
    case 411: return steps(goldSteps);
    case kinds::ShogiBishop: return slides(diagonal);
    case kinds::ShogiRook: return slides(orthogonal);
    case kinds::ShogiKing: return steps(kingSteps);
    case 413:
        return pattern(orthogonal, diagonal);  // dragon horse: diagonal slides, orthogonal steps
    case 414:
        return pattern(diagonal, orthogonal);  // dragon king: orthogonal slides, diagonal steps
    default: return MovePattern{};
    }
}

// Indexed by kind index (piece_byte::kindOfIndex), not by kind code.
struct Tables {
    std::array<MovePattern, piece_byte::kindCount> patterns{};
    // The cells each stepping kind reaches from each cell, for each side.
    std::array<std::array<std::array<CellSet, 81>, piece_byte::kindCount>, 2> stepTargets{};
};

// Index 0 (no piece) is skipped and stays empty. For the second side every offset is negated, so a
// shogi pawn at (4, 4) reaches (4, 3) for the first side and (4, 5) for the second. Targets
// outside 0..8 are dropped.
constexpr Tables makeTables() {
    Tables t;
    for (int k = 1; k < piece_byte::kindCount; ++k) {
        const MovePattern p = patternOf(piece_byte::kindOfIndex[static_cast<std::size_t>(k)]);
        t.patterns[static_cast<std::size_t>(k)] = p;
        for (int side = 0; side < 2; ++side) {
            const int turn = side == FirstSide ? 1 : -1;
            for (int x = 0; x < 9; ++x) {
                for (int y = 0; y < 9; ++y) {
                    CellSet set = 0;
                    for (int i = 0; i < p.stepCount; ++i) {
                        int tx = x + turn * p.steps[static_cast<std::size_t>(i)].dx;
                        int ty = y + turn * p.steps[static_cast<std::size_t>(i)].dy;
                        if (tx >= 0 && tx < 9 && ty >= 0 && ty < 9)
                            set |= cell_set::of(makeSquare(tx, ty));
                    }
                    t.stepTargets[static_cast<std::size_t>(side)][static_cast<std::size_t>(k)]
                                 [makeSquare(x, y)] = set;
                }
            }
        }
    }
    return t;
}

constexpr Tables tables = makeTables();

// Forward is -1 in y for the first side. The double step needs the unmoved flag and both cells
// ahead empty. The diagonal cells count only when they hold a piece of the other side. A pawn on
// its far row has no targets.
CellSet pawnTargets(const Position& pos, Square from, Side side, bool unmoved) {
    const int x = squareX(from), y = squareY(from);
    const int dir = side == FirstSide ? -1 : 1;
    const int fy = y + dir;
    CellSet targets = 0;
    if (fy < 0 || fy > 8) return 0;
    const CellSet empty = pos.empty();
    const Square ahead = makeSquare(x, fy);
    if (cell_set::has(empty, ahead)) {
        targets |= cell_set::of(ahead);
        const int fy2 = y + 2 * dir;
        if (unmoved && fy2 >= 0 && fy2 < 9 && cell_set::has(empty, makeSquare(x, fy2)))
            targets |= cell_set::of(makeSquare(x, fy2));
    }
    const CellSet enemy = pos.occupied[opposite(side)];
    for (int tx : {x - 1, x + 1})
        if (tx >= 0 && tx < 9 && cell_set::has(enemy, makeSquare(tx, fy)))
            targets |= cell_set::of(makeSquare(tx, fy));
    return targets;
}

}  // namespace

// An empty cell gives 0. Step cells come from the table minus own pieces. Each slide walks outward
// to the first occupied cell, which is included only when it holds a piece of the other side.
CellSet moveTargets(const Position& pos, Square from) {
    const PieceByte piece = pos.at(from);
    if (!piece) return 0;
    const Side side = piece_byte::side(piece);
    const int k = piece_byte::kindIndex(piece);
    if (piece_byte::kindCode(piece) == kinds::ChessPawn)
        return pawnTargets(pos, from, side, piece_byte::flag(piece));
    const MovePattern& p = tables.patterns[static_cast<std::size_t>(k)];
    const CellSet own = pos.occupied[side];
    CellSet targets = tables.stepTargets[side][static_cast<std::size_t>(k)][from] & ~own;
    if (p.slideCount) {
        const CellSet occupied = pos.occupied[0] | pos.occupied[1];
        const int turn = side == FirstSide ? 1 : -1;
        const int x = squareX(from), y = squareY(from);
        for (int i = 0; i < p.slideCount; ++i) {
            const int dx = turn * p.slides[static_cast<std::size_t>(i)].dx;
            const int dy = turn * p.slides[static_cast<std::size_t>(i)].dy;
            for (int tx = x + dx, ty = y + dy; tx >= 0 && tx < 9 && ty >= 0 && ty < 9;
                 tx += dx, ty += dy) {
                const CellSet bit = cell_set::of(makeSquare(tx, ty));
                if (occupied & bit) {
                    if (!(own & bit)) targets |= bit;
                    break;
                }
                targets |= bit;
            }
        }
    }
    return targets;
}

// Looks only at the first `count` entries.
bool PromotionChoices::contains(int kind) const {
    for (int i = 0; i < count; ++i)
        if (kinds[static_cast<std::size_t>(i)] == kind) return true;
    return false;
}

// The default is the single choice 0. Example: a first-side shogi silver (403) moving to row 2
// gets {0, 411}. With its flag set, it also gets {0, 411} when it moves from the zone to row 4.
PromotionChoices promotionChoices(const Position& pos, Square from, Square to) {
    PromotionChoices choices;
    const PieceByte piece = pos.at(from);
    const int kind = piece_byte::kindCode(piece);
    const Side side = piece_byte::side(piece);
    const int ty = squareY(to);
    if (kind == kinds::ChessPawn) {
        if (ty == (side == FirstSide ? 0 : 8))
            choices = {
                {0, kinds::ChessRook, kinds::ChessBishop, kinds::ChessKnight, kinds::ChessQueen},
                5};
    } else if (int promoted = shogiPromotedKind(kind)) {
        if (inShogiZone(side, ty) || piece_byte::flag(piece)) choices = {{0, promoted}, 2};
    }
    return choices;
}

// A single choice means there is nothing to ask. Otherwise the chess pawn's four kinds go to the
// chess question, and the shogi question offers kinds[1].
PromotionQuestion promotionQuestion(const Position& pos, Square from, Square to) {
    const PromotionChoices choices = promotionChoices(pos, from, to);
    if (choices.count == 1) return {};
    if (piece_byte::kindCode(pos.at(from)) == kinds::ChessPawn)
        return {PromotionQuestion::ChessPawn, 0};
    return {PromotionQuestion::Shogi, choices.kinds[1]};
}

// Example: an own disc at x=0, the other side at x=1 and x=2, and x=3 empty, all in one row. The
// run is {1, 2}, so x=3 becomes a target. Six growth steps reach runs of seven, the longest that
// fits between two cells of a nine-cell line.
CellSet discDropTargets(const Position& pos, Side side) {
    const CellSet own = pos.discs[side];
    const CellSet enemy = pos.occupied[opposite(side)];
    const CellSet empty = pos.empty();
    CellSet targets = 0;
    for (const auto& [dx, dy] : kingSteps) {
        // Runs of the other side that start next to an own disc, walked away from it; the empty
        // cell after such a run is a drop that turns it.
        CellSet run = cell_set::shift(own, dx, dy) & enemy;
        for (int i = 0; i < 6; ++i) run |= cell_set::shift(run, dx, dy) & enemy;
        targets |= cell_set::shift(run, dx, dy) & empty;
    }
    return targets;
}

CellSet dropTargets(const Position& pos, Side side, int entry) {
    // Until the side has a disc standing, a disc may go on any empty cell, like every other entry.
    if (handEntryKinds[static_cast<std::size_t>(entry)] == kinds::Disc && pos.discs[side])
        return discDropTargets(pos, side);
    return pos.empty();
}

void stoneRemovals(const Position& pos, Side side, Square at, CellList& out) {
    const CellSet enemy = pos.occupied[opposite(side)];
    // Nothing is removed unless `at` touches a piece of the other side.
    if (!(cell_set::neighbours(cell_set::of(at)) & enemy)) return;
    // An empty cell or an own piece of another game is a liberty; own stones and the edge are not.
    const CellSet liberties = pos.empty() | (pos.occupied[side] & ~pos.stones[side]);
    const int x = squareX(at), y = squareY(at);
    CellSet removed = 0;
    for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
        if (nx < 0 || nx > 8 || ny < 0 || ny > 8) continue;
        const CellSet start = cell_set::of(makeSquare(nx, ny));
        if (!(start & enemy & ~removed)) continue;
        CellSet group = start;
        // Floods through orthogonally joined pieces of the other side until the set stops growing.
        for (CellSet grown = 0; grown != group;) {
            grown = group;
            group |= cell_set::neighbours(group) & enemy;
        }
        // A group touching a liberty survives. The ~removed test above keeps a group that is
        // reached from two neighbours from being listed twice.
        if (cell_set::neighbours(group) & (liberties | removed)) continue;
        removed |= group;
        for (int gy = 0; gy < 9; ++gy)
            for (int gx = 0; gx < 9; ++gx)
                if (cell_set::has(group, makeSquare(gx, gy))) out.add(makeSquare(gx, gy));
    }
}

void discTurns(const Position& pos, Side side, Square at, CellList& out) {
    // dx runs from -1 to 1, then dy, which fixes the order in which the directions report their
    // cells.
    constexpr Offset turnOrder[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                     {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    const CellSet enemy = pos.occupied[opposite(side)];
    const CellSet own = pos.discs[side];
    const int x = squareX(at), y = squareY(at);
    for (const auto& [dx, dy] : turnOrder) {
        int n = 0;
        int tx = x + dx, ty = y + dy;
        while (tx >= 0 && tx < 9 && ty >= 0 && ty < 9 && cell_set::has(enemy, makeSquare(tx, ty))) {
            tx += dx, ty += dy;
            ++n;
        }
        // A run counts only when it is non-empty and ends, on the board, at a disc of the side. A
        // run that ends at an empty cell, at the edge or at another own piece turns nothing.
        if (n == 0 || tx < 0 || tx > 8 || ty < 0 || ty > 8 ||
            !cell_set::has(own, makeSquare(tx, ty)))
            continue;
        // From the far end of the run back towards `at`.
        for (int i = n; i >= 1; --i) out.add(makeSquare(x + i * dx, y + i * dy));
    }
}
