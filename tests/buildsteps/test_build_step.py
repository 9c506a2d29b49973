#!/usr/bin/env python3
"""The runner of the build's tool steps (tools/build_step.py): a run that does
not answer 0 fails and leaves neither its outputs nor its stamp, so that ninja
runs the step again; the tool runs without the leak checker; and every custom
command of this build that runs one of the build's own programs or the tclsh
goes through it.

Usage: test_build_step.py BUILD_STEP_PY NINJA TCLSH BUILD_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest

ARGS = None

# A tool of the cases: writes each path given after "write", then ends as
# the first word asks (exit N, signal N).
TOOL = r"""
import os, signal, sys
end, code, paths = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
for p in paths:
    with open(p, "w") as f:
        f.write("half\n")
if end == "signal":
    os.kill(os.getpid(), code)
sys.exit(code)
"""


class Work:
    def __init__(self, name):
        self.dir = os.path.join(ARGS.work, name)
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        self.tool = self.path("tool.py")
        with open(self.tool, "w") as f:
            f.write(TOOL)

    def path(self, name):
        return os.path.join(self.dir, name)

    def run(self, step_args, tool_args):
        return subprocess.run([sys.executable, ARGS.step] + step_args + ["--", sys.executable, self.tool] + tool_args,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)


class RunnerTest(unittest.TestCase):
    def test_outcomes(self):
        # (case, the tool's end, written outputs, expected status, outputs and
        #  stamp left, a part of the message)
        cases = [
            ("answers 0", ("exit", 0), ["a", "b"], 0, True, ""),
            ("exits 3 after writing", ("exit", 3), ["a", "b"], 3, False, "exited with status 3"),
            ("ended by a signal after writing", ("signal", 11), ["a", "b"], 139, False, "ended by signal 11"),
            ("answers 0 without writing b", ("exit", 0), ["a"], 1, False, "did not write"),
        ]
        for case, (end, code), written, status, kept, message in cases:
            with self.subTest(case):
                w = Work("outcomes")
                outputs = [w.path("a"), w.path("b")]
                stamp = w.path("step.stamp")
                r = w.run(["--output", outputs[0], "--output", outputs[1], "--stamp", stamp],
                          [end, str(code)] + [w.path(n) for n in written])
                self.assertEqual(status, r.returncode, r.stderr)
                for p in outputs + [stamp]:
                    self.assertEqual(kept, os.path.exists(p), p)
                self.assertIn(message, r.stderr)
                if not kept and written:
                    self.assertIn("removed " + outputs[0], r.stderr)

    def test_the_tool_runs_without_the_leak_checker(self):
        w = Work("env")
        probe = w.path("probe.py")
        with open(probe, "w") as f:
            f.write("import os, sys\nopen(sys.argv[1], 'w').write(os.environ.get('ASAN_OPTIONS', ''))\n")
        out = w.path("asan_options")
        for before, after in ((None, "detect_leaks=0"), ("abort_on_error=1", "abort_on_error=1:detect_leaks=0")):
            env = dict(os.environ)
            env.pop("ASAN_OPTIONS", None)
            if before:
                env["ASAN_OPTIONS"] = before
            r = subprocess.run([sys.executable, ARGS.step, "--output", out, "--", sys.executable, probe, out], env=env,
                               stderr=subprocess.PIPE, universal_newlines=True)
            self.assertEqual(0, r.returncode, r.stderr)
            with open(out) as f:
                self.assertEqual(after, f.read())

    def test_bad_command_lines_are_refused(self):
        for args, message in ((["--output"], "needs a value"), (["--bogus", "x", "--", "true"], "unknown option '--bogus'"),
                              (["--output", "x", "true"], "no '--'"), (["--"], "no command"),
                              (["--stamp", "a", "--stamp", "b", "--", "true"], "a second --stamp 'b'")):
            with self.subTest(args=args):
                r = subprocess.run([sys.executable, ARGS.step] + args, stderr=subprocess.PIPE, universal_newlines=True)
                self.assertEqual(2, r.returncode)
                self.assertIn(message, r.stderr)

    def test_ninja_runs_a_failed_step_again(self):
        # The output existed, was removed (a clean), and the rerun wrote it
        # and failed: ninja alone would take the half file for a finished one
        # at the next build.
        w = Work("ninja")
        with open(w.path("in"), "w") as f:
            f.write("x\n")
        with open(w.path("build.ninja"), "w") as f:
            f.write("rule step\n  command = %s %s --output out -- %s %s exit $$(cat status) out\n"
                    "build out: step in\n" % (sys.executable, ARGS.step, sys.executable, w.tool))

        def ninja(status):
            with open(w.path("status"), "w") as f:
                f.write(str(status))
            return subprocess.run([ARGS.ninja, "-C", w.dir], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  universal_newlines=True)

        self.assertEqual(0, ninja(0).returncode)
        os.remove(w.path("out"))
        self.assertNotEqual(0, ninja(1).returncode)
        self.assertFalse(os.path.exists(w.path("out")))
        again = ninja(1)
        self.assertNotIn("no work to do", again.stdout)
        self.assertNotEqual(0, again.returncode)
        self.assertEqual(0, ninja(0).returncode)
        self.assertIn("no work to do", ninja(0).stdout)


class BuildTest(unittest.TestCase):
    def test_every_tool_step_of_the_build_goes_through_the_runner(self):
        bin_dir = os.path.join(ARGS.build, "bin") + os.sep
        steps = 0
        with open(os.path.join(ARGS.build, "build.ninja")) as f:
            lines = f.read().split("\n")
        for n, line in enumerate(lines):
            if not (line.startswith("build ") and ": CUSTOM_COMMAND" in line):
                continue
            command = lines[n + 1].strip()
            if not command.startswith("COMMAND = "):
                continue
            for part in command[len("COMMAND = "):].split(" && "):
                words = part.split()
                if not any(word.startswith(bin_dir) or word == ARGS.tclsh for word in words):
                    continue
                steps += 1
                self.assertIn("tools/build_step.py", part, "%s\n  runs a tool outside the runner" % line[:200])
        self.assertGreater(steps, 0, "no tool step found in build.ninja")


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.stderr.write(__doc__)
        sys.exit(2)

    class A:
        pass

    ARGS = A()
    ARGS.step, ARGS.ninja, ARGS.tclsh, ARGS.build, ARGS.work = sys.argv[1:]
    unittest.main(argv=sys.argv[:1])
