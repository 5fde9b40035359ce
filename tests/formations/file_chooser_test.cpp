// The open and save dialogs, driven headless by scripted mouse and keys.

#include "formations/file_chooser.h"

#include "ui/game_loop.h"
#include "formations/file_dialog.h"
#include "scene_driver.h"

namespace {

using D = Dialog_FileChooser;

// The clicked points below must fall on the controls as the dialog draws them, so moving a button
// or the list on screen means changing these numbers.
constexpr int rowX = 384;
// Aims 12 pixels below the top of list row `row`, counted from the first row shown; for row 2 that
// is listY + 2 * rowHeight + 12.
int rowY(int row) {
    return D::listY + D::rowHeight * row + 12;
}
constexpr int upX = 652, upY = 100;
constexpr int boardFilterX = 336, allFilterX = 536, filterY = 436;
constexpr int confirmX = 504, cancelX = 612, buttonsY = 520;
constexpr int scrollDownX = 684, scrollDownY = 396;

class FileChooserTest : public FormationsTest {
protected:
    // Writes a single byte, so the file exists and is not empty; an existing file is truncated.
    void touch(const fs::path& path) { std::ofstream(path) << "x"; }

    // Drives a dialog as runDialog does, but only while the script lasts; the last result.
    int drive(D& dialog, const Script& script) { return driveDialog(dialog, script); }

    // Keeps the dialog's own order of entries, so the comparisons below check the sorting as well
    // as the contents.
    std::vector<std::string> listed(const D& dialog) {
        std::vector<std::string> out;
        for (const FolderEntry& e : dialog.entries) out.push_back(e.name);
        return out;
    }
};

}  // namespace

// One chooser serves both modes, and the path starts non-empty, to show that cancelling clears it
// rather than leaving it untouched; the working directory must also stay as it was.
TEST_F(FileChooserTest, CancelReturnsFalseAndEmptiesThePath) {
    FileChooser chooser;
    for (bool save : {false, true}) {
        std::string path = "left over";
        platform::queueInput(Script().click(cancelX, buttonsY).frames);
        EXPECT_FALSE(save ? chooseFileToSave(chooser, path) : chooseFileToOpen(chooser, path));
        EXPECT_TRUE(path.empty());
        EXPECT_EQ(fs::current_path(), workDirectory);
    }
    std::string path = "left over";
    platform::queueInput(Script().type("\x1b").frames);  // Escape cancels as well
    EXPECT_FALSE(chooseFileToSave(chooser, path));
    EXPECT_TRUE(path.empty());
}

// A name with no extension gets ".board", one with any extension keeps it, and spaces around the
// typed name are dropped before the extension is added; every file lands in the save folder.
TEST_F(FileChooserTest, SaveAppendsTheDefaultExtensionOnlyToANameWithout) {
    const std::pair<std::string, std::string> cases[] = {
        {"新しい陣形", "新しい陣形.board"}, {"castle", "castle.board"},
        {"castle.board", "castle.board"},   {"notes.txt", "notes.txt"},
        {"  spaced  ", "spaced.board"},
    };
    FileChooser chooser;
    for (const auto& [typed, file] : cases) {
        std::string path;
        platform::queueInput(Script().type(typed + "\n").frames);
        EXPECT_TRUE(chooseFileToSave(chooser, path)) << typed;
        EXPECT_EQ(fs::path(path), save() / file);
        EXPECT_EQ(fs::current_path(), workDirectory);
    }
}

// fs::remove deletes a directory only when it is empty, so this relies on the save folder holding
// nothing yet; without it the dialog falls back to the working directory.
TEST_F(FileChooserTest, SaveStartsInTheWorkingDirectoryWithoutASaveFolder) {
    fs::remove(save());
    FileChooser chooser;
    std::string path;
    platform::queueInput(Script().type("here\n").frames);
    EXPECT_TRUE(chooseFileToSave(chooser, path));
    EXPECT_EQ(fs::path(path), workDirectory / "here.board");
}

TEST_F(FileChooserTest, SaveOverAnExistingFileAsksFirst) {
    touch(save() / "castle.board");
    FileChooser chooser;
    std::string path;
    // "いいえ" keeps the dialog open; Enter again, then "はい", takes the name.
    platform::queueInput(
        Script().type("castle\n").click(noX, noY).type("\n").click(yesX, yesY).frames);
    // The first Enter meets an existing file and raises the question; only the second Enter with
    // the yes answer ends the dialog.
    EXPECT_TRUE(chooseFileToSave(chooser, path));
    EXPECT_EQ(fs::path(path), save() / "castle.board");
    EXPECT_LE(platform::pendingInput(), 3u);  // all but the frames after the last press
}

