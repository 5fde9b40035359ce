#pragma once
// Playing a code on a Position, and what it did: the one place where a match changes. The
// scene reads the outcome to choose its notice, sound and effects; the rules never call out.

#include <cstdint>
#include <optional>

#include "rules/action_code.h"
#include "rules/families.h"
#include "rules/position.h"

struct PlayOutcome {
    ActionType type = NoType;  // the code's type
    int to = -1;               // the cell a Move or Drop ended on, or -1
    PieceByte taken = 0;       // what stood on a Move's target
    int handSide = -1;         // the side whose hand received `taken`, or -1
    int handEntry = -1;        // ... and its entry
    CellList removed;          // cells a dropped stone enclosed, in removal order
    CellList turned;           // cells a dropped disc turned, in turning order
    bool ended = false;        // this action (or the end of the setup) ended the match
    int winner = 0;            // 1 or 2 when `ended` by a side without a king, else 0
    bool standstill = false;   // `ended` as a draw: the side to move has no legal action
};

// Applies a code that is assumed to have passed checkCodeStructure (Move and Drop assumed
// legal or deliberately unchecked): a Move or Drop by the side to move, then the turn passes
// and, if the match can be decided, a side without a king has lost. Place, SetHandCount and
// the end marker 99999999 build the setup. After the end marker and after every Move or Drop
// that leaves the match running, a side to move without a legal action ends it as a draw by
// standstill (the game has no pass: the match could neither go on nor end otherwise).
PlayOutcome play(Position& pos, ActionCode code);
// The structural check (see actions.h) and then play; a refused code changes nothing.
[[nodiscard]] std::optional<CodeError> applyCode(Position& pos, ActionCode code,
                                                 PlayOutcome* outcome = nullptr);
