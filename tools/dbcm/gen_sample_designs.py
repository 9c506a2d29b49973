#!/usr/bin/env python3
"""Writes one small mapping design per sample mapping device: logic cells
(MP_LAB_COMB, z 0 and 1; family 41: 0 and 3) and their registers (FF, z 4
and 5; family 41: 4 and 7) placed in the LAB at (1, 1), on family 8 an
unplaced carry chain of three logic cells, and a memory placed at the memory
block at (4, 1) (MEDIUM_EAB: both RAM ports, clocked by CLK0 with ENA0 and
CLR0, its outputs registered by CLK1; family 41: a slice of an M20K block),
on family 41 also a DSP atom at the DSP block at (4, 3) fed by the
registers, chained to a second DSP atom at (4, 7), a floating-point DSP atom
at (9, 3), two memory slices in the memory-mode LAB at (4, 2), a UIB write
and read slice in loopback at the UIB at (4, 4), two more LABs at (2, 1) and
(3, 1) with other control mixes, M20K slices in modes 40 and 32 at (4, 5)
and (9, 1), a ROM-mode memory LAB at (9, 2), an unplaced carry chain, a
packed M20K pair at (9, 5), a memory LAB of a RAM and a ROM at (4, 6), the atoms of the two 48-pad IO
tiles of the left border column, and clock buffers and transceivers at the
clock tiles and transceiver blocks outside the grid; on family 8 also IO
registers and DQS delay chains in four IO register cells of the border
columns; the family-8 registers with the parameters its logic-block translator reads, their
outputs bound to routing lines that reach a local line and logic-element buffers. Written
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
REGISTER_PARAMS = {"SIMBRAV": ["param bool power_up_dont_care 0", "param int ale_offset 0", "param enum pulse_width 0"],
                   "CALDRIX": ["param enum pulse_width 0"]}
# The family-41 LAB as its solvers read it: z = 6 * ALM + fragment, the
# fragments 0 and 3 the ALM's two LUTs, 1, 2, 4 and 5 its four registers. On
# the sample LAB's cells (z 0 to 3) and FFs (z 4 to 7): the second cell at
# ALM 0's bottom LUT (z 3), the first register at its first bottom register
# (z 4), the second register, whose synchronous clear its neighbour lacks,
# at ALM 1's first register (z 7). The registers' data input is REG_DATA_IN
# (family 8: DATAIN).
SECOND_CELL_Z = {"CALDRIX": 3}
SECOND_REGISTER_Z = {"CALDRIX": 7}
REGISTER_DATA = {"CALDRIX": "REG_DATA_IN"}
# The unplaced carry chain of atoms 5 to 7 is family 8's: its clusters' z
# places (0 and 2, from family 8's LAB geometry) are no LUT places of the
# family-41 LAB, whose solver takes z 2 for a register; family 41's chain is
# atoms 26 to 29 (chain_atoms).
CARRY_CHAIN = {"SIMBRAV": True, "CALDRIX": False}
# The family-41 memory (atom 8) is a slice of an M20K block in its x20 mode:
# one data bit on each port (port A written, port B read; simple dual port),
# 1024 words, port A's input registers on clock 0 with enable 0 and address
# clear 0, port B's output registered on clock 1 and cleared; no contents.
# Its parameters are those the RAM queries read: integers by key and port
# (2 address width, 3 byte-enable width, 5 data width, 6 width mode, 7 and 8
# the address range), the physical port, content view, ECC pipeline (off)
# and BIST enable (1: off), each port's flags (87 bits; blockenumtext's RAM
# flags by number: 3 simple dual port, 9 output registered, 11 port-B input
# registered, 20 and 21 input and output cleared, 26 output clock 1, 65
# input clock 0 with enable 0, 78 the second write mode).
MEMORY_DATA_TERMS = {"CALDRIX": ("PORTADATAIN", "PORTBDATAOUT")}
M20K_FLAGS = {0: [3, 20, 65, 78], 1: [9, 11, 21, 26, 78]}
M20K_PORT_INTS = {2: 10, 3: 0, 5: 1, 6: 20, 7: 0, 8: 1023}


def m20k_flag_bits(port):
    return "b" + "".join("1" if k in M20K_FLAGS[port] else "0" for k in range(87))


def m20k_atom(ram):
    rows = ["atom 8 %s top|mem MEDIUM_EAB 4 1 0" % ram]
    rows += ["iterm %s 0" % name for name in ("PORTADATAIN", "PORTAADDR", "PORTAWE", "PORTBADDR", "CLK0", "CLK1",
                                              "CLR0", "ENA0")]
    rows.append("oterm PORTBDATAOUT 0")
    # In the order the atom text writes parameters: by kind, then key and index.
    rows += ["param bits_at 0 %d %s" % (port, m20k_flag_bits(port)) for port in (0, 1)]
    rows += ["param int_at %d %d %d" % (key, port, value) for key, value in sorted(M20K_PORT_INTS.items())
             for port in (0, 1)]
    rows += ["param enum physical_port 0", "param enum content_view 0", "param enum ecc_pipeline_stage_enabled 0",
             "param enum bist_ena 1"]
    return rows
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


# The family-41 memory-mode block at (4, 2): two slices of a 32-word RAM
# (atoms 10 and 11, slices 0 and 1 of its first ALE, z 0 and 3), written
# through port A on clock 0 (atom 1's output) with their data from the
# registers, read through port B: the first slice's output feeds atom 2, the
# second's the M20K's address. Their parameters are those the memory-mode
# translation reads: the contents (a bit vector) and the address-line count
# (5) by key.
MLAB_FANOUT = {"CALDRIX": {1: ["10 CLK0 0", "11 CLK0 0"], 3: ["10 PORTADATAIN 0"], 4: ["11 PORTADATAIN 0"]}}
MLAB_ROWS = {"CALDRIX": [(10, "PORTBDATAOUT", ["2 DATAA 0"]), (11, "PORTBDATAOUT", ["8 PORTAADDR 0"])]}
MLAB_CONTENTS = {10: "10" * 16, 11: "1100" * 8}


def mlab_atoms(prefix):
    if prefix != "CALDRIX":
        return []
    rows = []
    for atom_id, z in ((10, 0), (11, 3)):
        rows.append("atom %d CALDRIX_LUTRAM top|lutram%d MP_MLAB_COMB 4 2 %d" % (atom_id, atom_id - 10, z))
        rows.append("iterm PORTADATAIN 0")
        rows += ["iterm PORT%sADDR %d" % (port, k) for port in "AB" for k in range(5)]
        rows += ["iterm CLK0 0", "iterm ENA0 0", "oterm PORTBDATAOUT 0"]
        rows += ["param int_alt 128 5", "param bits_alt 0 b" + MLAB_CONTENTS[atom_id]]
    return rows


def connections(prefix):
    extra = CONTROL_FANOUT.get(prefix, {})
    dsp = DSP_FANOUT.get(prefix, {})
    mlab = MLAB_FANOUT.get(prefix, {})
    fp_dsp = FP_DSP_FANOUT.get(prefix, {})
    uib = UIB_FANOUT.get(prefix, {})
    d = REGISTER_DATA.get(prefix, "DATAIN")
    chain = CARRY_CHAIN.get(prefix, True)
    mem_in, mem_out = MEMORY_DATA_TERMS.get(prefix, ("DATAIN", "DATAOUT"))
    rows = [(1, "COMB_OUT", ["3 %s 0" % d]), (2, "COMB_OUT", ["4 %s 0" % d]),
            (3, "REGOUT", ["5 DATAA 0"] if chain else []), (4, "REGOUT", ["8 %s 0" % mem_in]),
            (5, "CARRY_OUT", ["6 CARRY_IN 0"]), (6, "CARRY_OUT", ["7 CARRY_IN 0"]), (8, mem_out, ["1 DATAA 0"])]
    rows += MLAB_ROWS.get(prefix, [])
    if not chain:
        rows = [row for row in rows if row[0] not in (5, 6, 7)]
    out = ["connect %d %s 0 %s" % (atom, term, sink) for atom, term, sinks in rows
           for sink in sinks + extra.get(atom, []) + dsp.get(atom, []) + mlab.get(atom, []) + fp_dsp.get(atom, []) +
           uib.get(atom, [])]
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
            "oterm DSP_RESULTA 0"] + dsp_chain_driver_oterms() + dsp_params(2)


# The family-41 DSP chain: the DSP atom 9 at (4, 3) drives the 64 chain
# inputs of atom 50, a sum of two 18x19 products (mode 4) at the DSP block
# below it at (4, 7), which adds them with its chain adder.
DSP_CHAIN_BITS = 64


def dsp_chain_driver_oterms():
    return ["oterm DSP_CHAIN_OUT %d" % bit for bit in range(DSP_CHAIN_BITS)]


def dsp_chain_params():
    return [row.replace("use_chainadder 0", "use_chainadder 1") for row in dsp_params(4)]


# The floating-point DSP atom 51 at the DSP block at (9, 3): a multiply-add
# (mode 12) without subtraction or chain input; its AX and BX inputs
# registered on clock 0 (parameter 203), its output register on clock 0
# (parameter 164), every other register unclocked; bit 31 of its AX operand
# from the second register.
FP_DSP_ENUM_PARAMS = [("param_0149", 0), ("param_0154", 0), ("param_0159", 0), ("param_0164", 1), ("param_0166", 0),
                      ("param_0167", 0), ("param_0168", 0), ("param_0169", 0), ("param_0170", 0), ("param_0203", 1)]
FP_DSP_FANOUT = {"CALDRIX": {4: ["51 DSP_AX 31"]}}


def dsp_chain_atoms(prefix):
    if prefix != "CALDRIX":
        return []
    chain = ["atom 50 CALDRIX_MAC top|dsp1 MP_MAC 4 7 0", "iterm DSP_AX 0", "iterm DSP_BX 0", "iterm CLK 0"]
    chain += ["iterm DSP_CHAIN_IN %d" % bit for bit in range(DSP_CHAIN_BITS)]
    chain += ["oterm DSP_RESULTA 0"] + dsp_chain_params()
    fp = ["atom 51 CALDRIX_FP_MAC top|fpdsp0 MP_MAC 9 3 0", "iterm DSP_AX 31", "iterm CLK 0", "oterm DSP_RESULTA 0",
          "param bool fp_subtract 0", "param bool fp_chain_in 0", "param enum operation_mode 12"]
    fp += ["param enum %s %d" % row for row in FP_DSP_ENUM_PARAMS]
    return chain + fp


def dsp_chain_connections(prefix):
    if prefix != "CALDRIX":
        return []
    return ["connect 9 DSP_CHAIN_OUT %d 50 DSP_CHAIN_IN %d" % (bit, bit) for bit in range(DSP_CHAIN_BITS)]


# The family-41 design's UIB at (4, 4): a write slice (z 0) and a read slice
# (z 1), one row's pair, in loopback (the write slice's EXTDATAOUT drives the
# read slice's EXTDATAIN, both with uib_loopback on); the write slice takes
# register 3's output as data and the design's clock (atom 1's output) as a
# global CLK0, the read slice the same clock as a local CLK0. Parameters by
# their atom-text names (blockenumtext/cga_keys.tsv), in the order the writer
# gives (by kind, then key): write mode DDR, clock source EXT_CLK, strength
# HIGH_STRENGTH, read mode DDR_R, clock enables NONE.
UIB_FANOUT = {"CALDRIX": {1: ["180 CLK0 0", "181 CLK0 0"], 3: ["180 DATAIN 0"]}}


def uib_atoms(prefix):
    if prefix != "CALDRIX":
        return []
    return [
        "atom 180 CALDRIX_UIB_WDRC top|uib_w0 UIB_WDRC 4 4 0",
        "iterm DATAIN 0",
        "iterm CLK0 0 global",
        "oterm EXTDATAOUT 0",
        "param bool uib_loopback 1",
        "param enum write_mode 1",
        "param enum external_clock_source 0",
        "param enum wdrc_external_dataout_strength 1",
        "param enum clock_enable 0",
        "atom 181 CALDRIX_UIB_RDRC top|uib_r0 UIB_RDRC 4 4 1",
        "iterm EXTDATAIN 0",
        "iterm CLK0 0",
        "oterm DATAOUT 0",
        "param bool uib_loopback 1",
        "param enum read_mode 2",
        "param enum clock_enable 0",
    ]


def uib_loopback(prefix):
    return ["connect 180 EXTDATAOUT 0 181 EXTDATAIN 0"] if prefix == "CALDRIX" else []


# The family-41 design's 48-pad IO tiles: a DDR tile at (0, 1) and an LVDS
# tile at (0, 2) of the left border column. A pad's twelve IO blocks are at
# z 1 + 12 x pad + slot (slots: pad, output buffer, input buffer, two delay
# chains, three DDIOs, the output, enable and input registers, a plain
# register); the serializers, lane, IO PLL and clock tree take the tile's
# blocks without a pad (z 577 + k). The IO PLL's first output clocks the
# registers; a reset pad's buffer drives the clears and an output enable.
IO48TILE_DDR_Y, IO48TILE_LVDS_Y = 1, 2
IO48TILE_SLOTS = {"pad": 0, "obuf": 1, "ibuf": 2, "dly_a": 3, "dly_b": 4, "ddio_a": 5, "ddio_b": 6, "ddio_c": 7,
                  "ff_out": 8, "ff_oe": 9, "ff_in": 10}
IO48TILE_FREE_Z = 577


def io48tile_atom(prefix, atom_id, kind, y, pad, slot, terms, params=()):
    z = 1 + 12 * pad + IO48TILE_SLOTS[slot] if pad >= 0 else IO48TILE_FREE_Z + slot
    tile = "ddr" if y == IO48TILE_DDR_Y else "lvds"
    name = "top|io48_%s|%s%d" % (tile, kind.lower(), atom_id)
    return ["atom %d %s_%s %s IO 0 %d %d" % (atom_id, prefix, kind, name, y, z)] + terms + list(params)


def bits_of(value, width):
    """A bit parameter's text, bit 0 first."""
    return "b" + "".join("1" if (value >> b) & 1 else "0" for b in range(width))


