#pragma once
// HandPanel: one side's pieces in hand beside the board (a match panel), or in the editor one
// side's palette with a +/- column for the counts (a palette panel). 16 entries in the fixed
// order of handEntryKinds, counts 0..99; up to six visible entries shown at once, scrolled by
// the arrow zones and the wheel. Input and counting live here without any platform code; the
// drawing is drawPanel() in match/hand_panel_draw.h.

#include <array>
#include <cstdint>
#include <memory>

#include "pieces/piece.h"
#include "ui/mouse_state.h"

struct HandPanel {
    // A panel at (x, 16) for a side. A match panel starts with 64 stones and 64 discs.
    HandPanel(int x, std::uint8_t side, bool palette);

    // One frame of input: scrolling, the palette's +/- column, hover. Returns the template of
    // the entry under the cursor, or null.
    Piece* panelInput(const MouseState& mouse);
    // Adds delta to the entry of the piece's kind (promoted shogi kinds count on their base
    // entry), clamped to 0..99. No matching entry: nothing.
    void addCount(const Piece& piece, int delta);
    // Sets an entry's count, clamped to 0..99; an entry outside 0..15 is ignored.
    void setCount(int entry, int count);
    // Visible: a nonzero count, or any entry of a palette panel.
    bool isVisible(int entry) const;
    // The entry at which the listing may start at the latest.
    int lastStart() const;

    bool palette = false;
    std::uint8_t side = 1;
    int foreImage = -1, backImage = -1, changeImage = -1;  // loaded by the scene
    int x = 16, y = 16;
    std::array<std::unique_ptr<Piece>, 16> templates;
    std::array<int, 16> counts{};
    int hoveredEntry = -1;
    int hoverZone = -1;  // -1 none, 1 up arrow, 2 down arrow, 2k+3 / 2k+4 the +/- of slot k
    int scroll = 0;
};
