#pragma once
// RecordWriter: writes a match's record file off the frame loop. Each write is whole or nothing
// (platform::writeFileWhole, which waits for the disk: tens of milliseconds on a busy one, too
// long for a frame), so it runs on a thread of its own. Only the newest text matters: a text
// posted while an older one waits replaces it. No platform code other than the file write runs
// on that thread.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/whole_file.h"

class RecordWriter {
public:
    RecordWriter() = default;
    // Finishes the write under way and the one waiting, then ends the thread.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Makes `text` the next content of `path` (replacing a text that waits), and returns at once.
    void post(std::filesystem::path path, std::string text);
    // Waits until every posted text has been written or has failed.
    void flush();

    // What the writes finished so far came to.
    // The reasons are kept unworded: the thread never reads the catalogs.
    struct Results {
        int good = 0;  // writes that succeeded
        std::optional<platform::WriteFailure>
            lastError;  // the latest finished write's, if it failed
        std::optional<platform::WriteFailure> firstError;  // the first failed write's
    };
    Results results() const;

private:
    void run();

    mutable std::mutex mutex;
    std::condition_variable wake;  // a text was posted, or the writer is to end
    std::condition_variable idle;  // nothing waits or is being written
    std::optional<std::pair<std::filesystem::path, std::string>> waiting;
    bool writing = false;
    bool ending = false;
    Results done;
    std::thread thread;  // started with the first post
};
