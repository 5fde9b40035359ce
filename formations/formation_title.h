#pragma once
// The name a formation is shown under. The formations the game ships keep their Japanese file
// names (a player's copies and records name them so), and are shown under a name in the
// player's language; any other formation is shown under its own file name.

#include <string>

// The title of the formation file `fileName` (a bare name such as "本将棋.board"): a shipped
// formation's name in the player's language, else the name cut before ".board"
// (boardCaption).
std::string formationTitle(const std::string& fileName);
