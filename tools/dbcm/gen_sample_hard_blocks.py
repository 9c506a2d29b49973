#!/usr/bin/env python3
"""Writes the hard blocks of the sample family's devices in their text form,
their port-to-RPI-mux files and a manifest for vornexa_ihc_build.

The sample family is the first family of the registry; each of its devices
gets, in <ddb>/<devices folder>/<device, lower case>/:
  ddb_<device>_ihc_logic.ddb    a logic block with nested sub-blocks
  ddb_<device>_ihc_memory.ddb   a memory block
  ddb_<device>_ihc_io.ddb       an IO tile
  ddb_<device>_rpi_mux.txt      the RPI muxes of the logic blocks' inputs
The sizes grow with the device's place in its family, so that no two devices
are alike. The sample mapping devices (MAPPING_DEVICES) get one hard-block
file per block type of the mapping flow, ddb_<device>_ihc_<type>.ddb, and
the settings the mapping translators write into its intents,
<device, lower case>_attributes.txt (the 48-pad IO tiles' from the tile
translator's setting rules; a direct setting as
"<intent> <attribute> -direct <bits>", a default as "<intent> <attribute>
-default <value> <value>..."). A device with blocks outside the die's grid
(clock tiles, transceivers: u2b2/periphery_places.tsv) also gets
<device, lower case>_places.txt (lines "<block type> <x> <y> <z>"), and the
family-41 device <device, lower case>_rpi_mux.txt (its transceivers' RPI
muxes). The text forms and these lists go beside the manifest;
vornexa_ihc_build turns the text forms into the hard-block files.

usage: gen_sample_hard_blocks.py REGISTRY_DIR DDB_DIR MANIFEST
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import genlib  # noqa: E402
import periphery_places  # noqa: E402


def table(path):
    rows = genlib.read_tsv(path, header=True, skip_blank=True)
    _, header = next(rows)
    return [dict(zip(header, cells)) for _, cells in rows]


def logic_block(cells):
    lines = ["# A logic block: cells of two look-up halves and a register each.",
             "block lab", "  in clk ena " + " ".join("d%d" % i for i in range(cells)),
             "  out " + " ".join("q%d" % i for i in range(cells))]
    lines += ["  sub le%d le" % i for i in range(cells)]
    lines += ["end", "block le", "  in a b c d clk", "  out o", "  sub lut0 lut", "  sub lut1 lut",
              "  sub ff ff", "end", "block lut", "  in a b c", "  out f", "end",
              "block ff", "  in d clk ena", "  out q", "end", "top lab"]
    return "\n".join(lines) + "\n"


def memory_block(width):
    return "\n".join([
        "# A memory block.", "block ram",
        "  in clk we " + " ".join("addr%d" % i for i in range(8)) + " " +
        " ".join("din%d" % i for i in range(width)),
        "  out " + " ".join("dout%d" % i for i in range(width)), "end", "top ram"]) + "\n"


def io_tile(pads):
    lines = ["# An IO tile of pads.", "block iot", "  in " + " ".join("oe%d" % i for i in range(pads)),
             "  out " + " ".join("in%d" % i for i in range(pads))]
    lines += ["  sub pad%d pad" % i for i in range(pads)]
    lines += ["end", "block pad", "  in dataout oe", "  out datain", "  inout pin", "end", "top iot"]
    return "\n".join(lines) + "\n"


def rpi_mux(columns, rows, cells):
    """Instance lab_x<X>_y<Y> of the logic block at each (X, Y); its clock
    enable and each cell's data input have an inversion mux. The ports are the
    logic block's own: RPI bits are kept per top-level instance."""
    out = []
    for x in range(1, columns + 1):
        for y in range(1, rows + 1):
            out.append("RPI %d RPIMUX_X%dY%d:ENA_INV lab_x%d_y%d:ena" % (len(out), x, y, x, y))
            for c in range(cells):
                out.append("RPI %d RPIMUX_X%dY%dC%d:D_INV lab_x%d_y%d:d%d" % (len(out), x, y, c, x, y, c))
    return "\n".join(out) + "\n"


# The sample mapping devices (one of family 8, one of family 41) and the block
# types of the mapping flow their block-configuration devices hold.
MAPPING_DEVICES = [
    ("SIMBRAVE01", ["la_lab", "la_mlab", "mm_m10k", "ir_ioregdqs16"]),
    ("CALDRIX01", ["la_lab", "la_mlab", "mm_m20k", "ds_dsp", "ui_uib"]),
]


# The family-41 LAB's control-block elements: (block type, [(instance,
# sub-block type)]), children before their parents; the LAB itself holds
# "xsecmux". The leaves carry the settings of the control-block writers'
# table (u2b2/lcb_settings.tsv).
LCB_BLOCKS = [
    ("lcb_xleim", []), ("lcb_xbuffers", []), ("lcb_xclkgen", []), ("lcb_xtdf", []),
    ("lcb_xatsc", []), ("lcb_xclear_pkreg", []), ("lcb_xbbias_inv", []),
    ("lcb_xlabclk", [("xleim", "lcb_xleim"), ("xbuffers", "lcb_xbuffers"), ("xclkgen0", "lcb_xclkgen"),
                     ("xclkgen1", "lcb_xclkgen"), ("xclkgen2", "lcb_xclkgen"), ("xtdf", "lcb_xtdf")]),
    ("lcb_xsecmux", [("xlabclk", "lcb_xlabclk"), ("xatsc", "lcb_xatsc"), ("xclear_pkreg", "lcb_xclear_pkreg"),
                     ("xbbias_inv", "lcb_xbbias_inv")]),
]


def lcb_blocks():
    lines = []
    for block_type, subs in LCB_BLOCKS:
        lines += ["block " + block_type, "  in i", "  out o"]
        lines += ["  sub %s %s" % sub for sub in subs]
        lines.append("end")
    return lines


# The family-41 LAB's ALM elements: two halves ("xtophalf", "xbothalf") of
# five ALMs ("xale0" to "xale4"), each with its LUT, its two output
# selections and its two register elements, which the logic-block translator
# writes.
ALM_BLOCKS = [
    ("alm_xlut", []), ("alm_xleout", []), ("alm_xreg", []),
    ("alm_xale", [("xlut", "alm_xlut"), ("xleout0", "alm_xleout"), ("xleout1", "alm_xleout"), ("xreg0", "alm_xreg"),
                  ("xreg1", "alm_xreg")]),
    ("alm_xhalf", [("xale%d" % a, "alm_xale") for a in range(5)]),
]


def alm_blocks():
    lines = []
    for block_type, subs in ALM_BLOCKS:
        lines += ["block " + block_type, "  in i", "  out o"]
        lines += ["  sub %s %s" % sub for sub in subs]
        lines.append("end")
    return lines


