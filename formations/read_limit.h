#pragma once
// The reading bound of the board selection's preview and of the editor. A formation has at most
// 33 + 81 records; a file far longer than that is no formation (a large file chosen under
// "All files"), and reading all of it would freeze the window, so reading stops early.

#include <functional>

constexpr long maxBoardRecords = 100000;

// A keepGoing operation for readBoardFile: false once the window has been closed or
// maxBoardRecords records have been read.
std::function<bool()> boardReadLimit();
