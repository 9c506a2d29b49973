#!/usr/bin/env python3
"""Writes the delay builder's per-family element-type lists.

usage: gen_builder_type_lists.py LISTS_TSV ROWS_TSV ELEMENT_TSV SWITCH_TSV OUT_HEADER [EXPERIMENTS_TSV]
Reads builder_type_lists.tsv (list, families, type, other) and writes one
row per line, grouped by list and in file order within a list, with the
index where each list begins: the list, the family scope ("*": every family;
"base N ...": those base families; "internal N ...": those internal
families, as a 64-bit mask), the type and the other type of a pair (0 for
"-"). The family sets (lab_line_check, back_edge_check,
dead_node_elimination) name a scope only, type and other "-". Types are
debug names of dev_element_enum.tsv; the lists of routing
switch types name values of dev_routing_switch_enum.tsv instead.
Reads element_rows.tsv (families, type, fanin, fanout, method, rank, length,
require, when) as well and writes the element-table rows in file order; a
type "@periphery" or "@interface" stands for the rows the builder derives
there, a fanin "@clock_fanin" for the list clock_fanin's choice, a length is
a number, "span+N" or "max", require "F" or "-", when "-", TYPE (the row
needs that type present) or !TYPE (absent).
Reads characteristic_experiments.tsv (name, mirror, steps, offset_x,
offset_y, checks) when given: steps are element names, "LONG_H" or
"LONG_V", "[...]" marked, "{W}" a long-wire step; "mirror" rows take "-"
steps; an offset is N, or [-][k]LH / LV [+-N]; checks "both" or "offset".
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from genlib import read_tsv, write_if_changed  # noqa: E402

# The lists the builder reads, in the order of their enumeration.
LISTS = ["core", "core_block", "interface_plain", "interface_rbi", "fixed_periphery", "fixed_core",
         "fixed_interface", "excluded", "excluded_by_key41", "kept_only", "no_start", "ignored_connection",
         "fixed_fanout", "fixed_fanin", "forbidden_driver", "route_source", "route_sink", "conn_both",
         "conn_physical", "lab_line_check", "back_edge_check", "dead_node_elimination", "conn_families",
         "clock_connections", "chip_core_connections", "good_source_threshold", "clock_fanin", "element_row_families"]
# Lists whose types are routing switch types.
SWITCH_LISTS = {"forbidden_driver"}
# Lists of type pairs (the other column names a type).
PAIR_LISTS = {"ignored_connection", "fixed_fanout", "fixed_fanin", "conn_both", "conn_physical"}
# Lists whose second type is optional (a forbidden switch type's exception source).
OPTIONAL_PAIR_LISTS = {"forbidden_driver", "clock_fanin"}
# Family sets: the families alone count, the type is "-".
FAMILY_LISTS = {"lab_line_check", "back_edge_check", "dead_node_elimination", "conn_families", "clock_connections",
                "chip_core_connections", "element_row_families"}
# Lists of a number by family: the type is "-", the other column a count.
VALUE_LISTS = {"good_source_threshold"}
METHODS = {"const": 0, "id": 1, "rc": 2}
PLACEHOLDERS = {"@periphery": -1, "@interface": -2}
# The fanin column's stand-in for the first applying row of the list clock_fanin.
FANIN_PLACEHOLDERS = {"@clock_fanin": -1}
SCOPES = {"*": 0, "base": 1, "internal": 2, "not_base": 3, "not_internal": 4}


def read_enum(path, header):
    values = {}
    for _, cells in read_tsv(path, header=header, columns=len(header)):
        values[cells[1]] = int(cells[0])
    return values


def parse_scope(where, families):
    words = families.split()
    if not words or words[0] not in SCOPES or (words[0] == "*") != (len(words) == 1):
        sys.exit("%s: families are '*' or a scope (base, internal, not_base, not_internal) and numbers, not %r"
                 % (where, families))
    mask = 0
    for w in words[1:]:
        if not re.match(r"^[0-9]+$", w) or int(w) > 63:
            sys.exit("%s: family %r is not a number from 0 to 63" % (where, w))
        mask |= 1 << int(w)
    return SCOPES[words[0]], mask


def element_rows(rows_path, elements):
    out = ["", "// One row of the element table: length kind 0 a number, 1 the block span plus it, 2 the",
           "// type's longest element; type -1 / -2 / -3: the periphery, interface and clock rows.",
           "struct DYGR_ELEMENT_ROW {", "    int scope;", "    uint64_t families;", "    int type;",
           "    int fanin;", "    int fanout;", "    int method;", "    int rank;", "    int length_kind;",
           "    int length;", "    bool require;", "    int when_type;", "    bool when_present;", "};", "",
           "static const DYGR_ELEMENT_ROW DYGR_ELEMENT_ROWS[] = {"]
    count = 0
    header = ["families", "type", "fanin", "fanout", "method", "rank", "length", "require", "when"]
    for lineno, cells in read_tsv(rows_path, header=header, columns=9, skip_blank=True):
        where = "%s:%d" % (rows_path, lineno)
        families, type_name, fanin, fanout, method, rank, length, require, when = cells
        scope, mask = parse_scope(where, families)
        if type_name not in elements and type_name not in PLACEHOLDERS:
            sys.exit("%s: unknown element type %r" % (where, type_name))
        for name in (fanin, fanout):
            if name != "-" and name not in elements and not (name == fanin and name in FANIN_PLACEHOLDERS):
                sys.exit("%s: unknown element type %r" % (where, name))
        if method not in METHODS:
            sys.exit("%s: method is const, id or rc, not %r" % (where, method))
        if rank not in ("0", "1", "2"):
            sys.exit("%s: rank is 0, 1 or 2, not %r" % (where, rank))
        m = re.match(r"^(span\+)?([0-9]+)$", length)
        if length == "max":
            kind, value = 2, 0
        elif m:
            kind, value = (1 if m.group(1) else 0), int(m.group(2))
        else:
            sys.exit("%s: length is a number, span+N or max, not %r" % (where, length))
        if require not in ("F", "-"):
            sys.exit("%s: require is F or -, not %r" % (where, require))
        when_name = when[1:] if when.startswith("!") else when
        if when != "-" and when_name not in elements:
            sys.exit("%s: when is -, an element type or !type, not %r" % (where, when))
        out.append("    {%d, 0x%xull, %d, %d, %d, %d, %s, %d, %d, %s, %d, %s},  // %s" %
                   (scope, mask, PLACEHOLDERS.get(type_name, elements.get(type_name, 0)),
                    FANIN_PLACEHOLDERS.get(fanin, elements.get(fanin, 0)), elements.get(fanout, 0), METHODS[method],
                    rank, kind, value, "true" if require == "F" else "false", elements.get(when_name, 0),
                    "false" if when.startswith("!") else "true", type_name))
        count += 1
    if not count:
        sys.exit("%s: no rows" % rows_path)
    out += ["};", "static const int DYGR_NUM_ELEMENT_ROWS = %d;" % count]
    return out


LONG_WIRES = {"LONG_H": -1, "LONG_V": -2}
OFFSET = re.compile(r"^(-?)(\d*)(LH|LV)([+-]\d+)?$")


def parse_offset(where, text):
    """(coefficient of LH, of LV, constant) of an offset expression."""
    if re.match(r"^-?\d+$", text):
        return 0, 0, int(text)
    m = OFFSET.match(text)
    if not m:
        sys.exit("%s: offset is N or [-][k]LH|LV[+-N], not %r" % (where, text))
    k = (int(m.group(2)) if m.group(2) else 1) * (-1 if m.group(1) else 1)
    c = int(m.group(4)) if m.group(4) else 0
    return (k, 0, c) if m.group(3) == "LH" else (0, k, c)


def experiments(path, elements):
    header = ["name", "mirror", "steps", "offset_x", "offset_y", "checks"]
    steps_out, rows_out = [], []
    previous = False
    for lineno, cells in read_tsv(path, header=header, columns=6, skip_blank=True):
        where = "%s:%d" % (path, lineno)
        name, mirror, steps, ox, oy, checks = cells
        if mirror not in ("mirror", "-"):
            sys.exit("%s: mirror is mirror or -, not %r" % (where, mirror))
        if checks not in ("both", "offset"):
            sys.exit("%s: checks are both or offset, not %r" % (where, checks))
        first = len(steps_out)
        if mirror == "mirror":
            if steps != "-" or not previous:
                sys.exit("%s: a mirror row follows a row and takes no steps" % where)
        else:
            marks = 0
            for token in steps.split():
                mark = token.startswith("[") and token.endswith("]")
                body = token[1:-1] if mark else token
                wire = body.startswith("{W}")
                body = body[3:] if wire else body
                marks += mark
                if body in LONG_WIRES:
                    value = LONG_WIRES[body]
                elif body in elements and not wire:
                    value = elements[body]
                else:
                    sys.exit("%s: unknown step %r" % (where, token))
                steps_out.append("    {%d, %s, %s},  // %s" % (value, "true" if mark else "false",
                                                               "true" if wire else "false", token))
            if marks != 2:
                sys.exit("%s: a row marks two steps" % where)
        previous = True
        x, y = parse_offset(where, ox), parse_offset(where, oy)
        rows_out.append('    {"%s", %s, %d, %d, %d, %d, %d, %d, %d, %d, %s},' %
                        (name, "true" if mirror == "mirror" else "false", first, len(steps_out) - first,
                         x[0], x[1], x[2], y[0], y[1], y[2], "true" if checks == "both" else "false"))
    if not rows_out:
        sys.exit("%s: no rows" % path)
    return (["", "// A step of a characteristic experiment: an element type (-1 the long horizontal",
             "// wire, -2 the long vertical one), marked, added as a long-wire step.",
             "struct DYGR_EXPERIMENT_STEP {", "    int type;", "    bool mark;", "    bool wire;", "};",
             "static const DYGR_EXPERIMENT_STEP DYGR_EXPERIMENT_STEPS[] = {"] + steps_out +
            ["};", "", "// A row: name, mirror of the row before, its steps, the offset as LH, LV and constant",
             "// terms per axis, the LAB check at the end (the offset check is always on).",
             "struct DYGR_EXPERIMENT_ROW {", "    const char* name;", "    bool mirror;", "    int first_step;",
             "    int num_steps;", "    int x_lh, x_lv, x_c, y_lh, y_lv, y_c;", "    bool check_lab_at_end;", "};",
             "static const DYGR_EXPERIMENT_ROW DYGR_EXPERIMENT_ROWS[] = {"] + rows_out +
            ["};", "static const int DYGR_NUM_EXPERIMENT_ROWS = %d;" % len(rows_out)])


def main():
    lists_path, rows_path, element_path, switch_path, out_path = sys.argv[1:6]
    experiments_path = sys.argv[6] if len(sys.argv) > 6 else None
    elements = read_enum(element_path, ["value", "debug"])
    switches = read_enum(switch_path, ["value", "debug_string", "user_string"])
    out = ["// Generated by tools/dygr/gen_builder_type_lists.py from h/data/dygr/builder_type_lists.tsv; do not edit.",
           "#pragma once", "", "#include <cstdint>", "",
           "enum DYGR_TYPE_LIST {"]
    out += ["    DYGR_TYPE_LIST_%s = %d," % (name.upper(), i) for i, name in enumerate(LISTS)]
    out += ["};", "",
            "struct DYGR_TYPE_LIST_ROW {", "    int list;",
            "    int scope;  // 0 every family, 1 / 2 these base / internal families, 3 / 4 all other base / internal",
            "    uint64_t families;", "    int type;", "    int other;", "};", "",
            "static const DYGR_TYPE_LIST_ROW DYGR_TYPE_LIST_ROWS[] = {"]
    rows = []
    for lineno, cells in read_tsv(lists_path, header=["list", "families", "type", "other"], columns=4,
                                  skip_blank=True):
        name, families, type_name, other = cells
        where = "%s:%d" % (lists_path, lineno)
        if name not in LISTS:
            sys.exit("%s: unknown list %r" % (where, name))
        scope, mask = parse_scope(where, families)
        table = switches if name in SWITCH_LISTS else elements
        kind = "routing switch" if name in SWITCH_LISTS else "element"
        if name in FAMILY_LISTS:
            if type_name != "-" or other != "-" or scope == 0:
                sys.exit("%s: list %s names families only (a scope, type and other '-')" % (where, name))
        elif name in VALUE_LISTS:
            if type_name != "-" or not re.match(r"^[0-9]+$", other):
                sys.exit("%s: list %s names a count by family (type '-', other a number), not %r %r"
                         % (where, name, type_name, other))
            rows.append((LISTS.index(name), "    {DYGR_TYPE_LIST_%s, %d, 0x%xull, 0, %d},  // count"
                         % (name.upper(), scope, mask, int(other))))
            continue
        elif type_name not in table:
            sys.exit("%s: unknown %s type %r" % (where, kind, type_name))
        if name not in OPTIONAL_PAIR_LISTS and (other != "-") != (name in PAIR_LISTS):
            sys.exit("%s: list %s %s" % (where, name, "needs a second type" if name in PAIR_LISTS
                                         else "takes no second type"))
        if other != "-" and other not in elements:
            sys.exit("%s: unknown element type %r" % (where, other))
        rows.append((LISTS.index(name), "    {DYGR_TYPE_LIST_%s, %d, 0x%xull, %d, %d},  // %s %s" %
                     (name.upper(), scope, mask, table.get(type_name, 0), elements.get(other, 0), type_name,
                      "" if other == "-" else other)))
    if not rows:
        sys.exit("%s: no rows" % lists_path)
    # The rows by list, each list's rows in file order, and where each list begins.
    rows.sort(key=lambda r: r[0])
    out += [text for _, text in rows]
    begin = [sum(1 for r in rows if r[0] < i) for i in range(len(LISTS) + 1)]
    out += ["};", "static const int DYGR_NUM_TYPE_LIST_ROWS = %d;" % len(rows), "",
            "// The rows of list L are DYGR_TYPE_LIST_ROWS[DYGR_TYPE_LIST_BEGIN[L] .. DYGR_TYPE_LIST_BEGIN[L + 1]).",
            "static const int DYGR_TYPE_LIST_BEGIN[] = {%s};" % ", ".join(str(b) for b in begin)]
    out += element_rows(rows_path, elements)
    if experiments_path:
        out += experiments(experiments_path, elements)
    out += [""]
    write_if_changed(out_path, "\n".join(l.rstrip() for l in out))


if __name__ == "__main__":
    main()