def alm_port_lines(graph_ports, declared=()):
    """The family-41 LAB's ports its routing graph's block ports stand for
    (but those `declared` already): LUT, register and ALE outputs out, the
    rest in."""
    outputs = ("_out", "_combout", "_cout", "_atscout", "_out0", "_out3")
    graph_ports = [p for p in graph_ports if p not in declared]
    ins = [p for p in graph_ports if not p.endswith(outputs)]
    outs = [p for p in graph_ports if p.endswith(outputs)]
    return (["  in " + " ".join(ins)] if ins else []) + (["  out " + " ".join(outs)] if outs else [])


def settings_table_lines(path):
    """Lines "<intent> <attribute> <value>..." of a settings table (block
    type, setting, comma-separated values), in its order."""
    rows = genlib.read_tsv(path, header=True, skip_blank=True)
    _, header = next(rows)
    if header != ["block_type", "setting", "values"]:
        sys.exit("%s: unexpected header %r" % (path, header))
    out = []
    for lineno, cells in rows:
        if len(cells) != 3 or not cells[0] or not cells[1] or not all(cells[2].split(",")):
            sys.exit("%s:%d: expected a block type, a setting and its values" % (path, lineno))
        out.append("%s %s %s" % (cells[0], cells[1], " ".join(cells[2].split(","))))
    return out


def alm_attributes(data):
    """Lines "<intent> <attribute> <value>..." of the values the logic-block
    translator writes into the family-41 LAB's ALM elements and of its idle
    clock settings (u2b2/lab_alm_settings.tsv), and its LUT mask (a 64-bit
    direct attribute)."""
    out = settings_table_lines(os.path.join(data, "u2b2", "lab_alm_settings.tsv"))
    out.append("alm_xlut lut_mask -direct 64")
    return "\n".join(out) + "\n"


# The family-41 memory-mode LAB's elements: the control block with the
# memory's element "xlutram" ("mlab_xsecmux"), the power element and two
# halves of five ALEs of its own element types, which the memory-mode
# attribute translation writes.
MLAB_BLOCKS = [
    ("mlab_xlutram", []), ("mlab_xpwrmgmt", []), ("mlab_xlut", []), ("mlab_xleout", []), ("mlab_xreg", []),
    ("mlab_xsecmux", [("xlabclk", "lcb_xlabclk"), ("xatsc", "lcb_xatsc"), ("xclear_pkreg", "lcb_xclear_pkreg"),
                      ("xbbias_inv", "lcb_xbbias_inv"), ("xlutram", "mlab_xlutram")]),
    ("mlab_xale", [("xlut", "mlab_xlut"), ("xleout0", "mlab_xleout"), ("xleout1", "mlab_xleout"),
                   ("xreg0", "mlab_xreg"), ("xreg1", "mlab_xreg")]),
    ("mlab_xhalf", [("xale%d" % a, "mlab_xale") for a in range(5)]),
]


def mlab_blocks():
    lines = []
    for block_type, subs in LCB_BLOCKS[:-1] + MLAB_BLOCKS:
        lines += ["block " + block_type, "  in i", "  out o"]
        lines += ["  sub %s %s" % sub for sub in subs]
        lines.append("end")
    return lines


def mlab_block(graph_ports):
    """The family-41 memory-mode LAB: its graph's block ports, its control,
    power and ALE elements."""
    lines = ["# A memory-mode logic block of the mapping flow, with its routing graph's block ports.",
             "block la_mlab"] + alm_port_lines(graph_ports)
    lines += ["  sub xsecmux mlab_xsecmux", "  sub xpwrmgmt mlab_xpwrmgmt", "  sub xtophalf mlab_xhalf",
              "  sub xbothalf mlab_xhalf", "end"]
    return "\n".join(lines + mlab_blocks() + ["top la_mlab"]) + "\n"


def mlab_attributes(data):
    """Lines "<intent> <attribute> <value>..." of the memory-mode translation's
    settings (u2b2/mlab_settings.tsv) and its LUT mask (a 64-bit direct
    attribute)."""
    out = settings_table_lines(os.path.join(data, "u2b2", "mlab_settings.tsv"))
    out.append("mlab_xlut lut_mask -direct 64")
    return "\n".join(out) + "\n"


def merged_attributes(text):
    """The attribute lines with each (intent, attribute) once: the values of
    its lines joined in their first order (the logic and memory-mode LABs
    share their control-block intents)."""
    order, values = [], {}
    for line in text.splitlines():
        words = line.split()
        if len(words) < 3:
            continue
        key = (words[0], words[1])
        if key not in values:
            order.append(key)
            values[key] = []
        if words[2] == "-direct":
            values[key] = words[2:]
            continue
        values[key] += [v for v in words[2:] if v not in values[key]]
    return "".join("%s %s %s\n" % (k[0], k[1], " ".join(values[k])) for k in order)


def graph_block_ports(data, block_type, alias_of=None):
    """The block ports ("bcm=.:<port>") of the routing graph of the block
    type under blockgraphs/, in the graph's order; empty without a graph. A
    graph "same_as" another takes that one's ports (one step: the graph
    generator refuses longer chains)."""
    path = os.path.join(data, "blockgraphs", block_type + ".graph")
    if not os.path.exists(path):
        return []
    ports = []
    with open(path) as f:
        for lineno, line in enumerate(f, start=1):
            words = line.split()
            if words[:1] == ["same_as"] and len(words) == 2:
                if alias_of:
                    sys.exit("%s:%d: %s is same_as %s, which is no graph of its own" % (path, lineno, alias_of,
                                                                                          block_type))
                return graph_block_ports(data, words[1], block_type)
            if not words or words[0] != "port":
                continue
            for w in words[2:]:
                if w.startswith("bcm=.:"):
                    name = w[len("bcm=.:"):]
                    if not name.replace("_", "").isalnum():
                        sys.exit("%s:%d: block port %r is no port name" % (path, lineno, name))
                    ports.append(name)
    return ports


# The clock-network tiles of the family-41 sample device (one top, one
# middle, two bottom variants); CLOCK_TILES gives each, from the tile-variant
# table (u2b2/dcm_tile_variants.tsv, read by main), the first and second
# clock-line port names of its group and its gclk range. Each tile holds a
# clock mux "gmux<n>" per gclk of its range and one of each other sub-block type.
CLOCK_TILE_TYPES = ("cc_dcm_io_t", "cc_dcm_io_m_2", "cc_dcm_io_b_0", "cc_dcm_io_b_1")
CLOCK_TILES = {}


