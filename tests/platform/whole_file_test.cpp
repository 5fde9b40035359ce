// Writing a file whole or not at all: what a save leaves behind when it works and when it fails.

#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// read returns a file's bytes; a missing file gives none. put replaces a file with the given
// bytes. Each test gets its own scratch folder.
class WholeFile : public ::testing::Test {
protected:
    static Bytes read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void put(const fs::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Every name in a folder, so a temporary left behind shows up whatever it is called.
    static std::vector<std::string> namesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Sorted, so the comparisons do not depend on the directory's listing order.
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder scratch{"whole-file"};
    fs::path dir = scratch.path();
};

// Byte i is (i * 7 + 1) mod 256, for example 0→1, 1→8, 37→4. A shifted, cut or mixed content
// therefore differs from the expected one.
Bytes counting(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

}  // namespace

TEST_F(WholeFile, WritesOrReplacesTheWholeContent) {
    struct Case {
        const char* name;
        bool existing;
        Bytes old, written;
    };
    // Replacing 5000 bytes with 132 checks that no old tail remains, and writing nothing leaves an
    // empty file. 3 << 20 is 3145728 bytes. After each case only target.board is left, so no
    // temporary remains.
    const Case cases[] = {
        {"new file", false, {}, counting(9)},
        {"longer old file", true, counting(5000), counting(132)},
        {"shorter old file", true, counting(3), counting(456)},
        {"nothing to write", true, counting(40), {}},
        {"larger than one write", false, {}, counting(3 << 20)},
    };
    for (const Case& c : cases) {
        const fs::path target = dir / "target.board";
        fs::remove(target);
        if (c.existing) put(target, c.old);
        // The error is only printed on failure; success is not required to clear it.
        std::string error = "untouched";
        EXPECT_TRUE(platform::writeFileWhole(target, c.written, &error)) << c.name << ": " << error;
        EXPECT_EQ(read(target), c.written) << c.name;
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"target.board"}) << c.name;
    }
}

TEST_F(WholeFile, AReplacedFileKeepsItsPermissions) {
    const fs::path target = dir / "option.dat";
    put(target, counting(9));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(platform::writeFileWhole(target, counting(9)));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // Masking with 07777 compares the permission bits plus the setuid, setgid and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(WholeFile, ANameAtTheFileSystemsLimitStillHasRoomForTheTemporary) {
    // 83 three-byte characters and ".board": 255 bytes, the longest name a folder takes.
    std::string name;
    for (int i = 0; i < 83; ++i) name += "陣";
    name += ".board";
    ASSERT_EQ(name.size(), 255u);
    std::string error;
    // The save succeeds, so the temporary's name cannot be the target's name with something added:
    // that would exceed 255 bytes.
    EXPECT_TRUE(platform::writeFileWhole(dir / name, counting(132), &error)) << error;
    EXPECT_EQ(read(dir / name), counting(132));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{name});
}

TEST_F(WholeFile, AFailureSaysWhyAndLeavesTheOldFileAlone) {
    put(dir / "keep.board", {1, 2, 3});
    put(dir / "plain", {9});
    fs::create_directories(dir / "folder.board" / "inside");
    struct Case {
        const char* name;
        fs::path target;
    };
    // A non-empty folder cannot be replaced by a file, and a path ending in a separator names no
    // file. Each failure must return false with the target path in the error.
    const Case cases[] = {
        {"missing folder", dir / "no" / "such" / "x.board"},
        {"a file where the folder should be", dir / "plain" / "x.board"},
        {"a folder with content in the file's place", dir / "folder.board"},
        {"no file name", dir / "folder.board" / ""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::writeFileWhole(c.target, counting(64), &error)) << c.name;
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_EQ(read(dir / "keep.board"), (Bytes{1, 2, 3}));
    EXPECT_EQ(read(dir / "plain"), Bytes{9});
    EXPECT_TRUE(fs::is_directory(dir / "folder.board" / "inside"));
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"folder.board", "keep.board", "plain"}));
}

TEST_F(WholeFile, AWriteCutShortByAFullDiskKeepsTheOldFile) {
    const fs::path target = dir / "keep.board";
    put(target, {1, 2, 3});
    // Files may grow to 100 bytes only, as on a disk with that much room left.
    std::string error;
    bool written;
    {
        // The limit lasts only for this block, so it is lifted before the file is read back and
        // compared.
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active());
        written = platform::writeFileWhole(target, counting(456), &error);
    }

    EXPECT_FALSE(written);
    // A 456-byte write over the 100-byte limit fails. The error names the file, the old three
    // bytes remain, and no temporary is left.
    EXPECT_NE(error.find("keep.board"), std::string::npos) << error;
    EXPECT_EQ(read(target), (Bytes{1, 2, 3}));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"keep.board"});
}

// Temporary names never meet: not between threads saving at once (the record writer and the
// frame thread), nor between two processes whose state was one before a fork.
TEST_F(WholeFile, TemporaryNamesAreUniqueAcrossThreadsAndProcesses) {
    constexpr int threads = 4, perThread = 5000;
    std::vector<std::vector<std::string>> drawn(threads);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&drawn, t] {
            for (int i = 0; i < perThread; ++i) drawn[t].push_back(platform::temporaryFileName());
        });
    for (std::thread& t : running) t.join();
    std::set<std::string> all;
    for (const auto& names : drawn) all.insert(names.begin(), names.end());
    // 4 x 5000 = 20000 names must all differ. The dot check covers only the first name in sorted
    // order.
    EXPECT_EQ(all.size(), std::size_t{threads * perThread});
    EXPECT_EQ(all.begin()->front(), '.') << "hidden from the file lists";

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // After the fork, the child draws a name, sends it through the pipe and leaves with _exit. The
    // parent closes its write end, so read ends at end of file even if the child sends nothing.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string name = platform::temporaryFileName();
        (void)!::write(pipeEnds[1], name.data(), name.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    const std::string mine = platform::temporaryFileName();
    // One byte is kept free, so theirs stays null-terminated whatever is read.
    char theirs[128] = {};
    const ssize_t got = ::read(pipeEnds[0], theirs, sizeof theirs - 1);
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    ASSERT_GT(got, 0);
    EXPECT_NE(mine, std::string(theirs, static_cast<std::size_t>(got)));
}

// Saves from several threads at once into one folder all succeed, each file whole, nothing left.
TEST_F(WholeFile, SavesFromSeveralThreadsAtOnce) {
    // Each thread rewrites its own file 50 times, growing from 100 to 149 bytes. No save may fail,
    // only the four files may remain, and each must hold its last write: 100 + 50 - 1 = 149 bytes.
    constexpr int threads = 4, perThread = 50;
    std::atomic<int> failed{0};
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                if (!platform::writeFileWhole(dir / ("t" + std::to_string(t) + ".board"),
                                              counting(std::size_t(100 + i))))
                    ++failed;
        });
    for (std::thread& t : running) t.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(namesIn(dir),
              (std::vector<std::string>{"t0.board", "t1.board", "t2.board", "t3.board"}));
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(read(dir / ("t" + std::to_string(t) + ".board")), counting(100 + perThread - 1));
}
