#pragma once
// The reading bound of the board selection's preview and of the editor. A formation has at most
// 33 + 81 records; a file far longer than that is no formation (a large file chosen under
// "All files"), and reading all of it would freeze the window, so reading stops early.

#include <filesystem>
#include <functional>

#include "formations/core/board_file.h"

constexpr long maxBoardRecords = 100000;

// A keepGoing operation for readBoardFile: false once the window has been closed or
// maxBoardRecords records have been read.
std::function<bool()> boardReadLimit();

// readBoardFile with that bound. A file that cannot be opened, or one too long to be a
// formation, writes "error!" to the debug text; what was applied before stays applied.
BoardFileStatus readFormation(const std::filesystem::path& path,
                              const std::function<void(ActionCode)>& apply);
