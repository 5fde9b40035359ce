/*
 * Lists the records folder, orders the names newest first, reads one record into a summary, cuts
 * the list into pages and turns tag values into the labels the list shows. listRecordFiles keeps
 * the names isRecordFileName accepts and sorts them by NameKey in descending order. pageOf and
 * pageCount then slice that sorted list, and summarizeRecord is called once for each name on a
 * page. The label functions map the tag values they know to translated text and return any other
 * value unchanged.
 */
#include "replay/core/record_index.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <system_error>

#include "engine/levels.h"
#include "platform/language.h"

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool startsWith(const std::string& s, const std::string& head) {
    // compare clamps to s's length, so an s shorter than head compares unequal.
    return s.compare(0, head.size(), head) == 0;
}

// The order of record names: the time stamp, then the number added to a name already taken (a
// name without one is the first).
struct NameKey {
    std::string stem;
    long number = 1;
    auto operator<=>(const NameKey&) const = default;
};

NameKey nameKey(const std::string& name) {
    // Expects a name isRecordFileName accepted, so the extension is there to strip.
    const std::string stem = name.substr(0, name.size() - std::strlen(recordExtension));
    // "YYYYMMDD-HHMMSS-N"
    constexpr std::size_t stampLength = 15;
    const std::size_t dash = stem.rfind('-');
    // The last dash must come right after the 15-character stamp, followed by 1 to 8 digits only.
    // "20261216-031502-2" gives {"20261216-031502", 2}. "20261216-031502" has its last dash at
    // index 8, so it keeps its whole stem with 1 and in descending order comes after its "-2".
    // Eight digits keep atol within range.
    if (dash == stampLength && stem.size() > stampLength + 1 && stem.size() < stampLength + 10 &&
        std::all_of(stem.begin() + stampLength + 1, stem.end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
        return {stem.substr(0, stampLength), std::atol(stem.c_str() + stampLength + 1)};
    return {stem, 1};
}

}  // namespace

bool isRecordFileName(const std::string& name) {
    // A leading '.' marks a hidden name, and the size test refuses a name that is the extension
    // alone.
    return !name.empty() && name[0] != '.' && endsWith(name, recordExtension) &&
           name.size() > std::strlen(recordExtension);
}

std::vector<std::string> listRecordFiles(const fs::path& folder, bool* failed) {
    if (failed) *failed = false;
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads report a failure in `error` instead of throwing.
    fs::directory_iterator it(folder, error);
    if (error) {
        // A missing folder is only an empty list: no match has been recorded yet.
        if (failed) *failed = fs::exists(folder);
        return names;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        // An error while stepping ends the listing with the names found so far; `failed` is set
        // below.
        if (error) break;
        std::error_code typeError;
        // Anything that is not a regular file is skipped, and so is an entry whose type cannot be
        // read.
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (isRecordFileName(name)) names.push_back(name);
    }
    if (error && failed) *failed = true;
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return nameKey(b) < nameKey(a); });
    return names;
}

std::string RecordSummary::resultTag() const {
    return recordResult(record, finalPosition);
}

RecordSummary summarizeRecord(const fs::path& file) {
    RecordSummary summary;
    summary.fileName = file.filename().string();
    if (auto error = readRecordFile(file, summary.record)) {
        summary.error = error;
        // A record that fails to read is reset, so an error entry never carries a partly read
        // record; finalPosition stays default.
        summary.record = GameRecord{};
        return summary;
    }
    summary.finalPosition =
        positionAfter(summary.record, summary.record.actions.size()).value_or(Position::start());
    return summary;
}

std::vector<std::string> pageOf(const std::vector<std::string>& names, int page,
                                std::size_t pageSize) {
    std::vector<std::string> out;
    if (page < 0) return out;
    // For page 2 with pageSize 10 this gives names 20..29; a page past the end gives an empty
    // list.
    const std::size_t first = static_cast<std::size_t>(page) * pageSize;
    for (std::size_t i = first; i < names.size() && i < first + pageSize; ++i)
        out.push_back(names[i]);
    return out;
}

int pageCount(std::size_t count, std::size_t pageSize) {
    // Rounds up: 25 names at 10 to a page fill 3 pages.
    return count == 0 ? 1 : static_cast<int>((count + pageSize - 1) / pageSize);
}

std::string playerLabel(const std::string& value) {
    if (value == "human") return tr("人");
    if (startsWith(value, "computer ")) {
        // 9 is the length of "computer "; atoi gives 0 for text that is not a number, and any
        // level out of range is shown as the raw text.
        const std::string level = value.substr(9);
        const int n = std::atoi(level.c_str());
        if (n >= engine::lowestLevel && n <= engine::highestLevel)
            return fillIn(tr("コンピュータ({})"), tr(engine::levelName(n)));
        return fillIn(tr("コンピュータ({})"), level);
    }
    // 7 is the length of "online "; the address is shown as written.
    if (startsWith(value, "online ")) return fillIn(tr("通信({})"), value.substr(7));
    return value;
}

std::string resultLabel(const std::string& value) {
    if (value == "first") return tr("先攻の勝ち");
    if (value == "second") return tr("後攻の勝ち");
    if (value == "draw") return tr("引き分け");
    if (value == "undecidable") return tr("勝敗なし");
    if (value == "*") return tr("未完");
    return value;
}

std::string dateLabel(const std::string& value) {
    // YYYY-MM-DDTHH:MM...
    if (value.size() < 16 || value[10] != 'T') return value;
    return value.substr(0, 10) + " " + value.substr(11, 5);
}
