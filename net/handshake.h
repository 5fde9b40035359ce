#pragma once
// The first byte of an online match: the waiting PC draws who moves first and tells the
// connecting PC in one byte (1: the waiting PC's player moves first). Which of the match's two
// peer slots the connection fills follows from that byte on each side.

#include <cstdint>

// The peer slots of a MainGame: the connection goes into exactly one of them.
struct PeerSlots {
    int firstPeer = -1;   // the first player plays at the other PC
    int secondPeer = -1;  // the second player plays at the other PC
};

// The byte the waiting PC sends for its coin (0 or 1): 1 when the coin is 0.
std::uint8_t firstPlayerByte(int coin);
// The waiting PC's slots after sending `byte`.
PeerSlots waitingSlots(std::uint8_t byte, int connection);
// The connecting PC's slots after receiving `byte`; any nonzero byte means the waiting PC's
// player moves first.
PeerSlots connectingSlots(std::uint8_t byte, int connection);
