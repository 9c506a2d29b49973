#!/usr/bin/env python3
"""Writes the PAD text of every device of the sample device database from the
registry (one "<device>.pad" per device, lower-case debug name), which
vornexa_pad_build turns into archives.

Rules (our own, with h/data/pads/sample_pad_rules.tsv per family kind): the
device has one pad per pin of its largest package (the largest pin_count of
its parts); one IO standard descriptor per IO standard of its kind, each the
device-scope default of its standard, with the kind's current set and
currents growing with the strength; the kind's IO rules, each with its bank
count; a default pad with the values all pads share. Pads are dealt to the
banks in turn; each has a global id, a name ("<bank letter><index>") and an
alias ("PAD_<id>"), and supports the first IO standards of the list (all of
them on every fourth pad); every eighth pad is a clock input. Key names are
the blockenumtext registry's.

usage: gen_sample_pads.py DATA_DIR OUT_DIR
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir))
sys.path.insert(0, os.path.join(HERE, os.pardir, "catalogue"))
from genlib import read_tsv, write_if_changed  # noqa: E402
from gen_sample_family_info import profile_of  # noqa: E402

GID_BASE = 40000
GID_STRIDE = 8

# The 48-pad IO tiles of the family-41 mapping device, on the left border
# column of its synthetic routing graph: (device, [first place-block index of
# each tile]). The graph numbers its place blocks column by column from
# (0, 0), an IO block; the DDR tile's block at (0, 1) is block 1 and holds its
# 576 IO blocks of pads (z 1 + 12 x pad + slot) as blocks 2 .., then eight
# blocks without a pad; the LVDS tile at (0, 2) follows. Pad p of the device (p < 96) is pad p % 48 of tile p // 48:
# it carries that index (datum 31) and the global ids of its twelve blocks.
IO48TILE_DEVICES = {"CALDRIX01": [1, 1 + 1 + 48 * 12 + 8]}
IO48TILE_PADS, IO48TILE_SLOTS = 48, 12
PLACE_BLOCK_GID_TAG = 0x02000000


def io48tile_pad_gids(device):
    """{device pad: (tile pad index, [global ids of its blocks])}."""
    out = {}
    for t, tile in enumerate(IO48TILE_DEVICES.get(device, [])):
        for q in range(IO48TILE_PADS):
            out[t * IO48TILE_PADS + q] = (q, [PLACE_BLOCK_GID_TAG | (tile + 1 + IO48TILE_SLOTS * q + k)
                                              for k in range(IO48TILE_SLOTS)])
    return out


def rows(path):
    return [cells for _, cells in list(read_tsv(path, header=True))[1:]]


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    data, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    keys = {(c[0], int(c[1])): c[2] for c in rows(os.path.join(data, "blockenumtext", "keys.tsv"))}
    io_standards = {c[1]: int(c[0]) for c in rows(os.path.join(data, "dev_io_standard_enum.tsv"))}
    strengths = {c[1]: int(c[0]) for c in rows(os.path.join(data, "dev_current_strength_enum.tsv"))}
    voltages = {c[1]: int(c[0]) for c in rows(os.path.join(data, "dev_voltage_enum.tsv"))}
    rules = {}
    for c in rows(os.path.join(data, "pads", "sample_pad_rules.tsv")):
        rules[c[0]] = dict(io_standards=c[1].split(","), current_set=c[2].split(","), io_rules=c[3].split(","),
                           banks=int(c[4]))
    pins = {}
    for c in rows(os.path.join(data, "dev_part_enum.tsv")):
        pins[c[4]] = max(pins.get(c[4], 0), int(c[6]))

    def key(owner, kind, index):
        return keys[("DEV_%s_%s_DATA_ENUM" % (owner, kind), index)]

    for d in rows(os.path.join(data, "dev_device_enum.tsv")):
        device, family = d[1], d[3]
        profile = profile_of(family)
        r = rules[profile["kind"]]
        count = pins.get(device, 0)
        banks = r["banks"]
        core = voltages[profile["voltage"]]
        w = []
        w.append("# PAD file of the sample device %s (generated)" % device)
        w.append("INT_PAD_COUNT = %d" % count)
        w.append("INT_DEFAULT_IO_STANDARD = %d" % io_standards[r["io_standards"][0]])
        w.append("%s = %d" % (key("PAD_INFO", "INT", 1), banks))
        w.append('%s = "%s"' % (key("PAD_INFO", "STRING", 0), device))
        w.append("%s = true" % key("PAD_INFO", "BOOL", 0))
        w.append("%s = {%s}" % (key("PAD_INFO", "VEC_STRING", 0),
                                ", ".join('"BANK_%s"' % chr(ord("A") + b) for b in range(banks))))
        w.append("%s = {%s}" % (key("PAD_INFO", "VEC_INT", 0), ", ".join(str(strengths[s]) for s in r["current_set"])))
        w.append("%s = {" % key("PAD_INFO", "2D_INT", 0))
        for b in range(banks):
            w.append("\t{ %d %d %d }%s" % (b, b, count, "}" if b == banks - 1 else ""))
        w.append("")
        for n, std in enumerate(r["io_standards"]):
            w.append("io_standard %s" % std.lower())
            w.append("\t%s = %d" % (key("IO_STANDARD_DESC", "INT", 8), io_standards[std]))
            w.append("\t%s = true" % key("IO_STANDARD_DESC", "BOOL", 0))
            w.append("\t%s = %d" % (key("IO_STANDARD_DESC", "INT", 0), core))
            w.append("\t%s = %d" % (key("IO_STANDARD_DESC", "INT", 1), core + n % 3))
            w.append("\tCURRENT_SET = %s" % ", ".join(r["current_set"]))
            for i, s in enumerate(r["current_set"]):
                w.append("\tREAL_VCC_CURRENT[%s] = %d" % (s, 2 * (i + 1) + n))
                w.append("\tREAL_GND_CURRENT[%s] = %d" % (s, -(2 * (i + 1) + n)))
            w.append('\t%s = "%s"' % (key("IO_STANDARD_DESC", "STRING", 1), std))
            w.append("end")
        w.append("")
        for rule in r["io_rules"]:
            w.append("io_rule %s" % rule)
            w.append("\t%s = %d" % (key("IO_RULE", "INT", 3), banks))
            w.append("\t%s = true" % key("IO_RULE", "BOOL", 0))
            w.append("end")
        w.append("")
        w.append("default_pad")
        w.append("\t%s = true" % key("PAD", "BOOL", 0))
        w.append("\t%s = false" % key("PAD", "BOOL", 1))
        w.append("\t%s = %d" % (key("PAD", "INT", 1), 0))
        w.append('\t%s = "IO"' % key("PAD", "STRING", 0))
        w.append("end")
        w.append("")
        stds = [s.lower() for s in r["io_standards"]]
        few = stds[:max(1, len(stds) // 2)]
        tile_pads = io48tile_pad_gids(device)
        for p in range(count):
            bank = p % banks
            w.append("pad %d" % p)
            w.append("\tIO_STANDARDS = %s" % ", ".join(stds if p % 4 == 0 else few))
            if p in tile_pads:
                # The tile's blocks first: the pad's own global id is the last one set.
                w.append("\t%s = %d" % (key("PAD", "INT", 31), tile_pads[p][0]))
                w += ["\t%s = %d" % (key("PAD", "INT", 0), gid) for gid in tile_pads[p][1]]
            w.append("\t%s = %d" % (key("PAD", "INT", 0), GID_BASE + GID_STRIDE * p))
            if bank != 0:
                w.append("\t%s = %d" % (key("PAD", "INT", 1), bank))
            w.append('\t%s = "%s%d"' % (key("PAD", "STRING", 4), chr(ord("A") + bank), p // banks))
            w.append('\t%s = "PAD_%d"' % (key("PAD", "STRING", 5), p))
            if p % 8 == 0:
                w.append("\t%s = true" % key("PAD", "BOOL", 1))
            w.append("end")
        write_if_changed(os.path.join(out, device.lower() + ".pad"), "\n".join(w) + "\n")


if __name__ == "__main__":
    main()
