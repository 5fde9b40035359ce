/*
 * Passes record texts from the frame loop to one worker thread through a single slot guarded by
 * the mutex. post fills or overwrites the slot and starts the thread on first use. run empties the
 * slot and writes outside the lock. flush waits on idle until the slot is empty and no write is
 * under way. Results are changed and read under the same lock.
 */
#include "match/core/record_writer.h"

#include <cstdint>
#include <span>

RecordWriter::~RecordWriter() {
    {
        std::lock_guard lock(mutex);
        // Set under the lock so run sees it together with its check of waiting; a text still
        // waiting is written before run returns.
        ending = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void RecordWriter::post(std::filesystem::path path, std::string text) {
    {
        std::lock_guard lock(mutex);
        waiting.emplace(std::move(path), std::move(text));
        // Started under the lock, so two posts cannot both start a thread.
        if (!thread.joinable()) thread = std::thread([this] { run(); });
    }
    wake.notify_all();
}

void RecordWriter::flush() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return !waiting && !writing; });
}

RecordWriter::Results RecordWriter::results() const {
    std::lock_guard lock(mutex);
    return done;
}

void RecordWriter::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return waiting || ending; });
        if (!waiting) return;  // ending, and everything posted is written
        auto [path, text] = std::move(*waiting);
        waiting.reset();
        writing = true;
        // Unlocked for the slow write, so post can replace the waiting text and results() can be
        // read meanwhile.
        lock.unlock();
        platform::WriteFailure failure;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        const bool ok = platform::writeFileWhole(path, std::span(bytes, text.size()), &failure);
        lock.lock();
        writing = false;
        if (ok) {
            ++done.good;
            done.lastError.reset();
        } else {
            done.lastError = failure;
            if (!done.firstError) done.firstError = failure;
        }
        // Idle is told only when no newer text arrived during the write; otherwise the loop writes
        // that one first.
        if (!waiting) idle.notify_all();
    }
}
