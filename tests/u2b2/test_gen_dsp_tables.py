#!/usr/bin/env python3
"""The DSP table generator refuses a broken table with a message that names
the file and line, and writes nothing then; the real tables generate.

Usage: test_gen_dsp_tables.py GENERATOR DATA_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

ARGS = None

# (file, the line that replaces row 1 (file line 2), a part of the message)
CASES = [
    ("dsp_op_style_map_18x19", "2\t0\t406\t0\t17\t3\t0\t17", "dsp_op_style_map_18x19.tsv:2: 2 lies outside 0 to 1"),
    ("dsp_op_style_map_18x19", "0\t0\t406\t0\t17\t3\t0", "dsp_op_style_map_18x19.tsv:2: 7 cells, not 8"),
    ("fpdsp_data_input_map", "406\t0\t8\t5\t0\t9", "fpdsp_data_input_map.tsv:2: the logical and IP bit ranges"),
    ("fpdsp_data_input_map", "406\t9\t8\t5\t0\t8", "low bit lies above its high bit"),
    ("dsp_data_output_map", "363\tx\t37\t17\t0\t37", "dsp_data_output_map.tsv:2: 'x' is not an integer"),
    ("datain_to_leim_mapping", "19\t0\t17\tleim\t58\t0\t1", "datain_to_leim_mapping.tsv:2: 19 lies outside 0 to 18"),
    ("datain_to_leim_mapping", "0\t0\t17\tle im\t58\t0\t1", "is no routing resource name"),
    ("dataout_to_macout_mapping", "17\t0\t37\tmacoutl\t0\t2\t1", "2 lies outside 0 to 1"),
    ("ip_clock_source_to_string_table", "1\tNO_CLOCK", "ip_clock_source_to_string_table.tsv:2: row 0 holds the value 1"),
    ("dsp_register_banks", "0\t0\t2", "dsp_register_banks.tsv:2: 2 lies outside 0 to 1"),
    ("dsp_register_banks", "1\t0\t0", "dsp_register_banks.tsv:2: row 0 holds the bank 1, not 0"),
    ("dsp_inversion_control_inputs", "3195\t0", "dsp_inversion_control_inputs.tsv:2: 2 cells, not 3"),
    ("dsp_op_style_map_27x27", "0\t0\t406\t-9\t26\t0\t0\t17", "dsp_op_style_map_27x27.tsv:2: -9 lies below 0"),
    ("dsp_default_keys", "DSP MODE", "dsp_default_keys.tsv:2: 'DSP MODE' is no name"),
    ("dsp_coefficient_parameters", "0\t-360\t353", "dsp_coefficient_parameters.tsv:2: -360 lies below 0"),
]


class GeneratorTest(unittest.TestCase):
    def run_generator(self, data_dir, out_dir):
        return subprocess.run([sys.executable, ARGS.generator, data_dir, out_dir], capture_output=True, text=True)

    def test_real_tables_generate(self):
        out = os.path.join(ARGS.work, "real")
        result = self.run_generator(ARGS.data, out)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(os.path.join(out, "u2b2_dsp_tables_auto.h")) as f:
            self.assertIn("U2B2_DSP_ROWS_DATAIN_TO_LEIM_MAPPING = 17;", f.read())

    def test_broken_rows_are_refused(self):
        for name, row, message in CASES:
            with self.subTest(name=name, row=row):
                data = os.path.join(ARGS.work, "data")
                out = os.path.join(ARGS.work, "out")
                shutil.rmtree(data, ignore_errors=True)
                shutil.rmtree(out, ignore_errors=True)
                shutil.copytree(ARGS.data, data)
                path = os.path.join(data, name + ".tsv")
                with open(path) as f:
                    lines = f.read().split("\n")
                lines[1] = row
                with open(path, "w") as f:
                    f.write("\n".join(lines))
                result = self.run_generator(data, out)
                self.assertEqual(1, result.returncode)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(out), "nothing is written")

    def test_missing_table_is_named(self):
        data = os.path.join(ARGS.work, "data_missing")
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(ARGS.data, data)
        os.remove(os.path.join(data, "dsp_data_output_map.tsv"))
        result = self.run_generator(data, os.path.join(ARGS.work, "out_missing"))
        self.assertEqual(1, result.returncode)
        self.assertIn("dsp_data_output_map.tsv: cannot be read", result.stderr)


if __name__ == "__main__":
    class A:
        pass
    ARGS = A()
    ARGS.generator, ARGS.data, ARGS.work = sys.argv[1:4]
    os.makedirs(ARGS.work, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
