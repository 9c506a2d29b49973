#!/usr/bin/env python3
"""The IO tile table generator refuses a broken row with a message that names
the file and line, and writes nothing then; the real tables generate.

Usage: test_gen_io48tile_tables.py GENERATOR DATA_DIR PORTSTRINGS_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

ARGS = None
GPIO = "io48tile_gpio_port_maps.tsv"
BLOCK = "io48tile_block_port_maps.tsv"

# (file, the line that replaces the first row, a part of the message); "@" in
# the message stands for "file:line" of that row.
CASES = [
    (GPIO, "xreg\tIO_OBUF\t-\tout\t114\talways\t0\tunmapped\tunmapped\t-", "@: unknown register 'xreg'"),
    (GPIO, "oreg\tIO_OBUF\t-\tout\t9999\talways\t0\tunmapped\tunmapped\t-", "@: port 9999 is no output port type"),
    (GPIO, "oreg\tIO_OBUF\t-\tin\t9\talways\t0\tiod_pb%d_out[0]\tiodout%d\t-", "@: the timing map names no pad index"),
    (GPIO, "oreg\tIO_OBUF\t-\tin\t9\talways\t0\t-\tchild:x\t-", "@: timing 'child:x' is no child:NAME:PORT"),
    (GPIO, "oreg\tIO_OBUF\t-\tin\t9\tsometimes\t0\t-\t-\t-", "@: unknown condition 'sometimes'"),
    (GPIO, "oreg\tIO_OBUF\t-\tin\t9\talways\t0\t-", "@: 8 cells, not 10"),
    (BLOCK, "serdes\tin\t8258\tbslipcntl_pp[%d]\t-\tbslipcntl\t-\t-",
     "@: top 'bslipcntl_pp[%d]' does not take the 0 arguments of -"),
    (BLOCK, "serdes\tin\t8258\tunmap\t-\tpclk\tidx_below_12\t-", "does not take the 1 arguments of idx_below_12"),
    (BLOCK, "serdes\tin\t8258\tunmap\tidx\tpclk\t-\t-", "@: top 'unmap' takes no arguments"),
    (BLOCK, "serdes\tin\t8259\tbsliprst_pp[%d]\tidx\tbsliprst\t-\t-", "serdes input 8259 is listed twice"),
    (BLOCK, "pll\tin\t3050\tnreset\t-\tnreset\t-\t-", "@: unknown block 'pll'"),
]


def first_row_line(path):
    with open(path) as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines[1:], start=1):
        if line and not line.startswith("#"):
            return lines, i
    raise AssertionError("no row in " + path)


class GeneratorTest(unittest.TestCase):
    def run_generator(self, data_dir, out_dir):
        return subprocess.run([sys.executable, ARGS.generator, data_dir, ARGS.portstrings, out_dir],
                              capture_output=True, text=True)

    def fresh_data(self):
        data = os.path.join(ARGS.work, "data")
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        for name in (GPIO, BLOCK):
            shutil.copy(os.path.join(ARGS.data, name), data)
        return data

    def test_real_tables_generate(self):
        out = os.path.join(ARGS.work, "real")
        result = self.run_generator(ARGS.data, out)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(os.path.join(out, "u2b2_io48tile_tables_auto.h")) as f:
            text = f.read()
        self.assertIn("k_io48_gpio_row_count = 81;", text)
        self.assertIn("k_io48_block_row_count = 93;", text)

    def test_broken_rows_are_refused(self):
        for name, row, message in CASES:
            with self.subTest(name=name, row=row):
                data = self.fresh_data()
                out = os.path.join(ARGS.work, "out")
                shutil.rmtree(out, ignore_errors=True)
                path = os.path.join(data, name)
                lines, at = first_row_line(path)
                lines[at] = row
                with open(path, "w") as f:
                    f.write("\n".join(lines))
                result = self.run_generator(data, out)
                self.assertEqual(1, result.returncode, result.stderr)
                self.assertIn(message.replace("@", "%s:%d" % (path, at + 1)), result.stderr)
                self.assertFalse(os.path.exists(out), "nothing is written")


if __name__ == "__main__":
    import argparse
    parser = argparse.ArgumentParser()
    parser.add_argument("generator")
    parser.add_argument("data")
    parser.add_argument("portstrings")
    parser.add_argument("work")
    ARGS, rest = parser.parse_known_args()
    os.makedirs(ARGS.work, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + rest)
