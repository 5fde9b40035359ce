#pragma once
// Where the game keeps its records and how their files are named: one file per match in the
// records folder, named by the local date and time the match started, "20261216-031502.kolrec",
// with "-2", "-3"... added when that name is already taken, so no record is ever overwritten:
// a name is claimed by creating the file, which fails where anything of that name exists, so
// two matches started in the same second, in this copy of the game or another one, never share
// a file.

#include <ctime>
#include <filesystem>
#include <optional>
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
// Claims a file in `folder` for the record of a match started at `when`: creates it, empty, under
// the first of "STEM.kolrec", "STEM-2.kolrec"... that names nothing yet (no file, folder or
// link). The creation itself fails where the name is taken, so no other claim, in this process
// or another, gets the same file. Nothing, with the reason as an error number in `error` when
// given (EEXIST when every name is taken), when no file can be created there (no such folder,
// no permission); the caller words it.
std::optional<std::filesystem::path> claimRecordPath(const std::filesystem::path& folder,
                                                     std::time_t when, int* error = nullptr);
