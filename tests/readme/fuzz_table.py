#!/usr/bin/env python3
"""The fuzz-target table of docs/testing.md against the targets the fuzz
build defines, read from the CMake files below fuzz/ (no clang build needed):
every target has exactly one row and every row is a target; every row says
what it feeds and names its seeds; every seed path of the source tree exists,
and every corpus directory below fuzz/ is the seeds of some row (a corpus no
row names is a row that lost its seeds).

usage: fuzz_table.py SOURCE_DIR
"""
import os
import re
import sys

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def cmake_targets(source):
    """{target: CMake file} of every vx_add_fuzzer call below fuzz/. A name
    given as ${var} is resolved through the foreach loop around the call; any
    other form of name is a failure, so that no target can slip past."""
    targets = {}
    for root, _, files in sorted(os.walk(os.path.join(source, "fuzz"))):
        if "CMakeLists.txt" not in files:
            continue
        path = os.path.join(root, "CMakeLists.txt")
        rel = os.path.relpath(path, source)
        loops = []  # (variable, [values]) of the open foreach loops
        with open(path, encoding="utf-8") as f:
            text = f.read()
        # Comments out, so that a commented call is no target.
        lines = [re.sub(r"#.*", "", line) for line in text.split("\n")]
        for number, line in enumerate(lines, 1):
            m = re.match(r"\s*foreach\s*\(\s*(\w+)\s+([^)]*)\)", line)
            if m:
                words = m.group(2).split()
                if words and words[0] in ("IN", "RANGE"):
                    fail("%s:%d: a foreach form this test does not read" % (rel, number))
                    words = []
                loops.append((m.group(1), words))
                continue
            if re.match(r"\s*endforeach\s*\(", line):
                if loops:
                    loops.pop()
                continue
            m = re.search(r"\bvx_add_fuzzer\s*\(\s*(\S+)", line)
            if not m:
                continue
            word = m.group(1)
            names = []
            if re.fullmatch(r"[A-Za-z0-9_]+", word):
                names = [word]
            else:
                v = re.fullmatch(r"\$\{(\w+)\}", word)
                loop = [values for var, values in loops if v and var == v.group(1)]
                if not loop:
                    fail("%s:%d: cannot tell the target name of '%s'" % (rel, number, word))
                    continue
                names = loop[-1]
            for name in names:
                if name in targets:
                    fail("%s:%d: %s is defined again (first in %s)" % (rel, number, name, targets[name]))
                targets[name] = rel
    return targets


def table_rows(page, heading):
    """(line number, [cells]) of the first table below `heading`."""
    with open(page, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if heading not in lines:
        fail("%s has no heading '%s'" % (page, heading))
        return []
    rows = []
    in_table = 0
    for number, line in enumerate(lines[lines.index(heading) + 1:], lines.index(heading) + 2):
        if line.startswith("## "):
            break
        if not (line.startswith("|") and line.endswith("|")):
            if in_table:
                break
            continue
        in_table += 1
        if in_table <= 2:
            continue
        rows.append((number, [c.strip() for c in line[1:-1].split("|")]))
    return rows


def main():
    source = os.path.abspath(sys.argv[1])
    page = os.path.join(source, "docs", "testing.md")
    targets = cmake_targets(source)
    if not targets:
        fail("no vx_add_fuzzer call found below fuzz/")
    seen = {}
    named_paths = set()
    for number, cells in table_rows(page, "## Fuzz targets"):
        where = "docs/testing.md:%d" % number
        if len(cells) != 3:
            fail("%s: %d cells, expected target, what it feeds, seeds" % (where, len(cells)))
            continue
        target, feeds, seeds = cells
        m = re.fullmatch(r"`([A-Za-z0-9_]+)`", target)
        if not m:
            fail("%s: the target cell '%s' is not one `name`" % (where, target))
            continue
        name = m.group(1)
        if name in seen:
            fail("%s: %s has a row already (line %d)" % (where, name, seen[name]))
        seen[name] = number
        if name not in targets:
            fail("%s: %s is no target of the fuzz build" % (where, name))
        if not feeds:
            fail("%s: %s does not say what it feeds" % (where, name))
        if not seeds:
            fail("%s: %s names no seeds (write 'none' when it has none)" % (where, name))
        for word in re.findall(r"`([^`]+)`", seeds):
            if re.match(r"(fuzz|tests)/", word):
                named_paths.add(os.path.normpath(word))
                if not os.path.exists(os.path.join(source, word)):
                    fail("%s: the seeds of %s, %s, do not exist" % (where, name, word))
    for name in sorted(set(targets) - set(seen)):
        fail("docs/testing.md: no row for %s (%s)" % (name, targets[name]))
    # Every corpus directory below fuzz/ is some row's seeds.
    for root, dirs, _ in os.walk(os.path.join(source, "fuzz")):
        for d in dirs:
            if d.startswith("corpus"):
                rel = os.path.relpath(os.path.join(root, d), source)
                if rel not in named_paths:
                    fail("docs/testing.md: no row names the corpus %s" % rel)
    if failures:
        print("%d faults in the fuzz-target table" % len(failures))
        return 1
    print("the fuzz-target table names the %d targets of the fuzz build" % len(targets))
    return 0


if __name__ == "__main__":
    sys.exit(main())
