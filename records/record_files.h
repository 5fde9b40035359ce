#pragma once
// Where the game keeps its records and how their files are named: one file per match in the
// records folder, named by the local date and time the match started, "20261216-031502.kolrec",
// with "-2", "-3"... added when that name is already taken, so no record is ever overwritten.

#include <ctime>
#include <filesystem>
#include <string>

// The extension of a record file, dot included.
inline constexpr const char* recordExtension = ".kolrec";

// The folder of the match records: "records" beside the formations' "save" folder (in the
// working directory, or the player's folder of an installed game, which the start-up sets with
// setRecordsFolder). The one place that names it.
std::filesystem::path recordsFolder();
// Makes `folder` the records folder from now on; an empty path brings back the default.
void setRecordsFolder(const std::filesystem::path& folder);
// "20261216-031502": the local date and time of `when`.
std::string recordFileStem(std::time_t when);
// A path in `folder` for a record of a match started at `when` that names no existing file
// (nor a folder or anything else of that name).
std::filesystem::path freshRecordPath(const std::filesystem::path& folder, std::time_t when);
