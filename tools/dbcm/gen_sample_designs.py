#!/usr/bin/env python3
"""Writes one small mapping design per sample mapping device: logic cells
(MP_LAB_COMB, z 0 and 1) and their registers (FF, z 4 and 5) placed in the
LAB at (1, 1), an unplaced carry
chain of three logic cells and a memory placed at the memory block at (4, 1)
(MEDIUM_EAB: both RAM ports, clocked by CLK0 with ENA0 and CLR0, its outputs
registered by CLK1), on family 41 also a DSP atom at the DSP block at (4, 3)
fed by the registers, and clock buffers and transceivers at the clock tiles
and transceiver blocks outside the grid; the family-8 registers with the parameters its
logic-block translator reads, their outputs bound to routing lines. Written
as <device>.atoms (the atom-netlist text of platform/chipentries) and
<device>.rcf (the routing-netlist text of platform/routeconstraints) in
OUT_DIR, device names in lower case. Both files are written in the form their
writers give, so that a design read back writes the same bytes.

usage: gen_sample_designs.py OUT_DIR
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import genlib  # noqa: E402

# (device, part, atom-type prefix): one device of family 8 and one of family 41.
DEVICES = [
    ("simbrave01", "SMV_E01_FBGA1152_C2", "SIMBRAV"),
    ("caldrix01", "CDX_01_FBGA1152_C2", "CALDRIX"),
]


# The register parameters the family-8 logic-block translator reads: power-up
# state not a don't-care, ALE offset 0, pulse width 0.
REGISTER_PARAMS = {"SIMBRAV": ["param bool power_up_dont_care 0", "param int ale_offset 0", "param enum pulse_width 0"]}
# The logic-cell parameters it reads: not fractured, arithmetic mode 0 (1 for
# the carry chain's adders).
def lut_params(prefix, arith):
    return ["param bool fractured_lut 0", "param enum arith_mode %d" % arith] if prefix == "SIMBRAV" else []


# The family-41 registers' control inputs: one clock shared by both (atom
# 1's output), their clock enables on one driver (atom 2's output), inverted
# at the first register, so two clock-enable pairs; a global clear at the
# first, a synchronous clear (from the memory) and an inverted synchronous
# load at the second.
REGISTER_CONTROLS = {"CALDRIX": (["iterm CLK 0", "iterm ENA 0 inverted", "iterm ACLR 0 global"],
                                 ["iterm CLK 0", "iterm ENA 0", "iterm SCLR 0", "iterm SLOAD 0 inverted"])}
CONTROL_FANOUT = {"CALDRIX": {1: ["3 CLK 0", "4 CLK 0"], 2: ["3 ENA 0", "4 ENA 0"], 8: ["4 SCLR 0"]}}
# The family-41 DSP block's operands, from the registers.
DSP_FANOUT = {"CALDRIX": {3: ["9 DSP_AX 0"], 4: ["9 DSP_BX 0"]}}


def connections(prefix):
    extra = CONTROL_FANOUT.get(prefix, {})
    dsp = DSP_FANOUT.get(prefix, {})
    rows = [(1, "COMB_OUT", ["3 DATAIN 0"]), (2, "COMB_OUT", ["4 DATAIN 0"]), (3, "REGOUT", ["5 DATAA 0"]),
            (4, "REGOUT", ["8 DATAIN 0"]), (5, "CARRY_OUT", ["6 CARRY_IN 0"]), (6, "CARRY_OUT", ["7 CARRY_IN 0"]),
            (8, "DATAOUT", ["1 DATAA 0"])]
    out = ["connect %d %s 0 %s" % (atom, term, sink) for atom, term, sinks in rows
           for sink in sinks + extra.get(atom, []) + dsp.get(atom, [])]
    return out


# The family-41 design's DSP block: an 18x19 multiplier at the DSP block at
# (4, 3) (the device's one DSP place), its operands from the registers. The
# parameters are those the DSP creator reads, named as the atom text writes
# them (blockenumtext/cga_keys.tsv), by kind and key: the input and output
# registers on clock 0.
DSP_BOOL_PARAMS = ["use_chainadder", "cascade_in_enable", "param_0475", "preadder_subtract_a", "preadder_subtract_b",
                   "param_0478", "cascade_out_enable", "signed_a", "signed_b", "signed_c", "signed_d",
                   "double_accumulation"]
DSP_INT_PARAMS = ["load_const_value", "dsp_sub_location", "coef_b_0", "coef_a_4", "coef_b_6", "coef_a_7", "coef_a_2",
                  "coef_a_6", "coef_b_2", "coef_a_0", "coef_b_1", "coef_a_5", "coef_b_5", "coef_a_1", "coef_b_7",
                  "coef_b_3", "coef_a_3", "coef_b_4"]
# Clock parameters of the registers in use (AX, BX and the output) are 1.
DSP_ENUM_PARAMS = [("param_0148", 0), ("param_0149", 1), ("param_0150", 1), ("param_0151", 0), ("param_0152", 1),
                   ("param_0153", 0), ("param_0154", 0), ("param_0155", 1), ("param_0157", 0), ("param_0158", 0),
                   ("param_0159", 0), ("param_0160", 0), ("param_0161", 1), ("param_0162", 1), ("param_0163", 0),
                   ("param_0164", 1), ("param_0165", 0), ("param_0187", 0)]


def dsp_params(mode):
    rows = ["param bool %s 0" % name for name in DSP_BOOL_PARAMS]
    rows += ["param int %s 0" % name for name in DSP_INT_PARAMS]
    rows.append("param enum operation_mode %d" % mode)
    rows += ["param enum %s %d" % row for row in DSP_ENUM_PARAMS]
    return rows


def dsp_atoms(prefix):
    if prefix != "CALDRIX":
        return []
    return ["atom 9 CALDRIX_MAC top|dsp0 MP_MAC 4 3 0", "iterm DSP_AX 0", "iterm DSP_BX 0", "iterm CLK 0",
            "oterm DSP_RESULTA 0"] + dsp_params(2)


# The family-41 design's clock buffers and transceivers (atoms 130 to 179),
# placed at the clock tiles and transceiver blocks outside the die's grid
# (h/data/u2b2/periphery_places.tsv): a clock buffer at each clock tile (the
# bottom ones at first coordinate 111 and 112), clocking the transceiver
# channels (one at the tile, one at the TX/RX block), the auxiliary block and
# the PCIe block; the auxiliary block's
# status output drives the PCIe block's inverted reset, the channel's reset
# is inverted and undriven.
CLOCK_TRANSCEIVER_ATOMS = [
    (130, "CLKBUF", "gclkbuf_b0", "CC_DCM_IO_B_0 111 1 0", ["iterm CLK 0", "iterm ENA 0"], ["oterm DATAOUT 0"]),
    (131, "CLKBUF", "gclkbuf_b1", "CC_DCM_IO_B_1 112 1 0", ["iterm CLK 0"], ["oterm DATAOUT 0"]),
    (132, "CLKBUF", "gclkbuf_t", "CC_DCM_IO_T 113 6 0", ["iterm CLK 0"], ["oterm DATAOUT 0"]),
    (133, "CLKBUF", "gclkbuf_m", "CC_DCM_IO_M_2 113 4 0", ["iterm CLK 0"], []),
    (150, "HSSI_CHANNEL", "xcvr0", "HSSI_QUAD 120 1 0",
     ["iterm CLK0 0", "iterm SERIAL_IN 0", "iterm RESET_N 0 inverted"], ["oterm SERIAL_OUT 0", "oterm DATAOUT 0"]),
    (151, "HSSI_AUX", "xcvr_aux", "HSSI_PMA_AUX 120 3 0", ["iterm CLK 0"], ["oterm STATUS_OUT 0"]),
    (152, "HSSI_PCIE_HIP", "pcie0", "HSSI_PCIE_HIP 120 5 0", ["iterm CLK 0", "iterm RESET_N 0 inverted"],
     ["oterm DATAOUT 0"]),
    (153, "HSSI_CHANNEL", "xcvr1", "HSSI_PMA_CHANNEL 120 7 0", ["iterm CLK0 0", "iterm SERIAL_IN 0"],
     ["oterm SERIAL_OUT 0"]),
]
CLOCK_TRANSCEIVER_CONNECTIONS = ["connect 130 DATAOUT 0 150 CLK0 0", "connect 131 DATAOUT 0 151 CLK 0",
                                 "connect 131 DATAOUT 0 153 CLK0 0",
                                 "connect 132 DATAOUT 0 152 CLK 0", "connect 151 STATUS_OUT 0 152 RESET_N 0"]


def clock_transceiver_atoms(prefix):
    if prefix != "CALDRIX":
        return []
    lines = []
    for atom_id, basic, name, place, iterms, oterms in CLOCK_TRANSCEIVER_ATOMS:
        lines.append("atom %d %s_%s top|%s %s" % (atom_id, prefix, basic, name, place))
        lines += iterms + oterms
    return lines


def clock_transceiver_connections(prefix):
    # After the others: the writer gives connections by source atom.
    return CLOCK_TRANSCEIVER_CONNECTIONS if prefix == "CALDRIX" else []


def atoms(part, prefix):
    lc, ff, ram = prefix + "_LCELL_COMB", prefix + "_FF", prefix + "_RAM"
    lines = [
        "vornexa-atoms 1",
        "part " + part,
        # Two logic cells feeding two registers in the LAB at (1, 1).
        "atom 1 %s top|lut0 MP_LAB_COMB 1 1 0" % lc,
        "iterm DATAA 0",
        "oterm COMB_OUT 0",
        "lutmask 4 6996",
    ] + lut_params(prefix, 0) + [
        "atom 2 %s top|lut1 MP_LAB_COMB 1 1 1" % lc,
        "iterm DATAA 0",
        "oterm COMB_OUT 0",
        "lutmask 4 8000",
    ] + lut_params(prefix, 0) + [
        "atom 3 %s top|reg0 FF 1 1 4" % ff,
        "iterm DATAIN 0",
    ] + REGISTER_CONTROLS.get(prefix, ([], []))[0] + [
        "oterm REGOUT 0",
    ] + REGISTER_PARAMS.get(prefix, []) + [
        "atom 4 %s top|reg1 FF 1 1 5" % ff,
        "iterm DATAIN 0",
    ] + REGISTER_CONTROLS.get(prefix, ([], []))[1] + [
        "oterm REGOUT 0",
    ] + REGISTER_PARAMS.get(prefix, [])
    # An unplaced carry chain: the first cell's carry input is tied to GND.
    for k, atom_id in enumerate((5, 6, 7)):
        lines.append("atom %d %s top|add%d MP_LAB_COMB unplaced" % (atom_id, lc, k))
        lines.append("iterm CARRY_IN 0 gnd" if k == 0 else "iterm CARRY_IN 0")
        lines.append("iterm DATAA 0")
        lines.append("oterm CARRY_OUT 0")
        lines.append("adder_lutmask 2 6")
        lines += lut_params(prefix, 1)
    lines += [
        # Both RAM ports (physical port 2), 16 bits wide.
        "atom 8 %s top|mem MEDIUM_EAB 4 1 0" % ram,
        "iterm DATAIN 0",
        "iterm CLK0 0",
        "iterm CLK1 0",
        "iterm CLR0 0",
        "iterm ENA0 0",
        "oterm DATAOUT 0",
        "param int data_width 16",
        "param enum physical_port 2",
    ] + dsp_atoms(prefix) + clock_transceiver_atoms(prefix) + connections(prefix) + \
        clock_transceiver_connections(prefix)
    return "\n".join(lines) + "\n"


def routing():
    # The two register feeds through local lines of their own; each register's
    # output drives a line of its own.
    return "\n".join([
        "vornexa-rcf 1",
        "node 0 LOCAL local0",
        "input DATAIN 0",
        "output",
        "node 1 LOCAL local1",
        "input DATAIN 0",
        "output",
        "node 2 LOCAL regout0",
        "output",
        "node 3 LOCAL regout1",
        "output",
        "atom_iterm 3 DATAIN 0 0 0",
        "atom_oterm 3 REGOUT 0 2 0",
        "atom_iterm 4 DATAIN 0 1 0",
        "atom_oterm 4 REGOUT 0 3 0",
    ]) + "\n"


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for device, part, prefix in DEVICES:
        genlib.write_if_changed(os.path.join(out_dir, device + ".atoms"), atoms(part, prefix))
        genlib.write_if_changed(os.path.join(out_dir, device + ".rcf"), routing())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
