#!/usr/bin/env python3
"""Checks every quoted include of the product folders against the build's own layer order.

The build writes its layers to a file at configure time (see kolvaro_layer in CMakeLists.txt),
one line each:

    layer NAME
    links NAME LAYER...       the layers NAME links to directly
    sources NAME GLOB...      its source globs (all of them, the headless part's too)
    headless NAME GLOB...     the globs of its headless part (what the fuzz build compiles)

A file belongs to the layer whose glob names it, whatever its extension (a header beside its
.cpp, a .inc beside both). A file may include its own layer and every layer below it (the links,
followed through); a file of a headless part may include only headless files, its own layer's
included, because the fuzz build has nothing else. Includes of files that belong to no layer
(tests, tools, system headers in quotes) are no business of this check.

usage: layer_includes.py LAYERS_FILE SOURCE_DIR
Exit status 0 when every include keeps to the order, 1 (each offence on stderr as
FILE:LINE: ...) when one does not, 2 when the layers file cannot be read.
"""
import fnmatch
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layers(path):
    """{name: {"links": [...], "sources": [...], "headless": [...]}} in the file's order."""
    layers = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            if not words:
                continue
            if words[0] == "layer" and len(words) == 2:
                layers.setdefault(words[1], {"links": [], "sources": [], "headless": []})
            elif words[0] in ("links", "sources", "headless") and len(words) >= 2 \
                    and words[1] in layers:
                layers[words[1]][words[0]] += words[2:]
            else:
                raise ValueError("%s:%d: cannot read %r" % (path, number, line.strip()))
    for name, layer in layers.items():
        for other in layer["links"]:
            if other not in layers:
                raise ValueError("%s: layer %s links to unknown layer %s" % (path, name, other))
    return layers


def any_extension(glob):
    """The glob of a source file widened to every file of that name: net/peer_*.cpp names
    net/peer_checks.h too."""
    stem, ext = os.path.splitext(glob)
    return stem + ".*" if ext else glob


def matches(path, glob):
    """fnmatch whose * does not cross a folder."""
    return path.count("/") == glob.count("/") and fnmatch.fnmatchcase(path, glob)


def below(layers):
    """Each layer with every layer it may include: itself and its links, followed through."""
    out = {}
    for name in layers:
        seen, todo = set(), [name]
        while todo:
            layer = todo.pop()
            if layer not in seen:
                seen.add(layer)
                todo += layers[layer]["links"]
        out[name] = seen
    return out


class Owners:
    """Which layer a file belongs to, and whether to its headless part."""

    def __init__(self, layers):
        self.globs = []  # (glob, layer, headless)
        for name, layer in layers.items():
            for glob in layer["headless"]:
                self.globs.append((any_extension(glob), name, True))
            for glob in layer["sources"]:
                self.globs.append((any_extension(glob), name, False))

    def owner(self, path):
        """(layer, headless) for a path relative to the source folder, None for no layer."""
        layer, headless = None, False
        for glob, name, part in self.globs:
            if matches(path, glob):
                if layer is not None and layer != name:
                    raise ValueError("%s belongs to two layers, %s and %s" % (path, layer, name))
                layer = name
                headless = headless or part
        return None if layer is None else (layer, headless)

    def files(self, root):
        """Every file of a layer under root, relative and sorted."""
        folders = sorted({os.path.dirname(glob) for glob, _, _ in self.globs})
        found = set()
        for folder in folders:
            full = os.path.join(root, folder)
            if not os.path.isdir(full):
                continue
            for entry in os.listdir(full):
                rel = entry if not folder else folder + "/" + entry
                if os.path.isfile(os.path.join(root, rel)) and self.owner(rel):
                    found.add(rel)
        return sorted(found)


def resolve(root, including, name):
    """The file a quoted include names, relative to root, as the compiler finds it: beside the
    including file first, then from the source folder. None when neither has it."""
    for base in (os.path.dirname(including), ""):
        candidate = os.path.normpath(os.path.join(base, name)).replace(os.sep, "/")
        if not candidate.startswith("../") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def offences(layers, root):
    """Every include that runs against the layer order, as 'FILE:LINE: ...' texts."""
    owners = Owners(layers)
    allowed = below(layers)
    out = []
    for path in owners.files(root):
        layer, headless = owners.owner(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = resolve(root, path, m.group(1))
            to = owners.owner(target) if target else None
            if to is None:
                continue
            to_layer, to_headless = to
            where = "%s:%d: includes %s" % (path, number, m.group(1))
            if to_layer not in allowed[layer]:
                out.append("%s: layer %s may not include layer %s, which is above it"
                           % (where, layer, to_layer))
            elif headless and not to_headless:
                out.append("%s: the headless part of layer %s may not include the windowed "
                           "part of layer %s" % (where, layer, to_layer))
    return out


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        layers = read_layers(argv[1])
    except (OSError, ValueError) as e:
        print("layer_includes: %s" % e, file=sys.stderr)
        return 2
    found = offences(layers, argv[2])
    for text in found:
        print(text, file=sys.stderr)
    if found:
        print("layer_includes: %d includes run against the layer order" % len(found),
              file=sys.stderr)
        return 1
    count = len(Owners(layers).files(argv[2]))
    print("layer_includes: the includes of %d files keep to the order of %d layers"
          % (count, len(layers)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
