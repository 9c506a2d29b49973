#!/usr/bin/env python3
"""The block-graph generator: a "same_as" file takes the named graph's text
(the memory-mode block shares the logic block's graph), and refuses a
"same_as" without a graph of its own or with a wrong word count, naming the
file and line.

Usage: test_gen_block_graphs.py GENERATOR DATA_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

ARGS = None

HEADER = "vornexa-block-graph 1\n"
GRAPH = HEADER + "port a top_level bcm=.:a\nport b\nedge a b\n"


class GeneratorTest(unittest.TestCase):
    def run_generator(self, files):
        data = os.path.join(ARGS.work, self.id().split(".")[-1])
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        for name, text in files.items():
            with open(os.path.join(data, name), "w") as f:
                f.write(text)
        out = os.path.join(data, "out")
        result = subprocess.run([sys.executable, ARGS.generator, data, out], capture_output=True, text=True)
        header = os.path.join(out, "cdb_ibr_graphs_auto.h")
        if not os.path.exists(header):
            return result, None
        with open(header) as f:
            return result, f.read()

    def test_same_as_takes_the_named_graph(self):
        result, header = self.run_generator({"x_lab.graph": GRAPH,
                                             "x_mlab.graph": HEADER + "# shared\nsame_as x_lab\n"})
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn("CDB_IBR_BUILTIN_GRAPH_COUNT = 2;", header)
        # Both rows hold the same text, the alias after its target in name order.
        rows = header.split('{"x_')[1:]
        self.assertEqual(["lab", "mlab"], [r.split('"')[0] for r in rows])
        body = [r.split(",", 1)[1].split("},")[0] for r in rows]
        self.assertEqual(body[0], body[1])

    def test_refusals_name_the_file_and_line(self):
        cases = [
            ({"x_mlab.graph": HEADER + "same_as x_lab\n"}, "x_mlab.graph:2: same_as x_lab: no graph file"),
            ({"x_lab.graph": GRAPH, "y.graph": HEADER + "same_as x_mlab\n",
              "x_mlab.graph": HEADER + "same_as x_lab\n"}, "y.graph:2: same_as x_mlab: no graph file"),
            ({"x_lab.graph": GRAPH, "x_mlab.graph": HEADER + "\nsame_as x_lab extra\n"},
             "x_mlab.graph:3: same_as takes one block type"),
        ]
        for files, message in cases:
            with self.subTest(message=message):
                result, header = self.run_generator(files)
                self.assertEqual(1, result.returncode)
                self.assertIn(message, result.stderr)
                self.assertIsNone(header)

    def test_real_graphs_generate_with_the_shared_graph(self):
        out = os.path.join(ARGS.work, "real")
        result = subprocess.run([sys.executable, ARGS.generator, ARGS.data, out], capture_output=True, text=True)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(os.path.join(out, "cdb_ibr_graphs_auto.h")) as f:
            rows = {r.split('"')[0]: r.split(",", 1)[1].rsplit("}", 1)[0] for r in f.read().split('    {"')[1:]}
        self.assertEqual(rows["la_lab"], rows["la_mlab"])


def main():
    global ARGS
    import argparse
    parser = argparse.ArgumentParser()
    parser.add_argument("generator")
    parser.add_argument("data")
    parser.add_argument("work")
    ARGS, rest = parser.parse_known_args()
    os.makedirs(ARGS.work, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
