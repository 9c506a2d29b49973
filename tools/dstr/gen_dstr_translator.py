#!/usr/bin/env python3
"""Generates the enumeration translator singleton and the part constants.

    gen_dstr_translator.py --registry h/data --out build/h [--check-only]

Reads one TSV file per enumeration of the singleton from the registry
(`<type name in lower case>.tsv`, header line first), checks it against the
rules of registry_rules.py and writes into the output directory:

    dstr_translator_enums_auto.h      the enumeration types
    dstr_dev_part_enum_auto.h         DEV_PART_ENUM and the part constants
    dstr_translator_functions_auto.h  the exported lookup functions
    dstr_translator_auto.h            class DSTR_TRANSLATOR
    dstr_translator_auto.cpp          string tables, alias lists, the class
                                      and the exported functions
    dstr_dev_part_enum_auto.cpp       the 9006 part constants

A file whose content would not change is left alone so that the build does
not recompile its users.  Any broken rule stops with a message naming the
file and line and exits with status 1.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import registry_rules as R  # noqa: E402
from genlib import TsvError, c_string, read_tsv, write_if_changed  # noqa: E402

IDENT = re.compile(r"^[A-Za-z0-9_]+$")
C_IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


class RegistryError(Exception):
    pass


def fail(path, line, text):
    where = "%s:%d" % (path, line) if line else path
    raise RegistryError("%s: %s" % (where, text))


# ---------------------------------------------------------------------------
# Reading

class Table:
    def __init__(self, type_name, n, has_user, alias_count):
        self.type = type_name
        self.lower = type_name.lower()
        self.prefix = type_name[:-len("ENUM")]  # "DEV_FAMILY_"
        self.n = n
        self.has_user = has_user
        self.alias_count = alias_count
        self.path = None
        self.debug = [""]   # index = value
        self.user = [""]
        self.aliases = []   # (alias, value, line)
        self.extra = [{}]   # per value: column -> text
        self.lines = [0]

    def key_count(self):
        keys = set()
        for v in range(1, self.n + 1):
            keys.add(self.debug[v].upper())
            if self.has_user:
                keys.add(self.user[v].upper())
        keys.update(a for a, _, _ in self.aliases)
        return len(keys)


def read_table(registry, entry):
    t = Table(*entry)
    t.path = os.path.join(registry, t.lower + ".tsv")
    if not os.path.exists(t.path):
        fail(t.path, 0, "missing registry file of %s" % t.type)
    header = ["value", "debug"] + (["user"] if t.has_user else []) + R.EXTRA_COLUMNS.get(t.type, []) + \
             (["aliases"] if t.alias_count else [])
    rows = read_tsv(t.path, header=header, columns=len(header), encoding="ascii", newline="",
                    carriage_return="row")
    try:
        for ln, cols in rows:
            read_row(t, header, ln, cols)
    except TsvError as e:
        fail(e.path, e.line, table_fault(e))
    except OSError as e:
        fail(t.path, 0, "cannot read the registry file of %s: %s" % (t.type, e.strerror or e))
    if len(t.debug) - 1 != t.n:
        fail(t.path, 0, "%s has %d values, expected %d" % (t.type, len(t.debug) - 1, t.n))
    return t


def read_row(t, header, ln, cols):
    row = dict(zip(header, cols))
    expect = len(t.debug)
    if row["value"] != str(expect):
        fail(t.path, ln, "value %r out of order; expected %d (values run from 1 without gaps)"
             % (row["value"], expect))
    t.debug.append(row["debug"])
    t.user.append(row.get("user", ""))
    t.extra.append({c: row[c] for c in R.EXTRA_COLUMNS.get(t.type, [])})
    t.lines.append(ln)
    if t.alias_count and row["aliases"]:
        for a in row["aliases"].split("|"):
            t.aliases.append((a, expect, ln))


def table_fault(e):
    """The message of a fault that the table reader found."""
    if e.kind == "empty":
        return "empty file; expected the header line"
    if e.kind == "header":
        return "header is %r, expected %r" % ("\t".join(e.got), "\t".join(e.expected))
    if e.kind == "cr":
        return "carriage return in line"
    if e.kind == "encoding":
        return "byte 0x%02x is not %s (the registry is plain ASCII text)" % (e.got, e.expected.upper())
    return "%d columns, expected %d" % (e.got, e.expected)


# ---------------------------------------------------------------------------
# Checking

def check_strings(t):
    lower_debug = 0
    for v in range(1, t.n + 1):
        d, ln = t.debug[v], t.lines[v]
        if not IDENT.match(d):
            fail(t.path, ln, "debug string %r of value %d is not made of letters, digits and underscores" % (d, v))
        if d != d.upper():
            if t.type != R.LOWER_CASE_DEBUG[0]:
                fail(t.path, ln, "debug string %r of value %d is not upper case" % (d, v))
            lower_debug += 1
        if d in ("INVALID", "GENERIC", "MAX"):
            fail(t.path, ln, "debug string %r of value %d clashes with the enumeration's own members" % (d, v))
        if t.has_user and t.user[v] == "" and (t.type, v) != R.EMPTY_USER_STRING:
            fail(t.path, ln, "user string of value %d is empty" % v)
        for s in (d, t.user[v]):
            if any(ord(c) < 32 or ord(c) > 126 for c in s):
                fail(t.path, ln, "string %r of value %d holds a character outside printable ASCII" % (s, v))
    if t.type == R.LOWER_CASE_DEBUG[0] and lower_debug != R.LOWER_CASE_DEBUG[1]:
        fail(t.path, 0, "%d debug strings hold a lower-case letter, expected %d" % (lower_debug, R.LOWER_CASE_DEBUG[1]))
    if (t.type, ) == (R.EMPTY_USER_STRING[0], ) and t.user[R.EMPTY_USER_STRING[1]] != "":
        fail(t.path, t.lines[R.EMPTY_USER_STRING[1]], "user string of value %d must be empty" % R.EMPTY_USER_STRING[1])

    # Within one table no two entries are equal, also ignoring case; across
    # the tables of one enumeration the upper-case forms of the strings of two
    # values never coincide.
    owner = {}
    for kind in (["user"] if t.has_user else []) + ["debug"]:
        table = t.user if kind == "user" else t.debug
        seen = {}
        for v in range(1, t.n + 1):
            k = table[v].upper()
            if k in seen:
                fail(t.path, t.lines[v], "%s string %r of value %d equals that of value %d in upper case"
                     % (kind, table[v], v, seen[k]))
            seen[k] = v
            if k in owner and owner[k] != v:
                fail(t.path, t.lines[v], "\"%s\" collides in upper case with different values (%d and %d)"
                     % (k, owner[k], v))
            owner[k] = v
    aliases = set()
    for a, v, ln in t.aliases:
        if a == "" or a != a.upper():
            fail(t.path, ln, "alias %r of value %d is not written in upper case" % (a, v))
        if any(ord(c) < 32 or ord(c) > 126 for c in a):
            fail(t.path, ln, "alias %r holds a character outside printable ASCII" % a)
        if a in owner:
            fail(t.path, ln, "alias \"%s\" of value %d collides in upper case with a string of value %d%s"
                 % (a, v, owner[a], "" if owner[a] != v else " (its own)"))
        if a in aliases:
            fail(t.path, ln, "alias \"%s\" is listed twice" % a)
        aliases.add(a)
    if len(t.aliases) != t.alias_count:
        fail(t.path, 0, "%s has %d aliases, expected %d" % (t.type, len(t.aliases), t.alias_count))
    if t.type in R.ALIAS_SPREAD:
        per = {}
        for _, v, _ in t.aliases:
            per[v] = per.get(v, 0) + 1
        values, most = R.ALIAS_SPREAD[t.type]
        if len(per) != values or max(per.values()) != most:
            fail(t.path, 0, "aliases of %s are spread over %d values with at most %d per value, expected %d and %d"
                 % (t.type, len(per), max(per.values()), values, most))

    if t.type in R.KEY_COUNTS and t.key_count() != R.KEY_COUNTS[t.type]:
        fail(t.path, 0, "the %s hash would hold %d keys, expected %d" % (t.type, t.key_count(), R.KEY_COUNTS[t.type]))
    if t.has_user:
        differ = sum(1 for v in range(1, t.n + 1) if t.user[v] != t.debug[v])
        if t.type in R.SAME_STRINGS and differ:
            fail(t.path, 0, "user and debug strings of %s must be the same in every row (%d differ)" % (t.type, differ))
        if t.type in R.FEW_DIFFERENT and differ != R.FEW_DIFFERENT[t.type]:
            fail(t.path, 0, "user and debug strings of %s differ in %d rows, expected %d"
                 % (t.type, differ, R.FEW_DIFFERENT[t.type]))


def check_runs(t, column, fam, runs, what):
    """Checks that the values of `t` form one run per family in family order
    and that the runs are those of `runs` (family -> (first, last))."""
    fam_value = {fam.debug[v]: v for v in range(1, fam.n + 1)}
    prev = 0
    got = {}
    for v in range(1, t.n + 1):
        name = t.extra[v][column]
        if name not in fam_value:
            fail(t.path, t.lines[v], "%s %d names the unknown family %r" % (what, v, name))
        f = fam_value[name]
        if f < prev:
            fail(t.path, t.lines[v], "%s %d of family %d follows family %d: the runs must be in family order"
                 % (what, v, f, prev))
        if f != prev and f in got:
            fail(t.path, t.lines[v], "%ss of family %d do not form one run" % (what, f))
        if f != prev:
            got[f] = [v, v]
        got[f][1] = v
        prev = f
    for f in sorted(set(got) | set(runs)):
        want = runs.get(f)
        have = tuple(got[f]) if f in got else None
        if want != have:
            fail(t.path, 0, "%ss of family %d (%s) are %s, expected %s"
                 % (what, f, fam.debug[f], "%d-%d" % have if have else "none", "%d-%d" % want if want else "none"))


def check_product(tables):
    fam = tables["DEV_FAMILY_ENUM"]
    for v, d in R.FAMILY_DEBUG.items():
        if fam.debug[v] != d:
            fail(fam.path, fam.lines[v], "family %d must have the debug string %r, not %r" % (v, d, fam.debug[v]))
    for v, u in R.FAMILY_USER.items():
        if fam.user[v] != u:
            fail(fam.path, fam.lines[v], "family %d must have the user string %r, not %r" % (v, u, fam.user[v]))
    for u in R.FAMILY_USER_SOMEWHERE:
        if u not in fam.user:
            fail(fam.path, 0, "no family has the user string %r" % u)
    for v, folder in R.FAMILY_FOLDER.items():
        if fam.extra[v]["devices_folder"] != folder:
            fail(fam.path, fam.lines[v], "family %d must have the devices folder %r" % (v, folder))

    dev = tables["DEV_DEVICE_ENUM"]
    check_runs(dev, "family", fam, R.DEVICE_RUNS, "device")
    for v, d in R.DEVICE_DEBUG.items():
        if dev.debug[v] != d:
            fail(dev.path, dev.lines[v], "device %d must have the debug string %r, not %r" % (v, d, dev.debug[v]))

    part = tables["DEV_PART_ENUM"]
    runs = {}
    firsts = sorted(R.FIRST_PARTS.items())
    for i, (f, first) in enumerate(firsts):
        last = firsts[i + 1][1] - 1 if i + 1 < len(firsts) else part.n
        runs[f] = (first, last)
    check_runs(part, "family", fam, runs, "part")
    dev_value = {dev.debug[v]: v for v in range(1, dev.n + 1)}
    fam_value = {fam.debug[v]: v for v in range(1, fam.n + 1)}
    families_with_devices = set(R.DEVICE_RUNS)
    domains = {"package": tables["DEV_PKG_ENUM"], "speed_grade": tables["DEV_SPEED_ENUM"],
               "temperature": tables["DEV_TEMPERATURE_ENUM"]}
    for v in range(1, part.n + 1):
        e = part.extra[v]
        d = e["device"]
        if d not in dev_value:
            fail(part.path, part.lines[v], "part %d names the unknown device %r" % (v, d))
        f = fam_value[e["family"]]
        dfam = fam_value[dev.extra[dev_value[d]]["family"]]
        if f in families_with_devices and dfam != f:
            fail(part.path, part.lines[v], "part %d of family %d names device %r of family %d" % (v, f, d, dfam))
        for col, table in domains.items():
            if e[col] not in table.debug[1:]:
                fail(part.path, part.lines[v], "part %d: %s %r is no debug string of %s" % (v, col, e[col], table.type))
        if not e["pin_count"].isdigit() or int(e["pin_count"]) <= 0:
            fail(part.path, part.lines[v], "part %d: pin count %r is not a positive number" % (v, e["pin_count"]))

    oc = tables["DEV_OPERATING_CONDITIONS_ENUM"]
    check_runs(oc, "family", fam, R.OPCOND_RUNS, "operating-condition set")

    ft = tables["DEV_FAMILY_TRAIT_ENUM"]
    for v, d in R.FAMILY_TRAIT_DEBUG.items():
        if ft.debug[v] != d:
            fail(ft.path, ft.lines[v], "family trait %d must have the debug string %r" % (v, d))
    for v, u in R.FAMILY_TRAIT_USER.items():
        if ft.user[v] != u:
            fail(ft.path, ft.lines[v], "family trait %d must have the user string %r" % (v, u))
    for d in R.FAMILY_TRAIT_SOMEWHERE:
        if d not in ft.debug:
            fail(ft.path, 0, "no family trait has the debug string %r" % d)

    el = tables["DEV_ELEMENT_ENUM"]
    for v, d in R.ELEMENT_DEBUG.items():
        if el.debug[v] != d:
            fail(el.path, el.lines[v], "element %d must have the debug string %r, not %r" % (v, d, el.debug[v]))
    have = set(el.debug)
    for d in R.ELEMENT_SOMEWHERE:
        if d not in have:
            fail(el.path, 0, "no element has the debug string %r" % d)
    ph = tables["DEV_PHYS_IMPL_ENUM"]
    for v, d in R.PHYS_IMPL_DEBUG.items():
        if ph.debug[v] != d:
            fail(ph.path, ph.lines[v], "physical implementation %d must have the debug string %r" % (v, d))
    for d in R.PHYS_IMPL_SOMEWHERE:
        if d not in ph.debug:
            fail(ph.path, 0, "no physical implementation has the debug string %r" % d)


def check_identifiers(tables):
    """Enumerator names (prefix + debug string) must be C identifiers and
    unique over all the enumerations."""
    names = {}
    for t in tables.values():
        members = [(t.prefix + "INVALID", 0), (t.prefix + "GENERIC", t.n + 1), (t.prefix + "MAX", t.n + 2)]
        members += [(t.prefix + t.debug[v], v) for v in range(1, t.n + 1)]
        for name, v in members:
            if not C_IDENT.match(name):
                fail(t.path, t.lines[v] if 0 < v <= t.n else 0, "%s is not a C identifier" % name)
            if name in names and names[name] != t.type:
                fail(t.path, t.lines[v] if 0 < v <= t.n else 0,
                     "enumerator %s of %s is also a name of %s" % (name, t.type, names[name]))
            names[name] = t.type


def load(registry):
    tables = {}
    for entry in R.ENUMERATIONS:
        t = read_table(registry, entry)
        check_strings(t)
        tables[t.type] = t
    check_product(tables)
    check_identifiers(tables)
    return tables


# ---------------------------------------------------------------------------
# Writing

def cstr(s):
    return c_string(s, escape_question=True)  # no trigraphs


HEADER_NOTE = "// Generated by tools/dstr/gen_dstr_translator.py from the registry in h/data; do not edit.\n"


def gen_enums(tables):
    o = [HEADER_NOTE, "#pragma once\n\n",
         "// The enumerations of the translator singleton: 0 is the invalid value,\n"
         "// 1 to N the values in table order, N+1 (..._GENERIC) the end sentinel that a\n"
         "// lookup of an unknown name answers, N+2 (..._MAX) the size of tables that\n"
         "// have room for the end sentinel.  Parts are the structure DEV_PART_ENUM\n"
         "// with exported constants (dstr_dev_part_enum_auto.h).\n\n"]
    for t in tables.values():
        if t.type == "DEV_PART_ENUM":
            continue
        o.append("enum %s : int {\n" % t.type)
        o.append("    %sINVALID = 0,\n" % t.prefix)
        for v in range(1, t.n + 1):
            o.append("    %s%s = %d,\n" % (t.prefix, t.debug[v], v))
        o.append("    %sGENERIC = %d,\n" % (t.prefix, t.n + 1))
        o.append("    %sMAX = %d\n" % (t.prefix, t.n + 2))
        o.append("};\n\n")
    o.append('#include "dstr_dev_part_enum_auto.h"\n')
    return "".join(o)


def gen_part_header(part):
    o = [HEADER_NOTE, "#pragma once\n\n#include <cstdint>\n\n#include \"vx_export.h\"\n\n",
         "// An orderable part: one signed 32-bit part number.  The parts are numbered\n"
         "// family by family; DEV_PART_INVALID (0) is no part, DEV_PART_GENERIC (one\n"
         "// above the last part) the result of an unknown part name and DEV_PART_MAX\n"
         "// the largest value.\n",
         "struct DEV_PART_ENUM {\n"
         "    int32_t m_value;\n\n"
         "    constexpr DEV_PART_ENUM() : m_value(0) {}\n"
         "    constexpr explicit DEV_PART_ENUM(int32_t value) : m_value(value) {}\n"
         "    constexpr operator int32_t() const { return m_value; }\n"
         "};\n\n",
         "VX_EXPORT extern const DEV_PART_ENUM DEV_PART_INVALID;\n"]
    for v in range(1, part.n + 1):
        o.append("VX_EXPORT extern const DEV_PART_ENUM DEV_PART_%s;\n" % part.debug[v])
    o.append("VX_EXPORT extern const DEV_PART_ENUM DEV_PART_GENERIC;\n")
    o.append("VX_EXPORT extern const DEV_PART_ENUM DEV_PART_MAX;\n")
    return "".join(o)


def gen_part_source(part):
    o = [HEADER_NOTE, "#include \"dstr_dev_part_enum_auto.h\"\n\n",
         "// Constant data of the library: every value is known when it is compiled.\n",
         "const DEV_PART_ENUM DEV_PART_INVALID(0);\n"]
    for v in range(1, part.n + 1):
        o.append("const DEV_PART_ENUM DEV_PART_%s(%d);\n" % (part.debug[v], v))
    o.append("const DEV_PART_ENUM DEV_PART_GENERIC(%d);\n" % (part.n + 1))
    o.append("const DEV_PART_ENUM DEV_PART_MAX(%d);\n" % (part.n + 2))
    return "".join(o)


def arg_type(t):
    return t.type


def gen_functions(tables):
    o = [HEADER_NOTE, "#pragma once\n\n#include \"vx_export.h\"\n#include \"dstr_translator_enums_auto.h\"\n\n",
         "// Exported lookups of the enumerations of the translator singleton.  All but\n"
         "// dstr_is_valid_<e> build every string-to-value hash on the first call in\n"
         "// the process.  `name` is a non-null NUL-terminated string, compared without\n"
         "// regard to case; an unknown name gives the end sentinel.\n\n"]
    for t in tables.values():
        e, E = t.lower, t.type
        o.append("// %s\n" % E)
        o.append("VX_EXPORT bool dstr_exists_%s_by_string(const char* name);\n" % e)
        o.append("VX_EXPORT %s dstr_get_%s_by_string(const char* name);\n" % (E, e))
        if t.has_user:
            o.append("VX_EXPORT const char* dstr_get_user_string(%s value);\n" % E)
        o.append("VX_EXPORT const char* dstr_get_debug_string(%s value);\n" % E)
        o.append("VX_EXPORT bool dstr_is_valid_%s(%s value);\n\n" % (e, E))
    return "".join(o)


def gen_class_header(tables):
    o = [HEADER_NOTE, "#pragma once\n\n#include \"gen_string_hash_sys.h\"\n#include \"vx_export.h\"\n"
         "#include \"dstr_translator_enums_auto.h\"\n\n",
         "// The process-wide translator of the device enumerations: string tables,\n"
         "// and one upper-cased string-to-value hash per enumeration that accepts the\n"
         "// user string, the debug string and the aliases of every value.  All hashes\n"
         "// are built by the first get_instance(); afterwards the object is only read.\n",
         "class VX_EXPORT DSTR_TRANSLATOR {\n"
         "public:\n"
         "    static DSTR_TRANSLATOR* get_instance();\n"
         "    ~DSTR_TRANSLATOR();\n"
         "    DSTR_TRANSLATOR(const DSTR_TRANSLATOR&) = delete;\n"
         "    DSTR_TRANSLATOR& operator=(const DSTR_TRANSLATOR&) = delete;\n\n"]
    for t in tables.values():
        e, E = t.lower, t.type
        o.append("    bool exists_%s_by_string(const char* name) const;\n" % e)
        o.append("    %s get_%s_by_string(const char* name) const;\n" % (E, e))
        if t.has_user:
            o.append("    const char* get_user_string(%s value) const;\n" % E)
        o.append("    const char* get_debug_string(%s value) const;\n\n" % E)
    o.append("private:\n    // Lets the tests read the sizes of the hashes.\n    friend struct DSTR_TRANSLATOR_INSPECTOR;\n\n")
    o.append("    DSTR_TRANSLATOR();\n\n")
    o.append("    static void init_hash_from_table(GEN_STRING_HASH<int>& hash, const char* const* table, int count);\n")
    for t in tables.values():
        o.append("    void init_%s_by_string();\n" % t.lower)
    o.append("\n")
    for t in tables.values():
        if t.has_user:
            o.append("    static const char* const m_%s_user_string_table[%d];\n" % (t.lower, t.n + 1))
        o.append("    static const char* const m_%s_debug_string_table[%d];\n" % (t.lower, t.n + 1))
    o.append("\n")
    for t in tables.values():
        o.append("    GEN_STRING_HASH<int> m_%s_hash;\n" % t.lower)
    o.append("};\n")
    return "".join(o)


def gen_source(tables):
    o = [HEADER_NOTE,
         "#include \"dstr_translator_auto.h\"\n\n"
         "#include <cstdint>\n#include <cstring>\n#include <string>\n\n"
         "#include \"basicutil.h\"\n#include \"diagpost.h\"\n"
         "#include \"dstr_translator_functions_auto.h\"\n\n"]
    o.append(r'''namespace {

// The upper-cased copy of a looked-up name, with its length and its string
// hash.  Names of the tables are short, so the copy lives on the stack unless
// the name is long; it is upper-cased eight bytes at a time.
class DSTR_UPPER_KEY {
public:
    explicit DSTR_UPPER_KEY(const char* name) {
        if (name == nullptr) VX_INTERNAL_ERROR("name != NULL");
        const std::size_t length = std::strlen(name);
        if (length < sizeof m_small) {
            // Whole words, then a last word that overlaps the previous one
            // (upper-casing the same bytes again gives the same result).
            if (length >= 8) {
                std::size_t i = 0;
                for (; i + 8 <= length; i += 8) upper_chunk<uint64_t>(name + i, m_small + i);
                if (i < length) upper_chunk<uint64_t>(name + length - 8, m_small + length - 8);
            } else if (length >= 4) {
                upper_chunk<uint32_t>(name, m_small);
                upper_chunk<uint32_t>(name + length - 4, m_small + length - 4);
            } else {
                for (std::size_t i = 0; i < length; ++i) m_small[i] = upper(name[i]);
            }
            m_key = m_small;
        } else {
            m_large.assign(name, length);
            gen_toupper(m_large);
            m_key = m_large.data();
        }
        m_length = length;
        m_hash = vtl_string_hash(m_key, m_length);
    }
    DSTR_UPPER_KEY(const DSTR_UPPER_KEY&) = delete;
    DSTR_UPPER_KEY& operator=(const DSTR_UPPER_KEY&) = delete;

    // The value stored under the key, or null when the key is absent.
    const int* find_in(const GEN_STRING_HASH<int>& hash) const {
        const auto* node = hash.find_hashed(m_key, m_length, m_hash);
        return node ? &node->get_value() : nullptr;
    }
    // The value stored under the key, which is added with `value` when absent.
    int find_or_add(GEN_STRING_HASH<int>& hash, int value) const {
        bool added = false;
        return hash.find_or_add_hashed(m_key, m_length, m_hash, value, &added)->get_value();
    }
    std::string text() const { return std::string(m_key, m_length); }

private:
    // gen_toupper of one character.  In ASCII only the lower-case letters
    // change, which is done here; any other byte is left to gen_toupper.
    static char upper(char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80) return static_cast<unsigned>(u - 'a') < 26u ? static_cast<char>(u - ('a' - 'A')) : c;
        return gen_toupper(c);
    }
    // The same for the bytes of a word, all of them ASCII (below 0x80): a byte
    // from 'a' to 'z' gets the high bit in the first sum but not in the
    // second, and that bit shifted down to 0x20 clears its lower-case bit.
    template <class WORD>
    static WORD upper_ascii_word(WORD w) {
        const WORD ones = static_cast<WORD>(~WORD(0)) / 0xFF;
        const WORD at_least_a = w + ones * (0x80 - 'a');
        const WORD above_z = w + ones * (0x80 - 'z' - 1);
        const WORD lower = (at_least_a & ~above_z) & (ones * 0x80);
        return w ^ (lower >> 2);
    }
    // Upper-cases sizeof(WORD) bytes from src into dst, a word at a time
    // when they are all ASCII.
    template <class WORD>
    static void upper_chunk(const char* src, char* dst) {
        WORD w;
        std::memcpy(&w, src, sizeof w);
        if (w & (static_cast<WORD>(~WORD(0)) / 0xFF * 0x80)) {
            for (std::size_t j = 0; j < sizeof w; ++j) dst[j] = upper(src[j]);
        } else {
            w = upper_ascii_word(w);
            std::memcpy(dst, &w, sizeof w);
        }
    }

    char m_small[128];  // not zero-terminated: the length is m_length
    std::string m_large;
    const char* m_key;
    std::size_t m_length;
    uint32_t m_hash;
};

struct DSTR_ALIAS {
    const char* m_alias;
    int m_value;
};

struct DSTR_PART_ALIAS {
    const char* m_alias;
    const DEV_PART_ENUM* m_part;
};

''')
    # alias tables
    for t in tables.values():
        if not t.aliases:
            continue
        if t.type == "DEV_PART_ENUM":
            o.append("// Other orderable names of parts; their values are the part constants.\n")
            o.append("const DSTR_PART_ALIAS s_%s_aliases[] = {\n" % t.lower)
            for a, v, _ in t.aliases:
                o.append("    {%s, &DEV_PART_%s},\n" % (cstr(a), t.debug[v]))
        else:
            o.append("const DSTR_ALIAS s_%s_aliases[] = {\n" % t.lower)
            for a, v, _ in t.aliases:
                o.append("    {%s, %d},\n" % (cstr(a), v))
        o.append("};\n\n")
    o.append("}  // namespace\n\n")

    # string tables
    for t in tables.values():
        kinds = (["user"] if t.has_user else []) + ["debug"]
        for kind in kinds:
            strings = t.user if kind == "user" else t.debug
            o.append("const char* const DSTR_TRANSLATOR::m_%s_%s_string_table[%d] = {\n" % (t.lower, kind, t.n + 1))
            o.append('    "",\n')
            for v in range(1, t.n + 1):
                o.append("    %s,\n" % cstr(strings[v]))
            o.append("};\n\n")

    o.append(r'''DSTR_TRANSLATOR* DSTR_TRANSLATOR::get_instance() {
    // Built in static storage on the first call; its destructor runs with the
    // library's exit handlers.  A constructor that throws leaves it unbuilt.
    static DSTR_TRANSLATOR s_instance;
    return &s_instance;
}

DSTR_TRANSLATOR::DSTR_TRANSLATOR() {
''')
    for t in tables.values():
        o.append("    init_%s_by_string();\n" % t.lower)
    o.append("}\n\nDSTR_TRANSLATOR::~DSTR_TRANSLATOR() = default;\n\n")
    o.append(r'''void DSTR_TRANSLATOR::init_hash_from_table(GEN_STRING_HASH<int>& hash, const char* const* table, int count) {
    if (count < 1) return;
    for (int i = 1; i <= count; ++i) {
        // Upper-cased as every looked-up name is; one search finds the key or
        // the place it is added at.
        const DSTR_UPPER_KEY key(table[i]);
        // A value's user and debug strings may coincide.
        if (key.find_or_add(hash, i) != i)
            VX_INTERNAL_ERRORF("Duplicate key \"%s\" found with mismatched values.", key.text().c_str());
    }
}

''')
    for t in tables.values():
        e, E = t.lower, t.type
        o.append("void DSTR_TRANSLATOR::init_%s_by_string() {\n" % e)
        o.append("    m_%s_hash.resize(%d);\n" % (e, 2 * t.alias_count))
        count = ("DEV_PART_%s.m_value" % t.debug[t.n]) if E == "DEV_PART_ENUM" else str(t.n)
        if t.has_user:
            o.append("    init_hash_from_table(m_%s_hash, m_%s_user_string_table, %s);\n" % (e, e, count))
        o.append("    init_hash_from_table(m_%s_hash, m_%s_debug_string_table, %s);\n" % (e, e, count))
        if t.aliases:
            o.append("    for (const auto& alias : s_%s_aliases) {\n" % e)
            if E == "DEV_PART_ENUM":
                o.append("        m_%s_hash[alias.m_alias] = alias.m_part->m_value;\n" % e)
            else:
                o.append("        m_%s_hash[alias.m_alias] = alias.m_value;\n" % e)
            o.append("    }\n")
        o.append("}\n\n")

    for t in tables.values():
        e, E = t.lower, t.type
        if E == "DEV_PART_ENUM":
            unknown = "DEV_PART_GENERIC"
            ret = "DEV_PART_ENUM(*found)"
            lo, hi = "DEV_PART_INVALID.m_value", "DEV_PART_GENERIC.m_value"
            val = "value.m_value"
        else:
            unknown = "%sGENERIC" % t.prefix
            ret = "static_cast<%s>(*found)" % E
            lo, hi = "%sINVALID" % t.prefix, "%sGENERIC" % t.prefix
            val = "static_cast<int>(value)"
        o.append("bool DSTR_TRANSLATOR::exists_%s_by_string(const char* name) const {\n" % e)
        o.append("    DSTR_UPPER_KEY key(name);\n")
        o.append("    return key.find_in(m_%s_hash) != nullptr;\n}\n\n" % e)
        o.append("%s DSTR_TRANSLATOR::get_%s_by_string(const char* name) const {\n" % (E, e))
        o.append("    DSTR_UPPER_KEY key(name);\n")
        o.append("    const int* found = key.find_in(m_%s_hash);\n" % e)
        o.append("    if (found == nullptr) return %s;\n" % unknown)
        o.append("    if (*found == 0) VX_INTERNAL_ERROR(\"The calling function has passed a string for which there is no %s\");\n" % E)
        o.append("    return %s;\n}\n\n" % ret)
        for kind in (["user"] if t.has_user else []) + ["debug"]:
            o.append("const char* DSTR_TRANSLATOR::get_%s_string(%s value) const {\n" % (kind, E))
            o.append("    const int v = %s;\n" % val)
            o.append("    if (v >= %s) VX_INTERNAL_ERROR(\"The calling function has passed an illegal %s\");\n" % (hi, E))
            o.append("    if (v <= %s) VX_INTERNAL_ERROR(\"The calling function has passed an illegal %s\");\n" % (lo, E))
            o.append("    return m_%s_%s_string_table[v];\n}\n\n" % (e, kind))

    o.append("// ---- exported functions ----\n\n")
    for t in tables.values():
        e, E = t.lower, t.type
        o.append("bool dstr_exists_%s_by_string(const char* name) {\n" % e)
        o.append("    return DSTR_TRANSLATOR::get_instance()->exists_%s_by_string(name);\n}\n\n" % e)
        o.append("%s dstr_get_%s_by_string(const char* name) {\n" % (E, e))
        o.append("    return DSTR_TRANSLATOR::get_instance()->get_%s_by_string(name);\n}\n\n" % e)
        for kind in (["user"] if t.has_user else []) + ["debug"]:
            o.append("const char* dstr_get_%s_string(%s value) {\n" % (kind, E))
            o.append("    return DSTR_TRANSLATOR::get_instance()->get_%s_string(value);\n}\n\n" % kind)
        o.append("bool dstr_is_valid_%s(%s value) {\n" % (e, E))
        if E == "DEV_PART_ENUM":
            o.append("    return value.m_value > DEV_PART_INVALID.m_value && value.m_value < DEV_PART_GENERIC.m_value;\n}\n\n")
        else:
            o.append("    return value > %sINVALID && value < %sGENERIC;\n}\n\n" % (t.prefix, t.prefix))
    return "".join(o)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--registry", required=True)
    ap.add_argument("--out")
    ap.add_argument("--check-only", action="store_true")
    args = ap.parse_args()
    try:
        tables = load(args.registry)
    except RegistryError as e:
        sys.stderr.write("enumeration registry error: %s\n" % e)
        return 1
    if args.check_only:
        for t in tables.values():
            print("%-34s N=%-5d aliases=%-5d keys=%d" % (t.type, t.n, len(t.aliases), t.key_count()))
        return 0
    if not args.out:
        ap.error("--out is required unless --check-only is given")
    os.makedirs(args.out, exist_ok=True)
    part = tables["DEV_PART_ENUM"]
    outputs = {
        "dstr_translator_enums_auto.h": gen_enums(tables),
        "dstr_dev_part_enum_auto.h": gen_part_header(part),
        "dstr_dev_part_enum_auto.cpp": gen_part_source(part),
        "dstr_translator_functions_auto.h": gen_functions(tables),
        "dstr_translator_auto.h": gen_class_header(tables),
        "dstr_translator_auto.cpp": gen_source(tables),
    }
    for name, text in outputs.items():
        write_if_changed(os.path.join(args.out, name), text, encoding="ascii")
    return 0


if __name__ == "__main__":
    sys.exit(main())
