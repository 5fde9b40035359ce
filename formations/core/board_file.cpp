#include "formations/core/board_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

BoardFileStatus readBoardFile(const std::filesystem::path& path,
                              const std::function<void(ActionCode)>& apply,
                              const std::function<bool()>& keepGoing)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return BoardFileStatus::CannotOpen;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return BoardFileStatus::CannotOpen;
    BoardFileStatus status = BoardFileStatus::Truncated;
    for (;;) {
        if (keepGoing && !keepGoing()) {
            status = BoardFileStatus::Closed;
            break;
        }
        std::uint8_t bytes[4];
        // A short read (end of file without the marker, or mid-record) ends the setup with
        // what was applied so far.
        if (std::fread(bytes, 1, 4, file) != 4) break;
        ActionCode code = readCodeBytes(bytes);
        if (code == EndOfSetupCode) {
            status = BoardFileStatus::Complete;
            break;
        }
        if (apply) apply(code);
    }
    std::fclose(file);
    return status;
}

BoardFileStatus readBoardFile(std::span<const std::uint8_t> bytes,
                              const std::function<void(ActionCode)>& apply,
                              const std::function<bool()>& keepGoing)
{
    CodeReader reader(bytes.data(), bytes.size());
    for (;;) {
        if (keepGoing && !keepGoing()) return BoardFileStatus::Closed;
        ActionCode code;
        if (!reader.next(code)) return BoardFileStatus::Truncated;
        if (code == EndOfSetupCode) return BoardFileStatus::Complete;
        if (apply) apply(code);
    }
}

std::vector<std::uint8_t> boardFileBytes(const std::array<int, 16>& countsFirst,
                                         const std::array<int, 16>& countsSecond,
                                         const BoardCells& cells)
{
    CodeWriter out;
    // setHandCountCode clamps to 0..99: a wider count would spill into the side digits.
    for (int e = 0; e < handEntryCount; ++e) out.write(setHandCountCode(e, countsFirst[e], 1));
    for (int e = 0; e < handEntryCount; ++e) out.write(setHandCountCode(e, countsSecond[e], 0));
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const Piece* piece = cells[x * 9 + y].get();
            if (piece) out.write(placeCode(piece->kind(), piece->side, x, y));
        }
    }
    out.write(EndOfSetupCode);
    return out.bytes();
}

namespace {

std::filesystem::path temporaryBeside(const std::filesystem::path& path)
{
    static std::mt19937 rng{std::random_device{}()};
    std::filesystem::path name = "." + path.filename().string() + ".tmp" + std::to_string(rng() % 1000000);
    return path.parent_path() / name;
}

bool fail(std::string* error, const std::string& what, const std::filesystem::path& path, int err)
{
    if (error) *error = what + " " + path.string() + ": " + std::strerror(err);
    return false;
}

}  // namespace

bool writeBoardFile(const std::filesystem::path& path, const std::array<int, 16>& countsFirst,
                    const std::array<int, 16>& countsSecond, const BoardCells& cells,
                    std::string* error)
{
    std::vector<std::uint8_t> bytes = boardFileBytes(countsFirst, countsSecond, cells);
    if (path.filename().empty()) return fail(error, "cannot write", path, EISDIR);

    // Write beside the target and rename over it, so a failed save never leaves a half file in
    // place of the player's formation.
    std::filesystem::path temp;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        temp = temporaryBeside(path);
        file = std::fopen(temp.c_str(), "wbx");
        if (!file && errno != EEXIST) break;
    }
    if (!file) return fail(error, "cannot create a temporary file for", path, errno);

    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int err = ok ? 0 : errno;
    if (ok && std::fflush(file) != 0) ok = false, err = errno;
    if (std::fclose(file) != 0 && ok) ok = false, err = errno;
    if (!ok) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return fail(error, "cannot write", path, err ? err : EIO);
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        if (error) *error = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}
