#!/usr/bin/env python3
"""Fails when a source under src/ includes a header from its own layer's equal or from a layer above:
platform < core < assets < audio < game < render < app. Prints the include graph by folder."""
import os
import re
import sys

LAYERS = ["platform", "core", "assets", "audio", "game", "render", "app"]
INCLUDE = re.compile(r'\s*#\s*include\s+"([a-z_]+)/')


def folder_of(path, src):
    return os.path.relpath(path, src).split(os.sep)[0]


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    edges, wrong = {}, []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            path = os.path.join(root, name)
            folder = folder_of(path, src)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match or match.group(1) == folder:
                        continue
                    target = match.group(1)
                    edges.setdefault(folder, set()).add(target)
                    if folder not in LAYERS or target not in LAYERS or LAYERS.index(target) > LAYERS.index(folder):
                        wrong.append(f"{os.path.relpath(path, src)}:{number}: {folder} includes {target}/, above it")
    for folder in LAYERS:
        print(f"{folder} -> {', '.join(t for t in LAYERS if t in edges.get(folder, ()))}")
    for line in wrong:
        print(line, file=sys.stderr)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
