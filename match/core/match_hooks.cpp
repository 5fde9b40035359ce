#include "match/core/match_hooks.h"

MatchHooks& silentHooks()
{
    static MatchHooks hooks;
    return hooks;
}