def read_clock_tiles(registry):
    path = os.path.join(registry, "u2b2", "dcm_tile_variants.tsv")
    header = ["type", "group", "first_line", "second_line", "first_gclk", "last_gclk"]
    try:
        for lineno, cells in genlib.read_tsv(path, header=header, columns=len(header), skip_blank=True):
            if cells[0] in CLOCK_TILE_TYPES:
                if not (cells[4].isdigit() and cells[5].isdigit() and int(cells[4]) <= int(cells[5])):
                    sys.exit("%s:%d: expected a gclk range" % (path, lineno))
                CLOCK_TILES[cells[0]] = (cells[2], cells[3], range(int(cells[4]), int(cells[5]) + 1))
    except genlib.TsvError as e:
        sys.exit("%s:%d: malformed table (%s)" % (e.path, e.line, e.kind))
    missing = [t for t in CLOCK_TILE_TYPES if t not in CLOCK_TILES]
    if missing:
        sys.exit("%s: no row of %s" % (path, ", ".join(missing)))
CLOCK_TILE_SUB_BLOCKS = [("pmux0", "dcm_pmux"), ("rmux0", "dcm_rmux"), ("burst0", "burst_cnt"),
                         ("switch0", "switch_mux")]


def clock_tile_block(block_type):
    """A clock tile: clock inputs and a data input and enable (no clock
    keyword), its group's clock lines in and out, a bidirectional pad; the
    clock muxes and the other sub-blocks."""
    first, second, gclks = CLOCK_TILES[block_type]
    inputs = ["clkin[0]", "clkin[1]", "data", "ena"] + ["%s[%d]" % (first, g) for g in gclks]
    lines = ["# A clock-network tile of the mapping flow.", "block " + block_type, "  in " + " ".join(inputs),
             "  out " + " ".join("%s[%d]" % (second, g) for g in gclks), "  inout pad"]
    lines += ["  sub gmux%d dcm_gmux" % g for g in gclks]
    lines += ["  sub %s %s" % sub for sub in CLOCK_TILE_SUB_BLOCKS]
    lines += ["end", "block dcm_gmux", "  in clkin ena", "  out clkout", "end"]
    for _, sub_type in CLOCK_TILE_SUB_BLOCKS:
        lines += ["block " + sub_type, "  in i", "  out o", "end"]
    return lines


def clock_tile_attributes():
    """The "cc_dcm" settings of the clock tiles and their sub-blocks, each
    with its default first: lines "<intent> <attribute> -default <value>
    <value>...". The tile's tri-state and bus-line settings cover its gclk
    range; the clock mux has every input selection the creator writes."""
    rows = [("dcm_gmux", "att_premuxsel", ["VSS_SEL", "GCLK_INPUT_11"]),
            ("dcm_gmux", "att_gclkmuxsel", ["IN%d" % i for i in range(12)]),
            ("dcm_gmux", "att_enout_sel", ["NOENOUT", "ENOUT"]),
            ("dcm_gmux", "att_engctrl", ["NOPRESET", "PRESET"]),
            ("dcm_pmux", "att_pmuxsel", ["PMUX_OFF", "PMUX_CLKIN0", "PMUX_CLKIN1"]),
            ("dcm_rmux", "att_rmuxsel", ["RMUX_OFF", "RMUX_GCLK"]),
            ("burst_cnt", "att_burst_count", ["BURST_OFF", "BURST_2", "BURST_4"]),
            ("switch_mux", "att_switch_sel", ["SWITCH_OFF", "SWITCH_ON"])]
    for block_type, (_, _, gclks) in CLOCK_TILES.items():
        for g in gclks:
            if g < 8:
                rows.append((block_type, "att_tristate_sel_gclk%d" % g, ["NOSELG%d" % g, "SELG%d" % g]))
                continue
            rows.append((block_type, "att_gclktri%d_pre" % g, ["TRISTATE%d" % g, "GCLK%d" % g]))
            rows.append((block_type, "att_gclktri%d_final_up" % g, ["TRI%d_UP" % g, "GCLK%dA_UP" % g]))
            rows.append((block_type, "att_gclktri%d_final_dn" % g, ["TRI%d_DN" % g, "GCLK%dA_DN" % g]))
    return "".join("%s %s -default %s %s\n" % (t, a, v[0], " ".join(v)) for t, a, v in rows)


# The transceiver blocks of the family-41 sample device: (block type,
# inputs, outputs, bidirectional ports, [(instance, sub-block type)]),
# sub-blocks before the blocks holding them. The transceiver tile holds two
# lanes, each with a serializer, the hard PCIe block a lane of its own. The
# types of the port-map lists (hssi_aux_top, hd_zelpe3_hip, pm_tx_rx, ...)
# stand at top level only: with timing maps on, a listed sub-instance gets a
# record of its own, walked at the sub-block of its name inside its
# top-level block's place, and the sample die's transceivers have no such
# sub-blocks.
TRANSCEIVER_BLOCKS = [
    ("pm_serializer", ["txd"], ["txp"], [], []),
    ("pm_lane", ["rxp", "rx_clk"], ["rxd"], [], [("ser0", "pm_serializer")]),
    ("hssi_tile", ["refclk", "rx[0]", "rx[1]", "clk[0]", "clk[1]", "clk[2]"], ["tx[0]", "tx[1]"],
     ["pad[0]", "pad[1]", "pad[2]"], [("lane0", "pm_lane"), ("lane1", "pm_lane")]),
    ("hssi_aux_top", ["refclk", "cal_clk"], ["cal_done"], [], []),
    ("hd_zelpe3_hip", ["pld_clk", "rst_n"], ["app_int"], [], [("hip_lane", "pm_lane")]),
    ("pm_tx_rx", ["rxp", "txd"], ["txp", "rxd"], [], []),
]
TRANSCEIVER_TYPES = {row[0]: row for row in TRANSCEIVER_BLOCKS}


def transceiver_block(block_type):
    """A transceiver block with the blocks below it (its sub-blocks' types,
    theirs first)."""
    needed, order = set(), []

    def visit(t):
        for _, sub in TRANSCEIVER_TYPES[t][4]:
            visit(sub)
        if t not in needed:
            needed.add(t)
            order.append(t)
    visit(block_type)
    lines = ["# A transceiver block of the mapping flow."]
    for t in reversed(order):
        _, ins, outs, inouts, subs = TRANSCEIVER_TYPES[t]
        lines += ["block " + t, "  in " + " ".join(ins), "  out " + " ".join(outs)]
        if inouts:
            lines.append("  inout " + " ".join(inouts))
        lines += ["  sub %s %s" % sub for sub in subs]
        lines.append("end")
    return lines


