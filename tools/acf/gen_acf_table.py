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
}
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
    return r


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
    c.insert(2, text.emit())
    return "\n\n".join(h) + "\n", "\n".join(c) + "\n"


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