# The 12-pad lane's settings: a by-8 data lane at half rate in and out, CAS
# latency 11, write latency 8, burst length 8, internal reference without
# calibration at 0.5 of VCCN; pins 0-7 data, pin 8 data mask, pins 9 and 10
# the strobe pair (strobe alignment), pin 11 a command pin driven by the
# core at single data rate.
IO48TILE_LANE_PIN_MODES = [0] * 8 + [2, 4, 4, 7]
IO48TILE_LANE_ENUMS = {"mode_rate_out": 1, "mode_rate_in": 1, "rb_dbi_sel": 0, "rb_dbi_en": 0,
                       "rb_x4_or_x8_or_x9": 1, "rb_crc_en": 0, "vref_mode": 3, "vref_no_cal_val": 1,
                       "burst_length": 2}


def io48tile_lane_params():
    """The lane atom's parameters the lane, data-buffer and pin steps read,
    in the atom text's order (kind, then key number)."""
    rows = ["param bool rb_bc_id_ena 0", "param bool rb_nlb_ena 0"]
    for pin in range(12):
        rows += ["param bool wr_datapath_invert_pin%d 0" % pin, "param bool oe_datapath_invert_pin%d 0" % pin,
                 "param bool db_bypass_pin%d 0" % pin]
    rows.append("param bool ddr4_preamble 0")
    rows += ["param bits 2721 " + bits_of(11, 8), "param bits 2722 " + bits_of(8, 10),
             "param bits 2723 " + bits_of(1, 9), "param bits 2724 " + bits_of(0, 2),
             "param bits 2725 " + bits_of(0, 12), "param bits 2726 " + bits_of(0, 7)]
    enums = [("mode_rate_out", IO48TILE_LANE_ENUMS["mode_rate_out"]),
             ("mode_rate_in", IO48TILE_LANE_ENUMS["mode_rate_in"])]
    for pin in range(12):
        enums += [("mode_ddr_pin%d" % pin, 1 if pin == 11 else 0),
                  ("pin_alignment_pin%d" % pin, 2 if IO48TILE_LANE_PIN_MODES[pin] == 4 else 0)]
    enums += [("rb_dbi_sel", IO48TILE_LANE_ENUMS["rb_dbi_sel"]), ("rb_dbi_en", IO48TILE_LANE_ENUMS["rb_dbi_en"])]
    enums += [("rb_crc_dq%d" % k, 0) for k in range(9)]
    enums += [("rb_x4_or_x8_or_x9", IO48TILE_LANE_ENUMS["rb_x4_or_x8_or_x9"]),
              ("rb_crc_en", IO48TILE_LANE_ENUMS["rb_crc_en"])]
    enums += [("db_pin_mode_pin%d" % pin, IO48TILE_LANE_PIN_MODES[pin]) for pin in range(12)]
    enums += [(k, IO48TILE_LANE_ENUMS[k]) for k in ("vref_mode", "vref_no_cal_val", "burst_length")]
    return rows + ["param enum %s %d" % e for e in enums]


