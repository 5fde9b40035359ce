#!/usr/bin/env python3
"""Checks that the headless tools link neither the match layer nor SDL.

The build writes what each tool links, followed through, to a file at configure time (see
kolvaro_tool_links in tools/tools.cmake), one line per library:

    TOOL LIBRARY
    TOOL                      (a line of its own: the tool was listed)

A library is forbidden when it is the match layer (kolvaro_match, kolvaro_match_core), the
whole of a layer that draws (kolvaro_platform, kolvaro_ui, kolvaro_formations and the layers
above), or anything of SDL. The headless parts (kolvaro_*_core) of the layers below the match,
the rules, the engine and the records are what the tools are meant to link.

usage: tool_links.py LINKS_FILE
Exit status 0 when no tool links a forbidden library, 1 (each offence on stderr) when one
does or when no tool was listed, 2 when the file cannot be read.
"""
import re
import sys

# Always built; kolvaro-tune is checked too where the build has it (not in a sanitizer build).
TOOLS = ("kolvaro-engine", "kolvaro-arena", "kolvaro-board")
FORBIDDEN = (
    re.compile(r"^kolvaro_(match|net|replay|app)(_core)?$"),
    re.compile(r"^kolvaro_(platform|ui|formations|game)$"),
    re.compile(r"sdl", re.IGNORECASE),
)


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            lines = [line.split() for line in f if line.strip()]
    except OSError as e:
        print("tool_links: %s" % e, file=sys.stderr)
        return 2
    listed = {words[0] for words in lines if len(words) == 1}
    offences = []
    for tool in TOOLS:
        if tool not in listed:
            offences.append("%s: not listed (is it still built?)" % tool)
    for words in lines:
        if len(words) == 2 and any(p.search(words[1]) for p in FORBIDDEN):
            offences.append("%s links %s" % (words[0], words[1]))
    for offence in offences:
        print("tool_links: " + offence, file=sys.stderr)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
