// The folder and file-name rules behind the file dialogs and the board selection.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formations/folder_listing.h"

namespace fs = std::filesystem;

namespace {

// Makes a fresh, uniquely named folder and deletes it with everything in it when the object goes
// out of scope.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the Xs in place, so the pattern has to be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/kolvaro-listing-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code error;
        // The error_code overload keeps the destructor from throwing if the removal fails.
        fs::remove_all(path, error);
    }
    void touch(const std::string& name) const { std::ofstream(path / name) << "x"; }
    fs::path path;
};

std::vector<std::string> names(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> out;
    // Folders are prefixed with "/" so one expected list can show which entries are folders.
    for (const FolderEntry& e : entries) out.push_back((e.folder ? "/" : "") + e.name);
    return out;
}

}  // namespace

// Refused are the empty name, "." and "..", either kind of slash, control characters, and bytes
// that are not valid UTF-8, including a cut-off character and an overlong encoding.
TEST(FileNames, OnlyPlainNamesInsideTheFolderAreAccepted) {
    struct Case {
        std::string name;
        bool safe;
    };
    const Case cases[] = {
        {"castle", true},
        {"陣形 その1.board", true},
        {"a.b.c", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../escape", false},
        {"sub/name", false},
        {"..\\escape", false},
        {"/etc/passwd", false},
        {"tab\there", false},
        {"line\nbreak", false},
        {std::string("nul\0x", 5), false},
        {"del\x7f", false},
        {"\xff\xfe", false},  // not UTF-8
        {"\xe9\x99", false},  // cut in the middle of a character
        {"\xc0\xaf", false},  // overlong '/'
    };
    for (const Case& c : cases) EXPECT_EQ(isSafeFileName(c.name), c.safe) << c.name;
}

TEST(FileNames, DefaultExtensionOnlyWhenNoneWasTyped) {
    const std::pair<std::string, std::string> cases[] = {
        {"castle", "castle.board"},       {"陣形", "陣形.board"},
        {"castle.board", "castle.board"}, {"notes.txt", "notes.txt"},
        {"a.board.bak", "a.board.bak"},
    };
    for (const auto& [typed, expected] : cases) EXPECT_EQ(withDefaultExtension(typed), expected);
}

// The cut is case-sensitive and made at the first ".board", so "a.board.board" gives "a"; a name
// that is only ".board" is kept whole.
TEST(FileNames, CaptionIsCutBeforeTheFirstBoard) {
    const std::pair<std::string, std::string> cases[] = {
        {"castle.board", "castle"},     {"a.board.board", "a"}, {"本将棋.board", "本将棋"},
        {"UPPER.BOARD", "UPPER.BOARD"},  // no ".board" in it: the whole name
        {".board", ".board"},            // nothing would be left
    };
    for (const auto& [name, caption] : cases) EXPECT_EQ(boardCaption(name), caption);
}

// Names starting with a dot are left out, "C.BOARD" still passes the formations filter, and
// sorting puts "C.BOARD" before "a.board", as capital letters sort before small ones by byte.
TEST(FolderListing, FoldersFirstThenFilesOfTheFilterSortedByName) {
    TempFolder folder;
    for (const char* name : {"b.board", "a.board", "notes.txt", "C.BOARD", ".hidden.board"})
        folder.touch(name);
    fs::create_directory(folder.path / "zeta");
    fs::create_directory(folder.path / "alpha");
    fs::create_directory(folder.path / ".git");

    EXPECT_EQ(names(listFolder(folder.path, FileFilter::Board)),
              (std::vector<std::string>{"/alpha", "/zeta", "C.BOARD", "a.board", "b.board"}));
    EXPECT_EQ(names(listFolder(folder.path, FileFilter::All)),
              (std::vector<std::string>{"/alpha", "/zeta", "C.BOARD", "a.board", "b.board",
                                        "notes.txt"}));
    EXPECT_EQ(listBoardFiles(folder.path),
              (std::vector<std::string>{"C.BOARD", "a.board", "b.board"}));
}

// Both listings come back empty, but only listFolder reports the missing folder as a failure.
TEST(FolderListing, MissingFolderIsEmptyNotAnError) {
    bool failed = true;
    EXPECT_TRUE(listBoardFiles("/nonexistent/kolvaro/save", &failed).empty());
    EXPECT_FALSE(failed);
    EXPECT_TRUE(listFolder("/nonexistent/kolvaro/save", FileFilter::All, &failed).empty());
    EXPECT_TRUE(failed);
}

TEST(FolderListing, DialogStartsInSaveOrInTheWorkingDirectory) {
    TempFolder folder;
    const fs::path old = fs::current_path();
    fs::current_path(folder.path);
    EXPECT_EQ(defaultDialogFolder(), fs::current_path());
    fs::create_directory("save");
    EXPECT_EQ(defaultDialogFolder(), fs::current_path() / "save");
    // Restored before TempFolder's destructor removes the folder, so the process is not left in a
    // deleted directory.
    fs::current_path(old);
}
