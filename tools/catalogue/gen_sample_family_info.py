#!/usr/bin/env python3
"""Writes the family-information text of the bundled sample device database
for all 57 families from the product-data registry (h/data): one family block
per family, one device block per device, one part block per part and one
operating-conditions block per set, with traits, temperatures, voltages,
resources, pin counts, speed grades and timing corners derived from the
registry rows by fixed rules (no randomness: the output is the same on every
run).  A part's resources come from its family's profile (the kind of family
and the resources its generation has), its device's size number and its
package; its operating-condition set and timing corners from its temperature
and speed grade and its device's core voltage.

usage: gen_sample_family_info.py DATA_DIR OUT_FILE
"""
import os
import re
import sys

from catalogue_data import BASE_FAMILIES, read_tsv, run

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from genlib import write_if_changed  # noqa: E402


def names(rows):
    return {r["debug"] for r in rows}


# Family variants of the families whose parts all have one.
FAMILY_VARIANTS = {7: "TRANSCEIVER_GZ", 9: "TRANSCEIVER_GZ", 42: "TRANSCEIVER", 44: "TRANSCEIVER",
                   46: "TRANSCEIVER"}

# Parts that the transceiver rules single out, with the family variant and
# speed grade the sample catalogue gives them in place of their device's and
# their row's (None keeps those): the 14.1 Gbps screened Veltor V parts and
# their near misses, the high-speed variants, the Simbra V variants whose PMA
# may run direct or whose direct flag is refused, the Tornal V -8 grades.
SINGLED_OUT_PARTS = {
    "VELTORVGX01_UFBGA484_C2": ("TRANSCEIVER_MAINSTREAM", "2_H2"),
    "VELTORVGX01_UFBGA484_C3": ("TRANSCEIVER_PCIE", "3_H2"),
    "VELTORVGX01_UFBGA484_C4": (None, "4_H2"),
    "VELTORVGX12_FBGA1152_C2": ("HIGH_SPEED", None),
    "VELTORVGX12_FBGA1152_C3": ("HIGH_SPEED_MAINSTREAM", None),
    "VELTORVGX12_FBGA1152_C4": ("HIGH_SPEED_BASE", None),
    "VELTORVGX12_FBGA1152_C4L": ("HIGH_SPEED_EXTENDED_FEATURES", None),
    "VELTORVGX12_FBGA1152_I3": ("HIGH_SPEED_PCIE", None),
    "SMV_GX20_FBGA1152_C2": ("TRANSCEIVER_MAINSTREAM", None),
    "SMV_GX20_FBGA1152_C3": ("TRANSCEIVER_PCIE", None),
    "SMV_GX20_FBGA1152_C4": ("TRANSCEIVER_BASE", None),
    "SMV_GX20_FBGA1152_C4L": ("TRANSCEIVER_EXTENDED_FEATURES", None),
    "SMV_GX20_FBGA1152_I3": ("HIGH_SPEED", None),
    "SMV_GX20_FBGA1152_I4": ("HIGH_SPEED_MAINSTREAM", None),
    "SMV_GX20_FBGA1152_I4L": ("HIGH_SPEED_BASE", None),
    "SMV_GX20_FBGA1152_E3": ("HIGH_SPEED_EXTENDED_FEATURES", None),
    "SMV_GX20_FBGA1517_C2": ("SX_BASE", None),
    "SMV_GX20_FBGA1517_C3": ("SX_MAINSTREAM", None),
    "SMV_GX20_FBGA1517_C4": ("SX_EXTENDED_FEATURES", None),
    "SMV_GX20_FBGA1517_C4L": ("ST_MAINSTREAM", None),
    "SMV_GX20_FBGA1517_I3": ("ST_EXTENDED_FEATURES", None),
    "TORNALVGX10_FBGA1152_C2": (None, "8"),
    "TORNALVGX10_FBGA1152_C3": (None, "8_H7"),
    "TORNALVGX10_FBGA1152_C4": (None, "8_H6"),
}

# Temperature ranges by grade (degrees Celsius), the same for every family.
TEMPERATURES = {
    "COMMERCIAL": (0, 85), "INDUSTRIAL": (-40, 100), "EXTENDED": (0, 100),
    "AUTOMOTIVE": (-40, 125), "MILITARY": (-55, 125),
}

