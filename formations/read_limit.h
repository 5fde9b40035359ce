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
    Read,        // to the end marker, or a damaged file to its end: what was valid is applied
    CannotOpen,  // the file could not be opened; nothing applied
    TooLong,     // far longer than a formation: reading stopped at the bound
    Closed,      // the window was closed while reading
};

// A keepGoing operation for readBoardFile: every few thousand records it handles the window's
// events; false once the window has been closed.
std::function<bool()> keepWindowAlive();

// readBoardFile with keepWindowAlive. A file that cannot be opened, or one too long to be a
// formation, writes "error!" to the debug text; what was applied before stays applied.
FormationRead readFormation(const std::filesystem::path& path,
                            const std::function<void(ActionCode)>& apply);

// Why a file could not be read as a formation, as a notice for the player; empty for Read and
// Closed.
std::string formationReadNotice(FormationRead result);
