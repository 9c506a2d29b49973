#!/usr/bin/env python3
"""The generator of the DSP setting translation tables refuses a broken table
with a message that names the file and line, and writes nothing then; the real
table generates its 77 entries and 254 rows.

Usage: test_gen_dsp_setting_tables.py GENERATOR DATA_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

ARGS = None
FILE = "dsp_setting_tables.tsv"

# (the text that replaces data line `row` (1 = file line 2; it may hold
# several lines; an empty text drops the line), that row, a part of the
# message). Rows 1 to 13 are the
# "dsp_mode" table, 14 to 16 "dsp_inreg_ctrl_ax", 17 to 19 "dsp_inreg_ctrl_ay".
CASES = [
    ("DSP_mode\tM18X18_FULL\tTWO_18X19", 1, FILE + ":2: 'DSP_mode' is no setting name"),
    ("mode\tM18X18_FULL\tTWO_18X19", 1, FILE + ":2: 'mode' is no setting name"),
    ("dsp_mode\tm18x18_full\tTWO_18X19", 1, FILE + ":2: 'm18x18_full' is no upper-case key"),
    ("dsp_mode\tM18X18_FULL\tInvalid", 1, FILE + ":2: 'Invalid' is no upper-case value"),
    ("dsp_mode\tM18X18_FULL\tONE_27X27", 2, FILE + ":3: setting dsp_mode lists the key M18X18_FULL twice"),
    ("dsp_mode\tOTHER\tTWO_18X19", 13, FILE + ":14: the last row of setting dsp_mode has the key OTHER, not DEFAULT"),
    ("dsp_mode\tDEFAULT\tNOWHERE", 13, FILE + ":14: the DEFAULT value NOWHERE of setting dsp_mode is the value of no"),
    ("dsp_mode\tEXTRA\tTWO_18X19\ndsp_mode\tDEFAULT\tTWO_18X19", 13,
     FILE + ":15: setting dsp_mode has 14 rows, not 3 to 13"),
    ("", 15, FILE + ":16: setting dsp_inreg_ctrl_ax has 2 rows, not 3 to 13"),
    ("dsp_inreg_ctrl_ax\tEXTRA\tBYPASSED_AX", 17, FILE + ":18: setting dsp_inreg_ctrl_ax has a row after its DEFAULT"),
    ("dsp_mode\tEXTRA\tTWO_18X19", 17, FILE + ":18: the rows of setting dsp_mode are not contiguous"),
    ("dsp_mode\tM18X18_FULL", 1, FILE + ":2:"),
]


class GeneratorTest(unittest.TestCase):
    def run_generator(self, data_dir, out_dir):
        return subprocess.run([sys.executable, ARGS.generator, data_dir, out_dir], capture_output=True, text=True)

    def test_real_table_generates(self):
        out = os.path.join(ARGS.work, "real")
        result = self.run_generator(ARGS.data, out)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(os.path.join(out, "u2b2_dsp_setting_tables_auto.h")) as f:
            text = f.read()
        self.assertIn("U2B2_XJ_DSP_NUM_SETTING_TABLES = 77;", text)
        self.assertIn("U2B2_XJ_DSP_NUM_SETTING_ROWS = 254;", text)
        with open(os.path.join(out, "u2b2_dsp_setting_tables_auto.inc")) as f:
            self.assertIn("U2B2_XJ_DSP_PREADDER_EN_TABLE[]", f.read())

    def test_broken_rows_are_refused(self):
        for row_text, row, message in CASES + [(None, None, FILE + ":2: the table has no rows")]:
            with self.subTest(row=row_text):
                data = os.path.join(ARGS.work, "data")
                out = os.path.join(ARGS.work, "out")
                shutil.rmtree(data, ignore_errors=True)
                shutil.rmtree(out, ignore_errors=True)
                os.makedirs(data)
                shutil.copy(os.path.join(ARGS.data, FILE), data)
                path = os.path.join(data, FILE)
                with open(path) as f:
                    lines = f.read().split("\n")
                if row_text is None:
                    lines = lines[:1] + [""]
                elif row_text == "":
                    del lines[row]
                else:
                    lines[row] = row_text
                with open(path, "w") as f:
                    f.write("\n".join(lines))
                result = self.run_generator(data, out)
                self.assertNotEqual(0, result.returncode)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(out), "nothing is written")


if __name__ == "__main__":
    class A:
        pass
    ARGS = A()
    ARGS.generator, ARGS.data, ARGS.work = sys.argv[1:4]
    os.makedirs(ARGS.work, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
