// The current language and its catalog.

#include "platform/language.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/message_catalog.h"
#include "platform/paths.h"

namespace platform {

namespace {

constexpr const char* kEnglishCatalog = "data/locale/en/kolvaro.mo";
// A catalog larger than this is not one of ours; it is refused before it is read.
constexpr std::uintmax_t kCatalogLimit = 8u << 20;

// Shared by language(), setLanguage(), loadCatalog(), tr() and trc(); `english` stays empty until
// a catalog parses, and tr() and trc() then return the Japanese text unchanged.
struct LanguageState {
    Language current = Language::Japanese;
    std::optional<MessageCatalog> english;
    // Set by setLanguage() before its one load attempt and by each successful loadCatalog(), so a
    // failed load is not retried on later switches to English.
    bool englishTried = false;
};

LanguageState& state() {
    static LanguageState s;
    return s;
}

std::optional<std::vector<std::uint8_t>> readSmallFile(const std::string& path,
                                                       std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    char buffer[4096];
    // A final partial chunk fails read() but still has gcount() > 0, so its bytes are kept; the
    // next pass reads nothing and ends the loop. For a 5000-byte file, the passes add 4096 bytes,
    // then 904, then stop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        // Checked after each chunk, so at most the limit plus one 4096-byte buffer is held before
        // giving up.
        if (bytes.size() > kCatalogLimit) {
            if (error) *error = path + " is too large to be a catalog";
            return std::nullopt;
        }
    }
    // End of file also sets failbit and ends the loop; only bad() marks a real read error.
    if (in.bad()) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

Language language() {
    return state().current;
}

bool loadCatalog(Language language, const std::string& path, std::string* error) {
    // Japanese needs no catalog, so no file is opened.
    if (language == Language::Japanese) return true;  // the texts' own language
    std::optional<std::vector<std::uint8_t>> bytes = readSmallFile(path, error);
    if (!bytes) return false;
    std::optional<MessageCatalog> catalog = MessageCatalog::parse(*bytes);
    if (!catalog) {
        if (error) *error = path + " is not a valid catalog";
        return false;
    }
    // Reached only after a successful parse, so a failed load leaves the previous catalog in
    // place.
    state().english = std::move(catalog);
    state().englishTried = true;
    return true;
}

void setLanguage(Language language) {
    LanguageState& s = state();
    s.current = language;
    if (language == Language::English && !s.englishTried) {
        s.englishTried = true;
        std::string error;
        if (!loadCatalog(Language::English, dataPath(kEnglishCatalog), &error))
            std::fprintf(stderr, "kolvaro: %s; texts stay in Japanese\n", error.c_str());
    }
}

Language languageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (!value || !*value) continue;
        std::string_view v(value);
        if (std::string_view(name) == "LANGUAGE") {
            // LANGUAGE is a colon-separated list, and only its first entry counts: "ja:en" gives
            // "ja", while ":en" gives an empty entry and moves on to LC_ALL.
            v = v.substr(0, v.find(':'));
            if (v.empty()) continue;
        }
        const bool japanese =
            v.substr(0, 2) == "ja" && (v.size() == 2 || v[2] == '_' || v[2] == '.' || v[2] == '@');
        return japanese ? Language::Japanese : Language::English;
    }
    return Language::English;
}

}  // namespace platform

std::string tr(std::string_view japanese) {
    const platform::LanguageState& s = platform::state();
    if (s.current == platform::Language::English && s.english)
        if (const std::string* text = s.english->find(japanese)) return *text;
    return std::string(japanese);
}

std::string trc(std::string_view context, std::string_view japanese) {
    const platform::LanguageState& s = platform::state();
    if (s.current == platform::Language::English && s.english) {
        // gettext's key of an entry with a context: the context, EOT, the text.
        std::string key(context);
        // With context "notice" and text はい, the lookup key is "notice\x04はい".
        key += '\x04';
        key += japanese;
        if (const std::string* text = s.english->find(key)) return *text;
    }
    return std::string(japanese);
}

std::string fillIn(std::string text, std::string_view value) {
    // Only the first "{}" is replaced; text without one comes back unchanged.
    const std::size_t at = text.find("{}");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}
