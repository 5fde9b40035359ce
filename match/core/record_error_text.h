#pragma once
// The reasons a record cannot be read or written, in the player's language: the records layer
// knows no catalog and gives its refusals as kinds (records/record.h); the game words them here,
// when they are shown, so a switch of language words them anew.

#include <string>

#include "records/record.h"
#include "rules/action_code.h"

// Why the rules refused a code, in the player's language.
std::string codeErrorText(CodeError error);
// Why a record was refused, in the player's language: "line N: reason", or the reason alone
// for a refusal of the whole file.
std::string recordErrorText(const RecordError& error);
