// Where the game's files live: the run folder against the installed layout, the XDG rules, the
// loaders following the chosen data folder, and the first start's copy of the shipped
// formations.

#include <gtest/gtest.h>
#include "tests/support/scratch_folder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/paths.h"
#include "platform/platform.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using platform::PathEnvironment;
using platform::Places;

namespace {

// Reads a file's bytes as a string. A missing file yields an empty string, because the stream
// fails to open and the iterator is at its end at once.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh folder per test; the run-folder layout comes back after each test.
class Paths : public ::testing::Test {
protected:
    // Default Places keep data paths relative, as DataPathsFollowTheChosenDataFolder shows.
    // Restoring them stops one test's installed layout from leaking into the next.
    void TearDown() override { platform::setPlaces(Places{}); }
    // Parent folders are made first, so a nested target is written in one call.
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The run-folder check needs data/ with both image and sound inside. A bare or half-filled
    // data/ is not enough.
    void makeGameData(const fs::path& folder) {
        fs::create_directories(folder / "image");
        fs::create_directories(folder / "sound");
    }
    // A working directory without game data and an installed program in <root>/prefix/bin.
    PathEnvironment installed() {
        fs::create_directories(root / "elsewhere");
        // XDG values are left unset here. HOME is absolute, so the player's folders come from HOME
        // unless a test sets them.
        PathEnvironment environment;
        environment.workingDirectory = root / "elsewhere";
        environment.executable = root / "prefix" / "bin" / "kolvaro";
        environment.home = (root / "home").string();
        return environment;
    }
    ScratchFolder scratch{"paths"};
    fs::path root = scratch.path();
};

TEST_F(Paths, TheRunFolderKeepsEveryPathRelative) {
    PathEnvironment environment = installed();
    // Game data sits in the working directory, so it counts as a run folder even though the
    // program lives elsewhere. All four paths stay relative, and the XDG value is not used.
    makeGameData(environment.workingDirectory / "data");
    environment.xdgDataHome = "/somewhere/data";  // not consulted in the run folder
    const std::optional<Places> places = platform::choosePlaces(environment);
    ASSERT_TRUE(places);
    EXPECT_FALSE(places->installed);
    EXPECT_EQ(places->dataRoot, "data");
    EXPECT_EQ(places->saveFolder, "save");
    EXPECT_EQ(places->recordsFolder, "records");
    EXPECT_EQ(places->settingsFile, "option.dat");
}

TEST_F(Paths, AFolderCalledDataWithoutTheGamesFilesDoesNotMakeARunFolder) {
    // "" leaves data/ empty, while "image" or "sound" gives only one of the two folders. Each
    // still chooses the installed layout.
    for (const char* inside : {"", "image", "sound"}) {
        SCOPED_TRACE(inside);
        PathEnvironment environment = installed();
        fs::remove_all(environment.workingDirectory / "data");
        fs::create_directories(environment.workingDirectory / "data" / inside);
        const std::optional<Places> places = platform::choosePlaces(environment);
        ASSERT_TRUE(places);
        EXPECT_TRUE(places->installed);
    }
}

TEST_F(Paths, InstalledDataComesFromBesideTheProgram) {
    const std::optional<Places> places = platform::choosePlaces(installed());
    ASSERT_TRUE(places);
    EXPECT_TRUE(places->installed);
    // The program is at prefix/bin/kolvaro, and the data root is prefix/share/kolvaro: the bin
    // folder's parent plus share/kolvaro.
    EXPECT_EQ(places->dataRoot, root / "prefix" / "share" / "kolvaro");
}

TEST_F(Paths, PlayerFilesFollowTheXdgRules) {
    struct Case {
        const char* name;
        std::optional<std::string> home, data, config;
        std::optional<std::string> saveFolder, settingsFile;  // unset: no places at all
    };
    // HOME must be absolute to count. An absolute XDG_DATA_HOME replaces HOME/.local/share, and an
    // absolute XDG_CONFIG_HOME replaces HOME/.config. Relative or empty XDG values fall back to
    // HOME. If either base cannot be found, there are no places at all: a relative HOME with only
    // a config value gives nothing.
    const Case cases[] = {
        {"defaults under HOME", "/h", std::nullopt, std::nullopt, "/h/.local/share/kolvaro/save",
         "/h/.config/kolvaro/option.dat"},
        {"absolute XDG values win", "/h", "/d", "/c", "/d/kolvaro/save", "/c/kolvaro/option.dat"},
        {"relative XDG values are ignored", "/h", "rel/d", "./c", "/h/.local/share/kolvaro/save",
         "/h/.config/kolvaro/option.dat"},
        {"empty XDG values are ignored", "/h", "", "", "/h/.local/share/kolvaro/save",
         "/h/.config/kolvaro/option.dat"},
        {"XDG alone is enough", std::nullopt, "/d", "/c", "/d/kolvaro/save",
         "/c/kolvaro/option.dat"},
        {"no HOME and no XDG", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {"a relative HOME is no home", "h", std::nullopt, "/c", std::nullopt, std::nullopt},
        {"one XDG value, the other from HOME", "/h", std::nullopt, "/c",
         "/h/.local/share/kolvaro/save", "/c/kolvaro/option.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathEnvironment environment = installed();
        environment.home = c.home;
        environment.xdgDataHome = c.data;
        environment.xdgConfigHome = c.config;
        const std::optional<Places> places = platform::choosePlaces(environment);
        // Places exist exactly when the case expects a save folder.
        ASSERT_EQ(places.has_value(), c.saveFolder.has_value());
        if (!places) continue;
        EXPECT_EQ(places->saveFolder, *c.saveFolder);
        // Records sit beside the save folder: /h/.local/share/kolvaro/save gives
        // /h/.local/share/kolvaro/records.
        EXPECT_EQ(places->recordsFolder, fs::path(*c.saveFolder).parent_path() / "records");
        EXPECT_EQ(places->settingsFile, *c.settingsFile);
    }
}

TEST_F(Paths, DataPathsFollowTheChosenDataFolder) {
    // With the default places, a data path passes through unchanged.
    EXPECT_EQ(platform::dataPath("data/image/back.png"), "data/image/back.png");
    Places places;
    places.installed = true;
    places.dataRoot = "/usr/share/kolvaro";
    platform::setPlaces(places);
    // The leading data/ is replaced by the data root: data/image/back.png becomes
    // /usr/share/kolvaro/image/back.png.
    EXPECT_EQ(platform::dataPath("data/image/back.png"), "/usr/share/kolvaro/image/back.png");
    EXPECT_EQ(platform::dataPath("data/sound/decide.wav"), "/usr/share/kolvaro/sound/decide.wav");
    // Only the data folder moves.
    EXPECT_EQ(platform::dataPath("save/a.board"), "save/a.board");
    // database/ only begins with the same letters and is not the data folder. An absolute path
    // containing /data/ is also left as it is.
    EXPECT_EQ(platform::dataPath("database/a.png"), "database/a.png");
    EXPECT_EQ(platform::dataPath("/tmp/data/a.png"), "/tmp/data/a.png");
}

// The image and sound loaders go through the data folder: an installed game started in a
// folder without data/ still finds its pictures and sounds.
TEST_F(Paths, LoadersReadFromTheInstalledDataFolder) {
    // The files exist only under share/kolvaro, and the working directory is set to root, so a
    // relative data/ lookup would find nothing.
    const fs::path share = root / "share" / "kolvaro";
    fs::create_directories(share / "image");
    fs::create_directories(share / "sound");
    ASSERT_TRUE(testfiles::writePng((share / "image" / "dot.png").string(), 2, 2,
                                    std::vector<testfiles::Rgba>(4, {1, 2, 3, 255})));
    ASSERT_TRUE(testfiles::writeWav((share / "sound" / "beep.wav").string()));
    const fs::path old = fs::current_path();
    fs::current_path(root);  // no data/ here
    platform::Options options;
    options.headless = true;
    // init runs before any loader, and setPlaces comes after init so the installed data root is in
    // force when the loaders run.
    ASSERT_TRUE(platform::init(options));
    Places places;
    places.installed = true;
    places.dataRoot = share;
    platform::setPlaces(places);
    EXPECT_GE(platform::loadImage("data/image/dot.png"), 0);
    const std::vector<platform::Image> cells =
        platform::loadImageCells("data/image/dot.png", 2, 1, 1, 2);
    EXPECT_GE(cells.at(0), 0);
    EXPECT_GE(cells.at(1), 0);
    EXPECT_GE(platform::loadSound("data/sound/beep.wav", 1), 0);
    EXPECT_LT(platform::loadImage("data/image/missing.png"), 0);
    platform::shutdown();
    fs::current_path(old);
}

TEST_F(Paths, CopyingShippedFormationsNeverReplacesAPlayersFile) {
    write(root / "shipped" / "a.board", "shipped a");
    write(root / "shipped" / "b.board", "shipped b");
    write(root / "shipped" / "notes.txt", "not a formation");
    write(root / "save" / "a.board", "the player's a");
    std::string error;
    // Only .board files are copied, and a file already in save is skipped. The returned 1 counts
    // b.board alone, and the error stays empty on success.
    EXPECT_EQ(platform::copyMissingFormations(root / "shipped", root / "save", &error), 1);
    EXPECT_EQ(error, "");
    EXPECT_EQ(contents(root / "save" / "a.board"), "the player's a");
    EXPECT_EQ(contents(root / "save" / "b.board"), "shipped b");
    EXPECT_FALSE(fs::exists(root / "save" / "notes.txt"));

    // A missing source folder copies nothing, and the error names the folder.
    EXPECT_EQ(platform::copyMissingFormations(root / "nowhere", root / "save", &error), 0);
    EXPECT_NE(error.find("nowhere"), std::string::npos);
}

TEST_F(Paths, TheFirstStartFillsThePlayersFoldersAndLaterStartsLeaveThemAlone) {
    write(root / "shipped" / "a.board", "shipped a");
    write(root / "shipped" / "b.board", "shipped b");
    const std::optional<Places> chosen = platform::choosePlaces(installed());
    ASSERT_TRUE(chosen);
    const Places& places = *chosen;

    std::string error;
    // The first start copies both formations and makes the records folder and the settings file's
    // folder.
    ASSERT_TRUE(platform::preparePlayerFolders(places, root / "shipped", &error)) << error;
    EXPECT_EQ(contents(places.saveFolder / "a.board"), "shipped a");
    EXPECT_EQ(contents(places.saveFolder / "b.board"), "shipped b");
    EXPECT_TRUE(fs::is_directory(places.recordsFolder));
    EXPECT_TRUE(fs::is_directory(places.settingsFile.parent_path()));

    // The player edits one shipped formation and deletes the other: both choices stand.
    write(places.saveFolder / "a.board", "edited");
    fs::remove(places.saveFolder / "b.board");
    // b.board does not come back, so preparing does not simply copy missing files on every start.
    ASSERT_TRUE(platform::preparePlayerFolders(places, root / "shipped", &error)) << error;
    EXPECT_EQ(contents(places.saveFolder / "a.board"), "edited");
    EXPECT_FALSE(fs::exists(places.saveFolder / "b.board"));
}

// A first start that goes wrong in part costs only what failed: the formations still come in
// (or come in at the next start, once the cause is gone), and only a completed copy stops the
// copying, so a formation deleted after that stays deleted.
TEST_F(Paths, AFailedFirstStartStillBringsTheFormations) {
    struct Case {
        const char* name;
        std::function<void(const Places&)> block, mend;
        const char* says;   // part of the first start's error
        bool copiedAtOnce;  // the first start copied the formations all the same
    };
    // A file blocking the records folder or the settings folder fails the call with that folder
    // named in the error. The save folder is still made and the formations copied at once.
    // Unreadable shipped formations copy nothing until the next start, after the cause is mended.
    const Case cases[] = {
        {"a file where the records folder goes",
         [&](const Places& p) { write(p.recordsFolder, "not a folder"); },
         [](const Places& p) { fs::remove(p.recordsFolder); }, "records", true},
        {"a file where the settings folder goes",
         [&](const Places& p) { write(p.settingsFile.parent_path(), "not a folder"); },
         [](const Places& p) { fs::remove(p.settingsFile.parent_path()); }, ".config", true},
        {"the shipped formations cannot be read",
         [&](const Places&) { fs::rename(root / "shipped", root / "away"); },
         [&](const Places&) { fs::rename(root / "away", root / "shipped"); }, "shipped", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty root, so a copy completed in an earlier case cannot stop
        // this one.
        fs::remove_all(root);
        fs::create_directories(root);
        write(root / "shipped" / "a.board", "shipped a");
        write(root / "shipped" / "b.board", "shipped b");
        const std::optional<Places> chosen = platform::choosePlaces(installed());
        ASSERT_TRUE(chosen);
        const Places& places = *chosen;

        c.block(places);
        std::string error;
        EXPECT_FALSE(platform::preparePlayerFolders(places, root / "shipped", &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(fs::is_directory(places.saveFolder));
        EXPECT_EQ(fs::exists(places.saveFolder / "a.board"), c.copiedAtOnce);
        c.mend(places);
        error.clear();
        EXPECT_TRUE(platform::preparePlayerFolders(places, root / "shipped", &error)) << error;
        EXPECT_EQ(contents(places.saveFolder / "a.board"), "shipped a");
        EXPECT_EQ(contents(places.saveFolder / "b.board"), "shipped b");
        EXPECT_TRUE(fs::is_directory(places.recordsFolder));
        EXPECT_TRUE(fs::is_directory(places.settingsFile.parent_path()));

        // The copy has completed by now, so a formation deleted afterwards must stay deleted.
        fs::remove(places.saveFolder / "a.board");
        EXPECT_TRUE(platform::preparePlayerFolders(places, root / "shipped", &error)) << error;
        EXPECT_FALSE(fs::exists(places.saveFolder / "a.board")) << "a deleted formation came back";
    }
}

TEST_F(Paths, TheRunFolderIsNotPrepared) {
    write(root / "shipped" / "a.board", "shipped a");
    const fs::path old = fs::current_path();
    fs::current_path(root);
    // Default Places mean the run folder. Preparing succeeds without making save or records, even
    // though shipped formations exist. The error argument may be left out.
    EXPECT_TRUE(platform::preparePlayerFolders(Places{}, root / "shipped"));
    EXPECT_FALSE(fs::exists(root / "save"));
    EXPECT_FALSE(fs::exists(root / "records"));
    fs::current_path(old);
}

TEST_F(Paths, APlayerFolderThatCannotBeMadeIsAnError) {
    // A file named .local blocks HOME/.local/share/kolvaro/save, so that folder cannot be made.
    write(root / "home" / ".local", "a file where a folder should be");
    const std::optional<Places> places = platform::choosePlaces(installed());
    ASSERT_TRUE(places);
    std::string error;
    EXPECT_FALSE(platform::preparePlayerFolders(*places, root / "shipped", &error));
    EXPECT_NE(error.find(".local"), std::string::npos) << error;
}

}  // namespace