# The DDR tile's IO PLL inputs of types 3154, 3240, 3390, 7326, 7342, 7343
# and 8269, in rising type order, tied to GND.
IO48TILE_DDR_IOPLL_TIED_INPUTS = ["iterm %s 0 gnd" % name for name in (
    "IOPLL_IOCLKIN", "IN_3240", "IN_3390", "IOPLL_PHASE_STEP", "IOPLL_CORECLK", "IOPLL_REFCLK_IN", "IOPLL_CFG_ADDR")]


def io48tile_atoms(prefix):
    if prefix != "CALDRIX":
        return []
    D, L = IO48TILE_DDR_Y, IO48TILE_LVDS_Y
    ff_terms = ["iterm ACLR 0", "iterm ALOAD 0", "iterm CLK 0", "iterm ENA 0", "iterm REG_DATA_IN 0", "iterm SCLR 0",
                "iterm SLOAD 0", "oterm REGOUT 0"]
    ddio_out = ["iterm CLK 0", "iterm ENA 0", "iterm IN_0071 0", "iterm IN_0072 0", "iterm IN_0548 0",
                "iterm IN_0549 0", "oterm SHIFT_OUT 0"]
    ddio_in = ["iterm CLK 0", "iterm ENA 0", "iterm IN_0071 0", "iterm IN_0072 0", "iterm REG_DATA_IN 0",
               "oterm DDIO_LO_OUT 0", "oterm DDIO_HI_OUT 0"]
    obuf = ["iterm ADDRESS_B 0", "iterm OUTPUT_ENABLE 0", "oterm OUT_0114 0"]
    ibuf = ["iterm PAD_IN 0", "oterm OUT_0114 0"]
    dly = ["iterm REG_DATA_IN 0", "oterm SHIFT_OUT 0"]

    def resets(sync, asynchronous):
        return ["param enum sync_mode %d" % sync, "param enum async_mode %d" % asynchronous]

    # Parameters in the writer's order: by kind, then key number.
    def serdes(mode):
        return ["param bool lose_lock_on_one_change 0", "param bool reset_fifo_at_first_lock 1",
                "param bool align_to_rising_edge_only 1", "param bool enable_clock_pin_mode 0",
                "param int data_width 8", "param int bitslip_rollover 7", "param int loopback_mode 0",
                "param enum serializer_mode %d" % mode]

    a = []
    # The DDR tile. The IO PLL, with a parameter for every key the IO PLL
    # translator reads for the sample device's sub-instances, and an input of
    # every input type the PLL creator accepts (those beside the reset tied
    # to GND).
    a += io48tile_atom(prefix, 70, "IOPLL", D, -1, 2, ["iterm IOPLL_NRESET 0"] + IO48TILE_DDR_IOPLL_TIED_INPUTS +
                       ["oterm IOPLL_CLKOUT 0", "oterm IOPLL_CLKOUT 1", "oterm IOPLL_LOCKED 0"],
                       io48tile_iopll_params(IO48TILE_DDR_IOPLL))
    # Pad 0: bidirectional, registered output, enable and input.
    a += io48tile_atom(prefix, 71, "IO_PAD", D, 0, "pad", ["iterm PAD_DRIVE_IN 0", "oterm OUT_0116 0"])
    a += io48tile_atom(prefix, 72, "IO_OBUF", D, 0, "obuf", obuf)
    a += io48tile_atom(prefix, 73, "IO_IBUF", D, 0, "ibuf", ibuf)
    a += io48tile_atom(prefix, 74, "FF", D, 0, "ff_out", ff_terms)
    a += io48tile_atom(prefix, 75, "FF", D, 0, "ff_oe", ff_terms)
    a += io48tile_atom(prefix, 76, "FF", D, 0, "ff_in", ff_terms)
    # Pad 1: a DDR output whose DDIO resets (synchronous clear, asynchronous preset).
    a += io48tile_atom(prefix, 77, "IO_PAD", D, 1, "pad", ["iterm PAD_DRIVE_IN 0"])
    a += io48tile_atom(prefix, 78, "IO_OBUF", D, 1, "obuf", obuf)
    a += io48tile_atom(prefix, 79, "DDIO_OUT", D, 1, "ddio_a", ddio_out, resets(1, 2))
    # Pad 2: a half-rate output (a DDIO fed by two more).
    a += io48tile_atom(prefix, 80, "IO_PAD", D, 2, "pad", ["iterm PAD_DRIVE_IN 0"])
    a += io48tile_atom(prefix, 81, "IO_OBUF", D, 2, "obuf", obuf)
    for atom_id, slot in ((82, "ddio_a"), (83, "ddio_b"), (84, "ddio_c")):
        a += io48tile_atom(prefix, atom_id, "DDIO_OUT", D, 2, slot, ddio_out, resets(0, 0))
    # Pad 3: a combinational output through a delay chain, its enable combinational.
    a += io48tile_atom(prefix, 85, "IO_PAD", D, 3, "pad", ["iterm PAD_DRIVE_IN 0"])
    a += io48tile_atom(prefix, 86, "IO_OBUF", D, 3, "obuf", obuf)
    a += io48tile_atom(prefix, 87, "DELAY_CHAIN", D, 3, "dly_a", dly)
    # Pad 4: a full-rate DDR input (synchronous preset, asynchronous clear).
    a += io48tile_atom(prefix, 88, "IO_PAD", D, 4, "pad", ["oterm OUT_0116 0"])
    a += io48tile_atom(prefix, 89, "IO_IBUF", D, 4, "ibuf", ibuf)
    a += io48tile_atom(prefix, 90, "DDIO_IN", D, 4, "ddio_a", ddio_in, resets(2, 1))
    # Pad 5: a half-rate input.
    a += io48tile_atom(prefix, 91, "IO_PAD", D, 5, "pad", ["oterm OUT_0116 0"])
    a += io48tile_atom(prefix, 92, "IO_IBUF", D, 5, "ibuf", ibuf)
    for atom_id, slot in ((93, "ddio_a"), (94, "ddio_b"), (95, "ddio_c")):
        a += io48tile_atom(prefix, atom_id, "DDIO_IN", D, 5, slot, ddio_in, resets(0, 0))
    # Pad 6: a registered input behind a delay chain, on the inverted clock.
    a += io48tile_atom(prefix, 96, "IO_PAD", D, 6, "pad", ["oterm OUT_0116 0"])
    a += io48tile_atom(prefix, 97, "IO_IBUF", D, 6, "ibuf", ibuf)
    a += io48tile_atom(prefix, 98, "DELAY_CHAIN", D, 6, "dly_a", dly)
    a += io48tile_atom(prefix, 99, "FF", D, 6, "ff_in",
                       [t + " inverted" if t == "iterm CLK 0" else t for t in ff_terms])
    # Pads 8 and 7: a differential input.
    a += io48tile_atom(prefix, 100, "IO_PAD", D, 8, "pad", ["oterm OUT_0116 0"])
    a += io48tile_atom(prefix, 101, "IO_PAD", D, 7, "pad", ["oterm OUT_0116 0"])
    a += io48tile_atom(prefix, 102, "IO_IBUF", D, 8, "ibuf",
                       ["iterm PAD_IN 0", "iterm PAD_IN_BAR 0", "oterm OUT_0114 0"])
    # Pad 9: the reset input.
    a += io48tile_atom(prefix, 103, "IO_PAD", D, 9, "pad", ["oterm OUT_0116 0"])
    a += io48tile_atom(prefix, 104, "IO_IBUF", D, 9, "ibuf", ibuf)
    # A 12-pad lane driving the output of pad 25 (lane 2), its input tied high.
    a += io48tile_atom(prefix, 105, "IO_12_LANE", D, -1, 1, ["iterm REG_DATA_IN 0 vcc", "oterm SHIFT_OUT 0"],
                       io48tile_lane_params())
    a += io48tile_atom(prefix, 106, "IO_PAD", D, 25, "pad", ["iterm PAD_DRIVE_IN 0"])
    a += io48tile_atom(prefix, 107, "IO_OBUF", D, 25, "obuf", obuf)
    # Pad 10: a DDR output whose enable register is fed by a DDIO (a half-rate enable).
    a += io48tile_atom(prefix, 108, "IO_PAD", D, 10, "pad", ["iterm PAD_DRIVE_IN 0"])
    a += io48tile_atom(prefix, 109, "IO_OBUF", D, 10, "obuf", obuf)
    a += io48tile_atom(prefix, 117, "DDIO_OUT", D, 10, "ddio_a", ddio_out, resets(0, 0))
    a += io48tile_atom(prefix, 118, "DDIO_OUT", D, 10, "ddio_b", ddio_out, resets(0, 0))
    a += io48tile_atom(prefix, 119, "FF", D, 10, "ff_oe", ff_terms)
    # The LVDS tile: a clock tree, a receiver at pad 13 and a transmitter at pad 2.
    a += io48tile_atom(prefix, 110, "LVDS_CLOCK_TREE", L, -1, 6, ["oterm SHIFT_OUT 0"])
    a += io48tile_atom(prefix, 111, "IO_PAD", L, 13, "pad", ["oterm OUT_0116 0"])
    a += io48tile_atom(prefix, 112, "IO_IBUF", L, 13, "ibuf", ibuf)
    a += io48tile_atom(prefix, 113, "IO_SERDES_DPA", L, -1, 0,
                       ["iterm SERDES_LVDSIN 0", "iterm SERDES_FCLK 0", "iterm SERDES_FCLK 1"] +
                       io48tile_lvds_receiver_terms(), serdes(1))
    a += io48tile_atom(prefix, 114, "IO_SERDES_DPA", L, -1, 3,
                       ["iterm SERDES_FCLK 0"] + io48tile_lvds_transmitter_terms() + ["oterm SERDES_LVDSOUT 0"],
                       serdes(0))
    a += io48tile_atom(prefix, 115, "IO_OBUF", L, 2, "obuf", obuf)
    a += io48tile_atom(prefix, 116, "IO_PAD", L, 2, "pad", ["iterm PAD_DRIVE_IN 0"])
    a += io48tile_lvds_iopll(prefix)
    return a


