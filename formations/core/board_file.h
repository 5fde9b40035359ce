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

#include "platform/whole_file.h"
#include "rules/action_code.h"
#include "rules/piece_byte.h"

// A formation has at most 33 + 81 records. Every reading stops after this many records without
// an end marker: a file far longer is no formation (a large file chosen under "All files"), and
// reading all of it would freeze the window or flood a peer with codes.
constexpr long maxBoardRecords = 100000;

enum class BoardFileStatus {
    Complete,    // ended at the end marker
    CannotOpen,  // nothing applied
    Truncated,   // ended without the marker, mid-record, or after maxBoardRecords records; the
                 // codes before were applied
    Closed,      // keepGoing() said stop
};

// Passes each code before the end marker to `apply`, in file order, at most maxBoardRecords of
// them. `keepGoing`, when given, is asked before each record. `tooLong`, when given, tells
// whether reading stopped at that bound (the status is then Truncated). `openError`, when given,
// receives the system's error number when the file cannot be opened (EISDIR for a folder), else
// 0.
[[nodiscard]] BoardFileStatus readBoardFile(const std::filesystem::path& path,
                                            const std::function<void(ActionCode)>& apply,
                                            const std::function<bool()>& keepGoing = {},
                                            bool* tooLong = nullptr, int* openError = nullptr);
// The same over a file's bytes already in memory.
[[nodiscard]] BoardFileStatus readBoardFile(std::span<const std::uint8_t> bytes,
                                            const std::function<void(ActionCode)>& apply,
                                            const std::function<bool()>& keepGoing = {},
                                            bool* tooLong = nullptr);

// True for a record that sets a piece or a count as a formation file writes it: a Place of a
// known kind on the board, or a SetHandCount of a hand entry, for side 0 or 1. A file without
// one holds no formation, whatever else it holds.
bool isFormationRecord(ActionCode code);

// Writes the formation: 16 first-player counts, 16 second-player counts, the pieces row by row,
// the end marker. Whole or nothing (platform::writeFileWhole): false, with the reason in
// `failure` when given, when anything failed; an existing file of that name is then left intact.
[[nodiscard]] bool writeBoardFile(const std::filesystem::path& path,
                                  const std::array<int, 16>& countsFirst,
                                  const std::array<int, 16>& countsSecond, const BoardCells& cells,
                                  platform::WriteFailure* failure = nullptr);
// The bytes writeBoardFile would write.
std::vector<std::uint8_t> boardFileBytes(const std::array<int, 16>& countsFirst,
                                         const std::array<int, 16>& countsSecond,
                                         const BoardCells& cells);