# The ports of the family-41 transceivers with an inversion mux:
# (instance path, port).
TRANSCEIVER_RPI_PORTS = [("hssi_tile_x1_y1", "refclk"), ("hssi_tile_x1_y1", "rx[0]"),
                         ("hssi_tile_x1_y1", "clk[2]"), ("hssi_tile_x1_y1/lane0/ser0", "txd"),
                         ("hd_zelpe3_hip_x1_y1", "rst_n"), ("pm_tx_rx_x1_y1", "rxp")]


def transceiver_rpi_mux():
    """Lines "RPI <n> <mux> <path>:<port>" of the transceivers' inversion
    muxes."""
    return "".join("RPI %d RPIMUX_XCVR%d:%s_INV %s:%s\n" % (n, n, port.split("[")[0].upper(), path, port)
                   for n, (path, port) in enumerate(TRANSCEIVER_RPI_PORTS))


def periphery_types(registry, device):
    """The block types the device has outside the grid, in the table's
    order, and the lines "<block type> <x> <y> <z>" of their places."""
    elements = {r["debug"] for r in table(os.path.join(registry, "dev_element_enum.tsv"))}
    rows = [r for r in periphery_places.read(os.path.join(registry, "u2b2", "periphery_places.tsv"), elements)
            if r[0] == device]
    for r in rows:
        if r[1] not in CLOCK_TILE_TYPES and r[1] not in TRANSCEIVER_TYPES:
            sys.exit("%s: block type %r of %s has no hard block here" % (
                os.path.join(registry, "u2b2", "periphery_places.tsv"), r[1], device))
    return [r[1] for r in rows], "".join("%s %d %d %d\n" % (r[1], r[4], r[5], r[6]) for r in rows)


def mapping_block(block_type, control_block=False, graph_ports=()):
    """A block of a mapping type: a logic block's cells, a memory's ports, a
    DSP's operands, a UIB's lanes (sizes of our own). With control_block the
    logic block also holds the control-block elements (family 41)."""
    if block_type == "la_mlab" and graph_ports:
        return mlab_block(graph_ports)
    if block_type in ("la_lab", "la_mlab"):
        # lsima: the input the family-8 logic-block creator maps its atoms' inputs to.
        lines = ["# A logic block of the mapping flow.", "block " + block_type,
                 "  in clk ena lsima " + " ".join("d%d" % i for i in range(4)), "  out q0 q1",
                 "  sub le0 le", "  sub le1 le"]
        if control_block:
            lines.append("  sub xsecmux lcb_xsecmux")
            lines += ["  sub xtophalf alm_xhalf", "  sub xbothalf alm_xhalf"]
            lines += alm_port_lines(graph_ports, ["clk", "ena", "lsima"] + ["d%d" % i for i in range(4)])
        lines += ["end", "block le", "  in a b c d clk", "  out o", "end"]
        if control_block:
            lines += lcb_blocks() + alm_blocks()
    elif block_type == "mm_m20k" and graph_ports:
        # The family-41 memory block's ports are those its routing graph's
        # ports stand for: the port maps resolve them on the device.
        inputs = [p for p in graph_ports if "_DOUT" not in p]
        outputs = [p for p in graph_ports if "_DOUT" in p]
        lines = ["# A memory block of the mapping flow, with its routing graph's block ports.", "block mm_m20k",
                 "  in " + " ".join(inputs), "  out " + " ".join(outputs), "end"]
    elif block_type.startswith("mm_"):
        lines = ["# A memory block of the mapping flow.", "block " + block_type,
                 "  in clk we " + " ".join("addr%d" % i for i in range(6)) + " din0 din1", "  out dout0 dout1", "end"]
    elif block_type == "ds_dsp":
        # Beside its operands the routing buses the DSP port maps land on.
        buses_in = [("leim", 150), ("labclk", 5), ("cascadein", 27), ("chainin", 64)]
        buses_out = [("macoutl", 38), ("macoutr", 37), ("cascadeout", 27), ("chainout", 64)]
        lines = ["# A DSP block of the mapping flow.", "block ds_dsp",
                 "  in clk " + " ".join("ax%d" % i for i in range(4)) + " " + " ".join("ay%d" % i for i in range(4)),
                 "  out " + " ".join("r%d" % i for i in range(4))]
        lines += ["  in " + " ".join("%s[%d]" % (bus, i) for i in range(n)) for bus, n in buses_in]
        lines += ["  out " + " ".join("%s[%d]" % (bus, i) for i in range(n)) for bus, n in buses_out]
        lines.append("end")
    elif block_type == "ir_ioregdqs16":
        lines = ["# An IO register and strobe block of the mapping flow (family 8).", "block ir_ioregdqs16",
                 "  in i", "  out o", "  sub x0 ir_dqs_lgc_top"] + ["  sub %s ir_x4" % x for x in IOREGDQS_X4]
        lines += ["end"] + ioregdqs_blocks()
    elif block_type == "ui_uib" and graph_ports:
        # The family-41 UIB's ports are those its routing graph's ports stand
        # for (the read slices' outputs "rdrc<g>_uibout..."), with its tree.
        inputs = [p for p in graph_ports if "_uibout" not in p]
        outputs = [p for p in graph_ports if "_uibout" in p]
        lines = ["# A UIB block of the mapping flow, with its routing graph's block ports.", "block ui_uib",
                 "  in " + " ".join(inputs), "  out " + " ".join(outputs),
                 "  sub xdrcblock uib_xdrcblock", "  sub xioblock uib_xioblock", "end"] + uib_blocks()
    elif block_type in CLOCK_TILES:
        lines = clock_tile_block(block_type)
    elif block_type in TRANSCEIVER_TYPES:
        lines = transceiver_block(block_type)
    else:
        lines = ["# A UIB block of the mapping flow.", "block ui_uib", "  in clk wdata0 wdata1", "  out rdata0 rdata1",
                 "end"]
    return "\n".join(lines + ["top " + block_type]) + "\n"


