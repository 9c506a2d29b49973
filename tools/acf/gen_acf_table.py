#!/usr/bin/env python3
"""Checks the assignment-variable registry (h/data/acf) and generates the
catalogue tables of settingstore from it:

    gen_acf_table.py --registry <h/data> --out <directory>

writes acf_table_auto_sys.h (the catalogue's enumerations, row types and
table declarations) and acf_table_auto_sys.cpp (the constant tables and the
indexes the per-line lookups answer from). Every text lives in one character
block and the tables hold offsets into it, so the tables need neither
constructors nor load-time relocations.

A registry that breaks a rule stops the build with
`catalogue registry error: <file>:<line>: <what>` on stderr and exit status 1;
nothing is written then.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import genlib  # noqa: E402

VARIABLES = 1603
VALUES = 464
FAMILY_ANY = 58
FAMILY_NAME_ANY = "ANY"
NULL_TEXT = 0xFFFFFFFF

# Counts the catalogue is built to: a registry that differs is refused.
COUNTS = {
    "user_names": 618,
    "descriptions": 1588,
    "families_named": 807,
    "old_names": 172,
    "obsolete_names": 205,
    "sections": 46,
    "category_sections": 16,
    "file_category_titles": 21,
    "traits": 64,
    "arguments": 11,
    "argument_traits": 7,
    "legal_rows": 1205,
    "legal_debug_rows": 108,
    "enum_variables": 247,
    "captions": 251,
    "caption_variables": 68,
    "gui_pairs": 684,
    "fio_pairs": 77,
    "family_dependent_defaults": 25,
    "skipped_families": 26,
    "file_types": 5,
    "value_keys": 582,
    "user_name_keys": 3295,
    "section_name_keys": 51,
    "section_rows": 48,
    "value_renames": 76,
    "variable_section_rows": 1948,
    "variables_in_several_sections": 342,
    "file_category_rows": 2345,
    "file_category_section_rows": 271,
    "report_window_defaults": 10,
    "family_default_variables": 14,
    "feature_traits": 10,
    "selectors": 12,
    "groups": 12,
    "int_ranges": 83,
    "recommendations": 12,
}
# Sections written with file type and identifier in several file kinds.
FILE_CATEGORY_ANY = 21
NULL_CELL = "\\N"
FILE_CATEGORY_BITS = {"category_traits": 6, "section_types": 16, "arguments": 12}
VALUE_TYPE_COUNTS = {1: 561, 2: 374, 3: 148, 4: 207, 5: 1, 6: 247, 7: 52, 8: 8, 9: 5}
RESOLUTION_COUNTS = {1: 1167, 2: 430, 3: 6}
BITS = {"ase_categories": 45, "traits": 63, "families": 59, "argument_traits": 7}
TCL_SET_FUNCTIONS = {"LOCATION": "set_location_assignment", "HPS_LOCATION": "set_hps_location_assignment",
                     "PARAMETER": "set_parameter"}
IDENT = re.compile(r"^[A-Za-z0-9_]+$")
OBSOLETE_SLOTS = 512


class RegistryError(Exception):
    pass


class Registry:
    def __init__(self, root):
        self.root = root
        self.dir = os.path.join(root, "acf")

    def where(self, name, line):
        return "%s:%d" % (name, line)

    def fail(self, name, line, what):
        raise RegistryError("catalogue registry error: %s: %s" % (self.where(name, line), what))

    def read(self, name, header, directory=None):
        path = os.path.join(directory or self.dir, name)
        if not os.path.exists(path):
            self.fail(name, 0, "file missing")
        rows = []
        try:
            for line, cells in genlib.read_tsv(path, header=header, columns=len(header), newline="",
                                               carriage_return="row"):
                rows.append((line, cells))
        except genlib.TsvError as e:
            if e.kind == "empty":
                self.fail(name, 1, "no header line")
            if e.kind == "header":
                self.fail(name, 1, "header is %s, expected %s" % ("\t".join(e.got), "\t".join(e.expected)))
            if e.kind == "cr":
                self.fail(name, e.line, "carriage return in the line")
            self.fail(name, e.line, "%d cells, expected %d" % (e.got, e.expected))
        except UnicodeDecodeError:
            self.fail(name, 0, "not UTF-8 text")
        return rows

    def table(self, name, header, first, what, expected):
        """A numbered table: read, its values from `first` without gaps, and
        `expected` rows of `what`."""
        rows = self.read(name, header)
        self.numbered(name, rows, first)
        self.count(name, rows[-1][0] if rows else 1, what, len(rows), expected)
        return rows

    def count(self, name, line, what, got, expected):
        if got != expected:
            self.fail(name, line, "%s: %d, expected %d" % (what, got, expected))

    def numbered(self, name, rows, first):
        """The value column (cell 0) runs from `first` without gaps."""
        for i, (line, cells) in enumerate(rows):
            if cells[0] != str(first + i):
                self.fail(name, line, "value %r out of order, expected %d" % (cells[0], first + i))

    def integer(self, name, line, text, what, lo, hi):
        if not re.match(r"^-?[0-9]+$", text) or not lo <= int(text) <= hi:
            self.fail(name, line, "%s %r is not a number from %d to %d" % (what, text, lo, hi))
        return int(text)

    def bits(self, name, line, text, column, may_be_empty):
        if text == "" and may_be_empty:
            return
        if len(text) != BITS[column] or set(text) - {"0", "1"}:
            self.fail(name, line, "%s bit string %r: %d characters of 0 and 1 expected" % (column, text, BITS[column]))


def load(root):
    reg = Registry(root)
    r = {}

    # Families of enumtext, by debug name.
    fam_rows = reg.read("dev_family_enum.tsv", ["value", "debug", "user", "devices_folder", "aliases"], root)
    families = {cells[1]: int(cells[0]) for _, cells in fam_rows}

    def family(name, line, text):
        if text == FAMILY_NAME_ANY:
            return FAMILY_ANY
        if text not in families:
            reg.fail(name, line, "unknown family %r" % text)
        return families[text]

    # Variables and their columns.
    n = "variables.tsv"
    rows = reg.table(n, ["value", "keyword", "user_name", "ui_name", "description", "smart_action", "value_type",
                         "resolution", "ase_categories", "traits", "families", "tcl_set_function"], 1, "variables",
                     VARIABLES)
    seen = {}
    for line, c in rows:
        keyword = c[1]
        if not IDENT.match(keyword) or keyword != keyword.upper():
            reg.fail(n, line, "keyword %r is not an upper-case identifier" % keyword)
        if keyword.upper() in seen:
            reg.fail(n, line, "keyword %s repeats variable %d" % (keyword, seen[keyword.upper()]))
        seen[keyword.upper()] = int(c[0])
        for col, text in (("ase_categories", c[8]), ("traits", c[9]), ("families", c[10])):
            reg.bits(n, line, text, col, col != "traits")
        c[6] = reg.integer(n, line, c[6], "value type", 1, 9)
        c[7] = reg.integer(n, line, c[7], "resolution", 1, 3)
        want = TCL_SET_FUNCTIONS.get(keyword, "")
        if c[11] != want:
            reg.fail(n, line, "set command of %s is %r, expected %r" % (keyword, c[11], want))
    last = rows[-1][0]
    reg.count(n, last, "variables with a user name", sum(1 for _, c in rows if c[2]), COUNTS["user_names"])
    reg.count(n, last, "variables with a description", sum(1 for _, c in rows if c[4]), COUNTS["descriptions"])
    reg.count(n, last, "variables naming their families", sum(1 for _, c in rows if c[10]), COUNTS["families_named"])
    for t, want in VALUE_TYPE_COUNTS.items():
        reg.count(n, last, "variables of value type %d" % t, sum(1 for _, c in rows if c[6] == t), want)
    for t, want in RESOLUTION_COUNTS.items():
        reg.count(n, last, "variables of resolution %d" % t, sum(1 for _, c in rows if c[7] == t), want)
    r["variables"] = [c for _, c in rows]
    varnum = {c[1]: int(c[0]) for _, c in rows}
    var_lines = {c[1]: line for line, c in rows}

    def variable(name, line, text):
        if text not in varnum:
            reg.fail(name, line, "unknown variable %r" % text)
        return varnum[text]

    # Values.
    n = "values.tsv"
    rows = reg.table(n, ["value", "name", "user_string"], 1, "values", VALUES)
    seen = {}
    for line, c in rows:
        if not IDENT.match(c[1]):
            reg.fail(n, line, "value name %r is not an identifier" % c[1])
        if c[1].upper() in seen:
            reg.fail(n, line, "value name %s repeats value %d" % (c[1], seen[c[1].upper()]))
        seen[c[1].upper()] = int(c[0])
        if not c[2]:
            reg.fail(n, line, "empty user string")
    r["values"] = [c for _, c in rows]
    valnum = {c[1]: int(c[0]) for _, c in rows}

    def value(name, line, text):
        if text not in valnum:
            reg.fail(name, line, "unknown value %r" % text)
        return valnum[text]

    # Former and obsolete keywords.
    n = "old_variable_names.tsv"
    rows = reg.read(n, ["old_name", "variable"])
    reg.count(n, rows[-1][0] if rows else 1, "former keywords", len(rows), COUNTS["old_names"])
    r["old_names"] = [(c[0], variable(n, line, c[1])) for line, c in rows]
    for line, c in rows:
        if not c[0]:
            reg.fail(n, line, "empty former keyword")
    n = "obsolete_variable_names.tsv"
    rows = reg.read(n, ["keyword"])
    reg.count(n, rows[-1][0] if rows else 1, "obsolete keywords", len(rows), COUNTS["obsolete_names"])
    seen = set()
    for line, c in rows:
        if not c[0] or c[0].upper() in seen:
            reg.fail(n, line, "obsolete keyword %r empty or listed twice" % c[0])
        seen.add(c[0].upper())
    r["obsolete"] = [c[0] for _, c in rows]

    # Sections, category sections, traits.
    n = "sections.tsv"
    rows = reg.table(n, ["value", "keyword", "user_name", "alternate_name"], 1, "sections", COUNTS["sections"])
    r["sections"] = [c for _, c in rows]
    n = "category_sections.tsv"
    rows = reg.table(n, ["value", "name"], 0, "category sections", COUNTS["category_sections"])
    r["category_sections"] = [c[1] for _, c in rows]
    n = "file_category_titles.tsv"
    rows = reg.table(n, ["value", "name", "title"], 0, "file categories", COUNTS["file_category_titles"])
    r["file_category_titles"] = [c[2] for _, c in rows]
    n = "variable_traits.tsv"
    rows = reg.table(n, ["value", "name"], 0, "traits", COUNTS["traits"])
    r["traits"] = [c[1] for _, c in rows]
    for line, c in rows:
        if not IDENT.match(c[1]):
            reg.fail(n, line, "trait name %r is not an identifier" % c[1])

    # Arguments.
    n = "arguments.tsv"
    rows = reg.table(n, ["value", "name", "option", "description", "ui_name", "value_type", "traits",
                         "every_variable"], 0, "arguments", COUNTS["arguments"])
    for line, c in rows:
        reg.bits(n, line, c[6], "argument_traits", False)
        c[5] = reg.integer(n, line, c[5], "value type", 0, 9)
        c[7] = reg.integer(n, line, c[7], "every-variable flag", 0, 1)
    r["arguments"] = [c for _, c in rows]
    n = "argument_traits.tsv"
    rows = reg.table(n, ["value", "name"], 0, "argument traits", COUNTS["argument_traits"])
    r["argument_traits"] = [c[1] for _, c in rows]

    # Kinds of values, resolutions and old-format files.
    for n, key, counts in (("value_types.tsv", "value_types", VALUE_TYPE_COUNTS),
                           ("resolutions.tsv", "resolutions", RESOLUTION_COUNTS)):
        rows = reg.table(n, ["value", "name", "variables"], 1, "rows", len(counts))
        for line, c in rows:
            reg.count(n, line, "variables of %s" % c[1], reg.integer(n, line, c[2], "count", 0, VARIABLES),
                      counts[int(c[0])])
        r[key] = [c[1] for _, c in rows]
    n = "file_types.tsv"
    rows = reg.table(n, ["value", "name", "extension_type"], 1, "file types", COUNTS["file_types"])
    r["file_types"] = [(c[1], reg.integer(n, line, c[2], "extension type", 0, 1 << 30)) for line, c in rows]

    # Legal values: the rows of one variable adjacent, only enum-typed variables.
    n = "legal_values.tsv"
    rows = reg.read(n, ["variable", "value", "debug", "family"])
    reg.count(n, rows[-1][0] if rows else 1, "legal-value rows", len(rows), COUNTS["legal_rows"])
    legal = []
    closed = set()
    prev = None
    for line, c in rows:
        v = variable(n, line, c[0])
        if v != prev:
            if v in closed:
                reg.fail(n, line, "rows of %s are not adjacent" % c[0])
            if prev is not None:
                closed.add(prev)
            prev = v
        if r["variables"][v - 1][6] != 6:
            reg.fail(n, line, "%s has legal values but value type %d" % (c[0], r["variables"][v - 1][6]))
        legal.append((v, value(n, line, c[1]), reg.integer(n, line, c[2], "debug flag", 0, 1), family(n, line, c[3])))
    last = rows[-1][0]
    reg.count(n, last, "debug rows", sum(x[2] for x in legal), COUNTS["legal_debug_rows"])
    enum_vars = {x[0] for x in legal}
    reg.count(n, last, "variables with legal values", len(enum_vars), COUNTS["enum_variables"])
    r["legal"] = legal

    # Value captions, sorted by variable.
    n = "value_captions.tsv"
    rows = reg.read(n, ["variable", "value", "caption"])
    reg.count(n, rows[-1][0] if rows else 1, "captions", len(rows), COUNTS["captions"])
    caps = []
    for line, c in rows:
        v = variable(n, line, c[0])
        if caps and v < caps[-1][0]:
            reg.fail(n, line, "captions not sorted by variable (%s after %d)" % (c[0], caps[-1][0]))
        if not c[2]:
            reg.fail(n, line, "empty caption")
        caps.append((v, value(n, line, c[1]), c[2]))
    reg.count(n, rows[-1][0], "variables with captions", len({x[0] for x in caps}), COUNTS["caption_variables"])
    r["captions"] = caps

    # User-interface locations.
    n = "gui_locations.tsv"
    rows = reg.read(n, ["variable", "location"])
    reg.count(n, rows[-1][0] if rows else 1, "location pairs", len(rows), COUNTS["gui_pairs"])
    gui = []
    seen = set()
    for line, c in rows:
        v = variable(n, line, c[0])
        if v in seen:
            reg.fail(n, line, "%s has a second location" % c[0])
        seen.add(v)
        gui.append((v, reg.integer(n, line, c[1], "location", 1, 1 << 30)))
    r["gui"] = gui

    # File kinds, small lists.
    n = "fio_file_types.tsv"
    rows = reg.read(n, ["file_type", "variable"])
    reg.count(n, rows[-1][0] if rows else 1, "file-kind pairs", len(rows), COUNTS["fio_pairs"])
    r["fio"] = [(reg.integer(n, line, c[0], "file type", 0, 1 << 30), variable(n, line, c[1])) for line, c in rows]
    n = "migrate_value_from.tsv"
    rows = reg.read(n, ["variable", "from_variable"])
    r["migrate"] = [(variable(n, line, c[0]), variable(n, line, c[1])) for line, c in rows]
    n = "family_dependent_default_variables.tsv"
    rows = reg.read(n, ["variable"])
    reg.count(n, rows[-1][0] if rows else 1, "variables", len(rows), COUNTS["family_dependent_defaults"])
    r["fdd"] = [variable(n, line, c[0]) for line, c in rows]
    n = "defaults_file_skipped_families.tsv"
    rows = reg.read(n, ["family"])
    reg.count(n, rows[-1][0] if rows else 1, "families", len(rows), COUNTS["skipped_families"])
    r["skipped"] = []
    for line, c in rows:
        f = family(n, line, c[0])
        if f == FAMILY_ANY:
            reg.fail(n, line, "the any-family value cannot be skipped")
        r["skipped"].append(f)

    # Key counts of the name maps built over these tables.
    vkeys = set()
    for c in r["values"]:
        vkeys.add(c[1].lower())
    for c in r["values"]:
        if c[2].lower() != c[1].lower():
            vkeys.add(c[2].lower())
    reg.count("values.tsv", VALUES + 1, "value-name keys", len(vkeys), COUNTS["value_keys"])
    ukeys = set()
    for c in r["variables"]:
        if c[2]:
            ukeys.add(c[2].lower())
    for text, _ in r["old_names"]:
        ukeys.add(text.lower())
    for c in r["variables"]:
        ukeys.add(c[1].lower())
    for c in r["variables"]:
        if c[3]:
            ukeys.add(c[3].lower())
    reg.count("variables.tsv", VARIABLES + 1, "user-name keys", len(ukeys), COUNTS["user_name_keys"])
    skeys = set()
    for c in r["sections"]:
        for t in (c[2], c[3], c[1]):
            if t:
                skeys.add(t.lower())
    reg.count("sections.tsv", COUNTS["sections"] + 1, "section-name keys", len(skeys), COUNTS["section_name_keys"])
    r["var_lines"] = var_lines
    load_rows(reg, r, variable, value, family, varnum)
    return r


def check_category_traits(reg, n, rows, fc, r):
    """The category traits of each context row follow the rule of the README:
    trait 0 marks a context without entity, traits 1 to 4 the old-format file
    kind (project file, project, compiler, simulator settings) of the
    variable's first section for such a context, and trait 5 a context with
    an entity that the variable has in no form without one. The settings
    readers give a line of a trait-5 context without -entity the top-level
    entity, and the writer leaves -entity out only there: a wrong bit loses
    the entity of an assignment or the revision it is written to."""
    kind = {}
    for s, f, _ in r["section_rows"]:
        kind.setdefault(s, f)
    first = {}
    for x in r["variable_sections"]:
        first.setdefault(x[0], x[1])
    per = {}
    for x in fc:
        per.setdefault(x["variable"], []).append(x)
    for (line, _), x in zip(rows, fc):
        if x["variable"] == 0:
            continue  # the freeform rows: set_parameter lines follow their own rule
        want = ["0"] * 6
        if not x["has_entity"]:
            want[0] = "1"
            k = kind.get(first.get(x["variable"]))
            if k is not None and 1 <= k <= 4:
                want[k] = "1"
        else:
            for side in ("allows_global", "takes_target", "takes_src_dest"):
                if x[side] and not any(not o["has_entity"] and o[side] and o["has_section_id"] == x["has_section_id"]
                                       for o in per[x["variable"]]):
                    want[5] = "1"
        if x["category_traits"] != "".join(want):
            reg.fail(n, line, "category traits %s, the rule gives %s" % (x["category_traits"], "".join(want)))


def load_rows(reg, r, variable, value, family, varnum):
    """The row tables of contexts, renames, features, family selection and
    recommendations."""
    secnum = {c[1]: int(c[0]) for c in r["sections"]}

    def section(name, line, text):
        if text not in secnum:
            reg.fail(name, line, "unknown section %r" % text)
        return secnum[text]

    def flag(name, line, text, what):
        return reg.integer(name, line, text, what, 0, 1)

    def text_cell(text):
        return None if text == NULL_CELL else text

    def last_line(rows):
        return rows[-1][0] if rows else 1

    n = "section_rows.tsv"
    rows = reg.read(n, ["section", "file_type", "takes_identifier"])
    reg.count(n, last_line(rows), "section rows", len(rows), COUNTS["section_rows"])
    r["section_rows"] = [(section(n, line, c[0]), reg.integer(n, line, c[1], "file type", 1, COUNTS["file_types"]),
                          flag(n, line, c[2], "identifier flag")) for line, c in rows]

    n = "value_renames.tsv"
    rows = reg.read(n, ["variable_name", "old_value", "new_value"])
    reg.count(n, last_line(rows), "value renames", len(rows), COUNTS["value_renames"])
    known = set(varnum) | {c[2] for c in r["variables"] if c[2]} | {t for t, _ in r["old_names"]}
    for line, c in rows:
        if c[0] not in known:
            reg.fail(n, line, "variable name %r names no variable" % c[0])
        if not c[1] or not c[2]:
            reg.fail(n, line, "empty old or new value")
    r["renames"] = [tuple(c) for _, c in rows]

    n = "variable_sections.tsv"
    rows = reg.read(n, ["variable", "section", "allows_global", "takes_target", "takes_src_dest",
                        "takes_multiple_values"])
    reg.count(n, last_line(rows), "variable-section rows", len(rows), COUNTS["variable_section_rows"])
    vsec = []
    for line, c in rows:
        v = variable(n, line, c[0])
        if vsec and v < vsec[-1][0]:
            reg.fail(n, line, "rows not sorted by variable (%s)" % c[0])
        vsec.append((v, section(n, line, c[1])) + tuple(flag(n, line, x, "flag") for x in c[2:]))
    per = {}
    for x in vsec:
        per[x[0]] = per.get(x[0], 0) + 1
    if len(per) != VARIABLES:
        reg.fail(n, last_line(rows), "%d variables have rows, expected every one of %d" % (len(per), VARIABLES))
    reg.count(n, last_line(rows), "variables in several sections", sum(1 for k in per.values() if k > 1),
              COUNTS["variables_in_several_sections"])
    r["variable_sections"] = vsec

    n = "file_categories.tsv"
    header = ["variable", "file_category", "allows_global", "takes_target", "takes_src_dest",
              "takes_multiple_values", "has_entity", "is_parameter", "has_section_id", "default_value",
              "section_id", "section_name", "default_section_id", "category_traits", "section_types", "arguments",
              "report_window_default", "family"]
    rows = reg.read(n, header)
    reg.count(n, last_line(rows), "file-category rows", len(rows), COUNTS["file_category_rows"])
    fc = []
    for line, c in rows:
        v = 0 if c[0] == "NONE" else variable(n, line, c[0])
        if fc and v < fc[-1]["variable"]:
            reg.fail(n, line, "rows not sorted by variable (%s)" % c[0])
        row = {"variable": v, "file_category": reg.integer(n, line, c[1], "file category", 0, FILE_CATEGORY_ANY - 1)}
        for i, key in enumerate(header[2:9]):
            row[key] = flag(n, line, c[2 + i], key)
        for i, key in ((9, "default_value"), (10, "section_id"), (11, "section_name"), (12, "default_section_id"),
                       (16, "report_window_default")):
            row[key] = text_cell(c[i])
        for i, key in ((13, "category_traits"), (14, "section_types"), (15, "arguments")):
            want = FILE_CATEGORY_BITS[key]
            if len(c[i]) != want or set(c[i]) - {"0", "1"}:
                reg.fail(n, line, "%s %r: %d characters of 0 and 1 expected" % (key, c[i], want))
            row[key] = c[i]
        if row["arguments"][-1] != "0":
            reg.fail(n, line, "the last argument character must be 0")
        marked = [i for i, b in enumerate(row["section_types"]) if b == "1"]
        want_name = r["category_sections"][marked[0]] if len(marked) == 1 else None
        if len(marked) > 1 or row["section_name"] != want_name:
            reg.fail(n, line, "section name %r does not match the section types %s"
                     % (row["section_name"], row["section_types"]))
        if row["has_section_id"] and row["section_id"] is None:
            reg.fail(n, line, "a row with a section identifier needs a section_id text")
        row["family"] = family(n, line, c[17])
        fc.append(row)
    last = last_line(rows)
    if {x["variable"] for x in fc} != set(range(0, VARIABLES + 1)):
        reg.fail(n, last, "every variable 0 to %d needs a row" % VARIABLES)
    check_category_traits(reg, n, rows, fc, r)
    reg.count(n, last, "rows with a section name", sum(1 for x in fc if x["section_name"] is not None),
              COUNTS["file_category_section_rows"])
    reg.count(n, last, "variables with a report-window default",
              len({x["variable"] for x in fc if x["report_window_default"] is not None}),
              COUNTS["report_window_defaults"])
    reg.count(n, last, "variables with per-family defaults",
              len({x["variable"] for x in fc if x["family"] != FAMILY_ANY}), COUNTS["family_default_variables"])
    r["file_categories"] = fc

    n = "feature_traits.tsv"
    rows = reg.read(n, ["feature", "trait"])
    reg.count(n, last_line(rows), "feature pairs", len(rows), COUNTS["feature_traits"])
    traits = {t: i for i, t in enumerate(r["traits"])}
    ft = []
    for i, (line, c) in enumerate(rows):
        if reg.integer(n, line, c[0], "feature", 0, 9) != i:
            reg.fail(n, line, "features must run from 0 in order")
        if c[1] not in traits:
            reg.fail(n, line, "unknown trait %r" % c[1])
        ft.append((i, traits[c[1]]))
    r["feature_traits"] = ft

    n = "family_selectors.tsv"
    rows = reg.read(n, ["selector", "variable", "family"])
    selectors = []
    picks = {}
    for line, c in rows:
        if c[0] not in picks:
            if not re.match(r"^acf_get_[a-z_]+_variable$", c[0]):
                reg.fail(n, line, "selector name %r is not acf_get_<what>_variable" % c[0])
            selectors.append(c[0])
            picks[c[0]] = {}
        f = family(n, line, c[2])
        if f == FAMILY_ANY or f in picks[c[0]]:
            reg.fail(n, line, "family %s listed twice or the any-family value" % c[2])
        picks[c[0]][f] = variable(n, line, c[1])
    reg.count(n, last_line(rows), "selectors", len(selectors), COUNTS["selectors"])
    r["selectors"] = [(s, picks[s]) for s in selectors]

    n = "family_groups.tsv"
    rows = reg.read(n, ["group", "variable"])
    groups = []
    for line, c in rows:
        if not groups or groups[-1][0] != c[0]:
            groups.append((c[0], []))
        groups[-1][1].append(variable(n, line, c[1]))
    reg.count(n, last_line(rows), "groups", len(groups), COUNTS["groups"])
    selector_sets = [set(p.values()) for _, p in r["selectors"]]
    for g, vs in groups:
        if set(vs) not in selector_sets:
            reg.fail(n, last_line(rows), "group %s is not the variables of one selector" % g)
    r["groups"] = groups

    n = "variable_int_ranges.tsv"
    rows = reg.read(n, ["variable", "minimum", "maximum", "family"])
    reg.count(n, last_line(rows), "range rows", len(rows), COUNTS["int_ranges"])
    ranges = []
    closed = set()
    for line, c in rows:
        v = variable(n, line, c[0])
        if r["variables"][v - 1][6] != 4:
            reg.fail(n, line, "%s has a range but is not an integer" % c[0])
        if ranges and ranges[-1][0] != v:
            if v in closed:
                reg.fail(n, line, "rows of %s are not adjacent" % c[0])
            closed.add(ranges[-1][0])
        if ranges and ranges[-1][0] == v and ranges[-1][3] == FAMILY_ANY:
            reg.fail(n, line, "a row of %s follows its any-family row" % c[0])
        lo = reg.integer(n, line, c[1], "minimum", -(1 << 31), (1 << 31) - 1)
        hi = reg.integer(n, line, c[2], "maximum", lo, (1 << 31) - 1)
        ranges.append((v, lo, hi, family(n, line, c[3])))
    r["int_ranges"] = ranges

    n = "recommendations.tsv"
    rows = reg.read(n, ["variable", "recommended_variable", "value"])
    reg.count(n, last_line(rows), "recommendations", len(rows), COUNTS["recommendations"])
    r["recommendations"] = [(variable(n, line, c[0]), variable(n, line, c[1]), c[2]) for line, c in rows]


def case_hash(text):
    """The catalogue's case-insensitive hash: h * 17 + c per byte, letters
    lowered, the byte taken as signed, 32-bit unsigned arithmetic."""
    h = 0
    for b in text.encode("utf-8"):
        if 65 <= b <= 90:
            b += 32
        if b >= 128:
            b -= 256
        h = (h * 17 + b) & 0xFFFFFFFF
    return h


class TextBlock:
    """Every text of the tables in one character block, each stored once."""

    def __init__(self):
        self.parts = []
        self.offsets = {}
        self.size = 0
        self.add("")

    def add(self, text):
        if text is None:
            return NULL_TEXT
        if text not in self.offsets:
            self.offsets[text] = self.size
            self.parts.append(text)
            self.size += len(text.encode("utf-8")) + 1
        return self.offsets[text]

    def emit(self):
        lines = []
        for t in self.parts:
            lines.append("    %s \"\\0\"" % genlib.c_string(t, escape_question=True, escape_bytes=True))
        return "extern const char acf_table_text[] =\n%s;\n" % "\n".join(lines)


def enum_block(name, entries, underlying="int"):
    out = ["enum %s : %s {" % (name, underlying)]
    out += ["    %s = %d," % (e, v) for e, v in entries]
    out.append("};")
    return "\n".join(out)


def generate(r):
    variables = r["variables"]
    names = [None] + [c[1] for c in variables]

    type_names = {"ACF_VARIABLE_TYPE_ENUM", "ACF_ENUM_VALUE_ENUM", "ACF_SECTION_TYPE_ENUM",
                  "ACF_CATEGORY_SECTION_TYPE_ENUM", "ACF_VARIABLE_TRAIT_TYPE_ENUM", "ACF_ARGUMENT_TYPE_ENUM",
                  "ACF_ARGUMENT_TRAIT_TYPE_ENUM", "ACF_ARGUMENT_ENUM_VALUE_ENUM", "ACF_VALUE_TYPE_ENUM",
                  "ACF_RESOLUTION_ENUM", "ACF_FILE_TYPE_ENUM"}

    def check_unique(enumerators, what):
        seen = set(type_names)
        for e, _ in enumerators:
            if e in seen:
                raise RegistryError("catalogue registry error: %s: enumerator %s is not unique" % (what, e))
            seen.add(e)

    var_enum = [("ACF_VARIABLE_TYPE_NONE", 0)] + [("ACF_VARIABLE_TYPE_" + c[1], int(c[0])) for c in variables]
    var_enum.append(("ACF_VARIABLE_TYPE_ACF_ACF_LAST_VARIABLE", VARIABLES + 1))
    check_unique(var_enum, "variables.tsv:0")
    val_enum = [("ACF_ENUM_VALUE_NONE", 0)] + [("ACF_ENUM_VALUE_" + c[1], int(c[0])) for c in r["values"]]
    check_unique(val_enum, "values.tsv:0")
    sec_enum = [("ACF_SECTION_TYPE_NONE", 0)] + [("ACF_SECTION_TYPE_" + c[1], int(c[0])) for c in r["sections"]]
    check_unique(sec_enum, "sections.tsv:0")
    cat_enum = [("ACF_CATEGORY_SECTION_TYPE_" + s, i) for i, s in enumerate(r["category_sections"])]
    check_unique(cat_enum, "category_sections.tsv:0")
    trait_enum = [(t if t.startswith("ACF_VARIABLE_TRAIT_TYPE_") else "ACF_VARIABLE_TRAIT_TYPE_" + t, i)
                  for i, t in enumerate(r["traits"])]
    check_unique(trait_enum, "variable_traits.tsv:0")
    arg_enum = [("ACF_ARGUMENT_TYPE_" + (c[1] or "NONE"), int(c[0])) for c in r["arguments"]]
    check_unique(arg_enum, "arguments.tsv:0")
    argt_enum = [("ACF_ARGUMENT_TRAIT_TYPE_" + t, i) for i, t in enumerate(r["argument_traits"])]
    check_unique(argt_enum, "argument_traits.tsv:0")
    vt_enum = [("ACF_VALUE_TYPE_NONE", 0)] + [("ACF_VALUE_TYPE_" + t, i + 1) for i, t in enumerate(r["value_types"])]
    check_unique(vt_enum, "value_types.tsv:0")
    res_enum = [("ACF_RESOLUTION_" + t, i + 1) for i, t in enumerate(r["resolutions"])]
    check_unique(res_enum, "resolutions.tsv:0")
    ft_enum = [("ACF_FILE_TYPE_NONE", 0)] + [("ACF_FILE_TYPE_" + t, i + 1) for i, (t, _) in enumerate(r["file_types"])]
    check_unique(ft_enum, "file_types.tsv:0")

    h = []
    h.append("// Generated by tools/acf/gen_acf_table.py from h/data/acf: do not edit.")
    h.append("// The assignment catalogue's enumerations, row types and constant tables.")
    h.append("#pragma once\n\n#include <cstdint>\n\n#include \"dstr_translator_enums_auto.h\"\n")
    h.append(enum_block("ACF_VARIABLE_TYPE_ENUM", var_enum))
    h.append(enum_block("ACF_ENUM_VALUE_ENUM", val_enum))
    h.append(enum_block("ACF_SECTION_TYPE_ENUM", sec_enum))
    h.append(enum_block("ACF_CATEGORY_SECTION_TYPE_ENUM", cat_enum))
    h.append(enum_block("ACF_VARIABLE_TRAIT_TYPE_ENUM", trait_enum))
    h.append(enum_block("ACF_ARGUMENT_TYPE_ENUM", arg_enum))
    h.append(enum_block("ACF_ARGUMENT_TRAIT_TYPE_ENUM", argt_enum))
    h.append(enum_block("ACF_ARGUMENT_ENUM_VALUE_ENUM", [("ACF_ARGUMENT_ENUM_VALUE_NONE", 0)]))
    h.append(enum_block("ACF_VALUE_TYPE_ENUM", vt_enum))
    h.append(enum_block("ACF_RESOLUTION_ENUM", res_enum))
    h.append(enum_block("ACF_FILE_TYPE_ENUM", ft_enum))
    h.append("""
