#!/usr/bin/env python3
"""Writes the basic data of the sample device database.

usage: gen_sample_basic_info.py REGISTRY_DIR DDB_DIR MANIFEST

For every device of the registry, in its device folder (the lower-case
debug name) below its family's folder in DDB_DIR, ddb_<device>.hdr: its
basic-data text (locations, shared ports, the family's elements with their
locations, ports, routing-element types and tables; sized by the device); and
for every family ddb_<family>.hdr in its folder, the basic data of its generic
device. Every family's texts are zlib-compressed (one stream of the same
text), except the family of the largest device text, which stays plain: the
reader sees both forms, the benchmarks load the largest text as plain text,
and the database stays small. Which devices count as installed is the
catalogue's sample builder's choice (their "device" files); it runs first and
leaves an empty text where this one writes the real one.

MANIFEST lists one archive to make per line: the text, the archive
(ddb_<name>_hdr.ddb beside it), the device number (0 for a family's generic
device), the family number and the text's CRC-32, tab-separated.
"""
import os
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "catalogue"))
from catalogue_data import BASE_FAMILIES, read_tsv, run  # noqa: E402
from genlib import write_if_changed  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "dbcm"))
import periphery_places  # noqa: E402

# Folders whose families keep no per-device files.
SHARED_FOLDERS = ("legacy", "configuration")
# Names of the locations known only by name (our own).
GENERIC_LOCATIONS = ["lane", "tile_slot"]
# The fixed location kinds every device uses, and those of larger devices.
BASE_LOCATIONS = ["INDEX", "ROW", "COL", "X", "Y", "LAB", "SUB_LOC"]
LARGE_LOCATIONS = ["IPGROUP", "SECTION", "IO_ROW", "HSEGMENT", "VSEGMENT", "GROUP", "CLUSTER"]
# The transceiver elements (h/data/ace/element_display.tsv): they name the
# family's channel drawing (element string key 7).
DRAWN_ELEMENTS = set()


def read_port_types(registry, name):
    return [r["debug_string"] for r in read_tsv(os.path.join(registry, "portstrings", name))]


# Block types of the profile dies (platform/routinggraph) by base family: the
# LAB's sub-blocks, the IO's when it is composite, the MAC's unless it is one
# block.
LAB_SUBBLOCKS = {"BELVOR": ["LE_FF", "LE_COMB"], "TORNALII": ["LE_FF", "LE_COMB"], "PRENSK": ["LE"]}
IO_SUBBLOCKS = {f: ["FF", "IO_OUTPUT_BUFFER"] for f in ("MIRL", "CORVASH", "HARPEX", "VELTORV", "QVR", "OSKEL")}
SINGLE_MAC = ("VELTORV",)
# Profile roles of routing elements that belong to a LAB (the clock inputs
# and the IO tiles' sources and sinks belong to no block: periphery types).
LAB_ROLES = ("source", "local", "lab_line", "clock", "clock_leaf", "lab_input", "lab_interface")
IO_ROLES = ()


