#!/usr/bin/env python3
"""Generates the DSP port-map tables of mapnetlist from the TSV files of
h/data/u2b2, one file per table:

  dsp_op_style_map_18x19, dsp_op_style_map_27x27   operation-style maps
  fpdsp_data_input_map, dsp_data_output_map         logical port to IP port
  datain_to_leim_mapping, dataout_to_macout_mapping IP port to routing
  ip_register_bypass_to_string_table, ip_clock_control_to_string_table,
  ip_clock_source_to_string_table                   the DSP creator's names
  the DSP creator's property and port-map tables    (GENERIC below: one row
                                                     struct per table, its
                                                     columns typed int, flag
                                                     or name)

    gen_dsp_tables.py DATA_DIR OUT_DIR

writes OUT_DIR/u2b2_dsp_tables_auto.h (the row counts) and
OUT_DIR/u2b2_dsp_table_rows_auto.inc (the definitions of the tables, for the
one unit that defines them). A
malformed table stops the generator with "file:line: cause" and writes
nothing."""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import genlib  # noqa: E402

OP_STYLE = ["selector_1", "selector_2", "logical_port", "low", "high", "ip_port", "ip_low", "ip_high"]
LOGICAL_TO_IP = ["logical_port", "low", "high", "ip_port", "ip_low", "ip_high"]
IP_TO_ROUTING = ["ip_port", "low", "high", "routing_name", "base", "descending", "step"]
NAMES = ["enum_name", "string_name"]

# (file and table name, columns, row type, owner: "util" member or "creator" table)
TABLES = [
    ("dsp_op_style_map_18x19", OP_STYLE, "OPERATION_STYLE_L2P_MAPPING_STRUCT", "util"),
    ("dsp_op_style_map_27x27", OP_STYLE, "OPERATION_STYLE_L2P_MAPPING_STRUCT", "util"),
    ("fpdsp_data_input_map", LOGICAL_TO_IP, "U2B2_DSP_INPUT_LOGICAL_TO_IP_MAP", "util"),
    ("dsp_data_output_map", LOGICAL_TO_IP, "U2B2_DSP_OUTPUT_LOGICAL_TO_IP_MAP", "util"),
    ("datain_to_leim_mapping", IP_TO_ROUTING, "U2B2_DSP_IP_TO_ROUTING_MAP", "util"),
    ("dataout_to_macout_mapping", IP_TO_ROUTING, "U2B2_DSP_IP_TO_ROUTING_MAP", "util"),
    ("ip_register_bypass_to_string_table", NAMES, "U2B2_DSP_NAME_ROW", "creator"),
    ("ip_clock_control_to_string_table", NAMES, "U2B2_DSP_NAME_ROW", "creator"),
    ("ip_clock_source_to_string_table", NAMES, "U2B2_DSP_NAME_ROW", "creator"),
]

# The DSP creator's own tables: (file name, [(column, type)]). The generated
# header declares a row struct U2B2_DSP_<NAME>_ROW with the columns as members
# (int for "int", "flag" and "index", const char* for "name"; an "index"
# cell holds its row's number) and the array
# <NAME>[U2B2_DSP_ROWS_<NAME>] defined in the rows file.
GENERIC = [
    ("dsp_register_banks", [("bank", "index"), ("clock_control", "int"), ("shared", "flag")]),
    ("dsp_register_clock_table", [("parameter", "int"), ("bank", "int")]),
    ("dsp_input_register_clock_table",
     [("group", "flag"), ("condition", "flag"), ("value", "flag"), ("parameter", "int"), ("bank", "int")]),
    ("dsp_inversion_data_inputs", [("port_type", "int"), ("bits", "int")]),
    ("dsp_inversion_control_inputs", [("port_type", "int"), ("bit", "int"), ("key", "name")]),
    ("dsp_clock_input_sources", [("port_type", "int"), ("bit", "int"), ("key", "name")]),
    ("dsp_sign_keys", [("key", "name"), ("group0", "int"), ("group1", "int")]),
    ("dsp_cascade_keys", [("key", "name"), ("group0", "int"), ("group1", "int")]),
    ("dsp_coefficient_parameters", [("field", "index"), ("first_set", "int"), ("second_set", "int")]),
    ("dsp_control_input_map", [("port_type", "int"), ("bit", "int"), ("ip_bus", "int")]),
    ("dsp_result_routing", [("port_type", "int"), ("low", "int"), ("high", "int"), ("routing_output", "flag")]),
    ("dsp_default_keys", [("key", "name")]),
]

NAME_RE = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


class TableError(Exception):
    pass


def integer(path, line, text, low=None, high=None):
    try:
        value = int(text, 10)
    except ValueError:
        raise TableError("%s:%d: %r is not an integer" % (path, line, text))
    if high is None:
        if low is not None and value < low:
            raise TableError("%s:%d: %d lies below %d" % (path, line, value, low))
    elif (low is not None and value < low) or value > high:
        raise TableError("%s:%d: %d lies outside %d to %d" % (path, line, value, low, high))
    return value


def read_rows(data_dir, name, header):
    path = os.path.join(data_dir, name + ".tsv")
    out = []
    try:
        for line, cells in genlib.read_tsv(path, header=header, columns=len(header), carriage_return="row"):
            out.append((path, line, cells))
    except genlib.TsvError as e:
        if e.kind == "header":
            raise TableError("%s:1: the header line is not %s" % (path, "\t".join(header)))
        if e.kind == "columns":
            raise TableError("%s:%d: %d cells, not %d" % (path, e.line, e.got, e.expected))
        if e.kind == "empty":
            raise TableError("%s:1: the file is empty" % path)
        raise TableError("%s:%d: %s" % (path, e.line, e.kind))
    except OSError as e:
        raise TableError("%s: cannot be read: %s" % (path, e.strerror))
    if not out:
        raise TableError("%s:2: the table has no rows" % path)
    return out


