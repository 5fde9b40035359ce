// The record of a match as the match writes it: every action played through the match's channel
// rewrites the file, which read back gives the board's position; a takeback gives back exactly
// the position before the actions it undoes; a record that cannot be written leaves the match
// as it was. Played on the shipped formations with seeded random legal actions.

#include <gtest/gtest.h>

#include <unistd.h>

#include <barrier>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "match/core/match_board.h"
#include "match/core/match_recorder.h"
#include "match/core/match_rewind.h"
#include "match/match_engine.h"
#include "platform/language.h"
#include "records/record.h"
#include "records/record_files.h"
#include "replay/core/record_index.h"
#include "rules/actions.h"
#include "rules/play.h"
#include "tests/support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

constexpr std::time_t startedAt = 1797000000;

// A folder of its own for each test, removed after it.
class RecordFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // A file system in memory where there is one: each write waits for the disk otherwise.
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        folder = base / ("kolvaro-match-record-" + std::to_string(getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};

// A match as the scene wires it, without a window: the Match recording into `records` and the
// board's view of it. `channel` and `recorder` speak for the match in the words of the road of
// a code and of its record.
struct RecordedMatch {
    explicit RecordedMatch(const fs::path& records)
        : match(Match::Options{records, startedAt, {}}),
          board(match.position(), &match, nullptr, nullptr) {}
    // The takeback at one PC, as the scene runs it.
    bool takeBack() {
        if (!match.takeBack(0)) return false;
        const long played = match.actionsPlayed();
        board.afterRewind(played > 0 ? match.history().lastRecorded() : ActionCode(-1), played);
        return true;
    }

    struct Road {
        Match& match;
        SetupStatus loadSetup(const fs::path& file) { return match.startFromFile(file).status; }
        ActionCode lastRecorded() const { return match.history().lastRecorded(); }
    };
    struct Record {
        Match& match;
        const MatchRecorder& recorder() const { return *match.recorder(); }
        void setFormation(const std::string& name) { match.setFormation(name); }
        void flush() { match.flushRecord(); }
        const fs::path& path() const { return recorder().path(); }
        const GameRecord& record() const { return recorder().record(); }
        int writes() const { return recorder().writes(); }
        std::string writeError() const { return recorder().writeError(); }
        // The reason of a failed write as the match reports it to the scene: once.
        std::string takeFailureToSay() {
            match.advance(0);
            std::string said;
            while (std::optional<MatchEvent> event = match.nextEvent())
                if (event->kind == MatchEvent::Kind::RecordFailed) said += event->text;
            return said;
        }
    };

    Match match;
    MatchBoard board;
    Road channel{match};
    Record recorder{match};
};

std::vector<fs::path> shippedFormations() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(KOLVARO_RUN_DIR) / "save"))
        if (entry.path().extension() == ".board") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A random legal action; now and then a stone drop that encloses, when there is one, as random
// play seldom finds those.
ActionCode pickAction(const Position& pos, std::mt19937& rng) {
    ActionList legal;
    legalActions(pos, legal);
    if (legal.empty()) return -1;
    if (rng() % 3 == 0) {
        for (ActionCode code : legal) {
            Position after = pos;
            if (code.type() == Drop && play(after, code).removed.count > 0) return code;
        }
    }
    return legal[rng() % legal.size()];
}

// What one action did, as the takeback table names it.
enum class Kind { Capture, Drop, Promotion, Enclosure, Turn, Count };
const char* const kindNames[] = {"capture", "drop", "promotion", "enclosure", "turn"};

std::vector<Kind> kindsOf(const Position& before, ActionCode code) {
    Position after = before;
    const PlayOutcome outcome = play(after, code);
    std::vector<Kind> kinds;
    if (outcome.taken) kinds.push_back(Kind::Capture);
    if (code.type() == Drop) kinds.push_back(Kind::Drop);
    if (code.type() == Move && code.kind() != 0) kinds.push_back(Kind::Promotion);
    if (outcome.removed.count > 0) kinds.push_back(Kind::Enclosure);
    if (outcome.turned.count > 0) kinds.push_back(Kind::Turn);
    return kinds;
}

template <typename Recorder>
GameRecord readBack(Recorder& recorder) {
    recorder.flush();
    GameRecord read;
    const std::optional<RecordError> refused = readRecordFile(recorder.path(), read);
    EXPECT_FALSE(refused) << (refused ? refused->text() : "");
    return read;
}

}  // namespace

using MatchRecord = RecordFolder;

