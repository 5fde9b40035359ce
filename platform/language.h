#pragma once
// The language of the interface: Japanese (the language the game's texts are written in) or
// English (read from data/locale/en/kolvaro.mo). It can change at any moment; texts are
// translated when they are made, so a scene made after a switch is wholly in the new language.
// Every text a player can see passes through tr() (or N_() where it is stored before it is
// shown), which is also how the catalog tools find them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class Language : std::uint8_t {
    Japanese = 0,
    English = 1,
};

// The language texts and pictures are shown in now; Japanese until setLanguage() is called.
Language language();
// Switches the language. English reads its catalog the first time it is chosen; when that
// catalog cannot be read, the reason goes to stderr and texts stay in Japanese.
void setLanguage(Language language);
// Reads the catalog of `language` from `path` now, replacing any read before. False, with the
// reason in `error` when given, when the file is missing or malformed (the old one then stays).
bool loadCatalog(Language language, const std::string& path, std::string* error = nullptr);

// The language the system asks for: the first of LANGUAGE (its first entry), LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides; Japanese when it names "ja" (ja,
// ja_JP.UTF-8, ...), English for anything else and when none is set.
Language languageFromEnvironment(const std::function<const char*(const char*)>& getenv =
                                     [](const char* n) { return std::getenv(n); });

}  // namespace platform

// `japanese` in the current language: itself in Japanese, its catalog entry in English (itself
// again when the catalog has no entry).
std::string tr(std::string_view japanese);
// `japanese` as tr() gives it, told apart by `context` from the same words used elsewhere: a
// notice's single answer はい reads "OK" in English, a question's はい "Yes". The catalog keys
// such an entry by its context (msgctxt) as well as its text.
std::string trc(std::string_view context, std::string_view japanese);
// Marks a text that is translated later, where it is used (tables of captions).
constexpr const char* N_(const char* japanese) {
    return japanese;
}
// `text` with its first "{}" replaced by `value`: numbers inside translated sentences.
std::string fillIn(std::string text, std::string_view value);