def row_text(header, path, line, cells):
    values = []
    if header is OP_STYLE:
        values = [str(integer(path, line, cells[0], 0, 1)), str(integer(path, line, cells[1], 0, 1))]
        values += [str(integer(path, line, c, 0)) for c in cells[2:]]
        if int(cells[3]) > int(cells[4]) or int(cells[6]) > int(cells[7]):
            raise TableError("%s:%d: a bit range whose low bit lies above its high bit" % (path, line))
    elif header is LOGICAL_TO_IP:
        values = [str(integer(path, line, c, 0)) for c in cells]
        if int(cells[1]) > int(cells[2]) or int(cells[4]) > int(cells[5]):
            raise TableError("%s:%d: a bit range whose low bit lies above its high bit" % (path, line))
        if int(cells[2]) - int(cells[1]) != int(cells[5]) - int(cells[4]):
            raise TableError("%s:%d: the logical and IP bit ranges differ in width" % (path, line))
    elif header is IP_TO_ROUTING:
        ip_port = integer(path, line, cells[0], 0, 18)
        low = integer(path, line, cells[1], 0)
        high = integer(path, line, cells[2], 0)
        if low > high:
            raise TableError("%s:%d: a bit range whose low bit lies above its high bit" % (path, line))
        if not NAME_RE.match(cells[3]):
            raise TableError("%s:%d: %r is no routing resource name" % (path, line, cells[3]))
        values = [str(ip_port), str(low), str(high), genlib.c_string(cells[3]),
                  str(integer(path, line, cells[4], 0)), str(integer(path, line, cells[5], 0, 1)),
                  str(integer(path, line, cells[6], 0))]
    else:
        values = [cells[0], genlib.c_string(cells[1])]
    return "{" + ", ".join(values) + "}"


def generate(data_dir):
    counts = []
    definitions = []
    for name, header, row_type, owner in TABLES:
        rows = read_rows(data_dir, name, header)
        texts = []
        for i, (path, line, cells) in enumerate(rows):
            if header is NAMES:
                if integer(path, line, cells[0]) != i:
                    raise TableError("%s:%d: row %d holds the value %s, not %d" % (path, line, i, cells[0], i))
                if not NAME_RE.match(cells[1]):
                    raise TableError("%s:%d: %r is no name" % (path, line, cells[1]))
            texts.append("    " + row_text(header, path, line, cells) + ",")
        count_name = "U2B2_DSP_ROWS_" + name.upper()
        counts.append("constexpr unsigned %s = %d;" % (count_name, len(rows)))
        owner_prefix = "U2B2_XJ_DSP_PORTMAP_UTIL::" if owner == "util" else ""
        table = name if owner == "util" else name.upper()
        definitions.append("const %s %s%s[%s] = {" % (row_type, owner_prefix, table, count_name))
        definitions.extend(texts)
        definitions.append("};")
    structs = []
    for name, columns in GENERIC:
        header_names = [c for c, _ in columns]
        rows = read_rows(data_dir, name, header_names)
        count_name = "U2B2_DSP_ROWS_" + name.upper()
        row_type = "U2B2_%s_ROW" % name.upper()
        counts.append("constexpr unsigned %s = %d;" % (count_name, len(rows)))
        members = " ".join("%s %s;" % ("const char*" if t == "name" else "int", c) for c, t in columns)
        structs.append("struct %s { %s };" % (row_type, members))
        structs.append("VX_EXPORT extern const %s %s[%s];" % (row_type, name.upper(), count_name))
        definitions.append("const %s %s[%s] = {" % (row_type, name.upper(), count_name))
        for number, (path, line, cells) in enumerate(rows):
            values = []
            for (column, kind), cell in zip(columns, cells):
                if kind == "index":
                    if integer(path, line, cell) != number:
                        raise TableError("%s:%d: row %d holds the %s %s, not %d" % (path, line, number, column, cell,
                                                                                   number))
                    values.append(cell)
                elif kind == "name":
                    if not NAME_RE.match(cell):
                        raise TableError("%s:%d: %r is no name" % (path, line, cell))
                    values.append(genlib.c_string(cell))
                elif kind == "flag":
                    values.append(str(integer(path, line, cell, 0, 1)))
                else:
                    values.append(str(integer(path, line, cell, 0)))
            definitions.append("    {" + ", ".join(values) + "},")
        definitions.append("};")
    banner = "// Generated by tools/u2b2/gen_dsp_tables.py from h/data/u2b2; do not edit."
    header = [banner, "#pragma once", "", '#include "vx_export.h"', ""] + counts + [""] + structs
    rows = [banner] + definitions
    return "\n".join(header) + "\n", "\n".join(rows) + "\n"


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: gen_dsp_tables.py DATA_DIR OUT_DIR\n")
        return 2
    try:
        header, rows = generate(argv[1])
    except TableError as e:
        sys.stderr.write("gen_dsp_tables.py: %s\n" % e)
        return 1
    os.makedirs(argv[2], exist_ok=True)
    genlib.write_if_changed(os.path.join(argv[2], "u2b2_dsp_tables_auto.h"), header)
    genlib.write_if_changed(os.path.join(argv[2], "u2b2_dsp_table_rows_auto.inc"), rows)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
