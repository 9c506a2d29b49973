#!/usr/bin/env python3
"""The settings-message check of the build: the committed messages pass, and
copies with one fault each are refused with a message naming the file, the
line and the fault, and nothing is generated.

    test_acf_messages_check.py <generator> <registry directory> <work directory>
"""

import os
import shutil
import subprocess
import sys
import unittest

GENERATOR = sys.argv[1] if len(sys.argv) > 1 else ""
REGISTRY = sys.argv[2] if len(sys.argv) > 2 else ""
WORK = sys.argv[3] if len(sys.argv) > 3 else ""


class MessagesCheck(unittest.TestCase):
    def setUp(self):
        self.dir = os.path.join(WORK, self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.dir, ignore_errors=True)
        self.reg = os.path.join(self.dir, "data")
        os.makedirs(os.path.join(self.reg, "acf"))
        for name in ("messages.tsv", "message_registrations.tsv"):
            shutil.copy(os.path.join(REGISTRY, "acf", name), os.path.join(self.reg, "acf"))

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def f(self, name):
        return os.path.join(self.reg, "acf", name + ".tsv")

    def lines(self, name):
        with open(self.f(name)) as f:
            return f.read().split("\n")

    def put(self, name, lines):
        with open(self.f(name), "w") as f:
            f.write("\n".join(lines))

    def edit(self, name, line, change):
        lines = self.lines(name)
        lines[line - 1] = "\t".join(change(lines[line - 1].split("\t")))
        self.put(name, lines)

    def line_of(self, name, ident):
        for i, l in enumerate(self.lines(name), 1):
            if l.split("\t")[0] == ident:
                return i
        raise AssertionError(ident)

    def refused(self, text):
        r = subprocess.run([sys.executable, GENERATOR, "--registry", self.reg, "--out", os.path.join(self.dir, "out")],
                           capture_output=True, text=True)
        self.assertEqual(1, r.returncode, r.stderr)
        self.assertIn(text, r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "out", "acf_msgs_auto.cpp")))

    def test_committed_messages_pass(self):
        r = subprocess.run([sys.executable, GENERATOR, "--registry", self.reg, "--out", os.path.join(self.dir, "out")],
                           capture_output=True, text=True)
        self.assertEqual(0, r.returncode, r.stderr)

    def test_placeholder_without_argument(self):
        n = self.line_of("messages", "125000")
        self.edit("messages", n, lambda c: c[:4] + [c[4] + " %2!s!"])
        self.refused("messages.tsv:%d: placeholder %%2!s! has no argument" % n)

    def test_placeholder_of_the_wrong_kind(self):
        n = self.line_of("messages", "125041")
        self.edit("messages", n, lambda c: c[:4] + [c[4].replace("%1!d!", "%1!s!")])
        self.refused("messages.tsv:%d: placeholder %%1!s! does not match argument kind integer" % n)

    def test_unused_argument(self):
        n = self.line_of("messages", "125005")
        self.edit("messages", n, lambda c: c[:3] + ["string"] + c[4:])
        self.refused("messages.tsv:%d: argument 1 is not used by the text" % n)

    def test_identifier_of_another_kind(self):
        n = self.line_of("messages", "125004")
        self.edit("messages", n, lambda c: c[:2] + ["WACF_ILLEGAL_SECTION_NAME_WITH_NAME_2"] + c[3:])
        self.refused("messages.tsv:%d: identifier 'WACF_ILLEGAL_SECTION_NAME_WITH_NAME_2' does not begin with EACF_" % n)

    def test_repeated_id(self):
        n = self.line_of("messages", "125001")
        self.edit("messages", n, lambda c: ["125000"] + c[1:])
        self.refused("messages.tsv:%d: id 125000 repeats line" % n)

    def test_count_of_a_kind(self):
        n = self.line_of("messages", "125001")
        lines = self.lines("messages")
        del lines[n - 1]
        self.put("messages", lines)
        self.refused("41 messages of kind W, expected 42")

    def test_prompt_registered(self):
        self.edit("message_registrations", 2, lambda c: ["125051", "O"])
        self.refused("message_registrations.tsv:2: id 125051 is a prompt, which is not registered")

    def test_registration_of_the_wrong_kind(self):
        self.edit("message_registrations", 2, lambda c: [c[0], "E"])
        self.refused("message_registrations.tsv:2: id 125000 is registered as E, its message is W")

    def test_message_not_registered(self):
        lines = self.lines("message_registrations")
        del lines[1]
        self.put("message_registrations", lines)
        self.refused("message 125000 (WACF_OUTPUT_FILE_IS_READ_ONLY) is not registered")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
