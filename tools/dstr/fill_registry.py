#!/usr/bin/env python3
"""One-time filler of the product tables of the enumeration registry.

The registry under h/data is the source of truth; this script wrote the rows of
the product-data enumerations (families, devices, parts, operating-condition
sets, family traits, drawing templates, elements and physical
implementations) by the naming rules described in h/data/README.md, keeping
every fixed name and number.  It is kept so that the rules can be read as code
and re-applied when the registry is started afresh:

    python3 tools/dstr/fill_registry.py h/data

Running it again overwrites hand edits of the files it writes.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import registry_rules  # noqa: E402

# ---------------------------------------------------------------------------
# Families: value, debug name, user string, devices folder, device stem,
# device code (the user-string prefix of its devices), device sizes, era.
# Eras: L legacy (through-hole and quad packages), C configuration devices
# (small packages), M mid (ball-grid packages), N newer (large ball grids).

FAMILIES = [
    # v, debug, user, folder, n_devices, n_parts, era
    (1, "ULVET1K", "Ulvet 1K", "legacy", 4, 55, "L"),
    (2, "OMBRIX20K", "OMBRIX20K", "legacy", 3, 101, "L"),
    (3, "OMBRIX20KC", "OMBRIX20KC", "legacy", 0, 53, "L"),
    (4, "OMBRIX20KE", "OMBRIX20KE", "legacy", 10, 235, "L"),
    (5, "OMBRIXII", "Ombrix II", "legacy", 5, 39, "L"),
    (6, "BELVOR", "Veltor II", "veltorii", 7, 136, "M"),
    (7, "SIMBRAIIGZ", "Simbra II GZ", "simbraiigz", 5, 41, "N"),
    (8, "SIMBRAV", "Simbra V", "simbrav", 60, 1361, "N"),
    (9, "SIMBRAVGZ", "Simbra V GZ", "simbravgz", 4, 48, "N"),
    (10, "SIMBRAVI", "Simbra VI", "20nm", 3, 27, "N"),
    (11, "ASC", "ASC", "configuration", 14, 16, "C"),
    (12, "DELMUN", "Veltor GX", "veltorgx", 7, 70, "M"),
    (13, "BS", "BS", "bs", 2, 4, "M"),
    (14, "MIRL", "Tornal III", "tornaliii", 10, 203, "M"),
    (15, "TORNALII", "Tornal II", "tornalii", 8, 162, "M"),
    (16, "TORNALIVE", "Tornal IV E", "tornalive", 10, 211, "M"),
    (17, "TORNALV", "Tornal V", "tornalv", 43, 1035, "N"),
    (18, "VOSK", "Pernox", "legacy", 3, 18, "L"),
    (19, "EMBEDDED_PROCESSOR", "Embedded Processor", "legacy", 2, 2, "L"),
    (20, "SERIAL_CONFIG_DEVICE", "Serial Configuration Device", "configuration", 2, 11, "C"),
    (21, "ENHANCED_CONFIG_DEVICE", "Enhanced Configuration Device", "configuration", 1, 5, "C"),
    (22, "ZINTAR_ARM", "ARM-based Zintar", "legacy", 3, 17, "L"),
    (23, "QUELLIX", "Quellix", "legacy", 5, 7, "L"),
    (24, "DRIMM10K", "DRIMM10K", "legacy", 7, 47, "L"),
    (25, "DRIMM10KA", "DRIMM10KA", "legacy", 6, 80, "L"),
    (26, "DRIMM10KB", "DRIMM10KB", "legacy", 0, 0, "L"),
    (27, "DRIMM10KE", "DRIMM10KE", "legacy", 8, 186, "L"),
    (28, "DRIMM6K", "DRIMM 6000", "legacy", 6, 56, "L"),
    (29, "DRIMM8000", "DRIMM8000", "legacy", 4, 4, "L"),
    (30, "ALBREK", "Plenar II", "plenarii", 6, 43, "M"),
    (31, "WMZ", "Plenar III", "plenariii", 13, 32, "M"),
    (32, "WMZIV", "Plenar IV", "plenariii", 9, 33, "M"),
    (33, "FLASH_CFI", "Flash CFI", "configuration", 10, 11, "C"),
    (34, "LUMO3000A", "LUMO3000A", "lumo3000a", 5, 52, "L"),
    (35, "LUMO7000A", "LUMO7000A", "lumo7000a", 2, 43, "L"),
    (36, "LUMO7000AE", "LUMO7000AE", "lumo7000ae", 5, 89, "L"),
    (37, "LUMO7000B", "LUMO7000B", "lumo7000b", 5, 91, "L"),
    (38, "LUMO7000S", "LUMO7000S", "lumo7000s", 6, 77, "L"),
    (39, "LUMO9000", "LUMO9000", "legacy", 6, 6, "L"),
    (40, "LUMOV", "Lumo V", "lumov", 11, 121, "M"),
    (41, "CALDRIX", "Caldrix", "20nm", 4, 26, "N"),
    (42, "CORVASH", "Simbra II GX", "simbraii", 13, 195, "N"),
    (43, "SOC_SERIES_V", "SoC Series V", "configuration", 1, 1, "C"),
    (44, "HARPEX", "Tornal IV GX", "tornalivgx", 9, 122, "N"),
    (45, "VELTORKP", "Veltor KP", "legacy", 7, 14, "L"),
    (46, "VELTORIIGX", "Veltor II GX", "veltoriigx", 15, 88, "M"),
    (47, "VELTORIIGXLITE", "Simbra GX", "simbragx", 12, 34, "M"),
    (48, "VELTORV", "Veltor V", "veltorv", 51, 2514, "N"),
    (49, "NELVIC", "Nelvic", "tornaliii", 6, 46, "M"),
    (50, "QVR", "Veltor IV", "veltoriv", 31, 483, "N"),
    (51, "OSKEL", "Veltor III", "veltoriii", 13, 242, "N"),
    (52, "FENNRAK", "Tornal", "tornal", 6, 65, "M"),
    (53, "GAVROLT", "Lumo II", "lumoii", 15, 173, "M"),
    (54, "LOTHWIN", "Lothwin", "configuration", 4, 9, "C"),
    (55, "VIRTUAL_JTAG_TAP", "Virtual JTAG TAP", "legacy", 1, 1, "C"),
    (56, "PRENSK", "Veltor", "veltor", 12, 159, "M"),
    (57, "MURVANE", "Murvane", "murvane", 0, 3, "N"),
]

# Operating-condition sets per family (the families not listed own none).
OPCOND_COUNTS = {7: 15, 8: 24, 9: 23, 10: 2, 14: 20, 16: 16, 17: 16, 31: 12, 32: 12, 41: 1,
                 42: 19, 44: 15, 48: 23, 49: 17, 50: 28, 51: 22, 57: 10}
# Families whose operating-condition sets also name the core voltage.
OPCOND_VOLTAGE_FAMILIES = {48, 50, 51, 57}

# Device stems (debug-name prefix) and family codes (user-string prefix, two
# to four letters of the family's debug name); a family without a code keeps
# its device user strings equal to the debug strings.
DEVICE_NAMING = {
    1: ("UV1K", None), 2: ("OB20K", None), 4: ("OB20KE", None), 5: ("OBII", "OBXI"),
    6: ("BELVOR", "BLV"), 7: ("SIMBRAIIGZ", "SMIZ"), 8: ("SIMBRAV", "SMV"), 9: ("SIMBRAVGZ", "SMVZ"),
    10: ("SIMBRAVI", "SMVI"), 11: ("ASC", None), 12: ("DELMUN", "DLM"), 13: ("BS", "BS"),
    14: ("MIRL", "MRL"), 15: ("TORNALII", "TNLI"), 16: ("TORNALIVE", "TNLE"), 17: ("TORNALV", "TNV"),
    18: ("VOSK", "VSK"), 19: ("EPROC", "EMP"), 20: ("SCD", None), 21: ("ECD", "ECF"),
    22: ("ZARM", "ZAR"), 23: ("QLX", None), 24: ("DR10K", None), 25: ("DR10KA", None),
    27: ("DR10KE", None), 28: ("DR6K", "DRM"), 29: ("DR8K", None), 30: ("ALBREK", "ALB"),
    31: ("WMZ", "WMZ"), 32: ("WMZIV", "WMZV"), 33: ("CFI", None), 34: ("LM3KA", None),
    35: ("LM7KA", None), 36: ("LM7KAE", None), 37: ("LM7KB", None), 38: ("LM7KS", None),
    39: ("LM9K", None), 40: ("LUMOV", "LMV"), 41: ("CALDRIX", "CDX"), 42: ("CORVASH", "CRV"),
    43: ("SOCV", "SCV"), 44: ("HARPEX", "HPX"), 45: ("VKP", None), 46: ("VELTORIIGX", "VTGX"),
    47: ("VIIGXL", "VGXL"), 48: ("VELTORV", "VTV"), 49: ("NELVIC", "NLV"), 50: ("QVR", "QVR"),
    51: ("OSKEL", "OSK"), 52: ("FENNRAK", "FNK"), 53: ("GAVROLT", "GVR"), 54: ("LTW", "LTN"),
    55: ("VJTAG", None), 56: ("PRENSK", "PRK"),
}

# Device sizes: a two-digit running number, counted per variant. Legacy and
# configuration families have at most 14 sizes, the others 32 per variant;
# families of more than 16 devices put a variant name before the number.
LEGACY_SIZE_COUNT = 14
MODERN_SIZE_COUNT = 32
MODERN_VARIANTS = ["E", "GX", "GT", "SX", "SE", "ST", "GS"]


def device_user(code, rest):
    """The user string of a device: its family code, a dash and the rest."""
    return "%s-%s" % (code, rest)


def device_names(fam):
    v, debug, user, folder, n, nparts, era = fam
    if n == 0:
        return []
    stem, code = DEVICE_NAMING[v]
    if v == 44:
        sizes = ["1", "2", "2_V1", "3", "3_V1", "3_V2", "4", "4_V1", "5"]
        return [("HARPEX" + s, device_user(code, s.replace("_", "-"))) for s in sizes]
    if v == 50:
        out = []
        seq = ["QVR1", "QVR1_V1", "QVR1_40", "QVT1", "QVR2", "QVR2_V1", "QVR2_40", "QVT2", "QVT2_40"]
        for k in range(3, 8):
            seq += ["QVR%d" % k, "QVR%d_V1" % k, "QVR%d_40" % k, "QVT%d" % k, "QVT%d_40" % k]
        seq = seq[:n - 2] + ["QVR7", "QVT7"] if len(seq) > n else seq
        seq = seq[:n]
        return [(d, device_user(code, d[2:].replace("_", "-"))) for d in seq]
    names = []
    if era in ("L", "C"):
        for k in range(1, LEGACY_SIZE_COUNT + 1):
            size = "%02d" % k
            names.append((stem + size, device_user(code, size) if code else stem + size))
    else:
        variants = MODERN_VARIANTS if n > MODERN_SIZE_COUNT // 2 else [""]
        for var in variants:
            for k in range(1, MODERN_SIZE_COUNT + 1):
                size = "%s%02d" % (var, k)
                names.append((stem + size, device_user(code, size)))
    if len(names) < n:
        raise SystemExit("not enough device names for family %d" % v)
    return names[:n]


# ---------------------------------------------------------------------------
# Parts.

TEMP_CODE = [("COMMERCIAL", "C"), ("INDUSTRIAL", "I"), ("EXTENDED", "E"), ("AUTOMOTIVE", "A"),
             ("MILITARY", "M")]
ERA_PACKAGES = {
    "L": [("PLCC", 84), ("PQFP", 208), ("TQFP", 144), ("PGA", 280), ("RQFP", 240), ("PLCC", 44),
          ("TQFP", 100), ("PQFP", 240), ("BGA", 356), ("JLCC", 84), ("BGA", 652), ("PLCC", 68)],
    "C": [("PDIP", 8), ("PLCC", 20), ("TQFP", 32), ("PDIP", 20), ("QFN", 8), ("BGA", 64)],
    "M": [("FBGA", 484), ("FBGA", 672), ("UFBGA", 256), ("TQFP", 144), ("FBGA", 780), ("EQFP", 144),
          ("FBGA", 256), ("MBGA", 164), ("FBGA", 1020), ("QFN", 148), ("UFBGA", 169), ("BGA", 652)],
    "N": [("FBGA", 1152), ("FBGA", 780), ("FBGA", 1517), ("FBGA", 484), ("UFBGA", 484), ("FBGA", 1760),
          ("FBGA", 672), ("MBGA", 301), ("FBGA", 1932), ("UFBGA", 672), ("MBGA", 383), ("FBGA", 896)],
}
# Speed grades per era, the standard grades from the fastest to the slowest,
# then the low-power grade: a family offers the first two to four of them
# (see family_grades).  The first one is the grade of the family's first part.
ERA_SPEEDS = {"L": ["3", "4", "5", "6"], "C": ["5", "6", "7", "8"],
              "M": ["7", "8", "9", "8L"], "N": ["2", "3", "4", "4L"]}
LOW_POWER_SPEEDS = {"8L", "4L"}
# Speed grades named by the operating-condition sets of a family, in the order
# the sets are numbered (the sets keep the names they were given first).
OPCOND_SPEEDS = {"L": ["3", "4", "2", "1", "5", "6"], "C": ["5", "6", "7", "8"],
                 "M": ["7", "8", "6", "9", "7L", "8L"], "N": ["2", "3", "4", "1", "4L", "2X", "5"]}

# Temperature grades by the kind of family: every family is offered in the
# commercial and industrial ranges; the low-cost FPGA and CPLD families also
# in the automotive range, the high-end and legacy families in the military
# range, the mid-range families in the extended range.  Configuration devices
# come in the first two only.
FAMILY_KINDS = {
    "legacy": [1, 2, 3, 4, 5, 18, 19, 22, 23, 24, 25, 26, 27, 28, 29, 34, 35, 36, 37, 38, 39, 45],
    "config": [11, 20, 21, 33, 43, 54, 55],
    "lowcost": [13, 14, 15, 16, 17, 40, 44, 49, 52, 53],
    "highend": [6, 12, 46, 48, 50, 51, 56, 57],
    "midrange": [7, 8, 9, 10, 30, 31, 32, 41, 42, 47],
}
KIND_TEMPS = {"legacy": ["C", "I", "M"], "config": ["C", "I"], "lowcost": ["C", "I", "A"],
              "highend": ["C", "I", "M"], "midrange": ["C", "I", "E"]}
KIND_OF_FAMILY = {v: kind for kind, vs in FAMILY_KINDS.items() for v in vs}
TEMP_NAME = {code: name for name, code in TEMP_CODE}

# Families whose part names are built on the device debug string with
# underscores: their user string is the debug string.  Chosen so that 3787
# parts are of this kind.
PART_NODASH_FAMILIES = None  # computed from the era, see main

# Families whose parts carry the lead-free ordering code ("-LF" appended) as an
# alias: 1634 parts in all.
PART_ALIAS_FAMILIES = None


def family_grades(fam, per_device):
    """The (temperature letter, speed grade) pairs a family is offered in, in
    the order its parts are numbered: temperature grade first, then speed
    grade.  Families with more parts per device offer more speed grades: two
    up to 3 parts a device, three up to 15, else four (the fourth is the
    low-power grade).  The commercial range has every grade, the industrial
    range all but the fastest, the further ranges only the second standard
    grade."""
    v, era = fam[0], fam[6]
    n = 2 if per_device <= 3 else 3 if per_device <= 15 else 4
    speeds = ERA_SPEEDS[era][:n]
    standard = [s for s in speeds if s not in LOW_POWER_SPEEDS]
    out = []
    for t in KIND_TEMPS[KIND_OF_FAMILY[v]]:
        if t == "C":
            sp = speeds
        elif t == "I":
            sp = speeds[1:]
        else:
            sp = standard[1:2]
        out += [(t, s) for s in sp]
    return out


def device_packages(era, rank, count):
    """The packages of a device of the given size rank (0 for the smallest of
    its family, 1 for the largest): the era's lead package (the first of its
    list), which every device offers, then count - 1 more from a window of the
    era's other packages, ordered by pin count, that moves from the small to
    the large packages with the device size."""
    lead = ERA_PACKAGES[era][0]
    others = sorted(ERA_PACKAGES[era][1:], key=lambda p: (p[1], p[0]))
    extra = count - 1
    if extra > len(others):
        raise SystemExit("not enough packages for era %s" % era)
    start = int(round(rank * (len(others) - extra)))
    return [lead] + others[start:start + extra]


# Families that own no devices use the devices of a neighbour; their part
# numbers carry their own family code as a segment after the device name.
BORROWED_DEVICES = {3: (2, "OBKC"), 57: (56, "MRV")}


def part_rows(fam, devices, dashed, marker):
    v, fdebug, fuser, folder, n, nparts, era = fam
    if nparts == 0:
        return []
    rows = []
    base, extra = divmod(nparts, len(devices))
    grades = family_grades(fam, base + (1 if extra else 0))
    used = 0  # parts numbered so far: where a device with few parts starts in the grade list
    for i, (ddebug, duser) in enumerate(devices):
        k = base + (1 if i < extra else 0)
        if k == 0:
            continue
        rank = i / (len(devices) - 1) if len(devices) > 1 else 0.0
        if k >= len(grades):
            # Every grade in each package; the last package in the first grades only.
            pkgs = device_packages(era, rank, -(-k // len(grades)))
            combos = [(p, g) for p in pkgs for g in grades][:k]
        else:
            # Fewer parts than grades: the lead package in the next grades in
            # turn, so that the family's parts still spread over its grades.
            picked = sorted((used + j) % len(grades) for j in range(k))
            combos = [(ERA_PACKAGES[era][0], grades[j]) for j in picked]
        used += k
        for (pkg, pins), (tcode, speed) in combos:
            grade = ["%s%d" % (pkg, pins), tcode + speed]
            if dashed:
                # The device user string, the family's segment, package and grade, dashed.
                user = "-".join([duser] + ([marker] if marker else []) + grade)
                debug = user.replace("-", "_").upper()
            else:
                # The device debug string, package and grade, with underscores.
                user = debug = "_".join([ddebug] + ([marker] if marker else []) + grade)
            rows.append([debug, user, fdebug, ddebug, pkg, str(pins), speed.upper(), TEMP_NAME[tcode]])
    return rows


def subset_with_sum(items, target):
    """items: list of (key, weight); returns the keys of a subset with the
    exact sum, preferring the earlier items."""
    reach = {0: []}
    for key, w in items:
        for s, keys in list(reach.items()):
            t = s + w
            if t <= target and t not in reach:
                reach[t] = keys + [key]
    if target not in reach:
        raise SystemExit("no subset sums to %d" % target)
    return set(reach[target])


# ---------------------------------------------------------------------------
# Family aliases: spellings without spaces, code names and variant names.

FAMILY_EXTRA_ALIASES = {
    6: ["BELVOR FPGA"], 12: ["VELTOR GX FPGA"], 14: ["MIRL FPGA"], 18: ["VOSK FPGA"],
    30: ["ALBREK FPGA"], 31: ["WMZ FPGA"], 32: ["WMZ IV", "WMZ IV FPGA"], 44: ["HARPEX FPGA"],
    50: ["QVR FPGA"], 51: ["OSKEL FPGA"], 56: ["PRENSK FPGA"], 53: ["GAVROLT CPLD"],
    41: ["CALDRIX FPGA", "CALDRIX SOC", "CALDRIX GX"], 49: ["NELVIC FPGA"], 57: ["MURVANE FPGA"],
    24: ["DRIMM 10K"], 25: ["DRIMM 10KA"], 27: ["DRIMM 10KE"], 26: ["DRIMM 10KB"], 29: ["DRIMM 8000"],
    2: ["OMBRIX 20K"], 3: ["OMBRIX 20KC"], 4: ["OMBRIX 20KE"], 34: ["LUMO 3000A"], 35: ["LUMO 7000A"],
    36: ["LUMO 7000AE"], 46: ["VELTOR II GX FPGA"], 16: ["TORNAL IV E FPGA"], 15: ["TORNAL II FPGA"], 37: ["LUMO 7000B"], 38: ["LUMO 7000S"], 39: ["LUMO 9000"],
    1: ["ULVET 1000"],
}
# Families with variant names "<user> <variant>" and "<USER><VARIANT>".
FAMILY_VARIANT_ALIASES = {
    8: ["E", "GX", "GT", "SE", "SX", "ST", "E BASE", "GX BASE", "GT BASE", "SX BASE", "SE BASE",
        "E MAINSTREAM", "GX MAINSTREAM", "GT MAINSTREAM", "SX MAINSTREAM", "SE MAINSTREAM", "SOC"],
    48: ["GX", "GT", "GS", "E", "GX PCIE", "GT PCIE", "GS PCIE", "GX BASE", "GT BASE", "GS BASE", "E BASE",
         "GX MAINSTREAM", "GT MAINSTREAM", "GS MAINSTREAM", "E MAINSTREAM"],
    17: ["E", "GX", "GT", "GX PCIE", "E BASE", "GX BASE", "GT BASE", "GX MAINSTREAM"],
    42: ["GX", "GT", "GX BASE", "GT BASE", "GZ"],
    50: ["GX", "GT", "GZ", "E"],
    51: ["E", "GX", "GT", "GS"],
    14: ["E", "LS"],
    53: ["Z", "G"],
    31: ["E"],
    32: ["E"],
}


def family_aliases(fam):
    v, debug, user, *_ = fam
    out = []
    nospace = "".join(ch for ch in user.upper() if ch.isalnum())
    if nospace != debug and nospace != user.upper():
        out.append(nospace)
    out += FAMILY_EXTRA_ALIASES.get(v, [])
    for var in FAMILY_VARIANT_ALIASES.get(v, []):
        out.append(user.upper() + " " + var)
        out.append(nospace if False else "".join(ch for ch in (user.upper() + var) if ch.isalnum()))
    return out


# ---------------------------------------------------------------------------
# Family traits.

# The fixed trait numbers are the registry checker's; the trait that must exist
# without a fixed number and the three placeholders take the numbers given here.
FAMILY_TRAIT_PINNED = dict(registry_rules.FAMILY_TRAIT_DEBUG)
FAMILY_TRAIT_PINNED.update({47: "FAMILY_LEVEL_INSTALLATION_ONLY", 1: "FAKE1", 2: "FAKE2", 3: "FAKE3"})
TRAIT_FEATURES = [
    "PIN_PLANNER", "POWER_ANALYSIS", "TIMING_ANALYSIS", "SIGNAL_PROBE", "LOGIC_LOCK", "INCREMENTAL_COMPILE",
    "PHYSICAL_SYNTHESIS", "DESIGN_PARTITIONS", "RAPID_RECOMPILE", "PARTIAL_RECONFIGURATION", "HARD_COPY",
    "OCT_CALIBRATION", "DYNAMIC_OCT", "DPA", "SOFT_CDR", "LVDS_TX", "LVDS_RX", "DDR3", "DDR4", "QDR",
    "RLDRAM", "HMC", "PCIE_HIP", "PCIE_GEN3", "TRANSCEIVERS", "ATX_PLL", "FRACTIONAL_PLL", "IOPLL",
    "CLOCK_GATING", "GLOBAL_CLOCKS", "REGIONAL_CLOCKS", "PERIPHERY_CLOCKS", "DSP_BLOCKS", "VARIABLE_DSP",
    "FLOATING_POINT_DSP", "M9K", "M10K", "M20K", "M144K", "MLAB", "LUTRAM", "ALM", "LE", "CARRY_CHAINS",
    "SHARED_ARITHMETIC", "REGISTER_PACKING", "RETIMING", "HYPER_REGISTERS", "SEU_DETECTION", "CRC_CHECK",
    "DESIGN_SECURITY", "VOLATILE_KEY", "REMOTE_UPDATE", "ACTIVE_SERIAL", "PASSIVE_SERIAL",
    "FAST_PASSIVE_PARALLEL", "JTAG_CONFIGURATION", "CONFIGURATION_COMPRESSION", "USER_FLASH", "ADC",
    "TEMPERATURE_SENSING_DIODE", "HPS", "SOC_BOOT", "POWER_GATING", "PROGRAMMABLE_POWER", "SMART_VID",
    "VCCAUX", "HOT_SOCKETING", "BUS_HOLD", "WEAK_PULL_UP", "OPEN_DRAIN", "SLEW_RATE_CONTROL",
    "PROGRAMMABLE_DELAY", "PROGRAMMABLE_PREEMPHASIS", "VOD_CONTROL", "IO_BANK_VOLTAGES", "VREF_PINS",
    "DIFFERENTIAL_IO", "SCHMITT_TRIGGER", "PCI_CLAMP", "DQS_GROUPS", "READ_LEVELING", "WRITE_LEVELING",
    "DYNAMIC_RECONFIGURATION", "EYE_MONITOR", "ADAPTIVE_EQUALIZATION", "DECISION_FEEDBACK_EQUALIZER",
    "BONDED_CHANNELS", "CHANNEL_BONDING", "XAUI", "INTERLAKEN", "ETHERNET_HIP", "CPRI", "SDI", "JESD204",
    "SERIAL_LITE", "HARD_MEMORY_CONTROLLER", "SOFT_MEMORY_CONTROLLER", "EXTERNAL_MEMORY_INTERFACE",
    "DELAY_CHAINS", "DELAY_CACHE", "FITTER_DELAY_CACHE", "TIMING_MODEL", "POWER_MODEL", "IBIS_MODELS",
    "BOARD_TRACE_MODELS", "SIMULATION_MODELS", "NETLIST_WRITER", "ASSEMBLER", "PROGRAMMER",
    "SIGNAL_TAP", "IN_SYSTEM_SOURCES", "IN_SYSTEM_MEMORY", "LOGIC_ANALYZER", "DEVICE_MIGRATION",
    "PIN_MIGRATION", "PACKAGE_MIGRATION", "VERTICAL_MIGRATION_VIEW", "CHIP_PLANNER", "RESOURCE_PROPERTY",
    "TECHNOLOGY_MAP_VIEWER", "ECO_NETLIST", "EARLY_TIMING_ESTIMATE", "EARLY_POWER_ESTIMATE",
    "MULTICORNER_TIMING", "FAST_CORNER", "SLOW_CORNER", "RISEFALL_ANALYSIS", "DUTY_CYCLE_DISTORTION",
    "CLOCK_UNCERTAINTY", "JITTER_ANALYSIS", "METASTABILITY_ANALYSIS", "CROSSTALK_ANALYSIS",
    "SSN_ANALYSIS", "THERMAL_ANALYSIS", "JUNCTION_TEMPERATURE", "EXTENDED_TEMPERATURE",
    "AUTOMOTIVE_GRADE", "MILITARY_GRADE", "LOW_POWER_GRADE", "SPEED_GRADE_REVISIONS", "ES_DEVICES",
    "PRODUCTION_DEVICES", "BASE_DEVICES", "VIRTUAL_DEVICES", "DIE_DATA", "ASSEMBLER_DIE_DATA",
    "CHANNEL_DRAWINGS", "ROUTING_SWITCHES", "PASS_TREES", "HARD_CELLS", "KP_LIBRARIES", "PAD_DATA",
    "PACKAGE_DATA", "PART_INFO", "POWER_SUPPLIES", "VOLTAGE_OPTIONS", "CORE_VOLTAGE_SELECTION",
    "IO_RULES", "IO_STANDARD_RULES", "LEGALITY_RULES", "MAPPING_FLOW", "BLOCK_CONFIGURATION",
    "PORT_MAP", "CONFIGURATION_DATABASE", "TCL_DEVICE_PACKAGE", "REGRESSION_MODE", "ALTERNATE_PINOUT",
    "DEDICATED_CLOCK_PINS", "DUAL_PURPOSE_PINS", "RESERVED_PINS",
]
ACRONYMS = {"DDB", "FDI", "ECO", "IO", "PLL", "DSP", "HSSI", "JTAG", "PCIE", "HIP", "CDR", "DPA", "LVDS",
            "TX", "RX", "DDR3", "DDR4", "QDR", "HMC", "ATX", "IOPLL", "M9K", "M10K", "M20K", "M144K",
            "MLAB", "ALM", "LE", "SEU", "CRC", "ADC", "HPS", "SOC", "VID", "OCT", "VREF", "PCI", "DQS",
            "XAUI", "CPRI", "SDI", "IBIS", "ES", "KP", "TCL", "LUTRAM", "SSN", "JESD204", "POF", "DEV",
            "VCCAUX", "FPGA"}


def sentence(debug):
    words = debug.split("_")
    out = []
    for i, w in enumerate(words):
        if w in ACRONYMS:
            out.append(w)
        elif i == 0:
            out.append(w.capitalize())
        else:
            out.append(w.lower())
    return " ".join(out)


def family_traits():
    rows = {}
    for v, d in FAMILY_TRAIT_PINNED.items():
        rows[v] = d
    # Filler traits: "HAS_<feature>_SUPPORT", then "<feature>_IS_HIDDEN".
    feats = iter(["HAS_%s_SUPPORT" % f for f in TRAIT_FEATURES] + ["%s_IS_HIDDEN" % f for f in TRAIT_FEATURES])
    used = set(rows.values())
    for v in range(1, 197):
        if v in rows:
            continue
        while True:
            name = next(feats)
            if name not in used:
                break
        rows[v] = name
        used.add(name)
    out = []
    for v in range(1, 197):
        d = rows[v]
        u = {"FAKE1": "Fake 1", "FAKE2": "Fake 2", "FAKE3": "Fake 3"}.get(d, sentence(d))
        out.append((v, d, u))
    return out


# ---------------------------------------------------------------------------
# Elements (debug strings only).

# The fixed element numbers, and the names that must exist without a fixed
# number, are the registry checker's; unnumbered names take the free numbers
# from 1 upwards in this order.
ELEMENT_PINNED = registry_rules.ELEMENT_DEBUG
ELEMENT_UNNUMBERED = registry_rules.ELEMENT_SOMEWHERE + ["CMU_FPLL"]
# Filler: block prefix x role x index.
ELEMENT_BLOCKS = ["LAB", "MLAB", "M9K", "M10K", "M20K", "M144K", "DSP", "IOE", "PLL", "FPLL", "IOPLL",
                  "HSSI", "CLK", "DQS", "GCLK", "RCLK", "PCLK", "CRAM", "JTAG", "CRC", "ASMI", "OSC",
                  "TSD", "ADC", "HPS", "UIB", "HMC", "PHY", "LVDS", "SERDES"]
ELEMENT_ROLES = ["INPUT", "OUTPUT", "MUX", "BUFFER", "DRIVER", "SEL", "CTRL", "DATA", "CLKIN", "ENA"]


def elements():
    rows = dict(ELEMENT_PINNED)
    used = set(rows.values())
    free = (v for v in range(1, 1801) if v not in rows)
    for name in ELEMENT_UNNUMBERED:
        if name in used:
            continue
        rows[next(free)] = name
        used.add(name)
    filler = ("%s_%s_%d" % (b, r, i) for i in range(1, 100) for b in ELEMENT_BLOCKS for r in ELEMENT_ROLES)
    for v in free:
        while True:
            name = next(filler)
            if name not in used:
                break
        rows[v] = name
        used.add(name)
    return [(v, rows[v]) for v in range(1, 1801)]


# ---------------------------------------------------------------------------
# Physical implementations.

PHYS_PINNED = {1: "DEFAULT", 390: "LAB", 394: "IO_IN_FF", 395: "IO_OUT_FF", 396: "IO_OE_FF"}
PHYS_MULT = ["M%d_MULT_%s" % (m, s) for m in (1, 2, 3, 4) for s in ("9x9", "18x18", "27x27", "36x36")]
PHYS_BLOCKS = ["LAB", "MLAB", "M9K", "M10K", "M20K", "M144K", "DSP", "IO", "PLL", "HSSI", "CLK", "DQS",
               "LVDS", "DDIO", "SERDES", "UIB", "HMC", "HPS", "TILE", "CORE"]
PHYS_MODES = ["LUT", "FF", "SP", "DP", "TDP", "ROM", "FIFO", "SHIFT", "ADD", "ACC", "CHAIN", "CASCADE",
              "BYPASS", "REG", "COMB", "LATCH", "DELAY", "TERM", "IN", "OUT", "OE", "CLKDIV", "FB",
              "HALF_RATE", "FULL_RATE", "QUARTER_RATE", "X4", "X8", "X16"]
# Rows whose user string is a display form.
PHYS_DISPLAY = {"DDIO_IN": "DDIO Input", "DDIO_OUT": "DDIO Output", "DDIO_OE": "DDIO Output Enable",
                "DQS_DELAY": "DQS Delay"}


def phys_impls():
    rows = dict(PHYS_PINNED)
    used = set(rows.values())
    free = (v for v in range(1, 572) if v not in rows)
    for name in PHYS_MULT + list(PHYS_DISPLAY):
        rows[next(free)] = name
        used.add(name)
    filler = ("%s_%s" % (b, m) for b in PHYS_BLOCKS for m in PHYS_MODES)
    filler2 = ("%s_%s_%d" % (b, m, i) for i in range(2, 9) for b in PHYS_BLOCKS for m in PHYS_MODES)
    import itertools
    allf = itertools.chain(filler, filler2)
    for v in free:
        while True:
            name = next(allf)
            if name not in used:
                break
        rows[v] = name
        used.add(name)
    return [(v, rows[v], PHYS_DISPLAY.get(rows[v], rows[v])) for v in range(1, 572)]


# ---------------------------------------------------------------------------
# Drawing block templates.

ACE_BLOCKS = ["LAB", "MLAB", "M9K", "M10K", "M20K", "M144K", "DSP", "IOE_TOP", "IOE_BOTTOM", "IOE_LEFT",
              "IOE_RIGHT", "PLL", "FPLL", "IOPLL", "HSSI_QUAD", "HSSI_CHANNEL", "HSSI_PLL", "CLKBUF",
              "CLKCTRL", "DQS", "JTAG", "CRC", "OSC", "ASMI", "TSD", "HPS", "UIB", "HMC", "IO48_TILE",
              "PCIE_HIP"]


def ace_templates():
    rows = []
    per = (3401 + len(ACE_BLOCKS) - 1) // len(ACE_BLOCKS)
    for b in ACE_BLOCKS:
        for i in range(1, per + 1):
            if len(rows) == 3401:
                break
            d = "%s_%03d" % (b, i)
            rows.append(d)
    out = []
    for v, d in enumerate(rows, 1):
        # The first template of each of the first five block kinds carries a
        # display name with blanks.
        u = d.replace("_", " ") if d.endswith("_001") and ACE_BLOCKS.index(d[:-4]) < 5 else d
        out.append((v, d, u))
    return out


# ---------------------------------------------------------------------------

def write(path, header, rows):
    with open(path, "w") as f:
        f.write("\t".join(header) + "\n")
        for r in rows:
            f.write("\t".join(str(x) for x in r) + "\n")


def main():
    out = sys.argv[1]
    fam_by_v = {f[0]: f for f in FAMILIES}
    assert sum(f[4] for f in FAMILIES) == 520 and sum(f[5] for f in FAMILIES) == 9003

    # families
    rows = []
    for f in FAMILIES:
        rows.append([f[0], f[1], f[2], f[3], "|".join(family_aliases(f))])
    write(os.path.join(out, "dev_family_enum.tsv"), ["value", "debug", "user", "devices_folder", "aliases"], rows)

    # devices
    devices_of = {}
    rows = []
    v = 1
    alias_budget = {"one": 96, "two": 10, "three": 2}
    newest = [48, 50, 8, 17, 51, 42, 44, 7, 9, 10, 41]
    order_for_alias = []
    for f in FAMILIES:
        names = device_names(f)
        devices_of[f[0]] = names
        for d, u in names:
            rows.append([v, d, u, f[1], []])
            if f[0] in newest:
                order_for_alias.append((newest.index(f[0]), v))
            v += 1
    # Engineering-sample silicon names: "<user>-ES"; some dies had a second
    # and third sample revision ("-ES2", "-ES3").
    order_for_alias.sort()
    picked = [vv for _, vv in order_for_alias][:108]
    for i, vv in enumerate(picked):
        r = rows[vv - 1]
        r[4].append(r[2] + "-ES")
        if i < 10:
            r[4].append(r[2] + "-ES2")
        if i < 2:
            r[4].append(r[2] + "-ES3")
    for r in rows:
        r[4] = "|".join(r[4])
    write(os.path.join(out, "dev_device_enum.tsv"), ["value", "debug", "user", "family", "aliases"], rows)

    # parts: families of era N and some of era M are named on the device
    # debug string so that 3787 parts keep user == debug.
    cands = [(f[0], f[5]) for f in FAMILIES if f[6] == "N"] + \
            [(f[0], f[5]) for f in FAMILIES if f[6] == "M"]
    nodash = subset_with_sum(cands, 3787)
    alias_cands = [(f[0], f[5]) for f in FAMILIES if f[6] == "M"] + \
                  [(f[0], f[5]) for f in FAMILIES if f[6] == "N"] + \
                  [(f[0], f[5]) for f in FAMILIES if f[6] in "LC"]
    with_alias = subset_with_sum(alias_cands, 1634)
    rows = []
    v = 1
    for f in FAMILIES:
        devs = devices_of[f[0]]
        marker = ""
        if f[0] in BORROWED_DEVICES:
            owner, marker = BORROWED_DEVICES[f[0]]
            devs = devices_of[owner]
        for r in part_rows(f, devs, f[0] not in nodash, marker):
            alias = r[1].upper() + "-LF" if f[0] in with_alias else ""
            rows.append([v] + r + [alias])
            v += 1
    write(os.path.join(out, "dev_part_enum.tsv"),
          ["value", "debug", "user", "family", "device", "package", "pin_count", "speed_grade", "temperature",
           "aliases"], rows)
    print("parts without dash:", sorted(nodash))
    print("parts with alias:", sorted(with_alias))
    same_dev = [f[0] for f in FAMILIES if f[0] in DEVICE_NAMING and DEVICE_NAMING[f[0]][1] is None]
    print("device same families:", same_dev, sum(fam_by_v[x][4] for x in same_dev))

    # operating conditions
    rows = []
    v = 1
    for f in FAMILIES:
        n = OPCOND_COUNTS.get(f[0], 0)
        sp = OPCOND_SPEEDS[f[6]]
        k = 0
        for speed in sp + ["6", "7", "8"]:
            for tname, t in TEMP_CODE[:4]:
                if k == n:
                    break
                d = "%s_%s%s" % (f[1], t, speed)
                u = d.lower()
                if f[0] in OPCOND_VOLTAGE_FAMILIES:
                    mv = [900, 850, 820][k % 3]
                    d += "_%dMV" % mv
                    u = d.lower()[:-2] + "mV"
                rows.append([v, d, u, f[1]])
                v += 1
                k += 1
        assert k == n, f
    write(os.path.join(out, "dev_operating_conditions_enum.tsv"), ["value", "debug", "user", "family"], rows)

    write(os.path.join(out, "dev_family_trait_enum.tsv"), ["value", "debug", "user"], family_traits())
    write(os.path.join(out, "dev_element_enum.tsv"), ["value", "debug"], elements())
    write(os.path.join(out, "dev_phys_impl_enum.tsv"), ["value", "debug", "user"], phys_impls())
    write(os.path.join(out, "dev_ace_template_enum.tsv"), ["value", "debug", "user"], ace_templates())


if __name__ == "__main__":
    main()
