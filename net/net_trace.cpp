#include "net/net_trace.h"

#include <cstdio>
#include <memory>

#include "net/board_snapshot.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
std::unique_ptr<std::FILE, FileCloser>& traceFile() {
    static std::unique_ptr<std::FILE, FileCloser> file;
    return file;
}

}  // namespace

void setNetTrace(const std::string& path) {
    traceFile().reset(path.empty() ? nullptr : std::fopen(path.c_str(), "w"));
}

bool netTraceOn() {
    return traceFile() != nullptr;
}

void netTraceLine(const std::string& line) {
    if (!traceFile()) return;
    std::fputs(line.c_str(), traceFile().get());
    std::fputc('\n', traceFile().get());
    std::fflush(traceFile().get());  // the test reads it while the game still runs
}

std::string netTraceHash(const Position& pos) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : boardSnapshot(pos)) h = (h ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}
