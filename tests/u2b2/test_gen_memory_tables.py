#!/usr/bin/env python3
"""The memory-table generator refuses a broken placement table or ECC matrix
with a message that names the file, line and cause, and writes nothing then;
the real tables generate.

Usage: test_gen_memory_tables.py GENERATOR DATA_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

ARGS = None
ROW40 = "1001111000010001000001001001001010010001"

# (file, the file line replaced, the new line (None: the line is removed), a part of the message)
CASES = [
    ("m20k_eram_tables", 2, "T1\t0,1,2", "m20k_eram_tables.tsv:2: table T1 has 3 entries, not 20"),
    ("m20k_eram_tables", 2, "T9\t0", "m20k_eram_tables.tsv:2: unknown table 'T9'"),
    ("m20k_eram_tables", 6, "C40\t0,x,2,3", "m20k_eram_tables.tsv:6: entries '0,x,2,3' are not integers"),
    ("m20k_eram_tables", 6, "C40\t0,1,2,4", "m20k_eram_tables.tsv:6: table C40 has an entry outside -1..3"),
    ("m20k_eram_tables", 2, "T2\t" + ",".join(["0"] * 20), "m20k_eram_tables.tsv:3: table T2 given twice"),
    ("m20k_eram_tables", 7, None, "m20k_eram_tables.tsv: table C20 is missing"),
    ("m20k_ecc_matrix", 2, "0\t1001", "m20k_ecc_matrix.tsv:2: positions must be 40 characters of 0 and 1"),
    ("m20k_ecc_matrix", 3, "1\t" + ROW40.replace("1", "2", 1), "m20k_ecc_matrix.tsv:3: positions must be 40"),
    ("m20k_ecc_matrix", 4, "5\t" + ROW40, "m20k_ecc_matrix.tsv:4: check bit '5' out of order"),
    ("m20k_ecc_matrix", 9, None, "m20k_ecc_matrix.tsv: 7 check bits, not 8"),
]


class GeneratorTest(unittest.TestCase):
    def run_generator(self, data_dir, out_dir):
        return subprocess.run([sys.executable, ARGS.generator, data_dir, out_dir], capture_output=True, text=True)

    def test_real_tables_generate(self):
        out = os.path.join(ARGS.work, "real")
        os.makedirs(out, exist_ok=True)
        result = self.run_generator(ARGS.data, out)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(os.path.join(out, "u2b2_memory_tables_auto.cpp")) as f:
            text = f.read()
        self.assertIn("const int32_t U2B2_XJ_M20K_ERAM_C20[8] = {0, 4, 1, 5, 2, 6, 3, 7};", text)
        # Check bit 0's row: positions 0, 3, 4, 5, 6, ... as bits from the least significant one.
        self.assertIn("0x%010xull," % sum(1 << i for i, c in enumerate(ROW40) if c == "1"), text)

    def test_broken_rows_are_refused(self):
        for name, line, row, message in CASES:
            with self.subTest(name=name, line=line):
                data = os.path.join(ARGS.work, "data")
                out = os.path.join(ARGS.work, "out")
                shutil.rmtree(data, ignore_errors=True)
                shutil.rmtree(out, ignore_errors=True)
                shutil.copytree(ARGS.data, data)
                os.makedirs(out)
                path = os.path.join(data, name + ".tsv")
                with open(path) as f:
                    lines = f.read().rstrip("\n").split("\n")
                if row is None:
                    del lines[line - 1]
                else:
                    lines[line - 1] = row
                with open(path, "w") as f:
                    f.write("\n".join(lines) + "\n")
                result = self.run_generator(data, out)
                self.assertEqual(1, result.returncode)
                self.assertIn(message, result.stderr)
                self.assertEqual([], os.listdir(out), "nothing is written")


if __name__ == "__main__":
    class A:
        pass
    ARGS = A()
    ARGS.generator, ARGS.data, ARGS.work = sys.argv[1:4]
    os.makedirs(ARGS.work, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
