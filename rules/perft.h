#pragma once
// Perft: how many sequences of `depth` legal actions start from a position (a decided position
// has none). The count every move generator is checked against; the leaves are counted without
// being played.

#include <cstdint>

#include "rules/position.h"

std::uint64_t perft(const Position& pos, int depth);
