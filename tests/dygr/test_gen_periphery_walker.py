#!/usr/bin/env python3
"""The generator of the periphery blocks' walker tables refuses a broken row
of routinggraph/periphery_walker_ports.tsv with a message naming the file,
the line and the cause; the real table generates.

Usage: test_gen_periphery_walker.py GENERATOR DATA_DIR WORK_DIR
"""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import table_refusals  # noqa: E402

ARGS = None
HEADER = "element\tkind\tblock\tz\tindex\tdirection\tport\ticd_direction\ticd_port\tatom_port\n"
SUB = "CC_DCM_IO_B_0\tsub\tGCLK_CLUSTER_8\t1\t-\t-\t-\t-\t-\t-\n"
PORT = "CC_DCM_IO_B_0\tport\t-\t-\t0\tINPUT\tclkin[0]\tINPUT\tclkin[0]\t-\n"


def port(index="1", block="-", direction="INPUT", name="data", icd=("-", "-"), atom="-", element="CC_DCM_IO_B_0",
         z="-"):
    return "\t".join([element, "port", block, z, index, direction, name, icd[0], icd[1], atom]) + "\n"


# (rows after the header, a part of the message)
CASES = [
    (port(element="NO_SUCH"), "ports.tsv:2: unknown element 'NO_SUCH'"),
    (SUB.replace("\tsub\t", "\tpin\t"), "ports.tsv:2: kind 'pin' is neither sub nor port"),
    (SUB.replace("\t1\t", "\t0\t"), "ports.tsv:2: sub-block z '0' is not 1 to 32767"),
    (SUB + SUB, "ports.tsv:3: sub-block 'GCLK_CLUSTER_8' or its z is given twice"),
    (SUB.replace("GCLK_CLUSTER_8", "GCLK/8"), "ports.tsv:2: sub-block name 'GCLK/8' is not alphanumeric"),
    (SUB.replace("\t-\t-\t-\t-\t-\t-", "\t3\t-\t-\t-\t-\t-"), "ports.tsv:2: a sub-block row gives only its name and z"),
    (port(block="GCLK_CLUSTER_9"), "ports.tsv:2: sub-block 'GCLK_CLUSTER_9' is not defined above"),
    (PORT + port(index="0"), "ports.tsv:3: index '0' is no new routing-element index"),
    (port(index="x"), "ports.tsv:2: index 'x' is no new routing-element index"),
    (port(z="2"), "ports.tsv:2: a port row has no z"),
    (port(direction="IN"), "ports.tsv:2: expected a direction"),
    (port(name="da ta"), "ports.tsv:2: expected a direction"),
    (port(icd=("INPUT", "-")), "ports.tsv:2: an interface port gives both its direction and name"),
    (SUB + port(block="GCLK_CLUSTER_8", icd=("INPUT", "data")), "ports.tsv:3: an interface port is a port of"),
    (PORT + port(icd=("INPUT", "clkin[0]")), "ports.tsv:3: interface port INPUT clkin[0] is given twice"),
    (port(atom="in:NO_TYPE:0"), "ports.tsv:2: atom port 'in:NO_TYPE:0' is not in:<input type>:<index>"),
    (port(atom="out:CLK:0"), "ports.tsv:2: atom port 'out:CLK:0' is not"),
    (port(atom="in:CLK"), "ports.tsv:2: atom port 'in:CLK' is not"),
    (port(atom="in:CLK:0") + port(index="2", atom="in:CLK:0"), "ports.tsv:3: atom port 'in:CLK:0' is given twice"),
    (PORT.replace("\t-\n", "\n"), "ports.tsv:2: malformed table (columns)"),
]


class GeneratorTest(unittest.TestCase):
    def registry(self, rows):
        """A registry of the real enumerations and a walker table of `rows`."""
        root = os.path.join(ARGS.work, "registry")
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(os.path.join(root, "routinggraph"))
        shutil.copy(os.path.join(ARGS.data, "dev_element_enum.tsv"), root)
        shutil.copytree(os.path.join(ARGS.data, "portstrings"), os.path.join(root, "portstrings"))
        with open(os.path.join(root, "routinggraph", "periphery_walker_ports.tsv"), "w") as f:
            f.write(HEADER + rows)
        return root

    def run_generator(self, registry):
        return table_refusals.run_python(ARGS.generator, registry, os.path.join(ARGS.work, "out"))

    def test_broken_rows_are_refused_with_file_line_and_cause(self):
        table_refusals.assert_refused(self, CASES, lambda rows: self.run_generator(self.registry(rows)),
                                      prefix="periphery_walker_")

    def test_the_real_table_generates(self):
        result = self.run_generator(ARGS.data)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(os.path.join(ARGS.work, "out", "dygr_periphery_walker_auto.h")) as f:
            text = f.read()
        self.assertIn('"GCLK_CLUSTER_8", 1}', text)
        self.assertIn('"pad[1]", "INPUT", "pad_bidir_in[1]", 0, 0, 0}', text)


if __name__ == "__main__":
    ARGS = table_refusals.arguments("generator", "data", "work")
    unittest.main(argv=[sys.argv[0]], verbosity=1)
