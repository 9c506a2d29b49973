#!/usr/bin/env python3
"""Writes the port-type tables of the portstrings stand-in.

usage: gen_port_types.py REGISTRY_DIR OUT_DIR
Reads db_input_port_type.tsv and db_output_port_type.tsv (value, debug_string,
user_string; values from 0 without gaps), db_input_port_type_sparse.tsv and
db_output_port_type_sparse.tsv (the same columns; rising values above the
dense tables, below the limits), cdb_wysiwyg_type.tsv (sparse atom types: value, debug_string) and
port_type_limits.tsv (the "none" value of each enumeration) and
port_type_constants.tsv (the port types whose constant has a fixed spelling
instead of <prefix>_<name>) and writes the
three enumerations (dbs_port_types_auto.h) and their name tables
(dbs_port_types_auto.cpp).
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from genlib import c_string, read_tsv, write_if_changed  # noqa: E402

TABLES = [("DB_INPUT_PORT_TYPE", "DB_INPUT", "db_input_port_type.tsv"),
          ("DB_OUTPUT_PORT_TYPE", "DB_OUTPUT", "db_output_port_type.tsv")]


def load_high(path, first, limit, taken):
    """[(value, name)] of a sparse table: values rising from `first`, below
    `limit`, names upper-case identifiers that no other type has."""
    rows = read_tsv(path, header=True, skip_blank=True, skip_comments=True)
    _, header = next(rows)
    if header != ["value", "debug_string", "user_string"]:
        sys.exit("%s: unexpected header %r" % (path, header))
    out = []
    for lineno, cells in rows:
        if len(cells) != 3 or not re.match(r"^[0-9]+$", cells[0]):
            sys.exit("%s:%d: a row is a value, a name and a user string" % (path, lineno))
        value = int(cells[0])
        low = out[-1][0] + 1 if out else first
        if not low <= value < limit:
            sys.exit("%s:%d: values must rise from %d and stay below %d" % (path, lineno, low, limit))
        if not re.match(r"^[A-Z][A-Z0-9_]*$", cells[1]) or cells[1] in taken:
            sys.exit("%s:%d: the name must be a new upper-case identifier" % (path, lineno))
        taken.add(cells[1])
        out.append((value, cells[1]))
    return out


def load(path):
    rows = read_tsv(path, header=True, skip_blank=True, skip_comments=True)
    _, header = next(rows)
    if header != ["value", "debug_string", "user_string"]:
        sys.exit("%s: unexpected header %r" % (path, header))
    names = []
    for lineno, cells in rows:
        if int(cells[0]) != len(names) or not re.match(r"^[A-Z][A-Z0-9_]*$", cells[1]):
            sys.exit("%s:%d: values must run from 0 and names be upper-case identifiers" % (path, lineno))
        names.append(cells[1])
    return names


def load_constants(path, tables):
    """{enumeration: {value: constant}} of the fixed constant spellings."""
    rows = read_tsv(path, header=True, skip_blank=True, skip_comments=True)
    _, header = next(rows)
    if header != ["enumeration", "value", "constant"]:
        sys.exit("%s: unexpected header %r" % (path, header))
    out = {enum: {} for enum in tables}
    seen = set()
    for lineno, (enum, value, constant) in rows:
        if enum not in out or not re.match(r"^DB_[A-Z0-9_]+$", constant) or constant in seen:
            sys.exit("%s:%d: unknown enumeration or bad or repeated constant" % (path, lineno))
        if int(value) in out[enum]:
            sys.exit("%s:%d: value %s has two constants" % (path, lineno, value))
        seen.add(constant)
        out[enum][int(value)] = constant
    return out


def enumerators(registry):
    """{enumeration: [constant of each value]}: <prefix>_<name>, or the
    fixed spelling of port_type_constants.tsv, one name per value."""
    fixed = load_constants(os.path.join(registry, "port_type_constants.tsv"), [t[0] for t in TABLES])
    out = {}
    for enum, prefix, fname in TABLES:
        names = load(os.path.join(registry, fname))
        for value in fixed[enum]:
            if value >= len(names):
                sys.exit("port_type_constants.tsv: %s has no value %d" % (enum, value))
        out[enum] = [fixed[enum].get(i, "%s_%s" % (prefix, n)) for i, n in enumerate(names)]
        if len(set(out[enum])) != len(names):
            sys.exit("port_type_constants.tsv: a constant of %s repeats another" % enum)
    return out


def load_limits(path):
    rows = read_tsv(path, header=True, skip_blank=True, skip_comments=True)
    _, header = next(rows)
    if header != ["enumeration", "name", "value"]:
        sys.exit("%s: unexpected header %r" % (path, header))
    return {cells[0]: (cells[1], int(cells[2])) for _, cells in rows}


def load_sparse(path, limit):
    rows = read_tsv(path, header=True, skip_blank=True, skip_comments=True)
    _, header = next(rows)
    if header != ["value", "debug_string"]:
        sys.exit("%s: unexpected header %r" % (path, header))
    out = []
    for lineno, cells in rows:
        value = int(cells[0])
        if not 0 <= value < limit or (out and value <= out[-1][0]) or not re.match(r"^[A-Z][A-Z0-9_]*$", cells[1]):
            sys.exit("%s:%d: values must rise below %d and names be upper-case identifiers" % (path, lineno, limit))
        out.append((value, cells[1]))
    return out


def main():
    registry, out_dir = sys.argv[1], sys.argv[2]
    head = "// Generated by tools/portstrings/gen_port_types.py from h/data/portstrings; do not edit."
    header = [head, "#pragma once", "", "struct DBS_PORT_TYPE_NAME { int value; const char* name; };", ""]
    source = [head, '#include "dbs_port_types_auto.h"', ""]
    limits = load_limits(os.path.join(registry, "port_type_limits.tsv"))
    constants = enumerators(registry)
    for enum, prefix, fname in TABLES:
        names = load(os.path.join(registry, fname))
        max_name, max_value = limits[enum]
        if len(names) > max_value:
            sys.exit("%s: more types than its limit %d" % (fname, max_value))
        header.append("enum %s : int {" % enum)
        header.append("    %s_ILLEGAL_TYPE = -1," % prefix)
        for i, constant in enumerate(constants[enum]):
            header.append("    %s = %d," % (constant, i))
        high = load_high(os.path.join(registry, fname.replace(".tsv", "_sparse.tsv")), len(names), max_value,
                         set(names) | set(constants[enum]))
        for value, n in high:
            header.append("    %s_%s = %d," % (prefix, n, value))
        header.append("    %s_TYPE_COUNT = %d," % (prefix, len(names)))
        header.append("    %s = %d" % (max_name, max_value))
        header.append("};")
        header.append("extern const char* const k_%s_type_names[%d];" % (prefix.lower(), len(names)))
        header.append("// The types above the dense table, in rising order of value.")
        header.append("extern const DBS_PORT_TYPE_NAME k_%s_sparse_names[%d];" % (prefix.lower(), max(len(high), 1)))
        header.append("constexpr int k_%s_sparse_count = %d;" % (prefix.lower(), len(high)))
        header.append("")
        source.append("const char* const k_%s_type_names[%d] = {" % (prefix.lower(), len(names)))
        for n in names:
            source.append("    %s," % c_string(n))
        source.append("};")
        source.append("const DBS_PORT_TYPE_NAME k_%s_sparse_names[%d] = {" % (prefix.lower(), max(len(high), 1)))
        for value, n in high:
            source.append("    {%d, %s}," % (value, c_string(n)))
        if not high:
            source.append("    {-1, \"\"},  // none: the array keeps one element")
        source.append("};")
        source.append("")
    max_name, max_value = limits["CDB_WYSIWYG_TYPE"]
    atoms = load_sparse(os.path.join(registry, "cdb_wysiwyg_type.tsv"), max_value)
    header.append("enum CDB_WYSIWYG_TYPE : int {")
    for value, n in atoms:
        header.append("    CDB_WYS_%s = %d," % (n, value))
    header.append("    %s = %d" % (max_name, max_value))
    header.append("};")
    header.append("struct DBS_WYSIWYG_NAME { int value; const char* name; };")
    header.append("// The atom types in rising order of value.")
    header.append("extern const DBS_WYSIWYG_NAME k_cdb_wysiwyg_names[%d];" % len(atoms))
    header.append("constexpr int k_cdb_wysiwyg_count = %d;" % len(atoms))
    header.append("")
    source.append("const DBS_WYSIWYG_NAME k_cdb_wysiwyg_names[%d] = {" % len(atoms))
    for value, n in atoms:
        source.append("    {%d, %s}," % (value, c_string(n)))
    source.append("};")
    source.append("")
    os.makedirs(out_dir, exist_ok=True)
    write_if_changed(os.path.join(out_dir, "dbs_port_types_auto.h"), "\n".join(header))
    write_if_changed(os.path.join(out_dir, "dbs_port_types_auto.cpp"), "\n".join(source))


if __name__ == "__main__":
    main()
