#!/usr/bin/env python3
"""Every file the program writes is committed through DiskRoom::commit, the
one save path that flushes and gives up on any error: a plain
QSaveFile::commit() puts a file cut by a full disk in place of a whole one.

Fails, naming file and line, on any commit() call in a source under src/
that deals in QSaveFile (the source or its header names it), but for
DiskRoom's own."""

import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
own = root / "src" / "core" / "DiskRoom.cpp"
call = re.compile(r"(\.|->)\s*commit\s*\(\s*\)")
comment = re.compile(r"//.*$")

found = []
checked = 0
for source in sorted((root / "src").rglob("*.cpp")):
    if source == own:
        continue
    text = source.read_text(encoding="utf-8", errors="replace")
    header = source.with_suffix(".h")
    names = text + (header.read_text(encoding="utf-8", errors="replace") if header.exists() else "")
    if "QSaveFile" not in names:
        continue
    checked += 1
    for number, line in enumerate(text.splitlines(), 1):
        if call.search(comment.sub("", line)):
            found.append(f"{source.relative_to(root)}:{number}: {line.strip()}")

if checked == 0:
    print("no source that writes through QSaveFile was found: the check looked in the wrong place")
    sys.exit(1)
if found:
    print("A save file is committed around DiskRoom::commit:")
    print("\n".join(found))
    sys.exit(1)
print(f"{checked} sources that write files commit through DiskRoom::commit only")
