#!/usr/bin/env python3
"""Generates the option layer of one Tcl package from the registry: the
option enumeration with its names, the exact-name table, each command's
prefix table, the option tables and command definitions, the command-object
table, the command table and the package's entry points.

usage: gen_tcl_args.py PACKAGES_TSV COMMANDS_TSV STATIC_NAME OUT_DIR

PACKAGES_TSV holds one descriptor row per package; STATIC_NAME selects the
row. COMMANDS_TSV holds one row per option of a command (a command without
options has one row with an empty option), in command-table order; options of
kind flag, string or uint, positional and optional as 0/1, a group number
(options of one command with the same number form a group) and the legal
words of a word option separated by '|'. The outputs are <base>.h and
<base>.cpp, <base> being the last component of the descriptor's source.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from genlib import TsvError, c_string, read_tsv, write_if_changed  # noqa: E402

PACKAGE_COLUMNS = ["static_name", "namespace", "version", "library", "prefix", "module_tag", "source",
                   "enum_prefix", "package_word"]
COMMAND_COLUMNS = ["command", "option", "kind", "positional", "optional", "group", "values"]
KINDS = {"flag": 0, "string": 1, "uint": 4}
HELP = ["h", "help", "long_help"]


def fail(path, line, what):
    raise SystemExit("tcl option table error: %s:%d: %s" % (path, line, what))


def table(path, columns):
    try:
        return list(read_tsv(path, header=columns, columns=len(columns), carriage_return="row"))
    except OSError as e:
        raise SystemExit("tcl option table error: %s: cannot read: %s" % (path, e.strerror))
    except UnicodeDecodeError as e:
        raise SystemExit("tcl option table error: %s: byte 0x%02x is not UTF-8 text" % (path, e.object[e.start]))
    except TsvError as e:
        if e.kind == "header":
            what = "header %s, expected %s" % (" ".join(e.got), " ".join(e.expected))
        elif e.kind == "columns":
            what = "%d cells, expected %d as in the header line" % (e.got, e.expected)
        else:
            what = {"empty": "no header line", "cr": "carriage return"}[e.kind]
        fail(e.path, e.line, what)


def identifier(text):
    return re.sub(r"[^A-Za-z0-9]", "_", text).upper()


def load(packages_path, commands_path, static_name):
    package = None
    for _, cells in table(packages_path, PACKAGE_COLUMNS):
        if cells[0] == static_name:
            package = dict(zip(PACKAGE_COLUMNS, cells))
    if package is None:
        raise SystemExit("tcl option table error: %s: no package %s" % (packages_path, static_name))
    commands = []  # (name, [option dicts]) in table order
    by_name = {}
    for line, cells in table(commands_path, COMMAND_COLUMNS):
        row = dict(zip(COMMAND_COLUMNS, cells))
        name = row["command"]
        if not re.fullmatch(r"[a-z_][a-z0-9_]*", name):
            fail(commands_path, line, "command name %r" % name)
        if name not in by_name:
            by_name[name] = []
            commands.append((name, by_name[name]))
        elif commands[-1][0] != name:
            fail(commands_path, line, "rows of command %s are not together" % name)
        if row["option"] == "":
            continue
        if row["option"] in HELP:
            fail(commands_path, line, "%s is a help option of every command" % row["option"])
        if row["kind"] not in KINDS or row["positional"] not in "01" or row["optional"] not in "01":
            fail(commands_path, line, "kind, positional or optional")
        if any(o["option"] == row["option"] for o in by_name[name]):
            fail(commands_path, line, "option %s twice" % row["option"])
        row["values"] = [w for w in row["values"].split("|") if w]
        row["line"] = line
        by_name[name].append(row)
    for name, options in commands:
        positional = [o for o in options if o["positional"] == "1"]
        named = sorted((o for o in options if o["positional"] == "0"), key=lambda o: o["option"].encode())
        options[:] = named + positional
    return package, commands


def prefixes(named):
    """(prefix, option) pairs of the proper prefixes that exactly one named option begins with."""
    result = []
    for name in named:
        for k in range(1, len(name)):
            p = name[:k]
            if sum(1 for other in named if other.startswith(p)) == 1:
                result.append((p, name))
    return result


def vocabulary_tables(c, kind, names):
    """The names of a vocabulary (identifiers 1 to N) and their exact-name
    table, built on first use and freed at unload."""
    c.append("constexpr int32_t %s_END = %d;" % (kind.upper(), len(names) + 1))
    c.append("const char* const s_%ss[%s_END] = {" % (kind, kind.upper()))
    c.append("    nullptr,")
    for n in names:
        c.append("    %s," % c_string(n))
    c.append("};\n")
    c.append("NAME_HASH* s_%s_table = nullptr;" % kind)
    c.append("void free_%s_table() {\n    delete s_%s_table;\n    s_%s_table = nullptr;\n}" % (kind, kind, kind))
    c.append("NAME_HASH& %s_table() {" % kind)
    c.append("    if (s_%s_table == nullptr) {" % kind)
    c.append("        s_%s_table = new NAME_HASH();" % kind)
    c.append("        for (int32_t i = 1; i < %s_END; ++i) s_%s_table->insert(s_%ss[i], i);" % (kind.upper(), kind, kind))
    c.append("        std::atexit(free_%s_table);" % kind)
    c.append("    }")
    c.append("    return *s_%s_table;" % kind)
    c.append("}\n")


def vocabulary_functions(c, kind, function, enum):
    """The identifier-to-name function of a vocabulary (an identifier outside
    1 to N is an internal error) and its exact lookup (the end marker for a
    null or empty name, else 0 when unknown)."""
    c.append("const char* %s_to_name(int32_t value) {" % function)
    c.append("    %s_table();" % kind)
    c.append("    if (value < 1 || value >= %s_END)" % kind.upper())
    c.append("        MSG_INTERNAL_ERROR::report(\"The calling function has passed an illegal %s\", MODULE_TAG, SOURCE, __LINE__);"
             % enum)
    c.append("    return s_%ss[value];" % kind)
    c.append("}\n")
    c.append("int32_t %s_by_name(const char* name) {" % function)
    c.append("    NAME_HASH& table = %s_table();" % kind)
    c.append("    if (name == nullptr || *name == '\\0') return %s_END;" % kind.upper())
    c.append("    NAME_HASH::ITERATOR it = table.find(name);")
    c.append("    return it.is_end() ? 0 : it.get_value();")
    c.append("}\n")


def generate(package, commands):
    ep = package["enum_prefix"]
    lp = ep.lower()
    enum = ep + "_AUTO_ARGUMENT_ENUM"
    base = os.path.basename(package["source"])
    names = HELP + sorted({o["option"] for _, opts in commands for o in opts}, key=lambda n: n.encode())
    ids = {n: i for i, n in enumerate(names, start=1)}
    end = len(names) + 1
    words = sorted({w for _, opts in commands for o in opts for w in o["values"]}, key=lambda w: w.encode())
    word_ids = {w: i for i, w in enumerate(words, start=1)}
    venum = ep + "_AUTO_VALUE_ENUM"
    cmd_enum = [ep + "_TCL_CMD_" + identifier(c) for c, _ in commands]
    arg = lambda n: ep + "_AUTO_ARGUMENT_" + identifier(n)  # noqa: E731
    pkg = package["prefix"]

    h = []
    h.append("// Generated by tools/scriptbind/gen_tcl_args.py from h/data/tcl; do not edit.")
    h.append("// The option layer and the entry points of the Tcl package %s." % package["namespace"])
    h.append("#pragma once\n\n#include <cstdint>\n\n#include \"scriptbind.h\"\n#include \"vx_export.h\"\n")
    h.append("enum %s : int32_t {" % enum)
    h.append("    %s_AUTO_ARGUMENT_NONE = 0," % ep)
    for n in names:
        h.append("    %s = %d," % (arg(n), ids[n]))
    h.append("    %s_AUTO_ARGUMENT_END = %d," % (ep, end))
    h.append("};\n")
    if words:
        h.append("enum %s : int32_t {" % venum)
        h.append("    %s_AUTO_VALUE_NONE = 0," % ep)
        for w in words:
            h.append("    %s_AUTO_VALUE_%s = %d," % (ep, identifier(w), word_ids[w]))
        h.append("    %s_AUTO_VALUE_END = %d," % (ep, len(words) + 1))
        h.append("};\n")
    h.append("// The commands in command-table order.")
    h.append("enum %s_TCL_COMMAND_ENUM : int32_t {" % ep)
    for i, e in enumerate(cmd_enum):
        h.append("    %s = %d," % (e, i))
    h.append("    %s_TCL_CMD_COUNT = %d," % (ep, len(commands)))
    h.append("};\n")
    h.append("// The name of an option identifier (1 to %d); any other is an internal error." % (end - 1))
    h.append("VX_EXPORT const char* %s_auto_argument_enum_to_name(int32_t option);" % lp)
    h.append("// The identifier of an exact option name; the end marker for a null or empty name, else 0.")
    h.append("VX_EXPORT int32_t %s_auto_argument_enum_by_name(const char* name);" % lp)
    h.append("// The option a command's word (without its dash) selects: an exact name of its")
    h.append("// named options, else a prefix that only one of them begins with; 0 otherwise.")
    h.append("VX_EXPORT int32_t %s_auto_argument_enum_of_command(int32_t command, const char* name);" % lp)
    if words:
        h.append("VX_EXPORT const char* %s_auto_value_enum_to_name(int32_t value);" % lp)
        h.append("VX_EXPORT int32_t %s_auto_value_enum_by_name(const char* name);" % lp)
    h.append("VX_EXPORT extern const KTCL_CMD_DEFINITION %s_tcl_command_definitions[%s_TCL_CMD_COUNT];" % (lp, ep))
    h.append("// The command object of a command, made on its first call.")
    h.append("VX_EXPORT KTCL_CMD* %s_tcl_command_object(int32_t command);" % lp)
    h.append("// Parses a call's words through the command's object (the opening of every handler).")
    h.append("int %s_tcl_process_arguments(KTCL_ARGS& args, int32_t command, bool* help, int argc, const char** argv);"
             % lp)
    h.append("// The command objects made so far, and their release (the table's exit handler).")
    h.append("VX_EXPORT int %s_tcl_command_object_count();" % lp)
    h.append("VX_EXPORT void %s_tcl_free_command_objects();\n" % lp)
    h.append("// The handlers, one per command.")
    for c, _ in commands:
        h.append("int %s_tcl_%s(ClientData client_data, Tcl_Interp* interp, int argc, const char** argv);" % (lp, c))
    h.append("\nVX_EXPORT extern KTCL_CALLBACK %s_command_table[%d];\n" % (pkg, len(commands) + 1))
    h.append('extern "C" {')
    h.append("VX_EXPORT int %s_Init(Tcl_Interp* interp);" % package["static_name"])
    h.append("VX_EXPORT int %s_Unload(Tcl_Interp* interp, int flags);" % package["static_name"])
    h.append("VX_EXPORT int %s_register_tcl();" % pkg)
    h.append("VX_EXPORT void %s_unregister_tcl();" % pkg)
    h.append("}\n")
    h.append("// The package's static initialiser (run by the library's init unit).")
    h.append("void %s_static_init();" % pkg)

    c = []
    c.append("// Generated by tools/scriptbind/gen_tcl_args.py from h/data/tcl; do not edit.")
    c.append("#include \"%s.h\"\n" % base)
    c.append("#include <cstdlib>\n\n#include \"diagpost.h\"\n#include \"ktcl_package.h\"\n#include \"vtl_hash_sys.h\"\n")
    c.append("namespace {\n")
    c.append("using NAME_HASH = VTL_HASH<const char*, int32_t, VTL_CSTRING_OPS>;")
    c.append("constexpr const char* SOURCE = %s;" % c_string(package["source"]))
    c.append("constexpr const char* MODULE_TAG = %s;" % c_string(package["module_tag"]))
    c.append("constexpr int32_t COMMANDS = %d;\n" % len(commands))
    vocabulary_tables(c, "name", names)
    c.append("struct PREFIX_ENTRY {\n    const char* prefix;\n    int32_t option;\n};\n")
    c.append("// Named options (help options included) of each command, by identifier.")
    c.append("const bool s_named[COMMANDS][NAME_END] = {")
    for cname, opts in commands:
        named = set(HELP) | {o["option"] for o in opts if o["positional"] == "0"}
        c.append("    {%s},  // %s" % (", ".join("true" if i > 0 and names[i - 1] in named else "false"
                                               for i in range(end)), cname))
    c.append("};\n")
    for cname, opts in commands:
        named = HELP + [o["option"] for o in opts if o["positional"] == "0"]
        c.append("const PREFIX_ENTRY s_prefixes_%s[] = {" % cname)
        for p, o in prefixes(named):
            c.append("    {%s, %s}," % (c_string(p), arg(o)))
        c.append("    {nullptr, 0},\n};")
    c.append("const PREFIX_ENTRY* const s_prefixes[COMMANDS] = {")
    for cname, _ in commands:
        c.append("    s_prefixes_%s," % cname)
    c.append("};\n")
    c.append("// Each command's prefix table, built on its first lookup that is no exact name.")
    c.append("NAME_HASH* s_prefix_tables[COMMANDS] = {};")
    c.append("bool s_prefix_exit_registered = false;")
    c.append("void free_prefix_tables() {")
    c.append("    for (NAME_HASH*& t : s_prefix_tables) {\n        delete t;\n        t = nullptr;\n    }")
    c.append("}")
    c.append("NAME_HASH& prefix_table(int32_t command) {")
    c.append("    NAME_HASH*& t = s_prefix_tables[command];")
    c.append("    if (t == nullptr) {")
    c.append("        uint32_t n = 0;")
    c.append("        for (const PREFIX_ENTRY* e = s_prefixes[command]; e->prefix; ++e) ++n;")
    c.append("        t = new NAME_HASH();")
    c.append("        t->reserve(2 * n);")
    c.append("        for (const PREFIX_ENTRY* e = s_prefixes[command]; e->prefix; ++e) t->insert(e->prefix, e->option);")
    c.append("        if (!s_prefix_exit_registered) {\n            std::atexit(free_prefix_tables);")
    c.append("            s_prefix_exit_registered = true;\n        }")
    c.append("    }")
    c.append("    return *t;")
    c.append("}\n")
    c.append("int32_t lookup(int32_t command, const char* name) {")
    c.append("    if (name == nullptr || *name == '\\0') {")
    c.append("        prefix_table(command);")
    c.append("        return NAME_END;")
    c.append("    }")
    c.append("    // Both tables hash alike: the word is hashed once for the two probes.")
    c.append("    const uint32_t hash = VTL_CSTRING_OPS::hash(name);")
    c.append("    NAME_HASH::ITERATOR it = name_table().find_hashed(name, hash);")
    c.append("    if (!it.is_end() && s_named[command][it.get_value()]) return it.get_value();")
    c.append("    it = prefix_table(command).find_hashed(name, hash);")
    c.append("    return it.is_end() ? 0 : it.get_value();")
    c.append("}\n")
    for i, (cname, _) in enumerate(commands):
        c.append("int32_t option_of_%s(const char* name) { return lookup(%d, name); }" % (cname, i))
    c.append("")
    if words:
        vocabulary_tables(c, "word", words)
    for cname, opts in commands:
        for o in opts:
            if o["values"]:
                c.append("const int32_t s_values_%s_%s[] = {%s, 0};" % (
                    cname, identifier(o["option"]).lower(),
                    ", ".join("%s_AUTO_VALUE_%s" % (ep, identifier(w)) for w in o["values"])))
        c.append("const KTCL_OPTION s_options_%s[] = {" % cname)
        for o in opts:
            values = "s_values_%s_%s" % (cname, identifier(o["option"]).lower()) if o["values"] else "nullptr"
            c.append("    {%s, %d, %s, %s, %s}," % (arg(o["option"]), KINDS[o["kind"]], o["positional"],
                                                    o["optional"], values))
        c.append("    {0, 0, 0, 0, nullptr},\n};")
        groups = {}
        for o in opts:
            if o["group"]:
                groups.setdefault(o["group"], []).append(o["option"])
        if groups:
            for g, members in sorted(groups.items()):
                c.append("const int32_t s_group_%s_%s[] = {%s, 0};" % (cname, g, ", ".join(arg(m) for m in members)))
            c.append("const int32_t* const s_groups_%s[] = {%s, nullptr};" % (
                cname, ", ".join("s_group_%s_%s" % (cname, g) for g in sorted(groups))))
    c.append("\n// The command-object table: one slot per command-table row.")
    c.append("KTCL_CMD* s_command_objects[COMMANDS];")
    c.append("bool s_command_objects_ready = false;\n")
    c.append("}  // namespace\n")
    vocabulary_functions(c, "name", lp + "_auto_argument_enum", enum)
    c.append("int32_t %s_auto_argument_enum_of_command(int32_t command, const char* name) {" % lp)
    c.append("    if (command < 0 || command >= COMMANDS)")
    c.append("        MSG_INTERNAL_ERROR::report(\"command < COMMANDS\", MODULE_TAG, SOURCE, __LINE__);")
    c.append("    return lookup(command, name);")
    c.append("}\n")
    if words:
        vocabulary_functions(c, "word", lp + "_auto_value_enum", venum)
    c.append("const KTCL_CMD_DEFINITION %s_tcl_command_definitions[%s_TCL_CMD_COUNT] = {" % (lp, ep))
    for cname, opts in commands:
        has_words = any(o["values"] for o in opts)
        has_groups = any(o["group"] for o in opts)
        vfun = ("%s_auto_value_enum_to_name, %s_auto_value_enum_by_name" % (lp, lp)) if has_words else "nullptr, nullptr"
        gl = ("s_groups_%s, s_groups_%s" % (cname, cname)) if has_groups else "nullptr, nullptr"
        c.append("    {%s, %s, %s_auto_argument_enum_to_name, option_of_%s, %s, s_options_%s, %s}," % (
            c_string(package["package_word"]), c_string(cname), lp, cname, vfun, cname, gl))
    c.append("};\n")
    c.append("int %s_tcl_command_object_count() {" % lp)
    c.append("    int n = 0;")
    c.append("    if (s_command_objects_ready)")
    c.append("        for (KTCL_CMD* cmd : s_command_objects) n += cmd != nullptr;")
    c.append("    return n;")
    c.append("}\n")
    c.append("void %s_tcl_free_command_objects() {" % lp)
    c.append("    for (KTCL_CMD*& cmd : s_command_objects) {\n        delete cmd;\n        cmd = nullptr;\n    }")
    c.append("}\n")
    c.append("KTCL_CMD* %s_tcl_command_object(int32_t command) {" % lp)
    c.append("    if (command < 0 || command >= COMMANDS)")
    c.append("        MSG_INTERNAL_ERROR::report(\"command < COMMANDS\", MODULE_TAG, SOURCE, __LINE__);")
    c.append("    if (!s_command_objects_ready) {")
    c.append("        for (KTCL_CMD*& cmd : s_command_objects) cmd = nullptr;")
    c.append("        std::atexit(%s_tcl_free_command_objects);" % lp)
    c.append("        s_command_objects_ready = true;")
    c.append("    }")
    c.append("    KTCL_CMD*& slot = s_command_objects[command];")
    c.append("    if (slot == nullptr) slot = new KTCL_CMD(&%s_tcl_command_definitions[command]);" % lp)
    c.append("    return slot;")
    c.append("}\n")
    c.append("int %s_tcl_process_arguments(KTCL_ARGS& args, int32_t command, bool* help, int argc, const char** argv) {"
             % lp)
    c.append("    return args.process_tcl_command_arguments(%s_tcl_command_object(command), help, argc, argv);" % lp)
    c.append("}\n")
    c.append("KTCL_CALLBACK %s_command_table[%d] = {" % (pkg, len(commands) + 1))
    for cname, _ in commands:
        c.append("    {%s_tcl_%s, %s, 0}," % (lp, cname, c_string(cname)))
    c.append("    {nullptr, nullptr, 0},")
    c.append("};\n")
    c.append("namespace {\n")
    c.append("const KTCL_PACKAGE_DESC s_package = {")
    c.append("    %s, %s_Init, %s, %s, %s, %s, MODULE_TAG, SOURCE, %s_command_table," % (
        c_string(package["static_name"]), package["static_name"], c_string(package["namespace"]),
        c_string(package["version"]), c_string(package["library"]), c_string(package["prefix"]), pkg))
    c.append("};\n")
    c.append("void exit_handler() { ktcl_package_exit(s_package); }\n")
    c.append("}  // namespace\n")
    c.append('extern "C" {')
    c.append("int %s_register_tcl() { return ktcl_package_register(s_package); }" % pkg)
    c.append("void %s_unregister_tcl() { ktcl_package_unregister(s_package); }" % pkg)
    c.append("int %s_Init(Tcl_Interp* interp) { return ktcl_package_init(s_package, interp); }"
             % package["static_name"])
    c.append("int %s_Unload(Tcl_Interp* interp, int) { return ktcl_package_unload(s_package, interp); }"
             % package["static_name"])
    c.append("}\n")
    c.append("void %s_static_init() { ktcl_package_static_init(s_package, exit_handler); }" % pkg)
    return base, "\n".join(h) + "\n", "\n".join(c) + "\n"


def main(argv):
    if len(argv) != 5:
        raise SystemExit(__doc__)
    package, commands = load(argv[1], argv[2], argv[3])
    base, header, source = generate(package, commands)
    write_if_changed(os.path.join(argv[4], base + ".h"), header)
    write_if_changed(os.path.join(argv[4], base + ".cpp"), source)


if __name__ == "__main__":
    main(sys.argv)
