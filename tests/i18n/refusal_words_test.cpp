// The reasons the game gives when a record cannot be read or a file cannot be written come in
// the player's language: Japanese in the Japanese game, English in the English one. The records
// layer gives its refusals as kinds; the command-line tools keep their English.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "formations/folder_listing.h"
#include "match/core/record_error_text.h"
#include "platform/language.h"
#include "platform/whole_file.h"
#include "records/record.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;
using platform::Language;

namespace {

bool hasJapanese(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0xe3) return true;  // kana, kanji and full-width forms start at U+3000
    return false;
}

// The longest run of ASCII letters: an English sentence has many, a Japanese reason only the
// names it quotes.
std::size_t longestEnglishRun(const std::string& text) {
    std::size_t longest = 0, words = 0, run = 0;
    for (char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            ++run;
            continue;
        }
        if (run > 0) ++words;
        run = 0;
        if (c != ' ') words = 0;
        longest = std::max(longest, words);
    }
    return longest;
}

// The words of ASCII letters in `text` that are not names the Japanese wording quotes (the
// record's own keywords, UTF-8, MiB): an English reason left in the Japanese game shows here
// however short it is.
std::vector<std::string> englishWords(const std::string& text) {
    static const std::set<std::string> quoted = {
        "UTF",    "MiB",         "setup",       "kolvaro",    "record", "Date",   "Formation",
        "Result", "Termination", "TimeControl", "standstill", "first",  "second", "First"};
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            word += c;
            continue;
        }
        if (!word.empty() && !quoted.count(word)) words.push_back(word);
        word.clear();
    }
    return words;
}

// Each test runs in Japanese and in English, and leaves the game in Japanese.
class RefusalWords : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            platform::loadCatalog(Language::English, KOLVARO_RUN_DIR "/data/locale/en/kolvaro.mo"));
        platform::setLanguage(Language::English);
        ASSERT_EQ(tr("はい"), "Yes") << "the English catalog was not read";
        platform::setLanguage(Language::Japanese);
    }
    void TearDown() override { platform::setLanguage(Language::Japanese); }

    // `shown()` read in each language: Japanese with no English sentence in it, English with
    // no Japanese, and the two different.
    template <typename Shown>
    void expectBothLanguages(const std::string& what, Shown shown) {
        platform::setLanguage(Language::Japanese);
        const std::string japanese = shown();
        platform::setLanguage(Language::English);
        const std::string english = shown();
        platform::setLanguage(Language::Japanese);
        EXPECT_TRUE(hasJapanese(japanese)) << what << ": \"" << japanese << "\"";
        EXPECT_LT(longestEnglishRun(japanese), 3u) << what << ": \"" << japanese << "\"";
        EXPECT_FALSE(hasJapanese(english)) << what << ": \"" << english << "\"";
        EXPECT_NE(japanese, english) << what;
    }

    ScratchFolder scratch{"refusals"};
    fs::path folder = scratch.path();
};

const std::string kHead =
    "kolvaro-record 1\nDate: 2026-12-16T00:40:12+09:00\nFirst: human\nSecond: computer 3\n"
    "Formation: a.board\nResult: *\n";

// Every kind of refusal the reader and the writer give is worded in both languages, with its
// line; a kind left out falls to a catch-all that this finds too (each words differently).
TEST_F(RefusalWords, EveryRecordRefusalIsWordedInBothLanguages) {
    std::set<std::string> japaneseTexts;
    const auto last = static_cast<int>(RecordFault::WouldNotReadBack);
    for (int kind = 0; kind <= last; ++kind) {
        const RecordError error{3, static_cast<RecordFault>(kind), "First", 7,
                                CodeError::OccupiedTarget};
        expectBothLanguages("kind " + std::to_string(kind), [&] { return recordErrorText(error); });
        platform::setLanguage(Language::Japanese);
        EXPECT_TRUE(japaneseTexts.insert(recordErrorText(error)).second)
            << "kind " << kind << " worded as another: " << recordErrorText(error);
        EXPECT_NE(recordErrorText(error).find("3"), std::string::npos) << "the line is said";
        EXPECT_TRUE(englishWords(recordErrorText(error)).empty())
            << "kind " << kind << " has English words: " << recordErrorText(error);
    }
}

// Real refusals, from record text and from files, reach the player in the player's language.
TEST_F(RefusalWords, RecordsThatCannotBeReadSayWhyInThePlayersLanguage) {
    struct Case {
        const char* name;
        std::string text;  // empty: read the file `file` instead
        fs::path file;
        RecordFault fault;
    };
    fs::create_directories(folder / "a folder.kolrec");
    const Case cases[] = {
        {"another version", "kolvaro-record 2\n", {}, RecordFault::OtherVersion},
        {"no record", "hello\n", {}, RecordFault::NotARecord},
        {"a tag twice", kHead + "Result: first\nsetup:\n99999999\n", {}, RecordFault::RepeatedTag},
        {"a bad player", "kolvaro-record 1\nFirst: robot\n", {}, RecordFault::BadPlayer},
        {"no such file", "", folder / "missing.kolrec", RecordFault::NoSuchFile},
        {"a folder", "", folder / "a folder.kolrec", RecordFault::NotRegularFile},
        {"an illegal action", kHead + "setup: 99999999\n4645\n", {}, RecordFault::ActionRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRecord record;
        const std::optional<RecordError> error =
            c.text.empty() ? readRecordFile(c.file, record) : parseRecord(c.text, record);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->fault, c.fault) << error->text();
        expectBothLanguages(c.name, [&] { return recordErrorText(*error); });
        EXPECT_FALSE(hasJapanese(error->text())) << "the tools' English: " << error->text();
    }
}

// A save that fails says why in the player's language, the system's reason included; the tools
// get the same in English.
TEST_F(RefusalWords, AFailedSaveSaysWhyInThePlayersLanguage) {
    std::ofstream(folder / "plain") << "x";
    const std::uint8_t bytes[] = {1, 2, 3};
    const fs::path targets[] = {folder / "no" / "such" / "x.board", folder / "plain" / "x.board"};
    for (const fs::path& target : targets) {
        SCOPED_TRACE(target.string());
        expectBothLanguages(target.string(), [&] {
            std::string error;
            EXPECT_FALSE(platform::writeFileWhole(target, bytes, &error));
            EXPECT_NE(error.find(target.string()), std::string::npos) << error;
            return error;
        });
        platform::WriteFailure failure;
        EXPECT_FALSE(platform::writeFileWhole(target, bytes, &failure));
        EXPECT_FALSE(hasJapanese(failure.english())) << failure.english();
    }
}

// The file chooser's filters are both worded in both languages.
TEST_F(RefusalWords, TheFileFiltersAreWordedInBothLanguages) {
    for (FileFilter filter : {FileFilter::Board, FileFilter::All})
        expectBothLanguages(filterLabel(filter), [&] { return tr(filterLabel(filter)); });
}

}  // namespace
