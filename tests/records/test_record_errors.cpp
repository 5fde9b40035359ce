// Records that must be refused, each with the line of its first mistake, and files that must be
// refused without being read: far too large, or no regular file at all.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "records/record.h"

namespace fs = std::filesystem;

namespace {

// A small record: kings, a first-player shogi pawn on e3 and a chess rook on a9 that can take
// the second player's king on e9; the pawn steps, then the second king steps.
std::vector<std::string> goodLines() {
    return {
        "kolvaro-record 1",                 // 1
        "Date: 2026-12-16T00:40:12+09:00",  // 2
        "First: human",                     // 3
        "Second: computer 3",               // 4
        "Formation: 本将棋.board",          // 5
        "Result: *",                        // 6
        "setup:",                           // 7
        std::to_string(placeCode(407, 1, 4, 8).value()) + " " +
            std::to_string(placeCode(307, 0, 4, 0).value()),
        std::to_string(placeCode(400, 1, 4, 6).value()) + " " +
            std::to_string(placeCode(303, 1, 0, 0).value()),
        "99999999",                                                                // 10
        std::to_string(moveCode(0, 4, 6, 4, 5).value()) + " SPe3-e4",              // 11
        std::to_string(moveCode(0, 4, 0, 4, 1).value()) + " CKe9-e8 ; a comment",  // 12
    };
}

// Every line gets its own LF, so the text always ends in one; an empty list gives the empty
// string.
std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

struct Spoiled {
    const char* name;
    int line;          // the line to replace (1-based); 0 appends; -N keeps the first N-1 lines
    std::string text;  // the replacement
    int refusedAt;     // the line the reader names
    const char* says;  // part of its message
};

}  // namespace

TEST(RecordReader, AcceptsTheGoodRecord) {
    GameRecord rec;
    const std::optional<RecordError> refused = parseRecord(join(goodLines()), rec);
    // gtest streams the message only when the assertion fails, so refused->text() runs only when
    // refused holds an error.
    ASSERT_FALSE(refused) << refused->text();
    EXPECT_EQ(rec.setup.size(), 5u);
    ASSERT_EQ(rec.actions.size(), 2u);
    EXPECT_EQ(rec.actions[1].comment, "a comment");
    EXPECT_EQ(*rec.tag("Formation"), "本将棋.board");
    // Blank lines, '#' lines, a CR before each LF and a byte order mark change nothing.
    std::vector<std::string> lines = goodLines();
    // A UTF-8 byte order mark comes first, then each line ends in CRLF and is followed by a blank
    // line and a '#' line. The reader must therefore skip all three kinds of extra line
    // everywhere, including between the setup lines.
    std::string loose = "\xEF\xBB\xBF";
    for (const std::string& l : lines) loose += l + "\r\n\n# note\n";
    GameRecord looseRec;
    ASSERT_FALSE(parseRecord(loose, looseRec));
    EXPECT_EQ(looseRec.actions.size(), 2u);
}

TEST(RecordReader, RefusesAMistakeWithItsLine) {
    const std::string king = std::to_string(moveCode(0, 4, 0, 4, 1).value());
    const std::string takeKing = std::to_string(moveCode(0, 0, 0, 4, 0).value());
    const std::string pawn = std::to_string(placeCode(400, 1, 4, 6).value());
    const Spoiled cases[] = {
        {"wrong version", 1, "kolvaro-record 2", 1, "version 2"},
        {"not a record", 1, "Date: 2026-12-16T00:40:12", 1, "not a game record"},
        {"empty", -1, "", 1, "empty"},
        {"tag line without colon", 3, "First human", 3, "not a tag line"},
        {"tag key with a space", 3, "First player: human", 3, "not a tag line"},
        {"unknown Result", 6, "Result: won", 6, "Result must be"},
        {"bad Date", 2, "Date: 16.12.2026", 2, "Date must be"},
        {"bad player", 4, "Second: computer", 4, "Second must be"},
        {"formation as a path", 5, "Formation: ../../etc/passwd", 5, "not a path"},
        {"a tag twice", 6, "First: human", 6, "appears twice"},
        {"a tag missing", 6, "# no result", 7, "Result is missing"},
        {"ends in the tags", -7, "", 6, "before its \"setup:\""},
        {"malformed setup number", 9, pawn + " 20O0000", 9, "not a decimal number"},
        {"setup number beyond 32 bits", 9, "99999999999", 9, "not a decimal number"},
        {"a move in the setup", 9, "4645", 9, "not a setup code"},
        {"truncated setup", -10, "", 9, "without 99999999"},
        {"something after the end of the setup", 10, "99999999 4645", 10, "nothing may follow"},
        {"malformed action number", 11, "46x5 SPe3-e4", 11, "decimal code"},
        {"action without code", 11, "SPe3-e4", 11, "decimal code"},
        {"two codes on a line", 11, "4645 4544", 11, "one action a line"},
        {"two notation words", 11, "4645 SPe3-e4 SPe4-e5", 11, "one action a line"},
        {"illegal action", 12, std::to_string(moveCode(0, 4, 0, 4, 2).value()), 12,
         "not a legal action"},
        {"wrong side to move", 11, king, 11, "not a legal action"},
        {"setup code during play", 12, "20000406", 12, "not a move or a drop"},
        {"action after the match is decided", 11, takeKing + " CRa9xe9(CK)", 12, "already decided"},
        {"negative code", 12, "-4645", 12, "negative"},
        {"not UTF-8", 12, king + " ; \xff\xfe", 12, "not UTF-8"},
        {"overlong UTF-8", 5, "Formation: \xC0\xAF.board", 5, "not UTF-8"},
        {"control character", 12, king + " ; a\x01", 12, "control character"},
        {"line too long", 12, king + " ; " + std::string(5000, 'a'), 12, "longer than 4096"},
    };
    for (const Spoiled& c : cases) {
        std::vector<std::string> lines = goodLines();
        if (c.line > 0)
            lines[static_cast<std::size_t>(c.line - 1)] = c.text;
        else if (c.line == 0)
            lines.push_back(c.text);
        else
            lines.resize(static_cast<std::size_t>(-c.line - 1));
        GameRecord rec;
        const std::optional<RecordError> refused = parseRecord(join(lines), rec);
        ASSERT_TRUE(refused) << c.name;
        EXPECT_EQ(refused->line, c.refusedAt) << c.name << ": " << refused->text();
        // Only a part of the message has to match, so the wording around it may change.
        EXPECT_NE(recordFaultText(*refused).find(c.says), std::string::npos)
            << c.name << ": " << refused->text();
    }
}

