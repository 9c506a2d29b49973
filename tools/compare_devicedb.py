#!/usr/bin/env python3
"""Compares the sample device databases of two build trees: the same files
(by path below devicedb/) with the same bytes (SHA-256).

usage: compare_devicedb.py BUILD_A BUILD_B

Prints one line per file found in one tree only or with other bytes, then a
summary line. A few texts name files of their own database by absolute path
(the hard-cell information's include); such a file whose bytes differ only by
the two trees' paths is listed as such and does not count as a difference.
Exit status 0 when the two databases are identical but for those paths, 1
when they differ, 2 when an argument is wrong (not a build tree with a
devicedb/).
E.g. a sanitizer build against a plain one:
    tools/compare_devicedb.py build build-san
"""

import hashlib
import os
import sys


def listing(build):
    """{relative path: (size, sha256 hex)} of every file below BUILD/devicedb."""
    root = os.path.join(build, "devicedb")
    if not os.path.isdir(root):
        sys.stderr.write("compare_devicedb.py: '%s' has no devicedb directory\n" % build)
        sys.exit(2)
    files = {}
    for folder, dirs, names in os.walk(root):
        dirs.sort()
        for name in names:
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            digest = hashlib.sha256()
            with open(path, "rb") as f:
                for block in iter(lambda: f.read(1 << 20), b""):
                    digest.update(block)
            files[os.path.relpath(path, root)] = (os.path.getsize(path), digest.hexdigest())
    return files


def same_but_for_the_tree(a, b, path):
    """Whether devicedb/PATH of trees A and B differ only by each naming its own tree."""
    texts = []
    for build in (a, b):
        with open(os.path.join(build, "devicedb", path), "rb") as f:
            texts.append(f.read().replace(os.path.abspath(build).encode(), b"<build>"))
    return texts[0] == texts[1]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: compare_devicedb.py BUILD_A BUILD_B\n")
        return 2
    a, b = argv
    left, right = listing(a), listing(b)
    differences = by_tree_path = 0
    for path in sorted(set(left) | set(right)):
        if path in left and path in right:
            if left[path] == right[path]:
                continue
            if same_but_for_the_tree(a, b, path):
                print("same but for the tree's own path: %s" % path)
                by_tree_path += 1
                continue
            print("differs: %s (%d bytes against %d)" % (path, left[path][0], right[path][0]))
        else:
            print("only in %s: %s" % (a if path in left else b, path))
        differences += 1
    size = sum(s for s, _ in left.values())
    if differences:
        print("devicedb of %s and %s: %d of %d paths differ" % (a, b, differences, len(set(left) | set(right))))
        return 1
    print("devicedb of %s and %s: identical, %d files, %d bytes (%d of them but for the tree's own path)"
          % (a, b, len(left), size, by_tree_path))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
