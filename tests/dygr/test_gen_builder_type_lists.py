#!/usr/bin/env python3
"""The builder's type-list generator refuses a broken table with a message
that names the file and line, and writes nothing then.

Usage: test_gen_builder_type_lists.py GENERATOR LISTS_TSV ELEMENT_TSV SWITCH_TSV WORK_DIR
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
]


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.work = os.path.join(ARGS["work"], "gen_builder_type_lists")
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.out = os.path.join(self.work, "out.h")

    def run_with(self, extra_row):
        path = os.path.join(self.work, "lists.tsv")
        with open(ARGS["lists"], encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text + (extra_row + "\n" if extra_row else ""))
        result = subprocess.run([sys.executable, ARGS["generator"], path, ARGS["elements"], ARGS["switches"],
                                 self.out], capture_output=True, text=True)
        return path, result

    def test_the_table_generates(self):
        _, result = self.run_with(None)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(self.out, encoding="utf-8") as f:
            self.assertIn("DYGR_TYPE_LIST_ROWS[]", f.read())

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


if __name__ == "__main__":
    keys = ["generator", "lists", "elements", "switches", "work"]
    ARGS = dict(zip(keys, sys.argv[1:6]))
    unittest.main(argv=sys.argv[:1])