# The family-8 IO register and strobe block's tree below "ir_ioregdqs16":
# (block type, [(instance, sub-block type)]), children before their parents.
# Four x4 groups ("x1", "x17", "x18", "x19") of two register tops, each with
# its output, input and enable registers; the strobe logic "x0" / "x0" with
# its delay chains "x1", "x3", its path "x5" and its control select. The
# leaves "ir_oreg" and "ir_dqs_sel" carry the IO register translator's
# settings (u2b2/ioregdqs_settings.tsv).
IOREGDQS_X4 = ["x1", "x17", "x18", "x19"]
IOREGDQS_BLOCKS = [
    ("ir_oreg", []), ("ir_ireg", []), ("ir_ereg", []), ("ir_leaf", []), ("ir_dqs_sel", []),
    ("ir_ioreg_x1", [("xir_oreg", "ir_oreg"), ("xir_ireg", "ir_ireg"), ("xir_ereg", "ir_ereg")]),
    ("ir_ioereg_top", [("x1", "ir_ioreg_x1"), ("x0", "ir_leaf")]),
    ("ir_x4", [("xioereg_top_0_", "ir_ioereg_top"), ("xioereg_top_1_", "ir_ioereg_top")]),
    ("ir_pst", [("xir_pstamble_clk_rst_gen", "ir_leaf"), ("xir_pst_reg", "ir_leaf")]),
    ("ir_dqs_path", [("xir_pstamble_reg", "ir_pst")]),
    ("ir_oct_reg", [("xir_oct", "ir_leaf"), ("xir_oct_clk_rst_gen", "ir_leaf")]),
    ("ir_x5", [("xir_ip_scn_chn", "ir_leaf"), ("xir_dqs_path", "ir_dqs_path"), ("xir_oct_reg", "ir_oct_reg"),
               ("xir_dqs_clk_gen", "ir_leaf"), ("xir_fifo_ctrl", "ir_leaf")]),
    ("ir_dqs_grp", [("x1", "ir_leaf"), ("x3", "ir_leaf"), ("x5", "ir_x5"), ("xdqs_sel", "ir_dqs_sel")]),
    ("ir_dqs_lgc_top", [("x0", "ir_dqs_grp")]),
]


# The block ports beside "i" and "o": the leaf's timing port, on which the
# creator's timing map puts every term of the block's atoms.
IOREGDQS_INPUTS = {"ir_leaf": ["rb_ireg_t1_sel[0]"]}


def ioregdqs_blocks():
    lines = []
    for block_type, subs in IOREGDQS_BLOCKS:
        lines += ["block " + block_type, "  in " + " ".join(["i"] + IOREGDQS_INPUTS.get(block_type, [])), "  out o"]
        lines += ["  sub %s %s" % sub for sub in subs]
        lines.append("end")
    return lines


def ioregdqs_attributes(data):
    """The IO register block's leaves' settings, lines "<block type>
    <setting> <value>..." in the table's order (u2b2/ioregdqs_settings.tsv)."""
    known = {t for t, subs in IOREGDQS_BLOCKS if not subs}
    path = os.path.join(data, "u2b2", "ioregdqs_settings.tsv")
    rows = genlib.read_tsv(path, header=True, skip_blank=True)
    _, header = next(rows)
    if header != ["block_type", "setting", "values"]:
        sys.exit("%s: unexpected header %r" % (path, header))
    out = []
    for lineno, cells in rows:
        if len(cells) != 3 or cells[0] not in known or not cells[1] or not all(cells[2].split(",")):
            sys.exit("%s:%d: expected an IO register leaf type, a setting and its values" % (path, lineno))
        out.append("%s %s %s" % (cells[0], cells[1], " ".join(cells[2].split(","))))
    return "\n".join(out) + "\n"


# The UIB's tree below "ui_uib": (block type, [(instance, sub-block type)]),
# children before their parents. Two halves of five rows, each row a write
# and a read slice; the control block; two IO halves of five rows; the clock
# IO. The leaves carry the UIB translator's settings (u2b2/uib_settings.tsv).
UIB_ROWS = 5
UIB_BLOCKS = [
    ("uib_xwdrc", []), ("uib_xrdrc", []),
    ("uib_xrow", [("xwdrc", "uib_xwdrc"), ("xrdrc", "uib_xrdrc")]),
    ("uib_xhalf", [("x%d" % r, "uib_xrow") for r in range(UIB_ROWS)]),
    ("uib_xsigctrl", []), ("uib_xclrctrl", []), ("uib_xclkctrl", []), ("uib_xclkenctrl", []),
    ("uib_xucb", [("xsigctrl", "uib_xsigctrl"), ("xclrctrl", "uib_xclrctrl"), ("xclkctrl", "uib_xclkctrl"),
                  ("xclkenctrl", "uib_xclkenctrl")]),
    ("uib_xdrcblock", [("xtophalf", "uib_xhalf"), ("xbothalf", "uib_xhalf"), ("xucb", "uib_xucb")]),
    ("uib_xiorow", []),
    ("uib_xhalfio", [("x%d" % r, "uib_xiorow") for r in range(UIB_ROWS)]),
    ("uib_xclkio", []),
    ("uib_xioblock", [("xtophalfio", "uib_xhalfio"), ("xbothalfio", "uib_xhalfio"), ("xclkio", "uib_xclkio")]),
]


def uib_blocks():
    lines = []
    for block_type, subs in UIB_BLOCKS:
        lines += ["block " + block_type, "  in i", "  out o"]
        lines += ["  sub %s %s" % sub for sub in subs]
        lines.append("end")
    return lines


def uib_attributes(data):
    """The UIB tree's leaves' settings, lines "<block type> <setting>
    <value>..." in the table's order (u2b2/uib_settings.tsv, values separated
    by commas, the first the default)."""
    known = {t for t, subs in UIB_BLOCKS if not subs}
    path = os.path.join(data, "u2b2", "uib_settings.tsv")
    rows = genlib.read_tsv(path, header=True, skip_blank=True)
    _, header = next(rows)
    if header != ["block_type", "setting", "values"]:
        sys.exit("%s: unexpected header %r" % (path, header))
    out = []
    for lineno, cells in rows:
        if len(cells) != 3 or cells[0] not in known or not cells[1] or not all(cells[2].split(",")):
            sys.exit("%s:%d: expected a UIB leaf type, a setting and its values" % (path, lineno))
        out.append("%s %s %s" % (cells[0], cells[1], " ".join(cells[2].split(","))))
    return "\n".join(out) + "\n"


def lab_attributes():
    """The logic block's look-up mode and, for each of its ten ALEs and their
    two outputs, the three output selections (registered or not)."""
    rows = [("xale0__xlut__lut_mode", ["XALE0__XLUT__FRACTURED", "XALE0__XLUT__ARITH", "XALE0__XLUT__LUT6_SLM"])]
    for a in range(10):
        for o in range(2):
            p, v = "xale%d__xleout%d__" % (a, o), "XALE%d__XLEOUT%d__" % (a, o)
            rows.append((p + "leout_loc", [v + "REGOUT_DFF1_LOC", v + "NLUTOUT_DFF1_LOC"]))
            rows.append((p + "leout0", [v + "REGOUT_DFF0", v + "NLUTOUT_DFF0"]))
            rows.append((p + "leout1", [v + "REGOUT_DFF1", v + "NLUTOUT_DFF1"]))
    return rows


