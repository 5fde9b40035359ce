// Reading and writing option.dat.

#include "app/option_file.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <filesystem>
#include <system_error>

#include "platform/language.h"
#include "platform/platform.h"
#include "platform/whole_file.h"

namespace {

constexpr std::size_t kBaseSize = 9;       // volume, background, effects
constexpr std::size_t kComputerSize = 11;  // + the side and the level of a computer match
constexpr std::size_t kLanguageSize = 12;  // + the language
constexpr std::size_t kMarksSize = 13;     // + the shaped marks
constexpr std::size_t kClockSize = 23;     // + the time control: kind, main, step, periods
// The language's byte of a file written only for a later byte: no language chosen.
constexpr unsigned char kNoLanguage = 0xFF;

std::int32_t readLittle32(const unsigned char* p) {
    std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                      std::uint32_t(p[3]) << 24;
    return static_cast<std::int32_t>(v);
}

void writeLittle32(unsigned char* p, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The time control of the ten bytes at `p`, or none when they spell no valid one.
TimeControl readTimeControl(const unsigned char* p) {
    if (p[0] > static_cast<unsigned char>(TimeControlKind::Byoyomi)) return {};
    TimeControl control;
    control.kind = static_cast<TimeControlKind>(p[0]);
    control.mainSeconds = readLittle32(p + 1);
    const std::int32_t step = readLittle32(p + 5);
    // A field its kind does not use must be 0, as validTimeControl asks of the others.
    if (control.kind == TimeControlKind::Byoyomi) {
        control.periodSeconds = step;
        control.periods = p[9];
    } else if (p[9] != 0) {
        return {};
    } else if (control.kind == TimeControlKind::Fischer) {
        control.incrementSeconds = step;
    } else if (step != 0) {
        return {};
    }
    return validTimeControl(control) ? control : TimeControl{};
}

// The ten bytes of `control`, assumed valid, at `p`.
void writeTimeControl(unsigned char* p, const TimeControl& control) {
    p[0] = static_cast<unsigned char>(control.kind);
    writeLittle32(p + 1, control.mainSeconds);
    writeLittle32(p + 5, control.kind == TimeControlKind::Fischer ? control.incrementSeconds
                                                                  : control.periodSeconds);
    p[9] = static_cast<unsigned char>(control.periods);
}

}  // namespace

OptionRead readOptionFile(const std::string& path, OptionValues& values) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::error_code ec;
        return std::filesystem::exists(path, ec) || ec ? OptionRead::Unreadable
                                                       : OptionRead::Missing;
    }
    unsigned char bytes[kClockSize] = {};
    std::size_t got = std::fread(bytes, 1, kClockSize, f);
    std::fclose(f);
    if (got >= 4) values.volume = readLittle32(bytes);
    if (got >= 8) values.background = readLittle32(bytes + 4);
    if (got >= 9) values.effects = bytes[8];
    if (got >= kComputerSize) {
        const int side = bytes[9], level = bytes[10];
        if (side <= 2 && level >= 1 && level <= 5)
            values.computer = ComputerChoice{static_cast<PlayerSide>(side), level};
    }
    if (got >= kLanguageSize && bytes[11] <= 1)
        values.language = static_cast<platform::Language>(bytes[11]);
    if (got >= kMarksSize && bytes[12] <= 1) values.shapedMarks = bytes[12] == 1;
    if (got >= kClockSize) values.timeControl = readTimeControl(bytes + kMarksSize);
    return OptionRead::Read;
}

bool writeOptionFile(const std::string& path, const OptionValues& values, std::string* error) {
    unsigned char bytes[kClockSize] = {};
    writeLittle32(bytes, values.volume);
    // A time control that is not valid cannot be read back: it is stored as none.
    const bool timed =
        values.timeControl.kind != TimeControlKind::None && validTimeControl(values.timeControl);
    writeLittle32(bytes + 4, values.background);
    bytes[8] = values.effects;
    std::size_t size = kBaseSize;
    if (values.computer || values.language || values.shapedMarks || timed) {
        // The language's byte must follow the computer's two: without a choice they hold what
        // the dialog would offer first.
        const ComputerChoice computer = values.computer.value_or(ComputerChoice{});
        bytes[9] = static_cast<unsigned char>(computer.side);
        bytes[10] = static_cast<unsigned char>(computer.level);
        size = kComputerSize;
    }
    if (values.language || values.shapedMarks || timed) {
        // Read back as "not chosen": the system's language keeps serving.
        bytes[11] = values.language ? static_cast<unsigned char>(*values.language) : kNoLanguage;
        size = kLanguageSize;
    }
    if (values.shapedMarks || timed) {
        bytes[12] = values.shapedMarks ? 1 : 0;
        size = kMarksSize;
    }
    if (timed) {
        writeTimeControl(bytes + kMarksSize, values.timeControl);
        size = kClockSize;
    }
    return platform::writeFileWhole(path, std::span<const std::uint8_t>(bytes, size), error);
}

std::string loadSettings(Settings& settings, const InterfaceSounds& sounds,
                         const std::string& path) {
    Settings values = settings;
    OptionRead result = readOptionFile(path, values);
    // Only a file that is not there is created; one that exists but cannot be read is left
    // untouched and the defaults serve this run.
    std::string error;
    if (result == OptionRead::Missing && !writeOptionFile(path, values, &error) && error.empty())
        error = "cannot write " + path;
    values.volume = std::clamp(values.volume, 0, 255);
    settings = values;
    sounds.setVolume(settings.volume);
    return error;
}

bool saveSettings(const Settings& settings, std::string* error, const std::string& path) {
    return writeOptionFile(path, settings, error);
}

std::string settingsFailureNotice(const std::string& reason) {
    return tr("設定を保存できません: ") + reason;
}