// Each refused name raises a notice that must be dismissed with OK before Cancel can close the
// dialog, and the chooser then reports nothing chosen.
TEST_F(FileChooserTest, NamesThatWouldLeaveTheFolderAreRefused) {
    FileChooser chooser;
    for (const char* typed : {"../escape", "sub/name", ".."}) {
        std::string path;
        platform::queueInput(Script()
                                 .type(std::string(typed) + "\n")
                                 .click(noticeOkX, noticeOkY)  // "その名前は使えません"
                                 .click(cancelX, buttonsY)
                                 .frames);
        EXPECT_FALSE(chooseFileToSave(chooser, path)) << typed;
        EXPECT_TRUE(path.empty());
    }
    // The name typed as "../escape" must not have produced a file next to the save folder.
    EXPECT_FALSE(fs::exists(workDirectory / "escape.board"));
}

// Folders are listed ahead of files under either filter; the unmatched text file appears only once
// the all-files filter is clicked, and clicking the formations filter hides it again.
TEST_F(FileChooserTest, FiltersShowFormationsOrEveryFile) {
    touch(save() / "b.board");
    touch(save() / "a.board");
    touch(save() / "readme.txt");
    fs::create_directory(save() / "old");
    D dialog(sounds, D::Mode::Open, save(), FileFilter::Board);
    EXPECT_EQ(dialog.filter, FileFilter::Board);  // preselected
    EXPECT_EQ(listed(dialog), (std::vector<std::string>{"old", "a.board", "b.board"}));
    drive(dialog, Script().click(allFilterX, filterY));
    EXPECT_EQ(dialog.filter, FileFilter::All);
    EXPECT_EQ(listed(dialog),
              (std::vector<std::string>{"old", "a.board", "b.board", "readme.txt"}));
    drive(dialog, Script().click(boardFilterX, filterY));
    EXPECT_EQ(listed(dialog), (std::vector<std::string>{"old", "a.board", "b.board"}));
}

// With no folders and names sorted, row 0 is a.board and row 1 is b.board.
TEST_F(FileChooserTest, OpenTakesAListedFileByDoubleClickOrButton) {
    touch(save() / "a.board");
    touch(save() / "b.board");
    FileChooser chooser;
    std::string path;
    platform::queueInput(Script().doubleClick(rowX, rowY(1)).frames);
    EXPECT_TRUE(chooseFileToOpen(chooser, path));
    EXPECT_EQ(fs::path(path), save() / "b.board");

    platform::queueInput(Script().click(rowX, rowY(0)).click(confirmX, buttonsY).frames);
    EXPECT_TRUE(chooseFileToOpen(chooser, path));
    EXPECT_EQ(fs::path(path), save() / "a.board");

    // Open mode also adds ".board" to a bare name before looking for the file.
    platform::queueInput(Script().type("b\n").frames);  // typed without the extension
    EXPECT_TRUE(chooseFileToOpen(chooser, path));
    EXPECT_EQ(fs::path(path), save() / "b.board");
}

TEST_F(FileChooserTest, OpenRequiresAnExistingFile) {
    touch(save() / "present.board");
    // The notice comes, and the dialog stays open with nothing chosen.
    D dialog(sounds, D::Mode::Open, save(), FileFilter::Board);
    // A drive result of 0 means the dialog is still open; 1 means a name was taken, as the
    // long-name test shows.
    EXPECT_EQ(drive(dialog, Script().type("missing\n").click(noticeOkX, noticeOkY)), 0);
    EXPECT_EQ(dialog.lastNotice, "ファイルが見つかりません");
    EXPECT_TRUE(dialog.chosenPath.empty());

    // Through the chooser: false and an empty path, though the player gave a name.
    FileChooser chooser;
    std::string path = "left over";
    platform::queueInput(
        Script().type("missing\n").click(noticeOkX, noticeOkY).click(cancelX, buttonsY).frames);
    EXPECT_FALSE(chooseFileToOpen(chooser, path));
    EXPECT_TRUE(path.empty());
    EXPECT_LE(platform::pendingInput(), 3u);  // all but the frames after the last press
}

// The odd byte sorts after "c", "a" and "f" but the name still comes before z.board, so it is row
// 0; the path handed back keeps the raw bytes.
TEST_F(FileChooserTest, ListedNamesThatAreNotUtf8OpenFromTheList) {
    // A formation named on a system with another encoding: "café" with é as the byte E9.
    const std::string latin1 = "caf\xe9.board";
    writeBytes(save() / latin1, {EndOfSetupCode});
    touch(save() / "z.board");
    FileChooser chooser;
    std::string path;
    platform::queueInput(Script().doubleClick(rowX, rowY(0)).frames);
    EXPECT_TRUE(chooseFileToOpen(chooser, path));
    EXPECT_EQ(fs::path(path), save() / latin1);

    platform::queueInput(Script().click(rowX, rowY(0)).click(confirmX, buttonsY).frames);
    EXPECT_TRUE(chooseFileToOpen(chooser, path));
    EXPECT_EQ(fs::path(path), save() / latin1);

    // Saving over it from the list asks first, as for any existing file.
    platform::queueInput(
        Script().click(rowX, rowY(0)).click(confirmX, buttonsY).click(yesX, yesY).frames);
    EXPECT_TRUE(chooseFileToSave(chooser, path));
    EXPECT_EQ(fs::path(path), save() / latin1);
    // Only the shown name replaces the byte that is not UTF-8, with '?'; the path itself is never
    // altered.
    EXPECT_EQ(shownName(latin1), "caf?.board");
}