def builder_elements(registry, element_values):
    """Per served base family, the element types of its profile die, each
    with the descriptor lines the delay builder reads: the block its element
    belongs to (int key 15), core block buffers (bool keys 1 and 24), the
    LAB's low-power mode (bool key 31), the MAC's multi-purpose rows
    (BOOL_IS_MULTI_PURPOSE, 2D_INT_MULTI_PURPOSE_TYPES); and the device keys
    (31, 41, 50)."""
    families = {r["family"]: r for r in read_tsv(os.path.join(registry, "routinggraph", "profile_families.tsv"))}
    rows = read_tsv(os.path.join(registry, "routinggraph", "profile_elements.tsv"))
    served = {}
    for fam, info in families.items():
        owner = {}
        for r in rows:
            if r["family"] != fam:
                continue
            if r["role"] in LAB_ROLES:
                owner[r["element"]] = "LAB"
            elif r["role"] in IO_ROLES:
                owner[r["element"]] = "IO"
            else:
                owner[r["element"]] = None
        owner["LAB"] = "LAB"
        for sub in LAB_SUBBLOCKS.get(fam, ["FF", "LE_COMB"]):
            owner[sub] = "LAB"
        owner.setdefault("IO", "IO")
        for sub in IO_SUBBLOCKS.get(fam, []):
            owner.setdefault(sub, "IO")
        owner["MAC"] = "MAC"
        if fam not in SINGLE_MAC:
            owner["MAC_OUT"] = owner["MAC_MULT"] = "MAC"
        lines = {}
        for element, block in owner.items():
            keys = []
            if block:
                keys.append("\tINT_KEY_015 = %d" % element_values[block])
            keys += ["\tBOOL_KEY_001 = true", "\tBOOL_KEY_024 = true"]
            if element == "LAB":
                keys.append("\tBOOL_KEY_031 = %s" % ("true" if info["low_power"] == "1" else "false"))
            if element == "MAC":
                # A multi-purpose block: the types it serves as (element type, implementation).
                keys.append("\tBOOL_IS_MULTI_PURPOSE = true")
                keys.append("\t2D_INT_MULTI_PURPOSE_TYPES = {{%d 1} {%d 1}}"
                            % (element_values["MAC_OUT"], element_values["MAC_MULT"]))
            lines[element] = keys
        device = ["INT_KEY_031 = %s" % info["lab_data_inputs"], "INT_KEY_041 = 2",
                  "INT_KEY_050 = %d" % (15 if info["z_coordinates"] == "1" else 3)]
        served[fam] = (lines, device)
    return served


# The sample devices of the mapping flow (one of family 8, one of family 41):
# what the mapping run reads of their basic data. Device items 31, 23 and 32
# (a LAB of a * b - 1 z places, the carry z step a / c), the place elements
# the synthetic routing graph builds with their location prefixes (string key
# 4), and the LAB's table 29 (its multi-purpose types): the element types it hosts (logic cells and
# memory-mode cells). The LAB's cells are MP_LAB_COMB; the memory columns hold the
# blocks of the block types the device's block-configuration device has instances
# of: memories (MEDIUM_EAB) and memory LABs (MP_MLAB of MP_MLAB_COMB cells) on
# both, DSPs (MP_MAC) and UIBs (UIB_WDRC with UIB_RDRC) on family 41's.
MAPPING_DEVICES = ("SIMBRAVE01", "CALDRIX01")
MAPPING_COLUMN_BLOCKS = {
    "SIMBRAVE01": [("MEDIUM_EAB", "RAM"), ("MP_MLAB", "MLAB"), ("MP_MLAB_COMB", "MC")],
    "CALDRIX01": [("MEDIUM_EAB", "RAM"), ("MP_MLAB", "MLAB"), ("MP_MLAB_COMB", "MC"), ("MP_MAC", "DSP"),
                  ("UIB_WDRC", "UIBW"), ("UIB_RDRC", "UIBR")],
}

# The 48-pad IO tiles of the family-41 mapping device: their elements carry a
# location prefix, so that the synthetic routing graph places a DDR tile at
# (0, 1) and an LVDS tile at (0, 2) of the left border column.
IO48TILE_BORDER_TILES = {"CALDRIX01": [("IO_48_DDR_TILE", "IODDR"), ("IO_48_LVDS_TILE", "IOLVDS")]}


# The IO register cells of the family-8 mapping device: its IO blocks' paths
# and their DDIO registers (the FF has its prefix already), the strobe logic
# and its DQS delay chain carry a location prefix, so that the synthetic
# routing graph gives the IO cells of the left and right border columns their
# IO register and strobe blocks.
IO_REGISTER_CELL_ELEMENTS = {"SIMBRAVE01": [("IO_OUTPUT_PATH", "IOOP"), ("IO_INPUT_PATH", "IOIP"),
                                            ("IO_OUTPUT_ENABLE_PATH", "IOEP"), ("MP_DDIO_OUT", "DDIO"),
                                            ("DQS_LOGIC", "DQS"), ("DQS_DELAY_CHAIN_PATH", "DQSP"),
                                            ("DQS_DELAY_CHAIN", "DQSC")]}


# The routing lines of the family-8 mapping device that its sample design's
# register outputs reach: local lines and logic-element buffers, routing
# elements of the synthetic graph (no location prefix), named by the design's
# routing netlist as "<element type>:<index>". Listed last, so that the
# device's other elements keep their places in the list.
ROUTING_LINE_ELEMENTS = {"SIMBRAVE01": ["LOCAL", "LE_BUFFER"]}


