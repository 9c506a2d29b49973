#!/usr/bin/env python3
"""Every generator that reads the product-data registry refuses a malformed
copy of it with a message naming the file and line and exit status 1, never
a Python traceback, and writes no output then.

    test_generator_errors.py <tools directory> <registry directory> <work directory>
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOLS = sys.argv[1] if len(sys.argv) > 1 else ""
REGISTRY = sys.argv[2] if len(sys.argv) > 2 else ""
WORK = sys.argv[3] if len(sys.argv) > 3 else None


# Each generator: its script, its arguments (registry and output directory
# filled in), the prefix of its messages.
GENERATORS = {
    "dstr": ("dstr/gen_dstr_translator.py", ["--registry", "{reg}", "--out", "{out}"],
             "enumeration registry error: "),
    "translators": ("dstr_translators/gen_dstr_translators.py",
                    ["--data-dir", "{reg}/translators", "--out-dir", "{out}"], ""),
    "blockenumtext": ("blockenumtext/gen_blockenumtext.py",
                      ["--data", "{reg}/blockenumtext", "--shared", "{reg}/translators",
                       "--shared", "{reg}/portstrings", "--out", "{out}"],
                      "gen_blockenumtext: "),
    "portstrings": ("portstrings/gen_port_types.py", ["{reg}/portstrings", "{out}"], ""),
    "info_keys": ("catalogue/gen_family_info_keys.py", ["{reg}/catalogue/dev_family_info_keys.tsv", "{out}/keys.cpp"],
                  "catalogue registry error: "),
    "family_tables": ("catalogue/gen_family_tables.py", ["{reg}", "{out}/tables.cpp"], "catalogue registry error: "),
    "sample": ("catalogue/gen_sample_family_info.py", ["{reg}", "{out}/sample.part"], "catalogue registry error: "),
    "tcl_args": ("scriptbind/gen_tcl_args.py",
                 ["{reg}/tcl/tcl_packages.tsv", "{reg}/tcl/dev_tcl_commands.tsv", "Ddb", "{out}"],
                 "tcl option table error: "),
    "ace_tables": ("drawings/gen_ace_tables.py", ["{reg}", "{out}/ace_tables.cpp"], "catalogue registry error: "),
    "sample_rsi": ("rsi/gen_sample_rsi.py", ["{reg}", "{out}/rsi"], "catalogue registry error: "),
    "sample_drawings": ("drawings/gen_sample_drawings.py", ["{reg}", "{out}/drawings"], "catalogue registry error: "),
}


def append_to_line(text, line, extra):
    lines = text.split(b"\n")
    lines[line - 1] += extra
    return b"\n".join(lines)


def drop_last_cell(text, line):
    lines = text.split(b"\n")
    lines[line - 1] = lines[line - 1].rsplit(b"\t", 1)[0]
    return b"\n".join(lines)


# (name, generator, registry file, how it is broken, fragments of the message)
CASES = [
    ("dstr_non_ascii", "dstr", "dev_edge_enum.tsv", lambda t: append_to_line(t, 3, "\u00e9".encode()),
     ["dev_edge_enum.tsv:3: byte 0xc3 is not ASCII"]),
    ("dstr_unreadable", "dstr", "dev_edge_enum.tsv", "directory",
     ["dev_edge_enum.tsv: cannot read the registry file of DEV_EDGE_ENUM"]),
    ("translators_not_utf8", "translators", "translators/dev_slew_rate_enum.tsv",
     lambda t: append_to_line(t, 2, b"\xff"), ["dev_slew_rate_enum.tsv:2: byte 0xff is not UTF-8 text"]),
    ("blockenumtext_missing_keys", "blockenumtext", "blockenumtext/keys.tsv", "missing",
     ["keys.tsv: cannot read: No such file or directory"]),
    ("blockenumtext_not_utf8", "blockenumtext", "blockenumtext/value_enums.tsv",
     lambda t: append_to_line(t, 1, b"\xc3"), ["value_enums.tsv:1: byte 0xc3 is not UTF-8 text"]),
    ("blockenumtext_cga_key_beyond_count", "blockenumtext", "blockenumtext/cga_keys.tsv",
     lambda t: t + b"CGA_INT_DATA_ENUM\t540\tbeyond\t-\n", ["cga_keys.tsv:", "key 540 outside CGA_INT_DATA_ENUM"]),
    ("blockenumtext_cga_names_on_bool_key", "blockenumtext", "blockenumtext/cga_keys.tsv",
     lambda t: t.replace(b"\tpower_up_dont_care\t-", b"\tpower_up_dont_care\t*:CDB_RAM_PORT_ENUM", 1),
     ["cga_keys.tsv:", "bad values '*:CDB_RAM_PORT_ENUM'"]),
    ("blockenumtext_cga_missing_counts", "blockenumtext", "blockenumtext/cga_enumerations.tsv", "missing",
     ["cga_enumerations.tsv: cannot read: No such file or directory"]),
    ("portstrings_constant_beyond_table", "portstrings", "portstrings/port_type_constants.tsv",
     lambda t: t + b"DB_INPUT_PORT_TYPE\t5000\tDB_FAR_AWAY\n",
     ["port_type_constants.tsv: DB_INPUT_PORT_TYPE has no value 5000"]),
    ("portstrings_constant_repeats_a_name", "portstrings", "portstrings/port_type_constants.tsv",
     lambda t: t + b"DB_INPUT_PORT_TYPE\t40\tDB_INPUT_DATAA\n",
     ["a constant of DB_INPUT_PORT_TYPE repeats another"]),
    ("info_keys_missing", "info_keys", "catalogue/dev_family_info_keys.tsv", "missing",
     ["dev_family_info_keys.tsv: cannot read: No such file or directory"]),
    ("info_keys_short_row", "info_keys", "catalogue/dev_family_info_keys.tsv", lambda t: drop_last_cell(t, 2),
     ["dev_family_info_keys.tsv:2: ", "cells, expected"]),
    ("info_keys_long_row", "info_keys", "catalogue/dev_family_info_keys.tsv", lambda t: append_to_line(t, 3, b"\tx"),
     ["dev_family_info_keys.tsv:3: ", "cells, expected"]),
    ("family_tables_short_row", "family_tables", "dev_device_enum.tsv", lambda t: drop_last_cell(t, 4),
     ["dev_device_enum.tsv:4: 4 cells, expected 5 as in the header line"]),
    ("family_tables_unreadable", "family_tables", "dev_part_enum.tsv", "directory",
     ["dev_part_enum.tsv: cannot read: Is a directory"]),
    ("sample_long_row", "sample", "dev_part_enum.tsv", lambda t: append_to_line(t, 10, b"\textra"),
     ["dev_part_enum.tsv:10: 11 cells, expected 10 as in the header line"]),
    ("sample_not_utf8", "sample", "dev_family_trait_enum.tsv", lambda t: append_to_line(t, 5, b"\xe9"),
     ["dev_family_trait_enum.tsv:5: byte 0xe9 is not UTF-8 text"]),
    ("tcl_args_missing_packages", "tcl_args", "tcl/tcl_packages.tsv", "missing",
     ["tcl_packages.tsv: cannot read: No such file or directory"]),
    ("tcl_args_short_row", "tcl_args", "tcl/dev_tcl_commands.tsv", lambda t: drop_last_cell(t, 3),
     ["dev_tcl_commands.tsv:3: 6 cells, expected 7 as in the header line"]),
    ("tcl_args_bad_kind", "tcl_args", "tcl/dev_tcl_commands.tsv", lambda t: t.replace(b"\tflag\t", b"\tbool\t", 1),
     ["dev_tcl_commands.tsv:2: kind, positional or optional"]),
    ("tcl_args_help_option", "tcl_args", "tcl/dev_tcl_commands.tsv",
     lambda t: t + b"get_base_device_of\thelp\tflag\t0\t1\t\t\n",
     ["dev_tcl_commands.tsv:62: help is a help option of every command"]),
    ("tcl_args_split_command", "tcl_args", "tcl/dev_tcl_commands.tsv",
     lambda t: t + b"get_family_list\tdebug\tflag\t0\t1\t\t\n",
     ["dev_tcl_commands.tsv:62: rows of command get_family_list are not together"]),
    ("tcl_args_twice", "tcl_args", "tcl/dev_tcl_commands.tsv",
     lambda t: t + b"get_base_device_of\tdevice\tstring\t0\t1\t\t\n",
     ["dev_tcl_commands.tsv:62: option device twice"]),
    ("ace_tables_unknown_element", "ace_tables", "ace/element_display.tsv",
     lambda t: t.replace(b"HSSI_STRIP\t", b"NO_SUCH_ELEMENT\t", 1),
     ["element_display.tsv: element NO_SUCH_ELEMENT is not in dev_element_enum.tsv"]),
    ("ace_tables_bad_flag", "ace_tables", "ace/element_display.tsv", lambda t: t.replace(b"23.0\t0", b"23.0\t2", 1),
     ["rx of HSSI_STRIP is '2', not 0 or 1"]),
    ("ace_tables_short_row", "ace_tables", "ace/channel_display.tsv", lambda t: drop_last_cell(t, 3),
     ["channel_display.tsv:3: 4 cells, expected 5 as in the header line"]),
    ("sample_rsi_missing_trees", "sample_rsi", "translators/dev_pass_tree_enum.tsv", "missing",
     ["dev_pass_tree_enum.tsv: cannot read: No such file or directory"]),
    ("sample_drawings_no_role", "sample_drawings", "ace/sample_drawing.tsv",
     lambda t: t.replace(b"pll\t", b"plx\t", 1), ["sample_drawing.tsv: no row for role pll"]),
]


class GeneratorErrors(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(dir=WORK)
        self.reg = os.path.join(self.dir, "data")
        self.out = os.path.join(self.dir, "out")
        shutil.copytree(REGISTRY, self.reg)
        os.mkdir(self.out)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_generator(self, name):
        script, args, _ = GENERATORS[name]
        args = [a.format(reg=self.reg, out=self.out) for a in args]
        return subprocess.run([sys.executable, os.path.join(TOOLS, script)] + args, capture_output=True, text=True)

    def test_registry_as_committed_passes_every_generator(self):
        for name in GENERATORS:
            with self.subTest(name):
                r = self.run_generator(name)
                self.assertEqual(r.returncode, 0, r.stderr)

    def test_malformed_registry_is_refused_with_its_message(self):
        for case, name, table, breakage, fragments in CASES:
            with self.subTest(case):
                self.tearDown()
                self.setUp()
                path = os.path.join(self.reg, table)
                if breakage in ("missing", "directory"):
                    os.remove(path)
                    if breakage == "directory":
                        os.mkdir(path)
                else:
                    with open(path, "rb") as f:
                        text = f.read()
                    with open(path, "wb") as f:
                        f.write(breakage(text))
                r = self.run_generator(name)
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertNotIn("Traceback", r.stderr)
                self.assertTrue(r.stderr.startswith(GENERATORS[name][2]), r.stderr)
                for fragment in fragments:
                    self.assertIn(fragment, r.stderr)
                self.assertEqual(os.listdir(self.out), [], "output written for a malformed registry")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
