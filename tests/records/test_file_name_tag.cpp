// A file's name as a record's tag: any name a file can have (bytes that are not UTF-8, spaces at
// its ends, the escape character itself) makes a tag that the record writer accepts, that reads
// back unchanged, and that gives back the exact name.

#include <gtest/gtest.h>

#include "records/record.h"
#include "records/record_tags.h"

namespace {

// The smallest record the writer accepts, with `formation` as its Formation tag.
GameRecord recordWithFormation(const std::string& formation) {
    GameRecord record;
    record.setTag("Date", "2026-12-16T00:40:12+09:00");
    record.setTag("First", "human");
    record.setTag("Second", "human");
    record.setTag("Formation", formation);
    record.setTag("Result", "*");
    record.setup = {placeCode(407, 1, 4, 8), placeCode(407, 0, 4, 0), EndOfSetupCode};
    record.actions = {{moveCode(0, 4, 8, 4, 7), ""}};
    return record;
}

}  // namespace

TEST(FileNameTag, EveryNameMakesAWritableTagThatGivesItBack) {
    struct Case {
        const char* name;
        std::string file;
        std::string tag;
    };
    const Case cases[] = {
        {"plain name", "castle.board", "castle.board"},
        {"Japanese name", "本将棋.board", "本将棋.board"},
        {"spaces inside stay", "my castle.board", "my castle.board"},
        {"leading space", " castle.board", "%20castle.board"},
        {"trailing spaces", "castle.board  ", "castle.board%20%20"},
        {"only spaces", "   ", "%20%20%20"},
        {"Latin-1 byte", "caf\xE9.board", "caf%E9.board"},
        {"Shift JIS bytes", "\x96\x7B.board", "%96{.board"},
        {"cut UTF-8 sequence", "\xE6\x9C.board", "%E6%9C.board"},
        {"overlong slash", "\xC0\xAF.board", "%C0%AF.board"},
        {"surrogate", "\xED\xA0\x80.board", "%ED%A0%80.board"},
        {"the escape itself", "100%.board", "100%25.board"},
        {"what looks escaped", "%41.board", "%2541.board"},
        {"backslash", "a\\b.board", "a%5Cb.board"},
        {"tab and line break", "a\tb\nc.board", "a%09b%0Ac.board"},
        {"delete", "a\x7f.board", "a%7F.board"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileNameTag(c.file), c.tag);
        EXPECT_EQ(fileNameFromTag(c.tag), c.file);
        RecordError error;
        const std::optional<std::string> text = recordText(recordWithFormation(c.tag), &error);
        ASSERT_TRUE(text) << error.text();
        GameRecord read;
        const std::optional<RecordError> refused = parseRecord(*text, read);
        ASSERT_FALSE(refused) << refused->text();
        EXPECT_EQ(*read.tag("Formation"), c.tag);
    }
}

// Only a '%' with two hex digits after it is an escape; anything else reads as it stands, so a
// tag written by hand or before names were escaped still names something.
TEST(FileNameTag, ReadsWhatIsNoEscapeAsItStands) {
    const std::pair<const char*, const char*> cases[] = {
        {"50%off.board", "50%off.board"}, {"end%", "end%"}, {"end%4", "end%4"},
        {"%e9lower", "\xE9lower"},        {"-", "-"},
    };
    for (auto [tag, name] : cases) EXPECT_EQ(fileNameFromTag(tag), name) << tag;
}
