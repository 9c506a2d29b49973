#!/usr/bin/env python3
"""Writes the PKG text of every distinct device, package and pin count of the
sample parts ("<device><package><pins>.pkg", lower case), which
vornexa_pkg_build turns into archives.

Rules (our own, from h/data/pkg): the layout of a package kind
(sample_pkg_rules.tsv) places its pins. A grid package has the smallest grid
of its aspect (width:height) that holds the pins, with the extra positions
left empty at its centre or its corners; its pins are named by row letters
(A..Z, AA..) and column number. Packages with pins on four or two sides
number their pins from 1 around the body. The layout depends only on the
package and pin count, so devices that share a package (vertical migration
partners) have the same pins. Each pin has a role (sample_pin_roles.tsv, the
first row that matches its ordinal i: i == offset for every 0, else
i % every == offset): its kind code, and a second name ({k} is i // every)
for PLL power and MSEL pins. IO pins are bonded to the next pad of the
device's PAD data. Key names are the blockenumtext registry's. The supply
rules (sample_pkg_supply_rules.tsv) give the rows of package table 5 (the
supply-voltage table) of a family's packages of one kind.

usage: gen_sample_pkgs.py DATA_DIR OUT_DIR
"""
import math
import os
import sys
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir))
from genlib import read_tsv, write_if_changed  # noqa: E402


# The family whose packages carry package bool key 1.
KNOWN_PACKAGE_FAMILY = "CORVASH"


def rows(path):
    return [cells for _, cells in list(read_tsv(path, header=True))[1:]]


def row_label(r):
    label = ""
    r += 1
    while r:
        r, m = divmod(r - 1, 26)
        label = chr(ord("A") + m) + label
    return label


def grid_positions(n, aspect, holes):
    a, b = (int(x) for x in aspect.split(":"))
    h = max(1, math.ceil(math.sqrt(n * b / a)))
    w = max(1, math.ceil(n / h))
    cells = [(x, y) for y in range(h) for x in range(w)]
    extra = w * h - n
    if extra:
        cx, cy = (w - 1) / 2.0, (h - 1) / 2.0
        if holes == "centre":
            rank = sorted(cells, key=lambda c: ((c[0] - cx) ** 2 + (c[1] - cy) ** 2, c[1], c[0]))
        elif holes == "corners":
            rank = sorted(cells, key=lambda c: (-((c[0] - cx) ** 2 + (c[1] - cy) ** 2), c[1], c[0]))
        else:
            raise SystemExit("gen_sample_pkgs: a grid needs holes 'centre' or 'corners', not '%s'" % holes)
        empty = set(rank[:extra])
        cells = [c for c in cells if c not in empty]
    return w, h, [("%s%d" % (row_label(y), x + 1), x, y) for x, y in cells]


def side_positions(n, sides):
    if sides == 2:
        half = (n + 1) // 2
        pos = [(0, i) if i < half else (1, n - 1 - i) for i in range(n)]
        return 2, half, [(str(i + 1), x, y) for i, (x, y) in enumerate(pos)]
    side = (n + 3) // 4
    pos = []
    for i in range(n):
        s, k = divmod(i, side)
        pos.append([(k + 1, 0), (side + 1, k + 1), (side - k, side + 1), (0, side - k)][s])
    return side + 2, side + 2, [(str(i + 1), x, y) for i, (x, y) in enumerate(pos)]


def role_of(i, roles):
    for r in roles:
        if (r["every"] == 0 and i == r["offset"]) or (r["every"] and i % r["every"] == r["offset"]):
            return r
    raise SystemExit("gen_sample_pkgs: no role for pin %d" % i)


