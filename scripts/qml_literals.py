#!/usr/bin/env python3
"""Lists the colours, font sizes, spacings, margins, radii and durations the
QML documents write as literals instead of taking them from the theme, and
the behaviours that do not follow Theme.animationsEnabled.

    scripts/qml_literals.py [--summary] [--exclude PATH ...] [qml-folder]

A literal colour is a quoted "#rrggbb" or colour name, or Qt.rgba/hsla with
numbers. A literal size is one of the size properties whose value holds a
number other than 0 or 1 and no Theme name. A line that carries the comment
"fixed:" keeps a number a view is built to (or a text that only looks
like a colour) and is counted apart.
"""

import argparse
import os
import re
import sys

COLOUR_NAMES = {
    "white", "black", "red", "green", "blue", "yellow", "orange", "grey", "gray", "lightgrey", "lightgray",
    "darkgrey", "darkgray", "teal", "transparent", "cyan", "magenta", "purple", "silver", "navy", "lime",
}
HEX = re.compile(r'"#[0-9A-Fa-f]{3,8}"')
NAMED = re.compile(r'"([a-z]+)"')
FUNC = re.compile(r'Qt\.(rgba|hsla|hsva)\(\s*[0-9.]')
SIZE_PROPERTY = re.compile(
    r'\b(font\.pixelSize|font\.pointSize|font\.letterSpacing|spacing|radius|duration|'
    r'(?:anchors\.)?(?:margins|leftMargin|rightMargin|topMargin|bottomMargin|horizontalCenterOffset|'
    r'verticalCenterOffset)|border\.width|[a-zA-Z]*(?:Margin|Margins|Spacing|Radius|Duration|FontSize))\s*:\s*(.+)$')
NUMBER = re.compile(r'(?<![\w.])(\d+(?:\.\d+)?)(?![\w.])')
BEHAVIOUR = re.compile(r'\b(Behavior on \w+|SpringAnimation|SmoothedAnimation)\b')


def strip_comment(line):
    # Outside strings only; good enough for these documents.
    out, quote = [], None
    i = 0
    while i < len(line):
        c = line[i]
        if quote:
            out.append(c)
            if c == '\\' and i + 1 < len(line):
                out.append(line[i + 1])
                i += 1
            elif c == quote:
                quote = None
        elif c in '"\'':
            quote = c
            out.append(c)
        elif line.startswith('//', i):
            break
        else:
            out.append(c)
        i += 1
    return ''.join(out)


def scan(path):
    found = []
    lines = open(path, encoding='utf-8').read().split('\n')
    for n, raw in enumerate(lines, 1):
        code = strip_comment(raw)
        if not code.strip():
            continue
        rule = 'fixed:' in raw
        for m in HEX.finditer(code):
            found.append((n, 'colour', m.group(0), rule, raw.strip()))
        for m in NAMED.finditer(code):
            if m.group(1) in COLOUR_NAMES:
                found.append((n, 'colour', m.group(0), rule, raw.strip()))
        for m in FUNC.finditer(code):
            found.append((n, 'colour', m.group(0), rule, raw.strip()))
        m = SIZE_PROPERTY.search(code)
        if m and 'Theme.' not in m.group(2):
            # Halves (centring, round ends) are geometry, not sizes.
            value = re.sub(r'/\s*2(?![\d.])', '', m.group(2))
            numbers = [x for x in NUMBER.findall(value) if float(x) not in (0.0, 1.0)]
            if numbers:
                found.append((n, 'size', m.group(1) + ': ' + m.group(2).strip(), rule, raw.strip()))
        if BEHAVIOUR.search(code):
            block = ' '.join(lines[n - 1:n + 3])
            if 'Behavior on' in code and 'animationsEnabled' not in block:
                found.append((n, 'behaviour', code.strip(), rule, raw.strip()))
            if ('SpringAnimation' in code or 'SmoothedAnimation' in code) and 'animationsEnabled' not in ' '.join(lines[max(0, n - 4):n + 1]):
                found.append((n, 'behaviour', code.strip(), rule, raw.strip()))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('folder', nargs='?', default=os.path.join(os.path.dirname(__file__), '..', 'qml'))
    parser.add_argument('--summary', action='store_true', help='counts per document only')
    parser.add_argument('--exclude', nargs='*', default=[], help='documents or folders (relative to the folder) left out')
    args = parser.parse_args()
    root = os.path.normpath(args.folder)
    excluded = [os.path.normpath(e) for e in args.exclude]
    totals = {'colour': 0, 'size': 0, 'behaviour': 0, 'rule': 0}
    for dirpath, _, files in sorted(os.walk(root)):
        for name in sorted(files):
            if not name.endswith('.qml') or name == 'Theme.qml':
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            if any(rel == e or rel.startswith(e + os.sep) for e in excluded):
                continue
            found = scan(path)
            if not found:
                continue
            counts = {'colour': 0, 'size': 0, 'behaviour': 0, 'rule': 0}
            for (_, kind, _, rule, _) in found:
                counts['rule' if rule else kind] += 1
            for k in totals:
                totals[k] += counts[k]
            print('%-48s colours %3d  sizes %3d  behaviours %2d  fixed %3d' % (
                rel, counts['colour'], counts['size'], counts['behaviour'], counts['rule']))
            if not args.summary:
                for (n, kind, what, rule, _) in found:
                    print('    %4d %-9s %s%s' % (n, kind, what, '  (fixed)' if rule else ''))
    print('total: colours %d, sizes %d, behaviours %d, fixed %d' % (
        totals['colour'], totals['size'], totals['behaviour'], totals['rule']))
    return 0


if __name__ == '__main__':
    sys.exit(main())
