#!/usr/bin/env python3
"""The assignment-variable registry check of the build: the registry as
committed passes, and copies of it with one fault each are refused with a
message naming the file, the line and the fault, and nothing is generated.

    test_acf_registry_check.py <generator> <registry directory> <work directory>

The copies are made below the work directory (inside the build tree), which
is removed again at the end.
"""

import os
import shutil
import subprocess
import sys
import unittest

GENERATOR = sys.argv[1] if len(sys.argv) > 1 else ""
REGISTRY = sys.argv[2] if len(sys.argv) > 2 else ""
WORK = sys.argv[3] if len(sys.argv) > 3 else ""
OUTPUTS = ("acf_table_auto_sys.h", "acf_table_auto_sys.cpp")


def read_lines(path):
    with open(path) as f:
        return f.read().split("\n")


def write_lines(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines))


class RegistryCheck(unittest.TestCase):
    def setUp(self):
        self.dir = os.path.join(WORK, self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.dir, ignore_errors=True)
        self.reg = os.path.join(self.dir, "data")
        os.makedirs(os.path.join(self.reg, "acf"))
        shutil.copy(os.path.join(REGISTRY, "dev_family_enum.tsv"), self.reg)
        for name in os.listdir(os.path.join(REGISTRY, "acf")):
            if name.endswith(".tsv"):
                shutil.copy(os.path.join(REGISTRY, "acf", name), os.path.join(self.reg, "acf"))

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def f(self, name):
        return os.path.join(self.reg, "acf", name + ".tsv")

    def run_check(self):
        return subprocess.run([sys.executable, GENERATOR, "--registry", self.reg, "--out",
                               os.path.join(self.dir, "out")], capture_output=True, text=True)

    def edit(self, name, line, change):
        """Replaces line `line` (counting from 1, the header included) of a table
        by change(cells) joined again."""
        lines = read_lines(self.f(name))
        lines[line - 1] = "\t".join(change(lines[line - 1].split("\t")))
        write_lines(self.f(name), lines)

    def refused(self, message):
        r = self.run_check()
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual("catalogue registry error: " + message, r.stderr.strip())
        for name in OUTPUTS:
            self.assertFalse(os.path.exists(os.path.join(self.dir, "out", name)), name)

    def test_committed_registry_passes_and_generates(self):
        r = self.run_check()
        self.assertEqual(r.returncode, 0, r.stderr)
        for name in OUTPUTS:
            self.assertTrue(os.path.exists(os.path.join(self.dir, "out", name)), name)

    def test_duplicate_number(self):
        self.edit("variables", 4, lambda c: ["2"] + c[1:])
        self.refused("variables.tsv:4: value '2' out of order, expected 3")

    def test_duplicate_keyword(self):
        self.edit("variables", 4, lambda c: c[:1] + ["vxp_file".upper()] + c[2:])
        self.refused("variables.tsv:4: keyword VXP_FILE repeats variable 2")

    def test_short_bit_strings(self):
        self.edit("variables", 2, lambda c: c[:9] + [c[9][:-1]] + c[10:])
        bits = read_lines(self.f("variables"))[1].split("\t")[9]
        self.refused("variables.tsv:2: traits bit string %r: 63 characters of 0 and 1 expected" % bits)

    def test_family_bits_of_the_wrong_length(self):
        lines = read_lines(self.f("variables"))
        line = next(i for i, l in enumerate(lines[1:], 2) if l.split("\t")[10])
        self.edit("variables", line, lambda c: c[:10] + [c[10] + "0"] + c[11:])
        bits = read_lines(self.f("variables"))[line - 1].split("\t")[10]
        self.refused("variables.tsv:%d: families bit string %r: 59 characters of 0 and 1 expected" % (line, bits))

    def test_argument_traits_of_the_wrong_length(self):
        self.edit("arguments", 3, lambda c: c[:6] + ["010000"] + c[7:])
        self.refused("arguments.tsv:3: argument_traits bit string '010000': 7 characters of 0 and 1 expected")

    def test_unknown_family(self):
        self.edit("legal_values", 2, lambda c: c[:3] + ["NO_SUCH_FAMILY"])
        self.refused("legal_values.tsv:2: unknown family 'NO_SUCH_FAMILY'")

    def test_unknown_skipped_family(self):
        self.edit("defaults_file_skipped_families", 3, lambda c: ["Caldrix"])
        self.refused("defaults_file_skipped_families.tsv:3: unknown family 'Caldrix'")

    def test_unknown_variable_and_value(self):
        self.edit("value_captions", 2, lambda c: ["NO_SUCH_VARIABLE"] + c[1:])
        self.refused("value_captions.tsv:2: unknown variable 'NO_SUCH_VARIABLE'")

    def test_unknown_value(self):
        self.edit("legal_values", 2, lambda c: c[:1] + ["NO_SUCH_VALUE"] + c[2:])
        self.refused("legal_values.tsv:2: unknown value 'NO_SUCH_VALUE'")

    def test_wrong_count(self):
        lines = read_lines(self.f("obsolete_variable_names"))
        write_lines(self.f("obsolete_variable_names"), lines[:-2] + lines[-1:])
        self.refused("obsolete_variable_names.tsv:205: obsolete keywords: 204, expected 205")

    def test_wrong_value_type_count(self):
        lines = read_lines(self.f("variables"))
        line = next(i for i, l in enumerate(lines[1:], 2) if l.split("\t")[6] == "2")
        self.edit("variables", line, lambda c: c[:6] + ["1"] + c[7:])
        self.refused("variables.tsv:1604: variables of value type 1: 562, expected 561")

    def test_rows_of_a_variable_not_adjacent(self):
        lines = read_lines(self.f("legal_values"))
        first = lines[1].split("\t")[0]
        later = next(i for i, l in enumerate(lines[1:], 1) if l and l.split("\t")[0] != first)
        lines.insert(later + 1, lines[1])
        del lines[1]
        write_lines(self.f("legal_values"), lines)
        self.refused("legal_values.tsv:%d: rows of %s are not adjacent" % (later + 1, first))

    def test_legal_values_of_a_variable_that_is_not_an_enumeration(self):
        self.edit("legal_values", 2, lambda c: ["ROOT"] + c[1:])
        self.refused("legal_values.tsv:2: ROOT has legal values but value type 2")

    def test_second_gui_location(self):
        lines = read_lines(self.f("gui_locations"))
        self.edit("gui_locations", 3, lambda c: [lines[1].split("\t")[0], c[1]])
        self.refused("gui_locations.tsv:3: %s has a second location" % lines[1].split("\t")[0])

    def test_header_and_cells(self):
        self.edit("sections", 1, lambda c: c[:3])
        self.refused("sections.tsv:1: header is value\tkeyword\tuser_name, expected "
                     "value\tkeyword\tuser_name\talternate_name")

    def test_missing_cell(self):
        self.edit("values", 5, lambda c: c[:2])
        self.refused("values.tsv:5: 2 cells, expected 3")

    def test_map_key_count(self):
        # A user string equal to another value's name adds no key to the value map.
        self.edit("values", 10, lambda c: c[:2] + ["Use global settings"])
        self.refused("values.tsv:465: value-name keys: 581, expected 582")

    def test_changed_set_command(self):
        lines = read_lines(self.f("variables"))
        line = next(i for i, l in enumerate(lines[1:], 2) if l.split("\t")[1] == "PARAMETER")
        self.edit("variables", line, lambda c: c[:11] + ["set_instance_assignment"])
        self.refused("variables.tsv:%d: set command of PARAMETER is 'set_instance_assignment', expected "
                     "'set_parameter'" % line)

    def test_context_rows_out_of_order(self):
        lines = read_lines(self.f("file_categories"))
        lines[4], lines[5] = lines[5], lines[4]  # PERSONA_FILE before the last freeform row
        write_lines(self.f("file_categories"), lines)
        self.refused("file_categories.tsv:6: rows not sorted by variable (NONE)")

    def test_section_name_must_match_the_section_types(self):
        lines = read_lines(self.f("file_categories"))
        line = next(i for i, l in enumerate(lines[1:], 2) if l.split("\t")[0] == "EDA_LAUNCH_TOOL")
        self.edit("file_categories", line, lambda c: c[:11] + ["CLIQUE"] + c[12:])
        self.refused("file_categories.tsv:%d: section name 'CLIQUE' does not match the section types "
                     "0010000000000000" % line)

    def test_section_identifier_row_needs_an_identifier_text(self):
        lines = read_lines(self.f("file_categories"))
        line = next(i for i, l in enumerate(lines[1:], 2) if l.split("\t")[0] == "EDA_LAUNCH_TOOL")
        self.edit("file_categories", line, lambda c: c[:10] + ["\\N"] + c[11:])
        self.refused("file_categories.tsv:%d: a row with a section identifier needs a section_id text" % line)

    def test_category_traits_follow_the_rule(self):
        # A wrong bit would give lines without -entity the wrong entity: the
        # entity row of a target-only-with-entity variable without trait 5,
        # the entity row of a variable that has the same context without
        # entity with it, and a context without entity without its file kind.
        cases = [("RESERVE_PIN", "1", "000000", "000001"),
                 ("EDA_LAUNCH_TOOL", "1", "000001", "000000"),
                 ("RESERVE_PIN", "0", "100000", "101000")]
        for variable, has_entity, wrong, right in cases:
            with self.subTest(variable=variable, has_entity=has_entity):
                self.setUp()
                lines = read_lines(self.f("file_categories"))
                line = next(i for i, l in enumerate(lines[1:], 2)
                            if l.split("\t")[0] == variable and l.split("\t")[6] == has_entity)
                self.assertEqual(right, lines[line - 1].split("\t")[13])
                self.edit("file_categories", line, lambda c: c[:13] + [wrong] + c[14:])
                self.refused("file_categories.tsv:%d: category traits %s, the rule gives %s" % (line, wrong, right))

    def test_variable_sections_out_of_order(self):
        lines = read_lines(self.f("variable_sections"))
        line = next(i for i, l in enumerate(lines[1:], 2) if l.split("\t")[0] == "LOCATION")
        self.edit("variable_sections", line, lambda c: ["IO_STANDARD"] + c[1:])
        self.refused("variable_sections.tsv:%d: rows not sorted by variable (%s)"
                     % (line + 1, lines[line].split("\t")[0]))

    def test_range_after_the_any_family_row(self):
        lines = read_lines(self.f("variable_int_ranges"))
        line = next(i for i, l in enumerate(lines[1:], 2) if l.startswith("SLEW_RATE\t") and l.endswith("ANY"))
        lines.insert(line, "SLEW_RATE\t0\t1\tMIRL")
        del lines[line - 2]  # keeps the count
        write_lines(self.f("variable_int_ranges"), lines)
        self.refused("variable_int_ranges.tsv:%d: a row of SLEW_RATE follows its any-family row" % line)

    def test_group_that_no_selector_gives(self):
        self.edit("family_groups", 2, lambda c: [c[0], "LOCATION"])
        lines = read_lines(self.f("family_groups"))
        self.refused("family_groups.tsv:%d: group CLIQUE_TYPE is not the variables of one selector"
                     % (len([l for l in lines if l]) ))

    def test_rename_of_an_unknown_variable(self):
        self.edit("value_renames", 2, lambda c: ["NO_SUCH_NAME"] + c[1:])
        self.refused("value_renames.tsv:2: variable name 'NO_SUCH_NAME' names no variable")

    def test_missing_file(self):
        os.remove(self.f("arguments"))
        self.refused("arguments.tsv:0: file missing")


if __name__ == "__main__":
    if not (GENERATOR and REGISTRY and WORK):
        sys.exit(__doc__)
    try:
        unittest.main(argv=sys.argv[:1], verbosity=2)
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