# The LVDS tile's link: the receiver's parallel data (its data width, 8)
# loops back into the transmitter's parallel input, and an IO PLL of the
# tile's own releases the receiver's DPA reset once it locks; so the tile's
# serializers and its IO PLL reach tile ports of their own (par_out_pp6,
# par_in_pp1, dparst_pp[6], pll_locked) beside their serial and fast-clock
# ports, which stay inside the tile.
IO48TILE_LVDS_WIDTH = 8
IO48TILE_LVDS_IOPLL = 120


def io48tile_lvds_receiver_terms():
    return ["iterm SERDES_DPARST 0"] + ["oterm SERDES_PAR_OUT %d" % i for i in range(IO48TILE_LVDS_WIDTH)]


def io48tile_lvds_transmitter_terms():
    return ["iterm SERDES_PAR_IN %d" % i for i in range(IO48TILE_LVDS_WIDTH)]


def io48tile_lvds_iopll(prefix):
    """The LVDS tile's IO PLL."""
    return io48tile_atom(prefix, IO48TILE_LVDS_IOPLL, "IOPLL", IO48TILE_LVDS_Y, -1, 2,
                         ["iterm IOPLL_NRESET 0", "oterm IOPLL_LOCKED 0"],
                         io48tile_iopll_params(IO48TILE_LVDS_IOPLL_VALUES))


# The IO PLLs' parameters, one for every key the IO PLL translator forms
# from the sample device's IO PLL sub-instances: charge-pump compensation,
# the four output delays' enables, the regulator power-down, the scan output,
# the external clocks' enables and inversions, the VCO's phase test
# directions, the reference counter's bypass, the control block's five, each
# counter's bypass and even duty (Booleans); the high and low divides of the
# feedback counter and of the nine output counters, the reference counter's
# divides, the lock filter, each counter's phase-mux preset and preset
# (integers); the bandwidth, the mode, the input clock sources, the external
# clocks' counter sources, the test mux, the DLL source, the analog test bus,
# the regulators' outputs, each counter's input source (enumerated); in each
# kind in key order, as the atom text writes them; the delays in ps: the
# reference and compensation buffers', the feedback and reference counters'
# coarse and fine ones, the four output delays' fine and coarse ones, each
# output counter's coarse and fine ones (times).
IO48TILE_DDR_IOPLL = {
    # Compensation on, the third output delay enabled, divides 4/4 (feedback) and 3/2 (fifth output counter),
    # medium bandwidth, the third output delay 250 ps fine and 400 ps coarse, the reference counter's 100 ps fine.
    "cp_comp": 1, "dly_enable": [0, 0, 1, 0], "vccr_pd_en": 0, "m_div": (4, 4),
    "c_div": [(k + 1, k + 1) if k != 4 else (3, 2) for k in range(9)], "bw_sel": 1,
    "ref_buf": 1000, "m_coarse": 200, "m_fine": 50, "n_coarse": 0, "n_fine": 100, "cmp_buf": 0,
    "pll_fine": [0, 0, 250, 0], "pll_coarse": [0, 0, 400, 0],
    "c_coarse": [200 * (k % 4) for k in range(9)], "c_fine": [50 * k for k in range(9)],
    # Compensated mode from the first IO clock (the second input the core clock), the first external clock from
    # the first output counter, the VCO's first phase test up, the reference counter bypassed, lock filter
    # 100 / 2, the DLL from the first output counter, enabled; the counters: feedback counter preset 1 with even
    # duty, output counter k from the phase mux, phase-mux preset k mod 8, preset k, the last one bypassed.
    "mode": 1, "clkin_src": (0, 4), "so_enable": 0, "extclk": [(0, 1, 0), (9, 0, 0)], "vco_ph": [1] + [0] * 7,
    "testmux": 0, "n_div": (1, 1), "n_bypass": 1, "lock_fltr": (100, 2), "dll_src": 1, "atb": 0, "vreg": (0, 0),
    "ctrl": (0, 0, 1, 0, 0), "m_cnt": (0, 0, 1, 0, 1), "c_cnt": [(0, k % 8, k, int(k == 8), 0) for k in range(9)]}
IO48TILE_LVDS_IOPLL_VALUES = {
    # No compensation, every output delay off, divides 6/6 and 5/4, high bandwidth, the third output delay 50 ps,
    # the reference counter's 150 ps fine and 200 ps coarse.
    "cp_comp": 0, "dly_enable": [0, 0, 0, 0], "vccr_pd_en": 0, "m_div": (6, 6),
    "c_div": [(2, 2) if k != 4 else (5, 4) for k in range(9)], "bw_sel": 2,
    "ref_buf": 2000, "m_coarse": 0, "m_fine": 0, "n_coarse": 200, "n_fine": 150, "cmp_buf": 1000,
    "pll_fine": [0, 0, 50, 0], "pll_coarse": [0, 0, 0, 0], "c_coarse": [0] * 9, "c_fine": [50] * 9,
    # LVDS mode from the second IO clock, both external clocks off, the second one inverted, reference counter
    # divides 2/1, lock filter 40 / 1, no DLL output, the analog test bus on the control voltage, the first
    # regulator raised, enabled with self-reset; the output counters cascaded after the first, with even duty.
    "mode": 2, "clkin_src": (1, 5), "so_enable": 1, "extclk": [(9, 0, 0), (9, 0, 1)], "vco_ph": [0] * 7 + [1],
    "testmux": 1, "n_div": (2, 1), "n_bypass": 0, "lock_fltr": (40, 1), "dll_src": 0, "atb": 1, "vreg": (1, 0),
    "ctrl": (1, 1, 1, 1, 0), "m_cnt": (0, 1, 0, 0, 0), "c_cnt": [(int(k > 0), 0, 1, 0, 1) for k in range(9)]}


