// The board selection, the editor and the file dialog by keys alone: each key does what its
// button does, the lists follow the arrows with the chosen entry framed and in sight, and no key
// of a screen presses two of its buttons.

#include <fstream>
#include <functional>

#include "formations/board_select.h"
#include "formations/edit_mode.h"
#include "formations/file_dialog.h"
#include "scene_driver.h"
#include "tests/support/button_keys.h"

namespace {

using platform::KeyDown;
using platform::KeyEnd;
using platform::KeyEnter;
using platform::KeyEscape;
using platform::KeyHome;
using platform::KeyLeft;
using platform::KeyRight;
using platform::KeyTab;
using platform::KeyUp;
using platform::letterKey;

class FormationKeys : public FormationsTest {
protected:
    void makeFiles(int count) {
        for (int i = 0; i < count; ++i)
            writeBytes(save() / ("f" + std::to_string(100 + i) + ".board"),
                       {placeCode(kinds::ChessKing, 1, i % 9, 8), EndOfSetupCode});
    }
    // Drives a dialog as runDialog does, while the script lasts; its last result.
    int drive(Dialog_FileChooser& dialog, const Script& script) {
        return driveDialog(dialog, script);
    }
};

// The gold frame round list entry `row` of the board selection (its left edge, mid-height).
bool boardEntryFramed(int row) {
    const platform::Color c = platform::readPixel(15, 16 + 32 * row + 12);
    return c.r == 255 && c.g == 200 && c.b == 40;
}

TEST_F(FormationKeys, EveryButtonOfEachScreenHasItsOwnKey) {
    std::string result;
    BoardSelect select(result, settings, sounds);
    buttonkeys::expectOwnKeys("board selection", {{"start", &select.startButton},
                                                  {"back", &select.backButton},
                                                  {"previous", &select.prevButton},
                                                  {"next", &select.nextButton},
                                                  {"file", &select.fileButton}});
    EditMode editor(settings, sounds);
    buttonkeys::expectOwnKeys("editor", {{"open", &editor.openButton},
                                         {"save", &editor.saveButton},
                                         {"clear", &editor.initButton},
                                         {"title", &editor.titleButton}});
    Dialog_FileChooser dialog(sounds, Dialog_FileChooser::Mode::Open, save(), FileFilter::Board);
    buttonkeys::expectOwnKeys("file dialog", {{"up", &dialog.upButton},
                                              {"scroll up", &dialog.scrollUpButton},
                                              {"scroll down", &dialog.scrollDownButton},
                                              {"formations", &dialog.boardFilterButton},
                                              {"all files", &dialog.allFilterButton},
                                              {"confirm", &dialog.confirmButton},
                                              {"cancel", &dialog.cancelButton}});
}

// Twenty formations, sixteen to a page: the arrows, Home and End choose over both pages, turning
// to the chosen one's page with it framed; ← → turn pages; Enter starts the chosen one, Escape
// goes back, O opens a file.
TEST_F(FormationKeys, TheBoardSelectionFollowsItsKeys) {
    makeFiles(20);
    struct Case {
        const char* name;
        std::vector<platform::KeySet> keys;
        std::string typed;  // into the file dialog, when one opens
        int page;
        std::string chosen;  // the previewed file, empty for none
        bool finished;
        std::string result;  // handed back when finished
    };
    const Case cases[] = {
        {"↓ takes the first", {KeyDown}, "", 0, "f100.board", false, ""},
        {"↓ ↓ the second", {KeyDown, KeyDown}, "", 0, "f101.board", false, ""},
        {"↑ first takes the page's last", {KeyUp}, "", 0, "f115.board", false, ""},
        {"↓ past the page turns it", {KeyUp, KeyDown}, "", 1, "f116.board", false, ""},
        {"↑ past the page turns back",
         {KeyEnd, KeyUp, KeyUp, KeyUp, KeyUp},
         "",
         0,
         "f115.board",
         false,
         ""},
        {"End takes the last", {KeyEnd}, "", 1, "f119.board", false, ""},
        {"Home the first", {KeyEnd, KeyHome}, "", 0, "f100.board", false, ""},
        {"→ turns the page", {KeyRight}, "", 1, "", false, ""},
        {"→ then ↓ takes its first", {KeyDown, KeyRight, KeyDown}, "", 1, "f116.board", false, ""},
        {"← on the first page stays", {KeyLeft}, "", 0, "", false, ""},
        {"→ ← comes back", {KeyRight, KeyLeft}, "", 0, "", false, ""},
        {"Enter before a choice waits", {KeyEnter}, "", 0, "", false, ""},
        {"Enter starts the chosen", {KeyDown, KeyDown, KeyEnter}, "", 0, "", true, "f101.board"},
        {"Escape goes back", {KeyDown, KeyEscape}, "", 0, "", true, ""},
        {"O opens a file", {letterKey('o')}, "f117\n", 0, "f117.board", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string result = "stale";
        BoardSelect scene(result, settings, sounds);
        Script script;
        script.moveTo(400, 596, 2);
        for (platform::KeySet k : c.keys) script.key(k);
        if (!c.typed.empty()) script.type(c.typed);
        run(scene, script);
        EXPECT_EQ(scene.finished, c.finished);
        if (c.finished) {
            EXPECT_EQ(result, c.result.empty() ? "" : (save() / c.result).string());
            continue;
        }
        EXPECT_EQ(scene.page, c.page);
        EXPECT_EQ(fs::path(scene.selectedPath).filename().string(), c.chosen);
        EXPECT_EQ(scene.startButton.enabled, !c.chosen.empty());
        // The chosen entry is framed on the page shown, and no other.
        for (int row = 0; row < BoardSelect::pageSize; ++row) {
            const bool chosenHere = !c.chosen.empty() && scene.fileNames[row] == c.chosen;
            EXPECT_EQ(boardEntryFramed(row), chosenHere) << "row " << row;
        }
    }
}

// A formation that cannot be read stays the entry the keys stand on: it is framed, nothing is
// previewed, and ↓ goes on from it.
TEST_F(FormationKeys, TheKeysGoOnPastAFormationThatCannotBeRead) {
    makeFiles(3);
    std::vector<ActionCode> codes(300000, 40000000);  // far longer than any formation
    codes.back() = EndOfSetupCode;
    writeBytes(save() / "f100.board", codes);
    std::string result;
    BoardSelect scene(result, settings, sounds);
    run(scene, Script().moveTo(400, 596, 2).key(KeyDown).key(KeyEnter));
    EXPECT_FALSE(scene.lastNotice.empty());
    EXPECT_TRUE(scene.selectedPath.empty());
    run(scene, Script().moveTo(400, 596, 2));
    EXPECT_TRUE(boardEntryFramed(0));
    run(scene, Script().key(KeyDown));
    EXPECT_EQ(fs::path(scene.selectedPath).filename(), "f101.board");
    EXPECT_TRUE(boardEntryFramed(1));
    EXPECT_FALSE(boardEntryFramed(0));
}

// The editor's O, S and C open, save and clear; Escape and T lead to the title after asking.
TEST_F(FormationKeys, TheEditorsToolsByKeys) {
    writeBytes(save() / "kings.board", {placeCode(kinds::ChessKing, 1, 4, 8), EndOfSetupCode});
    struct Case {
        const char* name;
        platform::KeySet key;
        std::string typed;  // into the file dialog
        bool answerYes;     // to the question it asks
        std::function<bool(EditMode&)> happened;
    };
    const Case cases[] = {
        {"O opens", letterKey('o'), "kings\n", false,
         [](EditMode& e) { return e.board->cells[4 * 9 + 8] != 0; }},
        {"S saves", letterKey('s'), "mine\n", false,
         [this](EditMode& e) {
             return e.lastNotice == "保存しました" && fs::exists(save() / "mine.board");
         }},
        {"C clears", letterKey('c'), "", true,
         [](EditMode& e) { return e.lastQuestion == "盤を初期化しますか？"; }},
        {"Escape leaves", KeyEscape, "", true,
         [](EditMode& e) { return e.finished && e.request.route == Route::Title; }},
        {"T leaves", letterKey('t'), "", true,
         [](EditMode& e) { return e.finished && e.request.route == Route::Title; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditMode scene(settings, sounds);
        Script script;
        script.moveTo(400, 596, 2).key(c.key);
        if (!c.typed.empty()) script.type(c.typed);
        if (c.key == letterKey('s')) script.key(KeyEnter);  // the notice that it was saved
        if (c.answerYes) script.key(KeyEnter);
        run(scene, script);
        EXPECT_TRUE(c.happened(scene));
    }
}

// In the file dialog ↑ ↓ Home End choose an entry and keep it in sight (a file's name goes into
// the field), ← goes up a folder, Tab switches the file type, and the field's Enter and Escape
// confirm and cancel.
TEST_F(FormationKeys, TheFileDialogFollowsItsKeys) {
    fs::create_directory(save() / "sub");
    std::ofstream(save() / "sub" / "deep.board") << "x";
    std::ofstream(save() / "notes.txt") << "x";
    for (int i = 0; i < 20; ++i) std::ofstream(save() / ("f" + std::to_string(100 + i) + ".board"));
    using D = Dialog_FileChooser;
    struct Case {
        const char* name;
        std::vector<platform::KeySet> keys;
        std::string typed;
        int result;
        int selected;
        int scroll;
        std::string field;
        fs::path folder;
        FileFilter filter;
    };
    const fs::path sub = save() / "sub";
    const Case cases[] = {
        {"↓ takes the folder", {KeyDown}, "", 0, 0, 0, "", save(), FileFilter::Board},
        {"↓ ↓ a file, named in the field",
         {KeyDown, KeyDown},
         "",
         0,
         1,
         0,
         "f100.board",
         save(),
         FileFilter::Board},
        {"↑ first takes the last in sight",
         {KeyUp},
         "",
         0,
         11,
         0,
         "f110.board",
         save(),
         FileFilter::Board},
        {"End takes the last, scrolled into sight",
         {KeyEnd},
         "",
         0,
         20,
         9,
         "f119.board",
         save(),
         FileFilter::Board},
        {"Home comes back to the top",
         {KeyEnd, KeyHome},
         "",
         0,
         0,
         0,
         "f119.board",
         save(),
         FileFilter::Board},
        {"↓ past the last row scrolls one",
         {KeyUp, KeyDown},
         "",
         0,
         12,
         1,
         "f111.board",
         save(),
         FileFilter::Board},
        {"Enter on a folder enters it", {KeyDown}, "\n", 0, -1, 0, "", sub, FileFilter::Board},
        {"Enter on a file opens it",
         {KeyDown, KeyDown, KeyDown},
         "\n",
         1,
         2,
         0,
         "f101.board",
         save(),
         FileFilter::Board},
        {"Escape cancels", {KeyDown}, "\x1b", 2, 0, 0, "", save(), FileFilter::Board},
        {"← goes up a folder", {KeyLeft}, "", 0, -1, 0, "", workDirectory, FileFilter::Board},
        {"Tab shows every file", {KeyTab}, "", 0, -1, 0, "", save(), FileFilter::All},
        {"Tab Tab the formations again",
         {KeyTab, KeyTab},
         "",
         0,
         -1,
         0,
         "",
         save(),
         FileFilter::Board},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D dialog(sounds, D::Mode::Open, save(), FileFilter::Board);
        Script script;
        script.moveTo(400, 20, 2);
        for (platform::KeySet k : c.keys) script.key(k);
        if (!c.typed.empty()) script.type(c.typed);
        EXPECT_EQ(drive(dialog, script), c.result);
        EXPECT_EQ(dialog.folder, c.folder);
        EXPECT_EQ(dialog.filter, c.filter);
        if (c.result == 1) {
            EXPECT_EQ(dialog.chosenPath, (save() / c.field).string());
        }
        if (c.result != 0) continue;
        EXPECT_EQ(dialog.selected, c.selected);
        EXPECT_EQ(dialog.scroll, c.scroll);
        EXPECT_EQ(platform::textFieldText(dialog.nameField), c.field);
        if (dialog.selected >= 0) {
            EXPECT_GE(dialog.selected, dialog.scroll) << "in sight";
            EXPECT_LT(dialog.selected, dialog.scroll + D::rows) << "in sight";
        }
    }
}

}  // namespace
