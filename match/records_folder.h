#pragma once
// The folder of the match records: "records" beside "save" in the run folder, or the player's
// records folder of the installed game (platform::places()). The one function every part of the
// game that reads or writes records asks.

#include <filesystem>

// An absolute path; the folder may not exist yet (the first record makes it).
std::filesystem::path recordsFolder();