// Sizes of the tables.
constexpr int ACF_VARIABLE_COUNT = %d;
constexpr int ACF_ENUM_VALUE_COUNT = %d;
constexpr int ACF_SECTION_COUNT = %d;
constexpr int ACF_CATEGORY_SECTION_COUNT = %d;
constexpr int ACF_VARIABLE_TRAIT_COUNT = %d;
constexpr int ACF_ARGUMENT_TABLE_SIZE = %d;
constexpr int ACF_OLD_VARIABLE_NAME_COUNT = %d;
constexpr int ACF_OBSOLETE_VARIABLE_NAME_COUNT = %d;
constexpr int ACF_VALUE_SEMANTIC_COUNT = %d;
constexpr int ACF_VALUE_UI_STRING_COUNT = %d;
constexpr int ACF_GUI_LOCATION_COUNT = %d;
constexpr int ACF_FIO_FILE_TYPE_COUNT = %d;
constexpr int ACF_FAMILY_DEPENDENT_DEFAULT_COUNT = %d;
constexpr int ACF_DEFAULTS_FILE_SKIPPED_FAMILY_COUNT = %d;
constexpr int ACF_FILE_TYPE_COUNT = %d;
// Length of the family, trait, ASE-category and argument-trait bit strings.
constexpr int ACF_FAMILY_BITS = %d;
constexpr int ACF_TRAIT_BITS = %d;
constexpr int ACF_ASE_CATEGORY_BITS = %d;
constexpr int ACF_ARGUMENT_TRAIT_BITS = %d;
// Slots of the obsolete-keyword index (a power of two).
constexpr uint32_t ACF_OBSOLETE_NAME_SLOTS = %d;
""" % (VARIABLES, VALUES, COUNTS["sections"], COUNTS["category_sections"], COUNTS["traits"], COUNTS["arguments"],
       len(r["old_names"]), len(r["obsolete"]), len(r["legal"]), len(r["captions"]), len(r["gui"]), len(r["fio"]),
       len(r["fdd"]), len(r["skipped"]), len(r["file_types"]), BITS["families"], BITS["traits"],
       BITS["ase_categories"], BITS["argument_traits"], OBSOLETE_SLOTS))
    h.append("""// Texts are offsets into acf_table_text; ACF_NULL_TEXT stands for a null pointer.