# Part traits of every n-th part (by part number), in the order written.
PART_TRAITS_EVERY = [(17, "NOT_LISTED"), (23, "ENGINEERING_SAMPLE"), (41, "ADVANCED_INFO"), (29, "NO_POF"),
                     (31, "NO_PIN_OUT"), (37, "INTERNAL_USE_ONLY")]

# Family traits every listed family has, when the registry names them.
COMMON_FAMILY_TRAITS = ["COMPILER_SUPPORT", "HAS_PIN_PLANNER_SUPPORT", "HAS_TIMING_ANALYSIS_SUPPORT",
                        "HAS_POWER_ANALYSIS_SUPPORT"]
MODERN_FAMILY_TRAITS = ["HAS_INCREMENTAL_COMPILE_SUPPORT", "HAS_DESIGN_PARTITIONS_SUPPORT",
                        "HAS_VERTICAL_MIGRATION_SUPPORT", "HAS_OCT_CALIBRATION_SUPPORT"]
# Families (by value) whose operating conditions are lists of corners: they
# have the trait that asks for them, and sets of several corners each.
CORNER_LIST_FAMILIES = {48, 50, 51}
CORNER_LIST_TRAIT = "REQUIRES_LIST_OF_TEMPERATURE_AND_VOLTAGE_OPERATING_CONDITIONS"


# ---------------------------------------------------------------------------
# Device resources.
#
# Every family has a profile: its kind, what its logic is counted in, the
# logic-element range of its devices and the resources its generation has.
# A device's resources follow from its size number (the running number at
# the end of its debug name; the legacy and configuration families map it to
# a density number) or, for the QVR and HARPEX devices, its die number; those
# that depend on the package (user I/O, LVDS channels, transceivers) are
# capped by the package of the part.  Everything else is the same for every
# part of a device.

# The density numbers of the size numbers 1, 2, ... of the families whose
# profile counts logic per density number.
DENSITY_NUMBERS = [10, 20, 30, 40, 50, 70, 100, 130, 200, 250, 300, 400, 600, 1000]
# Device variants with transceivers (the E and SE variants have none).
TRANSCEIVER_VARIANTS = {"GX", "GT", "GS", "SX", "ST", "R", "T"}
# Family variant of the devices of the families that name one.
VARIANT_OF_DEVICE = {"E": "ENHANCED", "GX": "TRANSCEIVER", "GT": "HIGH_SPEED", "GS": "HIGH_DSP",
                     "SX": "SX_BASE", "SE": "SE_BASE", "ST": "ST_MAINSTREAM", "R": "TRANSCEIVER",
                     "T": "HIGH_SPEED"}