// The Result a record claims against the position its actions reach: the small record as it is
// (running), cut after the rook took the king (won by the first player), and a formation whose
// first player cannot act at all (a standstill before the first action).
TEST(RecordReader, TheResultMustBeWhatTheActionsReach) {
    // The line carries its notation as a second word, like the action lines of goodLines.
    const std::string takeKing = std::to_string(moveCode(0, 0, 0, 4, 0).value()) + " CRa9xe9(CK)";
    auto running = [](std::vector<std::string> tags) {
        std::vector<std::string> lines = goodLines();
        lines.erase(lines.begin() + 5);  // the Result line
        lines.insert(lines.begin() + 5, tags.begin(), tags.end());
        return lines;
    };
    // This drops the last two lines, both actions, and appends the rook capture, so the record's
    // only action takes the second player's king.
    auto won = [&](std::vector<std::string> tags) {
        std::vector<std::string> lines = running(tags);
        lines.resize(lines.size() - 2);
        lines.push_back(takeKing);
        return lines;
    };
    // The first player's king walled in by its own stones, nothing in either hand.
    auto standstill = [](std::vector<std::string> tags) {
        std::vector<std::string> lines = {"kolvaro-record 1", "Date: 2026-12-16T00:40:12+09:00",
                                          "First: human", "Second: human", "Formation: x.board"};
        lines.insert(lines.end(), tags.begin(), tags.end());
        lines.push_back("setup:");
        std::string setup;
        for (ActionCode code :
             {placeCode(307, 1, 0, 0), placeCode(100, 1, 1, 0), placeCode(100, 1, 0, 1),
              placeCode(100, 1, 1, 1), placeCode(407, 0, 8, 8), placeCode(400, 0, 6, 2)})
            setup += std::to_string(code.value()) + " ";
        // Sets hand entries 0 and 1 of both sides to zero.
        for (std::uint8_t side : {0, 1})
            for (int entry : {0, 1})
                setup += std::to_string(setHandCountCode(entry, 0, side).value()) + " ";
        lines.push_back(setup + "99999999");
        return lines;
    };
    std::vector<std::string> noActions = running({"Result: first"});
    noActions.resize(10);
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int refusedAt;     // 0: accepted
        const char* says;  // part of the refusal
    };
    const Case cases[] = {
        {"running, *", running({"Result: *"}), 0, ""},
        {"running, claims a win", running({"Result: first"}), 6, "end with Result: *"},
        {"no actions, claims a win", noActions, 6, "end with Result: *"},
        {"running, claims undecidable", running({"Result: undecidable"}), 6, "Result: *"},
        {"running, claims a draw", running({"Result: draw"}), 6, "Result: *"},
        {"won, first", won({"Result: first"}), 0, ""},
        {"won, left as *", won({"Result: *"}), 6, "end with Result: first"},
        {"won, the other side", won({"Result: second"}), 6, "end with Result: first"},
        {"resigned", running({"Result: second", "Termination: resign"}), 0, ""},
        {"lost on time", running({"Termination: time", "Result: first"}), 0, ""},
        {"resigned without a winner", running({"Result: *", "Termination: resign"}), 6,
         "needs Result: first or second"},
        {"resigned after the end", won({"Result: first", "Termination: resign"}), 7,
         "actions end the match"},
        {"unknown termination", running({"Result: *", "Termination: agreed"}), 7,
         "Termination must be"},
        {"standstill, draw", standstill({"Result: draw", "Termination: standstill"}), 0, ""},
        {"standstill, written before the rule", standstill({"Result: *"}), 0, ""},
        {"standstill, claims a win", standstill({"Result: first"}), 6, "end with Result: draw"},
        {"no standstill", running({"Result: draw", "Termination: standstill"}), 7,
         "Termination: standstill, but"},
        {"standstill named, result not", standstill({"Result: *", "Termination: standstill"}), 6,
         "end with Result: draw"},
    };
    for (const Case& c : cases) {
        GameRecord rec;
        const std::optional<RecordError> refused = parseRecord(join(c.lines), rec);
        if (c.refusedAt == 0) {
            // text() runs only if this fails, that is, only when refused holds a value.
            EXPECT_FALSE(refused) << c.name << ": " << refused->text();
            continue;
        }
        ASSERT_TRUE(refused) << c.name;
        EXPECT_EQ(refused->line, c.refusedAt) << c.name << ": " << refused->text();
        EXPECT_NE(refused->text().find(c.says), std::string::npos)
            << c.name << ": " << refused->text();
    }
}