def io48tile_iopll_params(v):
    """An IO PLL's parameter lines in the atom text's order (kind, then key number)."""
    rows = ["param bool iopll_pll_cp_comp %d" % v["cp_comp"]]
    rows += ["param bool iopll_pll_dly_%d_enable %d" % (k, e) for k, e in enumerate(v["dly_enable"])]
    rows.append("param bool iopll_vccr_pd_en %d" % v["vccr_pd_en"])
    counters = [("m_cnt", v["m_cnt"])] + [("c_cnt_%d" % k, c) for k, c in enumerate(v["c_cnt"])]
    bools = [("so_enable", v["so_enable"])]
    for k, (_, enable, invert) in enumerate(v["extclk"]):
        bools += [("extclk_%d_enable" % k, enable), ("extclk_%d_invert" % k, invert)]
    bools += [("dft_vco_ph%d_en" % k, up) for k, up in enumerate(v["vco_ph"])] + [("n_cnt_bypass_en", v["n_bypass"])]
    bools += list(zip(("dft_plniotri_override", "nreset_invert", "enable", "slf_rst", "test_enable"), v["ctrl"]))
    for name, (_, _, _, bypass, even) in counters:
        bools += [(name + "_bypass_en", bypass), (name + "_even_duty_en", even)]
    rows += ["param bool iopll_%s %d" % b for b in bools]
    rows += ["param int iopll_m_cnt_hi_div %d" % v["m_div"][0], "param int iopll_m_cnt_lo_div %d" % v["m_div"][1]]
    for k, (hi, lo) in enumerate(v["c_div"]):
        rows += ["param int iopll_c_cnt_%d_hi_div %d" % (k, hi), "param int iopll_c_cnt_%d_lo_div %d" % (k, lo)]
    ints = [("n_cnt_hi_div", v["n_div"][0]), ("n_cnt_lo_div", v["n_div"][1]), ("lock_fltr_cfg", v["lock_fltr"][0]),
            ("unlock_fltr_cfg", v["lock_fltr"][1])]
    for name, (_, ph_mux_prst, prst, _, _) in counters:
        ints += [(name + "_ph_mux_prst", ph_mux_prst), (name + "_prst", prst)]
    rows += ["param int iopll_%s %d" % i for i in ints]
    rows.append("param enum iopll_pll_bw_sel %d" % v["bw_sel"])
    enums = [("mode", v["mode"]), ("clkin_0_src", v["clkin_src"][0]), ("clkin_1_src", v["clkin_src"][1])]
    enums += [("extclk_%d_cnt_src" % k, e[0]) for k, e in enumerate(v["extclk"])]
    enums += [("testmux_sel", v["testmux"]), ("dll_src", v["dll_src"]), ("atb", v["atb"])]
    enums += [("vreg%d_output" % k, out) for k, out in enumerate(v["vreg"])]
    enums += [(name + "_in_src", c[0]) for name, c in counters]
    rows += ["param enum iopll_%s %d" % e for e in enums]
    times = [("ref_buf_dly", v["ref_buf"]), ("m_cnt_coarse_dly", v["m_coarse"]), ("m_cnt_fine_dly", v["m_fine"]),
             ("n_cnt_coarse_dly", v["n_coarse"]), ("n_cnt_fine_dly", v["n_fine"]), ("cmp_buf_dly", v["cmp_buf"])]
    times += [("pll_fine_dly_%d" % k, t) for k, t in enumerate(v["pll_fine"])]
    times += [("pll_coarse_dly_%d" % k, t) for k, t in enumerate(v["pll_coarse"])]
    times += [("c_cnt_%d_coarse_dly" % k, t) for k, t in enumerate(v["c_coarse"])]
    times += [("c_cnt_%d_fine_dly" % k, t) for k, t in enumerate(v["c_fine"])]
    return rows + ["param time iopll_%s %d" % t for t in times]


def io48tile_lvds_connections():
    return [(113, "SERDES_PAR_OUT", i, ["114 SERDES_PAR_IN %d" % i]) for i in range(IO48TILE_LVDS_WIDTH)] + \
        [(IO48TILE_LVDS_IOPLL, "IOPLL_LOCKED", 0, ["113 SERDES_DPARST 0"])]


# (driver, output, index, [sinks "<atom> <input> <index>"]) of the IO tiles.
IO48TILE_CONNECTIONS = [
    (70, "IOPLL_CLKOUT", 0, ["74 CLK 0", "75 CLK 0", "76 CLK 0", "79 CLK 0", "82 CLK 0", "90 CLK 0", "93 CLK 0",
                             "99 CLK 0", "117 CLK 0", "118 CLK 0", "119 CLK 0"]),
    (72, "OUT_0114", 0, ["71 PAD_DRIVE_IN 0"]), (71, "OUT_0116", 0, ["73 PAD_IN 0"]),
    (74, "REGOUT", 0, ["72 ADDRESS_B 0"]), (75, "REGOUT", 0, ["72 OUTPUT_ENABLE 0"]),
    (73, "OUT_0114", 0, ["76 REG_DATA_IN 0"]), (76, "REGOUT", 0, ["74 REG_DATA_IN 0", "87 REG_DATA_IN 0"]),
    (78, "OUT_0114", 0, ["77 PAD_DRIVE_IN 0"]), (79, "SHIFT_OUT", 0, ["78 ADDRESS_B 0"]),
    (99, "REGOUT", 0, ["79 IN_0549 0", "117 IN_0549 0"]),
    (81, "OUT_0114", 0, ["80 PAD_DRIVE_IN 0"]), (82, "SHIFT_OUT", 0, ["81 ADDRESS_B 0"]),
    (83, "SHIFT_OUT", 0, ["82 IN_0549 0"]), (84, "SHIFT_OUT", 0, ["82 IN_0548 0"]),
    (86, "OUT_0114", 0, ["85 PAD_DRIVE_IN 0"]), (87, "SHIFT_OUT", 0, ["86 ADDRESS_B 0"]),
    (88, "OUT_0116", 0, ["89 PAD_IN 0"]), (89, "OUT_0114", 0, ["90 REG_DATA_IN 0"]),
    (90, "DDIO_HI_OUT", 0, ["83 IN_0549 0"]),
    (91, "OUT_0116", 0, ["92 PAD_IN 0"]), (92, "OUT_0114", 0, ["93 REG_DATA_IN 0"]),
    (93, "DDIO_HI_OUT", 0, ["94 REG_DATA_IN 0"]), (93, "DDIO_LO_OUT", 0, ["95 REG_DATA_IN 0"]),
    (96, "OUT_0116", 0, ["97 PAD_IN 0"]), (97, "OUT_0114", 0, ["98 REG_DATA_IN 0"]),
    (98, "SHIFT_OUT", 0, ["99 REG_DATA_IN 0"]),
    (100, "OUT_0116", 0, ["102 PAD_IN 0"]), (101, "OUT_0116", 0, ["102 PAD_IN_BAR 0"]),
    (102, "OUT_0114", 0, ["75 REG_DATA_IN 0", "118 IN_0549 0"]),
    (103, "OUT_0116", 0, ["104 PAD_IN 0"]),
    (104, "OUT_0114", 0, ["76 ACLR 0", "74 SCLR 0", "86 OUTPUT_ENABLE 0", "79 IN_0071 0", "90 IN_0072 0"]),
    (105, "SHIFT_OUT", 0, ["107 ADDRESS_B 0"]), (107, "OUT_0114", 0, ["106 PAD_DRIVE_IN 0"]),
    (109, "OUT_0114", 0, ["108 PAD_DRIVE_IN 0"]), (117, "SHIFT_OUT", 0, ["109 ADDRESS_B 0"]),
    (118, "SHIFT_OUT", 0, ["119 REG_DATA_IN 0"]), (119, "REGOUT", 0, ["109 OUTPUT_ENABLE 0"]),
    (111, "OUT_0116", 0, ["112 PAD_IN 0"]), (112, "OUT_0114", 0, ["113 SERDES_LVDSIN 0"]),
    (110, "SHIFT_OUT", 0, ["113 SERDES_FCLK 0", "114 SERDES_FCLK 0"]),
    (114, "SERDES_LVDSOUT", 0, ["115 ADDRESS_B 0"]), (115, "OUT_0114", 0, ["116 PAD_DRIVE_IN 0"]),
]


