#include "match/core/match_recorder.h"

#include "records/record_files.h"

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
    rec.setTag("Formation", bare.empty() || bare == "." || bare == ".." ? "-" : bare);
}

void MatchRecorder::startFrom(const GameRecord& source, const std::string& sourceFile,
                              std::size_t count) {
    rec.setup = source.setup;
    rec.actions.assign(source.actions.begin(),
                       source.actions.begin() +
                           static_cast<std::ptrdiff_t>(std::min(count, source.actions.size())));
    if (const std::string* formation = source.tag("Formation")) rec.setTag("Formation", *formation);
    rec.setTag("Source", std::filesystem::path(sourceFile).filename().string());
    rec.setTag("SourceActions", std::to_string(rec.actions.size()));
    ++changeCount;
    setupEnded = true;
}

void MatchRecorder::keepActions(std::size_t count) {
    if (count >= rec.actions.size()) return;
    rec.actions.resize(count);
    ++changeCount;
    write();
}

void MatchRecorder::onPlayed(ActionCode code, const PlayOutcome& outcome) {
    if (outcome.type == Move || outcome.type == Drop) {
        rec.actions.push_back({code, {}});
        ++changeCount;
        write();
    } else if (!setupEnded) {
        rec.setup.push_back(code);
        setupEnded = code == EndOfSetupCode;
    }
}

std::string MatchRecorder::writeError() const {
    return failureToSay.empty() ? writer.results().lastError : failureToSay;
}

std::string MatchRecorder::takeFailureToSay() {
    if (failureSaid) return std::string();
    std::string reason = failureToSay.empty() ? writer.results().firstError : failureToSay;
    failureSaid = !reason.empty();
    return reason;
}

void MatchRecorder::write() {
    rec.setTag("Result", resultTagFor(pos));
    // A setup that ended without its marker (the peer went away during it) stands as placed.
    if (rec.setup.empty() || rec.setup.back() != EndOfSetupCode) {
        rec.setup.push_back(EndOfSetupCode);
        setupEnded = true;
    }
    std::string error;
    std::optional<std::string> text = recordText(rec, &error);
    if (!text) {
        if (failureToSay.empty()) failureToSay = error;
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (file.empty()) file = freshRecordPath(folder, startedAt);
    writer.post(file, std::move(*text));
}
