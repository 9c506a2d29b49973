#!/usr/bin/env python3
"""The periphery-places reader of the sample generators refuses a broken
row with a message naming the file, the line and the cause; the real table
reads.

Usage: test_periphery_places.py TOOLS_DBCM_DIR DATA_DIR WORK_DIR
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import table_refusals  # noqa: E402

ARGS = None
HEADER = "device\tblock_type\telement\tprefix\tx\ty\tz\n"
GOOD = "CALDRIX01\tcc_dcm_io_b_0\tCC_DCM_IO_B_0\tDCMB\t111\t1\t0\n"

# (rows after the header, a part of the message)
CASES = [
    (GOOD + "CALDRIX01\thssi_tile\tNO_SUCH_ELEMENT\tXCVR\t120\t1\t0\n", "places.tsv:3: unknown element 'NO_SUCH_ELEMENT'"),
    ("CALDRIX01\tcc_dcm_io_b_0\tCC_DCM_IO_B_0\tDCMB\t111\tone\t0\n", "places.tsv:2: the place '111 one 0' is not three numbers"),
    ("CALDRIX01\tcc_dcm_io_b_0\tCC_DCM_IO_B_0\tDCMB\t111\t-1\t0\n", "places.tsv:2: the place (111, -1, 0) is outside"),
    ("CALDRIX01\tcc_dcm_io_b_0\tCC_DCM_IO_B_0\tDC-B\t111\t1\t0\n", "places.tsv:2: expected a device, a block type"),
    (GOOD + "CALDRIX01\tcc_dcm_io_b_1\tCC_DCM_IO_B_1\tDCMC\t111\t1\t0\n", "places.tsv:3: a block type or place"),
    (GOOD + GOOD, "places.tsv:3: a block type or place of CALDRIX01 given twice"),
    ("CALDRIX01\tcc_dcm_io_b_0\tCC_DCM_IO_B_0\tDCMB\t111\t1\n", "places.tsv:2: malformed table (columns)"),
]

READ = """
import sys
sys.path.insert(0, sys.argv[1])
import periphery_places
rows = periphery_places.read(sys.argv[2], {"CC_DCM_IO_B_0", "CC_DCM_IO_B_1", "HSSI_QUAD"} | set(sys.argv[3:]))
print(len(rows), rows[0])
"""


class ReaderTest(unittest.TestCase):
    def read(self, path, *elements):
        return table_refusals.run_python("-c", READ, ARGS.tools, path, *elements)

    def read_rows(self, rows):
        path = os.path.join(ARGS.work, "places.tsv")
        with open(path, "w") as f:
            f.write(HEADER + rows)
        return self.read(path)

    def test_broken_rows_are_refused_with_file_line_and_cause(self):
        table_refusals.assert_refused(self, CASES, self.read_rows)

    def test_the_real_table_reads(self):
        with open(os.path.join(ARGS.data, "dev_element_enum.tsv")) as f:
            elements = [line.split("\t")[1].strip() for line in f.readlines()[1:]]
        result = self.read(os.path.join(ARGS.data, "u2b2", "periphery_places.tsv"), *elements)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn("('CALDRIX01', 'cc_dcm_io_t', 'CC_DCM_IO_T', 'DCMT', 113, 6, 0)", result.stdout)


if __name__ == "__main__":
    ARGS = table_refusals.arguments("tools", "data", "work")
    unittest.main(argv=[sys.argv[0]], verbosity=1)
