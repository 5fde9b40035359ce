#include "net/handshake.h"

std::uint8_t firstPlayerByte(int coin) {
    return coin == 0 ? 1 : 0;
}

PeerSlots waitingSlots(std::uint8_t byte, int connection) {
    PeerSlots slots;
    if (byte == 1)
        slots.secondPeer = connection;  // we move first; the peer plays second
    else
        slots.firstPeer = connection;
    return slots;
}

PeerSlots connectingSlots(std::uint8_t byte, int connection) {
    PeerSlots slots;
    if (byte != 0)
        slots.firstPeer = connection;  // the waiting player moves first
    else
        slots.secondPeer = connection;
    return slots;
}
