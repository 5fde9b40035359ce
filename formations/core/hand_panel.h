#pragma once
// HandPanel: one side's pieces in hand beside the board (a match panel), or in the editor one
// side's palette with a +/- column for the counts (a palette panel). 16 entries in the fixed
// order of handEntryKinds, counts 0..99; up to six visible entries shown at once, scrolled by
// the arrow zones and the wheel. A match panel shows the counts of its side's hand in the
// match's position; a palette keeps its own. Input and counting live here without any platform
// code; the drawing is drawPanel() in formations/hand_panel_draw.h.

#include <array>
#include <cstdint>

#include "rules/piece_kind.h"
#include "ui/mouse_state.h"

struct HandPanel {
    // A panel at (x, 16) for a side.
    HandPanel(int x, std::uint8_t side, bool palette);

    // One frame of input: scrolling, the palette's +/- column, hover. Returns the entry under
    // the cursor, or -1.
    int panelInput(const MouseState& mouse);
    // The count shown for an entry.
    int count(int entry) const;
    // A palette's own count: adds delta to an entry, clamped to 0..99.
    void addCount(int entry, int delta);
    // Sets a palette's entry count, clamped to 0..99; an entry outside 0..15 is ignored.
    void setCount(int entry, int count);
    // Visible: a nonzero count, or any entry of a palette panel.
    bool isVisible(int entry) const;
    // The entry at which the listing may start at the latest.
    int lastStart() const;
    // Scrolls the listing, when needed, so that a visible entry is among the six shown.
    void reveal(int entry);
    // The slot (0..5, top to bottom) an entry is shown in, or -1 when it is not shown.
    int slotOf(int entry) const;
    // The visible entry shown in a slot, or -1 when that slot is empty.
    int entryInSlot(int slot) const;
    // The next visible entry after (step 1) or before (step -1) an entry, or -1 when none.
    int nextVisible(int entry, int step) const;
    // The kind of an entry.
    static int kindOf(int entry) { return handEntryKinds[static_cast<std::size_t>(entry)]; }

    bool palette = false;
    std::uint8_t side = 1;
    int foreImage = -1, backImage = -1, changeImage = -1;  // loaded by the scene
    int x = 16, y = 16;
    std::array<int, 16> counts{};                               // a palette's counts
    const std::array<std::uint8_t, 16>* shownCounts = nullptr;  // a match panel's hand
    int hoveredEntry = -1;
    int markedEntry = -1;  // drawn marked (the hint's drop), or -1
    int hoverZone = -1;    // -1 none, 1 up arrow, 2 down arrow, 2k+3 / 2k+4 the +/- of slot k
    int scroll = 0;
};
