// The formations core's setup reader: what a formation file sets up, the reason in the system's
// words when a file cannot be read, and the match's channel taking the very same setup.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "formations/core/setup_reader.h"
#include "match/core/match.h"
#include "rules/action_code.h"
#include "rules/play.h"
#include "tests/support/scratch_folder.h"

namespace {

void writeCodes(const std::filesystem::path& file, const std::vector<ActionCode>& codes,
                std::size_t strayBytes = 0) {
    CodeWriter out;
    for (ActionCode code : codes) out.write(code);
    std::vector<std::uint8_t> bytes = out.bytes();
    bytes.insert(bytes.end(), strayBytes, 0x01);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// The tools read a formation with readFormationSetup, the match with its channel: the same
// file gives the same position, whatever the file holds.
TEST(SetupReader, ToolsAndMatchSetUpTheSamePosition) {
    ScratchFolder folder("setup-reader");
    const struct {
        const char* name;
        std::vector<ActionCode> codes;
        std::size_t strayBytes;
        bool truncated;
    } cases[] = {
        {"complete", {23070048, 24000000, 30000203, EndOfSetupCode}, 0, false},
        // A move, a drop, a place beside the board and a count of no entry are skipped.
        {"invalid records",
         {4845, 11000000, 23070049, 30990000, 23070048, EndOfSetupCode},
         0,
         false},
        {"no end marker", {23070048, 24000000}, 0, true},
        {"a stray part of a record", {23070048}, 3, true},
        {"nothing after the marker counts", {EndOfSetupCode, 23070048}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder.path() / (std::string(c.name) + ".board");
        writeCodes(file, c.codes, c.strayBytes);

        Position byTool = Position::start();
        bool truncated = !c.truncated;
        EXPECT_EQ(readFormationSetup(byTool, file, &truncated), std::nullopt);
        EXPECT_EQ(truncated, c.truncated);
        EXPECT_TRUE(byTool.setupDone);

        Match byMatch;
        EXPECT_EQ(byMatch.startFromFile(file).status,
                  c.truncated ? SetupStatus::Truncated : SetupStatus::Complete);
        EXPECT_EQ(byTool, byMatch.position());
    }
}

// A file that cannot be read is named with the system's reason, and the position is an empty
// setup, ended, as the match would have it.
TEST(SetupReader, SaysWhyAFileCannotBeRead) {
    ScratchFolder folder("setup-reader");
    const std::filesystem::path missing = folder.path() / "missing.board";
    const std::filesystem::path unreadable = folder.path() / "unreadable.board";
    writeCodes(unreadable, {23070048, EndOfSetupCode});
    ASSERT_EQ(chmod(unreadable.c_str(), 0), 0);
    const bool root = geteuid() == 0;  // root reads a file whatever its mode
    const struct {
        std::filesystem::path file;
        int error;
    } cases[] = {
        {missing, ENOENT},
        {folder.path(), EISDIR},
        {unreadable, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        if (c.error == EACCES && root) continue;
        Position pos = Position::start();
        const std::optional<std::string> reason = readFormationSetup(pos, c.file);
        ASSERT_TRUE(reason.has_value());
        EXPECT_EQ(*reason, c.file.string() + ": " + std::strerror(c.error));
        Position emptySetup = Position::start();
        (void)applyCode(emptySetup, EndOfSetupCode);
        EXPECT_EQ(pos, emptySetup);
    }
}