# Kinds of family and what they have by default. Ranges (low, high) run from
# the smallest to the largest device of the family.
#   logic: LE (logic elements), ALM (adaptive logic modules, with two ALUTs
#          each), MCELL (macrocells), KP (structured-array cells) or None;
#   lcells: logic elements of the smallest and largest device (by size
#          number), or per_10: logic elements per ten units of a density number;
#   mem: memory bits per logic element and the memory block size;
#   dsp: "mult9" (9-bit multiplier elements), "blocks" (DSP blocks, each with
#          eight 9-bit multiplier elements), "dsp" (variable-precision DSP
#          blocks) or None;
#   io: user I/O of the smallest and largest device; io_share: the part of a
#          package's pins that can be user I/O;
#   numbered: a device's size number stands for a density number.
PROFILE_KINDS = {
    "config": dict(logic=None, voltage="3_3_V", io=(4, 48), numbered=True),
    "cpld": dict(logic="MCELL", per_10=32, voltage="3_3_V", io=(36, 164), gclk=(2, 2), numbered=True),
    "legacy": dict(logic="LE", per_10=576, voltage="2_5_V", io=(59, 406), gclk=(4, 6), numbered=True),
    "structured": dict(logic="KP", per_10=1000, lcells=(40000, 350000), mem=(10, 4096), voltage="1_5_V", io=(100, 740), gclk=(8, 16),
                       pll=(2, 8), dsp="blocks"),
    "ufm_cpld": dict(logic="LE", lcells=(240, 2210), ufm=1, voltage="1_8_V", io=(80, 272), gclk=(4, 4)),
    "mid_lowcost": dict(logic="LE", lcells=(2910, 119088), mem=(30, 9216), dsp="mult9", pll=(2, 4), gclk=(10, 20),
                        io=(128, 528), lvds=True, voltage="1_2_V"),
    "mid_highend": dict(logic="ALM", lcells=(15600, 338000), mem=(40, 9216), dsp="blocks", pll=(4, 12), dll=2,
                        gclk=(16, 16), io=(342, 1104), lvds=True, voltage="1_2_V"),
    "new": dict(logic="ALM", lcells=(25000, 952000), mem=(55, 20480), dsp="dsp", fpll=(4, 28), dll=4,
                gclk=(16, 16), io=(240, 1064), lvds=True, voltage="0_9_V"),
}
# Each family's kind and where it differs from its kind.
FAMILY_PROFILES = {
    "ULVET1K": ("legacy", {}),
    "OMBRIX20K": ("legacy", dict(mem=(12, 2048), pll=(1, 2))),
    "OMBRIX20KC": ("legacy", dict(mem=(12, 2048), pll=(1, 2))),
    "OMBRIX20KE": ("legacy", dict(mem=(12, 2048), pll=(1, 4), voltage="1_8_V")),
    "OMBRIXII": ("legacy", dict(mem=(12, 4096), pll=(2, 4), lvds=True, voltage="1_5_V")),
    "BELVOR": ("mid_highend", {}),
    "SIMBRAIIGZ": ("new", dict(lcells=(150000, 420000), xcvr=(12, 48), pcie="gen2", voltage="0_9_V")),
    "SIMBRAV": ("new", dict(lcells=(75000, 504000), mem=(45, 10240), fpll=(6, 16), xcvr=(9, 36), pcie="gen2",
                            hmc=(2, 4), voltage="1_1_V")),
    "SIMBRAVGZ": ("new", dict(lcells=(220000, 450000), xcvr=(24, 66), pcie="gen3", voltage="0_85_V")),
    "SIMBRAVI": ("new", dict(lcells=(160000, 660000), mem=(60, 20480), fpll=(8, 16), xcvr=(12, 48),
                             pcie="gen3", hmc=(2, 4), voltage="0_9_V")),
    "ASC": ("config", {}),
    "DELMUN": ("mid_highend", dict(logic="LE", lcells=(10570, 41250), mem=(30, 4608), pll=(4, 8), xcvr=(4, 20),
                                   voltage="1_5_V")),
    "BS": ("mid_lowcost", dict(lcells=(24624, 39600))),
    "MIRL": ("mid_lowcost", {}),
    "TORNALII": ("mid_lowcost", dict(lcells=(4608, 68416), voltage="1_2_V")),
    "TORNALIVE": ("mid_lowcost", dict(lcells=(6272, 114480))),
    "TORNALV": ("new", dict(lcells=(25000, 301000), mem=(45, 10240), fpll=(4, 8), dll=None, io=(224, 560),
                            xcvr=(3, 12), pcie="gen2", hmc=(1, 2), voltage="1_1_V")),
    "VOSK": ("legacy", dict(voltage="3_3_V")),
    "EMBEDDED_PROCESSOR": ("legacy", dict(mem=(12, 2048), pll=(2, 4), cpu=1, voltage="1_8_V")),
    "SERIAL_CONFIG_DEVICE": ("config", {}),
    "ENHANCED_CONFIG_DEVICE": ("config", {}),
    "ZINTAR_ARM": ("legacy", dict(mem=(12, 2048), pll=(2, 4), cpu=1, voltage="1_8_V")),
    "QUELLIX": ("legacy", dict(voltage="3_3_V")),
    "DRIMM10K": ("legacy", dict(mem=(11, 2048), voltage="5_0_V")),
    "DRIMM10KA": ("legacy", dict(mem=(11, 2048), voltage="3_3_V")),
    "DRIMM10KB": ("legacy", dict(mem=(11, 2048))),
    "DRIMM10KE": ("legacy", dict(mem=(22, 4096))),
    "DRIMM6K": ("legacy", dict(voltage="3_3_V")),
    "DRIMM8000": ("legacy", dict(voltage="5_0_V")),
    "ALBREK": ("structured", {}),
    "WMZ": ("structured", dict(voltage="1_2_V")),
    "WMZIV": ("structured", dict(voltage="0_9_V", xcvr=(8, 24), pcie="gen2")),
    "FLASH_CFI": ("config", {}),
    "LUMO3000A": ("cpld", {}),
    "LUMO7000A": ("cpld", {}),
    "LUMO7000AE": ("cpld", {}),
    "LUMO7000B": ("cpld", dict(voltage="2_5_V")),
    "LUMO7000S": ("cpld", dict(voltage="5_0_V")),
    "LUMO9000": ("cpld", dict(voltage="5_0_V")),
    "LUMOV": ("ufm_cpld", {}),
    "CALDRIX": ("new", dict(lcells=(160000, 1150000), mem=(60, 20480), fpll=(8, 32), xcvr=(24, 96), pcie="gen3",
                            hmc=(2, 6), voltage="0_9_V")),
    "CORVASH": ("new", dict(lcells=(45000, 350000), mem=(45, 9216), fpll=None, pll=(4, 8), xcvr=(8, 24),
                            pcie="gen2", voltage="0_9_V")),
    "SOC_SERIES_V": ("config", dict(cpu=2, no_memory=True)),
    "HARPEX": ("mid_lowcost", dict(lcells=(14400, 149760), xcvr=(2, 8), pcie="gen2", pll=(4, 8), voltage="1_2_V")),
    "VELTORKP": ("structured", dict(voltage="1_5_V", numbered=True)),
    "VELTORIIGX": ("mid_highend", dict(lcells=(33520, 132540), xcvr=(4, 20), pcie="gen2", voltage="1_2_V")),
    "VELTORIIGXLITE": ("mid_highend", dict(lcells=(21580, 90220), xcvr=(4, 12), pcie="gen2", dll=None)),
    "VELTORV": ("new", dict(lcells=(236000, 952000), voltage="0_9_V", xcvr=(24, 48), pcie="gen3")),
    "NELVIC": ("mid_lowcost", dict(lcells=(5136, 119088))),
    "QVR": ("new", dict(lcells=(72600, 813050), mem=(30, 9216), fpll=None, pll=(3, 12), xcvr=(8, 48), pcie="gen2",
                        voltage="0_9_V")),
    "OSKEL": ("new", dict(lcells=(47500, 338000), mem=(35, 9216), fpll=None, pll=(4, 12), voltage="1_1_V")),
    "FENNRAK": ("mid_lowcost", dict(lcells=(2910, 20060), mem=(15, 4608), dsp=None, pll=(1, 2), gclk=(8, 16),
                                    voltage="1_5_V")),
    "GAVROLT": ("ufm_cpld", dict(lcells=(240, 2210), voltage="3_3_V")),
    "LOTHWIN": ("config", {}),
    "VIRTUAL_JTAG_TAP": ("config", dict(io=(0, 0), no_memory=True)),
    "PRENSK": ("mid_highend", dict(logic="LE", lcells=(10570, 79040), mem=(90, 4608), dsp="blocks", pll=(6, 12),
                                   voltage="1_5_V")),
    "MURVANE": ("mid_highend", dict(logic="LE", lcells=(10570, 79040), mem=(90, 4608), dsp="blocks", pll=(6, 12),
                                    voltage="1_5_V")),
}

