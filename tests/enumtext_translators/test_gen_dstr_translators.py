#!/usr/bin/env python3
"""The translator generator refuses broken tables with a message that names the
file, and writes nothing then.

Usage: test_gen_dstr_translators.py GENERATOR DATA_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

GENERATOR = None
DATA_DIR = None


def replace_in(path, old, new, count=1):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    assert old in text, (path, old)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text.replace(old, new, count))


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.data = os.path.join(self.tmp, "data")
        self.out = os.path.join(self.tmp, "out")
        shutil.copytree(DATA_DIR, self.data)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def run_generator(self):
        return subprocess.run([sys.executable, GENERATOR, "--data-dir", self.data, "--out-dir", self.out],
                              capture_output=True, text=True)

    def assert_refused(self, *fragments):
        r = self.run_generator()
        self.assertNotEqual(r.returncode, 0, "generator accepted broken tables")
        for f in fragments:
            self.assertIn(f, r.stderr)
        self.assertFalse(os.path.exists(self.out) and os.listdir(self.out), "output written for broken tables")

    def test_tables_as_shipped_generate_every_file_once(self):
        r = self.run_generator()
        self.assertEqual(r.returncode, 0, r.stderr)
        files = sorted(os.listdir(self.out))
        self.assertEqual(len(files), 43)
        self.assertIn("dstr_dev_hle_port_enum_translator_auto.cpp", files)
        self.assertIn("dstr_enum_translators_auto.h", files)
        stamps = {f: os.stat(os.path.join(self.out, f)).st_mtime_ns for f in files}
        r = self.run_generator()
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(stamps, {f: os.stat(os.path.join(self.out, f)).st_mtime_ns for f in files},
                         "unchanged output rewritten")

    def test_value_count_must_match_the_list(self):
        replace_in(os.path.join(self.data, "translators.tsv"), "DEV_SLEW_RATE_ENUM\t2\t", "DEV_SLEW_RATE_ENUM\t3\t")
        self.assert_refused("dev_slew_rate_enum.tsv", "2 values", "lists 3")

    def test_values_run_in_order(self):
        replace_in(os.path.join(self.data, "dev_slew_rate_enum.tsv"), "1\tSLOW", "2\tSLOW")
        self.assert_refused("dev_slew_rate_enum.tsv:3", "value 2, expected 1")

    def test_debug_strings_are_unique_ignoring_case(self):
        replace_in(os.path.join(self.data, "dev_slew_rate_enum.tsv"), "1\tSLOW", "1\tFAST")
        self.assert_refused("dev_slew_rate_enum.tsv:3", "repeats")

    def test_debug_strings_are_identifiers(self):
        replace_in(os.path.join(self.data, "dev_slew_rate_enum.tsv"), "1\tSLOW", "1\tSlow")
        self.assert_refused("dev_slew_rate_enum.tsv:3", "upper case")

    def test_unlisted_shadowed_name_is_refused(self):
        replace_in(os.path.join(self.data, "gen_side_enum.tsv"), "4\tRIGHT\tRight", "4\tRIGHT\tLeft")
        self.assert_refused("gen_side_enum.tsv", "'left'", "shadowed_names.tsv")

    def test_listed_shadowed_name_must_occur(self):
        replace_in(os.path.join(self.data, "dev_board_model_type_enum.tsv"), "2\tANSYS\tTypical", "2\tANSYS\tAnsys")
        self.assert_refused("shadowed_names.tsv:2", "not shadowed")

    def test_extra_name_that_would_be_ignored_is_refused(self):
        replace_in(os.path.join(self.data, "extra_names.tsv"), "GEN_TYPE_ENUM\tbyte\t2", "GEN_TYPE_ENUM\tbyte\t3")
        self.assert_refused("extra name 'byte'", "give it 2, not 3")

    def test_extra_name_value_in_range(self):
        replace_in(os.path.join(self.data, "extra_names.tsv"), "CAP\t3", "CAP\t426")
        self.assert_refused("extra_names.tsv:2", "outside 0 to 425")

    def test_wrong_header_and_field_count(self):
        replace_in(os.path.join(self.data, "dev_tier_enum.tsv"), "user_string", "user")
        self.assert_refused("dev_tier_enum.tsv:1", "header")
        replace_in(os.path.join(self.data, "dev_tier_enum.tsv"), "user", "user_string")
        replace_in(os.path.join(self.data, "dev_tier_enum.tsv"), "1\tMIDDLE\tMIDDLE", "1\tMIDDLE")
        self.assert_refused("dev_tier_enum.tsv:3", "2 fields, expected 3")

    def test_missing_table_file(self):
        os.remove(os.path.join(self.data, "dev_tier_enum.tsv"))
        self.assert_refused("dev_tier_enum.tsv", "cannot read")

    def test_member_names_must_not_clash(self):
        # A debug string "MAX" would make DEV_SLEW_RATE_MAX twice.
        replace_in(os.path.join(self.data, "dev_slew_rate_enum.tsv"), "1\tSLOW", "1\tMAX")
        self.assert_refused("DEV_SLEW_RATE_MAX")

    def test_carriage_returns_are_refused(self):
        replace_in(os.path.join(self.data, "dev_tier_enum.tsv"), "\n", "\r\n")
        self.assert_refused("dev_tier_enum.tsv", "carriage return")

    def test_strings_are_emitted_byte_exact(self):
        replace_in(os.path.join(self.data, "dev_tier_enum.tsv"), "1\tMIDDLE\tMIDDLE", '1\tMIDDLE\tMid "dle"?? \u00e9')
        r = self.run_generator()
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(self.out, "dstr_dev_tier_enum_translator_auto.cpp"), encoding="utf-8") as f:
            self.assertIn('"Mid \\"dle\\"\\?\\? \\303\\251"', f.read())


if __name__ == "__main__":
    GENERATOR, DATA_DIR = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
