#pragma once
// A record of an online match for end-to-end tests: the first-player byte, every code that
// passes the link (sent or taken) and a hash of the board after it, the view and the outcome.
// Off unless a file is named (the scripted runner's --net-trace); the game never turns it on.
//
// Lines:  lobby                           the lobby opened
//         listening                       this PC waits for a connection
//         byte <b> sent|received          the first-player byte
//         start first=<h> second=<h> flipped=<0|1>
//         sent <code> [<hash>]            the hash follows the last of a run of sent codes
//         came <code>                     a peer's code arrived, before it is applied
//         took <code> <hash>              the peer's code applied (after any notice it brings)
//         decided <winner>                1 first player, 2 second player
//         ended <why>                     lost, silent, invalid, closed

#include <cstdint>
#include <string>

#include "rules/position.h"

void setNetTrace(const std::string& path);
bool netTraceOn();
void netTraceLine(const std::string& line);
// True once a line that is `text`, or begins with `text` and a space, has been written since
// the trace was turned on (the scripted runner's await).
bool netTraceHas(const std::string& text);
// The hash the trace writes for a board.
std::string netTraceHash(const Position& pos);
