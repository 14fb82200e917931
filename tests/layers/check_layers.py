#!/usr/bin/env python3
"""Checks the library layering of a configured build tree.

Reads CMake's file-based API (codemodel v2) of a build tree and fails when
- the project's library targets (tessara_*) form a dependency cycle, or
- a source of a target includes ("...") a header that belongs to a project
  library the target does not link itself (a header of a layer above, of a
  layer it forgot to link, or of one it reaches only through another
  library, whose links may change under it).

Usage: check_layers.py <source dir> <build dir>
The build tree must have been configured after a codemodel query was placed
in <build dir>/.cmake/api/v1/query/codemodel-v2, with CMake's dependency
graph written to <build dir>/graph.dot (run_layers_check.sh does both). The
code model lists the libraries a static library reaches through the ones it
links too; the graph lists only the ones it names itself.
"""
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# An edge of CMake's graph: '"node1" -> "node2" [ style = dotted ] // a -> b'.
# Solid: PUBLIC, dotted: PRIVATE, dashed: INTERFACE (only its users link it).
EDGE = re.compile(r'^\s*"[^"]+"\s*->\s*"[^"]+"\s*(\[\s*style\s*=\s*(\w+)\s*\])?\s*//\s*(\S+)\s*->\s*(\S+)\s*$')


def load_direct_links(build):
    """The libraries each target names in its own target_link_libraries."""
    direct = {}
    with open(os.path.join(build, 'graph.dot')) as f:
        for line in f:
            m = EDGE.match(line)
            if m and m.group(2) != 'dashed':
                direct.setdefault(m.group(3), set()).add(m.group(4))
    return direct


def load_codemodel(build):
    reply = os.path.join(build, '.cmake', 'api', 'v1', 'reply')
    index = sorted(f for f in os.listdir(reply) if f.startswith('index-'))[-1]
    with open(os.path.join(reply, index)) as f:
        idx = json.load(f)
    cm_file = idx['reply']['codemodel-v2']['jsonFile']
    with open(os.path.join(reply, cm_file)) as f:
        codemodel = json.load(f)
    targets = {}
    for config in codemodel['configurations'][:1]:
        for t in config['targets']:
            with open(os.path.join(reply, t['jsonFile'])) as f:
                targets[t['id']] = json.load(f)
    return targets


def main():
    source, build = sys.argv[1], sys.argv[2]
    targets = load_codemodel(build)
    name_of = {tid: t['name'] for tid, t in targets.items()}
    libs = {tid for tid, t in targets.items()
            if t['name'].startswith('tessara_') and t['type'] == 'STATIC_LIBRARY'
            and not t['name'].startswith(('tessara_test', 'tessara_sim', 'tessara_fuzz', 'tessara_pch'))}

    # Dependencies between project libraries, from the link graph (what a
    # library reaches through the ones it links included).
    deps = {tid: {d['id'] for d in targets[tid].get('dependencies', []) if d['id'] in libs} for tid in libs}
    # What each library links itself.
    id_of = {name_of[tid]: tid for tid in libs}
    named = load_direct_links(build)
    direct = {tid: {id_of[n] for n in named.get(name_of[tid], ()) if n in id_of} for tid in libs}

    failures = []

    # Cycles: a library that reaches itself.
    def reach(start):
        seen, todo = set(), [start]
        while todo:
            for nxt in deps[todo.pop()]:
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        return seen
    closure = {tid: reach(tid) for tid in libs}
    cyclic = sorted(name_of[t] for t in libs if t in closure[t])
    if cyclic:
        failures.append('dependency cycle through: ' + ', '.join(cyclic))

    # Which library owns each header, by file name (headers are included by
    # bare name through the exported folders).
    owner = {}
    sources = {}
    for tid in libs:
        files = []
        for s in targets[tid].get('sources', []):
            path = s['path']
            if not os.path.isabs(path):
                path = os.path.join(source, path)
            if path.startswith(build):
                continue  # generated (moc, rcc)
            files.append(path)
            if path.endswith('.h'):
                owner.setdefault(os.path.basename(path), set()).add(tid)
        sources[tid] = files
    for header, owners in owner.items():
        if len(owners) > 1:
            failures.append('header %s belongs to %s' % (header, ', '.join(sorted(name_of[o] for o in owners))))

    # Every included project header belongs to the target or a library it
    # links itself: one reached only through another library is not its own
    # link, and goes when that library's links change.
    for tid in sorted(libs, key=lambda t: name_of[t]):
        allowed = {tid} | direct[tid]
        for path in sources[tid]:
            if not path.endswith(('.cpp', '.h', '.inc')):
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                owners = owner.get(os.path.basename(inc))
                if owners and not owners & allowed:
                    failures.append('%s: %s includes %s of %s, which it does not link%s' % (
                        name_of[tid], os.path.relpath(path, source), inc,
                        ', '.join(sorted(name_of[o] for o in owners)),
                        ' itself (only through another library)' if owners & closure[tid] else ''))

    # The folders tell the layers: a library whose folder lies inside another
    # library's folder is a lower half of that one's subsystem, which links
    # it (a high library in a low one's folder, or a low one kept in the top
    # layer's folder, reads as the wrong layer). Folders are the ones that
    # hold a library's own sources.
    folder = {}
    for tid in libs:
        dirs = {os.path.dirname(p) for p in sources[tid] if p.endswith(('.cpp', '.h'))}
        if len(dirs) == 1:
            folder[tid] = dirs.pop()
    for inner, inner_dir in sorted(folder.items(), key=lambda kv: name_of[kv[0]]):
        for outer, outer_dir in folder.items():
            if inner == outer or not inner_dir.startswith(outer_dir + os.sep):
                continue
            if inner not in closure[outer]:
                failures.append('%s lies in %s, the folder of %s, which does not link it' % (
                    name_of[inner], os.path.relpath(outer_dir, source), name_of[outer]))
    top = [t for t in libs if not any(t in closure[o] for o in libs)]
    for t in top:
        for other, other_dir in folder.items():
            if other != t and t in folder and other_dir.startswith(folder[t] + os.sep):
                failures.append('%s lies in %s, the top layer\'s folder' % (
                    name_of[other], os.path.relpath(folder[t], source)))

    order = sorted(libs, key=lambda t: (len(closure[t]), name_of[t]))
    print('%d libraries, bottom first, each with the libraries it links directly:' % len(libs))
    for tid in order:
        # The link graph lists what is reached through other libraries too;
        # show only the edges no other linked library already implies.
        implied = set()
        for d in deps[tid]:
            implied |= closure[d]
        below = sorted(name_of[d] for d in deps[tid] - implied)
        print('  %-28s -> %s' % (name_of[tid], ', '.join(below) if below else '(Qt only)'))
    if failures:
        print('\nLAYERING FAILURES:')
        for line in failures:
            print('  ' + line)
        return 1
    print('\nno cycle; every included project header comes from a library linked directly; each library\'s folder tells its layer')
    return 0


if __name__ == '__main__':
    sys.exit(main())
