// option.dat: reading, creating with defaults, clamping the volume, and whole-or-nothing saves.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "app/option_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/test_files.h"

namespace {

// Settings with the three values of the first bytes; the rest as a new player has them.
Settings settingsOf(int volume, int background, int effects) {
    Settings s;
    s.volume = volume;
    s.background = background;
    s.effects = std::uint8_t(effects);
    return s;
}

class OptionFile : public HeadlessTempDirTest {
protected:
    std::string bytesOf(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

std::string le32(std::int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += char((std::uint32_t(v) >> (8 * i)) & 255);
    return s;
}

TEST_F(OptionFile, StartUpReadsClampsAndCreates) {
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        int volume, background, effects;
        std::string fileAfter;  // the file is rewritten only when it was missing
    };
    const std::string defaults = le32(128) + le32(1) + "\x01";
    const Case cases[] = {
        {"missing: created with defaults", false, "", 128, 1, 1, defaults},
        {"whole file", true, le32(77) + le32(3) + std::string(1, '\0'), 77, 3, 0, ""},
        {"volume 300 gives 255", true, le32(300) + le32(2) + "\x01", 255, 2, 1, ""},
        {"volume -5 gives 0", true, le32(-5) + le32(1) + "\x01", 0, 1, 1, ""},
        {"background and effects used as read", true, le32(10) + le32(7) + "\x05", 10, 7, 5, ""},
        {"bytes after the ninth ignored", true, le32(20) + le32(2) + std::string("\x00garbage", 8),
         20, 2, 0, ""},
        {"empty file keeps every default", true, "", 128, 1, 1, ""},
        {"volume only", true, le32(40), 40, 1, 1, ""},
        {"part of the background keeps its default", true, le32(40) + "\x02\x00", 40, 1, 1, ""},
        {"no effects byte", true, le32(40) + le32(3), 40, 3, 1, ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("option.dat");
        if (c.present) write("option.dat", c.bytes);
        Settings settings;
        EXPECT_EQ(loadSettings(settings, sounds), "");
        EXPECT_EQ(settings.volume, c.volume) << c.name;
        EXPECT_EQ(settings.background, c.background) << c.name;
        EXPECT_EQ(settings.effects, c.effects) << c.name;
        EXPECT_EQ(bytesOf("option.dat"), c.present ? c.bytes : c.fileAfter) << c.name;
    }
}

TEST_F(OptionFile, VolumeReachesTheSounds) {
    std::filesystem::remove("option.dat");
    write("option.dat", le32(300) + le32(1) + "\x01");
    std::string wav = (tempDirectory() / "s.wav").string();
    ASSERT_TRUE(testfiles::writeWav(wav));
    sounds.mouseOver = platform::loadSound(wav, 3);
    sounds.change = platform::loadSound(wav, 3);
    sounds.decide = platform::loadSound(wav, 3);
    Settings settings;
    EXPECT_EQ(loadSettings(settings, sounds), "");
    for (int s : {sounds.mouseOver, sounds.change, sounds.decide})
        EXPECT_EQ(platform::soundVolume(s), 255);
}

// The choice for a match against the computer follows the nine bytes, which stay as they were;
// a file without it (the nine-byte format) or with a value out of range gives no choice.
TEST_F(OptionFile, ComputerChoiceFollowsTheNineBytes) {
    const std::string nine = le32(90) + le32(3) + std::string(1, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<ComputerChoice> choice;
    };
    const Case cases[] = {
        {"nine bytes: no choice", nine, std::nullopt},
        {"second, level 4", nine + "\x02\x04", ComputerChoice{PlayerSide::Second, 4}},
        {"random, level 1", nine + std::string("\x00\x01", 2),
         ComputerChoice{PlayerSide::Random, 1}},
        {"first, level 5, more after it", nine + "\x01\x05zz",
         ComputerChoice{PlayerSide::First, 5}},
        {"side only", nine + "\x01", std::nullopt},
        {"side out of range", nine + "\x03\x02", std::nullopt},
        {"level 0", nine + std::string("\x01\x00", 2), std::nullopt},
        {"level 6", nine + "\x01\x06", std::nullopt},
    };
    for (const Case& c : cases) {
        write("option.dat", c.bytes);
        Settings read;
        ASSERT_EQ(readOptionFile("option.dat", read), OptionRead::Read) << c.name;
        EXPECT_EQ(read.volume, 90) << c.name;
        EXPECT_EQ(read.background, 3) << c.name;
        EXPECT_EQ(read.effects, 0) << c.name;
        EXPECT_EQ(read.computer, c.choice) << c.name;
        // Written back: the same nine bytes, and the choice after them only when there is one.
        ASSERT_TRUE(saveSettings(read));
        const std::string again = bytesOf("option.dat");
        EXPECT_EQ(again.substr(0, 9), nine) << c.name;
        EXPECT_EQ(again.size(), c.choice ? 11u : 9u) << c.name;
        Settings back;
        ASSERT_EQ(readOptionFile("option.dat", back), OptionRead::Read);
        EXPECT_EQ(back.computer, c.choice) << c.name;
    }
}

// The colour-blind marks are a thirteenth byte: older files (nine bytes, or up to the language)
// read as plain marks, and a file written with them keeps the nine bytes as they were and reads
// back as it was written, a language left unchosen included.
TEST_F(OptionFile, ShapedMarksFollowTheLanguage) {
    const std::string nine = le32(90) + le32(3) + std::string(1, '\0');
    struct Read {
        const char* name;
        std::string bytes;
        bool marks;
        std::optional<platform::Language> language;
    };
    const Read reads[] = {
        {"nine bytes", nine, false, std::nullopt},
        {"up to the language", nine + "\x01\x02\x01", false, platform::Language::English},
        {"marks on", nine + std::string("\x01\x02\x00\x01", 4), true, platform::Language::Japanese},
        {"marks byte out of range", nine + "\x01\x02\x01\x02", false, platform::Language::English},
        {"marks off", nine + std::string("\x01\x02\x00\x00", 4), false,
         platform::Language::Japanese},
        {"marks on, no language chosen", nine + "\x01\x02\xff\x01", true, std::nullopt},
    };
    for (const Read& c : reads) {
        write("option.dat", c.bytes);
        Settings read;
        ASSERT_EQ(readOptionFile("option.dat", read), OptionRead::Read) << c.name;
        EXPECT_EQ(read.volume, 90) << c.name;
        EXPECT_EQ(read.effects, 0) << c.name;
        EXPECT_EQ(read.shapedMarks, c.marks) << c.name;
        EXPECT_EQ(read.language, c.language) << c.name;
    }

    struct Trip {
        const char* name;
        bool marks;
        std::optional<platform::Language> language;
        std::size_t size;
    };
    const Trip trips[] = {
        {"marks alone", true, std::nullopt, 13},
        {"marks and English", true, platform::Language::English, 13},
        {"plain marks add no byte", false, std::nullopt, 9},
        {"plain marks, English", false, platform::Language::English, 12},
    };
    for (const Trip& c : trips) {
        Settings s{90, 3, 0, {}, c.language, c.marks, {}};
        ASSERT_TRUE(saveSettings(s, nullptr, "option.dat")) << c.name;
        const std::string bytes = bytesOf("option.dat");
        EXPECT_EQ(bytes.substr(0, 9), nine) << c.name;
        EXPECT_EQ(bytes.size(), c.size) << c.name;
        Settings back;
        ASSERT_EQ(readOptionFile("option.dat", back), OptionRead::Read) << c.name;
        EXPECT_EQ(back.shapedMarks, c.marks) << c.name;
        EXPECT_EQ(back.language, c.language) << c.name;
    }
}

// The ten bytes of a time control: kind, main seconds, step seconds (32-bit little-endian),
// periods.
std::string clockBytes(int kind, std::int32_t main, std::int32_t step, int periods) {
    return std::string(1, char(kind)) + le32(main) + le32(step) + std::string(1, char(periods));
}

// The time control follows the thirteenth byte: files of every older length read as before with
// no clocks, ten bytes that spell a valid time control give it, and anything else gives none
// while the bytes before it still count.
TEST_F(OptionFile, TimeControlFollowsTheMarks) {
    const std::string nine = le32(90) + le32(3) + std::string(1, '\0');
    const std::string thirteen = nine + std::string("\x01\x02\x01\x01", 4);
    using K = TimeControlKind;
    struct Read {
        const char* name;
        std::string bytes;
        TimeControl control;
        bool marks;
    };
    const Read reads[] = {
        {"nine bytes", nine, {}, false},
        {"eleven bytes", nine + "\x02\x04", {}, false},
        {"twelve bytes", nine + "\x01\x02\x01", {}, false},
        {"thirteen bytes", thirteen, {}, true},
        {"sudden death", thirteen + clockBytes(1, 300, 0, 0), {K::SuddenDeath, 300}, true},
        {"fischer", thirteen + clockBytes(2, 180, 2, 0), {K::Fischer, 180, 2}, true},
        {"byoyomi", thirteen + clockBytes(3, 600, 30, 3), {K::Byoyomi, 600, 0, 3, 30}, true},
        {"byoyomi without main time",
         thirteen + clockBytes(3, 0, 10, 1),
         {K::Byoyomi, 0, 0, 1, 10},
         true},
        {"more after it ignored",
         thirteen + clockBytes(1, 60, 0, 0) + "zz",
         {K::SuddenDeath, 60},
         true},
        {"one byte short", (thirteen + clockBytes(1, 300, 0, 0)).substr(0, 22), {}, true},
        {"kind out of range", thirteen + clockBytes(4, 300, 0, 0), {}, true},
        {"sudden death with a step", thirteen + clockBytes(1, 300, 5, 0), {}, true},
        {"fischer with periods", thirteen + clockBytes(2, 300, 5, 2), {}, true},
        {"sudden death of nothing", thirteen + clockBytes(1, 0, 0, 0), {}, true},
        {"negative main time", thirteen + clockBytes(1, -1, 0, 0), {}, true},
        {"main time past a day", thirteen + clockBytes(1, maxMainSeconds + 1, 0, 0), {}, true},
        {"byoyomi without periods", thirteen + clockBytes(3, 600, 30, 0), {}, true},
        {"byoyomi periods past the bound",
         thirteen + clockBytes(3, 600, 30, maxPeriods + 1),
         {},
         true},
        {"marks off, none",
         nine + std::string("\x01\x02\x01\x00", 4) + clockBytes(0, 0, 0, 0),
         {},
         false},
    };
    for (const Read& c : reads) {
        write("option.dat", c.bytes);
        Settings read;
        read.timeControl = {K::SuddenDeath, 1};  // overwritten only by a file that holds one
        const TimeControl before = read.timeControl;
        ASSERT_EQ(readOptionFile("option.dat", read), OptionRead::Read) << c.name;
        EXPECT_EQ(read.volume, 90) << c.name;
        EXPECT_EQ(read.background, 3) << c.name;
        EXPECT_EQ(read.shapedMarks, c.marks) << c.name;
        EXPECT_EQ(read.timeControl, c.bytes.size() >= 23 ? c.control : before) << c.name;
    }

    // Written: the first thirteen bytes as they would be without clocks (the marks' byte 0 and
    // the language's 255 when only the clocks need them), then the ten; none adds no byte.
    struct Trip {
        const char* name;
        TimeControl control;
        bool marks;
        std::string head;  // the bytes before the time control
    };
    const Trip trips[] = {
        {"none", {}, false, nine},
        {"none, marks on", {}, true, nine + "\x01\x02\xff\x01"},
        {"sudden death alone",
         {K::SuddenDeath, 600},
         false,
         nine + std::string("\x01\x02\xff\x00", 4)},
        {"fischer with marks", {K::Fischer, 180, 2}, true, nine + "\x01\x02\xff\x01"},
        {"byoyomi", {K::Byoyomi, 600, 0, 3, 30}, false, nine + std::string("\x01\x02\xff\x00", 4)},
        {"longest",
         {K::Byoyomi, maxMainSeconds, 0, maxPeriods, maxStepSeconds},
         false,
         nine + std::string("\x01\x02\xff\x00", 4)},
    };
    for (const Trip& c : trips) {
        Settings s{90, 3, 0, {}, {}, c.marks, c.control};
        ASSERT_TRUE(saveSettings(s, nullptr, "option.dat")) << c.name;
        const std::string bytes = bytesOf("option.dat");
        const bool timed = c.control.kind != K::None;
        EXPECT_EQ(bytes.substr(0, c.head.size()), c.head) << c.name;
        EXPECT_EQ(bytes.size(), timed ? 23u : c.head.size()) << c.name;
        Settings back;
        ASSERT_EQ(readOptionFile("option.dat", back), OptionRead::Read) << c.name;
        EXPECT_EQ(back.timeControl, c.control) << c.name;
        EXPECT_EQ(back.shapedMarks, c.marks) << c.name;
        EXPECT_EQ(back.language, std::nullopt) << c.name;
        EXPECT_EQ(back.volume, 90) << c.name;
    }
}

TEST_F(OptionFile, SaveIsWholeOrNothing) {
    ASSERT_TRUE(writeOptionFile("option.dat", settingsOf(200, 3, 0)));
    EXPECT_EQ(bytesOf("option.dat"), le32(200) + le32(3) + std::string(1, '\0'));
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    OptionValues back;
    EXPECT_EQ(readOptionFile("option.dat", back), OptionRead::Read);
    EXPECT_EQ(back.volume, 200);
    EXPECT_EQ(back.background, 3);
    EXPECT_EQ(back.effects, 0);
    // A folder that cannot take the file: failure reported, old contents kept elsewhere.
    EXPECT_FALSE(writeOptionFile("no/such/dir/option.dat", settingsOf(1, 1, 1)));
    EXPECT_EQ(readOptionFile("no/such/dir/option.dat", back), OptionRead::Missing);
}

TEST_F(OptionFile, AFailedSaveSaysWhyAndKeepsTheOldFile) {
    const std::string old = le32(77) + le32(3) + std::string(1, '\0');
    write("option.dat", old);
    // Files may grow to 4 bytes only, as on a full disk: the nine bytes cannot all be written.
    std::string error;
    bool written;
    {
        FileSizeLimit limit(4);
        ASSERT_TRUE(limit.active());
        written = writeOptionFile("option.dat", settingsOf(200, 2, 1), &error);
    }

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("option.dat"), std::string::npos) << error;
    EXPECT_EQ(bytesOf("option.dat"), old);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename() != "data") names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"option.dat"});
}

TEST_F(OptionFile, UnreadableFileIsNeitherReadNorReplaced) {
    if (geteuid() == 0) {
        // root reads any file; a folder in its place is unreadable for everyone.
        std::filesystem::create_directory("option.dat");
    } else {
        write("option.dat", le32(5) + le32(2) + "\x00");
        chmod("option.dat", 0);
    }
    Settings settings;
    EXPECT_EQ(loadSettings(settings, sounds), "");
    EXPECT_EQ(settings.volume, 128);
    EXPECT_EQ(settings.background, 1);
    EXPECT_TRUE(std::filesystem::exists("option.dat"));
    if (geteuid() == 0) {
        EXPECT_TRUE(std::filesystem::is_directory("option.dat"));
    }
    chmod("option.dat", 0644);
}

}  // namespace
