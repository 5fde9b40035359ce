#include "match/core/match_recorder.h"

#include "match/core/record_error_text.h"
#include "records/record_files.h"
#include "records/record_tags.h"

MatchRecorder::MatchRecorder(const Position& position, std::filesystem::path folder_,
                             std::time_t startedAt_)
    : pos(position), folder(std::move(folder_)), startedAt(startedAt_) {
    rec.setTag("Date", dateTagFor(startedAt));
    rec.setTag("First", "human");
    rec.setTag("Second", "human");
    rec.setTag("Formation", "-");
    rec.setTag("Result", "*");
}

void MatchRecorder::setPlayers(std::string first, std::string second) {
    rec.setTag("First", std::move(first));
    rec.setTag("Second", std::move(second));
}

void MatchRecorder::setFormation(const std::string& name) {
    const std::string bare = std::filesystem::path(name).filename().string();
    rec.setTag("Formation", bare.empty() || bare == "." || bare == ".." ? "-" : fileNameTag(bare));
}

void MatchRecorder::startFrom(const GameRecord& source, const std::string& sourceFile,
                              std::size_t count) {
    rec.setup = source.setup;
    rec.actions.assign(source.actions.begin(),
                       source.actions.begin() +
                           static_cast<std::ptrdiff_t>(std::min(count, source.actions.size())));
    if (const std::string* formation = source.tag("Formation")) rec.setTag("Formation", *formation);
    rec.setTag("Source", fileNameTag(std::filesystem::path(sourceFile).filename().string()));
    rec.setTag("SourceActions", std::to_string(rec.actions.size()));
    ++changeCount;
    setupEnded = true;
}

void MatchRecorder::keepActions(std::size_t count) {
    if (count >= rec.actions.size()) return;
    rec.actions.resize(count);
    offBoard.reset();
    ++changeCount;
    // The match's position is still the one before the takeback: the result is that of the
    // actions kept.
    if (const std::optional<Position> kept = positionAfter(rec, count)) write(*kept);
}

void MatchRecorder::setTimeControl(const TimeControl& control) {
    if (control.kind == TimeControlKind::None)
        rec.removeTag("TimeControl");
    else
        rec.setTag("TimeControl", timeControlTag(control));
}

void MatchRecorder::endOffBoard(const std::string& result, const std::string& termination) {
    offBoard.emplace(result, termination);
    ++changeCount;
    write(pos);
}

void MatchRecorder::onPlayed(ActionCode code, const PlayOutcome& outcome,
                             std::optional<std::int64_t> thinkingMs) {
    if (outcome.type == Move || outcome.type == Drop) {
        rec.actions.push_back({code, thinkingMs ? thinkingTimeComment(*thinkingMs) : ""});
        ++changeCount;
        write(pos);
    } else if (!setupEnded) {
        rec.setup.push_back(code);
        setupEnded = code == EndOfSetupCode;
    }
}

MatchRecorder::~MatchRecorder() {
    writer.flush();
    // A file claimed for a match none of whose writes succeeded holds nothing: not left behind
    // for the records list to show as a broken record.
    std::error_code ec;
    if (!file.empty() && writer.results().good == 0 && std::filesystem::is_regular_file(file, ec) &&
        std::filesystem::file_size(file, ec) == 0 && !ec)
        std::filesystem::remove(file, ec);
}

std::string MatchRecorder::writeError() const {
    if (refused) return recordErrorText(*refused);
    if (claimFailure) return claimFailure->text();
    const auto last = writer.results().lastError;
    return last ? last->text() : std::string();
}

std::string MatchRecorder::takeFailureToSay() {
    if (failureSaid) return std::string();
    std::string reason;
    if (refused)
        reason = recordErrorText(*refused);
    else if (claimFailure)
        reason = claimFailure->text();
    else if (const auto first = writer.results().firstError)
        reason = first->text();
    failureSaid = !reason.empty();
    return reason;
}

void MatchRecorder::write(const Position& final) {
    setResultTags(rec, final);
    if (offBoard) {
        rec.setTag("Result", offBoard->first);
        rec.setTag("Termination", offBoard->second);
    }
    // A setup that ended without its marker (the peer went away during it) stands as placed.
    if (rec.setup.empty() || rec.setup.back() != EndOfSetupCode) {
        rec.setup.push_back(EndOfSetupCode);
        setupEnded = true;
    }
    RecordError error;
    std::optional<std::string> text = recordText(rec, &error);
    if (!text) {
        if (!refused) refused = error;
        return;
    }
    if (file.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // Claimed here, before anything is written, so that a match begun in the same second by
        // this or another copy of the game gets a name of its own.
        int error = 0;
        std::optional<std::filesystem::path> claimed = claimRecordPath(folder, startedAt, &error);
        if (!claimed) {
            claimFailure =
                platform::WriteFailure{platform::WriteFailure::Step::Write, error,
                                       folder / (recordFileStem(startedAt) + recordExtension)};
            return;  // tried again with the next action
        }
        claimFailure.reset();
        file = std::move(*claimed);
    }
    writer.post(file, std::move(*text));
}