# The part of a package's pins that can be user I/O.
IO_SHARE = {"PLCC": 0.72, "JLCC": 0.72, "PQFP": 0.72, "RQFP": 0.72, "TQFP": 0.7, "EQFP": 0.63, "PGA": 0.8,
            "BGA": 0.7, "FBGA": 0.64, "UFBGA": 0.64, "MBGA": 0.6, "QFN": 0.6, "PDIP": 0.5, "FBND": 0.6}


def profile_of(family):
    kind, extra = FAMILY_PROFILES[family]
    p = dict(PROFILE_KINDS[kind])
    p.update(extra)
    p["kind"] = kind
    return p


def size_of(device, family_devices, numbered):
    """(variant, rank, numeric): the device's variant letters ('' when its
    family has none), its size rank (the density number of a numbered
    family's size, else the size or die number counted from 0) and whether
    the rank is a density number."""
    d = device["debug"]
    m = re.match(r"^QV([RT])(\d)(_V\d|_40)?$", d)
    if m:
        return m.group(1), int(m.group(2)) - 1, False
    m = re.match(r"^HARPEX(\d)(_V\d)?$", d)
    if m:
        return "", int(m.group(1)) - 1, False
    m = re.search(r"(\d\d)$", d)
    number = int(m.group(1)) if m else 0
    if numbered:
        return "", DENSITY_NUMBERS[number - 1] if 0 < number <= len(DENSITY_NUMBERS) else 10, True
    variant = ""
    if len(family_devices) > 16:
        stem = os.path.commonprefix([x["debug"] for x in family_devices])
        variant = d[len(stem):-2]
    return variant, max(number - 1, 0), False


