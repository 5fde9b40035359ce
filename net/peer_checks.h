#pragma once
// What a peer may send us. Its codes are checked here before they reach the board: during the
// setup only Place, SetHandCount and the end marker with valid fields, and not without end;
// during play only a Move or Drop that the peer's side could make in the position on our board.

#include <cstdint>
#include <optional>

#include "rules/action_code.h"
#include "rules/position.h"

// More setup codes than any formation needs (a full board and both hands are about 114); a
// peer that goes on past this is not sending a formation.
constexpr int maxPeerSetupCodes = 4096;

// A setup code: Place of a known kind on a cell, SetHandCount of an entry 0..15, or the marker.
[[nodiscard]] std::optional<CodeError> checkPeerSetupCode(ActionCode code);
// A play code: a Move or Drop of `peerSide` (1 first, 0 second), which must be the side to move
// in `pos`, legal there with a promotion kind the piece may take.
[[nodiscard]] std::optional<CodeError> checkPeerPlayCode(const Position& pos, std::uint8_t peerSide,
                                                         ActionCode code);
