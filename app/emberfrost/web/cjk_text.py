#!/usr/bin/env python3
"""Writes every non-ASCII character of the game's texts (content and sources) to OUT,
the glyphs the page's CJK font keeps.   cjk_text.py OUT DIR..."""
import pathlib
import sys

SUFFIXES = {".tmj", ".tj", ".json", ".cpp", ".h"}

chars = set()
for root in sys.argv[2:]:
    for path in pathlib.Path(root).rglob("*"):
        if path.suffix in SUFFIXES and path.is_file():
            chars.update(c for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7E)
pathlib.Path(sys.argv[1]).write_text("".join(sorted(chars)), encoding="utf-8")
