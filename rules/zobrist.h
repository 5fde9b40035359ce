#pragma once
// The random keys of the position hash, fixed at compile time so every run (and both PCs of
// an online match) computes the same hash for the same position.

#include <array>
#include <cstdint>

namespace zobrist {

constexpr std::uint64_t splitmix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

struct Keys {
    // cell[square][piece byte]: the byte's 7 bits (kind index, side, flag) select the key.
    std::array<std::array<std::uint64_t, 128>, 81> cell{};
    // hand[side][entry][count]
    std::array<std::array<std::array<std::uint64_t, 100>, 16>, 2> hand{};
    std::uint64_t firstToMove = 0;
};

constexpr Keys makeKeys() {
    Keys keys;
    std::uint64_t state = 0x6b6f6c7661726f31ull;
    for (auto& square : keys.cell)
        for (std::size_t b = 1; b < square.size(); ++b) square[b] = splitmix(state);
    for (auto& side : keys.hand)
        for (auto& entry : side)
            for (std::size_t c = 1; c < entry.size(); ++c) entry[c] = splitmix(state);
    keys.firstToMove = splitmix(state);
    return keys;
}

// An empty cell and a count of 0 hash to 0, so a fresh position's hash needs no special case.
inline constexpr Keys keys = makeKeys();

}  // namespace zobrist
