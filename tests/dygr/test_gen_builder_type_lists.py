#!/usr/bin/env python3
"""The builder's type-list generator refuses a broken table with a message
that names the file and line, and writes nothing then.

Usage: test_gen_builder_type_lists.py GENERATOR LISTS_TSV ROWS_TSV ELEMENT_TSV SWITCH_TSV WORK_DIR EXPERIMENTS_TSV
"""

import os
import shutil
import subprocess
import sys
import unittest

ARGS = None

# A bad row, and a part of the message it must give.
CASES = [
    ("core\t*\tNO_SUCH_TYPE\t-", "unknown element type 'NO_SUCH_TYPE'"),
    ("forbidden_driver\t*\tH4\t-", "unknown routing switch type 'H4'"),
    ("no_such_list\t*\tH4\t-", "unknown list 'no_such_list'"),
    ("core\tbase\tH4\t-", "families are"),
    ("core\tbase 64\tH4\t-", "family '64'"),
    ("core\t* 6\tH4\t-", "families are"),
    ("fixed_fanin\t*\tH4\t-", "needs a second type"),
    ("core\t*\tH4\tH8", "takes no second type"),
    ("fixed_fanin\t*\tH4\tNO_SUCH_TYPE", "unknown element type 'NO_SUCH_TYPE'"),
    ("core\t*\tH4", "columns"),
    ("back_edge_check\t*\t-\t-", "names families only"),
    ("dead_node_elimination\tbase 6\tH4\t-", "names families only"),
    ("clock_connections\t*\t-\t-", "names families only"),
    ("good_source_threshold\tinternal 15\t-\tthree", "names a count by family"),
    ("good_source_threshold\tinternal 15\tH4\t3", "names a count by family"),
    ("clock_fanin\t*\tNO_SUCH_TYPE\t-", "unknown element type 'NO_SUCH_TYPE'"),
]

# A bad row of the element-row table, and a part of the message it must give.
ROW_CASES = [
    ("*\tNO_SUCH_TYPE\t-\t-\trc\t0\t1\t-\t-", "unknown element type 'NO_SUCH_TYPE'"),
    ("*\tH4\tNO_SUCH_TYPE\t-\trc\t0\t1\t-\t-", "unknown element type 'NO_SUCH_TYPE'"),
    ("*\tH4\t-\t@clock_fanin\trc\t0\t1\t-\t-", "unknown element type '@clock_fanin'"),
    ("*\tH4\t-\t-\tfast\t0\t1\t-\t-", "method is const, id or rc"),
    ("*\tH4\t-\t-\trc\t3\t1\t-\t-", "rank is 0, 1 or 2"),
    ("*\tH4\t-\t-\trc\t0\tspan-2\t-\t-", "length is a number, span+N or max"),
    ("*\tH4\t-\t-\trc\t0\t1\tT\t-", "require is F or -"),
    ("*\tH4\t-\t-\trc\t0\t1\t-\t!NO_SUCH_TYPE", "when is -, an element type or !type"),
    ("*\tH4\t-\t-\trc\t0\t1\t-", "columns"),
    ("base x\tH4\t-\t-\trc\t0\t1\t-\t-", "family 'x'"),
]

# A bad row of the characteristic-experiment table, and a part of the message it must give.
EXPERIMENT_CASES = [
    ("X\t-\t[LE_BUFFER] NO_SUCH_TYPE [LAB_LINE]\t1\t0\tboth", "unknown step 'NO_SUCH_TYPE'"),
    ("X\t-\t[LE_BUFFER] {W}H4 [LAB_LINE]\t1\t0\tboth", "unknown step '{W}H4'"),
    ("X\t-\tLE_BUFFER [H4] LAB_LINE\t1\t0\tboth", "a row marks two steps"),
    ("X\tmirror\tH4\t1\t0\tboth", "a mirror row follows a row and takes no steps"),
    ("X\t-\t[LE_BUFFER] [LAB_LINE]\tLH*2\t0\tboth", "offset is"),
    ("X\t-\t[LE_BUFFER] [LAB_LINE]\t1\t0\tsome", "checks are both or offset"),
]


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.work = os.path.join(ARGS["work"], "gen_builder_type_lists")
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.out = os.path.join(self.work, "out.h")

    def copy_with(self, source, name, extra_row):
        path = os.path.join(self.work, name)
        with open(source, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text + (extra_row + "\n" if extra_row else ""))
        return path

    def run_with(self, extra_row, extra_element_row=None, extra_experiment_row=None):
        lists = self.copy_with(ARGS["lists"], "lists.tsv", extra_row)
        rows = self.copy_with(ARGS["rows"], "rows.tsv", extra_element_row)
        experiments = self.copy_with(ARGS["experiments"], "experiments.tsv", extra_experiment_row)
        result = subprocess.run([sys.executable, ARGS["generator"], lists, rows, ARGS["elements"],
                                 ARGS["switches"], self.out, experiments], capture_output=True, text=True)
        if extra_experiment_row:
            return experiments, result
        return (rows if extra_element_row else lists), result

    def test_the_table_generates(self):
        _, result = self.run_with(None)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(self.out, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("DYGR_TYPE_LIST_ROWS[]", text)
        self.assertIn("DYGR_NUM_EXPERIMENT_ROWS = 36;", text)

    def test_bad_rows_are_refused_naming_the_line(self):
        for row, message in CASES:
            with self.subTest(row=row):
                if os.path.exists(self.out):
                    os.remove(self.out)
                path, result = self.run_with(row)
                self.assertNotEqual(0, result.returncode)
                self.assertIn(path, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(self.out))

    def test_bad_element_rows_are_refused_naming_the_line(self):
        for row, message in ROW_CASES:
            with self.subTest(row=row):
                if os.path.exists(self.out):
                    os.remove(self.out)
                path, result = self.run_with(None, row)
                self.assertNotEqual(0, result.returncode)
                self.assertIn(path, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(self.out))

    def test_bad_experiment_rows_are_refused_naming_the_line(self):
        for row, message in EXPERIMENT_CASES:
            with self.subTest(row=row):
                if os.path.exists(self.out):
                    os.remove(self.out)
                path, result = self.run_with(None, None, row)
                self.assertNotEqual(0, result.returncode)
                self.assertIn(path, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(self.out))


if __name__ == "__main__":
    keys = ["generator", "lists", "rows", "elements", "switches", "work", "experiments"]
    ARGS = dict(zip(keys, sys.argv[1:8]))
    unittest.main(argv=sys.argv[:1])