constexpr uint32_t ACF_NULL_TEXT = 0xFFFFFFFFu;
extern const char acf_table_text[];
inline const char* acf_table_string(uint32_t offset) {
    return offset == ACF_NULL_TEXT ? nullptr : acf_table_text + offset;
}

struct ACF_OLD_VARIABLE_NAME_INFO {
    uint32_t old_name;
    ACF_VARIABLE_TYPE_ENUM variable;
};

struct ACF_ARGUMENT_SEMANTIC_INFO {
    ACF_ARGUMENT_TYPE_ENUM argument;
    uint32_t name;
    uint32_t vsf_name;
    uint32_t description;
    uint32_t ui_name;
    ACF_VALUE_TYPE_ENUM value_type;
    uint32_t traits;
    unsigned char is_valid_for_all_variables;
};

struct ACF_ARGUMENT_INT_RANGE_INFO {
    ACF_ARGUMENT_TYPE_ENUM argument;
    int min_value;
    int max_value;
};

struct ACF_ARGUMENT_VALUE_RENAME_INFO {
    ACF_ARGUMENT_TYPE_ENUM argument;
    uint32_t old_value;
    uint32_t new_value;
};

struct ACF_VALUE_SEMANTIC_INFO {
    ACF_VARIABLE_TYPE_ENUM variable;
    ACF_ENUM_VALUE_ENUM value;
    unsigned char is_debug;
    DEV_FAMILY_ENUM family;
};

