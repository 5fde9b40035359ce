#pragma once
// Lets files grow to a given size only, as on a disk with that much room left, for as long as
// the object lives: writes past it fail (EFBIG) instead of raising SIGXFSZ.

#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ok = getrlimit(RLIMIT_FSIZE, &saved) == 0;
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = bytes;
        ok = ok && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // False when the limit could not be set (the test then proves nothing).
    bool active() const { return ok; }

private:
    rlimit saved{};
    void (*oldHandler)(int) = nullptr;
    bool ok = false;
};
