#!/usr/bin/env python3
"""Checks that the folders under src/ form layers: a file includes headers of its own folder
and of folders below it, never of one above. The order is written once, in the README's
layout section:

    Layers, lowest first: engine, core, ...
    Backends (included by app only): platform
    Interfaces that backends implement: services/x.h, ...

A backend folder may include only the lowest layer, itself and the interface headers named on
the third line (headers of the game's own layers that use nothing but the standard library and
the lowest layer, so that a backend can implement them). A folder under src/ that the
order does not name is a fault too, so a new folder has to be placed first.

Usage: check-layers.py [ROOT]      (ROOT: the source tree, default: this script's parent)
       check-layers.py --self-test (checks the checker on a small made-up tree)
Prints one line per fault, "file:line: ...", and exits 1 when there is any.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'\s*#\s*include\s+"(([^"/]+)/[^"]*)"')
LAYERS = re.compile(r'\s*Layers, lowest first:\s*(.+)$')
BACKENDS = re.compile(r'\s*Backends \(included by app only\):\s*(.+)$')
SEAMS = re.compile(r'\s*Interfaces that backends implement:\s*(.+)$')


def read_order(root):
    layers, backends, seams = None, [], []
    with open(os.path.join(root, "README.md"), encoding="utf-8") as readme:
        for line in readme:
            if m := LAYERS.match(line):
                layers = [name.strip() for name in m.group(1).split(",")]
            elif m := BACKENDS.match(line):
                backends = [name.strip() for name in m.group(1).split(",")]
            elif m := SEAMS.match(line):
                seams = [name.strip() for name in m.group(1).split(",")]
    if not layers:
        sys.exit("check-layers: README.md has no line 'Layers, lowest first: ...'")
    return layers, backends, seams


def faults(root):
    layers, backends, seams = read_order(root)
    rank = {name: i for i, name in enumerate(layers)}
    src = os.path.join(root, "src")
    folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    out = []
    for folder in folders:
        if folder not in rank and folder not in backends:
            out.append(f"src/{folder}/: a folder the layer order in README.md does not name")
    for folder in folders:
        for dirpath, _, files in os.walk(os.path.join(src, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".hpp", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                shown = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        header, target = m.group(1), m.group(2)
                        if target == folder or not os.path.isdir(os.path.join(src, target)):
                            continue  # its own folder, or not a folder of src/ (a system or generated header)
                        if target in backends:
                            if folder != "app":
                                out.append(f"{shown}:{number}: {folder}/ includes the backend {target}/, which only app/ may")
                        elif folder in backends:
                            if rank.get(target, 0) > 0 and header not in seams:
                                out.append(f"{shown}:{number}: the backend {folder}/ includes {target}/; backends use only {layers[0]}/")
                        elif target not in rank or folder not in rank:
                            continue  # reported above as a folder without a place
                        elif rank[target] > rank[folder]:
                            out.append(f"{shown}:{number}: {folder}/ includes {header}, and {target}/ is above "
                                       f"{folder}/ (layers, lowest first: {', '.join(layers)})")
    return out


def self_test():
    files = {
        "README.md": "Layers, lowest first: engine, core, ui, game\nBackends (included by app only): platform\n"
                     "Interfaces that backends implement: ui/seam.h\n",
        "src/engine/a.h": '#include "engine/b.h"\n',
        "src/core/c.h": '#include "engine/a.h"\n#include <vector>\n#include "generated.h"\n',
        "src/ui/w.cpp": '#include "core/c.h"\n  # include "game/gm.h"\n',
        "src/game/gm.cpp": '#include "ui/w.h"\n#include "core/c.h"\n',
        "src/core/p.cpp": '#include "platform/x.h"\n',
        "src/platform/x.cpp": '#include "engine/a.h"\n#include "core/c.h"\n#include "ui/seam.h"\n#include "ui/w.h"\n',
        "src/extra/y.h": "\n",
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)) or root, exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        found = faults(root)
    expected = ["src/extra/", "src/ui/w.cpp:2:", "src/core/p.cpp:1:", "src/platform/x.cpp:2:", "src/platform/x.cpp:4:"]
    ok = len(found) == len(expected) and all(any(f.startswith(e) for f in found) for e in expected)
    if not ok:
        print("check-layers self-test: expected faults at", expected, "but found:", *found, sep="\n  ")
        return 1
    print(f"check-layers self-test: the {len(expected)} planted faults are found, nothing else")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = faults(root)
    for line in found:
        print(line)
    if found:
        print(f"check-layers: {len(found)} include(s) against the layer order in README.md")
        return 1
    layers, _, _ = read_order(root)
    print(f"check-layers: every include under src/ keeps the layers ({', '.join(layers)})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