struct ACF_VALUE_UI_STRING_INFO {
    ACF_VARIABLE_TYPE_ENUM variable;
    ACF_ENUM_VALUE_ENUM value;
    uint32_t caption;
};

struct ACF_GUI_LOCATION_INFO {
    ACF_VARIABLE_TYPE_ENUM variable;
    int location;
};

struct ACF_FIO_FILE_TYPE_INFO {
    int file_type;
    ACF_VARIABLE_TYPE_ENUM variable;
};

struct ACF_VARIABLE_MIGRATE_VALUE_FROM {
    ACF_VARIABLE_TYPE_ENUM variable;
    ACF_VARIABLE_TYPE_ENUM from_variable;
};

// Per-variable columns, indexed 0..ACF_VARIABLE_COUNT, null at 0 and after the last.
extern const uint32_t acf_variable_names[];
extern const uint32_t acf_variable_user_names[];
extern const uint32_t acf_variable_descriptions[];
extern const uint32_t acf_variable_cmp_smart_actions[];
extern const uint32_t acf_variable_ui_names[];
extern const uint32_t acf_variable_ase_categories[];
extern const uint32_t acf_variable_traits[];
extern const uint32_t acf_variable_families[];
extern const uint32_t acf_variable_tcl_set_functions[];
extern const ACF_VALUE_TYPE_ENUM acf_variable_value_types[];
extern const ACF_RESOLUTION_ENUM acf_variable_resolutions[];

