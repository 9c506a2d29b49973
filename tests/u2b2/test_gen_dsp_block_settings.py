#!/usr/bin/env python3
"""The generator of the DSP translator's settings refuses a broken table with
a message that names the file and line, and writes nothing then; the real
table generates its 81 settings.

Usage: test_gen_dsp_block_settings.py GENERATOR DATA_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

ARGS = None

# (the line that replaces data line `row` (1 = file line 2), that row, a part of the message)
CASES = [
    ("modes\tdsp_mode\tsymbol\t-\tA=B", 1, "dsp_block_settings.tsv:2: 'modes' is no step"),
    ("cascade\tdsp_mode\tsymbol\t-\tA=B", 1, "dsp_block_settings.tsv:3: step preadder comes after step cascade"),
    ("dsp_mode\tDSP_MODE\tsymbol\t-\tA=B", 1, "'DSP_MODE' is no lower-case setting name"),
    ("dsp_mode\tdsp_mode\tword\t-\tA=B", 1, "'word' is no kind"),
    ("preadder\tdsp_coef_l\tbitvec\t-\t-", 3, "dsp_block_settings.tsv:4: a bit vector needs a width, not '-'"),
    ("preadder\tdsp_en_coef\tbool\t-\ttrue=A;false=B", 5, "the rows false=... and true=..."),
    ("dsp_mode\tdsp_mode\tsymbol\t-\tA=B;C", 1, "'C' is no row property=setting"),
    ("dsp_mode\tdsp_mode\tsymbol\t-\t" + ";".join("K%d=V" % i for i in range(9)), 1, "at most 8 value rows, not 9"),
    ("preadder\tdsp_mode\tsymbol\t-\tA=B", 2, "dsp_block_settings.tsv:3: setting dsp_mode is listed twice"),
    ("dsp_mode\tdsp_mode\tsymbol", 1, "dsp_block_settings.tsv:2:"),
]


class GeneratorTest(unittest.TestCase):
    def run_generator(self, data_dir, out_dir):
        return subprocess.run([sys.executable, ARGS.generator, data_dir, out_dir], capture_output=True, text=True)

    def test_real_table_generates(self):
        out = os.path.join(ARGS.work, "real")
        result = self.run_generator(ARGS.data, out)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(os.path.join(out, "u2b2_dsp_block_settings_auto.h")) as f:
            self.assertIn("U2B2_DSP_NUM_BLOCK_SETTINGS = 81;", f.read())

    def test_broken_rows_are_refused(self):
        for row_text, row, message in CASES:
            with self.subTest(row=row_text):
                data = os.path.join(ARGS.work, "data")
                out = os.path.join(ARGS.work, "out")
                shutil.rmtree(data, ignore_errors=True)
                shutil.rmtree(out, ignore_errors=True)
                os.makedirs(data)
                shutil.copy(os.path.join(ARGS.data, "dsp_block_settings.tsv"), data)
                path = os.path.join(data, "dsp_block_settings.tsv")
                with open(path) as f:
                    lines = f.read().split("\n")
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