def between(rng, t, step=1):
    """The value at the fraction t of the range, rounded to the step."""
    low, high = rng
    v = low + (high - low) * t
    return int(round(v / step)) * step


def device_resources(profile, variant, rank, numeric, ranks):
    """The resources of a device that the package does not limit; ranks are
    those of all devices the family's parts are built on."""
    kind = profile["kind"]
    low, high = min(ranks), max(ranks)
    t = (rank - low) / (high - low) if high > low else 0.0
    r = {"variant": variant}
    if numeric:
        # Legacy and configuration families: the size is a density number.
        cells = profile.get("per_10", 0) * rank // 10
    elif "lcells" in profile:
        lo, hi = profile["lcells"]
        cells = lo * (hi / lo) ** t
        cells = int(round(cells / 10.0)) * 10
    else:
        cells = 0
    logic = profile.get("logic")
    r["lcells"] = cells if logic else 0
    if logic == "LE":
        r["LE"] = cells
    elif logic == "ALM":
        alms = int(round(cells / 2.64 / 10.0)) * 10
        r["ALM"] = alms
        r["LE_COMB"] = 2 * alms
    elif logic == "MCELL":
        r["MCELL"] = cells
    elif logic == "KP":
        r["HLE"] = cells
    if kind == "config":
        if not profile.get("no_memory"):
            # Configuration memory: a density number of 10 is one megabit.
            r["MEMORY_BITS"] = rank * 1048576 // 10
    elif "mem" in profile:
        per_cell, block = profile["mem"]
        r["MEMORY_BITS"] = max(1, int(round(cells * per_cell / block))) * block
    if profile.get("ufm"):
        r["UNVM"] = profile["ufm"]
    dsp = profile.get("dsp")
    if dsp == "mult9":
        r["MAC_MULT"] = max(2, int(round(cells / 216.0 / 2)) * 2)
    elif dsp == "blocks":
        blocks = max(2, int(round(cells / 1900.0 / 2)) * 2)
        r["MAC"] = blocks
        r["MAC_MULT"] = 8 * blocks
    elif dsp == "dsp":
        r["MAC"] = max(4, int(round(cells / 1100.0)))
    for key, res in (("pll", "PLL"), ("fpll", "FRACTIONAL_PLL"), ("gclk", "GLOBAL_CLOCK"), ("hmc", "MEM_PHY")):
        if profile.get(key):
            r[res] = between(profile[key], t)
    if profile.get("dll"):
        r["DLL"] = profile["dll"]
    if profile.get("cpu"):
        r["CPU_CORE"] = profile["cpu"]
    r["io"] = between(profile["io"], t, 2 if profile["io"][1] > 100 else 1)
    if profile.get("xcvr") and (not variant or variant in TRANSCEIVER_VARIANTS):
        r["xcvr"] = between(profile["xcvr"], t, 1)
    return r


