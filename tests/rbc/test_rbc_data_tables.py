#!/usr/bin/env python3
"""The data tables (rbc_data_*.tsv): both generators accept the shipped ones,
and refuse a malformed one with "rule table error: <file>:<line>: <what>",
writing nothing then.

Usage: test_rbc_data_tables.py TOOLS_DIR TABLES WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

TOOLS = TABLES = WORK = None
PLL = "rbc_data_protocol_based_pll.tsv"
LIMITS = "rbc_data_effective_rate_limits.tsv"


def edit(path, old, new):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    assert old in text, (path, old)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text.replace(old, new, 1))


class DataTableTest(unittest.TestCase):
    def setUp(self):
        self.work = os.path.join(WORK, self.id().split(".")[-1])
        shutil.rmtree(self.work, ignore_errors=True)
        self.tables = os.path.join(self.work, "tables")
        self.out = os.path.join(self.work, "out")
        shutil.copytree(TABLES, self.tables)

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def run_tool(self, tool):
        args = [sys.executable, "-B", os.path.join(TOOLS, tool), "--tables", self.tables, "--out", self.out]
        if tool == "gen_rbc_getters.py":
            args += ["--library", "legalrules"]
        return subprocess.run(args, capture_output=True, text=True)

    def t(self, name):
        return os.path.join(self.tables, name)

    def test_shipped_tables_generate(self):
        r = self.run_tool("rbc_data_tables.py")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(sorted(os.listdir(self.out)), [
            "rbc_effective_rate_limits_auto.h", "rbc_qvr_protocol_based_pll_config_table_auto.cpp",
            "rbc_simbrav_protocol_based_pll_config_table_auto.cpp",
            "rbc_veltorv_protocol_based_pll_config_table_auto.cpp"])
        with open(os.path.join(self.out, "rbc_veltorv_protocol_based_pll_config_table_auto.cpp")) as f:
            source = f.read()
        # The shorter texts of the Veltor V table are kept as written.
        self.assertIn('{8, 0, {"62.2 MHz", "62.2 MHz", "311 MHz", "311 MHz", "0 Mbps", "0 Mbps", "622 Mbps", '
                      '"622 Mbps"}, {1, 5, 8, 8, 0}}', source)
        self.assertIn('#line 134 "h/rbc_veltorv_protocol_based_pll_config_table_auto"', source)

    def test_malformed_tables_are_refused_by_both_generators(self):
        cases = [
            (PLL, "qvr\t0\t1\t0\t100 MHz", "qvr\t0\t1\t0\t100 Mhz ",
             "%s:3: field 2 '100 Mhz ' is not a time text: a decimal number, one blank, MHz" % PLL),
            (PLL, "qvr\t0\t1\t0\t100 MHz", "qvr\t0\t1\t0\t100 Mbps",
             "%s:3: field 2 '100 Mbps' is not a time text" % PLL),
            (PLL, "qvr\t1\t1\t0", "qvr\t2\t1\t0", "%s:4: row '2' of qvr, expected row 1" % PLL),
            (PLL, "veltorv\tflags", "veltorv\tnone", "%s:49: row none of veltorv comes before the table's query-field flags" % PLL),
            (PLL, "simbrav\tflags", "simbrax\tflags", "%s:107: unknown table 'simbrax'" % PLL),
            (PLL, "T\tF\tT\tF\n", "T\tF\tT\tT\n", "query-field flag 15 of qvr must be F"),
            (PLL, "\t2\t25\t2\t0\t1\t-", "\t2\t25\t2\t0\t1\t1", "column 15 of a row is '-', not '1'"),
            (PLL, "\t2\t25\t2\t0\t1\t-", "\t2\t25\t2.5\t0\t1\t-", "field 12 '2.5' is not an integer"),
            (PLL, "497.6 MHz\t637.5 MHz", "637.5 MHz\t497.6 MHz",
             "fields 2 and 3: the minimum '637.5 MHz' is above the maximum '497.6 MHz'"),
            (PLL, "\t2\t25\t2\t0\t1\t-", "\t2\t25\t2\t0\t1", "%s:3: 17 cells, expected 18" % PLL),
            (PLL, "\t2\t25\t2\t0\t1\t-", "\t2\t25\t2\t0\t1\t-\r", "carriage return found"),
            (LIMITS, "P34\t25\t13, 20, 248", "P34\t25\t13, 20, 248, 1, 2, 3, 4, 5, 6, 7, 8",
             "%s:35: 11 nodes, at most 10" % LIMITS),
            (LIMITS, "P2\t24", "P1\t24", "%s:3: label P1 is given twice" % LIMITS),
            (LIMITS, "by_package\tQ1", "by_package\tP1", "label 'P1' of list by_package is not Q<number>"),
            (LIMITS, "Q3\t25\t13, 20, 143", "Q3\t25\t13, 20, x", "node 'x' is not an integer"),
            ("rbc_table_counts.tsv", "%s\t55\t0" % LIMITS, "%s\t54\t0" % LIMITS,
             "%s:0: 55 rows and 0 names, expected 54 and 0" % LIMITS),
            ("rbc_table_counts.tsv", "%s\t139\t0\n" % PLL, "", "%s:0: not listed in rbc_table_counts.tsv" % PLL),
        ]
        for table, old, new, message in cases:
            for tool in ("rbc_data_tables.py", "gen_rbc_getters.py"):
                with self.subTest(message=message, tool=tool):
                    shutil.rmtree(self.tables)
                    shutil.copytree(TABLES, self.tables)
                    edit(self.t(table), old, new)
                    r = self.run_tool(tool)
                    self.assertNotEqual(r.returncode, 0, "accepted a malformed table")
                    self.assertTrue(r.stderr.startswith("rule table error: "), r.stderr)
                    self.assertIn(message, r.stderr)
                    self.assertFalse(os.path.exists(self.out), "output written for a malformed table")

    def test_an_unknown_data_table_and_a_missing_one(self):
        shutil.copy(self.t(LIMITS), self.t("rbc_data_other.tsv"))
        r = self.run_tool("gen_rbc_getters.py")
        self.assertIn("rbc_data_other.tsv:0: unknown data table", r.stderr)
        os.remove(self.t("rbc_data_other.tsv"))
        os.remove(self.t(LIMITS))
        edit(self.t("rbc_table_counts.tsv"), "%s\t55\t0\n" % LIMITS, "")
        r = self.run_tool("rbc_data_tables.py")
        self.assertIn("%s:0: missing" % LIMITS, r.stderr)
        self.assertFalse(os.path.exists(self.out))


if __name__ == "__main__":
    TOOLS, TABLES, WORK = sys.argv[1:4]
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
