#pragma once
// Reading a formation for the board selection's preview and for the editor. Every reading is
// bounded (maxBoardRecords); a long one keeps handling the window's events, so closing the
// window stops it.

#include <filesystem>
#include <functional>
#include <string>

#include "formations/core/board_file.h"

// How reading a formation went.
enum class FormationRead {
    Read,         // to the end marker, or a damaged file to its end: what was valid is applied
    CannotOpen,   // the file could not be opened; nothing applied
    TooLong,      // far longer than a formation: reading stopped at the bound
    NoFormation,  // not one record that sets a piece or a count (an empty file, other data)
    Closed,       // the window was closed while reading
};

// A keepGoing operation for readBoardFile: every few thousand records it handles the window's
// events; false once the window has been closed.
std::function<bool()> keepWindowAlive();

// readBoardFile with keepWindowAlive. Never NoFormation: whether what was read holds a formation
// is the reader's to judge. What was applied before a failure stays applied.
FormationRead readFormation(const std::filesystem::path& path,
                            const std::function<void(ActionCode)>& apply);

// Why a file could not be read as a formation, as a notice for the player; empty for Read and
// Closed.
std::string formationReadNotice(FormationRead result);
