#pragma once
// The legal actions of a Position and the checks every code passes before it is played.
// Nothing here allocates: the actions go into the caller's fixed-capacity list.

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "rules/action_code.h"
#include "rules/position.h"

// A fixed-capacity list of action codes. No position has more than 32 targets per piece on
// the board plus 16 hand entries per empty cell, so 32 * 81 always suffices.
class ActionList {
public:
    static constexpr std::size_t capacity = 32 * 81;

    void clear() { used = 0; }
    void push(ActionCode code) { codes[used++] = code; }
    std::size_t size() const { return used; }
    bool empty() const { return used == 0; }
    ActionCode operator[](std::size_t i) const { return codes[i]; }
    void swapAt(std::size_t a, std::size_t b) { std::swap(codes[a], codes[b]); }
    void set(std::size_t i, ActionCode code) { codes[i] = code; }
    const ActionCode* begin() const { return codes.data(); }
    const ActionCode* end() const { return codes.data() + used; }

private:
    std::array<ActionCode, capacity> codes;
    std::size_t used = 0;
};

// Every action the side to move could make now, into `out` (cleared first): for each own
// piece by cell (x, then y), each target by cell with each promotion choice; then for each hand
// entry with a count above 0, each drop target by cell. Empty once the match is decided.
void legalActions(const Position& pos, ActionList& out);
// True when legalActions(pos) would not be empty; cheaper, as it stops at the first action.
[[nodiscard]] bool hasLegalAction(const Position& pos);
// True when `code` is one of legalActions(pos).
[[nodiscard]] bool isLegal(const Position& pos, ActionCode code);

// The structural check of any code against the position as it stands: negative, an unknown
// type digit, a digit 9 naming a cell, a Move from an empty cell or onto its own cell, an
// unknown kind in a Move with K != 0 or in a Drop, a Drop on an occupied cell, a hand entry
// outside 0..15. A Place with an unknown kind passes: it empties its cell.
[[nodiscard]] std::optional<CodeError> checkCodeStructure(const Position& pos, ActionCode code);
// A code during play: NotPlay unless a Move or Drop, MatchDecided once the match has ended,
// the structural errors, then NotLegal unless isLegal.
[[nodiscard]] std::optional<CodeError> checkPlayCode(const Position& pos, ActionCode code);
// A code of the setup stream: only Place, SetHandCount and the end marker 99999999, with valid
// fields (NotSetup for any other type, including other codes of type 9).
[[nodiscard]] std::optional<CodeError> checkSetupCode(ActionCode code);
