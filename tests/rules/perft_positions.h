#pragma once
// The positions the perft table counts from: every shipped formation and a few hand-made
// setups that reach the unusual corners of the rules (drops, promotion choices, go enclosure of
// mixed groups, reversi turning kings, matches that end within three actions).

#include <random>
#include <string>
#include <vector>

#include "rules/action_code.h"
#include "rules/position.h"

struct PerftPosition {
    std::string name;
    std::vector<ActionCode> setup;  // ends with the end marker
};

std::vector<PerftPosition> perftPositions();
// The position the first of them starts from once its setup is played: enough actions that no
// search runs out of work before its limit.
Position firstPerftOpening();
// A random formation as setup codes: pieces of every kind (and now and then an unknown kind,
// which empties its cell) on a random share of the cells, random hand counts, usually a king
// per side, and now and then a king placed and then overwritten.
std::vector<ActionCode> randomSetupCodes(std::mt19937& rng);
