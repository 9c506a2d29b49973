"""What the table readers' and generators' tests share: a table of broken
rows, each refused (a non-zero exit) with a message naming the file, the
line and the cause, and the command-line arguments of the test.
"""

import os
import subprocess
import sys
import types


def run_python(*args):
    """This interpreter run with `args` (a script or -c and its text), its
    output captured as text."""
    return subprocess.run([sys.executable] + list(args), capture_output=True, text=True)


def assert_refused(test, cases, run, prefix=""):
    """Each (rows, message) of `cases`: run(rows) exits non-zero and its
    standard error holds `prefix` + message."""
    for rows, message in cases:
        with test.subTest(message=message):
            result = run(rows)
            test.assertNotEqual(0, result.returncode)
            test.assertIn(prefix + message, result.stderr)


def arguments(*names):
    """The test's arguments under `names` (the last one, `work`, a folder
    made if missing)."""
    args = types.SimpleNamespace(**dict(zip(names, sys.argv[1:1 + len(names)])))
    os.makedirs(args.work, exist_ok=True)
    return args