// Former keywords (1..count, null at 0 and after) and obsolete keywords (ended by null).
extern const ACF_OLD_VARIABLE_NAME_INFO acf_old_variable_names[];
extern const uint32_t acf_obsolete_variable_names[];
// Obsolete-keyword index: slot (case hash & (slots - 1)), probed linearly, holds
// an index into acf_obsolete_variable_names or -1. Keywords that are also
// current variable keywords are left out.
extern const int16_t acf_obsolete_name_slots[];

// Values 1..count (null at 0 and after).
extern const uint32_t acf_enum_value_names[];
extern const uint32_t acf_enum_value_user_strings[];

// Sections 1..count (null at 0 and after), category sections and traits (null after the last).
extern const uint32_t acf_section_names[];
extern const uint32_t acf_section_user_names[];
extern const uint32_t acf_section_alternate_names[];
extern const uint32_t acf_category_section_names[];
// Titles of the file categories 0..20 (null after the last).
extern const uint32_t acf_file_category_titles[];
extern const uint32_t acf_variable_trait_names[];

// Arguments in value order, and the three argument tables that are empty here.
extern const ACF_ARGUMENT_SEMANTIC_INFO acf_argument_table[];
extern const ACF_ARGUMENT_INT_RANGE_INFO acf_argument_int_range_table[];
extern const uint32_t acf_argument_value_strings[];
extern const ACF_ARGUMENT_VALUE_RENAME_INFO acf_argument_value_rename_table[];

