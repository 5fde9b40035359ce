#include "formations/core/board_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/whole_file.h"
#include "rules/piece_kind.h"

namespace {

// Whole records per block read from the file; the reader never sees half a record at a block's
// end except at the end of the file.
constexpr std::size_t blockBytes = 4 * 1024;

// Passes on the whole records in `reader`, counting them in `records`. False once the read has
// ended (at the marker, the bound, or keepGoing) with `status` saying how; true when the
// records ran out first.
bool passRecords(CodeReader& reader, long& records, const std::function<void(ActionCode)>& apply,
                 const std::function<bool()>& keepGoing, bool* tooLong, BoardFileStatus& status) {
    ActionCode code;
    while (reader.next(code)) {
        if (keepGoing && !keepGoing()) {
            status = BoardFileStatus::Closed;
            return false;
        }
        if (code == EndOfSetupCode) {
            status = BoardFileStatus::Complete;
            return false;
        }
        if (records == maxBoardRecords) {
            if (tooLong) *tooLong = true;
            status = BoardFileStatus::Truncated;
            return false;
        }
        ++records;
        if (apply) apply(code);
    }
    return true;
}

}  // namespace

BoardFileStatus readBoardFile(const std::filesystem::path& path,
                              const std::function<void(ActionCode)>& apply,
                              const std::function<bool()>& keepGoing, bool* tooLong,
                              int* openError) {
    if (tooLong) *tooLong = false;
    if (openError) *openError = 0;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        if (openError) *openError = EISDIR;
        return BoardFileStatus::CannotOpen;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (openError) *openError = errno;
        return BoardFileStatus::CannotOpen;
    }

    std::vector<std::uint8_t> block(blockBytes);
    long records = 0;
    // A short block is the end of the file (or a read error): a run without the marker, or a
    // stray part of a record after the last whole one, ends the setup with what was applied.
    BoardFileStatus status = BoardFileStatus::Truncated;
    for (bool more = true; more;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file);
        CodeReader reader(block.data(), got);
        more =
            passRecords(reader, records, apply, keepGoing, tooLong, status) && got == block.size();
    }
    std::fclose(file);
    return status;
}

BoardFileStatus readBoardFile(std::span<const std::uint8_t> bytes,
                              const std::function<void(ActionCode)>& apply,
                              const std::function<bool()>& keepGoing, bool* tooLong) {
    if (tooLong) *tooLong = false;
    long records = 0;
    BoardFileStatus status = BoardFileStatus::Truncated;
    CodeReader reader(bytes.data(), bytes.size());
    passRecords(reader, records, apply, keepGoing, tooLong, status);
    return status;
}

bool isFormationRecord(ActionCode code) {
    // Written codes have the type as their leading digit, and 00 or 01 for the side.
    if (code < 0 || code >= 100000000 || code.sideDigits() > 1) return false;
    if (code.type() == Place) return isKnownKind(code.kind()) && code.to().onBoard();
    if (code.type() == SetHandCount) return code.kind() < handEntryCount;
    return false;
}

std::vector<std::uint8_t> boardFileBytes(const std::array<int, 16>& countsFirst,
                                         const std::array<int, 16>& countsSecond,
                                         const BoardCells& cells) {
    CodeWriter out;
    // setHandCountCode clamps to 0..99: a wider count would spill into the side digits.
    for (int e = 0; e < handEntryCount; ++e) out.write(setHandCountCode(e, countsFirst[e], 1));
    for (int e = 0; e < handEntryCount; ++e) out.write(setHandCountCode(e, countsSecond[e], 0));
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const PieceByte piece = cells[static_cast<std::size_t>(x * 9 + y)];
            if (piece)
                out.write(placeCode(piece_byte::kindCode(piece), piece_byte::side(piece), x, y));
        }
    }
    out.write(EndOfSetupCode);
    return out.bytes();
}

bool writeBoardFile(const std::filesystem::path& path, const std::array<int, 16>& countsFirst,
                    const std::array<int, 16>& countsSecond, const BoardCells& cells,
                    platform::WriteFailure* failure) {
    return platform::writeFileWhole(path, boardFileBytes(countsFirst, countsSecond, cells),
                                    failure);
}
