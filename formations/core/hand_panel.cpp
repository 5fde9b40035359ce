/*
 * Stores a side's sixteen hand entries and works out which of them the six panel slots show.
 * count() reads the match's hand through shownCounts when set, else the panel's own counts, and
 * visibility follows from that count or from being a palette; slotOf, entryInSlot and reveal all
 * count visible entries forward from scroll.
 */
#include "formations/core/hand_panel.h"

#include <algorithm>

HandPanel::HandPanel(int x, std::uint8_t side, bool palette) : palette(palette), side(side), x(x) {}

int HandPanel::count(int entry) const {
    const auto e = static_cast<std::size_t>(entry);
    return shownCounts ? (*shownCounts)[e] : counts[e];
}

void HandPanel::addCount(int entry, int delta) {
    if (entry < 0 || entry >= handEntryCount) return;
    // Adds to the panel's own counts, not to shownCounts, then clamps through setCount.
    setCount(entry, counts[static_cast<std::size_t>(entry)] + delta);
}

void HandPanel::setCount(int entry, int count) {
    if (entry < 0 || entry >= handEntryCount) return;
    counts[static_cast<std::size_t>(entry)] = std::clamp(count, 0, 99);
}

bool HandPanel::isVisible(int entry) const {
    return entry >= 0 && entry < handEntryCount && (palette || count(entry) != 0);
}

int HandPanel::lastStart() const {
    int seen = 0;
    for (int e = handEntryCount - 1; e >= 0; --e) {
        // Counts visible entries from the end and stops at the sixth: a palette with all 16
        // visible gives 10, and fewer than six visible gives 0.
        if (isVisible(e) && ++seen == 6) return e;
    }
    return 0;
}

void HandPanel::reveal(int entry) {
    if (!isVisible(entry)) return;
    if (entry < scroll) scroll = entry;
    // Six entries are shown from `scroll`: step on while the entry is not among them.
    auto shownBefore = [&] {
        int n = 0;
        for (int e = scroll; e < entry; ++e) n += isVisible(e) ? 1 : 0;
        return n;
    };
    while (scroll < entry && shownBefore() >= 6) {
        ++scroll;
        while (scroll < entry && !isVisible(scroll)) ++scroll;
    }
}

int HandPanel::slotOf(int entry) const {
    if (!isVisible(entry) || entry < scroll) return -1;
    int slot = 0;
    for (int e = scroll; e < entry; ++e) slot += isVisible(e) ? 1 : 0;
    return slot < 6 ? slot : -1;
}

int HandPanel::entryInSlot(int slot) const {
    if (slot < 0 || slot >= 6) return -1;
    for (int e = scroll; e < handEntryCount; ++e) {
        if (!isVisible(e)) continue;
        if (slot-- == 0) return e;
    }
    return -1;
}

int HandPanel::nextVisible(int entry, int step) const {
    for (int e = entry + step; e >= 0 && e < handEntryCount; e += step)
        if (isVisible(e)) return e;
    return -1;
}