def io48tile_with_tiles(lines, prefix):
    """The design's lines with the tiles' atoms before the first connection
    and their connections after the others, in the order the atom-text
    writer gives (by driver atom, then its outputs as declared)."""
    tile_atoms = io48tile_atoms(prefix)
    if not tile_atoms:
        return lines
    first = next((i for i, line in enumerate(lines) if line.startswith("connect ")), len(lines))
    order = {}
    atom = None
    for line in tile_atoms:
        words = line.split()
        if words[0] == "atom":
            atom = int(words[1])
        elif words[0] == "oterm":
            order[(atom, words[1], int(words[2]))] = len(order)
    rows = sorted(IO48TILE_CONNECTIONS + io48tile_lvds_connections(), key=lambda r: order[(r[0], r[1], r[2])])
    tile_connections = ["connect %d %s %d %s" % (a, term, index, sink) for a, term, index, sinks in rows
                        for sink in sinks]
    return lines[:first] + tile_atoms + lines[first:] + tile_connections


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
# Two more family-41 LABs beside the first, at (2, 1) and (3, 1), each of a
# cell at z 0 and z 3 feeding a register at z 4 and z 7 (two ALMs, so their
# controls need not agree in a pair). The second LAB's registers take two
# distinct clocks (atom 1's and atom 2's outputs) and a clear driven by its
# own second cell; the third's share atom 2's output inverted as the clock,
# the first register with an enable (the LAB's second cell) and a clear from
# the second LAB's first register, the second with a synchronous clear (the
# LAB's first cell); the third LAB's cells read the M20K outputs too, the
# second's the ROM's. Rows:
# (id, kind, x, z, name, further or control iterms).
MORE_LAB_ROWS = [
    (12, "LUT", 2, 0, "lab2_lut0", ["iterm DATAC 0"]), (13, "LUT", 2, 3, "lab2_lut1", ["iterm DATAC 0"]),
    (14, "FF", 2, 4, "lab2_reg0", ["iterm CLK 0", "iterm ACLR 0"]),
    (15, "FF", 2, 7, "lab2_reg1", ["iterm CLK 0", "iterm ACLR 0"]),
    (16, "LUT", 3, 0, "lab3_lut0", ["iterm DATAB 0"]), (17, "LUT", 3, 3, "lab3_lut1", ["iterm DATAB 0"]),
    (18, "FF", 3, 4, "lab3_reg0", ["iterm CLK 0 inverted", "iterm ENA 0", "iterm ACLR 0"]),
    (19, "FF", 3, 7, "lab3_reg1", ["iterm CLK 0 inverted", "iterm SCLR 0"]),
]
# (driver, its output, sinks) of the two LABs: the cells' data from the
# first LAB's and the second LAB's registers.
MORE_LAB_FANOUT = [
    (1, "COMB_OUT", ["14 CLK 0"]), (2, "COMB_OUT", ["15 CLK 0", "18 CLK 0", "19 CLK 0"]),
    (3, "REGOUT", ["13 DATAA 0"]), (4, "REGOUT", ["12 DATAA 0"]),
    (12, "COMB_OUT", ["14 REG_DATA_IN 0"]), (13, "COMB_OUT", ["15 REG_DATA_IN 0", "14 ACLR 0", "15 ACLR 0"]),
    (14, "REGOUT", ["16 DATAA 0", "18 ACLR 0"]), (15, "REGOUT", ["17 DATAA 0"]),
    (16, "COMB_OUT", ["18 REG_DATA_IN 0", "19 SCLR 0"]), (17, "COMB_OUT", ["19 REG_DATA_IN 0", "18 ENA 0"]),
]


def more_lab_atoms(prefix):
    if prefix != "CALDRIX":
        return []
    rows = []
    for atom_id, kind, x, z, name, controls in MORE_LAB_ROWS:
        if kind == "LUT":
            rows += ["atom %d CALDRIX_LCELL_COMB top|%s MP_LAB_COMB %d 1 %d" % (atom_id, name, x, z),
                     "iterm DATAA 0"] + controls + ["oterm COMB_OUT 0", "lutmask 4 6996"]
        else:
            rows += ["atom %d CALDRIX_FF top|%s FF %d 1 %d" % (atom_id, name, x, z), "iterm REG_DATA_IN 0"]
            rows += controls + ["oterm REGOUT 0"] + REGISTER_PARAMS[prefix]
    return rows


def more_lab_connections(prefix):
    if prefix != "CALDRIX":
        return []
    return ["connect %d %s 0 %s" % (atom, term, sink) for atom, term, sinks in MORE_LAB_FANOUT for sink in sinks]


# Two more family-41 M20K blocks at other memory places: an x40 slice at
# (4, 5) and an x32 slice at (9, 1), each simple dual port with one data bit
# a port and 512 words (9 address lines), the flags of atom 8. Both are
# written on atom 1's output as clock 0, their data from the second LAB's
# registers, their outputs read by the third LAB's cells. Rows: (id, name,
# x, y, z, physical port, width mode, address width, port flags).
M20K_MORE_ROWS = [
    (20, "mem40", 4, 5, 0, 0, 40, 9, M20K_FLAGS),
    (21, "mem32", 9, 1, 0, 0, 32, 9, M20K_FLAGS),
]
M20K_MORE_FANOUT = [
    (1, "COMB_OUT", ["20 CLK0 0", "21 CLK0 0"]),
    (14, "REGOUT", ["20 PORTADATAIN 0"]), (15, "REGOUT", ["21 PORTADATAIN 0"]),
    (20, "PORTBDATAOUT", ["16 DATAB 0"]), (21, "PORTBDATAOUT", ["17 DATAB 0"]),
]


def m20k_more_atoms(prefix):
    if prefix != "CALDRIX":
        return []
    rows = []
    for atom_id, name, x, y, z, physical, mode, address, flags in M20K_MORE_ROWS:
        rows.append("atom %d CALDRIX_RAM top|%s MEDIUM_EAB %d %d %d" % (atom_id, name, x, y, z))
        rows.append("iterm PORTADATAIN 0")
        rows += ["iterm %s %d" % (port, k) for port in ("PORTAADDR", "PORTBADDR") for k in range(address)]
        rows += ["iterm %s 0" % t for t in ("PORTAWE", "CLK0", "CLK1", "CLR0", "ENA0")]
        rows.append("oterm PORTBDATAOUT 0")
        rows += ["param bits_at 0 %d b%s" % (port, "".join("1" if k in flags[port] else "0" for k in range(87)))
                 for port in (0, 1)]
        ints = {2: address, 3: 0, 5: 1, 6: mode, 7: 0, 8: (1 << address) - 1}
        rows += ["param int_at %d %d %d" % (key, port, value) for key, value in sorted(ints.items())
                 for port in (0, 1)]
        rows += ["param enum physical_port %d" % physical, "param enum content_view 0",
                 "param enum ecc_pipeline_stage_enabled 0", "param enum bist_ena 1"]
    return rows


def m20k_more_connections(prefix):
    if prefix != "CALDRIX":
        return []
    return ["connect %d %s 0 %s" % (atom, term, sink) for atom, term, sinks in M20K_MORE_FANOUT for sink in sinks]


# A family-41 memory-mode block in ROM mode at the memory LAB at (9, 2): two
# slices of a 32-word ROM (atoms 24 and 25, slices 0 and 1 of its first ALE,
# z 0 and 3) without a write port (no data input, write clock or enable),
# read through port B into the second LAB's cells; contents and address-line
# count (5) by key, as the RAM slices at (4, 2) have them.
ROM_ROWS = [(24, 0, "rom0", "0110" * 8, "12 DATAC 0"), (25, 3, "rom1", "1" * 4 + "0" * 28, "13 DATAC 0")]


def rom_atoms(prefix):
    if prefix != "CALDRIX":
        return []
    rows = []
    for atom_id, z, name, contents, _ in ROM_ROWS:
        rows.append("atom %d CALDRIX_LUTRAM top|%s MP_MLAB_COMB 9 2 %d" % (atom_id, name, z))
        rows += ["iterm PORTBADDR %d" % k for k in range(5)]
        rows += ["oterm PORTBDATAOUT 0", "param int_alt 128 5", "param bits_alt 0 b" + contents]
    return rows


def rom_connections(prefix):
    if prefix != "CALDRIX":
        return []
    return ["connect %d PORTBDATAOUT 0 %s" % (atom_id, sink) for atom_id, _, _, _, sink in ROM_ROWS]


# The family-8 design's IO registers and DQS delay chains (atoms 200 to 209)
# in the IO register cells of the synthetic die: IO k of a cell at z 10 k, its
# output, input and enable paths at z + 1, + 4, + 7, each with its FF and
# MP_DDIO_OUT blocks one and two above; the cell's strobe logic at z 80, its
# DQS delay chain at z 82. The block at (0, 1): IO 0's output path a DDIO
# alone, IO 3's an FF and a DDIO, IO 4's a register at its DDIO place, IO 7's
# input register driving the cell's delay chain (from the left); the block at
# (9, 1): IO 0's input register driving the cell's delay chain (from the
# right); the block at (0, 2): a delay chain driven by the LAB's register
# (atom 4, from the core); the block at (0, 3): IO 0's output register, no
# delay chain. Rows: (id, kind, name, element, x, y, z).
IOREGDQS_ROWS = [
    (200, "DDIO_OUT", "ior0_dout0", "MP_DDIO_OUT", 0, 1, 3),
    (201, "FF", "ior0_oreg3", "FF", 0, 1, 32), (202, "DDIO_OUT", "ior0_dout3", "MP_DDIO_OUT", 0, 1, 33),
    (203, "FF", "ior0_dreg4", "MP_DDIO_OUT", 0, 1, 43),
    (204, "FF", "ior0_ireg7", "FF", 0, 1, 75), (205, "DELAY_CHAIN", "ior0_dqs", "DQS_DELAY_CHAIN", 0, 1, 82),
    (206, "FF", "ior1_ireg0", "FF", 9, 1, 5), (207, "DELAY_CHAIN", "ior1_dqs", "DQS_DELAY_CHAIN", 9, 1, 82),
    (208, "DELAY_CHAIN", "ior2_dqs", "DQS_DELAY_CHAIN", 0, 2, 82),
    (209, "FF", "ior3_oreg0", "FF", 0, 3, 2),
]
IOREGDQS_TERMS = {"FF": ["iterm DATAIN 0", "iterm CLK 0", "oterm REGOUT 0"],
                  "DDIO_OUT": ["iterm CLK 0", "iterm IN_0071 0", "iterm IN_0072 0", "oterm SHIFT_OUT 0"],
                  "DELAY_CHAIN": ["iterm IN_0269 0", "oterm SHIFT_OUT 0"]}
