#pragma once
// The records folder as the records list shows it: the record files newest first, a page of
// them at a time, and for each what the list says of it (players, date, result, the final
// position) or why it cannot be read. No window, no drawing.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "records/record.h"
#include "records/record_files.h"
#include "rules/position.h"

// True for the name of a record file: the records' extension (records/record_files.h), not
// hidden.
bool isRecordFileName(const std::string& name);

// The record files of `folder`, newest first. Records are named by the date and time their match
// began ("20261216-031502.kolrec", then "20261216-031502-2.kolrec" for a second match begun in
// the same second), so that is the names in descending order of that time and then of the
// number after it; other names take their place among them by name. Empty when the folder is
// missing; `failed` (when given) tells whether it could
// not be read completely.
std::vector<std::string> listRecordFiles(const std::filesystem::path& folder,
                                         bool* failed = nullptr);

// One record as the list shows it.
struct RecordSummary {
    std::string fileName;
    std::optional<RecordError> error;  // why the record cannot be read; the rest is then empty
    GameRecord record;
    Position finalPosition;
    bool unfinished() const { return !error && resultTag() == "*"; }
    // The record's result (recordResult: an older record's standstill reads as "draw").
    std::string resultTag() const;
};

// Reads and checks one record file (readRecordFile) and replays it to its end.
RecordSummary summarizeRecord(const std::filesystem::path& file);

// The page `page` (0-based) of `names`, `pageSize` to a page; empty past the last page.
std::vector<std::string> pageOf(const std::vector<std::string>& names, int page,
                                std::size_t pageSize);
// The number of pages `count` names fill, at least 1 (an empty list is one empty page).
int pageCount(std::size_t count, std::size_t pageSize);

// The labels of the record's tags as the interface shows them:
//   player  "human" 人, "computer 3" コンピュータ(中級), "online ADDRESS" 通信(ADDRESS)
//   result  先攻の勝ち, 後攻の勝ち, 引き分け (draw), 勝敗なし, 未完 ("*"); anything else as it is
//   date    "2026-12-16T00:40:12+09:00" → "2026-12-16 00:40"; anything else as it is
std::string playerLabel(const std::string& tagValue);
std::string resultLabel(const std::string& tagValue);
std::string dateLabel(const std::string& tagValue);
