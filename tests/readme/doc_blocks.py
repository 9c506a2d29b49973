#!/usr/bin/env python3
"""Every command block of README.md and docs/*.md, as a newcomer would run it
on a fresh clone in a root shell. A block that a test can run fast runs (the
Tcl sessions, over the built libraries); the long ones (builds, the suite
under the sanitizers, fuzzing, benchmarks) are checked for what would make
them fail as written:

- the shell parses them (`sh -n`);
- no command runs through a bare `sudo` (a root shell has none; the form
  `$([ "$(id -u)" -eq 0 ] || echo sudo)` picks it only when not root);
- a program or file named by its path exists in the source tree, and a fuzz
  target run from `build-fuzz/bin/` is one the fuzz build defines;
- a `-DVORNEXA_*` switch is an option of the top CMakeLists.txt;
- `cmake --build` and `ctest --test-dir` name a tree that the same page
  configures (or `build`, run.sh's tree), `cmake --build` gives `-j`, and a
  ctest of a sanitizer tree gives `-j "$(nproc)"` with a timeout of at least
  900 s (the slowest test under the sanitizers takes minutes);
- an ini block holds only `key = value` lines and whole-line comments, with
  keys the page names.

usage: doc_blocks.py SOURCE_DIR LIBDIR TCLSH WORK_DIR [NAME=VALUE...]
  NAME=VALUE: the environment the Tcl sessions run with (a sanitizer build's
  runtimes preloaded into the stock tclsh), given to tclsh alone
"""
import os
import re
import shlex
import shutil
import subprocess
import sys

# The fuzz table's reader of the fuzz CMake files, imported without a
# bytecode cache (the test writes nothing into the source tree).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fuzz_table import cmake_targets  # noqa: E402

