// The records folder as the list reads it: which files are records, newest first, pages, the
// summary of a record and the reason a broken one gives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "replay/core/record_index.h"
#include "tests/replay/replay_fixtures.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class RecordIndex : public ::testing::Test {
protected:
    // Each test gets its own scratch folder, so no file from one test shows up in another's list.
    ScratchFolder scratch{"replay"};
    fs::path folder = scratch.path();
};

std::string named(const std::string& stem) {
    return stem + recordExtension;
}

TEST_F(RecordIndex, ListsOnlyRecordFilesNewestFirst) {
    // Expected order: stems sort newest first, and a numbered suffix ranks by its number, so "-10"
    // comes before "-2" before the bare stem although "-2" is greater as text; another extension,
    // a leading dot, text after the extension and a folder with a record's name are all left out.
    for (const std::string& name :
         {named("20261215-090000"), named("20261216-083000"), named("20250101-000000"),
          named("20261216-082959"), named("20261216-083000-2"), named("20261216-083000-10"),
          std::string("notes.txt"), "." + named("hidden"), named("20261216-083100") + ".tmp"})
        replaytest::writeText(folder / name, "x");
    // A folder named like a record is not a record file.
    fs::create_directory(folder / named("20261231-000000"));
    // Starts true so the test shows the call clears it.
    bool failed = true;
    const std::vector<std::string> expected = {
        named("20261216-083000-10"), named("20261216-083000-2"), named("20261216-083000"),
        named("20261216-082959"),    named("20261215-090000"),   named("20250101-000000")};
    EXPECT_EQ(listRecordFiles(folder, &failed), expected);
    EXPECT_FALSE(failed);
}

TEST_F(RecordIndex, AMissingFolderIsAnEmptyListNotAFailure) {
    bool failed = true;
    // "records" is never created inside the scratch folder, so this folder is missing.
    EXPECT_TRUE(listRecordFiles(folder / "records", &failed).empty());
    EXPECT_FALSE(failed);
}

TEST(RecordPages, PagesCutTheListInOrder) {
    std::vector<std::string> names;
    // Twenty-three names, "100" down to "78"; in pages of ten, page 2 holds indices 20 to 22, that
    // is "80", "79" and "78", while page 3 and a negative page lie past the list and give nothing.
    for (int i = 0; i < 23; ++i) names.push_back(std::to_string(100 - i));
    struct Case {
        int page;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"100", "99", "98", "97", "96", "95", "94", "93", "92", "91"}},
        {2, {"80", "79", "78"}},
        {3, {}},
        {-1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(pageOf(names, c.page, 10), c.expected) << c.page;
    EXPECT_EQ(pageCount(23, 10), 3);
    EXPECT_EQ(pageCount(20, 10), 2);
    // An empty list still counts as one page.
    EXPECT_EQ(pageCount(0, 10), 1);
}

TEST_F(RecordIndex, ASummaryHasTheFinalPositionOrTheReasonWithItsLine) {
    const GameRecord game = replaytest::randomGame("混成軍.board", 5, 12);
    replaytest::writeRecord(folder / named("good"), game);
    const RecordSummary good = summarizeRecord(folder / named("good"));
    ASSERT_FALSE(good.error) << good.error->text();
    EXPECT_EQ(good.finalPosition, *positionAfter(game, game.actions.size()));
    EXPECT_EQ(good.record.actions.size(), game.actions.size());
    // The random game has no end, so its summary reads as unfinished.
    EXPECT_TRUE(good.unfinished());

    // The same record with its second action line made illegal.
    std::string text = *recordText(game);
    // Nine is the length of "99999999\n", so this is where the line after the setup line starts.
    const std::size_t setupEnd = text.find("99999999\n") + 9;
    // From there the first newline ends the first action line, so this points at the start of the
    // second one.
    const std::size_t secondAction = text.find('\n', setupEnd) + 1;
    // Only the code, the text before the first space, is replaced.
    text.replace(secondAction, text.find(' ', secondAction) - secondAction, "1234");
    // One plus the newlines before the changed line gives its number counted from 1.
    const int line = 1 + static_cast<int>(std::count(
                             text.begin(), text.begin() + static_cast<long>(secondAction), '\n'));
    replaytest::writeText(folder / named("broken"), text);
    const RecordSummary broken = summarizeRecord(folder / named("broken"));
    ASSERT_TRUE(broken.error);
    EXPECT_EQ(broken.error->line, line) << broken.error->text();
    EXPECT_FALSE(broken.unfinished());
    // A broken record keeps no actions and reads as not unfinished.
    EXPECT_TRUE(broken.record.actions.empty());
}

TEST(RecordLabels, TagsReadAsTheListShowsThem) {
    const std::pair<std::string, std::string> players[] = {
        {"human", "人"},
        {"computer 3", "コンピュータ(中級)"},
        {"computer 42", "コンピュータ(42)"},
        {"online 192.168.0.2", "通信(192.168.0.2)"},
    };
    // A known computer level reads by its name, any other by its number.
    for (const auto& [tag, label] : players) EXPECT_EQ(playerLabel(tag), label) << tag;
    EXPECT_EQ(resultLabel("first"), "先攻の勝ち");
    EXPECT_EQ(resultLabel("second"), "後攻の勝ち");
    EXPECT_EQ(resultLabel("draw"), "引き分け");
    EXPECT_EQ(resultLabel("undecidable"), "勝敗なし");
    EXPECT_EQ(resultLabel("*"), "未完");
    // A date keeps its day and minute, dropping seconds and zone; text that is no date is shown as
    // it is.
    EXPECT_EQ(dateLabel("2026-12-16T00:40:12+09:00"), "2026-12-16 00:40");
    EXPECT_EQ(dateLabel("2026-12-16T00:40:12Z"), "2026-12-16 00:40");
    EXPECT_EQ(dateLabel("yesterday"), "yesterday");
}

}  // namespace