# The RAM-mode setting of the small memory block: its default and the value
# the translator writes when both ports are used.
M10K_RAM_MODE = "CGA_ENUM_MM_M10K_XCORE_MUX__XCORE__M10K_TRUE_DUAL_PORT"
M10K_TRUE_DUAL_PORT = "CDB_MM_CORE_M10K_TRUE_DUAL_PORT_TRUE_DUAL_PORT"


def m10k_attributes(data):
    """Every setting of the small memory block's default table with its
    default, and the second RAM mode."""
    rows = []
    for row in table(os.path.join(data, "u2b2_core", "m10k_cga_defaults.tsv")):
        values = [row["default"]]
        if row["setting"] == M10K_RAM_MODE:
            values.append(M10K_TRUE_DUAL_PORT)
        rows.append((row["setting"], values))
    return rows


def lcb_attributes(data):
    """The control-block leaves' settings, by block type, in the table's
    order; values separated by commas."""
    known = {t for t, subs in LCB_BLOCKS if not subs}
    path = os.path.join(data, "u2b2", "lcb_settings.tsv")
    rows = genlib.read_tsv(path, header=True, skip_blank=True)
    _, header = next(rows)
    if header != ["block_type", "setting", "values"]:
        sys.exit("%s: unexpected header %r" % (path, header))
    out = []
    for lineno, cells in rows:
        if len(cells) != 3 or cells[0] not in known or not cells[1] or not all(cells[2].split(",")):
            sys.exit("%s:%d: expected a control-block type, a setting and its values" % (path, lineno))
        out.append("%s %s %s" % (cells[0], cells[1], " ".join(cells[2].split(","))))
    return "\n".join(out) + "\n"


def fp_dsp_values(data):
    """Per setting, the values of the DSP setting translation tables (the
    floating-point DSP translator's words), each once in the table's order."""
    path = os.path.join(data, "u2b2_core", "dsp_setting_tables.tsv")
    rows = genlib.read_tsv(path, header=True, skip_blank=True)
    _, header = next(rows)
    if header != ["setting", "key", "value"]:
        sys.exit("%s: unexpected header %r" % (path, header))
    values = {}
    for lineno, cells in rows:
        if len(cells) != 3 or not all(cells):
            sys.exit("%s:%d: expected a setting, a key and a value" % (path, lineno))
        found = values.setdefault(cells[0], [])
        if cells[2] not in found:
            found.append(cells[2])
    return values


def dsp_attributes(data):
    """The DSP block's settings the DSP translator writes: its CUSTOM
    settings with their values (each once, in the table's order), then the
    values only the floating-point DSP translator writes, and its DIRECT
    ones as "<attribute> -direct <bits>"."""
    fp_values = fp_dsp_values(data)
    path = os.path.join(data, "u2b2_core", "dsp_block_settings.tsv")
    rows = genlib.read_tsv(path, header=True, skip_blank=True)
    _, header = next(rows)
    if header != ["step", "setting", "kind", "width", "values"]:
        sys.exit("%s: unexpected header %r" % (path, header))
    out = []
    for lineno, cells in rows:
        if len(cells) != 5 or not cells[1]:
            sys.exit("%s:%d: expected a step, a setting, its kind, width and values" % (path, lineno))
        step, setting, kind, width, text = cells
        if kind == "bitvec":
            out.append("ds_dsp %s -direct %s" % (setting, width))
            continue
        values = []
        for pair in text.split(";"):
            value = pair.split("=")[-1]
            if value and value not in values:
                values.append(value)
        if not values:
            sys.exit("%s:%d: a setting without values" % (path, lineno))
        values += [value for value in fp_values.pop(setting, []) if value not in values]
        out.append("ds_dsp %s %s" % (setting, " ".join(values)))
    if fp_values:
        sys.exit("%s: settings of the DSP setting tables the DSP block lacks: %s" % (path, " ".join(sorted(fp_values))))
    return "\n".join(out) + "\n"


# The family-41 memory block's memory rows: direct settings of 160 bits.
M20K_ROWS, M20K_ROW_BITS = 128, 160


def m20k_attributes(data):
    """The family-41 memory block's settings (u2b2_core/m20k_settings.tsv),
    lines "mm_m20k <setting> <value>..." in the table's order."""
    path = os.path.join(data, "u2b2_core", "m20k_settings.tsv")
    rows = genlib.read_tsv(path, header=True, skip_blank=True)
    _, header = next(rows)
    if header != ["setting", "values"]:
        sys.exit("%s: unexpected header %r" % (path, header))
    out = []
    for lineno, cells in rows:
        if len(cells) != 2 or not cells[0] or not all(cells[1].split(",")):
            sys.exit("%s:%d: expected a setting and its values" % (path, lineno))
        out.append("mm_m20k %s %s" % (cells[0], " ".join(cells[1].split(","))))
    return "\n".join(out) + "\n"


def m20k_direct_attributes():
    """Lines "mm_m20k <row> -direct <bits>" of the memory block's rows."""
    return "".join("mm_m20k xcore__xmem__m20k_eram_r%d -direct %d\n" % (n, M20K_ROW_BITS) for n in range(M20K_ROWS))


def mapping_attributes(data, block_types):
    """Lines "<intent> <attribute> <value>..." of the settings the mapping
    translators write (family 8: the logic blocks, plain and memory-mode,
    and the small memory)."""
    out = []
    for block_type in block_types:
        if block_type in ("la_lab", "la_mlab"):
            rows = lab_attributes()
        elif block_type == "mm_m10k":
            rows = m10k_attributes(data)
        else:
            continue
        out += ["%s %s %s" % (block_type, name, " ".join(values)) for name, values in rows]
    return "\n".join(out) + "\n" if out else ""


def graph_ports(registry, device, block_type):
    """The family-41 memory, logic and UIB blocks take their ports from their routing graphs."""
    if device != "CALDRIX01" or block_type not in ("mm_m20k", "la_lab", "la_mlab", "ui_uib"):
        return []
    return graph_block_ports(registry, block_type)


# The 48-pad IO tiles of the family-41 mapping device: one hard-block file
# per tile type, each the text form of tools/u2b2/gen_io48tile_blocks.py with
# the tile type as its top block.
IO48TILE_DEVICES = ("CALDRIX01",)
IO48TILE_TYPES = ("io_48_ddr_tile", "io_48_lvds_tile")
IO48TILE_GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "u2b2",
                                  "gen_io48tile_blocks.py")


