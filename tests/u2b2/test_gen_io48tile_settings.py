#!/usr/bin/env python3
"""The generator of the IO tile translator's setting rules refuses a broken
steps or settings table with a message that names the file and line, and
writes nothing then; the real tables generate.

Usage: test_gen_io48tile_settings.py GENERATOR DATA_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

ARGS = None
STEPS = "io48tile_steps.tsv"
SETTINGS = "io48tile_settings.tsv"

# (file, the line that replaces data line `row` (1 = file line 2), that row, a part of the message)
CASES = [
    (STEPS, "gpio reg\tgpio_reg\tUnknow %s\tmode:sym", 1, "io48tile_steps.tsv:2: 'gpio reg' is no step name"),
    (STEPS, "gpio_reg\tgpio_reg\tUnknow attribute\tmode:sym", 1, "needs one %s"),
    (STEPS, "gpio_reg\tgpio_reg\tUnknow %s\tmode:word", 1, "'mode:word' is no variable name:kind"),
    (STEPS, "gpio_dfm\tio_gpio_dfm\tUnknow %s\t-", 1, "io48tile_steps.tsv:3: step gpio_dfm is listed twice"),
    (SETTINGS, "nostep\tmode\tsymbol\t-\t-\tA\t-", 1, "io48tile_settings.tsv:2: 'nostep' is no step"),
    (SETTINGS, "gpio_reg\tzz\tsymbol\t-\t-\tA\t-", 3, "io48tile_settings.tsv:4: step gpio_reg comes after step gpio_dfm"),
    (SETTINGS, "gpio_reg\tmode\tsymbol\t-\t-\tother=A:B;C\t-", 1, "'other=A' is no test of a variable"),
    (SETTINGS, "gpio_reg\tmode\tsymbol\t-\t-\tmode=A:B;C:D\t-", 1, "the last rule is a bare value"),
    (SETTINGS, "gpio_reg\tmode\tsymbol\t-\t-\tmode=A;B\t-", 1, "'mode=A' is no rule CONDITIONS:VALUE"),
    (SETTINGS, "gpio_reg\tmode\tsymbol\t-\t-\t$mode\t-", 1, "needs the settings it can take"),
    (SETTINGS, "gpio_reg\tmode\tsymbol\t-\t-\tA\tB", 1, "settings are listed only for values of variables"),
    (SETTINGS, "gpio_reg\tmode\tbitvec\t4\t-\t101\t-", 1, "'101' is no bit string of 4 bits"),
    (SETTINGS, "gpio_reg\tmode\tbitvec\t-\t-\t101\t-", 1, "a bit vector needs a width"),
    (SETTINGS, "gpio_reg\tmode\tsymbol\t-\tloud\tA\t-", 1, "'loud' is no debug line"),
    (SETTINGS, "gpio_reg\tmode\tsymbol\t-\t-\tmode=1..3:A;B\t-", 1, "only an integer variable has a range test"),
    (SETTINGS, "gpio_reg\tmode\tsymbol\t-\t-\tX_{mode}\tX_1", 1, "names no integer variable"),
    (SETTINGS, "gpio_dfm\ta_rb_ireg_or_oreg_sel\tsymbol\t-\t-\tBUFFER_INPUT\t-", 1,
     "attribute a_rb_ireg_or_oreg_sel of step gpio_dfm is listed twice"),
    (SETTINGS, "gpio_reg\tmode\tsymbol", 1, "io48tile_settings.tsv:2:"),
    (SETTINGS, "gpio_reg\tmode\tsymbol\t-\t-\t!mode_symbol != NULL\t-", 1,
     "io48tile_settings.tsv:2: attribute mode names no setting"),
]


class GeneratorTest(unittest.TestCase):
    def run_generator(self, data_dir, out_dir):
        return subprocess.run([sys.executable, ARGS.generator, data_dir, out_dir], capture_output=True, text=True)

    def test_real_tables_generate(self):
        out = os.path.join(ARGS.work, "real")
        result = self.run_generator(ARGS.data, out)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(os.path.join(out, "u2b2_io48tile_settings_auto.h")) as f:
            text = f.read()
        self.assertIn("U2B2_IO48_STEP_GPIO_REG = 0,", text)
        self.assertIn('{"io_gpio_4to1_mux", "a_rb_mux_sel", 0, 0,', text, "two steps share one block attribute")

    def test_attribute_lines_of_the_real_tables(self):
        # The block attributes as a device's attribute list: each block
        # attribute once, its settings the union over the steps writing it,
        # the first one its default; bit vectors by width.
        path = os.path.join(ARGS.work, "attributes.txt")
        if os.path.exists(path):
            os.remove(path)
        result = subprocess.run([sys.executable, ARGS.generator, ARGS.data, "--attributes", path],
                                capture_output=True, text=True)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(path) as f:
            lines = f.read().splitlines()
        keys = [tuple(line.split()[:2]) for line in lines]
        self.assertEqual(len(keys), len(set(keys)), "one line per block attribute")
        self.assertIn("io_gpio_4to1_mux a_rb_mux_sel -default SEL0 SEL0 SEL1 SEL2 SEL3", lines,
                      "the two register muxes' settings in one line")
        self.assertIn("io_gpio_ereg mode -default COMBI_MODE COMBI_MODE REG_MODE REG_DLY_MODE POWER_DOWN_MODE "
                      "STATIC_MODE", lines, "the creator's mode of an unconnected output enable")
        self.assertIn("io_12_lane a_cas_latency -direct 8", lines)
        for line in lines:
            words = line.split()
            self.assertTrue(words[2] == "-direct" and len(words) == 4 or
                            words[2] == "-default" and len(words) >= 5 and words[3] == words[4], line)

    def test_broken_rows_are_refused(self):
        for name, row_text, row, message in CASES:
            with self.subTest(row=row_text):
                data = os.path.join(ARGS.work, "data")
                out = os.path.join(ARGS.work, "out")
                shutil.rmtree(data, ignore_errors=True)
                shutil.rmtree(out, ignore_errors=True)
                os.makedirs(data)
                for f in (STEPS, SETTINGS):
                    shutil.copy(os.path.join(ARGS.data, f), data)
                path = os.path.join(data, name)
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
