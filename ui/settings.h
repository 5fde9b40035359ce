#pragma once
// Settings: the program's settings, as option.dat holds them. One object, made and read from the
// file at start-up, lives as long as the program; scenes that show or use a setting get it
// read-only. Two places change it, both storing it through saveSettings(): the options scene
// (volume, background, effects, marks, language) and the main menu's choices for a match at this PC
// (its time control) and against the computer.

#include <cstdint>
#include <optional>

#include "platform/language.h"
#include "records/time_control.h"

// Which side the player takes in a match against the computer.
enum class PlayerSide : std::uint8_t {
    Random = 0,  // おまかせ: drawn when the match starts
    First = 1,   // 先攻
    Second = 2,  // 後攻
};

// The last choice made for a match against the computer.
struct ComputerChoice {
    PlayerSide side = PlayerSide::First;
    int level = 2;  // 1..5
    bool operator==(const ComputerChoice&) const = default;
};

struct Settings {
    int volume = 128;          // of the interface sounds, 0..255 once read
    int background = 1;        // 2, 3 select background2/3; any other value background.png
    std::uint8_t effects = 1;  // nonzero: visual effects in a match
    // Unset until the player has once chosen a match against the computer (or read one).
    std::optional<ComputerChoice> computer;
    // Unset until the player has once chosen a language in the options (or read one); the
    // system's language serves until then.
    std::optional<platform::Language> language;
    // The match's target and last-action marks differ in shape as well as colour.
    bool shapedMarks = false;
    // The clocks of a match at this PC or against the computer, as last chosen (none until then).
    TimeControl timeControl;
};

// The language the interface starts in: the chosen one, else the system's.
platform::Language startLanguage(const Settings& settings);

// "data/image/background.png", "...2.png" or "...3.png" for the background setting.
const char* backgroundImagePath(const Settings& settings);
