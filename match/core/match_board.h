#pragma once
// MatchBoard: the match scene's view of one match. The rules state is the Position, read here
// and changed only by the Match (or, in the replay viewer, by the record's timeline); everything
// else is what the scene shows and how the player handles it: cursor, the held piece or hand
// entry, its target marks, the last action's cell, the view's orientation, pictures and effect
// slots. No platform code: notices, sounds and effects are reached through `hooks`.

#include <array>
#include <optional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match/core/match.h"
#include "match/core/effect.h"
#include "formations/core/hand_panel.h"
#include "match/core/match_hooks.h"
#include "match/core/match_notices.h"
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

struct MatchBoard {
    // A view of `position` (owned elsewhere and outliving the board), match panels at x 16
    // (side 1) and 704 (side 0). Input goes to `match` (null for a board that only shows, as
    // the replay viewer's); `hooks` may be null (silent defaults).
    MatchBoard(const Position& position, Match* match, MouseState* mouse, MatchHooks* hooks);
    MatchBoard(const MatchBoard&) = delete;
    MatchBoard& operator=(const MatchBoard&) = delete;

    PieceByte at(int x, int y) const { return pos.at(x, y); }
    Side turn() const { return pos.toMove; }
    // The match goes on (a match ended on time has a running position but is over).
    bool running() const { return match ? match->running() : pos.running != 0; }
    // True when the side is played by a player at this PC.
    bool isLocal(Side side) const { return !match || match->isLocal(side); }
    HandPanel& handOf(int side) { return side ? handFirst : handSecond; }
    const HandPanel& handOf(int side) const { return side ? handFirst : handSecond; }
    void clearTargetMarks() { targetMarks.fill(0); }
    void markTargets(CellSet cells);
    // cursorX/cursorY from the mouse; -1 for a coordinate off the board; follows `flipped`.
    void locateCursor();

    // The reaction to a Move or Drop the match played, in the order a player sees it: the
    // flashes of enclosed and turned cells, `notice` when not empty (the match's end), the
    // decide sound and the placement burst; a held piece whose cell changed is let go. Called
    // by the scene as it drains the match's events; other codes are ignored.
    void onPlayed(ActionCode code, const PlayOutcome& outcome, const std::string& notice = {});
    // The view after the match was set to another point of its record (a takeback, a start
    // from a record): the held piece, marks, hint and effects go, the last action's cell is
    // that of `last` (-1 for none), and `count` actions have been played.
    void afterRewind(ActionCode last, long count);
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

    const Position& pos;
    std::vector<int> pieceSprites = std::vector<int>(48, -1);  // loaded by the scene
    HandPanel handFirst;                                       // side 1, x 16
    HandPanel handSecond;                                      // side 0, x 704
    std::array<std::uint8_t, 81> targetMarks{};
    int boardFore = -1, boardBack = -1, background = -1, effectImage1 = -1, effectImage2 = -1;
    std::array<std::unique_ptr<Effect>, 100> effects;
    std::optional<long> effectsTick;    // the tick the effects were last advanced at
    std::uint8_t kingWarningShown = 0;  // the undecidable warning has been shown
    // Why the formation could not be read, in the player's language: shown once, before the
    // undecidable warning that the empty board brings. Empty when the setup was read.
    std::string setupProblem;
    MouseState* mouse = nullptr;
    Match* match = nullptr;       // not owned; null when the board only shows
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
    // Moves and drops played so far: the match's count, or the one shown (the replay viewer).
    long actionsPlayed() const { return match ? match->actionsPlayed() : shownActions; }
    long shownActions = 0;  // the count a board without a match shows
    ActionCode hint = -1;   // the suggested action shown, or -1
    // The held piece: a board cell, or an entry of the mover's hand panel (-1 for neither).
    int selectedX = -1, selectedY = -1;
    int selectedEntry = -1;
};