TEST_F(FileChooserTest, SaveTakesNamesUpToTheFileSystemsLimit) {
    auto repeat = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    };
    struct Case {
        std::string typed;
        bool taken;
    };
    const Case cases[] = {
        {repeat("陣", 40), true},           // more than the field's box shows
        {repeat("陣", 83), true},           // 249 bytes and ".board": 255
        {repeat("陣", 84), false},          // 252 bytes and ".board"
        {repeat("a", 251) + ".txt", true},  // 255 bytes with an own extension
        {repeat("a", 250), false},          // 250 bytes and ".board"
    };
    // Each "陣" is three UTF-8 bytes: 83 of them make 249 bytes, 255 with ".board", and are taken;
    // 84 make 252, 258 with ".board", and are refused; 250 letters plus ".board" is 256, one byte
    // too many.
    for (const Case& c : cases) {
        D dialog(sounds, D::Mode::Save, save(), FileFilter::Board);
        Script script;
        script.type(c.typed + "\n");
        // A refused name raises a notice that must be dismissed, or the script would end with it
        // still showing.
        if (!c.taken) script.click(noticeOkX, noticeOkY);
        EXPECT_EQ(drive(dialog, script), c.taken ? 1 : 0) << c.typed.size();
        // The field keeps the whole typed text whether or not the name is taken.
        EXPECT_EQ(platform::textFieldText(dialog.nameField), c.typed) << "nothing typed is dropped";
        if (c.taken) {
            EXPECT_EQ(fs::path(dialog.chosenPath), save() / withDefaultExtension(c.typed));
            EXPECT_TRUE(dialog.lastNotice.empty());
        } else {
            EXPECT_TRUE(dialog.chosenPath.empty());
            EXPECT_EQ(dialog.lastNotice, "ファイル名が長すぎます");
        }
    }
}

// Clicking Up twice climbs from sub to the save folder and then to its parent, the working
// directory; moving between folders never changes the process's current directory.
TEST_F(FileChooserTest, FoldersAreEnteredAndLeft) {
    fs::create_directory(save() / "sub");
    touch(save() / "sub" / "deep.board");
    D dialog(sounds, D::Mode::Open, save(), FileFilter::Board);
    // A folder is entered by selecting it and confirming.
    EXPECT_EQ(drive(dialog, Script().click(rowX, rowY(0)).click(confirmX, buttonsY)), 0);
    EXPECT_EQ(dialog.folder, save() / "sub");
    EXPECT_EQ(listed(dialog), std::vector<std::string>{"deep.board"});
    EXPECT_EQ(drive(dialog, Script().click(upX, upY)), 0);
    EXPECT_EQ(dialog.folder, save());
    EXPECT_EQ(drive(dialog, Script().click(upX, upY)), 0);
    EXPECT_EQ(dialog.folder, workDirectory);
    EXPECT_EQ(fs::current_path(), workDirectory);
}

// With 30 entries, lastScroll() is how far the list can go before the last entry sits on the
// bottom row.
TEST_F(FileChooserTest, LongListsScrollByWheelAndArrows) {
    for (int i = 0; i < 30; ++i) touch(save() / ("f" + std::to_string(100 + i) + ".board"));
    D dialog(sounds, D::Mode::Open, save(), FileFilter::Board);
    EXPECT_EQ(dialog.lastScroll(), 30 - D::rows);
    // One wheel notch downward scrolls three rows, the scroll-down button one, and ten notches
    // stop at lastScroll(); one notch up then goes back three.
    drive(dialog, Script().moveTo(rowX, rowY(3)).wheel(-1));
    EXPECT_EQ(dialog.scroll, 3);
    drive(dialog, Script().click(scrollDownX, scrollDownY));
    EXPECT_EQ(dialog.scroll, 4);
    drive(dialog, Script().moveTo(rowX, rowY(3)).wheel(-10));
    EXPECT_EQ(dialog.scroll, dialog.lastScroll());
    drive(dialog, Script().moveTo(rowX, rowY(3)).wheel(1));
    EXPECT_EQ(dialog.scroll, dialog.lastScroll() - 3);
    // A click picks the row under the cursor, counted from the first shown row.
    drive(dialog, Script().click(rowX, rowY(0)));
    // Row 0 on screen is entry number `scroll`, and choosing it also puts its name into the field.
    EXPECT_EQ(dialog.selected, dialog.scroll);
    EXPECT_EQ(platform::textFieldText(dialog.nameField), dialog.entries[dialog.scroll].name);
}