// Legal values, ended by variable 0; each variable's rows form one block.
extern const ACF_VALUE_SEMANTIC_INFO acf_value_semantic_table[];
extern const uint16_t acf_value_block_first[];
extern const uint16_t acf_value_block_count[];
// Values whose first legal-value row of the variable is a debug row, by variable.
extern const uint16_t acf_value_debug_first[];
extern const uint8_t acf_value_debug_count[];
extern const ACF_ENUM_VALUE_ENUM acf_value_debug_values[];

extern const ACF_VALUE_UI_STRING_INFO acf_value_ui_string_table[];
extern const ACF_GUI_LOCATION_INFO acf_gui_location_table[];
// The location of the last pair that names each variable, 0 when none.
extern const int acf_gui_location_by_variable[];
extern const ACF_FIO_FILE_TYPE_INFO acf_fio_file_type_table[];
extern const ACF_VARIABLE_MIGRATE_VALUE_FROM acf_migrate_value_from_table[];
extern const ACF_VARIABLE_TYPE_ENUM acf_family_dependent_default_variables[];
extern const DEV_FAMILY_ENUM acf_defaults_file_skipped_families[];
// Extension kind of each old-format file kind, indexed by ACF_FILE_TYPE_ENUM (0 unused).
extern const int acf_file_type_extension_types[];
""")
    h.append(generate_row_types(r))

    text = TextBlock()
    c = []
    c.append("// Generated by tools/acf/gen_acf_table.py from h/data/acf: do not edit.")
    c.append("#include \"acf_table_auto_sys.h\"\n")

    def offs(values):
        return ", ".join(("0x%XU" % v if v == NULL_TEXT else "%d" % v) for v in values)

    def column(name, values, ctype="uint32_t"):
        c.append("extern const %s %s[] = {%s};" % (ctype, name, offs(values) if ctype == "uint32_t"
                                                    else ", ".join(values)))

    cols = [("acf_variable_names", 1), ("acf_variable_user_names", 2), ("acf_variable_ui_names", 3),
            ("acf_variable_descriptions", 4), ("acf_variable_cmp_smart_actions", 5),
            ("acf_variable_ase_categories", 8), ("acf_variable_traits", 9), ("acf_variable_families", 10),
            ("acf_variable_tcl_set_functions", 11)]
    for name, i in cols:
        column(name, [NULL_TEXT] + [text.add(v[i]) for v in variables] + [NULL_TEXT])
    column("acf_variable_value_types", ["ACF_VALUE_TYPE_NONE"] +
           ["static_cast<ACF_VALUE_TYPE_ENUM>(%d)" % v[6] for v in variables] + ["ACF_VALUE_TYPE_NONE"],
           "ACF_VALUE_TYPE_ENUM")
    column("acf_variable_resolutions", ["static_cast<ACF_RESOLUTION_ENUM>(0)"] +
           ["static_cast<ACF_RESOLUTION_ENUM>(%d)" % v[7] for v in variables] +
           ["static_cast<ACF_RESOLUTION_ENUM>(0)"], "ACF_RESOLUTION_ENUM")

    rows = ["{0x%XU, ACF_VARIABLE_TYPE_NONE}" % NULL_TEXT]
    rows += ["{%d, static_cast<ACF_VARIABLE_TYPE_ENUM>(%d)}" % (text.add(t), v) for t, v in r["old_names"]]
    rows.append("{0x%XU, ACF_VARIABLE_TYPE_NONE}" % NULL_TEXT)
    c.append("extern const ACF_OLD_VARIABLE_NAME_INFO acf_old_variable_names[] = {\n    %s};" % ",\n    ".join(rows))
    column("acf_obsolete_variable_names", [text.add(t) for t in r["obsolete"]] + [NULL_TEXT])
    current = {n.upper() for n in names[1:]}
    slots = [-1] * OBSOLETE_SLOTS
    for i, t in enumerate(r["obsolete"]):
        if t.upper() in current:
            continue
        s = case_hash(t) & (OBSOLETE_SLOTS - 1)
        while slots[s] != -1:
            s = (s + 1) & (OBSOLETE_SLOTS - 1)
        slots[s] = i
    c.append("extern const int16_t acf_obsolete_name_slots[] = {%s};" % ", ".join(str(s) for s in slots))

    column("acf_enum_value_names", [NULL_TEXT] + [text.add(v[1]) for v in r["values"]] + [NULL_TEXT])
    column("acf_enum_value_user_strings", [NULL_TEXT] + [text.add(v[2]) for v in r["values"]] + [NULL_TEXT])
    column("acf_section_names", [NULL_TEXT] + [text.add(s[1]) for s in r["sections"]] + [NULL_TEXT])
    column("acf_section_user_names", [NULL_TEXT] + [text.add(s[2]) for s in r["sections"]] + [NULL_TEXT])
    column("acf_section_alternate_names", [NULL_TEXT] + [text.add(s[3]) for s in r["sections"]] + [NULL_TEXT])
    column("acf_category_section_names", [text.add(s) for s in r["category_sections"]] + [NULL_TEXT])
    column("acf_file_category_titles", [text.add(s) for s in r["file_category_titles"]] + [NULL_TEXT])
    column("acf_variable_trait_names", [text.add(t) for t in r["traits"]] + [NULL_TEXT])

    rows = []
    for a in r["arguments"]:
        rows.append("{static_cast<ACF_ARGUMENT_TYPE_ENUM>(%s), %d, %d, %d, %d, static_cast<ACF_VALUE_TYPE_ENUM>(%d), %d, %d}"
                    % (a[0], text.add(a[1]), text.add(a[2]), text.add(a[3]), text.add(a[4]), a[5], text.add(a[6]),
                       a[7]))
    c.append("extern const ACF_ARGUMENT_SEMANTIC_INFO acf_argument_table[] = {\n    %s};" % ",\n    ".join(rows))
    c.append("extern const ACF_ARGUMENT_INT_RANGE_INFO acf_argument_int_range_table[] = {{ACF_ARGUMENT_TYPE_NONE, 0, 0}};")
    column("acf_argument_value_strings", [text.add(""), NULL_TEXT])
    c.append("extern const ACF_ARGUMENT_VALUE_RENAME_INFO acf_argument_value_rename_table[] = "
             "{{ACF_ARGUMENT_TYPE_NONE, 0x%XU, 0x%XU}};" % (NULL_TEXT, NULL_TEXT))

    rows = ["{static_cast<ACF_VARIABLE_TYPE_ENUM>(%d), static_cast<ACF_ENUM_VALUE_ENUM>(%d), %d, "
            "static_cast<DEV_FAMILY_ENUM>(%d)}" % x for x in r["legal"]]
    rows.append("{ACF_VARIABLE_TYPE_NONE, ACF_ENUM_VALUE_NONE, 0, DEV_FAMILY_INVALID}")
    c.append("extern const ACF_VALUE_SEMANTIC_INFO acf_value_semantic_table[] = {\n    %s};" % ",\n    ".join(rows))
    first = [0] * (VARIABLES + 2)
    count = [0] * (VARIABLES + 2)
    first_flag = {}
    for i, (v, x, dbg, _) in enumerate(r["legal"]):
        if count[v] == 0:
            first[v] = i
        count[v] += 1
        first_flag.setdefault((v, x), dbg)
    c.append("extern const uint16_t acf_value_block_first[] = {%s};" % ", ".join(map(str, first)))
    c.append("extern const uint16_t acf_value_block_count[] = {%s};" % ", ".join(map(str, count)))
    dfirst = [0] * (VARIABLES + 2)
    dcount = [0] * (VARIABLES + 2)
    dvalues = []
    for (v, x), dbg in sorted(first_flag.items()):
        if dbg:
            if dcount[v] == 0:
                dfirst[v] = len(dvalues)
            dcount[v] += 1
            dvalues.append(x)
    c.append("extern const uint16_t acf_value_debug_first[] = {%s};" % ", ".join(map(str, dfirst)))
    c.append("extern const uint8_t acf_value_debug_count[] = {%s};" % ", ".join(map(str, dcount)))
    c.append("extern const ACF_ENUM_VALUE_ENUM acf_value_debug_values[] = {%s};" %
             ", ".join(["static_cast<ACF_ENUM_VALUE_ENUM>(%d)" % x for x in dvalues] + ["ACF_ENUM_VALUE_NONE"]))

    rows = ["{static_cast<ACF_VARIABLE_TYPE_ENUM>(%d), static_cast<ACF_ENUM_VALUE_ENUM>(%d), %d}"
            % (v, x, text.add(t)) for v, x, t in r["captions"]]
    rows.append("{ACF_VARIABLE_TYPE_NONE, ACF_ENUM_VALUE_NONE, 0x%XU}" % NULL_TEXT)
    c.append("extern const ACF_VALUE_UI_STRING_INFO acf_value_ui_string_table[] = {\n    %s};" % ",\n    ".join(rows))
    rows = ["{static_cast<ACF_VARIABLE_TYPE_ENUM>(%d), %d}" % g for g in r["gui"]] + ["{ACF_VARIABLE_TYPE_NONE, 0}"]
    c.append("extern const ACF_GUI_LOCATION_INFO acf_gui_location_table[] = {\n    %s};" % ",\n    ".join(rows))
    loc = [0] * (VARIABLES + 2)
    for v, l in r["gui"]:
        loc[v] = l  # the last pair wins
    c.append("extern const int acf_gui_location_by_variable[] = {%s};" % ", ".join(map(str, loc)))
    rows = ["{%d, static_cast<ACF_VARIABLE_TYPE_ENUM>(%d)}" % p for p in r["fio"]] + ["{-1, ACF_VARIABLE_TYPE_NONE}"]
    c.append("extern const ACF_FIO_FILE_TYPE_INFO acf_fio_file_type_table[] = {\n    %s};" % ",\n    ".join(rows))
    rows = ["{static_cast<ACF_VARIABLE_TYPE_ENUM>(%d), static_cast<ACF_VARIABLE_TYPE_ENUM>(%d)}" % m
            for m in r["migrate"]] + ["{ACF_VARIABLE_TYPE_NONE, ACF_VARIABLE_TYPE_NONE}"]
    c.append("extern const ACF_VARIABLE_MIGRATE_VALUE_FROM acf_migrate_value_from_table[] = {\n    %s};"
             % ",\n    ".join(rows))
    c.append("extern const ACF_VARIABLE_TYPE_ENUM acf_family_dependent_default_variables[] = {%s};" %
             ", ".join(["static_cast<ACF_VARIABLE_TYPE_ENUM>(%d)" % v for v in r["fdd"]] + ["ACF_VARIABLE_TYPE_NONE"]))
    c.append("extern const DEV_FAMILY_ENUM acf_defaults_file_skipped_families[] = {%s};" %
             ", ".join(["static_cast<DEV_FAMILY_ENUM>(%d)" % f for f in r["skipped"]] + ["DEV_FAMILY_INVALID"]))
    c.append("extern const int acf_file_type_extension_types[] = {%s};" %
             ", ".join(["0"] + [str(e) for _, e in r["file_types"]]))
    c.append(generate_rows(r, text))
    c.insert(2, text.emit())
    return "\n\n".join(h) + "\n", "\n".join(c) + "\n"


def selector_kind(name):
    """acf_get_clique_type_variable -> CLIQUE_TYPE."""
    return name[len("acf_get_"):-len("_variable")].upper()


def generate_row_types(r):
    kinds = ",\n".join("    ACF_FAMILY_SELECTOR_%s = %d" % (selector_kind(s), i) for i, (s, _) in enumerate(r["selectors"]))
    return """// ---- context rows, renames, features, family selection ------------------------
