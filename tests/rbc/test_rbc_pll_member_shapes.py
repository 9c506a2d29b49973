#!/usr/bin/env python3
"""The PLL member tables: the generator accepts the shipped ones (every flow
form included) and refuses malformed cells with "rule table error:
<file>:<line>: <what>", writing nothing then.

Usage: test_rbc_pll_member_shapes.py GENERATOR TABLES RECORDS WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

GENERATOR = TABLES = RECORDS = WORK = None
TABLE = "rbc_veltorv_fractional_pll.tsv"
ROW = 2  # line of the dsm_accumulator_reset_value row


def edit(path, old, new):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    assert old in text, (path, old)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text.replace(old, new, 1))


class MemberShapesTest(unittest.TestCase):
    def setUp(self):
        self.work = os.path.join(WORK, self.id().split(".")[-1])
        shutil.rmtree(self.work, ignore_errors=True)
        self.tables = os.path.join(self.work, "tables")
        self.records = os.path.join(self.work, "records")
        self.out = os.path.join(self.work, "out")
        shutil.copytree(TABLES, self.tables)
        shutil.copytree(RECORDS, self.records)

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def run_generator(self):
        return subprocess.run([sys.executable, GENERATOR, "--tables", self.tables, "--out", self.out,
                               "--library", "legalrules", "--records", self.records],
                              capture_output=True, text=True)

    def t(self, name=TABLE):
        return os.path.join(self.tables, name)

    def assert_refused(self, *fragments):
        r = self.run_generator()
        self.assertNotEqual(r.returncode, 0, "generator accepted a malformed table")
        self.assertTrue(r.stderr.startswith("rule table error: "), r.stderr)
        for f in fragments:
            self.assertIn(f, r.stderr)
        self.assertFalse(os.path.exists(self.out), "output written for a malformed table")

    def source(self):
        r = self.run_generator()
        self.assertEqual(r.returncode, 0, r.stderr)
        texts = []
        for name in sorted(os.listdir(self.out)):
            if name.endswith("_auto.cpp"):
                with open(os.path.join(self.out, name)) as f:
                    texts.append(f.read())
        return "".join(texts)

    def test_the_three_flow_forms_and_the_module_paths(self):
        edit(self.t(), "dsm_accumulator_reset_value, flow = 3", "dsm_accumulator_reset_value, flow is not 1")
        edit(self.t(), "forcelock, flow = 3", "forcelock, flow in {2, 3}")
        source = self.source()
        self.assertIn("const bool answer = !(flow == 1);", source)
        self.assertIn("const bool answer = flow == 2 || flow == 3;", source)
        self.assertIn('"RBC_CAST_UTILITY::cast(fractional_pll_settings.pll_cp_current, legal_values)", '
                      '"db/rbc/rbc_tornalv_fractional_pll"', source)
        self.assertIn('"fractional_pll_settings.pll_fractional_division <= UINT_MAX", '
                      '"db/rbc/rbc_simbrav_fractional_pll"', source)
        # The shared enumeration bodies are written once, under three names.
        self.assertEqual(source.count("legal_values->push_back(fractional_pll_settings.pll_tclk_sel);"), 1)

    def test_malformed_cells(self):
        row = "%s:%d: " % (TABLE, ROW)
        cases = [
            ("\tmember\tint\t", "\tcopy\tint\t", row + "unknown shape 'copy' (a PLL member table has shapes member, mimic)"),
            ("\trbc_get_fractional_pll_settings\nrbc_get_fractional_pll_forcelock",
             "\trbc_get_other_settings\nrbc_get_fractional_pll_forcelock",
             row + "gate 'rbc_get_other_settings' is not a settings builder"),
            ("flow = 3\t-\trbc_get_fractional_pll_settings\nrbc_get_fractional_pll_forcelock",
             "flow = 3\t0 1\trbc_get_fractional_pll_settings\nrbc_get_fractional_pll_forcelock",
             row + "a PLL member getter reads no flag: flags must be '-'"),
            ("uses_fractional_vco_multiplier; bool auto_reset", "uses_fractional_vco_multiplier, bool auto_reset",
             row + "params: give the dependency record, ';' and the assignment record"),
            ("; bool auto_reset, enum bandwidth_preset", "; enum bandwidth_preset, bool auto_reset",
             row + "params: the assignment record of rbc_get_fractional_pll_settings is"),
            ("time reference_clock_frequency, time output", "time reference_clock, time output",
             row + "params: the dependency record of rbc_get_fractional_pll_settings is"),
            ("dsm_accumulator_reset_value, flow = 3", "dsm_accumulator_reset_value",
             row + "decision 'dsm_accumulator_reset_value': give the member, ',' and the answer by the flow"),
            ("dsm_accumulator_reset_value, flow = 3", "dsm_accumulator_reset_value, flow > 2",
             row + "decision 'dsm_accumulator_reset_value, flow > 2': the answer is 'flow = n', 'flow in {a, b}' "
                   "or 'flow is not n'"),
            ("dsm_accumulator_reset_value, flow = 3", "dsm_accumulator_reset, flow = 3",
             row + "decision 'dsm_accumulator_reset, flow = 3': PLL_VELTORV_FRACTIONAL_PLL_SETTINGS has no member "
                   "dsm_accumulator_reset"),
            ("dsm_accumulator_reset_value, flow = 3", "reference_clock_frequency, flow = 3",
             row + "member reference_clock_frequency is of kind PLL_FREQUENCY_VALUE_TYPE, which a getter does not copy"),
            ("\tmember\tint\t", "\tmember\tbool\t",
             row + "element 'bool': member dsm_accumulator_reset_value of kind int fills int"),
            ("\tmember\tint\t", "\tmimic\tint\t",
             row + "a mimic getter lists a CDB_PLL_MIMIC_FBCLK_ENUM member, not int"),
            ("rbc_get_fractional_pll_dsm_accumulator_reset_value_veltorv", "get_fractional_pll_dsm_accumulator_reset_value_veltorv",
             row + "getter name 'get_fractional_pll_dsm_accumulator_reset_value_veltorv_pll_config_legal_values' "
                   "does not begin with rbc_get_"),
            ("rbc_get_fractional_pll_dsm_accumulator_reset_value_veltorv", "rbc_get_fractional_pll_forcelock_veltorv",
             "rbc_get_fractional_pll_forcelock_veltorv_pll_config_legal_values is defined twice"),
        ]
        for old, new, message in cases:
            with self.subTest(new=new):
                self.tearDown()
                self.setUp()
                edit(self.t(), old, new)
                self.assert_refused(message)

    def test_the_cmu_fpll_table(self):
        source = self.source()
        # One builder call over the head, four clocks grouped by kind, then the valid bytes alike.
        self.assertIn("rbc_get_cmu_fpll_settings(p->reference_clock_frequency, p->vco_frequency, "
                      "p->hssi_output_clock_frequency, p->outclk0_frequency, p->outclk1_frequency, "
                      "p->outclk2_frequency, p->outclk3_frequency, p->outclk0_phase_shift,", source)
        self.assertIn("rbc_byte_is_set(p->is_outclk3_duty_cycle_valid), rbc_byte_is_set(a->is_bandwidth_preset_valid)",
                      source)
        self.assertIn('"RBC_CAST_UTILITY::cast(legal_settings.pll_m_counter_fine_dly, legal_values)", '
                      '"db/rbc/rbc_caldrix_cmu_fpll"', source)
        self.assertIn("legal_values->push_back(legal_settings.pll_fbclk_mux_1);", source)
        self.tearDown()
        self.setUp()
        edit(self.t("rbc_caldrix_cmu_fpll.tsv"), "time hssi_output_clock_frequency, ", "")
        self.assert_refused("rbc_caldrix_cmu_fpll.tsv:2: params: the dependency record of rbc_get_cmu_fpll_settings is")

    def test_the_output_counter_and_lvds_tables(self):
        source = self.source()
        # Veltor V: false at once outside flow 3; no device settings false; a declining library the row's answer.
        body = source.split("namespace rbc_get_pll_output_counter_c_cnt_prst_veltorv_pll_config_legal_values_rule {")[1]
        body = body.split("}  // namespace")[0]
        self.assertIn("    if (!(flow == 3)) return false;\n    const bool answer = true;\n", body)
        self.assertIn('const int built = build(param_values, acf_values, "db/rbc/rbc_veltorv_pll_output_counter", '
                      '&pll_output_counter_settings);\n    if (built < 0) return false;\n'
                      '    if (built == 0) return answer;\n', body)
        # Integers appended, the other members cast unchecked.
        self.assertIn("legal_values->push_back(pll_output_counter_settings.c_cnt_prst);", body)
        self.assertIn("\n    RBC_CAST_UTILITY::cast(pll_output_counter_settings.dprio0_cnt_bypass_en, legal_values);\n",
                      source)
        self.assertNotIn("cast(pll_output_counter_settings.c_cnt_coarse_dly, legal_values))", source)
        # Tornal V: one source, always false, its own module (so its bodies are its own).
        body = source.split("namespace rbc_get_pll_output_counter_c_cnt_prst_tornalv_pll_config_legal_values_rule {")[1]
        self.assertIn('    const bool answer = false;\n', body.split("}  // namespace")[0])
        self.assertIn('"db/rbc/rbc_tornalv_pll_output_counter"', body)
        self.assertIn("rbc_get_tornalv_pll_output_counter_settings(rbc_byte_is_set(p->is_this_cga_enum_cnt_fpll_src_valid)",
                      source)
        # LVDS: true whatever the flow, a failed cast an internal error of the family's module.
        self.assertIn('"RBC_CAST_UTILITY::cast(pll_lvds_output_settings.pll_lvdsclk_fine_dly, legal_values)", '
                      '"db/rbc/rbc_simbrav_pll_lvds_output"', source)
        self.assertEqual(source.count("    return rbc_get_pll_lvds_output_settings(settings);"), 3)
        table = "rbc_tornalv_pll_output_counter.tsv"
        for old, new, message in (
                ("c_cnt_prst, false", "c_cnt_prst, only false", "the answer is 'flow = n'"),
                ("c_cnt_prst, false", "c_cnt_prst, only flow = 3", "the answer is 'flow = n'"),
                ("c_cnt_prst, false", "c_cnt_prst, true, flow = 3", "the answer is 'flow = n'"),
                ("fractional_pll0_cga_time_output_clock_frequency; -\tc_cnt_prst",
                 "fractional_pll0_cga_time_output_clock_frequency, time x; -\tc_cnt_prst",
                 "params: the dependency record of rbc_get_tornalv_pll_output_counter_settings is")):
            with self.subTest(new=new):
                self.tearDown()
                self.setUp()
                edit(self.t(table), old, new)
                self.assert_refused("%s:6: " % table, message)

    def test_counts_and_records_are_checked(self):
        edit(self.t("rbc_table_counts.tsv"), "rbc_veltorv_fractional_pll.tsv\t61\t67",
             "rbc_veltorv_fractional_pll.tsv\t61\t66")
        self.assert_refused("%s:0: 61 rows and 67 names, expected 61 and 66" % TABLE)
        self.tearDown()
        self.setUp()
        os.remove(os.path.join(self.records, "clockcalc_records.tsv"))
        self.assert_refused("the clockcalc member tables are refused")


if __name__ == "__main__":
    GENERATOR, TABLES, RECORDS, WORK = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1])
