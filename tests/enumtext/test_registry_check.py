#!/usr/bin/env python3
"""The registry check of the build: the registry as committed passes, and
copies of it with one fault each are refused with a message naming it.

    test_registry_check.py <generator> <registry directory>
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

GENERATOR = sys.argv[1] if len(sys.argv) > 1 else ""
REGISTRY = sys.argv[2] if len(sys.argv) > 2 else ""


def edit_cell(path, value, column, text):
    with open(path) as f:
        lines = f.read().split("\n")
    header = lines[0].split("\t")
    col = header.index(column)
    for i, line in enumerate(lines[1:], 1):
        cells = line.split("\t")
        if cells and cells[0] == str(value):
            cells[col] = text(cells[col]) if callable(text) else text
            lines[i] = "\t".join(cells)
            break
    else:
        raise AssertionError("no row %s in %s" % (value, path))
    with open(path, "w") as f:
        f.write("\n".join(lines))


def cell(path, value, column):
    with open(path) as f:
        lines = f.read().split("\n")
    header = lines[0].split("\t")
    for line in lines[1:]:
        cells = line.split("\t")
        if cells[0] == str(value):
            return cells[header.index(column)]
    raise AssertionError(value)


class RegistryCheck(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.reg = os.path.join(self.dir, "data")
        shutil.copytree(REGISTRY, self.reg)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_check(self):
        out = os.path.join(self.dir, "out")
        return subprocess.run([sys.executable, GENERATOR, "--registry", self.reg, "--out", out],
                              capture_output=True, text=True)

    def f(self, name):
        return os.path.join(self.reg, name + ".tsv")

    def refused(self, *fragments):
        r = self.run_check()
        self.assertEqual(r.returncode, 1, r.stderr)
        for frag in fragments:
            self.assertIn(frag, r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "out", "dstr_translator_auto.cpp")))

    def test_committed_registry_passes_and_generates(self):
        r = self.run_check()
        self.assertEqual(r.returncode, 0, r.stderr)
        for name in ("dstr_translator_auto.cpp", "dstr_translator_auto.h", "dstr_translator_enums_auto.h",
                     "dstr_translator_functions_auto.h", "dstr_dev_part_enum_auto.h", "dstr_dev_part_enum_auto.cpp"):
            self.assertTrue(os.path.exists(os.path.join(self.dir, "out", name)), name)

    def test_user_string_colliding_with_another_value(self):
        edit_cell(self.f("dev_family_enum"), 2, "user", "ulvet1k")
        self.refused("dev_family_enum.tsv:2:", '"ULVET1K" collides in upper case with different values (2 and 1)')

    def test_debug_strings_equal_ignoring_case(self):
        edit_cell(self.f("dev_pkg_enum"), 2, "debug", "BGA")
        edit_cell(self.f("dev_pkg_enum"), 2, "user", "BGA")
        self.refused("dev_pkg_enum.tsv:3:", "equals that of value 1 in upper case")

    def test_alias_colliding_with_a_string(self):
        other = cell(self.f("dev_device_enum"), 5, "user").upper()
        edit_cell(self.f("dev_device_enum"), 382, "aliases", lambda a: a + "|" + other)
        self.refused("dev_device_enum.tsv", 'alias "%s" of value 382 collides in upper case with a string of value 5'
                     % other)

    def test_alias_count(self):
        edit_cell(self.f("dev_location_enum"), 3, "aliases", "")
        self.refused("DEV_LOCATION_ENUM has 3 aliases, expected 4")

    def test_alias_not_upper_case(self):
        edit_cell(self.f("dev_location_enum"), 3, "aliases", "Column")
        self.refused("alias 'Column' of value 3 is not written in upper case")

    def test_value_count(self):
        with open(self.f("dev_edge_enum")) as f:
            text = f.read()
        with open(self.f("dev_edge_enum"), "w") as f:
            f.write(text.rstrip("\n").rsplit("\n", 1)[0] + "\n")
        self.refused("DEV_EDGE_ENUM has 3 values, expected 4")

    def test_values_out_of_order(self):
        edit_cell(self.f("dev_rotation_enum"), 3, "value", "7")
        self.refused("dev_rotation_enum.tsv:4:", "value '7' out of order; expected 3")

    def test_part_run_broken(self):
        edit_cell(self.f("dev_part_enum"), 56, "family", "ULVET1K")
        edit_cell(self.f("dev_part_enum"), 56, "device", cell(self.f("dev_part_enum"), 55, "device"))
        self.refused("parts of family 1 (ULVET1K) are 1-56, expected 1-55")

    def test_parts_out_of_family_order(self):
        edit_cell(self.f("dev_part_enum"), 100, "family", "MURVANE")
        self.refused("dev_part_enum.tsv:", "the runs must be in family order")

    def test_part_of_a_device_of_another_family(self):
        edit_cell(self.f("dev_part_enum"), 1, "device", cell(self.f("dev_device_enum"), 5, "debug"))
        self.refused("part 1 of family 1 names device")

    def test_operating_condition_run(self):
        edit_cell(self.f("dev_operating_conditions_enum"), 266, "family", "OSKEL")
        self.refused("operating-condition sets of family 51 (OSKEL) are 244-266, expected 244-265")

    def test_device_run(self):
        edit_cell(self.f("dev_device_enum"), 509, "family", "VIRTUAL_JTAG_TAP")
        self.refused("devices of family 55 (VIRTUAL_JTAG_TAP) are 508-509, expected 508-508")

    def test_pinned_names(self):
        edit_cell(self.f("dev_family_enum"), 30, "user", "Plenar 2")
        self.refused("family 30 must have the user string 'Plenar II'")

    def test_pinned_element(self):
        edit_cell(self.f("dev_element_enum"), 276, "debug", "LAB_LINES")
        self.refused("element 276 must have the debug string 'LAB_LINE'")

    def test_key_count(self):
        v = 1
        debug = cell(self.f("dev_part_enum"), v, "debug")
        edit_cell(self.f("dev_part_enum"), v, "user", debug)
        self.refused("the DEV_PART_ENUM hash would hold 15852 keys, expected 15853")

    def test_lower_case_debug_string(self):
        edit_cell(self.f("dev_edge_enum"), 1, "debug", "Top")
        edit_cell(self.f("dev_edge_enum"), 1, "user", "Top")
        self.refused("debug string 'Top' of value 1 is not upper case")

    def test_header(self):
        with open(self.f("dev_speed_enum")) as f:
            text = f.read()
        with open(self.f("dev_speed_enum"), "w") as f:
            f.write(text.replace("value\tdebug\tuser", "value\tuser\tdebug", 1))
        self.refused("dev_speed_enum.tsv:1: header is")

    def test_missing_file(self):
        os.remove(self.f("dev_orientation_enum"))
        self.refused("missing registry file of DEV_ORIENTATION_ENUM")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