def package_text(job):
    out, name, package, value, pins, layout, keys, roles, known_package, supply = job
    if layout["layout"] == "grid":
        w, h, placed = grid_positions(pins, layout["aspect"], layout["holes"])
    elif layout["layout"] in ("four_sides", "two_sides"):
        w, h, placed = side_positions(pins, 4 if layout["layout"] == "four_sides" else 2)
    else:
        raise SystemExit("gen_sample_pkgs: unknown layout '%s'" % layout["layout"])
    lines = ["# PKG file of the sample package %s (generated)" % name, "INT_NUM_PINS = %d" % pins,
             "%s = %d" % (keys["pkg_kind"], value), "%s = %d" % (keys["pkg_width"], w),
             "%s = %d" % (keys["pkg_height"], h)]
    if known_package:
        # The effective data-rate rules of this family ask the package for it.
        lines.append("%s = true" % keys["pkg_known"])
    if supply:
        # The supply-voltage check of the family's transceivers reads these rows.
        lines.append("%s = {%s}" % (keys["supply_table"], supply))
    pad = 0
    for i, (pin_name, x, y) in enumerate(placed):
        r = role_of(i, roles)
        lines.append("pin %d" % i)
        lines.append('\t%s = "%s"' % (keys["name"], pin_name))
        lines.append("\t%s = %d" % (keys["column"], x))
        lines.append("\t%s = %d" % (keys["row"], y))
        lines.append("\t%s = %d" % (keys["kind"], r["kind"]))
        if r["second"] != "-":
            k = i // r["every"] if r["every"] else 0
            lines.append('\t%s = "%s"' % (keys["second"], r["second"].replace("{k}", str(k))))
        if r["role"] == "io":
            lines.append("\t%s = true" % keys["bonded"])
            lines.append("\tPAD_IDS = %d" % pad)
            pad += 1
        else:
            lines.append("\t%s = false" % keys["bonded"])
        lines.append("end")
    write_if_changed(os.path.join(out, name + ".pkg"), "\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    data, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    names = {(c[0], int(c[1])): c[2] for c in rows(os.path.join(data, "blockenumtext", "keys.tsv"))}
    keys = {
        "pkg_kind": names[("DEV_PKG_INFO_INT_DATA_ENUM", 0)],
        "pkg_width": names[("DEV_PKG_INFO_INT_DATA_ENUM", 1)],
        "pkg_height": names[("DEV_PKG_INFO_INT_DATA_ENUM", 2)],
        "name": names[("DEV_PIN_STRING_DATA_ENUM", 0)],
        "second": names[("DEV_PIN_STRING_DATA_ENUM", 1)],
        "column": names[("DEV_PIN_INT_DATA_ENUM", 0)],
        "row": names[("DEV_PIN_INT_DATA_ENUM", 1)],
        "kind": names[("DEV_PIN_INT_DATA_ENUM", 11)],
        "bonded": names[("DEV_PIN_BOOL_DATA_ENUM", 0)],
        "pkg_known": names[("DEV_PKG_INFO_BOOL_DATA_ENUM", 1)],
        "supply_table": names[("DEV_PKG_INFO_2D_INT_DATA_ENUM", 5)],
    }
    supply_rows = {(c[0], c[1]): c[2] for c in rows(os.path.join(data, "pkg", "sample_pkg_supply_rules.tsv"))}
    packages = {c[1]: int(c[0]) for c in rows(os.path.join(data, "dev_pkg_enum.tsv"))}
    layouts = {c[0]: dict(layout=c[1], aspect=c[2], holes=c[3])
               for c in rows(os.path.join(data, "pkg", "sample_pkg_rules.tsv"))}
    roles = [dict(role=c[0], every=int(c[1]), offset=int(c[2]), kind=int(c[3]), second=c[4])
             for c in rows(os.path.join(data, "pkg", "sample_pin_roles.tsv"))]
    jobs, seen = [], set()
    for c in rows(os.path.join(data, "dev_part_enum.tsv")):
        device, package, pins = c[4], c[5], int(c[6])
        if (device, package, pins) in seen:
            continue
        seen.add((device, package, pins))
        if package not in layouts:
            raise SystemExit("gen_sample_pkgs: package %s has no rule in sample_pkg_rules.tsv" % package)
        name = ("%s%s%d" % (device, package, pins)).lower()
        jobs.append((out, name, package, packages[package], pins, layouts[package], keys, roles,
                     c[3] == KNOWN_PACKAGE_FAMILY, supply_rows.get((c[3], package))))
    with Pool(min(8, os.cpu_count() or 1)) as pool:
        pool.map(package_text, jobs, chunksize=16)


if __name__ == "__main__":
    main()
