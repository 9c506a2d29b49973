#!/usr/bin/env python3
"""Generates the port-map tables of the 48-pad IO tile creator of mapnetlist
from two TSV files of h/data/u2b2:

  io48tile_gpio_port_maps.tsv   the GPIO output, input and output-enable
                                register maps
  io48tile_block_port_maps.tsv  the LVDS serializer, 12-pad lane and IO PLL
                                maps

    gen_io48tile_tables.py DATA_DIR PORTSTRINGS_DIR OUT_DIR

writes OUT_DIR/u2b2_io48tile_tables_auto.h. Every port type must be one the
port-type tables of PORTSTRINGS_DIR name (dense or sparse). A malformed row
stops the generator with "file:line: cause" and writes nothing."""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import genlib  # noqa: E402

GPIO_COLUMNS = ["register", "atom", "case", "dir", "port", "cond", "connected", "top", "timing", "missing"]
BLOCK_COLUMNS = ["block", "dir", "port", "top", "top_args", "timing", "timing_args", "warning"]

REGISTERS = {"oreg": "IO48_OREG", "ireg": "IO48_IREG", "ereg": "IO48_EREG"}
ATOMS = ["IO_OBUF", "IO_IBUF", "IO_PAD", "DDIO_OUT", "DDIO_IN", "FF"]
CASES = ["-", "all", "FULL_RATE", "HALF_RATE_HI", "HALF_RATE_LO", "HALF_RATE_OTHER", "FR_MODE", "HR_MODE_HI",
         "HR_MODE_LO", "HR_MODE_OTHER"]
CONDS = ["always", "combi_no_delay", "otherwise", "async_reset", "sync_reset", "async_clear", "async_preset",
         "sync_clear", "sync_preset", "reg_mode", "not_reg_mode", "has_port"]
BLOCKS = {"serdes": "IO48_SERDES", "lane": "IO48_LANE", "iopll": "IO48_IOPLL"}
# Argument codes and the placeholders each fills.
ARGS = {"-": 0, "idx": 1, "i": 1, "idx_i": 2, "lane": 1, "lane_i": 2, "2i": 1, "pb8": 2, "pb4": 2, "tx": 1,
        "idx_below_12": 1}
ARG_ENUM = {"-": "IO48_ARGS_NONE", "idx": "IO48_ARGS_IDX", "i": "IO48_ARGS_I", "idx_i": "IO48_ARGS_IDX_I",
            "lane": "IO48_ARGS_LANE", "lane_i": "IO48_ARGS_LANE_I", "2i": "IO48_ARGS_TWO_I",
            "pb8": "IO48_ARGS_PB8", "pb4": "IO48_ARGS_PB4", "tx": "IO48_ARGS_TX",
            "idx_below_12": "IO48_ARGS_IDX_BELOW_12"}
PORT_NAME = re.compile(r"^[a-z][a-z0-9_]*(%d)?[a-z0-9_]*(\[(%d|[0-9]+)\])?$")


def fail(path, line, cause):
    sys.exit("%s:%d: %s" % (path, line, cause))


def port_types(portstrings):
    """{"in": set of values, "out": set of values} of the named port types."""
    out = {}
    for direction, stem in (("in", "db_input_port_type"), ("out", "db_output_port_type")):
        values = set()
        for fname in (stem + ".tsv", stem + "_sparse.tsv"):
            for _, cells in genlib.read_tsv(os.path.join(portstrings, fname), header=["value", "debug_string",
                                                                                       "user_string"],
                                            skip_blank=True, skip_comments=True):
                values.add(int(cells[0]))
        out[direction] = values
    return out


def rows(path, columns):
    try:
        for line, cells in genlib.read_tsv(path, header=columns, skip_blank=True, skip_comments=True):
            if len(cells) != len(columns):
                fail(path, line, "%d cells, not %d" % (len(cells), len(columns)))
            yield line, dict(zip(columns, cells))
    except genlib.TsvError as e:
        sys.exit(str(e))


def check_port(path, line, row, types):
    if row["dir"] not in ("in", "out"):
        fail(path, line, "dir must be in or out")
    if not re.match(r"^[0-9]+$", row["port"]) or int(row["port"]) not in types[row["dir"]]:
        fail(path, line, "port %s is no %sput port type" % (row["port"], row["dir"]))
    return int(row["port"])


