#!/usr/bin/env python3
"""The getter generator accepts the shipped and the fixture tables, and refuses
malformed tables with "rule table error: <file>:<line>: <what>", writing
nothing then.

Usage: test_gen_rbc_getters.py GENERATOR TABLES FIXTURE_TABLES WORK_DIR
"""

import os
import re
import shutil
import subprocess
import sys
import unittest

GENERATOR = TABLES = FIXTURE = WORK = None


def edit(path, old, new):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    assert old in text, (path, old)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text.replace(old, new, 1))


def append(path, line):
    with open(path, "a", encoding="utf-8", newline="") as f:
        f.write(line + "\n")


def rule_row(names, shape="1", element="CDB_X_ENUM", params="enum", decision="[0]", flags="0 1", gate="-"):
    return "\t".join([names, shape, element, params, decision, flags, gate])


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.work = os.path.join(WORK, self.id().split(".")[-1])
        shutil.rmtree(self.work, ignore_errors=True)
        self.tables = os.path.join(self.work, "tables")
        self.fixture = os.path.join(self.work, "fixture")
        self.out = os.path.join(self.work, "out")
        shutil.copytree(TABLES, self.tables)
        shutil.copytree(FIXTURE, self.fixture)

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def run_generator(self, tables=None):
        return subprocess.run([sys.executable, GENERATOR, "--tables", tables or self.tables, "--out", self.out,
                               "--library", "legalrules"], capture_output=True, text=True)

    def t(self, name):
        return os.path.join(self.tables, name)

    def fresh_tables(self):
        """The shipped tables copied again, no output."""
        shutil.rmtree(self.tables)
        shutil.rmtree(self.out, ignore_errors=True)
        shutil.copytree(TABLES, self.tables)

    def assert_row_refused(self, table, row, rows, names, message):
        """A fresh copy with `row` appended to `table` (counted) is refused at that row."""
        self.fresh_tables()
        line = self.appended_line(self.t(table), row)
        self.count(table, rows, names)
        self.assert_refused("%s:%d: " % (table, line), message)

    def count(self, table, rows, names):
        """Raises the pinned counts of a table to hold added rows."""
        path = self.t("rbc_table_counts.tsv")
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        lines = [("%s\t%d\t%d" % (table, rows, names)) if l.startswith(table + "\t") else l for l in lines]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))

    def appended_line(self, path, row):
        """Appends the row and answers its line number."""
        append(path, row)
        with open(path, encoding="utf-8") as f:
            return len(f.read().splitlines())

    def assert_refused(self, *fragments, tables=None):
        r = self.run_generator(tables)
        self.assertNotEqual(r.returncode, 0, "generator accepted a malformed table")
        self.assertTrue(r.stderr.startswith("rule table error: "), r.stderr)
        for f in fragments:
            self.assertIn(f, r.stderr)
        self.assertFalse(os.path.exists(self.out), "output written for a malformed table")

    # ---- accepted tables ----

    def generated(self, suffix):
        """The generated sources (".cpp") or headers (".h") of every table, one text."""
        texts = []
        for f in sorted(os.listdir(self.out)):
            if f.endswith("_auto" + suffix):
                with open(os.path.join(self.out, f), encoding="utf-8") as g:
                    texts.append(g.read())
        return "".join(texts)

    def test_shipped_and_fixture_tables_generate_and_an_unchanged_run_rewrites_nothing(self):
        r = self.run_generator()
        self.assertEqual(r.returncode, 0, r.stderr)
        files = sorted(os.listdir(self.out))
        tables = sorted(f[:-len(".tsv")] for f in os.listdir(self.tables) if f.endswith(".tsv"))
        self.assertEqual(files, sorted(["legalrules_exports_auto.map", "rbc_getters_auto.h",
                                        "rbc_pll_member_records_auto.h"]
                                       + [t + "_auto" + ext for t in tables for ext in (".h", ".cpp")]))
        with open(os.path.join(self.out, "rbc_getters_auto.h")) as f:
            self.assertEqual(f.read().count("#include \"rbc_"), len(tables) + 1)
        with open(os.path.join(self.out, "legalrules_exports_auto.map")) as f:
            script = f.read()
        with open(self.t("rbc_exports.tsv"), encoding="utf-8") as f:
            hand_written = len(f.read().splitlines()) - 1
        with open(self.t("rbc_table_counts.tsv"), encoding="utf-8") as f:
            table_names = sum(int(l.split("\t")[2]) for l in f.read().splitlines()[1:] if l)
        self.assertEqual(script.count("\n    rbc_"), table_names + hand_written)
        self.assertIn("    rbc_get_simbrav_hd_zelpe2_hip_top_frefclk8_simbrav_hssi_config_legal_values;\n", script)
        stamps = {f: os.stat(os.path.join(self.out, f)).st_mtime_ns for f in files}
        self.assertEqual(self.run_generator().returncode, 0)
        self.assertEqual(stamps, {f: os.stat(os.path.join(self.out, f)).st_mtime_ns for f in files})
        # A changed list rewrites its own table's source only.
        edit(self.t("rbc_port_getters.tsv"), "[188/114]\t0 1 2", "[188/115]\t0 1 2")
        self.assertEqual(self.run_generator().returncode, 0)
        changed = sorted(f for f in files if os.stat(os.path.join(self.out, f)).st_mtime_ns != stamps[f])
        self.assertEqual(changed, ["rbc_port_getters_auto.cpp"])
        shutil.rmtree(self.out)
        r = self.run_generator(self.fixture)
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_every_named_parameter_of_a_body_is_read_or_cast_away(self):
        # The build compiles the generated sources with -Wall -Wextra: a body
        # that names a parameter it never reads (a rule whose cases test only
        # flags) is an unused-parameter warning.
        for tables in (self.tables, self.fixture):
            shutil.rmtree(self.out, ignore_errors=True)
            r = self.run_generator(tables)
            self.assertEqual(r.returncode, 0, r.stderr)
            bodies = 0
            for name in sorted(f for f in os.listdir(self.out) if f.endswith(".cpp")):
                with open(os.path.join(self.out, name)) as f:
                    text = f.read()
                for m in re.finditer(r"static bool body\(([^)]*)\) \{\n(.*?)\n\}\n", text, re.S):
                    bodies += 1
                    for param in m.group(1).split(","):
                        words = re.findall(r"\w+", param)
                        if len(words) < 2:
                            continue
                        self.assertRegex(m.group(2), r"\b%s\b" % words[-1],
                                         "%s: a body leaves %s unread:\n%s" % (name, words[-1], m.group(0)[:400]))
            self.assertGreater(bodies, 0)

    def test_a_new_table_gets_its_own_source_and_a_body_shared_across_tables_is_written_once(self):
        self.keep_only("rbc_common_pcs_pma_interface_rules.tsv")
        row = rule_row("rbc_get_n, rbc_get_m", shape="3", element="ATOM_PORT_SRC", params="-", decision="[F1]",
                       flags="0")
        with open(self.t("rbc_new_rules.tsv"), "w", encoding="utf-8") as f:
            f.write("\t".join(["names", "shape", "element", "params", "decision", "flags", "gate"]) + "\n")
        append(self.t("rbc_new_rules.tsv"), row)
        append(self.t("rbc_common_pcs_pma_interface_rules.tsv"), row.replace("rbc_get_n, rbc_get_m", "rbc_get_o"))
        append(self.t("rbc_table_counts.tsv"), "rbc_new_rules.tsv\t1\t2")
        self.count("rbc_common_pcs_pma_interface_rules.tsv", 11, 12)
        r = self.run_generator()
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(self.out, "rbc_getters_auto.h")) as f:
            self.assertIn('#include "rbc_new_rules_auto.h"\n', f.read())
        with open(os.path.join(self.out, "rbc_new_rules_auto.cpp")) as f:
            new_source = f.read()
        with open(os.path.join(self.out, "rbc_common_pcs_pma_interface_rules_auto.cpp")) as f:
            common_source = f.read()
        self.assertTrue(new_source.startswith("// Generated"), new_source)
        self.assertIn('#include "rbc_new_rules_auto.h"\n', new_source)
        # The body is the first row's: its table holds it with all three wrappers.
        self.assertNotIn("static bool body(", new_source)
        self.assertEqual(common_source.count("return rbc_get_o_rule::body(param_values, flags, legal_values);"), 3)
        with open(os.path.join(self.out, "rbc_common_pcs_pma_interface_rules_auto.h")) as f:
            self.assertIn('extern "C" VX_EXPORT bool rbc_get_n(', f.read())

    def keep_only(self, *tables):
        """Leaves only the given rule tables (and the other files) in the copy."""
        for f in os.listdir(self.tables):
            if (f.endswith(("_rules.tsv", "_getters.tsv", "_pcs.tsv"))
                    or f == "rbc_always_false.tsv"):
                if f not in tables:
                    os.remove(self.t(f))
        path = self.t("rbc_table_counts.tsv")
        present = set(os.listdir(self.tables))
        with open(path, encoding="utf-8") as f:
            lines = [l for l in f.read().split("\n") if l and (l.startswith("table\t") or l.split("\t")[0] in present)]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")

    def test_rows_that_behave_alike_share_one_body(self):
        self.keep_only("rbc_port_getters.tsv", "rbc_common_pcs_pma_interface_rules.tsv")
        self.assertEqual(self.run_generator().returncode, 0)
        source = self.generated(".cpp")
        behaviours = set()
        for table in ("rbc_port_getters.tsv", "rbc_common_pcs_pma_interface_rules.tsv"):
            with open(self.t(table), encoding="utf-8") as f:
                behaviours |= {tuple(l.split("\t")[1:]) for l in f.read().split("\n")[1:] if l}
        self.assertEqual(source.count("static bool body("), len(behaviours))
        self.assertLess(len(behaviours), 275)
        self.assertEqual(source.count("::body(param_values, flags, legal_values);"), 452)

    def test_fixed_lists_hand_written_getters_and_container_elements(self):
        self.keep_only("rbc_common_pcs_pma_interface_rules.tsv")
        p = self.t("rbc_common_pcs_pma_interface_rules.tsv")
        for row in (rule_row("rbc_get_f, rbc_get_g", shape="7", element="int", params="-", decision="[4, 1, 3]"),
                    rule_row("rbc_get_h", shape="1", element="unsigned", decision="d0 = 1: [7]; otherwise [d0]"),
                    rule_row("rbc_get_r, rbc_get_s", shape="8", element="time_range", params="int n, time rate",
                             decision="acf 2, connect 1, export db/rbc/x.cpp", flags="-"),
                    rule_row("rbc_get_t", shape="8", element="unsigned_range", params="int n, time rate",
                             decision="export db/rbc/y.cpp", flags="-"),
                    rule_row("rbc_get_p", shape="8", element="bool", params="w0, b4, u8, b12, ok20, ok22",
                             decision="export db/rbc/z.cpp", flags="-"),
                    rule_row("rbc_get_q", shape="8", element="int", params="w0, ok4",
                             decision="define db/rbc/q.cpp", flags="-")):
            append(p, row)
        self.count("rbc_common_pcs_pma_interface_rules.tsv", 16, 19)
        r = self.run_generator()
        self.assertEqual(r.returncode, 0, r.stderr)
        header = self.generated(".h")
        source = self.generated(".cpp")
        # The fixed list: its numbers, flags 0 and 1 and the flow gate.
        self.assertIn("static const int32_t k_values[] = {static_cast<int32_t>(4), static_cast<int32_t>(1), "
                      "static_cast<int32_t>(3)};", source)
        self.assertIn("return !(rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 1)) && "
                      "rbc_flow_is_supported(flow);", source)
        self.assertEqual(source.count("return rbc_get_f_rule::body(flow, flags, legal_values);"), 2)
        self.assertIn("using LEGAL_VALUES = RBC_LEGAL_VALUES<uint32_t>;", header)
        # The hand-written getter: records and body declared, a wrapper per
        # name, no body generated; two rows alike stay two bodies.
        self.assertIn("struct RBC_ACF_VALUES {\n    RBC_ACF_VALUE values[2];\n};", header)
        self.assertIn("struct RBC_CONNECT_STATES {\n    RBC_CONNECT_STATE_ENTRY ports[1];\n};", header)
        self.assertIn("using LEGAL_VALUES = RBC_LEGAL_VALUES<std::pair<BIG_TIME, BIG_TIME>>;", header)
        self.assertIn("using LEGAL_VALUES = RBC_LEGAL_VALUES<std::pair<uint32_t, uint32_t>>;", header)
        self.assertIn("// Written by hand in db/rbc/x.cpp.\nbool body(RBCGEN_FLOW_TYPE_ENUM flow, "
                      "const RBC_PARAM_VALUES* param_values, const RBC_ACF_VALUES* acf_values, "
                      "const RBC_CONNECT_STATES* connect_states, const RBC_RULE_FLAGS* flags, "
                      "LEGAL_VALUES* legal_values);", header)
        self.assertIn("    int32_t n;\n    BIG_TIME rate;\n    bool is_n_valid;\n    bool is_rate_valid;\n", header)
        wrapper = "return rbc_get_r_rule::body(flow, param_values, acf_values, connect_states, flags, legal_values);"
        self.assertEqual(source.count(wrapper), 2)
        self.assertIn("rbc_get_t_rule::body(flow, param_values,", source)
        # A record by byte position: the bytes between members unread, each
        # member checked at its byte.
        self.assertIn("    int32_t w0;\n    bool b4;\n    uint32_t u8;\n    bool b12;\n    unsigned char unread_13[7];\n"
                      "    bool ok20;\n    unsigned char unread_21[1];\n    bool ok22;\n};\n", header)
        self.assertIn('static_assert(offsetof(RBC_PARAM_VALUES, ok22) == 22, "ok22 sits at byte 22");', header)
        self.assertNotIn("namespace rbc_get_r_rule {", source)
        # A getter its source defines: records and the exported declaration,
        # neither body nor wrapper.
        q_header = header[header.index("namespace rbc_get_q_rule {"):]
        self.assertIn("// The getter is written by hand in db/rbc/q.cpp.\n}  // namespace rbc_get_q_rule\n"
                      "extern \"C\" VX_EXPORT bool rbc_get_q(", q_header)
        self.assertNotIn("rbc_get_q_rule::body", source)
        self.assertNotIn("bool rbc_get_q(", source)
        with open(os.path.join(self.out, "legalrules_exports_auto.map")) as f:
            script = f.read()
        for n in ("rbc_get_f", "rbc_get_g", "rbc_get_q", "rbc_get_r", "rbc_get_s", "rbc_get_t"):
            self.assertIn("    %s;\n" % n, script)

    # ---- malformed tables ----

    def test_unknown_shape(self):
        edit(self.t("rbc_port_getters.tsv"), "\t3\tATOM_PORT_DEST", "\t9\tATOM_PORT_DEST")
        self.assert_refused("rbc_port_getters.tsv:2: unknown shape '9' (shapes are 1 to 8, or bar)")

    def test_a_name_twice(self):
        p = self.t("rbc_common_pcs_pma_interface_rules.tsv")
        append(p, rule_row("rbc_get_veltorv_lvds_rx_data_in_veltorv_lvds_config_legal_values"))
        self.count("rbc_common_pcs_pma_interface_rules.tsv", 11, 12)
        self.assert_refused("rbc_port_getters.tsv:3: export name "
                            "rbc_get_veltorv_lvds_rx_data_in_veltorv_lvds_config_legal_values is defined twice "
                            "(also at rbc_common_pcs_pma_interface_rules.tsv:12)")

    def test_a_name_twice_within_one_cell_and_by_expansion(self):
        edit(self.t("rbc_port_getters.tsv"), "hip_top_rate0..8_simbrav", "hip_top_txswing0..8_simbrav")
        self.assert_refused("export name rbc_get_simbrav_hd_zelpe2_hip_top_txswing0_simbrav_hssi_config_legal_values"
                            " is defined twice")

    def test_a_hand_written_export_named_like_a_getter(self):
        line = self.appended_line(self.t("rbc_exports.tsv"), "rbc_get_outclk_generic_pll_legal_values\tdb/rbc/rbc_pll_util")
        self.assert_refused("rbc_get_outclk_generic_pll_legal_values is defined twice (also at rbc_exports.tsv:%d)"
                            % line)

    def test_another_name_of_a_utility(self):
        line = self.appended_line(self.t("rbc_exports.tsv"), "rbc_is_supported_flow\tdb/rbc/rbc_veltorv_hssi_util")
        self.assert_refused("rbc_exports.tsv:%d: rbc_is_supported_flow is another name of rbc_is_supported_flow_type"
                            % line)

    def test_malformed_hand_records(self):
        pretap = "rbc_get_check_tx_pma_preemp_pretap_settings_rule_1_qvr_hssi_config_legal_values"
        cases = [
            ("rbc_get_no_such_export\tcodes\tseven\tint", "rbc_get_no_such_export is not a hand-written export"),
            (pretap + "\tcodes\tseven\tint", "%s is listed twice" % pretap),
            ("rbc_qvr_get_protocol_based_pll_params\tlists\tseven\t-", "element 'lists'"),
            ("rbc_qvr_get_protocol_based_pll_params\tbools\tsix\t-", "form 'six'"),
            ("rbc_qvr_get_protocol_based_pll_params\tbools\tseven\tint, word x",
             "params: 'word x' is not 'kind [name]'"),
            ("rbc_qvr_get_protocol_based_pll_params\tbools\tseven\tbool_vector",
             "a lane pattern stands only first in a 'seven lanes' record"),
            ("rbc_qvr_get_protocol_based_pll_params\tbools\tseven lanes\tbool b, bool_vector lanes",
             "a 'seven lanes' record begins with its lane pattern"),
            ("rbc_qvr_get_protocol_based_pll_params\tbools\tseven lanes\tbool_vector a, bool_vector b",
             "a lane pattern stands only first"),
            ("rbc_qvr_get_protocol_based_pll_params\tbools\tseven\tbytes 12",
             "record 'bytes 12': give the record's members, not its length"),
        ]
        for row, message in cases:
            with self.subTest(row=row):
                self.fresh_tables()
                line = self.appended_line(self.t("rbc_hand_records.tsv"), row)
                self.assert_refused("rbc_hand_records.tsv:%d: " % line, message)

    def test_bad_expansions(self):
        cases = [("frefclk0..8_", "frefclk8..0_", "8 is above 0"),
                 ("frefclk0..8_", "frefclk0..8..9_", "bad name expansion"),
                 ("frefclk0..8_", "frefclk..8_", "bad name expansion"),
                 ("frefclk0..8_", "frefclk0..99999999_", "more than 1000 names"),
                 ("frefclk0..8_", "frefclk0.8_", "is not an identifier")]
        for old, new, message in cases:
            with self.subTest(new=new):
                shutil.rmtree(self.tables)
                shutil.rmtree(self.out, ignore_errors=True)
                shutil.copytree(TABLES, self.tables)
                edit(self.t("rbc_port_getters.tsv"), old, new)
                self.assert_refused(message)

    def test_stem_sets(self):
        table = "rbc_common_pcs_pma_interface_rules.tsv"
        append(self.t(table), rule_row("rbc_get_agg_{decctl decdata}{ch2 topch1}_s, rbc_get_b_{x y}0..1_s"))
        self.count(table, 11, 19)
        r = self.run_generator()
        self.assertEqual(r.returncode, 0, r.stderr)
        source = self.generated(".cpp")
        wrappers = re.findall(r"^bool (rbc_get_agg_\w+|rbc_get_b_\w+)\(", source, re.M)
        self.assertEqual(wrappers, ["rbc_get_agg_decctlch2_s", "rbc_get_agg_decctltopch1_s", "rbc_get_agg_decdatach2_s",
                                    "rbc_get_agg_decdatatopch1_s", "rbc_get_b_x0_s", "rbc_get_b_x1_s", "rbc_get_b_y0_s",
                                    "rbc_get_b_y1_s"])
        for names, message in (("rbc_get_agg_{decctl decctl}ch2", "bad stem set {decctl decctl}"),
                               ("rbc_get_agg_{}ch2", "bad stem set {}"),
                               ("rbc_get_agg_{decctl ch2", "bad stem set in"),
                               ("rbc_get_agg_{a-b}ch2", "give stems, each once"),
                               ("rbc_get_agg_{%s}{%s}" % (" ".join("a%d" % i for i in range(40)),
                                                          " ".join("b%d" % i for i in range(40))), "more than 1000 names"),
                               ("rbc_get_agg_{decctl decdata}ch2, rbc_get_agg_decdatach2", "is defined twice")):
            with self.subTest(names=names):
                self.assert_row_refused(table, rule_row(names), 11, 12, message)

    def test_wrong_counts(self):
        self.count("rbc_port_getters.tsv", 264, 441)
        self.assert_refused("rbc_port_getters.tsv:0: 265 rows and 441 names, expected 264 and 441 "
                            "(rbc_table_counts.tsv:3)")

    def test_wrong_cell_count(self):
        edit(self.t("rbc_port_getters.tsv"), "[188/114]\t0 1 2\t-", "[188/114]\t0 1 2")
        self.assert_refused("rbc_port_getters.tsv:3: 6 cells, expected 7")

    def test_table_not_counted(self):
        shutil.copy(self.t("rbc_common_pcs_pma_interface_rules.tsv"), self.t("rbc_more_rules.tsv"))
        self.assert_refused("rbc_more_rules.tsv:0: not listed in rbc_table_counts.tsv")

    def test_malformed_rows(self):
        worked = "rbc_get_hssi_common_pcs_pma_interface_force_freqdet_rule_veltorv_hssi_config_legal_values"
        cases = [
            (rule_row("rbc_get_a", decision="d1 = 1: [1]; otherwise [0]"), "d1 is not a dependency value"),
            (rule_row("rbc_get_a", decision="valid d0: [1]; otherwise [0]"), "a plain rule never reads valid flags"),
            (rule_row("rbc_get_a", decision="otherwise [0]; d0 = 1: [1]"), "'otherwise' must be the last case"),
            (rule_row("rbc_get_a", decision="d0 = 1: [1]"), "the last case must be 'otherwise'"),
            (rule_row("rbc_get_a", decision="d0 = 1: [1, 2; otherwise [0]"), "expected ,"),
            (rule_row("rbc_get_a", decision="[705/7754]"), "lists hold numbers, not records"),
            (rule_row("rbc_get_a", decision="d0 == 1: [1]; otherwise [0]"), "expected int"),
            (rule_row("rbc_get_a", decision="d0 = 1: [1] & [2]; otherwise [0]"), "unexpected character '&'"),
            (rule_row("rbc_get_a", params="time", decision="d0 = 1: [1]; otherwise [0]"), "cannot be compared"),
            (rule_row("rbc_get_a", params="float"), "params: 'float' is not 'kind [name]'"),
            (rule_row("rbc_get_a", flags="0 2"), "flags '0 2'"),
            (rule_row("rbc_get_a", flags="0"), "a plain rule tests flags 0 and 1"),
            (rule_row("rbc_get_a", shape="2"), "a gated rule names its device-status gate"),
            (rule_row("rbc_get_a", gate="rbc_is_production_device"), "only a gated rule has a gate"),
            (rule_row("rbc_get_a", element="ATOM_PORT_SRC"), "is not an enumeration name"),
            (rule_row("rbc_get_a", shape="3", element="ATOM_PORT_SRC", params="-", decision="[F2]"),
             "bad list item 'F2'"),
            (rule_row("rbc_get_a", shape="3", element="ATOM_PORT_SRC", params="-", decision="[720/9983], true"),
             "appends a list and gives no answer"),
            (rule_row("rbc_get_a", shape="4", element="ATOM_PORT_SRC", decision="d0 = 1: [F1]; otherwise false",
                      flags="0"), "gives its answer"),
            (rule_row("rbc_get_a", shape="5", element="-", decision="[1]", flags="-"), "a check appends nothing"),
            (rule_row("rbc_get_a", shape="4", element="ATOM_PORT_SRC", decision="[F1], valid d1", flags="last 0"),
             "d1 is not a dependency value"),
            (rule_row("rbc_get_a", shape="1", decision="[1], valid d0"), "only a port getter with dependencies"),
            (rule_row("rbc_get_a", shape="3", element="ATOM_PORT_SRC", params="-", decision="[F1]",
                      flags="last 0"), "flags 'last 0'"),
            (rule_row("rbc_get_a", shape="6", flags="0 1"), "a rule answering false tests no flag"),
            (rule_row("get_a"), "does not begin with rbc_get_"),
            (rule_row(worked), "is defined twice"),
            # nested decisions, grouped conditions, the value itself
            (rule_row("rbc_get_a", decision="d0 = 1: (d0 = 2: [1]; otherwise [0]; otherwise [2]"),
             "nested decision not closed with ')'"),
            (rule_row("rbc_get_a", decision="d0 = 1: [1]); otherwise [0]"), "')' closes no nested decision"),
            (rule_row("rbc_get_a", decision="(d0 = 1 or d0 = 2: [1]; otherwise [0]"),
             "condition in parentheses not closed"),
            (rule_row("rbc_get_a", decision="d0 = 1: (d0 = 2: [1]); otherwise [0]"),
             "the last case must be 'otherwise'"),
            (rule_row("rbc_get_a", decision="d0 = 1: (d1 = 2: [1]; otherwise [0]); otherwise [0]"),
             "d1 is not a dependency value"),
            (rule_row("rbc_get_a", decision="d0 \u2260 1: [d1]; otherwise [0]"), "d1 is not a dependency value"),
            (rule_row("rbc_get_a", params="time", decision="[d0]"), "cannot be appended as a number"),
            (rule_row("rbc_get_a", shape="5", element="-", decision="d0 = 1: (d0 = 2: true; otherwise false); "
                      "otherwise false", flags="-"), "only a rule nests a decision"),
            # function families
            (rule_row("rbc_get_b", element="CDB_X_\u2039k\u203a_ENUM"), "every name needs one"),
            (rule_row("rbc_get_a_\u2039k=0,1\u203a_rule, rbc_get_b_\u2039k\u203a_rule",
                      element="CDB_X_\u2039k\u203a_ENUM"), "every name needs one, with the same indices"),
            (rule_row("rbc_get_a_\u2039k=2-1\u203a_rule"), "bad function index"),
            (rule_row("rbc_get_a_\u2039k=0,8\u203a_rule"), "indices are 0 to 7"),
            (rule_row("rbc_get_a_\u2039k\u203a_\u2039k\u203a_rule"), "bad function index"),
            (rule_row("rbc_get_a_\u2039k_rule"), "bad function index"),
            (rule_row("rbc_get_a_\u2039k\u203a_rule", element="CDB_X_\u2039k=0,1\u203a_ENUM"),
             "write the function index of an element"),
            # the BAR matrix, in a table that has none
            (rule_row("bar cell A"), "bar cell A, but the table has no BAR rows"),
            # fixed lists
            (rule_row("rbc_get_a", shape="7", params="-", decision="[1, d0]"), "holds numbers only"),
            (rule_row("rbc_get_a", shape="7", params="int", decision="[1]"), "params must be '-'"),
            (rule_row("rbc_get_a", shape="7", params="-", decision="d0 = 1: [1]; otherwise [2]"),
             "a fixed list is one list of numbers"),
            (rule_row("rbc_get_a", shape="7", params="-", decision="[]"), "one list of numbers"),
            (rule_row("rbc_get_a", shape="7", params="-", decision="[1], true"), "one list of numbers"),
            (rule_row("rbc_get_a", shape="7", params="-", decision="[4294967296]"), "does not fit in 32 bits"),
            (rule_row("rbc_get_a", shape="7", params="-", flags="0"), "a fixed list tests flags 0 and 1"),
            (rule_row("rbc_get_a", shape="7", params="-", gate="rbc_is_production_device"), "the flow gate only"),
            (rule_row("rbc_get_a", shape="7", element="time_range", params="-"), "a fixed list fills"),
            (rule_row("rbc_get_a", shape="7", element="ATOM_PORT_SRC", params="-"), "a fixed list fills"),
            # hand-written getters
            (rule_row("rbc_get_a", shape="8", decision="acf 1", flags="-"), "names its source"),
            (rule_row("rbc_get_a", shape="8", decision="export db/rbc/a.h", flags="-"), "is not the path of a .cpp"),
            (rule_row("rbc_get_a", shape="8", decision="export ../a.cpp", flags="-"), "is not the path of a .cpp"),
            (rule_row("rbc_get_a", shape="8", decision="acf x, export a.cpp", flags="-"), "give a count 0 to 99"),
            (rule_row("rbc_get_a", shape="8", decision="acf 1, acf 2, export a.cpp", flags="-"),
             "each at most once"),
            (rule_row("rbc_get_a", shape="8", decision="ports 1, export a.cpp", flags="-"), "give 'acf N'"),
            (rule_row("rbc_get_a", shape="8", decision="export a.cpp, define b.cpp", flags="-"),
             "'export SOURCE' or 'define SOURCE'"),
            (rule_row("rbc_get_a", shape="8", decision="define ../a.cpp", flags="-"),
             "define '../a.cpp' is not the path of a .cpp"),
            (rule_row("rbc_get_a, rbc_get_b", shape="8", decision="define a.cpp", flags="-"),
             "'define a.cpp' defines one getter, the row names 2"),
            (rule_row("rbc_get_a", shape="8", decision="export a.cpp"), "flags and gate must be '-'"),
            (rule_row("rbc_get_a", shape="8", element="float", decision="export a.cpp", flags="-"),
             "is not an enumeration, a port record or one of"),
            (rule_row("rbc_get_a", shape="8", params="time x, int x", decision="export a.cpp", flags="-"),
             "x is named twice"),
            (rule_row("rbc_get_a", shape="8", params="w0, u6, ok10", decision="export a.cpp", flags="-"),
             "u6 is a 32-bit value off its 4-byte alignment"),
            (rule_row("rbc_get_a", shape="8", params="w0, b2, ok8", decision="export a.cpp", flags="-"),
             "b2 overlaps or precedes the member before it"),
            (rule_row("rbc_get_a", shape="8", params="w0, ok5, b4", decision="export a.cpp", flags="-"),
             "b4 overlaps or precedes the member before it"),
            (rule_row("rbc_get_a", shape="8", params="w0, b4", decision="export a.cpp", flags="-"),
             "at least one valid byte"),
            (rule_row("rbc_get_a", shape="8", params="w0, x4, ok8", decision="export a.cpp", flags="-"),
             "'x4' is not a member by byte position"),
        ]
        for row, message in cases:
            with self.subTest(row=row):
                shutil.rmtree(self.tables)
                shutil.rmtree(self.out, ignore_errors=True)
                shutil.copytree(TABLES, self.tables)
                append(self.t("rbc_common_pcs_pma_interface_rules.tsv"), row)
                self.count("rbc_common_pcs_pma_interface_rules.tsv", 11, 12)
                self.assert_refused("rbc_common_pcs_pma_interface_rules.tsv:12: ", message)

    def test_malformed_bar_matrix(self):
        table = "rbc_simbrav_zelpe2_hip_tf_rules.tsv"
        row0 = "bar0_io_space_\u2039k\u203a_rule_simbrav_hssi_config_legal_values\tbar\t-\t-\tB B B A B A B B\t-\t-"
        row2 = ("bar2_prefetchable_\u2039k\u203a_rule_simbrav_hssi_config_legal_values, "
                "*rbc_get_hd_zelpe2_hip_top_bar2_prefetchable__rule_simbrav_hssi_config_legal_values\tbar\t-\t-\t"
                "J J J N* N N N N")
        cases = [
            (row0, row0.replace("B B B A B A B B", "B B B A B A B"), 0, 0,
             "BAR 0, io_space: 7 function cells, expected 8"),
            (row0, row0.replace("B B B A B A B B", "B B B A B A B Q"), 0, 0,
             "function 7 names behaviour Q, which no row defines"),
            (row0, row0.replace("B B B A B A B B", "B B B A B A B b"), 0, 0, "function 7 cell 'b' is not a letter"),
            (row0, row0.replace("bar0_io_space", "bar6_io_space"), 0, 0, "B 0 to 5"),
            (row0, row0.replace("bar0_io_space", "bar3_io_space"), 0, 0, "bar3_io_space_0_rule_simbrav_hssi_config_legal_values is defined twice"),
            (row0 + "\n", "", -1, -8, "the BAR matrix has no row for BAR 0, io_space"),
            (row2, row2.replace(", *rbc_get_hd_zelpe2_hip_top_bar2_prefetchable__rule_simbrav_hssi_config_legal_values",
                                ""), 0, -1, "function 3 is starred and the row names no '*name'"),
            (row2, row2.replace("N* N N N N", "N* N* N N N"), 0, 0, "exactly one cell is starred"),
            ("bar cell N", "bar cell Z", 0, 0, "names behaviour N, which no row defines"),
            ("\nbar cell M\t", "\nbar cell A\t", 0, 0, "bar cell A is defined twice"),
        ]
        for old, new, more_rows, more_names, message in cases:
            with self.subTest(new=new):
                shutil.rmtree(self.tables)
                shutil.rmtree(self.out, ignore_errors=True)
                shutil.copytree(TABLES, self.tables)
                edit(self.t(table), old, new)
                self.count(table, 56 + more_rows, 442 + more_names)
                self.assert_refused(table + ":", message)

    def test_count_other_than_pinned_for_a_family_and_the_matrix(self):
        for table, rows, names, message in (
                ("rbc_simbrav_zelpe2_hip_rules.tsv", 62, 123, "62 rows and 124 names, expected 62 and 123"),
                ("rbc_simbrav_zelpe2_hip_tf_rules.tsv", 55, 442, "56 rows and 442 names, expected 55 and 442")):
            with self.subTest(table=table):
                shutil.rmtree(self.tables)
                shutil.copytree(TABLES, self.tables)
                self.count(table, rows, names)
                self.assert_refused(table + ":0: " + message)

    def test_fixture_check_reading_a_missing_dependency(self):
        edit(os.path.join(self.fixture, "rbc_fixture_rules.tsv"), "valid d2 and d2 is not 0", "valid d3 and d3 is not 0")
        self.assert_refused("rbc_fixture_rules.tsv:6: ", "d3 is not a dependency value of this rule (3 given)",
                            tables=self.fixture)

    def test_malformed_class_rows(self):
        table = "rbc_qvr_hssi_rx_pcs.tsv"
        with open(self.t(table), encoding="utf-8") as f:
            rows = len(f.read().splitlines()) - 1
        ok = "not valid d0: [], true; class d0 in {0, 1}: [1], true; otherwise [0], true"
        cases = [
            (rule_row("rbc_get_a", "class", "int", "w0, ok4", ok, "first 0 1"), None),
            (rule_row("rbc_get_a", "class", "float", "w0, ok4", ok, "first 0 1"), "element 'float'"),
            (rule_row("rbc_get_a", "class", "int", "w0, q4", ok, "first 0 1"), "'q4' is not a member by byte position"),
            (rule_row("rbc_get_a", "class", "int", "w0, ok5", ok, "first 0 1"), "ok5: the next valid byte sits at byte 4"),
            (rule_row("rbc_get_a", "class", "int", "w0, w3, ok8, ok9", ok, "first 0 1"), "w3: the w member"),
            (rule_row("rbc_get_a", "class", "int", "w0, b4, ok5", ok, "first 0 1"), "2 values need 2 valid bytes"),
            (rule_row("rbc_get_a", "class", "int", "ok4, w0", ok, "first 0 1"), "the values come first"),
            (rule_row("rbc_get_a", "class", "int", "w0, ok4", ok, "last 0"), "flags 'last 0'"),
            (rule_row("rbc_get_a", "class", "int", "w0, ok4", ok, "first 0 1", "rbc_gate"), "a class rule has no gate"),
            (rule_row("rbc_get_a", "class", "int", "w0, ok4", "class d0 = 5: [1], true; otherwise [0], true",
                      "none"), "5 is no protocol-hint class"),
            (rule_row("rbc_get_a", "class", "int", "w0, b4, ok5, ok6", "class d1 = 1: [1], true; otherwise false",
                      "none"), "a protocol hint is a 32-bit member"),
            (rule_row("rbc_get_a", "class", "int", "w0, ok4", "class d2 = 1: [1], true; otherwise false", "none"),
             "d2 is not a value of this record"),
            (rule_row("rbc_get_a", "class", "int", "w0, ok4", "class d0 = 1: [1]; otherwise false", "none"),
             "every case gives its answer"),
            (rule_row("rbc_get_a", "class", "int", "w0, ok4", "class d0 = 1: true; otherwise false", "none"),
             "as '[], true'"),
            (rule_row("rbc_get_a", "class", "bool", "w0, ok4", "[1], true", "none"), "a bool list holds false and true"),
            (rule_row("rbc_get_a", "class", "range", "w0, ok4", "[3], true", "none"), "holds ranges"),
            (rule_row("rbc_get_a", "class", "range", "w0, ok4", "[(4, 3)], true", "none"), "the lower bound is above"),
            (rule_row("rbc_get_a", "class", "range", "w0, ok4", "[(4, 3], true", "none"), "expected )"),
            (rule_row("rbc_get_a", "class", "int", "w0, ok4", "[false], true", "none"), "a int list holds numbers"),
            (rule_row("rbc_get_a", "class", "unsigned", "w0, ok4", "[-1], true", "none"), "does not fit in a unsigned"),
            (rule_row("rbc_get_a", "class", "int", "w0, ok4", "[0], true; [1], true", "none"),
             "every case but a lone outcome needs a condition"),
            (rule_row("rbc_get_a", "class", "int", "w0, ok4", "valid d0: [0], true", "none"),
             "the last case must be 'otherwise'"),
            (rule_row("rbc_get_a", "class", "pattern", "w0, ok4", '["0120"], true', "none"),
             "bit pattern '0120': write the characters 0 and 1"),
            (rule_row("rbc_get_a", "class", "pattern", "w0, ok4", "[1], true", "none"), "holds quoted bit patterns"),
            (rule_row("rbc_get_a", "class", "int", "w0, ok4", '["01"], true', "none"), "a int list holds numbers"),
        ]
        for row, message in cases:
            with self.subTest(row=row):
                shutil.rmtree(self.tables)
                shutil.rmtree(self.out, ignore_errors=True)
                shutil.copytree(TABLES, self.tables)
                line = self.appended_line(self.t(table), row)
                self.count(table, rows + 1, 146)
                if message is None:
                    r = self.run_generator()
                    self.assertEqual(r.returncode, 0, r.stderr)
                else:
                    self.assert_refused("%s:%d: " % (table, line), message)


    def test_equal_values_ranges_and_debug_lines(self):
        table = "rbc_common_pcs_pma_interface_rules.tsv"
        gate = "rbc_is_production_device"
        accepted = rule_row("rbc_get_a", shape="2", params="enum, enum, enum",
                            decision="d0 = d1 in {0, 2}: [3 .. 5, 1]; d1 = d2: [0]; otherwise [7]",
                            gate=gate + "; debug PROD -- rbc_get_a -- %s\\n")
        append(self.t(table), accepted)
        self.count(table, 11, 12)
        r = self.run_generator()
        self.assertEqual(r.returncode, 0, r.stderr)
        body = self.generated(".cpp").split("namespace rbc_get_a_rule {")[1].split("}  // namespace")[0]
        self.assertIn("(param_values->d0 == param_values->d1 && (param_values->d0 == 0 || param_values->d0 == 2))",
                      body)
        self.assertIn("(param_values->d1 == param_values->d2)", body)
        self.assertIn("(3), static_cast<CDB_X_ENUM>(4), static_cast<CDB_X_ENUM>(5), static_cast<CDB_X_ENUM>(1)}",
                      body)
        self.assertIn('rbc_debug_printf("PROD -- rbc_get_a -- %s\\n", result ? "true" : "false");', body)
        cases = [
            (rule_row("rbc_get_b", params="enum", decision="d0 = d0: [1]; otherwise [0]"),
             "d0 = d0 compares a value with itself"),
            (rule_row("rbc_get_b", params="enum", decision="d0 = d1: [1]; otherwise [0]"),
             "d1 is not a dependency value"),
            (rule_row("rbc_get_b", params="enum, time", decision="d0 = d1: [1]; otherwise [0]"),
             "d1 is a time value and cannot be compared"),
            (rule_row("rbc_get_b", decision="[5 .. 2]"), "range 5 .. 2 runs downwards"),
            (rule_row("rbc_get_b", decision="[0 .. 5000]"), "stands for more than 1000 values"),
            (rule_row("rbc_get_b", decision="[0 . 3]"), "expected ,, found ."),
            (rule_row("rbc_get_b", shape="3", element="ATOM_PORT_SRC", params="-", decision="[530/7801/40000]"),
             "port index 40000 is not -1 or a 16-bit bit number"),
            (rule_row("rbc_get_b", shape="2", gate=gate + "; debug no result"), "debug line 'no result'"),
            (rule_row("rbc_get_b", shape="2", gate=gate + "; debug %s and %d"), "one %s for the result"),
            (rule_row("rbc_get_b", shape="2", gate=gate + '; debug "%s"'), "no quote or backslash"),
            (rule_row("rbc_get_b", shape="2", gate="; debug %s"), "a gated rule names its device-status gate"),
        ]
        for row, message in cases:
            with self.subTest(row=row):
                shutil.rmtree(self.tables)
                shutil.rmtree(self.out, ignore_errors=True)
                shutil.copytree(TABLES, self.tables)
                append(self.t(table), row)
                self.count(table, 11, 12)
                self.assert_refused(table + ":12: ", message)

    def test_the_flow_condition(self):
        table = "rbc_common_pcs_pma_interface_rules.tsv"
        accepted = rule_row("rbc_get_a", shape="4", element="ATOM_PORT_DEST", params="bool",
                            decision="valid d0 and flow = 3: [F1], true; flow not in {1, 2}: [F0], false; "
                                     "otherwise [F3], flow is not 4", flags="none")
        append(self.t(table), accepted)
        self.count(table, 11, 12)
        r = self.run_generator()
        self.assertEqual(r.returncode, 0, r.stderr)
        source = self.generated(".cpp")
        body = source.split("namespace rbc_get_a_rule {")[1].split("}  // namespace")[0]
        self.assertIn("static bool body(RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* param_values,", body)
        self.assertIn("(rbc_byte_is_set(param_values->is_d0_valid) && static_cast<int32_t>(flow) == 3)", body)
        self.assertIn("!((static_cast<int32_t>(flow) == 1 || static_cast<int32_t>(flow) == 2))", body)
        self.assertIn("return !(static_cast<int32_t>(flow) == 4);", body)
        self.assertIn("return rbc_get_a_rule::body(flow, param_values, flags, legal_values);", source)
        # Only a port getter with dependencies asks the flow.
        cases = [
            (table, rule_row("rbc_get_b", decision="flow = 3: [1]; otherwise [0]"),
             "a plain rule never reads the flow"),
            (table, rule_row("rbc_get_b", shape="5", element="-", decision="flow = 3: true; otherwise false",
                             flags="-"), "a check never reads the flow"),
            (table, rule_row("rbc_get_b", shape="4", element="ATOM_PORT_SRC", decision="flow == 3: [F1], true; "
                             "otherwise false", flags="none"), "expected int"),
            (table, rule_row("rbc_get_b", shape="4", element="ATOM_PORT_SRC", decision="flow: [F1], true; "
                             "otherwise false", flags="none"), "expected in"),
            ("rbc_qvr_hssi_rx_pcs.tsv", rule_row("rbc_get_b", "class", "int", "w0, ok4",
                                                 "flow = 3: [1], true; otherwise false", "none"),
             "a class rule never reads the flow"),
        ]
        with open(self.t("rbc_table_counts.tsv"), encoding="utf-8") as f:
            counts = {l.split("\t")[0]: l.split("\t")[1:] for l in f.read().splitlines()[1:] if l}
        for target, row, message in cases:
            with self.subTest(row=row):
                rows, names = counts[target]
                self.assert_row_refused(target, row, int(rows) + 1, int(names) + 1, message)

    def test_a_gated_pair_generates_what_its_two_gated_rows_do(self):
        table = "rbc_common_pcs_pma_interface_rules.tsv"
        es, prod = "rbc_is_engineering_sample_device", "rbc_is_production_device"
        stem = "rbc_get_x_pcs_%s_veltorv_hssi_config_legal_values"
        pairs = [
            rule_row(stem % "a_rules_b", shape="pair", params="enum, enum", decision="d1 = 1: [0]; otherwise [1] | same",
                     gate=es + " | " + prod),
            rule_row(stem % "c_rule", shape="pair", params="enum, enum | enum",
                     decision="d1 = 4: [0]; otherwise [1] | d0 = 4: [0]; otherwise [1]",
                     gate=es + "; debug ES -- c -- %s\\n | " + prod + "; debug PROD -- c -- %s\\n"),
            rule_row(stem % "d_rule", shape="pair", decision="[2] | no getter", gate=es + " | " + prod),
            rule_row(stem % "e_rule_production", shape="pair", decision="no getter | [3]", gate=es + " | " + prod)]
        rows = [
            rule_row(stem % "a_rules_b", shape="2", params="enum, enum", decision="d1 = 1: [0]; otherwise [1]", gate=es),
            rule_row(stem % "a_rules_production_b", shape="2", params="enum, enum", decision="d1 = 1: [0]; otherwise [1]",
                     gate=prod),
            rule_row(stem % "c_rule", shape="2", params="enum, enum", decision="d1 = 4: [0]; otherwise [1]",
                     gate=es + "; debug ES -- c -- %s\\n"),
            rule_row(stem % "c_rule_production", shape="2", decision="d0 = 4: [0]; otherwise [1]",
                     gate=prod + "; debug PROD -- c -- %s\\n"),
            rule_row(stem % "d_rule", shape="2", decision="[2]", gate=es),
            rule_row(stem % "e_rule_production", shape="2", decision="[3]", gate=prod)]
        generated = []
        for extra, n_rows in ((pairs, 14), (rows, 16)):
            self.fresh_tables()
            for row in extra:
                append(self.t(table), row)
            self.count(table, n_rows, 17)
            r = self.run_generator()
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(self.out, "legalrules_exports_auto.map")) as f:
                generated.append((f.read(), self.generated(".cpp"), self.generated(".h")))
        self.assertEqual(generated[0][0], generated[1][0])
        self.assertIn("    %s;\n" % (stem % "a_rules_production_b"), generated[0][0])
        # The same bodies and records: only the line numbers in the comments differ.
        strip = lambda text: re.sub(r"\.tsv:\d+", ".tsv", text)
        self.assertEqual(strip(generated[0][1]), strip(generated[1][1]))
        self.assertEqual(strip(generated[0][2]), strip(generated[1][2]))
        self.assertIn('rbc_debug_printf("PROD -- c -- %s\\n"', generated[0][1])
        cases = [
            (rule_row(stem % "f_rule", shape="pair", decision="[1]", gate=es + " | " + prod), "give the two decisions"),
            (rule_row(stem % "f_rule", shape="pair", decision="[1] | [2]", gate=es), "give the two gates"),
            (rule_row(stem % "f_rule", shape="pair", params="enum | enum | enum", decision="[1] | [2]",
                      gate=es + " | " + prod), "give one record or the two"),
            (rule_row(stem % "f_rule", shape="pair", decision="same | [2]", gate=es + " | " + prod),
             "only the production decision may be 'same'"),
            (rule_row(stem % "f_rule", shape="pair", decision="no getter | same", gate=es + " | " + prod),
             "the row holds no getter"),
            (rule_row(stem % "f", shape="pair", decision="[1] | [2]", gate=es + " | " + prod),
             "has no word 'rule' or 'rules'"),
            (rule_row(stem % "f_rule", shape="pair", decision="[1] | d9 = 1: [2]; otherwise [3]", gate=es + " | " + prod),
             "d9 is not a dependency value"),
            (rule_row(stem % "f_rule", shape="pair", decision="[1] | [2]", gate=es + " | -"),
             "a gated rule names its device-status gate"),
        ]
        for row, message in cases:
            with self.subTest(row=row):
                self.assert_row_refused(table, row, 11, 13, message)


if __name__ == "__main__":
    GENERATOR, TABLES, FIXTURE, WORK = sys.argv[1:5]
    os.makedirs(WORK, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
