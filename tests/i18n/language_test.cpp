// Choosing the language: the system's language at first start, the switch at run time, and the
// texts and pictures that follow it.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/language.h"
#include "ui/settings.h"

using platform::Language;

namespace {

// Restores Japanese (the tests' language) after a test that switches.
class LanguageSwitch : public ::testing::Test {
protected:
    void TearDown() override { platform::setLanguage(Language::Japanese); }
};

TEST(LanguageFromEnvironment, FirstSetVariableDecides) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        Language expected;
    };
    const Case cases[] = {
        {"nothing set", {}, Language::English},
        {"LANG ja_JP.UTF-8", {{"LANG", "ja_JP.UTF-8"}}, Language::Japanese},
        {"LANG ja", {{"LANG", "ja"}}, Language::Japanese},
        {"LANG en_US.UTF-8", {{"LANG", "en_US.UTF-8"}}, Language::English},
        {"LANG C", {{"LANG", "C"}}, Language::English},
        {"LANG jam (not Japanese)", {{"LANG", "jam_JM"}}, Language::English},
        {"LC_MESSAGES over LANG",
         {{"LC_MESSAGES", "ja_JP"}, {"LANG", "en_GB"}},
         Language::Japanese},
        {"LC_ALL over LC_MESSAGES",
         {{"LC_ALL", "C.UTF-8"}, {"LC_MESSAGES", "ja_JP"}},
         Language::English},
        {"LANGUAGE over all", {{"LANGUAGE", "ja:en"}, {"LC_ALL", "en_US"}}, Language::Japanese},
        {"LANGUAGE's first entry", {{"LANGUAGE", "en:ja"}, {"LANG", "ja_JP"}}, Language::English},
        {"empty variables are skipped",
         {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "ja_JP"}},
         Language::Japanese},
        {"LANGUAGE with an empty first entry",
         {{"LANGUAGE", ":en"}, {"LANG", "ja_JP"}},
         Language::Japanese},
    };
    for (const Case& c : cases) {
        auto getenv = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(platform::languageFromEnvironment(getenv), c.expected) << c.name;
    }
}

TEST(StartLanguage, AChosenLanguageOverridesTheSystems) {
    Settings settings;
    settings.language = Language::Japanese;
    EXPECT_EQ(startLanguage(settings), Language::Japanese);
    settings.language = Language::English;
    EXPECT_EQ(startLanguage(settings), Language::English);
}

TEST_F(LanguageSwitch, TextsFollowTheLanguageAtOnce) {
    // The run folder's catalog, as the game reads it.
    ASSERT_TRUE(platform::loadCatalog(Language::English,
                                      std::string(KOLVARO_RUN_DIR) + "/data/locale/en/kolvaro.mo"));
    EXPECT_EQ(tr("はい"), "はい");
    platform::setLanguage(Language::English);
    EXPECT_EQ(tr("はい"), "Yes");
    EXPECT_EQ(fillIn(tr("考え中… {}秒"), "12"), "Thinking… 12 s");
    // A text the catalog does not hold is shown as it is rather than lost.
    EXPECT_EQ(tr("カタログにない文"), "カタログにない文");
    platform::setLanguage(Language::Japanese);
    EXPECT_EQ(tr("はい"), "はい");
    EXPECT_EQ(fillIn(tr("考え中… {}秒"), "3"), "考え中… 3秒");
}

TEST_F(LanguageSwitch, AnUnreadableCatalogKeepsTheOldOne) {
    const std::string good = std::string(KOLVARO_RUN_DIR) + "/data/locale/en/kolvaro.mo";
    ASSERT_TRUE(platform::loadCatalog(Language::English, good));
    std::string error;
    EXPECT_FALSE(platform::loadCatalog(Language::English, "/nonexistent/kolvaro.mo", &error));
    EXPECT_NE(error.find("/nonexistent/kolvaro.mo"), std::string::npos) << error;
    // A file that is not a compiled catalog (its source) is refused with a reason.
    EXPECT_FALSE(platform::loadCatalog(Language::English,
                                       std::string(KOLVARO_SOURCE_DIR) + "/po/en.po", &error));
    EXPECT_NE(error.find("not a valid catalog"), std::string::npos) << error;
    platform::setLanguage(Language::English);
    EXPECT_EQ(tr("いいえ"), "No");
}

}  // namespace
