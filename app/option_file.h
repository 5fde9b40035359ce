#pragma once
// option.dat: nine bytes in the working directory holding the three settings, volume (signed
// 32-bit little-endian), background (the same) and effects (one byte).

#include <cstdint>
#include <string>

#include "ui/interface_sounds.h"
#include "ui/settings.h"

// The file's three fields are the settings.
using OptionValues = Settings;

enum class OptionRead { Read, Missing, Unreadable };

// Reads the file over `values`. A short file sets only the fields it holds whole; bytes after the
// ninth are ignored. Missing: no file of that name. Unreadable: present but cannot be opened.
OptionRead readOptionFile(const std::string& path, OptionValues& values);
// Writes the nine bytes whole or not at all (platform::writeFileWhole). False, with the reason
// in `error` when given, when any step failed; the old file is then left as it was.
bool writeOptionFile(const std::string& path, const OptionValues& values,
                     std::string* error = nullptr);

// Start-up: reads option.dat over `settings`, creating the file with them when it does not exist,
// then clamps the volume to 0..255 and applies it to the interface sounds.
void loadSettings(Settings& settings, const InterfaceSounds& sounds,
                  const std::string& path = "option.dat");
// The options scene: stores the settings.
bool saveSettings(const Settings& settings, const std::string& path = "option.dat");
