#pragma once
// MatchBoard: the match scene's view of one match. The rules state is the Position (changed
// only by the ActionChannel, which tells this board what each code did); everything else here
// is what the scene shows and how the player handles it: cursor, the held piece or hand entry,
// its target marks, the last action's cell, the view's orientation, pictures and effect slots.
// No platform code: notices, sounds and effects are reached through `hooks`.

#include <array>
#include <optional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match/core/action_channel.h"
#include "match/core/effect.h"
#include "formations/core/hand_panel.h"
#include "match/core/match_hooks.h"
#include "rules/position.h"
#include "ui/mouse_state.h"

// Per-cell index of (x, y).
inline int cellIndex(int x, int y) {
    return x * 9 + y;
}
inline bool onBoard(int x, int y) {
    return x >= 0 && x < 9 && y >= 0 && y < 9;
}

// The keyboard's cursor, in the view's own columns and rows (what the player sees, turned or
// not): columns 0..8 are the board's, -1 the hand panel on the left, 9 the one on the right; on
// a panel `entry` is the hand entry it rests on. It is shown only while the keyboard leads: the
// first key press hands the lead to it, a moved or pressed mouse takes it back.
struct KeyCursor {
    bool active = false;
    int column = 4;
    int row = 8;
    int entry = -1;
    int mouseX = -1, mouseY = -1;  // the mouse when last seen, to notice it move
    bool onPanel() const { return column < 0 || column > 8; }
};

// The notice of a match that ended in a standstill: which side has no legal action, and that
// the match is drawn. Assumes pos.standsStill().
std::string standstillNotice(const Position& pos);

struct MatchBoard : PlayObserver {
    // An empty board before its setup, match panels at x 16 (side 1) and 704 (side 0).
    // `hooks` may be null (silent defaults).
    MatchBoard(ActionChannel* channel, MouseState* mouse, MatchHooks* hooks);
    MatchBoard(const MatchBoard&) = delete;
    MatchBoard& operator=(const MatchBoard&) = delete;

    PieceByte at(int x, int y) const { return pos.at(x, y); }
    Side turn() const { return pos.toMove; }
    bool running() const { return pos.running != 0; }
    HandPanel& handOf(int side) { return side ? handFirst : handSecond; }
    const HandPanel& handOf(int side) const { return side ? handFirst : handSecond; }
    void clearTargetMarks() { targetMarks.fill(0); }
    void markTargets(CellSet cells);
    // cursorX/cursorY from the mouse; -1 for a coordinate off the board; follows `flipped`.
    void locateCursor();

    // The reaction to a code the channel played, in the order a player sees it: for a Move or
    // Drop the flashes of enclosed and turned cells, the notice of a match it ended (a victory
    // or a standstill), the decide sound and the placement burst; a held piece whose cell
    // changed is let go. A setup that ends in a standstill leaves its notice pending.
    void onPlayed(ActionCode code, const PlayOutcome& outcome) override;
    void spawnEffect(int x, int y, int type) { hooks->spawnEffect(x, y, type); }
    // True when the setup left a side without a king: the match is announced as undecidable
    // and never declares a winner.
    bool undecidable() const { return !pos.canBeDecided(); }

    // Shows a suggested action (a legal Move or Drop of the side to move) until the next action:
    // its cells on the board and, for a drop, its entry in the mover's hand panel.
    void showHint(ActionCode code);
    void clearHint();

    bool holding() const { return selectedEntry >= 0 || selectedX >= 0; }
    void letGo() { selectedX = selectedY = selectedEntry = -1; }
    // The sprite cell of a piece byte in this view.
    int spriteIndexOf(PieceByte piece) const;

    Position pos = Position::start();
    std::vector<int> pieceSprites = std::vector<int>(48, -1);  // loaded by the scene
    HandPanel handFirst;                                       // side 1, x 16
    HandPanel handSecond;                                      // side 0, x 704
    std::array<std::uint8_t, 81> targetMarks{};
    int boardFore = -1, boardBack = -1, background = -1, effectImage1 = -1, effectImage2 = -1;
    std::array<std::unique_ptr<Effect>, 100> effects;
    std::optional<long> effectsTick;    // the tick the effects were last advanced at
    std::uint8_t kingWarningShown = 0;  // the undecidable warning has been drawn
    // Why the formation could not be read, in the player's language: shown once, before the
    // undecidable warning that the empty board brings. Empty when the setup was read.
    std::string setupProblem;
    // The setup ended in a standstill: its notice waits for the scene's next frame.
    std::uint8_t standstillNoticePending = 0;
    MouseState* mouse = nullptr;
    ActionChannel* channel = nullptr;
    MatchHooks* hooks = nullptr;  // never null after construction
    std::uint8_t flipped = 0;
    // Target, hint and last-action marks drawn as shapes as well as colours (the colour-blind
    // setting), instead of tinted cells alone.
    bool shapedMarks = false;
    int cursorX = -1, cursorY = -1;  // the cell under the mouse or the keyboard's cursor
    KeyCursor keys;
    // A cell the held piece cannot reach that was chosen: flashed for `refusedFrames` frames.
    int refusedX = -1, refusedY = -1;
    int refusedFrames = 0;
    int lastX = -1, lastY = -1;
    long actionsPlayed = 0;  // moves and drops played so far
    ActionCode hint = -1;    // the suggested action shown, or -1
    // The held piece: a board cell, or an entry of the mover's hand panel (-1 for neither).
    int selectedX = -1, selectedY = -1;
    int selectedEntry = -1;
};
