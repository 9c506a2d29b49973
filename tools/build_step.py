#!/usr/bin/env python3
"""Runs one tool of a build step so that the step either finishes whole or
leaves nothing behind.

usage: build_step.py [--output PATH]... [--stamp PATH] -- COMMAND [ARG]...

  --output PATH     a file the tool writes; it must be there after a run that
                    answers 0, and it is removed after a run that does not
  --stamp PATH      touched after a run that answers 0 (and whose outputs are
                    all there), removed otherwise

The tool runs without the leak checker (ASAN_OPTIONS gains detect_leaks=0):
the build's own steps keep the address and undefined-behaviour checks, and
leave leaks to the test suite, which runs its programs with leak detection on.

Ninja alone does not make such a step safe: a tool that writes its output and
then exits with another status fails the build, but when the output was
missing before the run (a clean of the output, a first run after a failed
one), the next build takes the written file for a finished one. Removing the
outputs of a failed run makes the next build run the step again.

Exit status: the tool's, or 128 + the signal number when a signal ended it;
2 for a bad command line of this script.
"""

import os
import subprocess
import sys


def usage(message):
    sys.stderr.write("build_step.py: %s\n" % message)
    sys.stderr.write("usage: build_step.py [--output PATH]... [--stamp PATH] -- COMMAND [ARG]...\n")
    sys.exit(2)


def parse(argv):
    outputs, stamp = [], None
    i = 0
    while i < len(argv):
        word = argv[i]
        if word == "--":
            command = argv[i + 1:]
            if not command:
                usage("no command after --")
            return outputs, stamp, command
        if word not in ("--output", "--stamp"):
            if word.startswith("-"):
                usage("unknown option '%s'" % word)
            usage("no '--' before the command '%s'" % word)
        if i + 1 >= len(argv):
            usage("option '%s' needs a value" % word)
        value = argv[i + 1]
        if word == "--output":
            outputs.append(value)
        else:
            if stamp is not None:
                usage("a second --stamp '%s'" % value)
            stamp = value
        i += 2
    usage("no '--' before the command")


def without_leak_checker(env):
    # Later sanitizer options override earlier ones: appending keeps whatever
    # else the caller set.
    options = env.get("ASAN_OPTIONS", "")
    env["ASAN_OPTIONS"] = (options + ":" if options else "") + "detect_leaks=0"
    return env


def remove(paths):
    removed = []
    for path in paths:
        try:
            os.remove(path)
            removed.append(path)
        except FileNotFoundError:
            pass
        except OSError as error:
            sys.stderr.write("build_step.py: cannot remove '%s': %s\n" % (path, error.strerror))
    return removed


def main(argv):
    outputs, stamp, command = parse(argv)
    env = without_leak_checker(dict(os.environ))
    tool = os.path.basename(command[0])
    try:
        status = subprocess.call(command, env=env)
    except OSError as error:
        sys.stderr.write("build_step.py: cannot run '%s': %s\n" % (command[0], error.strerror))
        status = 127
    if status < 0:
        sys.stderr.write("build_step.py: %s was ended by signal %d\n" % (tool, -status))
        status = 128 - status
    elif status != 0:
        sys.stderr.write("build_step.py: %s exited with status %d\n" % (tool, status))
    else:
        missing = [path for path in outputs if not os.path.isfile(path)]
        if missing:
            sys.stderr.write("build_step.py: %s answered 0 but did not write %s\n"
                             % (tool, ", ".join(missing)))
            status = 1
    if status != 0:
        removed = remove(outputs + ([stamp] if stamp else []))
        if removed:
            sys.stderr.write("build_step.py: removed %s\n" % ", ".join(removed))
        return status
    if stamp:
        os.makedirs(os.path.dirname(os.path.abspath(stamp)), exist_ok=True)
        with open(stamp, "a"):
            pass
        os.utime(stamp, None)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
