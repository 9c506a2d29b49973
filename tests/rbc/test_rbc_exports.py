#!/usr/bin/env python3
"""A getter library exports exactly the names of its registry: the names of
its rule tables and its hand-written exports, nothing more, nothing less.

Usage: test_rbc_exports.py NM GENERATOR (LIBRARY TABLES)...
"""

import importlib.util
import subprocess
import sys


def main(argv):
    sys.dont_write_bytecode = True  # nothing is written beside the sources
    nm, generator, pairs = argv[0], argv[1], argv[2:]
    module = importlib.util.spec_from_file_location("gen_rbc_getters", generator)
    gen = importlib.util.module_from_spec(module)
    module.loader.exec_module(gen)
    failed = False
    for library, tables in zip(pairs[0::2], pairs[1::2]):
        behaviours, hand_written = gen.load(tables)
        registry = set(hand_written) | {n for b in behaviours for n in b.names}
        out = subprocess.run([nm, "-D", "--defined-only", library], capture_output=True, text=True, check=True).stdout
        exported = {line.split()[-1] for line in out.splitlines() if line.strip()}
        for name in sorted(registry - exported):
            print("%s: registered but not exported: %s" % (library, name))
        for name in sorted(exported - registry):
            print("%s: exported but not registered: %s" % (library, name))
        failed = failed or registry != exported
        print("%s: %d names" % (library, len(exported)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
