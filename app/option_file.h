#pragma once
// option.dat (in the working directory, or in the settings folder when installed: see
// platform/paths.h): nine bytes holding volume (signed 32-bit little-endian), background (the
// same) and effects (one byte), then, once the player has chosen a match against the computer,
// two more: the side (0 おまかせ, 1 先攻, 2 後攻) and the level (1..5); once the player has
// chosen a language, a twelfth: 0 Japanese, 1 English (the computer bytes are then written even
// before a computer match, with the dialog's defaults); once the player has chosen shaped
// marks, a thirteenth: 1 (the bytes before it are then written too, the language's as 255 when
// none was chosen); once the player has chosen a time control other than none, ten more: its
// kind (0 none, 1 sudden death, 2 Fischer, 3 byoyomi), the main time in seconds (32-bit
// little-endian), the increment or the period in seconds (the same), and the number of periods
// (one byte); the bytes before them are then written too, the marks' as 0 when plain. Readers of
// the nine-byte format ignore what follows the ninth byte, readers of the eleven-byte one the
// twelfth, readers of the twelve-byte one the thirteenth, and readers of the thirteen-byte one
// the time control; a file without the thirteenth byte reads as plain marks, one without a whole
// time control within its bounds as none.

#include <cstdint>
#include <string>

#include "platform/paths.h"
#include "ui/interface_sounds.h"
#include "ui/settings.h"

// The file's fields are the settings.
using OptionValues = Settings;

enum class OptionRead { Read, Missing, Unreadable };

// Reads the file over `values`. A short file sets only the fields it holds whole; the computer
// choice is taken only when both of its bytes are there and in range, the language only when its
// byte is there and 0 or 1, the shaped marks likewise, the time control only when all its ten bytes
// are there and spell a valid one, and anything after them is ignored. Missing:
// no file of that name. Unreadable: present but cannot be opened.
OptionRead readOptionFile(const std::string& path, OptionValues& values);
// Writes the nine bytes (eleven with a computer choice, twelve with a language, thirteen with
// shaped marks, twenty-three with a time control) whole or not at all (platform::writeFileWhole).
// False, with the reason in `error` when given, when any step failed; the old file is then left as
// it was.
bool writeOptionFile(const std::string& path, const OptionValues& values,
                     std::string* error = nullptr);

// Start-up: reads option.dat over `settings`, creating the file with them when it does not exist,
// then clamps the volume to 0..255 and applies it to the interface sounds. Returns why a missing
// file could not be created (the settings then hold for this run only); empty otherwise.
[[nodiscard]] std::string loadSettings(
    Settings& settings, const InterfaceSounds& sounds,
    const std::string& path = platform::places().settingsFile.string());
// Stores the settings (the options scene, the choice of a match against the computer). False,
// with the reason in `error` when given, when they could not be; they then hold for this run only.
[[nodiscard]] bool saveSettings(const Settings& settings, std::string* error = nullptr,
                                const std::string& path = platform::places().settingsFile.string());
// What the description bar says of settings that could not be stored: "設定を保存できません: "
// and the reason, in the current language.
std::string settingsFailureNotice(const std::string& reason);
