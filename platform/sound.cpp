// WAV sounds through SDL2_mixer. Each sound owns `buffers` mixer channels, so that many plays of
// it overlap; when all are busy the oldest play starts again. Without an audio device every
// sound is kept as a silent entry, so handles and play counts behave the same.

#include <SDL_mixer.h>

#include <cstdio>

#include "platform/paths.h"
#include "platform/platform_state.h"

namespace platform {
using namespace detail;

namespace {

// One per loaded sound. channels is this sound's own block of mixer channel numbers. nextChannel
// rotates through them only when all are busy. volume is kept even without a chunk, and plays
// counts every playSound on a known handle.
struct SoundEntry {
    Mix_Chunk* chunk = nullptr;  // null without an audio device
    std::vector<int> channels;
    std::size_t nextChannel = 0;
    int volume = 255;
    long plays = 0;
};

// channelsUsed is the total number of mixer channels handed out so far; each new sound takes the
// next block after it. next is the next handle.
struct Audio {
    bool open = false;
    int channelsUsed = 0;
    std::unordered_map<int, SoundEntry> sounds;
    int next = 0;
};

Audio& audio() {
    static Audio a;
    return a;
}

SoundEntry* find(Sound s) {
    auto it = audio().sounds.find(s);
    return it == audio().sounds.end() ? nullptr : &it->second;
}

// Used only without an audio device, so that a missing file still fails as it would with one.
bool fileReadable(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

void detail::initSound() {
    Audio& a = audio();
    // On any failure open stays false, and every later sound is loaded silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    a.open = true;
    // Starts with no channels, so block numbering begins at 0 to match channelsUsed.
    Mix_AllocateChannels(0);
}

void detail::shutdownSound() {
    Audio& a = audio();
    if (a.open) Mix_HaltChannel(-1);
    for (auto& [id, entry] : a.sounds)
        if (entry.chunk) Mix_FreeChunk(entry.chunk);
    if (a.open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Resets handles, channel count and the handle counter, so a later initSound starts from
    // nothing.
    a = Audio{};
}

bool audioAvailable() {
    return audio().open;
}

Sound loadSound(const std::string& runFolderPath, int buffers) {
    Audio& a = audio();
    const std::string path = dataPath(runFolderPath);
    if (!state().initialised) return -1;
    SoundEntry entry;
    if (a.open) {
        entry.chunk = Mix_LoadWAV(path.c_str());
        if (!entry.chunk) return -1;
        // Gets 1 to 32 channels. A first sound asking for 4 gets channels 0-3; a second asking for
        // 0 gets channel 4.
        int n = std::clamp(buffers, 1, 32);
        Mix_AllocateChannels(a.channelsUsed + n);
        for (int i = 0; i < n; ++i) entry.channels.push_back(a.channelsUsed + i);
        a.channelsUsed += n;
    } else if (!fileReadable(path)) {
        return -1;
    }
    // Handles count up from 0 and are never reused until shutdownSound.
    int id = a.next++;
    a.sounds.emplace(id, std::move(entry));
    return id;
}

void playSound(Sound s) {
    SoundEntry* e = find(s);
    if (!e) return;
    // Counted before the silent check, so play counts agree with and without a device.
    ++e->plays;
    if (!e->chunk || e->channels.empty()) return;
    int channel = -1;
    // An idle channel is preferred. With three channels all busy, plays land on 0, 1, 2, then 0
    // again.
    for (int c : e->channels)
        if (!Mix_Playing(c)) {
            channel = c;
            break;
        }
    if (channel < 0) {
        channel = e->channels[e->nextChannel];
        e->nextChannel = (e->nextChannel + 1) % e->channels.size();
    }
    Mix_PlayChannel(channel, e->chunk, 0);
}

void stopSound(Sound s) {
    SoundEntry* e = find(s);
    if (!e || !e->chunk) return;
    for (int c : e->channels) Mix_HaltChannel(c);
}

void setSoundVolume(Sound s, int volume) {
    SoundEntry* e = find(s);
    if (!e) return;
    e->volume = std::clamp(volume, 0, 255);
    // Maps 0..255 onto the mixer's 0..MIX_MAX_VOLUME with rounding: 255 gives 128, 128 gives 64,
    // and 1 gives 1.
    if (e->chunk) Mix_VolumeChunk(e->chunk, (e->volume * MIX_MAX_VOLUME + 127) / 255);
}

// Returns -1 for an unknown handle, which cannot be confused with volume 0.
int soundVolume(Sound s) {
    SoundEntry* e = find(s);
    return e ? e->volume : -1;
}

long soundPlayCount(Sound s) {
    SoundEntry* e = find(s);
    return e ? e->plays : 0;
}

}  // namespace platform
