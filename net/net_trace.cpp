/*
 * Keeps one process-wide trace file and an in-memory copy of every line written to it. setNetTrace
 * opens the file, or closes it when given an empty path, and clears the copy. netTraceLine writes
 * to both only while a file is open. netTraceHas searches the copy. netTraceHash reduces a board
 * snapshot to sixteen hex digits for those lines.
 */
#include "net/net_trace.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "net/board_snapshot.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
std::unique_ptr<std::FILE, FileCloser>& traceFile() {
    // A function-local static, so it exists on first use. Resetting it closes the previous file
    // through FileCloser.
    static std::unique_ptr<std::FILE, FileCloser> file;
    return file;
}

// The lines written so far: a match writes a few hundred at most.
std::vector<std::string>& tracedLines() {
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace

void setNetTrace(const std::string& path) {
    // A failed fopen also leaves the pointer null, so netTraceOn reports false and netTraceLine
    // writes nothing.
    traceFile().reset(path.empty() ? nullptr : std::fopen(path.c_str(), "w"));
    tracedLines().clear();
}

bool netTraceOn() {
    return traceFile() != nullptr;
}

void netTraceLine(const std::string& line) {
    if (!traceFile()) return;
    tracedLines().push_back(line);
    std::fputs(line.c_str(), traceFile().get());
    std::fputc('\n', traceFile().get());
    std::fflush(traceFile().get());  // the test reads it while the game still runs
}

bool netTraceHas(const std::string& text) {
    // A line matches only on a whole word. With text "sent 12", the line "sent 12 ab" matches but
    // "sent 123" does not.
    for (const std::string& line : tracedLines())
        if (line.starts_with(text) && (line.size() == text.size() || line[text.size()] == ' '))
            return true;
    return false;
}

std::string netTraceHash(const Position& pos) {
    std::uint64_t h = 1469598103934665603ull;
    // Each snapshot byte is xored into the 64-bit state, and the state is then multiplied by a
    // fixed constant. Any single changed byte therefore changes the hash.
    for (unsigned char c : boardSnapshot(pos)) h = (h ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}