def io48tile_blocks(text_dir, folder, name):
    """The manifest jobs of the tile hard blocks of the device `name`."""
    generated = os.path.join(text_dir, "%s_io48tile_blocks.txt" % name)
    subprocess.run([sys.executable, IO48TILE_GENERATOR, generated], check=True)
    with open(generated) as f:
        lines = f.read().splitlines()
    if not lines or not lines[-1].startswith("top "):
        sys.exit("%s: the IO tile blocks end in no top block" % generated)
    jobs = []
    for block_type in IO48TILE_TYPES:
        src = os.path.join(text_dir, "%s_ihc_%s.ihc" % (name, block_type))
        genlib.write_if_changed(src, "\n".join(lines[:-1] + ["top " + block_type]) + "\n")
        jobs.append("%s %s_ihc_%s.ddb" % (src, os.path.join(folder, "ddb_" + name), block_type))
    genlib.write_if_changed(os.path.join(folder, "ddb_%s_io48tile_rpi_mux.txt" % name), io48tile_rpi_mux())
    return jobs


IO48TILE_SETTINGS_GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "u2b2_core",
                                           "gen_io48tile_settings.py")

# The frame's own attributes, which the tile translator's code writes: the
# lane wrappers' function and the centre's mode.
IO48TILE_FRAME_ATTRIBUTES = [("io_lane_ddr_wrapper", "func_mode", ["DDR", "LVDS"]),
                             ("io_lane_lvds_wrapper", "func_mode", ["DDR", "LVDS"]),
                             ("io_center", "mode", ["TILE_DDR", "TILE_LVDS"])]

# The IO PLL's sub-instance intents and the attributes the IO PLL translator
# writes into them (the key each one's name forms is a parameter of the IO
# PLL atom): bandwidth (enumerated), charge-pump compensation (Boolean,
# inverted), the output delays' enables (Boolean), fine delays (time, one
# setting per 50 ps) and coarse delays (one per 200 ps) of the output delays,
# the reference counter and each counter's delay element, the reference and
# compensation buffers' delays (one setting per 1000 ps), the counters' high
# and low divides (8-bit direct), the control block's regulator power-down
# (Boolean, inverted). Beside them the rest of the key set: the mode, each
# counter's input source (enumerated), phase-mux and counter presets (direct),
# bypass and even duty (Boolean); the control block's override, reset
# inversion, enable, self-reset and test enable; the input clock switch's two
# sources, the scan output, the external clocks' counter source, enable and
# inversion, the VCO's eight phase test directions, the test mux, the
# reference counter's divides and bypass, the lock filter (direct), the DLL
# output's source, the analog test bus and the regulators' output. A text in
# place of the settings names the blockenumtext value enumeration whose names
# are the settings. The reference counter's delay (iopll_ncnt_fine_dly) has no
# enable: the translator reads none there. The dynamic-phase block
# (pm_dprio_dps_iopll) is left alone by the translator and holds none.
IO48TILE_IOPLL_FINE = ["FINE_DLY_%d" % i for i in range(16)]
IO48TILE_IOPLL_COARSE = ["COARSE_DLY_%d" % i for i in range(8)]
IO48TILE_IOPLL_ATTRIBUTES = [
    ("iopll_core", "pll_bw_sel", ["LOW", "MEDIUM", "HIGH"]),
    ("iopll_charge_pump", "pll_cp_comp", ["CP_COMP_SEL0", "CP_COMP_SEL1"]),
    ("iopll_fine_dly", "pll_dly_enable_disable", ["DLY_DISABLE", "DLY_ENABLE"]),
    ("iopll_fine_dly", "pll_fine_dly", IO48TILE_IOPLL_FINE),
    ("iopll_fine_dly", "pll_coarse_dly", IO48TILE_IOPLL_COARSE),
    ("iopll_counter", "dprio_c_m_cnt_hi_div_user", 8),
    ("iopll_counter", "dprio_c_m_cnt_lo_div_user", 8),
    ("iopll_counter_dly", "pll_fine_dly", IO48TILE_IOPLL_FINE),
    ("iopll_counter_dly", "pll_coarse_dly", IO48TILE_IOPLL_COARSE),
    ("iopll_ref", "pll_ref_buf_dly", ["REF_BUF_DLY_%d" % i for i in range(4)]),
    ("iopll_fb", "pll_cmp_buf_dly", ["CMP_BUF_DLY_%d" % i for i in range(4)]),
    ("iopll_ctrl", "vccr_pd", ["VCCR_PD_ON", "VCCR_PD_OFF"]),
    ("iopll_core", "iopll_mode", "CDB_IOPLL_MODE_ENUM"),
    ("iopll_ncnt_fine_dly", "pll_fine_dly", IO48TILE_IOPLL_FINE),
    ("iopll_ncnt_fine_dly", "pll_coarse_dly", IO48TILE_IOPLL_COARSE),
    ("iopll_counter", "c_m_cnt_in_src", "CDB_IOPLL_CNT_IN_SRC_ENUM"),
    ("iopll_counter", "c_m_cnt_ph_mux_prst", 3),
    ("iopll_counter", "c_m_cnt_prst", 8),
    ("iopll_counter", "dprio_c_m_cnt_bypass_en", ["BYPASS_OFF", "BYPASS_ON"]),
    ("iopll_counter", "dprio_c_m_cnt_even_duty_en", ["EVEN_DUTY_OFF", "EVEN_DUTY_ON"]),
    ("iopll_ctrl", "plniotri_override", ["PLNIOTRI_OVERRIDE_OFF", "PLNIOTRI_OVERRIDE_ON"]),
    ("iopll_ctrl", "nreset_prgmnvrt", ["NRESET_NORMAL", "NRESET_INVERTED"]),
    ("iopll_ctrl", "pll_enable", ["PLL_DISABLED", "PLL_ENABLED"]),
    ("iopll_ctrl", "pll_slf_rst", ["SLF_RST_OFF", "SLF_RST_ON"]),
    ("iopll_ctrl", "pll_test_enable", ["TEST_OFF", "TEST_ON"]),
    ("iopll_clkin_sw", "clkin_0_src", "CDB_IOPLL_CLKIN_SRC_ENUM"),
    ("iopll_clkin_sw", "clkin_1_src", "CDB_IOPLL_CLKIN_SRC_ENUM"),
    ("iopll_scan_out", "so_enable", ["SO_OFF", "SO_ON"]),
    ("iopll_extclk", "pll_extclk_0_0_cnt_src", "CDB_IOPLL_EXTCLK_CNT_SRC_ENUM"),
    ("iopll_extclk", "pll_extclk_enable", ["EXTCLK_DISABLE", "EXTCLK_ENABLE"]),
    ("iopll_extclk", "pll_extclk_invert", ["EXTCLK_NORMAL", "EXTCLK_INVERT"]),
] + [("iopll_vco", "dft_vco_ph%d_up_ndwn" % i, ["VCO_PH_DOWN", "VCO_PH_UP"]) for i in range(8)] + [
    ("iopll_testmux", "pll_testmux_sel", "CDB_IOPLL_TESTMUX_SEL_ENUM"),
    ("iopll_ncnt", "pll_n_cnt_hi_div", 8),
    ("iopll_ncnt", "pll_n_cnt_lo_div", 8),
    ("iopll_ncnt", "pll_n_cnt_bypass_en", ["BYPASS_OFF", "BYPASS_ON"]),
    ("iopll_lockf", "pll_lock_fltr_cfg", 12),
    ("iopll_lockf", "pll_unlock_fltr_cfg", 3),
    ("iopll_dllout", "pll_dll_src", "CDB_IOPLL_DLL_SRC_ENUM"),
    ("iopll_test_bus", "iopll_atb", "CDB_IOPLL_ATB_ENUM"),
    ("iopll_vreg", "vccdreg_output", "CDB_IOPLL_VREG_OUTPUT_ENUM"),
]