def placeholders(name):
    return name.count("%d")


def check_name(path, line, name, what):
    if not PORT_NAME.match(name):
        fail(path, line, "%s %r is no port name" % (what, name))


def gpio_cell(path, line, text, what):
    """(kind, name, child) of a GPIO table cell."""
    if text == "-":
        return ("IO48_CELL_NOTHING", "", "")
    if text == "unmapped":
        return ("IO48_CELL_UNMAPPED", "", "")
    if text.startswith("child:"):
        parts = text.split(":")
        if len(parts) != 3 or not re.match(r"^[a-z][a-z0-9_]*$", parts[1]):
            fail(path, line, "%s %r is no child:NAME:PORT" % (what, text))
        check_name(path, line, parts[2], what)
        if placeholders(parts[2]):
            fail(path, line, "%s %r: a child's port has no pad index" % (what, text))
        return ("IO48_CELL_CHILD", parts[2], parts[1])
    check_name(path, line, text, what)
    if placeholders(text) > 1:
        fail(path, line, "%s %r has more than the pad index" % (what, text))
    return ("IO48_CELL_PORT", text, "")


def gpio_rows(path, types):
    out = []
    for line, row in rows(path, GPIO_COLUMNS):
        if row["register"] not in REGISTERS:
            fail(path, line, "unknown register %r" % row["register"])
        if row["atom"] not in ATOMS:
            fail(path, line, "unknown atom type %r" % row["atom"])
        if row["case"] not in CASES:
            fail(path, line, "unknown case %r" % row["case"])
        if row["cond"] not in CONDS:
            fail(path, line, "unknown condition %r" % row["cond"])
        if row["connected"] not in ("0", "1"):
            fail(path, line, "connected must be 0 or 1")
        port = check_port(path, line, row, types)
        top = gpio_cell(path, line, row["top"], "top")
        timing = gpio_cell(path, line, row["timing"], "timing")
        if top[0] == "IO48_CELL_CHILD":
            fail(path, line, "the top-level map names no child port")
        if timing[0] == "IO48_CELL_PORT" and placeholders(timing[1]):
            fail(path, line, "the timing map names no pad index")
        missing = row["missing"]
        out.append((REGISTERS[row["register"]], row["atom"], "IO48_CASE_" + (
            "NONE" if row["case"] == "-" else row["case"].upper()), row["dir"] == "in", port,
            "IO48_COND_" + row["cond"].upper(), row["connected"] == "1", top, timing,
            None if missing == "-" else missing))
    return out


def block_cell(path, line, row, name_key, args_key):
    text, args = row[name_key], row[args_key]
    if args not in ARGS:
        fail(path, line, "unknown %s %r" % (args_key, args))
    if text == "-" or text == "unmap":
        if args != "-":
            fail(path, line, "%s %r takes no arguments" % (name_key, text))
        return ("IO48_ACTION_NOTHING" if text == "-" else "IO48_ACTION_UNMAP", "", ARG_ENUM["-"])
    check_name(path, line, text, name_key)
    if placeholders(text) != ARGS[args]:
        fail(path, line, "%s %r does not take the %d arguments of %s" % (name_key, text, ARGS[args], args))
    return ("IO48_ACTION_MAP", text, ARG_ENUM[args])


def block_rows(path, types):
    out = []
    seen = set()
    for line, row in rows(path, BLOCK_COLUMNS):
        if row["block"] not in BLOCKS:
            fail(path, line, "unknown block %r" % row["block"])
        port = check_port(path, line, row, types)
        key = (row["block"], row["dir"], port)
        if key in seen:
            fail(path, line, "%s %sput %d is listed twice" % key)
        seen.add(key)
        top = block_cell(path, line, row, "top", "top_args")
        timing = block_cell(path, line, row, "timing", "timing_args")
        if row["timing_args"] == "idx_below_12":
            fail(path, line, "idx_below_12 applies to the top-level map only")
        warning = row["warning"]
        out.append((BLOCKS[row["block"]], row["dir"] == "in", port, top, timing,
                    None if warning == "-" else warning))
    return out


