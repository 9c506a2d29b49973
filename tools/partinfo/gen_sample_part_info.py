#!/usr/bin/env python3
"""Writes the part-information text of every device of the sample device
database from the registry (one "<device>.part_info" per device, lower-case
debug name), which vornexa_part_info_build turns into archives.

Rules (our own): every device has the core supply (supply 0) at its
family's core VOLTAGE, with a display name and the voltage option POWER_ON;
an IO supply (supply 1) with the discrete voltages of its family kind, fed by
one region per IO bank, configurable through pin assignments; an
auxiliary supply (supply 2) with two discrete options; and, in the newer and
mid-range kinds, a continuous supply (supply 8) around the core voltage.
The part values name the device and count its supplies. Key and supply
names are the blockenumtext registry's.

usage: gen_sample_part_info.py DATA_DIR OUT_DIR
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir))
sys.path.insert(0, os.path.join(HERE, os.pardir, "catalogue"))
from genlib import read_tsv, write_if_changed  # noqa: E402
from gen_sample_family_info import profile_of  # noqa: E402

# IO voltages and banks by family kind.
IO_VOLTAGES = {
    "config": [3300], "cpld": [3300, 2500], "legacy": [3300, 2500, 1800], "ufm_cpld": [3300, 2500, 1800, 1500],
    "structured": [3300, 2500, 1800, 1500], "mid_lowcost": [3300, 2500, 1800, 1500, 1200],
    "mid_highend": [3000, 2500, 1800, 1500, 1200], "new": [3000, 2500, 1800, 1500, 1350, 1200],
}
IO_BANKS = {"config": 1, "cpld": 2, "legacy": 4, "ufm_cpld": 4, "structured": 8, "mid_lowcost": 8,
            "mid_highend": 12, "new": 16}
CONTINUOUS_KINDS = {"new", "mid_highend"}


def rows(path):
    return list(read_tsv(path, header=True))


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    data, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    keys = {}
    for _, cells in rows(os.path.join(data, "blockenumtext", "keys.tsv"))[1:]:
        keys[(cells[0], int(cells[1]))] = cells[2]
    supplies = {}
    for _, cells in rows(os.path.join(data, "blockenumtext", "value_enums.tsv"))[1:]:
        if cells[0] == "DEV_POWER_SUPPLY_ENUM":
            supplies[int(cells[1])] = cells[2]
    mv = {c[0]: int(c[1]) for _, c in rows(os.path.join(data, "dev_voltage_mv.tsv"))[1:]}
    options = {int(c[0]): c[1] for _, c in rows(os.path.join(data, "translators", "dev_voltage_option_enum.tsv"))[1:]}
    types = {int(c[0]): c[1] for _, c in rows(os.path.join(data, "translators", "dev_power_type_name_enum.tsv"))[1:]}

    def key(owner, kind, index):
        return keys[("DEV_%s_%s_DATA_ENUM" % (owner, kind), index)]

    def supply_block(number, name, discrete, regions, option, continuous=None):
        s = ["power_supply %s" % supplies[number]]
        s.append('\t%s = "%s"' % (key("POWER_SUPPLY_DESC", "STRING", 0), name))
        if number in types:
            s.append("\t%s = %s" % (key("POWER_SUPPLY_DESC", "ENUM", 0), types[number]))
        if continuous is not None:
            s.append("\t%s = %d" % (key("POWER_SUPPLY_DESC", "INT", 0), continuous[0]))
            s.append("%s = {{ %d %d }}" % (key("POWER_SUPPLY_DESC", "2D_INT", 2), continuous[1], continuous[2]))
        else:
            s.append("%s = {\n\t{ %s }}" % (key("POWER_SUPPLY_DESC", "2D_INT", 0), " ".join(str(v) for v in discrete)))
        s.append("%s = {{ %s }}" % (key("POWER_SUPPLY_DESC", "2D_INT", 4), options[option]))
        if regions:
            s.append("%s = {{ %s }}" % (key("POWER_SUPPLY_DESC", "2D_INT", 5), " ".join(str(r) for r in regions)))
        s.append("end\n")
        return "\n".join(s)

    for _, d in rows(os.path.join(data, "dev_device_enum.tsv"))[1:]:
        device, family = d[1], d[3]
        profile = profile_of(family)
        kind = profile["kind"]
        core = mv[profile["voltage"]]
        blocks = [
            supply_block(0, "Core supply", [core], None, 1),
            supply_block(1, "IO bank supply", IO_VOLTAGES[kind], list(range(1, IO_BANKS[kind] + 1)), 3),
            supply_block(2, "Auxiliary supply", [2500, 3000], [0], 3),
        ]
        if kind in CONTINUOUS_KINDS:
            blocks.append(supply_block(8, "Adjustable core supply", None, None, 2, (core, core - 50, core + 50)))
        text = "# Part information of the sample device %s (generated)\n" % device
        text += '%s = "%s"\n' % (key("PART_INFO", "STRING", 0), device)
        text += "%s = %d\n" % (key("PART_INFO", "INT", 0), len(blocks))
        text += "%s = %s\n" % (key("PART_INFO", "BOOL", 0), "true" if kind in CONTINUOUS_KINDS else "false")
        text += "\n" + "\n".join(blocks)
        write_if_changed(os.path.join(out, device.lower() + ".part_info"), text)


if __name__ == "__main__":
    main()