// After every action of random matches on each shipped formation, the file holds the record so
// far: read back and replayed, it gives the board's position; its result follows the match.
TEST_F(MatchRecord, FileReadsBackToTheBoardAfterEveryAction) {
    std::mt19937 rng(1216);
    int finished = 0;
    for (const fs::path& formation : shippedFormations()) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(formation.filename().string() + " round " + std::to_string(round));
            RecordedMatch m(folder);
            m.recorder.setFormation(formation.string());
            ASSERT_EQ(m.channel.loadSetup(formation), SetupStatus::Complete);
            EXPECT_TRUE(m.recorder.path().empty()) << "nothing is written before an action";
            for (int i = 1; i <= 120 && m.board.running(); ++i) {
                const ActionCode code = pickAction(m.board.pos, rng);
                if (code < 0) break;
                ASSERT_TRUE(submitEngineAction(m.board, code)) << code;
                const GameRecord read = readBack(m.recorder);
                ASSERT_EQ(read.actions.size(), static_cast<std::size_t>(i));
                const std::optional<Position> replayed = positionAfter(read, read.actions.size());
                ASSERT_TRUE(replayed);
                ASSERT_TRUE(*replayed == m.board.pos) << "after action " << i;
                EXPECT_EQ(*read.tag("Result"), resultTagFor(m.board.pos));
                EXPECT_EQ(*read.tag("Formation"), formation.filename().string());
            }
            finished += !m.board.running();
            m.recorder.flush();
            EXPECT_EQ(m.recorder.writes(), m.match.actionsPlayed());
        }
    }
    // Not every match above runs to its end; the finished ones carry their result.
    EXPECT_GT(finished, 0);
    // One file for each match, none written over another.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
              static_cast<long>(2 * shippedFormations().size()));
}

// Every kind of action taken back at every point of random matches gives back the position as it
// was before (hash and every field equal), and the file loses the action; the match then goes on
// with the same action played again.
TEST_F(MatchRecord, TakebackRestoresTheExactPosition) {
    std::mt19937 rng(1217);
    int restored[static_cast<int>(Kind::Count)] = {};
    for (const fs::path& formation : shippedFormations()) {
        SCOPED_TRACE(formation.filename().string());
        RecordedMatch m(folder);
        ASSERT_EQ(m.channel.loadSetup(formation), SetupStatus::Complete);
        for (int i = 0; i < 150 && m.board.running(); ++i) {
            const ActionCode code = pickAction(m.board.pos, rng);
            if (code < 0) break;
            const Position before = m.board.pos;
            const long played = m.match.actionsPlayed();
            ASSERT_TRUE(submitEngineAction(m.board, code));

            const std::optional<std::size_t> keep = m.match.takebackTarget();
            ASSERT_EQ(keep, static_cast<std::size_t>(played));
            ASSERT_TRUE(m.takeBack());
            ASSERT_TRUE(m.board.pos == before) << "taking back " << code;
            ASSERT_EQ(m.board.pos.hash, before.hash);
            EXPECT_EQ(m.match.actionsPlayed(), played);
            EXPECT_EQ(readBack(m.recorder).actions.size(), static_cast<std::size_t>(played));
            for (Kind k : kindsOf(before, code)) ++restored[static_cast<int>(k)];

            ASSERT_TRUE(submitEngineAction(m.board, code));
        }
    }
    for (int k = 0; k < static_cast<int>(Kind::Count); ++k)
        EXPECT_GT(restored[k], 0) << "no " << kindNames[k] << " was taken back";
}

// The ring of recent codes and the last action's cell follow a takeback, as the scene and the
// online setup check read them.
TEST_F(MatchRecord, TakebackSetsTheRingAndTheLastCell) {
    std::mt19937 rng(5);
    RecordedMatch m(folder);
    ASSERT_EQ(m.channel.loadSetup(shippedFormations().front()), SetupStatus::Complete);
    std::vector<ActionCode> codes;
    for (int i = 0; i < 3; ++i) {
        codes.push_back(pickAction(m.board.pos, rng));
        ASSERT_TRUE(submitEngineAction(m.board, codes.back()));
    }
    m.board.selectedX = m.board.selectedY = 4;
    ASSERT_TRUE(m.takeBack());
    EXPECT_EQ(m.channel.lastRecorded(), codes[1]);
    EXPECT_EQ(m.board.lastX, codes[1].to().x);
    EXPECT_EQ(m.board.lastY, codes[1].to().y);
    EXPECT_FALSE(m.board.holding());
    ASSERT_TRUE(m.takeBack());
    ASSERT_TRUE(m.takeBack());
    EXPECT_EQ(m.channel.lastRecorded(), EndOfSetupCode);
    EXPECT_EQ(m.board.lastX, -1);
    EXPECT_EQ(takebackTarget(m.recorder.record(), -1), std::nullopt);
}

