#!/usr/bin/env python3
"""Fails when a source folder includes a header of a layer above it.

Each folder of src/ may include its own headers and those of the folders listed for it;
anything else is a climb (the model reading program logic, the data layer reading the
model, a page reading the main window, the command line reading controls or Qt). Every
layer listed holds a folder.
"""
import pathlib
import re
import sys

ALLOWED = {
    "base": set(),
    "numeric": {"base"},
    "data": {"base", "numeric"},
    "analysis": {"base", "numeric", "data"},
    "model": {"base"},
    "pages": {"base", "numeric", "data", "analysis", "model"},
    "settings": {"base", "numeric", "data", "model"},
    "app": {"base", "numeric", "data", "analysis", "model", "pages", "settings"},
    "qt": {"base", "numeric", "data", "analysis", "model", "pages", "settings", "app"},
    "cli": {"base", "numeric", "data", "analysis"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.M)


def main(src: pathlib.Path) -> int:
    # A layer that no folder holds is a leftover, not a place for code to go.
    climbs = [f"{src / layer}: layer {layer} has no folder" for layer in ALLOWED
              if not (src / layer).is_dir()]
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp"} or path.parent == src:
            continue
        layer = path.relative_to(src).parts[0]
        if layer not in ALLOWED:
            climbs.append(f"{path}: folder {layer} has no place in the layers")
            continue
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if target != layer and target not in ALLOWED[layer]:
                climbs.append(f"{path}: {layer} includes {target}/")
    for c in climbs:
        print(c)
    return 1 if climbs else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
