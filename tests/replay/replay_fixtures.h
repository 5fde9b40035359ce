#pragma once
// Records for the replay tests: games played with random legal actions from a shipped formation,
// written into a folder as record files.

#include <filesystem>
#include <string>

#include "records/record.h"

namespace replaytest {

// A game from the shipped formation `formation` (a file name in the run folder's save/), with up
// to `actions` random legal actions chosen by `seed`. Its Date tag is `date`; its Result (and
// Termination) is what the final position says (so "*" while the match runs). Unless `mayEnd`, an
// action that would end the match is avoided while there is another, so the game runs its length.
GameRecord randomGame(const std::string& formation, unsigned seed, int actions,
                      const std::string& date = "2026-12-16T10:00:00+09:00", bool mayEnd = false);
// Writes the record's text to `file` (the test fails when it cannot).
void writeRecord(const std::filesystem::path& file, const GameRecord& record);
// Writes `text` as it is.
void writeText(const std::filesystem::path& file, const std::string& text);

}  // namespace replaytest
