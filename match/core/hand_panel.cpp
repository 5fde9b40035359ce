/*
 * Keeps one side's hand counts with a template piece per entry, and works out which entries show
 * and how far the listing may scroll.
 */
#include "match/core/hand_panel.h"

#include <algorithm>

HandPanel::HandPanel(int x, std::uint8_t side, bool palette) : palette(palette), side(side), x(x)
{
    if (!palette) {
        counts[0] = 64;  // go stones
        counts[1] = 64;  // reversi discs
    }
    for (int e = 0; e < handEntryCount; ++e) templates[e] = createPiece(handEntryKinds[e], side, nullptr);
}

void HandPanel::addCount(const Piece& piece, int delta)
{
    int e = handEntryForKind(piece.kind());
    if (e < 0) return;
    // Counts stay within 0..99, so taking from an empty entry leaves it at 0.
    counts[e] = std::clamp(counts[e] + delta, 0, 99);
}

void HandPanel::setCount(int entry, int count)
{
    if (entry < 0 || entry >= handEntryCount) return;
    counts[entry] = std::clamp(count, 0, 99);
}

bool HandPanel::isVisible(int entry) const
{
    return entry >= 0 && entry < handEntryCount && (palette || counts[entry] != 0);
}

int HandPanel::lastStart() const
{
    // Counts visible entries from the end; the sixth found is the latest start that still fills
    // six slots. With eight visible entries it returns the third visible one; with six or fewer it
    // returns 0.
    int seen = 0;
    for (int e = handEntryCount - 1; e >= 0; --e) {
        if (isVisible(e) && ++seen == 6) return e;
    }
    return 0;
}
