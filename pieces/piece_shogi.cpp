#include "pieces/piece_shogi.h"

#include "match/core/match_board.h"

int Piece_Shogi::spriteIndex(bool flipped) const { return spriteIndexFor(kind(), side, flipped); }

int Piece_Shogi::promotedKind() const
{
    switch (subKind) {
    case 0: case 1: case 2: case 3: case 5: case 6:
        return kind() + kinds::ShogiPromotionOffset;
    default:
        return 0;
    }
}

void Piece_Shogi::slide(int x, int y, int dx, int dy)
{
    for (int k = 1; markStep(*this, x, y, k * dx, k * dy); ++k) {
    }
}

void Piece_Shogi::markMoveTargets(int x, int y)
{
    auto steps = [&](std::initializer_list<std::pair<int, int>> list) {
        for (auto [dx, dy] : list) markStep(*this, x, y, dx, dy);
    };
    auto slides = [&](std::initializer_list<std::pair<int, int>> list) {
        for (auto [dx, dy] : list) slide(x, y, dx, dy);
    };
    switch (subKind) {
    case 0: steps({{0, -1}}); break;
    case 1: slides({{0, -1}}); break;
    case 2: steps({{1, -2}, {-1, -2}}); break;
    case 3: steps({{0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}); break;
    case 4: case 8: case 9: case 10: case 11:
        steps({{0, -1}, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}});
        break;
    case 5: slides({{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}); break;
    case 6: slides({{0, -1}, {0, 1}, {-1, 0}, {1, 0}}); break;
    case 7:
        steps({{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}});
        break;
    case 13:
        slides({{-1, -1}, {1, -1}, {-1, 1}, {1, 1}});
        steps({{0, -1}, {0, 1}, {-1, 0}, {1, 0}});
        break;
    case 14:
        slides({{0, -1}, {0, 1}, {-1, 0}, {1, 0}});
        steps({{-1, -1}, {1, -1}, {-1, 1}, {1, 1}});
        break;
    default:
        break;
    }
}

int Piece_Shogi::kindAfterMove(int, int y)
{
    int promoted = promotedKind();
    if (!promoted) return 0;
    bool zone = inZone(y);
    if (!zone && !declinedInZone) return 0;
    MatchHooks& hooks = board ? *board->hooks : silentHooks();
    if (hooks.askNari() == 1) return promoted;
    declinedInZone = zone ? 1 : 0;
    return 0;
}

std::vector<int> Piece_Shogi::promotionChoices(int, int y) const
{
    int promoted = promotedKind();
    if (!promoted || (!inZone(y) && !declinedInZone)) return {0};
    return {0, promoted};
}

void Piece_Shogi::onMoved(int, int y, const Piece* taken)
{
    // The flag is derived from the move itself rather than left to the question alone: the
    // question runs only on the mover's PC, and the peer (or a replay of the codes) must end up
    // with the same piece. After any move that kept a promotable piece unpromoted, the flag the
    // question would leave is exactly "the destination lies in the zone".
    if (promotedKind()) declinedInZone = inZone(y) ? 1 : 0;
    if (taken && board) board->handOf(side).addCount(*taken, +1);
}