# (driver, its output, the delay chain whose control input it drives).
IOREGDQS_DRIVERS = [(4, "REGOUT", 208), (204, "REGOUT", 205), (206, "REGOUT", 207)]


def ioregdqs_atoms(prefix):
    if prefix != "SIMBRAV":
        return []
    rows = []
    for atom_id, kind, name, element, x, y, z in IOREGDQS_ROWS:
        rows.append("atom %d %s_%s top|%s %s %d %d %d" % (atom_id, prefix, kind, name, element, x, y, z))
        rows += IOREGDQS_TERMS[kind]
    return rows


def ioregdqs_connections(prefix):
    if prefix != "SIMBRAV":
        return []
    return ["connect %d %s 0 %d IN_0269 0" % row for row in IOREGDQS_DRIVERS]
# The family-41 carry chain, the packed M20K pair and the mixed memory LAB
# (atoms 26 to 35). The chain: four unplaced adders (26-29), the first's
# carry input tied to GND; the LAB geometry (items 31, 23, 32 = 6, 10, 2)
# cuts it into one cluster at z 0, 3, 6, 9, the two LUTs of the first two
# ALMs. Each adder adds a packed slice's output (DATAA) and a memory-mode
# RAM slice's output (DATAB, the first two) and gives its sum (COMB_OUT).
# The packed pair at the M20K place (9, 5): two single-port slices (flag 4)
# of one block in x20 mode, 1024 words, written and read on their own port,
# 30 on physical port A (z 0) and 31 on physical port B (z 20, its first
# slice), clocked by atom 1's output on clock 0 with enable 0; data from the
# last two sums, addresses (bit 0) from the ROM slices. The memory LAB at
# (4, 6) holds a RAM in its first ALE (32 and 33 at z 0 and 3, one write
# port: clock 0 from atom 1's output, data from the first two sums) and a ROM
# in its third (34 and 35 at z 12 and 15, no write port; the second ALE's
# first slice place, z 6, is one of the die's FF places).
CHAIN_IDS = (26, 27, 28, 29)
PACKED_ROWS = [(30, "packed_a", 0, 0), (31, "packed_b", 20, 1)]
PACKED_FLAGS = {0: [4, 65, 78], 1: []}
MIXED_MLAB_ROWS = [(32, "ram", 0, "10" * 16), (33, "ram", 3, "1100" * 8), (34, "rom", 12, "0110" * 8),
                   (35, "rom", 15, "1" * 8 + "0" * 24)]
CHAIN_FANOUT = [
    (1, "COMB_OUT", ["30 CLK0 0", "31 CLK0 0", "32 CLK0 0", "33 CLK0 0"]),
    (26, "COMB_OUT", ["32 PORTADATAIN 0"]), (27, "COMB_OUT", ["33 PORTADATAIN 0"]),
    (28, "COMB_OUT", ["31 PORTADATAIN 0"]), (29, "COMB_OUT", ["30 PORTADATAIN 0"]),
    (26, "CARRY_OUT", ["27 CARRY_IN 0"]), (27, "CARRY_OUT", ["28 CARRY_IN 0"]), (28, "CARRY_OUT", ["29 CARRY_IN 0"]),
    (30, "PORTADATAOUT", ["26 DATAA 0", "27 DATAA 0"]), (31, "PORTADATAOUT", ["28 DATAA 0", "29 DATAA 0"]),
    (32, "PORTBDATAOUT", ["26 DATAB 0"]), (33, "PORTBDATAOUT", ["27 DATAB 0"]),
    (34, "PORTBDATAOUT", ["30 PORTAADDR 0"]), (35, "PORTBDATAOUT", ["31 PORTAADDR 0"]),
]


def chain_atoms(prefix):
    if prefix != "CALDRIX":
        return []
    rows = []
    for k, atom_id in enumerate(CHAIN_IDS):
        rows.append("atom %d CALDRIX_LCELL_COMB top|chain%d MP_LAB_COMB unplaced" % (atom_id, k))
        rows.append("iterm CARRY_IN 0 gnd" if k == 0 else "iterm CARRY_IN 0")
        rows += ["iterm DATAA 0", "iterm DATAB 0", "oterm COMB_OUT 0", "oterm CARRY_OUT 0", "adder_lutmask 2 6"]
    for atom_id, name, z, physical in PACKED_ROWS:
        rows.append("atom %d CALDRIX_RAM top|%s MEDIUM_EAB 9 5 %d" % (atom_id, name, z))
        rows.append("iterm PORTADATAIN 0")
        rows += ["iterm PORTAADDR %d" % k for k in range(10)]
        rows += ["iterm %s 0" % t for t in ("PORTAWE", "CLK0", "ENA0")]
        rows.append("oterm PORTADATAOUT 0")
        rows += ["param bits_at 0 %d b%s" % (port, "".join("1" if k in PACKED_FLAGS[port] else "0" for k in range(87)))
                 for port in (0, 1)]
        ints = {2: 10, 3: 0, 5: 1, 6: 20, 7: 0, 8: 1023}
        rows += ["param int_at %d %d %d" % (key, port, value) for key, value in sorted(ints.items())
                 for port in (0, 1)]
        rows += ["param enum physical_port %d" % physical, "param enum content_view 0",
                 "param enum ecc_pipeline_stage_enabled 0", "param enum bist_ena 1"]
    for atom_id, kind, z, contents in MIXED_MLAB_ROWS:
        rows.append("atom %d CALDRIX_LUTRAM top|mixed_%s%d MP_MLAB_COMB 4 6 %d" % (atom_id, kind, atom_id, z))
        if kind == "ram":
            rows.append("iterm PORTADATAIN 0")
            rows += ["iterm PORTAADDR %d" % k for k in range(5)]
        rows += ["iterm PORTBADDR %d" % k for k in range(5)]
        if kind == "ram":
            rows += ["iterm CLK0 0", "iterm ENA0 0"]
        rows += ["oterm PORTBDATAOUT 0", "param int_alt 128 5", "param bits_alt 0 b" + contents]
    return rows


def chain_connections(prefix):
    if prefix != "CALDRIX":
        return []
    return ["connect %d %s 0 %s" % (atom, term, sink) for atom, term, sinks in CHAIN_FANOUT for sink in sinks]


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
        "atom 2 %s top|lut1 MP_LAB_COMB 1 1 %d" % (lc, SECOND_CELL_Z.get(prefix, 1)),
        "iterm DATAA 0",
        "oterm COMB_OUT 0",
        "lutmask 4 8000",
    ] + lut_params(prefix, 0) + [
        "atom 3 %s top|reg0 FF 1 1 4" % ff,
        "iterm %s 0" % REGISTER_DATA.get(prefix, "DATAIN"),
    ] + REGISTER_CONTROLS.get(prefix, ([], []))[0] + [
        "oterm REGOUT 0",
    ] + REGISTER_PARAMS.get(prefix, []) + [
        "atom 4 %s top|reg1 FF 1 1 %d" % (ff, SECOND_REGISTER_Z.get(prefix, 5)),
        "iterm %s 0" % REGISTER_DATA.get(prefix, "DATAIN"),
    ] + REGISTER_CONTROLS.get(prefix, ([], []))[1] + [
        "oterm REGOUT 0",
    ] + REGISTER_PARAMS.get(prefix, [])
    # An unplaced carry chain: the first cell's carry input is tied to GND.
    for k, atom_id in enumerate((5, 6, 7) if CARRY_CHAIN.get(prefix, True) else ()):
        lines.append("atom %d %s top|add%d MP_LAB_COMB unplaced" % (atom_id, lc, k))
        lines.append("iterm CARRY_IN 0 gnd" if k == 0 else "iterm CARRY_IN 0")
        lines.append("iterm DATAA 0")
        lines.append("oterm CARRY_OUT 0")
        lines.append("adder_lutmask 2 6")
        lines += lut_params(prefix, 1)
    lines += m20k_atom(ram) if prefix in MEMORY_DATA_TERMS else [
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
    ]
    lines += dsp_atoms(prefix)
    lines += dsp_chain_atoms(prefix)
    lines += mlab_atoms(prefix)
    lines += uib_atoms(prefix)
    lines += clock_transceiver_atoms(prefix)
    lines += more_lab_atoms(prefix)
    lines += m20k_more_atoms(prefix)
    lines += rom_atoms(prefix)
    lines += ioregdqs_atoms(prefix)
    lines += chain_atoms(prefix)
    # The text lists an atom's connections with the atom, in the atoms' order.
    order = {int(line.split()[1]): k for k, line in enumerate(lines) if line.startswith("atom ")}
    lines += sorted(connections(prefix) + dsp_chain_connections(prefix) + uib_loopback(prefix) +
                    clock_transceiver_connections(prefix) + more_lab_connections(prefix) +
                    m20k_more_connections(prefix) + rom_connections(prefix) + ioregdqs_connections(prefix) +
                    chain_connections(prefix),
                    key=lambda c: order[int(c.split()[1])])
    lines = io48tile_with_tiles(lines, prefix)
    return "\n".join(lines) + "\n"


