"""Reads the periphery places of the sample mapping devices
(h/data/u2b2/periphery_places.tsv): the clock tiles and transceiver blocks
that stand outside the die's grid, each a block type of the
block-configuration device with its element type, location prefix and place.
Both the basic-data generator (the place blocks) and the hard-block generator
(the instances and their places) read it, so the two agree.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import genlib  # noqa: E402

HEADER = ["device", "block_type", "element", "prefix", "x", "y", "z"]


def read(path, elements):
    """Rows (device, block type, element, prefix, x, y, z) in file order;
    `elements` is the set of known element names. A bad row ends the run
    with its file, line and cause."""
    rows, seen_types, seen_places = [], set(), set()
    try:
        for lineno, cells in genlib.read_tsv(path, header=HEADER, columns=len(HEADER), skip_blank=True):
            device, block_type, element, prefix = cells[:4]
            where = "%s:%d: " % (path, lineno)
            if not device or not block_type or not prefix.isalnum():
                sys.exit(where + "expected a device, a block type and an alphanumeric location prefix")
            if element not in elements:
                sys.exit(where + "unknown element %r" % element)
            try:
                x, y, z = (int(c) for c in cells[4:])
            except ValueError:
                sys.exit(where + "the place %r is not three numbers" % " ".join(cells[4:]))
            if not all(0 <= c <= 32767 for c in (x, y, z)):
                sys.exit(where + "the place (%d, %d, %d) is outside 0 .. 32767" % (x, y, z))
            if (device, block_type) in seen_types or (device, x, y, z) in seen_places:
                sys.exit(where + "a block type or place of %s given twice" % device)
            seen_types.add((device, block_type))
            seen_places.add((device, x, y, z))
            rows.append((device, block_type, element, prefix, x, y, z))
    except genlib.TsvError as e:
        sys.exit("%s:%d: malformed table (%s)" % (e.path, e.line, e.kind))
    return rows