def io48tile_iopll_settings(registry, values):
    """An attribute's settings: a list as it stands, or the value names of a
    blockenumtext value enumeration (the names the IO PLL translator writes
    for an enumerated parameter), in value order."""
    if not isinstance(values, str):
        return values
    path = os.path.join(registry, "blockenumtext", "value_enums.tsv")
    rows = [cells for _, cells in genlib.read_tsv(path, skip_blank=True, skip_comments=True) if cells[0] == values]
    if not rows:
        raise SystemExit("%s: no value enumeration %s" % (path, values))
    return [cells[2] for cells in sorted(rows, key=lambda cells: int(cells[1]))]


def io48tile_attributes(registry, text_dir, name):
    """Lines "<intent> <attribute> ..." of the tile intents: every block
    attribute of the tile translator's setting rules with all the settings
    they write (written by the rules' own generator from
    u2b2_core/io48tile_settings.tsv), the frame's attributes, the IO PLL's."""
    generated = os.path.join(text_dir, "%s_io48tile_attributes.txt" % name)
    subprocess.run([sys.executable, IO48TILE_SETTINGS_GENERATOR, os.path.join(registry, "u2b2_core"),
                    "--attributes", generated], check=True)
    with open(generated) as f:
        text = f.read()
    for block, attribute, values in IO48TILE_FRAME_ATTRIBUTES + IO48TILE_IOPLL_ATTRIBUTES:
        values = io48tile_iopll_settings(registry, values)
        if isinstance(values, int):
            text += "%s %s -direct %d\n" % (block, attribute, values)
        else:
            text += "%s %s -default %s %s\n" % (block, attribute, values[0], " ".join(values))
    return text


# The tile ports with an inversion mux: the register controls of the DDR
# tile's first ten pads.
IO48TILE_RPI_PORTS = ("fr_out_clk", "fr_in_clk", "nceout", "ncein", "naclr", "nsclr")
IO48TILE_RPI_PADS = 10


def io48tile_rpi_mux():
    """The RPI-mux lines of the DDR tile's instance (its place (0, 1))."""
    out = []
    for pad in range(IO48TILE_RPI_PADS):
        for port in IO48TILE_RPI_PORTS:
            out.append("RPI %d RPIMUX_IO48_X0Y1P%d:%s_INV io_48_ddr_tile_x1_y1:%s[%d]"
                       % (len(out), pad, port.upper(), port, pad))
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    registry, ddb, manifest = sys.argv[1:]
    read_clock_tiles(registry)
    families = table(os.path.join(registry, "dev_family_enum.tsv"))
    devices = table(os.path.join(registry, "dev_device_enum.tsv"))
    family = families[0]
    jobs = []
    mine = [d for d in devices if d["family"] == family["debug"]]
    for k, d in enumerate(mine):
        name = d["debug"].lower()
        folder = os.path.join(ddb, family["devices_folder"], name)
        os.makedirs(folder, exist_ok=True)
        base = os.path.join(folder, "ddb_" + name)
        for kind, text in (("logic", logic_block(4 + k)), ("memory", memory_block(8 + 4 * k)),
                           ("io", io_tile(2 + k))):
            src = os.path.join(os.path.dirname(os.path.abspath(manifest)), "%s_ihc_%s.ihc" % (name, kind))
            genlib.write_if_changed(src, text)
            jobs.append("%s %s_ihc_%s.ddb" % (src, base, kind))
        genlib.write_if_changed(base + "_rpi_mux.txt", rpi_mux(2 + k, 2, 4 + k))
    folders = {f["debug"]: f["devices_folder"] for f in families}
    by_name = {d["debug"]: d for d in devices}
    for device, block_types in MAPPING_DEVICES:
        name = device.lower()
        extra_types, places = periphery_types(registry, device)
        block_types = block_types + extra_types
        folder = os.path.join(ddb, folders[by_name[device]["family"]], name)
        os.makedirs(folder, exist_ok=True)
        for block_type in block_types:
            src = os.path.join(os.path.dirname(os.path.abspath(manifest)), "%s_ihc_%s.ihc" % (name, block_type))
            genlib.write_if_changed(src, mapping_block(block_type, device == "CALDRIX01" and block_type == "la_lab",
                                                       graph_ports(registry, device, block_type)))
            jobs.append("%s %s_ihc_%s.ddb" % (src, os.path.join(folder, "ddb_" + name), block_type))
        if device in IO48TILE_DEVICES:
            jobs += io48tile_blocks(os.path.dirname(os.path.abspath(manifest)), folder, name)
        if device == "SIMBRAVE01":
            genlib.write_if_changed(os.path.join(os.path.dirname(os.path.abspath(manifest)), name + "_attributes.txt"),
                                    mapping_attributes(registry, block_types) + ioregdqs_attributes(registry))
        else:
            genlib.write_if_changed(os.path.join(os.path.dirname(os.path.abspath(manifest)), name + "_attributes.txt"),
                                    merged_attributes(lcb_attributes(registry) + alm_attributes(registry) +
                                                      mlab_attributes(registry)) + dsp_attributes(registry) +
                                    m20k_attributes(registry) + m20k_direct_attributes() +
                                    uib_attributes(registry) + clock_tile_attributes() +
                                    (io48tile_attributes(registry, os.path.dirname(os.path.abspath(manifest)), name)
                                     if device in IO48TILE_DEVICES else ""))
            genlib.write_if_changed(os.path.join(os.path.dirname(os.path.abspath(manifest)), name + "_rpi_mux.txt"),
                                    transceiver_rpi_mux())
        if places:
            genlib.write_if_changed(os.path.join(os.path.dirname(os.path.abspath(manifest)), name + "_places.txt"),
                                    places)
    genlib.write_if_changed(manifest, "\n".join(jobs) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