# The routing inside the family-41 clock tiles and transceivers: trees of the
# block routing forest per periphery element type, each node a routing
# element of the block named by its port ("<sub-block>/<port>" inside a
# sub-block) as the periphery walker table gives it
# (h/data/routinggraph/periphery_walker_ports.tsv); the ports' elements are
# the type's own routing elements, written "<element>:<index>". Roots are the
# blocks' input and bidirectional ports and the atoms' outputs. The clock
# tiles: top-level ports into the clock muxes of GCLK_CLUSTER_<n>, a clock
# buffer's output from its cluster's CLOCK_OUT onto the second clock line
# (and, in the middle tile, a mux's CLOCK_OUT onto both lines), a clock line
# onto the other in both directions, clock buffers fed from a clock line
# (a port with a clock keyword) and from ena (one without); the transceivers:
# their ports into the atoms' inputs (a bidirectional pad among them), the
# auxiliary block's status output onto cal_done.
PERIPHERY_PORTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "h", "data",
                               "routinggraph", "periphery_walker_ports.tsv")
PERIPHERY_FORESTS = {"CALDRIX": [
    ("CC_DCM_IO_B_0", [
        ("gclk[8]", [("GCLK_CLUSTER_8/MUX_INPUT[11]", [("GCLK_CLUSTER_8/clkbuf_clk", [])])]),
        ("clkin[0]", [("GCLK_CLUSTER_9/MUX_INPUT[10]", [])]),
        ("ena", [("clkbuf_ena", [])]),
        ("GCLK_CLUSTER_8/CLOCK_OUT[0]", [("gclk_tribuf[8]", [])]),
        ("gclk[9]", [("gclk_tribuf[9]", [])]),
        ("pad", [("gclk_tribuf[10]", [("gclk[10]", [])])])]),
    ("CC_DCM_IO_B_1", [
        ("clkin[1]", [("GCLK_CLUSTER_11/MUX_INPUT[5]", [])]),
        ("gclk[11]", [("GCLK_CLUSTER_8/clkbuf_clk", [])]),
        ("GCLK_CLUSTER_11/CLOCK_OUT[0]", [("gclk_tribuf[11]", []), ("gclk[9]", [])])]),
    ("CC_DCM_IO_T", [
        ("gclk__ffthru[2]", [("GCLK_CLUSTER_2/MUX_INPUT[0]", [("GCLK_CLUSTER_0/clkbuf_clk", [])])]),
        ("clkin[0]", [("GCLK_CLUSTER_1/MUX_INPUT[5]", [])]),
        ("gclk__ffthru[3]", [("gclk[3]", [])])]),
    ("CC_DCM_IO_M_2", [
        ("clkin[0]", [("GCLK_CLUSTER_5/MUX_INPUT[5]", [])]),
        ("clkin[1]", [("GCLK_CLUSTER_6/MUX_INPUT[10]", [("GCLK_CLUSTER_6/CLOCK_OUT[0]", [
            ("gclk__ffthru[6]", []), ("gclk[6]", [])])])]),
        ("gclk__ffthru[7]", [("GCLK_CLUSTER_4/clkbuf_clk", [])]),
        ("pad", [("gclk[5]", [("gclk__ffthru[5]", [])])])]),
    ("HSSI_QUAD", [
        ("clk[2]", [("xcvr_clk0", [])]),
        ("rx[0]", [("xcvr_serial_in", [])]),
        ("pad[1]", [("xcvr_reset_n", [])])]),
    ("HSSI_PMA_AUX", [
        ("refclk", [("aux_clk", [])]),
        ("aux_status", [("cal_done", [])])]),
    ("HSSI_PCIE_HIP", [
        ("pld_clk", [("hip_clk", [])]),
        ("rst_n", [("hip_reset_n", [])])]),
    ("HSSI_PMA_CHANNEL", [
        ("txd", [("pma_clk0", [])]),
        ("rxp", [("pma_serial_in", [])])]),
]}


def periphery_port_elements(path):
    """(element, "<sub-block>/<port>" or "<port>") -> "<element>:<index>" of
    the periphery walker table's port rows."""
    elements = {}
    try:
        for lineno, cells in genlib.read_tsv(path, header=True, skip_blank=True):
            if lineno == 1 or cells[1] != "port":
                continue
            if len(cells) != 10 or not cells[4].isdigit():
                sys.exit("%s:%d: expected a port row of ten cells with an index" % (path, lineno))
            name = cells[6] if cells[2] == "-" else cells[2] + "/" + cells[6]
            elements[(cells[0], name)] = "%s:%s" % (cells[0], cells[4])
    except genlib.TsvError as e:
        sys.exit("%s:%d: malformed table (%s)" % (e.path, e.line, e.kind))
    return elements


def periphery_forest_lines(prefix):
    """The forest lines of the periphery blocks' routing, trees depth first."""
    forests = PERIPHERY_FORESTS.get(prefix)
    if not forests:
        return []
    elements = periphery_port_elements(PERIPHERY_PORTS)
    lines = []

    def emit(element, tree, parent):
        name, children = tree
        if (element, name) not in elements:
            sys.exit("%s: no port %r of %s for the sample forest" % (PERIPHERY_PORTS, name, element))
        slot = len(lines)
        re = elements[(element, name)]
        lines.append("forest %s" % re if parent is None else "child %d %s" % (parent, re))
        for child in children:
            emit(element, child, slot)

    for element, trees in forests:
        for tree in trees:
            emit(element, tree, None)
    return lines


# The family-8 registers' output lines reach routing elements of the
# device's graph (named "<element type>:<index>"), whose type and index the
# logic-block translator reads: the first register's (z 4, the first ALE's
# second output) a local line and a logic-element buffer at index 5 (the
# output's first buffer), the second register's (z 5, the second ALE's first
# output) a buffer at index 4 (its second buffer). Each element is a
# destination of the line as a whole (connect ... -). (element, the
# register's output line) in node order, after the four lines.
REGOUT_FANOUT = {"SIMBRAV": [("LOCAL:0", 2), ("LE_BUFFER:5", 2), ("LE_BUFFER:4", 3)]}


def routing(prefix):
    # The two register feeds through local lines of their own; each register's
    # output drives a line of its own.
    d = REGISTER_DATA.get(prefix, "DATAIN")
    fanout = REGOUT_FANOUT.get(prefix, [])
    return "\n".join([
        "vornexa-rcf 1",
        "node 0 LOCAL local0",
        "input %s 0" % d,
        "output",
        "node 1 LOCAL local1",
        "input %s 0" % d,
        "output",
        "node 2 LOCAL regout0",
        "output",
        "node 3 LOCAL regout1",
        "output",
    ] + ["node %s" % element for element, _ in fanout] +
        ["connect %d 0 %d -" % (line, 4 + k) for k, (_, line) in enumerate(fanout)] + [
        "atom_iterm 3 %s 0 0 0" % d,
        "atom_oterm 3 REGOUT 0 2 0",
        "atom_iterm 4 %s 0 1 0" % d,
        "atom_oterm 4 REGOUT 0 3 0",
    ] + periphery_forest_lines(prefix)) + "\n"


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for device, part, prefix in DEVICES:
        genlib.write_if_changed(os.path.join(out_dir, device + ".atoms"), atoms(part, prefix))
        genlib.write_if_changed(os.path.join(out_dir, device + ".rcf"), routing(prefix))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
