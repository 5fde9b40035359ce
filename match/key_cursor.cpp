/*
 * Moves a keyboard cursor over the nine-by-nine board and the two hand panels, kept in board.keys
 * in view coordinates, where column -1 is the left panel and 9 the right. followKeys decides each
 * frame whether the keyboard leads, places the cursor when the keyboard takes the lead, then
 * applies the arrow keys and Tab. The other public functions read the cursor back as a board cell,
 * a panel or a screen box. On a panel the cursor holds a hand entry rather than a row, so leaving
 * a panel turns the entry's slot back into a row.
 */
#include "match/key_cursor.h"

#include <algorithm>

#include "match/core/match_board.h"
#include "platform/platform.h"

namespace {

// Columns just outside the board's 0..8 stand for the panels beside it.
constexpr int leftPanel = -1, rightPanel = 9;

HandPanel& panelAt(MatchBoard& board, int column) {
    return column == leftPanel ? board.handFirst : board.handSecond;
}

// The panel slot level with a board row, and back: slot k spans y 48 + 64k, rows 12 + 64r.
int slotBesideRow(int row) {
    // Row 1 (y 76) lies in slot 0 (y 48 to 112); row 0 also clamps to slot 0, and rows 7 and 8
    // clamp to slot 5.
    return std::clamp(row - 1, 0, 5);
}
int rowBesideSlot(int slot) {
    return std::clamp(slot + 1, 0, 8);
}

// Steps onto a panel from the board; stays on the board when the panel shows nothing.
void enterPanel(MatchBoard& board, int column) {
    HandPanel& panel = panelAt(board, column);
    int entry = panel.entryInSlot(slotBesideRow(board.keys.row));
    // When the level slot shows nothing, the search runs upward from the bottom slot for any shown
    // entry.
    for (int slot = 5; entry < 0 && slot >= 0; --slot) entry = panel.entryInSlot(slot);
    if (entry < 0) return;
    board.keys.column = column;
    board.keys.entry = entry;
}

void leavePanel(MatchBoard& board, int column) {
    const HandPanel& panel = panelAt(board, board.keys.column);
    // slotOf may give a negative slot; clamping it to 0 puts the cursor on row 1.
    board.keys.row = rowBesideSlot(std::max(0, panel.slotOf(board.keys.entry)));
    board.keys.column = column;
    board.keys.entry = -1;
}

// Where the cursor first appears: on the cell under the mouse, else on the held piece, else in
// the middle of the row nearest the player.
void placeCursor(MatchBoard& board) {
    KeyCursor& k = board.keys;
    k.entry = -1;
    int x = board.cursorX, y = board.cursorY;
    if (x < 0 || y < 0) {
        x = board.selectedX;
        y = board.selectedY;
    }
    if (x < 0 || y < 0) {
        k.column = 4;
        k.row = 8;
        return;
    }
    // The cursor keeps view coordinates, so in the turned view cell x shows at column 8 - x and
    // the arrows move as the screen looks.
    k.column = board.flipped ? 8 - x : x;
    k.row = board.flipped ? 8 - y : y;
}

void step(MatchBoard& board, std::uint64_t keys) {
    KeyCursor& k = board.keys;
    if (k.onPanel()) {
        HandPanel& panel = panelAt(board, k.column);
        // Entries may have gone since the last frame (a drop took the last of one).
        if (!panel.isVisible(k.entry)) {
            // The cursor falls back to the board column next to that panel.
            leavePanel(board, k.column == leftPanel ? 0 : 8);
            return;
        }
        const int vertical = (keys & platform::KeyDown) ? 1 : (keys & platform::KeyUp) ? -1 : 0;
        if (vertical != 0) {
            const int next = panel.nextVisible(k.entry, vertical);
            // At the end of the shown entries next is negative and the cursor stays, but reveal
            // still runs.
            if (next >= 0) k.entry = next;
            panel.reveal(k.entry);
        }
        if ((keys & platform::KeyRight) && k.column == leftPanel) leavePanel(board, 0);
        if ((keys & platform::KeyLeft) && k.column == rightPanel) leavePanel(board, 8);
        return;
    }
    if (keys & platform::KeyUp) k.row = std::max(0, k.row - 1);
    if (keys & platform::KeyDown) k.row = std::min(8, k.row + 1);
    // Home and End apply before Left and Right, so End with Right from any column lands on the
    // right panel's edge check.
    if (keys & platform::KeyHome) k.column = 0;
    if (keys & platform::KeyEnd) k.column = 8;
    if (keys & platform::KeyLeft) {
        if (k.column > 0)
            --k.column;
        else
            enterPanel(board, leftPanel);
    } else if (keys & platform::KeyRight) {
        if (k.column < 8)
            ++k.column;
        else
            enterPanel(board, rightPanel);
    }
}

// Tab: from the board to the mover's panel, from a panel back to the board.
void jump(MatchBoard& board) {
    KeyCursor& k = board.keys;
    if (k.onPanel()) {
        leavePanel(board, 4);
        return;
    }
    // When the mover's panel shows nothing, enterPanel leaves the cursor on the board.
    const int column = board.turn() == FirstSide ? leftPanel : rightPanel;
    enterPanel(board, column);
}

}  // namespace

bool followKeys(MatchBoard& board, std::uint64_t keys) {
    KeyCursor& k = board.keys;
    const MouseState& mouse = *board.mouse;
    const bool moved = k.mouseX != mouse.x || k.mouseY != mouse.y;
    k.mouseX = mouse.x;
    k.mouseY = mouse.y;
    // A press counts only on its first frame, so a held button does not keep taking the lead back.
    if (moved || mouse.leftFrames == 1 || mouse.rightFrames == 1) k.active = false;
    const std::uint64_t cursorKeys = platform::stepKeys | platform::KeyTab | platform::KeyEnter |
                                     platform::KeySpace | platform::KeyEscape;
    if (!(keys & cursorKeys)) return k.active;
    if (!k.active) {
        k.active = true;
        // Placing only when the lead changes lets the cursor start where the mouse pointed.
        placeCursor(board);
    }
    step(board, keys);
    if (keys & platform::KeyTab) jump(board);
    return true;
}

bool keyCursorCell(const MatchBoard& board, int& x, int& y) {
    const KeyCursor& k = board.keys;
    if (k.onPanel()) return false;
    x = board.flipped ? 8 - k.column : k.column;
    y = board.flipped ? 8 - k.row : k.row;
    return true;
}

const HandPanel* keyCursorPanel(const MatchBoard& board) {
    if (!board.keys.onPanel()) return nullptr;
    return board.keys.column == leftPanel ? &board.handFirst : &board.handSecond;
}

bool keyCursorBox(const MatchBoard& board, int& x1, int& y1, int& x2, int& y2) {
    const KeyCursor& k = board.keys;
    if (!k.active) return false;
    if (const HandPanel* panel = keyCursorPanel(board)) {
        const int slot = panel->slotOf(k.entry);
        if (slot < 0) return false;
        x1 = panel->x;
        // Entries start 32 px below the panel's top: slot 2 gives y + 160.
        y1 = panel->y + 32 + 64 * slot;
    } else {
        // Column 3, row 2 gives the box (304, 140)-(368, 204).
        x1 = 112 + 64 * k.column;
        y1 = 12 + 64 * k.row;
    }
    x2 = x1 + 64;
    y2 = y1 + 64;
    return true;
}