# The die of a mapping device whose DSP blocks need more places than its size
# gives (rows, columns): CALDRIX01's DSP chain and floating-point DSP take the
# memory columns' MP_MAC places (4, 3), (4, 7) and (9, 3), so its die grows by
# a row and a column; the cells with x <= 8 and y <= 6 keep their kinds.
DSP_CHAIN_DIES = {"CALDRIX01": (9, 11)}


# The family-41 LAB geometry (CALDRIX01): items 31, 23 and 32 are six
# sub-locations an ALM (its six LAB data inputs), ten ALMs a LAB and two
# adders an ALM, so a carry chain's clusters take z 0, 3, 6, ... (each ALM's
# two LUTs) up to z 59. The die keeps its LAB of four cells and their FFs
# (z 0-7, the LAB at z 8: INT_LAB_CELLS) and gives every LAB and memory LAB
# the rest of the 60 sub-locations (z 9-59) and every M20K place the slice
# places of a 40-wide block (z 1-39), so that slices on physical port B
# (z 20 up) and a memory LAB's second ALE (z 6, 9) have places.
LAB_GEOMETRY = {"CALDRIX01": (["INT_KEY_023 = 10", "INT_KEY_031 = 6", "INT_KEY_032 = 2"],
                              {"MP_LAB_COMB": ["\tINT_LAB_CELLS = 4"],
                               "LAB": ["\t2D_INT_SUB_PLACES = {{9 59}}"],
                               "MP_MLAB": ["\t2D_INT_SUB_PLACES = {{9 59}}"],
                               "MEDIUM_EAB": ["\t2D_INT_SUB_PLACES = {{1 39}}"]})}


def mapping_builder(element_values, device):
    lines = {
        "LAB": ['\tSTRING_LOC_PREFIX = "LAB"',
                "\t2D_INT_MULTI_PURPOSE_TYPES = {{%d 0} {%d 0}}" % (element_values["LE_COMB"], element_values["MP_MLAB"])],
        "LE": ['\tSTRING_LOC_PREFIX = "LE"'],
        "FF": ['\tSTRING_LOC_PREFIX = "FF"'],
        "IO": ['\tSTRING_LOC_PREFIX = "IOB"'],
        "LE_COMB": [],
        "MP_MLAB": [],
        "MP_LAB_COMB": ['\tSTRING_LOC_PREFIX = "LC"'],
    }
    for element, prefix in MAPPING_COLUMN_BLOCKS[device]:
        lines.setdefault(element, []).append('\tSTRING_LOC_PREFIX = "%s"' % prefix)
    for element, prefix in IO48TILE_BORDER_TILES.get(device, []):
        lines.setdefault(element, []).append('\tSTRING_LOC_PREFIX = "%s"' % prefix)
    for element, prefix in IO_REGISTER_CELL_ELEMENTS.get(device, []):
        lines.setdefault(element, []).append('\tSTRING_LOC_PREFIX = "%s"' % prefix)
    for element in ROUTING_LINE_ELEMENTS.get(device, []):
        lines.setdefault(element, [])
    geometry = LAB_GEOMETRY.get(device)
    if geometry:
        for element, extra in geometry[1].items():
            lines.setdefault(element, []).extend(extra)
        return lines, geometry[0]
    return lines, ["INT_KEY_023 = 2", "INT_KEY_031 = 2", "INT_KEY_032 = 1"]


def periphery_builder(places, device):
    """The element lines of the device's periphery blocks (clock tiles and
    transceivers outside the grid): each element's location prefix and its
    places, rows {x y z} of 2D_INT_PLACES."""
    lines = {}
    for row in places:
        if row[0] != device:
            continue
        element, prefix, place = row[2], row[3], row[4:]
        entry = lines.setdefault(element, ['\tSTRING_LOC_PREFIX = "%s"' % prefix, []])
        entry[1].append("{%d %d %d}" % place)
    return {e: [v[0], "\t2D_INT_PLACES = {%s}" % " ".join(v[1])] for e, v in lines.items()}, []


