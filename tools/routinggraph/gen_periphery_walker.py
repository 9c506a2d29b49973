#!/usr/bin/env python3
"""Writes the block walker's tables of the periphery blocks of the synthetic
routing graph.

usage: gen_periphery_walker.py REGISTRY_DIR OUT_DIR
Reads routinggraph/periphery_walker_ports.tsv (element, kind, block, z, index,
direction, port, icd_direction, icd_port, atom_port), checks every element
type against dev_element_enum.tsv and every atom port type against the
port-type tables of portstrings, and writes dygr_periphery_walker_auto.h.
A row that breaks the table is refused with "file:line: cause".
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from genlib import TsvError, c_string, read_tsv, write_if_changed  # noqa: E402

COLUMNS = ["element", "kind", "block", "z", "index", "direction", "port", "icd_direction", "icd_port", "atom_port"]
DIRECTIONS = ("INPUT", "OUTPUT", "BIDIR")
PORT_NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(\[[0-9]+\])?$")


def names(path, name_column):
    rows = read_tsv(path, header=True)
    _, header = next(rows)
    index = header.index(name_column)
    return {cells[index]: int(cells[0]) for _, cells in rows}


def number(text, low, high):
    return text.isdigit() and low <= int(text) <= high


def read_rows(path, elements, inputs, outputs):
    """The sub-block rows and port rows, each with its line; exits on a broken row."""
    subs, ports = [], []
    sub_names, sub_places, indexes, icd_ports, atom_ports = set(), set(), set(), set(), set()

    def fail(lineno, cause):
        sys.exit("%s:%d: %s" % (path, lineno, cause))

    try:
        for lineno, cells in read_tsv(path, header=COLUMNS, columns=len(COLUMNS), skip_blank=True):
            element, kind, block, z, index, direction, port, icd_direction, icd_port, atom_port = cells
            if element not in elements:
                fail(lineno, "unknown element %r" % element)
            if kind == "sub":
                if not re.match(r"^[A-Za-z0-9_]+$", block):
                    fail(lineno, "sub-block name %r is not alphanumeric" % block)
                if not number(z, 1, 32767):
                    fail(lineno, "sub-block z %r is not 1 to 32767" % z)
                if (element, block) in sub_names or (element, int(z)) in sub_places:
                    fail(lineno, "sub-block %r or its z is given twice" % block)
                if [index, direction, port, icd_direction, icd_port, atom_port] != ["-"] * 6:
                    fail(lineno, "a sub-block row gives only its name and z")
                sub_names.add((element, block))
                sub_places.add((element, int(z)))
                subs.append((element, block, int(z)))
                continue
            if kind != "port":
                fail(lineno, "kind %r is neither sub nor port" % kind)
            if block != "-" and (element, block) not in sub_names:
                fail(lineno, "sub-block %r is not defined above" % block)
            if z != "-":
                fail(lineno, "a port row has no z")
            if not number(index, 0, 65535) or (element, int(index)) in indexes:
                fail(lineno, "index %r is no new routing-element index" % index)
            indexes.add((element, int(index)))
            if direction not in DIRECTIONS or not PORT_NAME.match(port):
                fail(lineno, "expected a direction (%s) and a port name" % ", ".join(DIRECTIONS))
            if (icd_direction == "-") != (icd_port == "-"):
                fail(lineno, "an interface port gives both its direction and name")
            if icd_direction != "-":
                if icd_direction not in DIRECTIONS or not PORT_NAME.match(icd_port) or block != "-":
                    fail(lineno, "an interface port is a port of the block itself with a direction and name")
                if (element, icd_direction, icd_port) in icd_ports:
                    fail(lineno, "interface port %s %s is given twice" % (icd_direction, icd_port))
                icd_ports.add((element, icd_direction, icd_port))
            atom = (0, 0, 0)
            if atom_port != "-":
                parts = atom_port.split(":")
                table = {"in": inputs, "out": outputs}.get(parts[0]) if len(parts) == 3 else None
                if table is None or parts[1] not in table or not number(parts[2], 0, 32767):
                    fail(lineno, "atom port %r is not in:<input type>:<index> or out:<output type>:<index>"
                         % atom_port)
                if (element, parts[0], parts[1], parts[2]) in atom_ports:
                    fail(lineno, "atom port %r is given twice" % atom_port)
                atom_ports.add((element, parts[0], parts[1], parts[2]))
                atom = (1 if parts[0] == "in" else 2, table[parts[1]], int(parts[2]))
            ports.append((element, block, int(index), direction, port, icd_direction, icd_port, atom))
    except TsvError as e:
        sys.exit("%s:%d: malformed table (%s)" % (e.path, e.line, e.kind))
    return subs, ports


def main():
    registry, out_dir = sys.argv[1], sys.argv[2]
    elements = names(os.path.join(registry, "dev_element_enum.tsv"), "debug")
    inputs = names(os.path.join(registry, "portstrings", "db_input_port_type.tsv"), "debug_string")
    outputs = names(os.path.join(registry, "portstrings", "db_output_port_type.tsv"), "debug_string")
    path = os.path.join(registry, "routinggraph", "periphery_walker_ports.tsv")
    subs, ports = read_rows(path, elements, inputs, outputs)
    out = ["// Generated by tools/routinggraph/gen_periphery_walker.py from h/data/routinggraph; do not edit.",
           "#pragma once", "",
           "// A sub-block of a periphery block: its element type's block, its",
           "// instance name and its z (at the block's x and y).",
           "struct DYGR_PERIPHERY_SUB_ROW {", "    int element;", "    const char* name;", "    int z;", "};", "",
           "// A routing element of a periphery block: element `index` of the block's",
           "// element type, in the block (sub null) or a sub-block; its block",
           "// identifier; its interface port (icd_direction null: none); the atom",
           "// port it is (atom_kind 0 none, 1 an input, 2 an output).",
           "struct DYGR_PERIPHERY_PORT_ROW {", "    int element;", "    const char* sub;", "    int index;",
           "    const char* direction;", "    const char* port;", "    const char* icd_direction;",
           "    const char* icd_port;", "    int atom_kind;", "    int atom_type;", "    int atom_index;", "};", "",
           "static const DYGR_PERIPHERY_SUB_ROW DYGR_PERIPHERY_SUBS[] = {"]
    for element, name, z in subs:
        out.append("    {%d, %s, %d}," % (elements[element], c_string(name), z))
    out += ["};", "", "static const DYGR_PERIPHERY_PORT_ROW DYGR_PERIPHERY_PORTS[] = {"]
    for element, block, index, direction, port, icd_direction, icd_port, atom in ports:
        out.append("    {%d, %s, %d, %s, %s, %s, %s, %d, %d, %d}," % (
            elements[element], "nullptr" if block == "-" else c_string(block), index, c_string(direction),
            c_string(port), "nullptr" if icd_direction == "-" else c_string(icd_direction),
            "nullptr" if icd_port == "-" else c_string(icd_port), atom[0], atom[1], atom[2]))
    out += ["};", ""]
    os.makedirs(out_dir, exist_ok=True)
    write_if_changed(os.path.join(out_dir, "dygr_periphery_walker_auto.h"), "\n".join(out))


if __name__ == "__main__":
    main()
