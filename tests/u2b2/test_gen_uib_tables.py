#!/usr/bin/env python3
"""The UIB table generator refuses a broken table with a message that names
the file and line, and writes nothing then; the real tables generate.

Usage: test_gen_uib_tables.py GENERATOR DATA_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

ARGS = None

# (file, the line that replaces row 1 (file line 2), a part of the message)
CASES = [
    ("uib_control_ports", "UIB_XDRC\tCLK0\tlsimc\tclkmx0", "uib_control_ports.tsv:2: 'UIB_XDRC' is no UIB atom type"),
    # These two replace row 2 (file line 3).
    ("uib_control_ports", "UIB_RDRC\tCLK1\tlsima\tclkmx2", "uib_control_ports.tsv:4: the write-side rows come first"),
    ("uib_control_ports", "UIB_WDRC\tCLK0\tlsima\tclkmx2", "uib_control_ports.tsv:3: UIB_WDRC has a row for CLK0"),
    ("uib_control_ports", "UIB_WDRC\tCLK 0\tlsimc\tclkmx0", "uib_control_ports.tsv:2: 'CLK 0' is no term or node name"),
    ("uib_control_ports", "UIB_WDRC\tCLK0\tlsimc", "uib_control_ports.tsv:2:"),
    ("uib_data_suffixes", "in\t1\t_leima", "uib_data_suffixes.tsv:2: bit 1: the bits of in run 0 to 3 in order"),
    ("uib_data_suffixes", "up\t0\t_leima", "uib_data_suffixes.tsv:2: 'up' is neither in nor out"),
    ("uib_data_suffixes", "in\t0\tleima", "uib_data_suffixes.tsv:2: 'leima' is no name suffix"),
]


class GeneratorTest(unittest.TestCase):
    def run_generator(self, data_dir, out_dir):
        return subprocess.run([sys.executable, ARGS.generator, data_dir, out_dir], capture_output=True, text=True)

    def test_real_tables_generate(self):
        out = os.path.join(ARGS.work, "real")
        result = self.run_generator(ARGS.data, out)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(os.path.join(out, "u2b2_uib_tables_auto.h")) as f:
            self.assertIn("U2B2_UIB_NUM_WRITE_CONTROLS = 5;", f.read())

    def test_broken_rows_are_refused(self):
        for name, row, message in CASES:
            with self.subTest(name=name, row=row):
                data = os.path.join(ARGS.work, "data")
                out = os.path.join(ARGS.work, "out")
                shutil.rmtree(data, ignore_errors=True)
                shutil.rmtree(out, ignore_errors=True)
                os.makedirs(data)
                for table in ("uib_control_ports", "uib_data_suffixes"):
                    shutil.copy(os.path.join(ARGS.data, table + ".tsv"), data)
                path = os.path.join(data, name + ".tsv")
                with open(path) as f:
                    lines = f.read().split("\n")
                if "first" in message or "has a row" in message:
                    lines[2] = row
                else:
                    lines[1] = row
                with open(path, "w") as f:
                    f.write("\n".join(lines))
                result = self.run_generator(data, out)
                self.assertEqual(1, result.returncode, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(out), "nothing is written")


if __name__ == "__main__":
    class A:
        pass
    ARGS = A()
    ARGS.generator, ARGS.data, ARGS.work = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0]])