// positionAfter(rec, n) is the position after the first n actions: 0 is the setup and 2 is after
// both actions. The good record has two actions, so 3 gives nothing.
TEST(RecordReader, PositionAfterStopsAtTheEnd) {
    GameRecord rec;
    ASSERT_FALSE(parseRecord(join(goodLines()), rec));
    const std::optional<Position> start = positionAfter(rec, 0), after = positionAfter(rec, 2);
    ASSERT_TRUE(start && after);
    EXPECT_EQ(start->toMove, FirstSide);
    EXPECT_TRUE(start->at(4, 6));
    // The pawn moved from (4,6) to (4,5), and the second king moved from (4,0) to (4,1), leaving
    // (4,0) empty.
    EXPECT_TRUE(after->at(4, 5) && after->at(4, 1) && !after->at(4, 0));
    EXPECT_FALSE(positionAfter(rec, 3));
}

// A scratch folder removed with everything in it.
class RecordFiles : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    fs::path dir = fs::temp_directory_path() / ("kolvaro-records-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports a failure instead of throwing from TearDown.
        fs::remove_all(dir, ec);
    }
};

TEST_F(RecordFiles, ReadsARecordFile) {
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // read.
    std::ofstream(dir / "a.kvr", std::ios::binary) << join(goodLines());
    GameRecord rec;
    const std::optional<RecordError> refused = readRecordFile(dir / "a.kvr", rec);
    ASSERT_FALSE(refused) << refused->text();
    EXPECT_EQ(rec.actions.size(), 2u);
    // A file that does not exist still yields a RecordError, so the optional is engaged.
    EXPECT_TRUE(readRecordFile(dir / "missing.kvr", rec));
}

TEST_F(RecordFiles, RefusesAHugeFileWithoutReadingIt) {
    // 100 MB that start like a record: a sparse file, so making it costs no disk.
    const fs::path huge = dir / "huge.kvr";
    std::ofstream(huge, std::ios::binary) << join(goodLines());
    // 100u << 20 is 104857600 bytes, which is 100 MiB. The added bytes are zeros after a valid
    // record, so only the size can be what refuses the file.
    fs::resize_file(huge, 100u << 20);
    GameRecord rec;
    const std::optional<RecordError> refused = readRecordFile(huge, rec);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->line, 0) << refused->text();
    // Its size alone refuses it: the message names the size the file system gave.
    EXPECT_NE(recordFaultText(*refused).find("a file of 100 MiB"), std::string::npos)
        << refused->text();
    // The same bound holds for text already in memory.
    const std::string big(maxRecordBytes + 1, '\n');
    // The text is one byte over the bound and holds only LFs, which the reader would otherwise
    // skip as blank lines, so only its length can refuse it.
    const std::optional<RecordError> inMemory = parseRecord(big, rec);
    ASSERT_TRUE(inMemory);
    EXPECT_EQ(inMemory->line, 0) << inMemory->text();
}

TEST_F(RecordFiles, RefusesAPipeWithoutWaitingForIt) {
    const fs::path pipe = dir / "pipe.kvr";
    // Opening a FIFO for reading blocks until a writer opens it. No writer ever comes here, so the
    // refusal has to come without the file being read.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    GameRecord rec;
    const std::optional<RecordError> refused = readRecordFile(pipe, rec);
    ASSERT_TRUE(refused);
    EXPECT_NE(recordFaultText(*refused).find("not a regular file"), std::string::npos);
}
