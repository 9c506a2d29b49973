#!/usr/bin/env python3
"""Generates the enumeration translators of enumtext from h/data/translators.

Reads translators.tsv (the ordered list of enumerations), one string-table file
per enumeration, extra_names.tsv and shadowed_names.tsv, checks them, and writes
into the output directory:

  dstr_enum_translators_auto.h        the 41 enumeration types and the exported
                                      functions of each translator
  dstr_enum_translator_list_auto.h    the translators in load order, as an
                                      X-macro list for the static initialisers
                                      and the tests
  dstr_<e>_translator_auto.cpp        one translator per enumeration

A file is rewritten only when its content changes. Any error in the tables
stops the generator with a message naming the file and the line, and leaves
the output directory as it was.

With --module PREFIX it writes instead the translators that another library
owns: the rows of module_translators.tsv (module, enumeration, values,
user_strings) whose module is PREFIX, each with its own string-table file.
For each such enumeration E (lower case e) it writes

  PREFIX_e_translator_auto.h          the enumeration type (members named by
                                      the debug strings alone, bounds E's
                                      prefix followed by INVALID, BEGIN, MAX,
                                      END) and the exported functions
  PREFIX_e_translator_auto.cpp        the translator PREFIX_E_TRANSLATOR and
                                      vtl_get_translator, PREFIX_get_debug_string,
                                      PREFIX_get_user_string, PREFIX_get_e_by_string
                                      and PREFIX_exists_e_by_string

The mutex g_PREFIX_e_translator_mutex is declared there and created by the
owning library's static initialisers.

Usage: gen_dstr_translators.py --data-dir DIR --out-dir DIR [--module PREFIX]
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import genlib  # noqa: E402
from genlib import write_if_changed  # noqa: E402

NULL_FIELD = "\\N"
DEBUG_RE = re.compile(r"^[A-Z0-9_]+$")
ENUM_RE = re.compile(r"^[A-Z][A-Z0-9_]*_ENUM$")
BOUND_SUFFIXES = ("INVALID", "BEGIN", "MAX", "END")


class TableError(Exception):
    pass


def read_tsv(path, header):
    """Rows of a TSV file with the given header, as (line number, fields)."""
    try:
        return list(genlib.read_tsv(path, header=header, columns=len(header), newline="",
                                    carriage_return="file"))
    except OSError as e:
        raise TableError("%s: cannot read: %s" % (path, e.strerror))
    except genlib.TsvError as e:
        if e.kind == "cr":
            raise TableError("%s: carriage return found; the tables use \\n line ends" % path)
        if e.kind == "empty":
            raise TableError("%s: empty file, expected the header line" % path)
        if e.kind == "header":
            raise TableError("%s:1: header %r, expected %r" % (path, "\t".join(e.got), "\t".join(header)))
        if e.kind == "encoding":
            raise TableError("%s:%d: byte 0x%02x is not %s text" % (path, e.line, e.got, e.expected.upper()))
        raise TableError("%s:%d: %d fields, expected %d" % (path, e.line, e.got, e.expected))


def parse_int(path, line, text, what):
    if not re.fullmatch(r"-?[0-9]+", text):
        raise TableError("%s:%d: %s %r is not a number" % (path, line, what, text))
    return int(text)


class Enumeration:
    def __init__(self, order, name, count, has_user):
        self.order = order
        self.name = name
        self.lower = name.lower()
        self.prefix = name[: -len("_ENUM")]
        self.count = count
        self.has_user = has_user
        self.debug = []
        self.user = []  # None for a null entry
        self.extras = []  # (name, value)

    @property
    def class_name(self):
        return "DSTR_%s_TRANSLATOR" % self.name

    @property
    def source_name(self):
        return "dstr_%s_translator_auto.cpp" % self.lower


def check_manifest_row(manifest, line, name, count, user, seen):
    """The value count and the user-strings flag of one manifest row, checked."""
    if not ENUM_RE.match(name):
        raise TableError("%s:%d: %r is not an enumeration type name" % (manifest, line, name))
    if name in seen:
        raise TableError("%s:%d: %s listed twice" % (manifest, line, name))
    seen.add(name)
    count = parse_int(manifest, line, count, "value count")
    if count < 1:
        raise TableError("%s:%d: %s needs at least one value" % (manifest, line, name))
    if user not in ("yes", "no"):
        raise TableError("%s:%d: user_strings %r, expected yes or no" % (manifest, line, user))
    return count, user == "yes"


def load(data_dir):
    manifest = os.path.join(data_dir, "translators.tsv")
    enums = []
    seen = set()
    for line, (order, name, count, user) in read_tsv(manifest, ("order", "enumeration", "values", "user_strings")):
        order = parse_int(manifest, line, order, "order")
        if order != len(enums) + 1:
            raise TableError("%s:%d: order %d, expected %d" % (manifest, line, order, len(enums) + 1))
        count, has_user = check_manifest_row(manifest, line, name, count, user, seen)
        enums.append(Enumeration(order, name, count, has_user))
    if not enums:
        raise TableError("%s: no enumeration listed" % manifest)

    for e in enums:
        load_string_table(os.path.join(data_dir, e.lower + ".tsv"), e, manifest)

    by_name = {e.name: e for e in enums}
    extras_path = os.path.join(data_dir, "extra_names.tsv")
    for line, (name, extra, value) in read_tsv(extras_path, ("enumeration", "name", "value")):
        if name not in by_name:
            raise TableError("%s:%d: unknown enumeration %s" % (extras_path, line, name))
        e = by_name[name]
        value = parse_int(extras_path, line, value, "value")
        if not 0 <= value < e.count:
            raise TableError("%s:%d: value %d outside 0 to %d" % (extras_path, line, value, e.count - 1))
        if extra == "" or "\\" in extra:
            raise TableError("%s:%d: extra name %r is empty or holds a backslash" % (extras_path, line, extra))
        e.extras.append((extra, value))

    shadowed_path = os.path.join(data_dir, "shadowed_names.tsv")
    expected_shadowed = {}
    for line, (name, shadow, lost, final) in read_tsv(
            shadowed_path, ("enumeration", "name", "lost_value", "final_value")):
        if name not in by_name:
            raise TableError("%s:%d: unknown enumeration %s" % (shadowed_path, line, name))
        key = (name, shadow.lower())
        if key in expected_shadowed:
            raise TableError("%s:%d: %s listed twice" % (shadowed_path, line, shadow))
        expected_shadowed[key] = (parse_int(shadowed_path, line, lost, "lost value"),
                                  parse_int(shadowed_path, line, final, "final value"), line)

    found_shadowed = {}
    for e in enums:
        names = {}
        for table in (e.debug, e.user):
            for value, s in enumerate(table):
                if s is None:
                    continue
                key = s.lower()
                if key in names and names[key] != value:
                    found_shadowed[(e.name, key)] = (names[key], value)
                names[key] = value
        for extra, value in e.extras:
            key = extra.lower()
            if key in names and names[key] != value:
                raise TableError("%s: extra name %r of %s would be ignored: the tables give it %d, not %d"
                                 % (extras_path, extra, e.name, names[key], value))
            names.setdefault(key, value)
    for key, (lost, final) in sorted(found_shadowed.items()):
        want = expected_shadowed.get(key)
        if want is None or want[:2] != (lost, final):
            raise TableError("%s: the name %r of %s stands for %d and, later, %d; list it in %s to accept that"
                             % (os.path.join(data_dir, key[0].lower() + ".tsv"), key[1], key[0], lost, final,
                                shadowed_path))
    for key, (lost, final, line) in sorted(expected_shadowed.items()):
        if key not in found_shadowed:
            raise TableError("%s:%d: %r of %s is not shadowed in the tables" % (shadowed_path, line, key[1], key[0]))

    members = {}
    for e in enums:
        names = ["%s_%s" % (e.prefix, d) for d in e.debug] + ["%s_%s" % (e.prefix, b) for b in BOUND_SUFFIXES]
        for m in names:
            if m in members:
                raise TableError("member name %s of %s clashes with one of %s" % (m, e.name, members[m]))
            members[m] = e.name
    return enums


def c_string(s):
    """A C++ string literal holding exactly the bytes of s (UTF-8), never a trigraph."""
    return genlib.c_string(s, escape_question=True, escape_bytes=True)


BANNER = ("// Generated by tools/dstr_translators/gen_dstr_translators.py from h/data/translators.\n"
          "// Do not edit: change the tables and rebuild.\n")


def gen_header(enums):
    out = [BANNER, "#pragma once\n\n#include \"vtl_enum_translator.h\"\n#include \"vx_export.h\"\n"]
    out.append("\n// ---- enumeration types (values 0 to N - 1 in table order; INVALID is -1, the\n"
               "// answer of a name lookup for an unknown name; MAX and END are N). The\n"
               "// underlying type is int, so that any int a caller passes is a value of the\n"
               "// type and reaches the range check of the lookups. ----\n")
    for e in enums:
        out.append("\nenum %s : int {\n" % e.name)
        out.append("    %s_INVALID = -1,\n    %s_BEGIN = 0,\n" % (e.prefix, e.prefix))
        for v, d in enumerate(e.debug):
            out.append("    %s_%s = %d,\n" % (e.prefix, d, v))
        out.append("    %s_MAX = %d,\n    %s_END = %d\n};\n" % (e.prefix, e.count, e.prefix, e.count))
    out.append("\n// ---- exported functions of each translator ----\n")
    for e in enums:
        out.append("\n// %s (%d values, %s)\n" % (e.name, e.count, "debug and user strings" if e.has_user
                                                   else "debug strings only"))
        out.append("VX_EXPORT const VTL_ENUM_TRANSLATOR* vtl_get_translator(%s value);\n" % e.name)
        out.append("VX_EXPORT bool dstr_exists_%s_by_string(const char* name);\n" % e.lower)
        out.append("VX_EXPORT %s dstr_get_%s_by_string(const char* name);\n" % (e.name, e.lower))
        out.append("VX_EXPORT const char* dstr_get_debug_string(%s value);\n" % e.name)
        out.append("VX_EXPORT const char* dstr_get_user_string(%s value);\n" % e.name)
    return "".join(out)


def gen_list(enums):
    out = [BANNER]
    out.append("// The translators in the order in which the library defines them and creates\n"
               "// their mutexes at load. Define DSTR_ENUM_TRANSLATOR_ENTRY(type, lower, count,\n"
               "// has_user_strings) before including this file; it is undefined afterwards.\n")
    out.append("#ifndef DSTR_ENUM_TRANSLATOR_ENTRY\n#error \"define DSTR_ENUM_TRANSLATOR_ENTRY first\"\n#endif\n")
    for e in enums:
        out.append("DSTR_ENUM_TRANSLATOR_ENTRY(%s, %s, %d, %s)\n"
                   % (e.name, e.lower, e.count, "true" if e.has_user else "false"))
    out.append("#undef DSTR_ENUM_TRANSLATOR_ENTRY\n")
    return "".join(out)


def gen_source(e):
    cls = e.class_name
    out = [BANNER]
    out.append("// The translator of %s: %d values%s.\n" % (
        e.name, e.count, ", debug and user strings" if e.has_user else ", debug strings only"))
    out.append('#include "dstr_enum_translators.h"\n#include "dstr_enum_translator_support.h"\n\n')
    out.append("namespace {\n\n")
    out.append("const char s_source_file[] = %s;\n" % c_string(e.source_name))
    out.append("const char s_illegal_value[] = %s;\n\n" % c_string(
        "The calling function has passed an illegal %s." % e.name))
    out.append("// Entry v is the debug string of value v.\nconst char* const s_debug_strings[%d] = {\n" % e.count)
    for d in e.debug:
        out.append("    %s,\n" % c_string(d))
    out.append("};\n")
    if e.has_user:
        out.append("\n// Entry v is the user string of value v; null where the value has none.\n"
                   "const char* const s_user_strings[%d] = {\n" % e.count)
        for u in e.user:
            out.append("    %s,\n" % ("nullptr" if u is None else c_string(u)))
        out.append("};\n")
    if e.extras:
        out.append("\n// Names added after the tables; a name already present keeps its value.\n"
                   "const DSTR_ENUM_TRANSLATOR_EXTRA_NAME s_extra_names[%d] = {\n" % len(e.extras))
        for name, value in e.extras:
            out.append("    {%s, %d},\n" % (c_string(name), value))
        out.append("};\n")
    out.append("\n}  // namespace\n\n")
    out.append("class %s final : public VTL_ENUM_TRANSLATOR {\n" % cls)
    out.append("public:\n")
    out.append("    %s() {\n" % cls)
    out.append("        dstr_fill_name_hash(m_name_hash, s_debug_strings, %d);\n" % e.count)
    if e.has_user:
        out.append("        dstr_fill_name_hash(m_name_hash, s_user_strings, %d);\n" % e.count)
    if e.extras:
        out.append("        dstr_insert_extra_names(m_name_hash, s_extra_names, %d);\n" % len(e.extras))
    out.append("    }\n")
    out.append("    ~%s() override = default;\n" % cls)
    out.append("    %s(const %s&) = delete;\n" % (cls, cls))
    out.append("    %s& operator=(const %s&) = delete;\n\n" % (cls, cls))
    out.append("    bool exists_by_string(const char* name) const override {\n"
               "        return dstr_find_name(m_name_hash, name) >= 0;\n    }\n")
    out.append("    int get_enum_by_string(const char* name) const override {\n"
               "        return dstr_find_name(m_name_hash, name);\n    }\n")
    out.append("    const char* get_debug_string(int value) const override {\n"
               "        dstr_check_value(value, %d, s_illegal_value, s_source_file, __LINE__);\n"
               "        return s_debug_strings[value];\n    }\n" % e.count)
    if e.has_user:
        out.append("    const char* get_user_string(int value) const override {\n"
                   "        dstr_check_value(value, %d, s_illegal_value, s_source_file, __LINE__);\n"
                   "        return s_user_strings[value];\n    }\n" % e.count)
    else:
        out.append("    const char* get_user_string(int) const override { return nullptr; }\n")
    out.append("\n    // Translators come from the suite's allocator; the storage of one whose\n"
               "    // construction fails is given back by the matching delete.\n")
    out.append("    static void* operator new(std::size_t size) {\n"
               "        return mem_malloc_wrapper(size, %s, s_source_file);\n    }\n" % c_string(cls))
    out.append("    static void operator delete(void* p) { mem_free_wrapper(p); }\n\n")
    out.append("private:\n    DSTR_NAME_HASH m_name_hash;\n};\n\n")
    out.append("namespace {\nstd::atomic<bool> s_ready{false};\nstd::atomic<const %s*> s_translator{nullptr};\n"
               "}  // namespace\n\n" % cls)
    out.append("// Created by the static initialisers of the library, destroyed at exit.\n"
               "THR_MUTEX g_dstr_%s_translator_mutex = nullptr;\n\n" % e.lower)
    out.append("const VTL_ENUM_TRANSLATOR* vtl_get_translator(%s) {\n"
               "    return dstr_get_or_create_translator(g_dstr_%s_translator_mutex, s_ready, s_translator);\n}\n\n"
               % (e.name, e.lower))
    out.append("bool dstr_exists_%s_by_string(const char* name) {\n"
               "    return vtl_get_translator(%s_INVALID)->exists_by_string(name);\n}\n\n" % (e.lower, e.prefix))
    out.append("%s dstr_get_%s_by_string(const char* name) {\n"
               "    return static_cast<%s>(vtl_get_translator(%s_INVALID)->get_enum_by_string(name));\n}\n\n"
               % (e.name, e.lower, e.name, e.prefix))
    out.append("const char* dstr_get_debug_string(%s value) {\n"
               "    return vtl_get_translator(value)->get_debug_string(value);\n}\n\n" % e.name)
    if e.has_user:
        out.append("const char* dstr_get_user_string(%s value) {\n"
                   "    return vtl_get_translator(value)->get_user_string(value);\n}\n" % e.name)
    else:
        out.append("// Without a user string table the answer is null for every value, and the\n"
                   "// translator is not created for it.\n"
                   "const char* dstr_get_user_string(%s) { return nullptr; }\n" % e.name)
    return "".join(out)


MODULE_RE = re.compile(r"^[a-z][a-z0-9_]*$")


def load_string_table(path, e, manifest):
    """Fills e.debug (and e.user) from the string-table file of e."""
    header = ("value", "debug_string", "user_string") if e.has_user else ("value", "debug_string")
    folded = {}
    for line, fields in read_tsv(path, header):
        value = parse_int(path, line, fields[0], "value")
        if value != len(e.debug):
            raise TableError("%s:%d: value %d, expected %d (values run from 0 in order)"
                             % (path, line, value, len(e.debug)))
        debug = fields[1]
        if not DEBUG_RE.match(debug):
            raise TableError("%s:%d: debug string %r must be upper case letters, digits and underscores"
                             % (path, line, debug))
        if debug.lower() in folded:
            raise TableError("%s:%d: debug string %r repeats that of value %d"
                             % (path, line, debug, folded[debug.lower()]))
        folded[debug.lower()] = value
        e.debug.append(debug)
        if e.has_user:
            user = fields[2]
            if user == NULL_FIELD:
                e.user.append(None)
            elif "\\" in user or any(ord(c) < 0x20 for c in user):
                raise TableError("%s:%d: user string %r holds a control character or a backslash"
                                 % (path, line, user))
            else:
                e.user.append(user)
    if len(e.debug) != e.count:
        raise TableError("%s: %d values, but %s lists %d for %s"
                         % (path, len(e.debug), manifest, e.count, e.name))


def load_module(data_dir, module):
    """The enumerations of module_translators.tsv that belong to `module`."""
    if not MODULE_RE.match(module):
        raise TableError("module prefix %r must be lower case letters, digits and underscores" % module)
    manifest = os.path.join(data_dir, "module_translators.tsv")
    enums, seen = [], set()
    for line, (owner, name, count, user) in read_tsv(manifest, ("module", "enumeration", "values", "user_strings")):
        if not MODULE_RE.match(owner):
            raise TableError("%s:%d: module %r must be lower case letters, digits and underscores"
                             % (manifest, line, owner))
        count, has_user = check_manifest_row(manifest, line, name, count, user, seen)
        if owner != module:
            continue
        e = Enumeration(len(enums) + 1, name, count, has_user)
        e.module = module
        enums.append(e)
    if not enums:
        raise TableError("%s: no enumeration listed for module %s" % (manifest, module))
    for e in enums:
        load_string_table(os.path.join(data_dir, e.lower + ".tsv"), e, manifest)
    return enums


def module_base(e):
    return "%s_%s_translator_auto" % (e.module, e.lower)


def gen_module_header(e):
    m = e.module
    out = [BANNER, "#pragma once\n\n#include \"vtl_enum_translator.h\"\n#include \"vx_export.h\"\n"]
    out.append("\n// Values 0 to N - 1 in table order; INVALID (-1) is the answer of a name\n"
               "// lookup for an unknown name; MAX and END are N.\n")
    out.append("enum %s : int {\n    %s_INVALID = -1,\n    %s_BEGIN = 0,\n" % (e.name, e.prefix, e.prefix))
    for v, d in enumerate(e.debug):
        out.append("    %s = %d,\n" % (d, v))
    out.append("    %s_MAX = %d,\n    %s_END = %d\n};\n\n" % (e.prefix, e.count, e.prefix, e.count))
    out.append("// %s (%d values, %s)\n" % (e.name, e.count, "debug and user strings" if e.has_user
                                             else "debug strings only"))
    out.append("VX_EXPORT const VTL_ENUM_TRANSLATOR* vtl_get_translator(%s value);\n" % e.name)
    out.append("VX_EXPORT bool %s_exists_%s_by_string(const char* name);\n" % (m, e.lower))
    out.append("VX_EXPORT %s %s_get_%s_by_string(const char* name);\n" % (e.name, m, e.lower))
    out.append("VX_EXPORT const char* %s_get_debug_string(%s value);\n" % (m, e.name))
    out.append("VX_EXPORT const char* %s_get_user_string(%s value);\n" % (m, e.name))
    return "".join(out)


def gen_module_source(e):
    """The enumtext source of e with the module's names in place of dstr's."""
    m = e.module
    text = gen_source(e)
    text = text.replace('#include "dstr_enum_translators.h"\n', '#include "%s.h"\n' % module_base(e))
    text = text.replace(c_string(e.source_name), c_string(module_base(e) + ".cpp"))
    text = text.replace(e.class_name, "%s_%s_TRANSLATOR" % (m.upper(), e.name))
    text = text.replace("g_dstr_%s_translator_mutex" % e.lower, "g_%s_%s_translator_mutex" % (m, e.lower))
    for f in ("exists_%s_by_string" % e.lower, "get_%s_by_string" % e.lower, "get_debug_string",
              "get_user_string"):
        text = text.replace("dstr_" + f + "(", "%s_%s(" % (m, f))
    return text


def module_outputs(enums):
    files = []
    for e in enums:
        files.append((module_base(e) + ".h", lambda e=e: gen_module_header(e)))
        files.append((module_base(e) + ".cpp", lambda e=e: gen_module_source(e)))
    return files


def outputs(enums):
    files = [("dstr_enum_translators_auto.h", lambda: gen_header(enums)),
             ("dstr_enum_translator_list_auto.h", lambda: gen_list(enums))]
    for e in enums:
        files.append((e.source_name, lambda e=e: gen_source(e)))
    return files


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--data-dir", required=True)
    ap.add_argument("--out-dir", required=True)
    ap.add_argument("--module", help="write the translators of this library's module_translators.tsv rows")
    args = ap.parse_args(argv)
    try:
        if args.module is not None:
            files = [(name, make()) for name, make in module_outputs(load_module(args.data_dir, args.module))]
        else:
            enums = load(args.data_dir)
            files = [(name, make()) for name, make in outputs(enums)]
    except TableError as e:
        sys.stderr.write("gen_dstr_translators: %s\n" % e)
        return 1
    os.makedirs(args.out_dir, exist_ok=True)
    for name, text in files:
        write_if_changed(os.path.join(args.out_dir, name), text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