enum ACF_FILE_CATEGORY_ENUM : int { ACF_FILE_CATEGORY_ANY = %d };
enum ACF_CATEGORY_TRAIT_TYPE_ENUM : int {};
enum ACF_FEATURE_TYPE_ENUM : int { ACF_FEATURE_TYPE_LAST = 10 };
enum ACF_FAMILY_SELECTOR_ENUM : int {
%s
};
constexpr int ACF_SECTION_ROW_COUNT = %d;
constexpr int ACF_VARIABLE_SECTION_ROW_COUNT = %d;
constexpr int ACF_FILE_CATEGORY_ROW_COUNT = %d;
constexpr int ACF_VALUE_RENAME_COUNT = %d;
constexpr int ACF_FAMILY_SELECTOR_COUNT = %d;
constexpr int ACF_FAMILY_GROUP_COUNT = %d;
constexpr int ACF_VARIABLE_INT_RANGE_COUNT = %d;
constexpr int ACF_RECOMMENDATION_COUNT = %d;
// Families 0..ACF_SELECTOR_FAMILIES-1 have a slot in each selector's column.
constexpr int ACF_SELECTOR_FAMILIES = %d;
constexpr int ACF_CATEGORY_TRAIT_BITS = 6;
constexpr int ACF_SECTION_TYPE_BITS = 16;
constexpr int ACF_ARGUMENT_BITS = 12;

struct ACF_SECTION_SEMANTIC_INFO {
    ACF_SECTION_TYPE_ENUM section;
    ACF_FILE_TYPE_ENUM file_type;
    bool takes_identifier;
};

struct ACF_VARIABLE_SEMANTIC_INFO {
    ACF_VARIABLE_TYPE_ENUM variable;
    ACF_SECTION_TYPE_ENUM section;
    bool allows_global;
    bool takes_target;
    bool takes_src_dest;
    bool takes_multiple_values;
};

struct ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO {
    ACF_VARIABLE_TYPE_ENUM variable;
    ACF_FILE_CATEGORY_ENUM file_category;
    bool allows_global;
    bool takes_target;
    bool takes_src_dest;
    bool takes_multiple_values;
    bool has_entity;
    bool is_parameter;
    bool has_section_id;
    uint32_t default_value;
    uint32_t section_id;
    uint32_t section_name;
    uint32_t default_section_id;
    uint32_t category_traits;
    uint32_t section_types;
    uint32_t arguments;
    uint32_t report_window_default;
    DEV_FAMILY_ENUM family;
};

struct ACF_VALUE_RENAME_ROW {
    uint32_t variable_name;
    uint32_t old_value;
    uint32_t new_value;
};

struct ACF_FEATURE_TRAIT_ROW {
    ACF_FEATURE_TYPE_ENUM feature;
    ACF_VARIABLE_TRAIT_TYPE_ENUM trait;
};

struct ACF_TCL_SET_COMMAND_ROW {
    uint32_t command;
    ACF_VARIABLE_TYPE_ENUM variable;
};

struct ACF_FAMILY_GROUP_INFO {
    uint32_t name;
    uint16_t first;
    uint16_t count;
};

struct ACF_VARIABLE_INT_RANGE_INFO {
    ACF_VARIABLE_TYPE_ENUM variable;
    int min_value;
    int max_value;
    DEV_FAMILY_ENUM family;
};

struct ACF_RECOMMENDATION_INFO {
    ACF_VARIABLE_TYPE_ENUM variable;
    ACF_VARIABLE_TYPE_ENUM recommended;
    uint32_t value;
};