def part_resources(profile, dev, package, pins):
    """The resources of one part: the device's, with user I/O, LVDS channels
    and transceivers limited by the package. Returns (I/O count, resource
    counts by debug name)."""
    res = {k: v for k, v in dev.items() if k not in ("variant", "lcells", "io", "xcvr")}
    io = min(dev["io"], int(pins * IO_SHARE.get(package, 0.6)))
    if profile["kind"] == "config":
        io = min(dev["io"], pins // 2)
    io = max(0, min(io, pins))
    res["IO"] = io
    if io:
        res["PIN"] = io
    if profile.get("lvds") and io:
        res["LVDS_TX"] = io // 8
        res["LVDS_RX"] = io // 8 + io // 40
    if dev.get("xcvr"):
        # A transceiver channel takes about forty balls of the package.
        channels = min(dev["xcvr"], max(2, pins // 40))
        res["HSSI_TX"] = channels
        res["HSSI_RX"] = channels
        hip = max(1, min(4, channels // 8))
        res["HSSI_GEN3_PCIE_HIP" if profile.get("pcie") == "gen3" else "HSSI_PCIE_HIP"] = hip
    return io, res


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    data = sys.argv[1]
    families = read_tsv(os.path.join(data, "dev_family_enum.tsv"))
    devices = read_tsv(os.path.join(data, "dev_device_enum.tsv"))
    parts = read_tsv(os.path.join(data, "dev_part_enum.tsv"))
    opconds = read_tsv(os.path.join(data, "dev_operating_conditions_enum.tsv"))
    family_traits = names(read_tsv(os.path.join(data, "dev_family_trait_enum.tsv")))
    part_traits = names(read_tsv(os.path.join(data, "dev_part_trait_enum.tsv")))
    voltages = [r["debug"] for r in read_tsv(os.path.join(data, "dev_voltage_enum.tsv"))]
    timing_models = [r["debug"] for r in read_tsv(os.path.join(data, "dev_timing_model_enum.tsv"))]
    variants = [r["debug"] for r in read_tsv(os.path.join(data, "dev_family_variant_enum.tsv"))]
    resources_path = os.path.join(data, "translators", "dev_resource_enum.tsv")
    resources = []
    if os.path.exists(resources_path):
        for r in read_tsv(resources_path):
            user = r.get("user_string", "")
            resources.append((int(r["value"]), r["debug_string"], user if user not in ("", "\\N") else ""))

    family_value = {r["debug"]: int(r["value"]) for r in families}
    for f in families:
        if f["debug"] not in FAMILY_PROFILES:
            raise SystemExit("no resource profile for family %s" % f["debug"])
        if profile_of(f["debug"])["voltage"] not in voltages:
            raise SystemExit("unknown voltage of family %s" % f["debug"])
    devices_of = {}
    for d in devices:
        devices_of.setdefault(d["family"], []).append(d)
    parts_of = {}
    for p in parts:
        parts_of.setdefault(p["family"], []).append(p)
    opconds_of = {}
    for o in opconds:
        opconds_of.setdefault(o["family"], []).append(o)
    folder_families = {}
    for f in families:
        folder_families.setdefault(f["devices_folder"], []).append(f["debug"])


    out = []
    w = out.append
    w("# Family-information text of the sample device database.")
    w("# Generated by tools/catalogue/gen_sample_family_info.py from the product-data registry.")
    w("")

    for f in families:
        debug = f["debug"]
        value = int(f["value"])
        fparts = parts_of.get(debug, [])
        fdevices = devices_of.get(debug, [])
        w("family %s" % debug)
        w("\tBAK_VERSION = %d" % (value % 7 + 1))
        w("\tENCRYPTION_ID = %d" % (value * 3 % 256))
        if fparts:
            w('\tAUTOSELECTED_PART = "%s"' % fparts[0]["debug"])
        if debug in BASE_FAMILIES:
            w("\tBASE_FAMILY_ID = %s" % BASE_FAMILIES[debug])
        if value >= 40 and debug not in ("VIRTUAL_JTAG_TAP", "LOTHWIN"):
            w("\tKP_LIBRARY_FAMILY = %s" % debug)
        for other in folder_families[f["devices_folder"]]:
            if other != debug and f["devices_folder"] not in ("legacy", "configuration"):
                w('\tMIGRATION_FAMILIES = "%s"' % other)
        for grade, (low, high) in sorted(TEMPERATURES.items()):
            w("\tMAX_%s_TEMP = %d" % (grade, high))
            w("\tMIN_%s_TEMP = %d" % (grade, low))
        traits = list(COMMON_FAMILY_TRAITS)
        if opconds_of.get(debug):
            traits += MODERN_FAMILY_TRAITS + ["HAS_TIMING_OPERATING_CONDITIONS"]
            if value in CORNER_LIST_FAMILIES:
                traits.append(CORNER_LIST_TRAIT)
        if f["devices_folder"] == "legacy" or not fparts:
            traits.append("NOT_LISTED")
        for t in traits:
            if t in family_traits:
                w("\tTRAITS = %s" % t)
        if value % 5 == 0:
            w('\tUNIFIED_SUFFIX = "_%s"' % debug.lower())
        if f["devices_folder"] == "configuration":
            for d in fdevices:
                w('\tCONFIG_DEVICES = "%s"' % d["debug"])
        w("end")
        w("")

    # Every device's resources, from its size number and its family's profile.
    dev_info = {}
    for fam, fdevs in devices_of.items():
        sizes = [size_of(d, fdevs, profile_of(fam).get("numbered", False)) for d in fdevs]
        ranks = [rank for _, rank, _ in sizes]
        for d, (variant, rank, numeric) in zip(fdevs, sizes):
            dev_info[d["debug"]] = (variant, rank, numeric, ranks)
    device_family = {d["debug"]: d["family"] for d in devices}

    for i, d in enumerate(devices, start=1):
        fam = d["family"]
        w("device %s" % d["debug"])
        w("\tFAMILY = %s" % fam)
        w("\tINTERNAL_FAMILY = %s" % ("MIRL" if fam == "BS" else fam))
        w("\tBAK_VERSION = %d" % (i % 5 + 1))
        w("\tVOLTAGE = %s" % profile_of(fam)["voltage"])
        w('\tFILE_NAME = "%s"' % d["debug"].lower())
        same = [x for x in devices_of[fam] if x["debug"] != d["debug"]]
        for other in same[:2]:
            w('\tMIGRATION_DEVICES = "%s"' % other["debug"])
        w("end")
        w("")

    # The operating-condition set of a part: the one of its temperature and
    # speed grade (and of its device's voltage, where the sets name one),
    # else the first of its temperature grade, else the family's first.
    def opcond_of(fam, temp_letter, speed, millivolts):
        sets = [o["debug"] for o in opconds_of.get(fam, [])]
        if not sets:
            return None
        grade = "%s_%s%s" % (fam, temp_letter, speed)
        exact = [s for s in sets if s == grade or s.startswith(grade + "_")]
        for s in exact:
            if s.endswith("_%dMV" % millivolts):
                return s
        if exact:
            return exact[0]
        same_temp = [s for s in sets if s[len(fam) + 1:].startswith(temp_letter)]
        return (same_temp or sets)[0]

    def millivolts_of(voltage):
        m = re.match(r"^(\d)_(\d+)_V$", voltage)
        if not m:
            return 0
        return int(m.group(1)) * 1000 + int((m.group(2) + "00")[:3])

    # Timing corners of a temperature grade at a core voltage: the slow corner
    # at the grade's highest temperature, the fast one at its lowest.
    model_set = set(timing_models)

    model_millivolts = sorted({int(m.split("MV_")[0]) for m in timing_models if re.match(r"^\d+MV_N?\d+C$", m)})

    def corner(millivolts, celsius):
        # The model of the nearest core voltage that has the temperature.
        for mv in sorted(model_millivolts, key=lambda v: (abs(v - millivolts), v)):
            name = "%dMV_%s%dC" % (mv, "N" if celsius < 0 else "", abs(celsius))
            if name in model_set:
                return name
        return None

    def corners_of(temperature, millivolts):
        low, high = TEMPERATURES[temperature]
        return corner(millivolts, high), corner(millivolts, low)

    temp_letter = {"COMMERCIAL": "C", "INDUSTRIAL": "I", "EXTENDED": "E", "AUTOMOTIVE": "A", "MILITARY": "M"}
    resource_names = {rdebug: (user or rdebug) for _, rdebug, user in resources}
    resource_order = [rdebug for _, rdebug, _ in resources]
    for i, p in enumerate(parts, start=1):
        fam = p["family"]
        pins = int(p["pin_count"]) if p.get("pin_count", "").isdigit() else 0
        profile = profile_of(fam)
        variant, rank, numeric, ranks = dev_info[p["device"]]
        dev = device_resources(profile, variant, rank, numeric, ranks)
        io, counts = part_resources(profile, dev, p.get("package", ""), pins)
        millivolts = millivolts_of(profile_of(device_family[p["device"]])["voltage"])
        w("part %s" % p["debug"])
        w("\tFAMILY = %s" % fam)
        w("\tDEVICE = %s" % p["device"])
        if p.get("package"):
            w("\tPACKAGE = %s" % p["package"])
        w("\tPIN_COUNT = %d" % pins)
        singled_variant, singled_speed = SINGLED_OUT_PARTS.get(p["debug"], (None, None))
        speed_grade = singled_speed or p.get("speed_grade")
        if speed_grade:
            w("\tSPEED_GRADE = %s" % speed_grade)
            w("\tFAST_CORNER_GRADE = %s" % speed_grade)
        if p.get("temperature"):
            w("\tTEMPERATURE_GRADE = %s" % p["temperature"])
            w("\tMAX_POWER_CHARACTERISTICS_TEMP_GRADE = %s" % p["temperature"])
        w('\tPART_NAME = "%s"' % p["debug"])
        w('\tORDERING_CODE = "%s"' % p["user"])
        w("\tNUM_OF_IO = %d" % io)
        w("\tNUM_OF_LCELLS = %d" % dev["lcells"])
        w("\tPOF_ID = %d" % (i * 13 % 4096))
        if singled_variant:
            w("\tFAMILY_VARIANT = %s" % singled_variant)
        elif variant and VARIANT_OF_DEVICE.get(variant) in variants:
            w("\tFAMILY_VARIANT = %s" % VARIANT_OF_DEVICE[variant])
        elif variants and family_value[fam] in FAMILY_VARIANTS:
            w("\tFAMILY_VARIANT = %s" % FAMILY_VARIANTS[family_value[fam]])
        oc = opcond_of(fam, temp_letter.get(p.get("temperature"), "C"), p.get("speed_grade", ""), millivolts)
        if oc:
            w("\tOPERATING_CONDITIONS = %s" % oc)
            named = re.search(r"_(\d+)MV$", oc)
            slow, fast = corners_of(p.get("temperature") or "COMMERCIAL",
                                    int(named.group(1)) if named else millivolts)
            if slow:
                w('\tSLOW_TIMING_CORNERS = "%s"' % slow)
            if fast:
                w('\tFAST_TIMING_CORNERS = "%s"' % fast)
        traits = [t for every, t in PART_TRAITS_EVERY if i % every == 0]
        if io == 0:
            traits.append("NO_DATA_FILES")
        for t in traits:
            if t in part_traits:
                w("\tTRAITS = %s" % t)
        if resources:
            w("\tDEV_RESOURCES = {")
            for rdebug in resource_order:
                if rdebug in counts:
                    w('\t\t"%s" = %d' % (resource_names[rdebug], counts[rdebug]))
            w("\t}")
        w("end")
        w("")

    for o in opconds:
        fam = o["family"]
        rest = o["debug"][len(fam) + 1:]
        temperature = {v: k for k, v in temp_letter.items()}.get(rest[:1], "COMMERCIAL")
        m = re.search(r"_(\d+)MV$", o["debug"])
        millivolts = int(m.group(1)) if m else millivolts_of(profile_of(fam)["voltage"])
        slow, fast = corners_of(temperature, millivolts)
        w("operating_conditions %s" % o["debug"])
        w("\tFAMILY = %s" % fam)
        if slow and fast:
            w('\tDEFAULT_SLOW_TIMING_CORNER = "%s"' % slow)
            w('\tDEFAULT_FAST_TIMING_CORNER = "%s"' % fast)
            slow_list, fast_list = [slow], [fast]
            if family_value[fam] in CORNER_LIST_FAMILIES:
                # The grade's corners, then the commercial ones at the same voltage.
                slow_list += [c for c in (corner(millivolts, 85), corner(millivolts, 100)) if c and c not in slow_list]
                fast_list += [c for c in (corner(millivolts, 0),) if c and c not in fast_list]
            for c in slow_list:
                w('\tSLOW_TIMING_CORNERS = "%s"' % c)
            for c in fast_list:
                w('\tFAST_TIMING_CORNERS = "%s"' % c)
        w("end")
        w("")

    text = "\n".join(out) + "\n"
    write_if_changed(sys.argv[2], text)


if __name__ == "__main__":
    run(main)