def text_or_null(text):
    return "nullptr" if text is None else genlib.c_string(text)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: gen_io48tile_tables.py DATA_DIR PORTSTRINGS_DIR OUT_DIR")
    data, portstrings, out_dir = sys.argv[1:]
    types = port_types(portstrings)
    gpio = gpio_rows(os.path.join(data, "io48tile_gpio_port_maps.tsv"), types)
    block = block_rows(os.path.join(data, "io48tile_block_port_maps.tsv"), types)
    lines = ["// Generated by tools/u2b2/gen_io48tile_tables.py from h/data/u2b2; do not edit.", "#pragma once", "",
             "enum IO48_GPIO_REGISTER { IO48_OREG, IO48_IREG, IO48_EREG };",
             "enum IO48_GPIO_CASE { %s };" % ", ".join(
                 "IO48_CASE_" + ("NONE" if c == "-" else c.upper()) for c in CASES),
             "enum IO48_GPIO_COND { %s };" % ", ".join("IO48_COND_" + c.upper() for c in CONDS),
             "enum IO48_CELL_KIND { IO48_CELL_NOTHING, IO48_CELL_PORT, IO48_CELL_UNMAPPED, IO48_CELL_CHILD };",
             "struct IO48_GPIO_CELL { IO48_CELL_KIND kind; const char* name; const char* child; };",
             "struct IO48_GPIO_ROW {",
             "    IO48_GPIO_REGISTER reg;",
             "    const char* atom;  // basic atom type",
             "    IO48_GPIO_CASE rate_case;",
             "    bool input;",
             "    int port;  // DB_INPUT_PORT_TYPE or DB_OUTPUT_PORT_TYPE",
             "    IO48_GPIO_COND cond;",
             "    bool connected;",
             "    IO48_GPIO_CELL top;",
             "    IO48_GPIO_CELL timing;",
             "    const char* missing;  // null: the helpers' own text",
             "};",
             "inline constexpr IO48_GPIO_ROW k_io48_gpio_rows[] = {"]
    for reg, atom, case, inp, port, cond, connected, top, timing, missing in gpio:
        cell = lambda c: "{%s, %s, %s}" % (c[0], genlib.c_string(c[1]), genlib.c_string(c[2]))
        lines.append("    {%s, %s, %s, %s, %d, %s, %s, %s, %s, %s}," % (
            reg, genlib.c_string(atom), case, "true" if inp else "false", port, cond,
            "true" if connected else "false", cell(top), cell(timing), text_or_null(missing)))
    lines += ["};", "inline constexpr int k_io48_gpio_row_count = %d;" % len(gpio), "",
              "enum IO48_BLOCK { IO48_SERDES, IO48_LANE, IO48_IOPLL };",
              "enum IO48_ACTION { IO48_ACTION_NOTHING, IO48_ACTION_MAP, IO48_ACTION_UNMAP };",
              "enum IO48_ARGS { %s };" % ", ".join(ARG_ENUM[a] for a in ARGS),
              "struct IO48_BLOCK_CELL { IO48_ACTION action; const char* name; IO48_ARGS args; };",
              "struct IO48_BLOCK_ROW {",
              "    IO48_BLOCK block;",
              "    bool input;",
              "    int port;",
              "    IO48_BLOCK_CELL top;",
              "    IO48_BLOCK_CELL timing;",
              "    const char* warning;  // the timing pass's debug line, or null",
              "};",
              "inline constexpr IO48_BLOCK_ROW k_io48_block_rows[] = {"]
    for blk, inp, port, top, timing, warning in block:
        cell = lambda c: "{%s, %s, %s}" % (c[0], genlib.c_string(c[1]), c[2])
        lines.append("    {%s, %s, %d, %s, %s, %s}," % (blk, "true" if inp else "false", port, cell(top),
                                                      cell(timing), text_or_null(warning)))
    lines += ["};", "inline constexpr int k_io48_block_row_count = %d;" % len(block), ""]
    os.makedirs(out_dir, exist_ok=True)
    genlib.write_if_changed(os.path.join(out_dir, "u2b2_io48tile_tables_auto.h"), "\n".join(lines))


if __name__ == "__main__":
    main()