def with_mapping(builder, mapping):
    """The builder lines of a served family with the mapping lines added."""
    lines, device = builder if builder else ({}, [])
    merged = {k: list(v) for k, v in lines.items()}
    for element, extra in mapping[0].items():
        merged.setdefault(element, []).extend(extra)
    keys = {line.split("=")[0].strip() for line in device}
    return merged, device + [line for line in mapping[1] if line.split("=")[0].strip() not in keys]


def element_count(rank, numeric):
    """Elements of a device: more for larger devices (rank is a size
    number, or a density number for the counted families)."""
    size = rank // 10 if numeric else rank
    return min(24 + 12 * size, 320)


def device_text(device, family, elements, inputs, outputs, rank, numeric, generic, builder=None):
    out = []
    w = out.append
    w("# Basic data of %s, sample device database." % (("the generic device of " + family["debug"]) if generic
                                                      else device["debug"]))
    if not generic:
        w("ENUM_KEY_000 = %s" % device["value"])
    w("ENUM_KEY_001 = %s" % family["value"])
    w('STRING_KEY_003 = "GENERIC"')
    w('STRING_KEY_000 = "%s"' % (family["debug"] if generic else device["debug"]))
    size = rank // 10 if numeric else rank
    rows, cols = 8 + 4 * size, 10 + 6 * size
    if not generic:
        rows, cols = DSP_CHAIN_DIES.get(device["debug"], (rows, cols))
    w("INT_KEY_000 = %d" % rows)
    w("INT_KEY_001 = %d" % cols)
    builder_lines, builder_device = builder if builder else ({}, [])
    # A device of a served base family has the types of its profile die too.
    elements = list(elements) + [e for e in builder_lines if e not in elements]
    w("INT_KEY_002 = %d" % len(elements))
    for line in builder_device:
        w(line)
    w("BOOL_KEY_000 = %s" % ("true" if size % 2 else "false"))
    w("2D_INT_KEY_000 = {")
    w("\t{ %d %d }" % (rows, cols))
    w("\t{ %s }}" % " ".join(str(c * (size + 1)) for c in range(1, 5)))
    w("")
    locations = BASE_LOCATIONS + (LARGE_LOCATIONS if size >= 2 else []) + GENERIC_LOCATIONS
    for i, name in enumerate(locations):
        w("location %s" % name)
        w("\tINT_KEY_001 = %d" % i)
        if name in GENERIC_LOCATIONS:
            w('\tSTRING_KEY_003 = "%s_alias"' % name)
        w("end")
        w("")
    ports = [("in_" + t.lower(), "INT_INPUT_PORT_TYPE", t) for t in inputs] + \
            [("out_" + t.lower(), "INT_OUTPUT_PORT_TYPE", t) for t in outputs]
    for name, key, type_name in ports:
        w("port %s" % name)
        w("\t%s = %s" % (key, type_name))
        w("end")
        w("")
    for i, element in enumerate(elements):
        w("element %s" % element)
        picked = [locations[(i + k) % len(locations)] for k in range(1 + i % 3)]
        w("\tLOCATIONS = %s" % ", ".join(dict.fromkeys(picked)))
        ins = [ports[(i + k) % len(inputs)][0] for k in range(1 + i % 4)]
        outs = [ports[len(inputs) + (i + k) % len(outputs)][0] for k in range(1 + i % 2)]
        w("\tPORTS = %s" % " ".join(dict.fromkeys(ins + outs)))
        w("\tINT_KEY_014 = %d" % (int(family["value"]) * 7 % 1000 + i))
        w("\tINT_KEY_001 = %d" % (i * (size + 1)))
        # Sizes and delays of the element's resource, from its place in the run.
        for k, v in ((2, i % 7 + 1), (3, (i * 13) % 97), (5, rows - i % rows), (8, cols + i % 5), (11, i // 4)):
            w("\tINT_KEY_%03d = %d" % (k, v))
        extra = builder_lines.get(element, [])
        # The builder's bool key 1 is true: it takes the place of the run's own when they meet.
        if not (extra and i % 5 == 1):
            w("\tBOOL_KEY_%03d = %s" % (i % 5, "true" if i % 3 else "false"))
        for line in extra:
            w(line)
        w("\tBOOL_KEY_010 = %s" % ("true" if size % 2 else "false"))
        w('\tSTRING_KEY_001 = "%s"' % element.lower())
        w('\tSTRING_KEY_002 = "%s_%d"' % (family["debug"].lower(), i))
        if element in DRAWN_ELEMENTS:
            w('\tSTRING_KEY_007 = "ddb_%s_channels.dxf"' % family["debug"].lower())
        if i % 2 == 0:
            w("\t2D_INT_KEY_000 = {{%d %d} {%d}}" % (i, size, rows))
        w("\t2D_INT_KEY_001 = {")
        w("\t\t{ %s }" % " ".join(str((i + c) % 16) for c in range(6)))
        w("\t\t{ %s }}" % " ".join(str((i * c) % 32) for c in range(1, 7)))
        w("end")
        w("")
    return "\n".join(out)


def main():
    registry, ddb_dir, manifest = sys.argv[1], sys.argv[2], sys.argv[3]
    families = read_tsv(os.path.join(registry, "dev_family_enum.tsv"))
    devices = read_tsv(os.path.join(registry, "dev_device_enum.tsv"))
    element_rows = read_tsv(os.path.join(registry, "dev_element_enum.tsv"))
    element_names = [r["debug"] for r in element_rows]
    element_values = {r["debug"]: int(r["value"]) for r in element_rows}
    served = builder_elements(registry, element_values)
    places = periphery_places.read(os.path.join(registry, "u2b2", "periphery_places.tsv"), set(element_names))
    inputs = read_port_types(registry, "db_input_port_type.tsv")
    outputs = read_port_types(registry, "db_output_port_type.tsv")
    DRAWN_ELEMENTS.update(r["element"] for r in read_tsv(os.path.join(registry, "ace", "element_display.tsv"))
                          if r["hssi"] == "1")

    by_family = {f["debug"]: [] for f in families}
    for d in devices:
        by_family[d["family"]].append(d)
    # Every text, compressed, in the order written; which family stays plain
    # is known once the largest text is.
    entries = []

    def emit(folder, name, text, device_value, family_value, family):
        data = text.encode("ascii")
        entries.append((folder, name, device_value, family_value, family, len(data), zlib.compress(data, 6)))

    for f in families:
        fam = f["debug"]
        fdevices = by_family[fam]
        value = int(f["value"])
        # The family's elements: a run of the element table of its own.
        start = (value * 37) % len(element_names)
        pool = [element_names[(start + k) % len(element_names)] for k in range(320)]
        emit(f["devices_folder"], fam, device_text(None, f, pool[:16], inputs, outputs, 0, False, True), 0,
             value, fam)
        numeric = f["devices_folder"] in SHARED_FOLDERS
        for rank, d in enumerate(fdevices):
            # Counted families grow by tens; the others by size rank.
            r = (rank + 1) * 10 if numeric else rank
            elements = pool[:element_count(r, numeric)]
            builder = served.get(BASE_FAMILIES.get(fam, fam))
            if d["debug"] in MAPPING_DEVICES:
                builder = with_mapping(builder, mapping_builder(element_values, d["debug"]))
                builder = with_mapping(builder, periphery_builder(places, d["debug"]))
            emit(os.path.join(f["devices_folder"], d["debug"].lower()), d["debug"],
                 device_text(d, f, elements, inputs, outputs, r, numeric, False, builder), int(d["value"]), value,
                 fam)

    plain = max(entries, key=lambda e: e[5])[4]
    lines = []
    for folder, name, device_value, family_value, family, _, packed in entries:
        directory = os.path.join(ddb_dir, folder)
        # The database is generated: a plain file where a device folder goes
        # is left from an older layout.
        if os.path.isfile(directory):
            os.remove(directory)
        os.makedirs(directory, exist_ok=True)
        path = os.path.join(directory, "ddb_%s.hdr" % name.lower())
        data = zlib.decompress(packed) if family == plain else packed
        if not os.path.exists(path) or open(path, "rb").read() != data:
            with open(path, "wb") as f:
                f.write(data)
        # The checksum of the text makes the manifest change with any text,
        # so that the archives are made again.
        lines.append("%s\t%s\t%d\t%d\t%08x" % (path, os.path.join(directory, "ddb_%s_hdr.ddb" % name.lower()),
                                               device_value, family_value, zlib.crc32(data)))
    write_if_changed(manifest, "\n".join(lines) + "\n")


if __name__ == "__main__":
    run(main)
