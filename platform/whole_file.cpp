#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/language.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// The system's reason in the player's language, for the failures a player can mend; the
// others keep the system's words.
std::string systemReason(int err) {
    switch (err) {
    case ENOSPC: return tr("ディスクに空きがありません");
    case EDQUOT: return tr("使える容量の上限に達しました");
    case EACCES:
    case EPERM: return tr("書き込む許可がありません");
    case EROFS: return tr("読み取り専用の場所です");
    case ENOENT: return tr("フォルダがありません");
    case ENOTDIR: return tr("途中にフォルダでないものがあります");
    case EISDIR: return tr("その名前はフォルダです");
    case ENOTEMPTY:
    case EEXIST: return tr("その名前のフォルダがあります");
    case ENAMETOOLONG: return tr("名前が長すぎます");
    case EIO: return tr("ディスクの読み書きに失敗しました");
    default: return std::strerror(err);
    }
}

// Writes all of `bytes`, going on after short writes; false with errno's reason in `err`.
bool writeAll(int fd, std::span<const std::uint8_t> bytes, int& err) {
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (written == 0) {
            err = EIO;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::string temporaryFileName() {
    // Set once, whichever thread comes first; the count then keeps calls of this process apart
    // and the process id keeps processes apart (a forked child included, which inherits both).
    static const std::uint64_t salt =
        (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    static std::atomic<std::uint64_t> count{0};
    const std::uint64_t n = count.fetch_add(1, std::memory_order_relaxed);
    // Short, so a target named up to the file system's limit still has room beside it.
    char name[48];
    std::snprintf(name, sizeof name, ".kolvaro-%ld-%016llx.tmp", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(salt + n));
    return name;
}

std::string WriteFailure::text() const {
    const std::string why = systemReason(error);
    switch (step) {
    case Step::Create:
        return fillIn(fillIn(tr("{} の隣に一時ファイルを作れません: {}"), path.string()), why);
    case Step::Write: break;
    case Step::Replace:
        return fillIn(fillIn(tr("{} を置き換えられません: {}"), path.string()), why);
    }
    return fillIn(fillIn(tr("{} に書き込めません: {}"), path.string()), why);
}

std::string WriteFailure::english() const {
    const char* what = step == Step::Create    ? "cannot create a temporary file beside"
                       : step == Step::Replace ? "cannot replace"
                                               : "cannot write";
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

bool writeFileWhole(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
    WriteFailure failure;
    if (writeFileWhole(path, bytes, &failure)) return true;
    if (error) *error = failure.text();
    return false;
}

bool writeFileWhole(const fs::path& path, std::span<const std::uint8_t> bytes,
                    WriteFailure* failure) {
    auto fail = [&](WriteFailure::Step step, int err) {
        if (failure) *failure = {step, err, path};
        return false;
    };
    if (path.empty() || !path.has_filename()) return fail(WriteFailure::Step::Write, EISDIR);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");

    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    int fd = -1;
    fs::path temp;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder / temporaryFileName();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(WriteFailure::Step::Create, errno);

    int err = 0;
    bool ok = writeAll(fd, bytes, err);
    // The replaced file's permissions carry over; failing to copy them costs no data.
    if (ok && replacing) (void)::fchmod(fd, old.st_mode & 07777);
    if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(WriteFailure::Step::Write, err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return fail(WriteFailure::Step::Replace, err);
    }
    // Make the rename itself last through a crash. A folder that cannot be synced still holds
    // the new file, so this is not a failure of the save.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