// Against the computer a takeback goes back to the latest turn of the player's: past the
// computer's reply, or only the player's own action while the computer has not answered yet.
TEST(Takeback, AgainstTheComputerGoesBackToThePlayersTurn) {
    // The setup of a shipped formation, as a match's channel reads it (nothing is written).
    RecordedMatch m(fs::temp_directory_path() / "never-written");
    ASSERT_EQ(m.channel.loadSetup(shippedFormations().front()), SetupStatus::Complete);
    GameRecord rec;
    rec.setup = m.recorder.record().setup;
    ASSERT_TRUE(positionAfter(rec, 0));
    Position pos = *positionAfter(rec, 0);
    std::mt19937 rng(9);
    for (int i = 0; i < 5; ++i) {
        const ActionCode code = pickAction(pos, rng);
        rec.actions.push_back({code, {}});
        play(pos, code);
    }
    // The first side moves at even counts (0, 2, 4), the second at odd ones.
    struct Case {
        const char* name;
        std::size_t actions;
        int computerSide;
        std::optional<std::size_t> keep;
    } cases[] = {
        {"computer second, it has answered", 4, SecondSide, 2},
        {"computer second, still thinking", 5, SecondSide, 4},
        {"computer first, it has answered", 5, FirstSide, 3},
        {"computer first, still thinking", 4, FirstSide, 3},
        {"computer first, only its opening action", 1, FirstSide, std::nullopt},
        {"computer second, the player's first action", 1, SecondSide, 0},
        {"nothing played", 0, SecondSide, std::nullopt},
        {"at one PC, the last action", 5, -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRecord part = rec;
        part.actions.resize(c.actions);
        EXPECT_EQ(takebackTarget(part, c.computerSide), c.keep);
    }
}

namespace {
// Whether a reason is worded in Japanese: it has kana or kanji.
bool saysInJapanese(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0xe3) return true;
    return false;
}
}  // namespace

// A record that cannot be written says why once and stops nothing: the actions still play, and
// the next good write (the folder usable again) holds the whole match.
TEST_F(MatchRecord, UnwritableRecordIsSaidOnceAndTheMatchGoesOn) {
    struct Case {
        const char* name;
        // Breaks the record's place after `actions` actions were written.
        std::function<void(const MatchRecorder&, const fs::path&)> breakIt;
        std::function<void(const MatchRecorder&, const fs::path&)> mendIt;
        int brokenAfter;
    } cases[] = {
        {"the records folder is a file",
         [](const MatchRecorder&, const fs::path& records) {
             std::ofstream(records) << "not a folder";
         },
         [](const MatchRecorder&, const fs::path& records) { fs::remove(records); }, 0},
        {"the record's file became a folder",
         [](const MatchRecorder& r, const fs::path&) {
             fs::remove(r.path());
             fs::create_directories(r.path() / "inside");
         },
         [](const MatchRecorder& r, const fs::path&) { fs::remove_all(r.path()); }, 2},
    };
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path records = folder / c.name;
        RecordedMatch m(records);
        ASSERT_EQ(m.channel.loadSetup(shippedFormations().front()), SetupStatus::Complete);
        auto playOne = [&] {
            const Position before = m.board.pos;
            ASSERT_TRUE(submitEngineAction(m.board, pickAction(m.board.pos, rng)));
            EXPECT_FALSE(m.board.pos == before) << "the action was played";
            m.recorder.flush();
        };
        for (int i = 0; i < c.brokenAfter; ++i) playOne();
        EXPECT_EQ(m.recorder.takeFailureToSay(), "");
        c.breakIt(m.recorder.recorder(), records);
        playOne();
        EXPECT_NE(m.recorder.writeError(), "");
        // Said in the player's language, though the write failed on the writer's thread.
        EXPECT_TRUE(saysInJapanese(m.recorder.writeError())) << m.recorder.writeError();
        ASSERT_TRUE(platform::loadCatalog(platform::Language::English,
                                          KOLVARO_RUN_DIR "/data/locale/en/kolvaro.mo"));
        platform::setLanguage(platform::Language::English);
        const std::string english = m.recorder.writeError();
        platform::setLanguage(platform::Language::Japanese);
        EXPECT_TRUE(english.starts_with("Cannot")) << english;
        EXPECT_NE(m.recorder.takeFailureToSay(), "") << "said after the first failed write";
        playOne();
        EXPECT_NE(m.recorder.writeError(), "");
        EXPECT_EQ(m.recorder.takeFailureToSay(), "") << "said once only";
        c.mendIt(m.recorder.recorder(), records);
        playOne();
        EXPECT_EQ(m.recorder.writeError(), "");
        EXPECT_EQ(readBack(m.recorder).actions.size(), static_cast<std::size_t>(c.brokenAfter + 3));
    }
}

