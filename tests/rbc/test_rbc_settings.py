#!/usr/bin/env python3
"""The settings of the legal-value rules (h/data/rbcsettings): the shipped
ones give the designated part's number and name, and a broken copy is refused
with "rbc settings error: <file>:<line>: <what>", nothing written then.

Usage: test_rbc_settings.py TOOL SETTINGS_DIR DATA_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

TOOL = SETTINGS = DATA = WORK = None
HEADER = "setting\tpart\n"


class SettingsTest(unittest.TestCase):
    def setUp(self):
        self.work = os.path.join(WORK, self.id().split(".")[-1])
        shutil.rmtree(self.work, ignore_errors=True)
        self.settings = os.path.join(self.work, "settings")
        self.out = os.path.join(self.work, "out")
        shutil.copytree(SETTINGS, self.settings)
        os.makedirs(self.out)

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def run_tool(self):
        return subprocess.run([sys.executable, "-B", TOOL, self.settings, DATA, self.out], capture_output=True,
                              text=True)

    def write(self, text):
        with open(os.path.join(self.settings, "pcs_overrides.tsv"), "w", encoding="utf-8", newline="") as f:
            f.write(text)

    def test_the_shipped_settings_name_a_veltor_v_part(self):
        r = self.run_tool()
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(self.out, "rbc_settings_auto.h"), encoding="utf-8") as f:
            text = f.read()
        self.assertRegex(text, r"constexpr int32_t RBC_W5_ALT_LATENCY_495000_KHZ_PART = \d+;")
        self.assertRegex(text, r'RBC_W5_ALT_LATENCY_495000_KHZ_PART_NAME = "VELTORV\w+";')

    def test_broken_settings_are_refused_with_file_line_and_cause(self):
        path = os.path.join(self.settings, "pcs_overrides.tsv")
        cases = [
            ("unknown setting", HEADER + "no_such_setting\tVELTORVGX05_FBGA1152_C3\n",
             "%s:2: unknown setting 'no_such_setting'" % path),
            ("part not in the registry", HEADER + "alt_latency_pcs_limit_495000_khz\tNO_SUCH_PART\n",
             "%s:2: NO_SUCH_PART is not a part of the registry" % path),
            ("part of another family", HEADER + "alt_latency_pcs_limit_495000_khz\tSMV_GX20_FBGA1152_C2\n",
             "%s:2: SMV_GX20_FBGA1152_C2 is a part of SIMBRAV, not of VELTORV" % path),
            ("given twice", HEADER + "alt_latency_pcs_limit_495000_khz\tVELTORVGX05_FBGA1152_C3\n"
             "alt_latency_pcs_limit_495000_khz\tVELTORVGX05_FBGA1152_C2\n",
             "%s:3: setting alt_latency_pcs_limit_495000_khz given twice" % path),
            ("missing", HEADER, "%s:0: setting alt_latency_pcs_limit_495000_khz is missing" % path),
            ("wrong header", "name\tpart\n", "%s:1: header must be setting\tpart" % path),
            ("short row", HEADER + "alt_latency_pcs_limit_495000_khz\n", "%s:2: 1 cells, expected 2" % path),
            ("carriage return", HEADER + "alt_latency_pcs_limit_495000_khz\tVELTORVGX05_FBGA1152_C3\r\n",
             "%s:2: carriage return" % path),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                self.write(text)
                r = self.run_tool()
                self.assertEqual(r.returncode, 1)
                self.assertEqual(r.stderr, "rbc settings error: %s\n" % message)
                self.assertEqual(os.listdir(self.out), [])


if __name__ == "__main__":
    TOOL, SETTINGS, DATA, WORK = sys.argv[1:5]
    del sys.argv[1:5]
    unittest.main(verbosity=2)
