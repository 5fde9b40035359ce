#pragma once
// MatchRecorder: keeps the record of the match being played and its file. The Match tells it
// every code it plays: setup codes make the record's setup, each Move or Drop is appended
// and the whole file is written again (a temporary file, then a rename, on the RecordWriter's
// thread so that no frame waits for the disk), so the file always holds a complete record up to
// an action. The file is claimed when it is first written (records/record_files.h) and kept for
// the match. A write that fails changes nothing for the match: the reason is kept for the scene
// to say once.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "match/core/action_channel.h"
#include "records/time_control.h"
#include "match/core/record_writer.h"
#include "records/record.h"

class MatchRecorder {
public:
    // A recorder of the match played on `position` (the channel's), into `folder` (made when
    // missing), for a match started at `startedAt` (the Date tag and the file name). The players
    // are "human" and the formation "-" until set.
    MatchRecorder(const Position& position, std::filesystem::path folder, std::time_t startedAt);
    // Finishes the writes; a claimed file that no write ever filled is removed.
    ~MatchRecorder();

    // The players' tags: "human", "computer L" or "online ADDRESS".
    void setPlayers(std::string first, std::string second);
    // The formation's file name (a bare name; a path is cut to its last part), in the spelling
    // of records/record_tags.h, so that any name a file can have makes a record.
    void setFormation(const std::string& file);
    // A match continued from another record: its setup and its first `count` actions start this
    // record, whose tags name the source file (bare name, spelled as the formation's) and that
    // count. Nothing is written
    // until an action is played here.
    void startFrom(const GameRecord& source, const std::string& sourceFile, std::size_t count);
    // Keeps only the first `count` actions and writes the file again, with the result of the
    // position they end in (a takeback).
    void keepActions(std::size_t count);

    // A timed match's time control, as the record's TimeControl tag (none writes no tag).
    void setTimeControl(const TimeControl& control);
    // Setup codes are kept; a Move or Drop is appended, with its thinking time as its comment
    // in a timed match, and the file written.
    void onPlayed(ActionCode code, const PlayOutcome& outcome,
                  std::optional<std::int64_t> thinkingMs = std::nullopt);
    // The match was decided off the board (`termination` "time" or "resign") for `result`
    // ("first" or "second"): the tags say so and the file is written again.
    void endOffBoard(const std::string& result, const std::string& termination);

    const GameRecord& record() const { return rec; }
    // The record's file; empty until a name was claimed for the first write.
    const std::filesystem::path& path() const { return file; }
    // Waits until the writes asked for so far have finished (tests, and the end of a match).
    void flush() { writer.flush(); }
    // The reason the latest finished write failed, or empty after a good one; in the player's
    // language.
    std::string writeError() const;
    // The reason of the first failed write, handed out once; empty otherwise (also while that
    // write is still under way). In the player's language.
    std::string takeFailureToSay();
    // How many writes have succeeded so far.
    int writes() const { return writer.results().good; }
    // Counts every change of the record's actions (for those who keep something derived).
    int changes() const { return changeCount; }

private:
    // Writes the record, its result tags set for `final`, the position its actions end in.
    void write(const Position& final);

    const Position& pos;
    std::filesystem::path folder;
    std::time_t startedAt;
    std::filesystem::path file;
    GameRecord rec;
    bool setupEnded = false;
    // Result and Termination of a match decided off the board, kept over the position's.
    std::optional<std::pair<std::string, std::string>> offBoard;
    bool failureSaid = false;
    std::optional<RecordError> refused;  // why no text could be made for the writer
    // Why the latest try to claim the file failed; empty once claimed.
    std::optional<platform::WriteFailure> claimFailure;
    int changeCount = 0;
    RecordWriter writer;  // last: its thread ends before the fields above go
};