// A match none of whose writes succeeded (a full disk) leaves no empty file for the records list
// to show as a broken record; while it runs, its claimed name stays taken.
TEST_F(MatchRecord, ARecordNeverWrittenLeavesNoFile) {
    std::mt19937 rng(8);
    {
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active());
        RecordedMatch m(folder);
        ASSERT_EQ(m.channel.loadSetup(shippedFormations().front()), SetupStatus::Complete);
        ASSERT_TRUE(submitEngineAction(m.board, pickAction(m.board.pos, rng)));
        m.recorder.flush();
        EXPECT_NE(m.recorder.takeFailureToSay(), "");
        EXPECT_TRUE(fs::is_regular_file(m.recorder.path()));
    }
    EXPECT_TRUE(fs::is_empty(folder));
}

// A formation whose file name would not read back as a tag value (not UTF-8, spaces at its ends:
// files from other PCs, names the save dialog takes) still gives a record, which names it in its
// escaped spelling, as the records list then shows it.
TEST_F(MatchRecord, AnyFormationFileNameIsRecorded) {
    const std::pair<const char*, const char*> cases[] = {
        {" castle.board", "%20castle.board"},
        {"castle.board ", "castle.board%20"},
        {"caf\xE9.board", "caf%E9.board"},
        {"\x96\x7B\x8F\xAB.board", "%96{%8F%AB.board"},
    };
    std::mt19937 rng(6);
    fs::create_directories(folder / "boards");
    for (auto [name, tag] : cases) {
        SCOPED_TRACE(tag);
        const fs::path formation = folder / "boards" / name;
        fs::copy_file(shippedFormations().front(), formation);
        RecordedMatch m(folder / "records");
        m.recorder.setFormation(formation.string());
        ASSERT_EQ(m.channel.loadSetup(formation), SetupStatus::Complete);
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(submitEngineAction(m.board, pickAction(m.board.pos, rng)));
        const GameRecord read = readBack(m.recorder);
        EXPECT_EQ(m.recorder.takeFailureToSay(), "");
        EXPECT_EQ(read.actions.size(), 2u);
        EXPECT_EQ(*read.tag("Formation"), tag);
        const RecordSummary listed = summarizeRecord(m.recorder.path());
        EXPECT_FALSE(listed.error);
        EXPECT_EQ(*listed.record.tag("Formation"), tag);
    }
}

// Records are named by the match's start, and a name already taken by anything gets a suffix.
// Two matches begun in the same second and played at once (two copies of the game sharing a
// records folder) keep a file each: every round, both threads wait for each other before their
// first action, so both name their file at the same moment.
TEST_F(MatchRecord, FileNamesNeverOverwrite) {
    const std::string stem = recordFileStem(startedAt);
    EXPECT_EQ(stem.size(), 15u);
    EXPECT_EQ(stem[8], '-');
    EXPECT_EQ(claimRecordPath(folder, startedAt), folder / (stem + ".kolrec"));
    EXPECT_TRUE(fs::is_regular_file(folder / (stem + ".kolrec"))) << "the claim made the file";
    fs::create_directory(folder / (stem + "-2.kolrec"));
    fs::create_symlink("nowhere", folder / (stem + "-3.kolrec"));
    EXPECT_EQ(claimRecordPath(folder, startedAt), folder / (stem + "-4.kolrec"));
    int error = 0;
    EXPECT_FALSE(claimRecordPath(folder / "missing", startedAt, &error));
    EXPECT_EQ(error, ENOENT);

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path records = folder / ("round-" + std::to_string(round));
        std::barrier both(2);
        fs::path written[2];
        std::vector<ActionCode> played[2];
        auto match = [&](int side) {
            std::mt19937 rng(static_cast<unsigned>(2 * round + side));
            RecordedMatch m(records);
            const bool loaded =
                m.channel.loadSetup(shippedFormations().front()) == SetupStatus::Complete;
            both.arrive_and_wait();
            for (int i = 0; loaded && i < 2; ++i) {
                const ActionCode code = pickAction(m.board.pos, rng);
                if (submitEngineAction(m.board, code)) played[side].push_back(code);
            }
            m.recorder.flush();
            written[side] = m.recorder.path();
        };
        std::thread other(match, 1);
        match(0);
        other.join();
        EXPECT_NE(written[0], written[1]);
        for (int side = 0; side < 2; ++side) {
            ASSERT_EQ(played[side].size(), 2u);
            GameRecord read;
            EXPECT_FALSE(readRecordFile(written[side], read)) << written[side];
            std::vector<ActionCode> codes;
            for (const RecordedAction& a : read.actions) codes.push_back(a.code);
            EXPECT_EQ(codes, played[side]) << written[side];
        }
    }
}