failures = []
SANITIZER_TIMEOUT = 900
SUDO_IDIOM = '$([ "$(id -u)" -eq 0 ] || echo sudo)'


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def blocks(path):
    """(first line number, text) of each indented block: lines of four or
    more leading spaces after a blank line, dedented by the first one's."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = []
    i = 0
    while i < len(lines):
        line = lines[i]
        indent = len(line) - len(line.lstrip(" "))
        if line.strip() and indent >= 4 and (i == 0 or not lines[i - 1].strip()) and not line.lstrip().startswith("|"):
            start = i
            body = []
            while i < len(lines) and (not lines[i].strip() or lines[i].startswith(" " * indent)):
                body.append(lines[i][indent:])
                i += 1
            while body and not body[-1].strip():
                body.pop()
            found.append((start + 1, "\n".join(body)))
            continue
        i += 1
    return found


def commands(text):
    """The block's commands: continuation lines joined, comments dropped,
    split at && and ;."""
    joined = re.sub(r"\\\n\s*", " ", text)
    result = []
    for line in joined.split("\n"):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        for part in re.split(r"&&|;|\|\|", line):
            if part.strip():
                result.append(part.strip())
    return result


def words_of(command):
    try:
        words = shlex.split(command)
    except ValueError:
        return []
    while words and re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*=.*", words[0]):
        words.pop(0)  # VAR=value before the program
    return words


def cmake_options(source):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as f:
        return set(re.findall(r"^\s*option\(\s*(VORNEXA_\w+)", f.read(), re.M))


def check_shell(where, text, source, trees, options, fuzz_targets):
    r = subprocess.run(["sh", "-n"], input=text, text=True, capture_output=True)
    if r.returncode != 0:
        fail("%s: the shell does not parse it: %s" % (where, r.stderr.strip()))
    for line in text.split("\n"):
        if re.search(r"(^|[;&|(]\s*|\s)sudo\b", line.replace(SUDO_IDIOM, "")):
            fail("%s: '%s' runs sudo, which a root shell has not" % (where, line.strip()))
    for command in commands(text):
        words = words_of(command)
        if not words:
            continue
        program = words[0]
        if "/" in program and not program.startswith("$"):
            m = re.fullmatch(r"build-fuzz/bin/(\w+)", program)
            if m:
                if m.group(1) not in fuzz_targets:
                    fail("%s: %s is no target of the fuzz build" % (where, m.group(1)))
            elif not program.startswith("build") and not os.path.exists(os.path.join(source, program)):
                fail("%s: %s does not exist" % (where, program))
        for word in words[1:]:
            if re.match(r"(tests|tools|bench|fuzz|examples)/", word) and not os.path.exists(os.path.join(source, word)):
                fail("%s: %s does not exist" % (where, word))
            m = re.match(r"-D(VORNEXA_\w+)=", word)
            if m and m.group(1) not in options:
                fail("%s: -D%s is no option of CMakeLists.txt" % (where, m.group(1)))
        if program == "cmake" and "-B" in words:
            tree = words[words.index("-B") + 1] if words.index("-B") + 1 < len(words) else ""
            trees[tree] = {w for w in words if w.startswith("-D")}
        elif program == "cmake" and "--build" in words:
            tree = words[words.index("--build") + 1] if words.index("--build") + 1 < len(words) else ""
            if tree != "build" and tree not in trees:
                fail("%s: cmake --build %s: the page configures no such tree before" % (where, tree))
            if not any(w == "-j" or w.startswith("-j") for w in words):
                fail("%s: '%s' gives no -j" % (where, command))
        elif program == "ctest" and "--test-dir" in words:
            tree = words[words.index("--test-dir") + 1] if words.index("--test-dir") + 1 < len(words) else ""
            if tree != "build" and tree not in trees:
                fail("%s: ctest --test-dir %s: the page configures no such tree before" % (where, tree))
            if "-DVORNEXA_SANITIZE=ON" in trees.get(tree, set()):
                timeout = words[words.index("--timeout") + 1] if "--timeout" in words else "1500"
                if "--timeout" not in words or not timeout.isdigit() or int(timeout) < SANITIZER_TIMEOUT:
                    fail("%s: '%s': a sanitizer tree needs --timeout %d or more" % (where, command, SANITIZER_TIMEOUT))
                if '$(nproc)' not in command:
                    fail("%s: '%s': the sanitizer recipe runs -j \"$(nproc)\"" % (where, command))


def check_ini(where, text, page_text):
    for line in text.split("\n"):
        t = line.strip()
        if not t or t.startswith("#"):
            continue
        m = re.fullmatch(r"([A-Za-z_][A-Za-z0-9_]*)\s*=\s*(.*)", t)
        if not m:
            fail("%s: '%s' is no key = value line" % (where, t))
            continue
        if "#" in m.group(2):
            fail("%s: '%s': the reader takes the '#' and what follows as the value" % (where, t))
        if "`%s`" % m.group(1) not in page_text:
            fail("%s: the key %s is not one the page describes" % (where, m.group(1)))


def run_tcl(where, text, libdir, tclsh, work, env):
    script = text.replace("/path/to/build/lib", libdir)
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "block.tcl")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script + "\n")
    r = subprocess.run([tclsh, path], capture_output=True, text=True, cwd=work, timeout=120, env=env)
    if r.returncode != 0:
        fail("%s: the Tcl session fails: %s" % (where, (r.stdout + r.stderr).strip()[-500:]))


def main():
    source, libdir, tclsh, work = (os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3],
                                   os.path.join(os.path.abspath(sys.argv[4]), "doc_blocks"))
    env = dict(os.environ)
    for entry in sys.argv[5:]:
        name, _, value = entry.partition("=")
        env[name] = value
    shutil.rmtree(work, ignore_errors=True)
    options = cmake_options(source)
    fuzz_targets = set(cmake_targets(source))
    pages = [os.path.join(source, "README.md")] + sorted(
        os.path.join(source, "docs", p) for p in os.listdir(os.path.join(source, "docs")) if p.endswith(".md"))
    counted = 0
    for page in pages:
        rel = os.path.relpath(page, source)
        with open(page, encoding="utf-8") as f:
            page_text = f.read()
        trees = {}
        for line, text in blocks(page):
            where = "%s:%d" % (rel, line)
            counted += 1
            if "package require" in text:
                run_tcl(where, text, libdir, tclsh, work, env)
            elif all(not l.strip() or l.lstrip().startswith("#") or re.fullmatch(r"\s*[a-z_][a-z0-9_]*\s*=.*", l)
                     for l in text.split("\n")):
                check_ini(where, text, page_text)
            else:
                check_shell(where, text, source, trees, options, fuzz_targets)
    shutil.rmtree(work, ignore_errors=True)
    if counted == 0:
        fail("no command block found")
    if failures:
        print("%d faults in the pages' command blocks" % len(failures))
        return 1
    print("every command block of the README and docs/ holds as written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
