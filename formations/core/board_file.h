#pragma once
// The .board file: a flat run of 4-byte little-endian action codes (SetHandCount for both
// hands, Place per occupied cell, row by row) ending with the end marker 99999999.

#include <array>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>
#include <cstdint>

#include "match/core/action_code.h"
#include "pieces/piece.h"

enum class BoardFileStatus {
    Complete,    // ended at the end marker
    CannotOpen,  // nothing applied
    Truncated,   // ended without the marker or mid-record; the codes before it were applied
    Closed,      // keepGoing() said stop
};

// Passes each code before the end marker to `apply`, in file order. `keepGoing`, when given,
// is asked before each record.
BoardFileStatus readBoardFile(const std::filesystem::path& path,
                              const std::function<void(ActionCode)>& apply,
                              const std::function<bool()>& keepGoing = {});
// The same over a file's bytes already in memory.
BoardFileStatus readBoardFile(std::span<const std::uint8_t> bytes,
                              const std::function<void(ActionCode)>& apply,
                              const std::function<bool()>& keepGoing = {});

// Writes the formation: 16 first-player counts, 16 second-player counts, the pieces row by row,
// the end marker. Whole or nothing: a temporary file beside the target, every write checked,
// then renamed over it. False (with a reason in `error` when given) when anything failed; an
// existing file of that name is then left intact.
bool writeBoardFile(const std::filesystem::path& path, const std::array<int, 16>& countsFirst,
                    const std::array<int, 16>& countsSecond, const BoardCells& cells,
                    std::string* error = nullptr);
// The bytes writeBoardFile would write.
std::vector<std::uint8_t> boardFileBytes(const std::array<int, 16>& countsFirst,
                                         const std::array<int, 16>& countsSecond,
                                         const BoardCells& cells);
