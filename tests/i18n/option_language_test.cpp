// The language in option.dat: a twelfth byte after the computer's two, written only once the
// player has chosen; files written before it (nine or eleven bytes) read as they always did.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/option_file.h"
#include "tests/support/headless_fixture.h"

using platform::Language;

namespace {

// Each test writes and reads "option.dat" by a relative path and compares raw bytes through the
// two helpers below.
class OptionLanguage : public HeadlessTempDirTest {
protected:
    // Reads in binary mode into a std::string, so NUL bytes in the file stay in the result instead
    // of ending it.
    static std::string bytesOf(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // The temporary stream is flushed and closed at the end of the statement, before the file is
    // read back.
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

// The length 9 is needed because the bytes hold NULs. The tests then expect volume 0x50 from the
// first byte, background 2 from the fifth and effects 1 from the ninth.
const std::string kNine = std::string("\x50\x00\x00\x00\x02\x00\x00\x00\x01", 9);

// Byte ten is the computer's side and byte eleven its level, so "\x02\x04" reads as Second, 4.
// Byte twelve is the language: 1 English, 0 Japanese, and any other value reads as none. A broken
// computer pair still lets the language be read, and bytes after the twelfth are ignored.
TEST_F(OptionLanguage, ReadFromTheTwelfthByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<Language> language;
        std::optional<ComputerChoice> computer;
    };
    const Case cases[] = {
        {"nine bytes (before computer matches)", kNine, std::nullopt, std::nullopt},
        {"eleven bytes (a computer choice)", kNine + "\x02\x04", std::nullopt,
         ComputerChoice{PlayerSide::Second, 4}},
        {"English", kNine + "\x01\x03\x01", Language::English,
         ComputerChoice{PlayerSide::First, 3}},
        {"Japanese", kNine + std::string("\x02\x01\x00", 3), Language::Japanese,
         ComputerChoice{PlayerSide::Second, 1}},
        {"unknown language", kNine + "\x01\x03\x02", std::nullopt,
         ComputerChoice{PlayerSide::First, 3}},
        {"language after a broken computer choice", kNine + std::string("\x07\x00\x01", 3),
         Language::English, std::nullopt},
        {"more after the language", kNine + "\x01\x02\x01more", Language::English,
         ComputerChoice{PlayerSide::First, 2}},
    };
    // Every case overwrites the same file and reads into a fresh Settings, so nothing carries over
    // between cases.
    for (const Case& c : cases) {
        write("option.dat", c.bytes);
        Settings read;
        ASSERT_EQ(readOptionFile("option.dat", read), OptionRead::Read) << c.name;
        EXPECT_EQ(read.volume, 0x50) << c.name;
        EXPECT_EQ(read.background, 2) << c.name;
        EXPECT_EQ(read.effects, 1) << c.name;
        EXPECT_EQ(read.language, c.language) << c.name;
        EXPECT_EQ(read.computer, c.computer) << c.name;
    }
}

// With a language but no computer choice, the defaults "\x01\x02" are written first so the
// language still lands on the twelfth byte.
TEST_F(OptionLanguage, WrittenAfterTheNineBytesAndTheComputersTwo) {
    struct Case {
        const char* name;
        std::optional<ComputerChoice> computer;
        std::optional<Language> language;
        std::string tail;  // what follows the nine bytes
    };
    const Case cases[] = {
        {"neither: the nine-byte file", std::nullopt, std::nullopt, ""},
        {"computer only: eleven bytes", ComputerChoice{PlayerSide::Random, 5}, std::nullopt,
         std::string("\x00\x05", 2)},
        {"language only: the computer's defaults before it", std::nullopt, Language::English,
         "\x01\x02\x01"},
        {"both", ComputerChoice{PlayerSide::Second, 4}, Language::Japanese,
         std::string("\x02\x04\x00", 3)},
    };
    for (const Case& c : cases) {
        Settings s;
        s.volume = 0x50;
        s.background = 2;
        s.effects = 1;
        s.computer = c.computer;
        s.language = c.language;
        ASSERT_TRUE(saveSettings(s)) << c.name;
        EXPECT_EQ(bytesOf("option.dat"), kNine + c.tail) << c.name;
        Settings back;
        ASSERT_EQ(readOptionFile("option.dat", back), OptionRead::Read) << c.name;
        // Only the language is compared after reading back.
        EXPECT_EQ(back.language, c.language) << c.name;
    }
}

}  // namespace
