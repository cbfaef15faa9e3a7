#!/usr/bin/env python3
"""Fails when a source folder includes a folder above it: the folders depend one way only.

    core  <-  platform  <-  app  <-  motion, ai, behaviours, companion, update, setup  <-  pinchlet  <-  main.cpp

A folder may include its own headers and those of any folder to its left. Within the middle row,
behaviours may use the brain (ai) and motion; the others stay apart.
"""
import pathlib
import re
import sys

LAYERS = {
    "core": set(),
    "platform": {"core"},
    "app": {"core", "platform"},
    "ai": {"core", "platform"},
    "motion": {"core", "platform", "app"},
    "companion": {"core", "platform", "app"},
    "update": {"core", "platform", "app"},
    "setup": {"core", "platform", "app"},
    "behaviours": {"core", "platform", "app", "ai", "motion", "companion"},
    "pinchlet": {"core", "platform", "app", "ai", "motion", "behaviours", "companion", "update", "setup"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    bad = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp", ".in"} or path.parent == src:
            continue
        folder = path.relative_to(src).parts[0]
        allowed = LAYERS.get(folder)
        if allowed is None:
            bad.append(f"{path}: folder '{folder}' has no place in the layers")
            continue
        for used in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if used != folder and used in LAYERS and used not in allowed:
                bad.append(f"{path}: includes {used}/, which depends on {folder}/")
    for line in bad:
        print(line)
    print(f"layers: {'FAILED' if bad else 'ok'}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
