#!/usr/bin/env python3
"""The clockcalc record generator accepts the shipped member tables and
refuses a malformed one with "clockcalc table error: <file>:<line>: <what>",
writing nothing then.

Usage: test_gen_clockcalc_records.py GENERATOR TABLES WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

GENERATOR = TABLES = WORK = None


class ClockcalcRecordsTest(unittest.TestCase):
    def setUp(self):
        self.work = os.path.join(WORK, self.id().split(".")[-1])
        shutil.rmtree(self.work, ignore_errors=True)
        self.tables = os.path.join(self.work, "tables")
        self.out = os.path.join(self.work, "out")

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def run_generator(self):
        return subprocess.run([sys.executable, "-B", GENERATOR, self.tables, self.out], capture_output=True, text=True)

    def test_shipped_tables_generate_with_their_pinned_layout(self):
        shutil.copytree(TABLES, self.tables)
        r = self.run_generator()
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(self.out, "clockcalc_records_auto.h")) as f:
            text = f.read()
        self.assertIn("static_assert(offsetof(PLL_VELTORV_FRACTIONAL_PLL_SETTINGS, vccd1g_atb) == 1920", text)
        self.assertIn("static_assert(sizeof(PLL_VELTORV_FRACTIONAL_PLL_SETTINGS) == 1952", text)

    def test_malformed_tables_are_refused(self):
        frac = "pll_veltorv_fractional_pll_settings.tsv"
        cases = [
            (frac, "204\tpll_dsm_dither\tenum CDB_PLL_DSM_DITHER_ENUM\n", "",
             "%s:19: pll_dsm_out_sel is pinned at 208 but falls at 204 in table order" % frac),
            (frac, "\tint\n", "\tlong\n", "unknown kind 'long'"),
            (frac, "enum CDB_PLL_DSM_DITHER_ENUM", "enum dither", "enumeration 'dither' is not CDB_..._ENUM"),
            (frac, "68\tdsm_accumulator_reset_value", "68\tforcelock", "member 'forcelock' is not a new"),
            ("clockcalc_records.tsv", "fractional_pll_settings\t1952", "fractional_pll_settings\t1948",
             "clockcalc_records.tsv:4: pll_veltorv_fractional_pll_settings is pinned at 1948 bytes but its members "
             "take 1952"),
            ("clockcalc_records.tsv", "pll_veltorv_device_limits\t120\n", "pll_veltorv_device_limit\t120\n",
             "pll_veltorv_device_limit.tsv:0: cannot read"),
            ("pll_veltorv_pll_dpa_output_settings.tsv", "16\tpll_vcoph_div\tint\n", "16\tpll_vcoph_div\n",
             "pll_veltorv_pll_dpa_output_settings.tsv:3: 2 cells, expected 3"),
        ]
        for table, old, new, message in cases:
            with self.subTest(message=message):
                shutil.rmtree(self.tables, ignore_errors=True)
                shutil.copytree(TABLES, self.tables)
                path = os.path.join(self.tables, table)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                self.assertIn(old, text)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text.replace(old, new, 1))
                r = self.run_generator()
                self.assertNotEqual(r.returncode, 0)
                self.assertTrue(r.stderr.startswith("clockcalc table error: "), r.stderr)
                self.assertIn(message, r.stderr)
                self.assertFalse(os.path.exists(self.out))


if __name__ == "__main__":
    GENERATOR, TABLES, WORK = sys.argv[1:4]
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