// Section rows (ended by section 0), variable-section rows (ended by variable
// 0) and file-category rows (ACF_FILE_CATEGORY_ROW_COUNT, no end row), in
// catalogue order.
extern const ACF_SECTION_SEMANTIC_INFO acf_section_semantic_table[];
extern const ACF_VARIABLE_SEMANTIC_INFO acf_variable_semantic_table[];
extern const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO acf_variable_file_category_semantic_table[];
// Old setting values and their new texts (ended by a null variable name).
extern const ACF_VALUE_RENAME_ROW acf_value_rename_table[];
// Feature-to-trait pairs, ended by feature ACF_FEATURE_TYPE_LAST.
extern const ACF_FEATURE_TRAIT_ROW acf_feature_trait_table[];
// Variable-specific set commands, ended by an empty command.
extern const ACF_TCL_SET_COMMAND_ROW acf_tcl_set_command_table[];
// The variable each selector picks for a family (0 when none).
extern const ACF_VARIABLE_TYPE_ENUM acf_family_selector_table[][ACF_SELECTOR_FAMILIES];
// Family groups: name and a slice of acf_family_group_variables.
extern const ACF_FAMILY_GROUP_INFO acf_family_group_table[];
extern const ACF_VARIABLE_TYPE_ENUM acf_family_group_variables[];
// Integer ranges (ended by variable 0) and recommendations (ended by variable 0).
extern const ACF_VARIABLE_INT_RANGE_INFO acf_variable_int_range_table[];
extern const ACF_RECOMMENDATION_INFO acf_recommendation_table[];
""" % (FILE_CATEGORY_ANY, kinds, len(r["section_rows"]), len(r["variable_sections"]), len(r["file_categories"]),
       len(r["renames"]), len(r["selectors"]), len(r["groups"]), len(r["int_ranges"]), len(r["recommendations"]),
       FAMILY_ANY + 1)


def generate_rows(r, text):
    c = []
    b = lambda x: "true" if x else "false"  # noqa: E731
    rows = ["{static_cast<ACF_SECTION_TYPE_ENUM>(%d), static_cast<ACF_FILE_TYPE_ENUM>(%d), %s}" % (s, f, b(t))
            for s, f, t in r["section_rows"]]
    rows.append("{ACF_SECTION_TYPE_NONE, ACF_FILE_TYPE_NONE, false}")
    c.append("extern const ACF_SECTION_SEMANTIC_INFO acf_section_semantic_table[] = {\n    %s};" % ",\n    ".join(rows))
    rows = ["{static_cast<ACF_VARIABLE_TYPE_ENUM>(%d), static_cast<ACF_SECTION_TYPE_ENUM>(%d), %s, %s, %s, %s}"
            % (x[0], x[1], b(x[2]), b(x[3]), b(x[4]), b(x[5])) for x in r["variable_sections"]]
    rows.append("{ACF_VARIABLE_TYPE_NONE, ACF_SECTION_TYPE_NONE, false, false, false, false}")
    c.append("extern const ACF_VARIABLE_SEMANTIC_INFO acf_variable_semantic_table[] = {\n    %s};" % ",\n    ".join(rows))
    rows = []
    for x in r["file_categories"]:
        t = lambda k: "0x%XU" % text.add(x[k]) if x[k] is None else "%du" % text.add(x[k])  # noqa: E731
        rows.append("{static_cast<ACF_VARIABLE_TYPE_ENUM>(%d), static_cast<ACF_FILE_CATEGORY_ENUM>(%d), %s, %s, %s, "
                    "%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, static_cast<DEV_FAMILY_ENUM>(%d)}"
                    % (x["variable"], x["file_category"], b(x["allows_global"]), b(x["takes_target"]),
                       b(x["takes_src_dest"]), b(x["takes_multiple_values"]), b(x["has_entity"]),
                       b(x["is_parameter"]), b(x["has_section_id"]), t("default_value"), t("section_id"),
                       t("section_name"), t("default_section_id"), t("category_traits"), t("section_types"),
                       t("arguments"), t("report_window_default"), x["family"]))
    c.append("extern const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO acf_variable_file_category_semantic_table[] = "
             "{\n    %s};" % ",\n    ".join(rows))
    rows = ["{%du, %du, %du}" % (text.add(v), text.add(o), text.add(nw)) for v, o, nw in r["renames"]]
    rows.append("{0x%XU, 0x%XU, 0x%XU}" % (NULL_TEXT, NULL_TEXT, NULL_TEXT))
    c.append("extern const ACF_VALUE_RENAME_ROW acf_value_rename_table[] = {\n    %s};" % ",\n    ".join(rows))
    rows = ["{static_cast<ACF_FEATURE_TYPE_ENUM>(%d), static_cast<ACF_VARIABLE_TRAIT_TYPE_ENUM>(%d)}" % p
            for p in r["feature_traits"]]
    rows.append("{ACF_FEATURE_TYPE_LAST, static_cast<ACF_VARIABLE_TRAIT_TYPE_ENUM>(0)}")
    c.append("extern const ACF_FEATURE_TRAIT_ROW acf_feature_trait_table[] = {\n    %s};" % ",\n    ".join(rows))
    rows = ["{%du, static_cast<ACF_VARIABLE_TYPE_ENUM>(%d)}" % (text.add(v[11]), int(v[0]))
            for v in r["variables"] if v[11]]
    rows.append("{0u, ACF_VARIABLE_TYPE_NONE}")
    c.append("extern const ACF_TCL_SET_COMMAND_ROW acf_tcl_set_command_table[] = {\n    %s};" % ",\n    ".join(rows))
    rows = []
    for _, picks in r["selectors"]:
        rows.append("{%s}" % ", ".join("static_cast<ACF_VARIABLE_TYPE_ENUM>(%d)" % picks.get(f, 0)
                                       for f in range(FAMILY_ANY + 1)))
    c.append("extern const ACF_VARIABLE_TYPE_ENUM acf_family_selector_table[][ACF_SELECTOR_FAMILIES] = {\n    %s};"
             % ",\n    ".join(rows))
    rows, members = [], []
    for g, vs in r["groups"]:
        rows.append("{%du, %d, %d}" % (text.add(g), len(members), len(vs)))
        members += vs
    c.append("extern const ACF_FAMILY_GROUP_INFO acf_family_group_table[] = {\n    %s};" % ",\n    ".join(rows))
    c.append("extern const ACF_VARIABLE_TYPE_ENUM acf_family_group_variables[] = {%s};"
             % ", ".join("static_cast<ACF_VARIABLE_TYPE_ENUM>(%d)" % v for v in members))
    rows = ["{static_cast<ACF_VARIABLE_TYPE_ENUM>(%d), %d, %d, static_cast<DEV_FAMILY_ENUM>(%d)}" % x
            for x in r["int_ranges"]]
    rows.append("{ACF_VARIABLE_TYPE_NONE, 0, 0, DEV_FAMILY_INVALID}")
    c.append("extern const ACF_VARIABLE_INT_RANGE_INFO acf_variable_int_range_table[] = {\n    %s};"
             % ",\n    ".join(rows))
    rows = ["{static_cast<ACF_VARIABLE_TYPE_ENUM>(%d), static_cast<ACF_VARIABLE_TYPE_ENUM>(%d), %du}"
            % (v, w, text.add(t)) for v, w, t in r["recommendations"]]
    rows.append("{ACF_VARIABLE_TYPE_NONE, ACF_VARIABLE_TYPE_NONE, 0x%XU}" % NULL_TEXT)
    c.append("extern const ACF_RECOMMENDATION_INFO acf_recommendation_table[] = {\n    %s};" % ",\n    ".join(rows))
    return "\n".join(c)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--registry", required=True, help="the registry directory (h/data)")
    ap.add_argument("--out", required=True, help="directory of the generated sources")
    args = ap.parse_args(argv)
    try:
        r = load(args.registry)
        header, source = generate(r)
    except RegistryError as e:
        print(str(e), file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    genlib.write_if_changed(os.path.join(args.out, "acf_table_auto_sys.h"), header)
    genlib.write_if_changed(os.path.join(args.out, "acf_table_auto_sys.cpp"), source)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
