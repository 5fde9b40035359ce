// The game's command line, and the start-up's choice of where files live.

#include <gtest/gtest.h>
#include "tests/support/scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/startup.h"
#include "records/record_files.h"

namespace fs = std::filesystem;

// An unset status means handleCommandLine declined to answer and the game would start; 0 is a
// printed answer and 2 a refusal. For example, "-h" is not taken as help: it is refused with the
// usage on stderr.
TEST(CommandLine, AnswersHelpAndVersionAndRefusesEverythingElse) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> status;  // unset: the game starts
        const char* outHas;         // on stdout
        const char* errHas;         // on stderr
    };
    const Case cases[] = {
        {{}, std::nullopt, "", ""},
        {{"--help"}, 0, "usage: kolvaro", ""},
        {{"--version"}, 0, "kolvaro " KOLVARO_TEST_VERSION, ""},
        {{"--bogus"}, 2, "", "unknown argument '--bogus'"},
        {{"-h"}, 2, "", "usage: kolvaro"},
        {{"game.board"}, 2, "", "unknown argument 'game.board'"},
        {{"--help", "--bogus"}, 2, "", "usage: kolvaro"},
        {{"--version", "extra"}, 2, "", "too many arguments"},
    };
    for (const Case& c : cases) {
        // The trace names only the first argument, which is enough to tell these cases apart; the
        // empty list shows as "(none)".
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
        std::ostringstream out, err;
        EXPECT_EQ(handleCommandLine(c.arguments, out, err), c.status);
        // std::string::find("") returns 0 for any string, so an empty expectation in a case checks
        // nothing about that stream.
        EXPECT_NE(out.str().find(c.outHas), std::string::npos) << out.str();
        EXPECT_NE(err.str().find(c.errHas), std::string::npos) << err.str();
        // An answer goes to stdout alone, a refusal to stderr alone.
        if (c.status == 0) {
            EXPECT_EQ(err.str(), "");
        } else if (c.status == 2) {
            EXPECT_EQ(out.str(), "");
        } else {
            // Only the starting case reaches here; it must print nothing at all.
            EXPECT_EQ(out.str() + err.str(), "");
        }
    }
}

// Each test lays out a fake file system under a scratch folder (a working directory, an executable
// under usr/bin, and a home) and hands it to settleFilePlaces as its PathEnvironment.
class FilePlaces : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "cwd");
        environment.workingDirectory = root / "cwd";
        environment.executable = root / "usr" / "bin" / "kolvaro";
        environment.home = (root / "home").string();
    }
    // settleFilePlaces sets process-wide places and the records folder, so both are reset here to
    // keep one test's outcome from reaching the next.
    void TearDown() override {
        platform::setPlaces(platform::Places{});
        setRecordsFolder({});
    }
    // Puts a share/kolvaro folder next to the executable's bin, with image, sound and formations
    // folders and one formation file. The installed case expects that file to be copied into the
    // player's save folder.
    void install() {
        const fs::path share = root / "usr" / "share" / "kolvaro";
        fs::create_directories(share / "image");
        fs::create_directories(share / "sound");
        fs::create_directories(share / "formations");
        std::ofstream(share / "formations" / "shipped.board") << "x";
    }
    ScratchFolder scratch{"places"};
    fs::path root = scratch.path();
    platform::PathEnvironment environment;
};

TEST_F(FilePlaces, AnInstalledGameUsesThePlayersFolders) {
    install();
    std::ostringstream err;
    // On failure, what settleFilePlaces wrote to err is shown.
    ASSERT_TRUE(settleFilePlaces(environment, err)) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(platform::places().installed);
    EXPECT_EQ(platform::dataPath("data/image/a.png"),
              (root / "usr" / "share" / "kolvaro" / "image" / "a.png").string());
    EXPECT_TRUE(fs::exists(root / "home" / ".local/share/kolvaro/save/shipped.board"));
    EXPECT_TRUE(fs::is_directory(root / "home" / ".config/kolvaro"));
    EXPECT_EQ(recordsFolder(), root / "home" / ".local/share/kolvaro/records");
    // An installed game writes nothing into the working directory.
    EXPECT_TRUE(fs::is_empty(root / "cwd"));
}

// The window that says why the game cannot start speaks the system's language: Japanese as
// written, English from the catalog beside the game's data, or, where no data (and so no
// catalog) was found, standard error's English. Standard error keeps its English throughout.
TEST_F(FilePlaces, TheStartFailureIsShownInTheSystemsLanguage) {
    struct Case {
        const char* name;
        const char* language;  // LANGUAGE
        bool installed, catalog, home;
        const char* shownHas;
    };
    const Case cases[] = {
        {"no data, Japanese", "ja", false, false, true, "ゲームの画像と音が見つかりません"},
        {"no data, English", "en", false, false, true, "cannot find the game's pictures"},
        {"no home, Japanese", "ja", true, false, false, "HOME"},
        {"no home, English from the catalog", "en", true, true, false, "No folder for your files"},
    };
    // LANGUAGE belongs to the whole process, so it is saved here and restored or unset after the
    // loop, keeping later tests in their own language.
    const char* before = std::getenv("LANGUAGE");
    const std::string saved = before ? before : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing usr each round drops the previous case's install and catalog, so each case
        // starts from its own flags alone.
        fs::remove_all(root / "usr");
        if (c.installed) install();
        if (c.catalog) {
            const fs::path locale = root / "usr/share/kolvaro/locale/en";
            fs::create_directories(locale);
            // The English catalog comes from the build's run folder; only the catalog case gets
            // one.
            fs::copy_file(KOLVARO_RUN_DIR "/data/locale/en/kolvaro.mo", locale / "kolvaro.mo");
        }
        if (c.home)
            environment.home = (root / "home").string();
        else
            environment.home.reset();
        ::setenv("LANGUAGE", c.language, 1);
        std::ostringstream err;
        std::string shown;
        EXPECT_FALSE(settleFilePlaces(environment, err, &shown));
        EXPECT_NE(shown.find(c.shownHas), std::string::npos) << shown;
        const bool japanese = std::string(c.language) == "ja";
        // The shown text must contain one of these two Japanese words exactly when LANGUAGE is ja.
        EXPECT_EQ(shown.find("ゲーム") != std::string::npos ||
                      shown.find("フォルダ") != std::string::npos,
                  japanese)
            << shown;
        // 0xE3 is the UTF-8 lead byte of kana, so its absence shows that stderr carried no
        // Japanese text.
        EXPECT_EQ(err.str().find_first_of("\xe3"), std::string::npos) << "stderr: " << err.str();
    }
    if (before)
        ::setenv("LANGUAGE", saved.c_str(), 1);
    else
        ::unsetenv("LANGUAGE");
}

// Two failures in turn: no share folder at all, then an installed game with no HOME.
TEST_F(FilePlaces, StartingWithoutDataOrAHomeIsExplained) {
    std::ostringstream noData;
    EXPECT_FALSE(settleFilePlaces(environment, noData));
    EXPECT_NE(noData.str().find("cannot find the game's pictures and sounds"), std::string::npos);
    EXPECT_FALSE(platform::places().installed);
    // A failed start creates no folders in the home.
    EXPECT_FALSE(fs::exists(root / "home"));

    install();
    environment.home.reset();
    std::ostringstream noHome;
    EXPECT_FALSE(settleFilePlaces(environment, noHome));
    EXPECT_NE(noHome.str().find("set HOME"), std::string::npos) << noHome.str();
}
