#pragma once
// A compact text of everything a code can change on a board: each cell's kind and side, both
// hands' counts, the side to move and whether the match still runs. Two PCs that applied the
// same codes have equal snapshots; used by the network trace, the soak tool and tests.

#include <string>

#include "rules/position.h"

std::string boardSnapshot(const Position& pos);
