"""Checks the settings messages of h/data/acf and generates their factories.

Reads messages.tsv (id, kind, identifier, arguments, text) and
message_registrations.tsv (id, kind: the ids registered at load, in order)
and writes acf_msgs_auto.h and acf_msgs_auto.cpp: one factory per message,
named acf_new_msg_ and the identifier in lower case ("vsf" written
"settings_file", "vnp" written "include_file"), and the registration arrays.

Checks: the number of messages of each kind, unique ids in the settings
range, identifiers made of the kind letter, "ACF_" and an upper-case name,
argument lists of "string" and "integer", and every placeholder %n!s! or
%n!d! naming an argument of that kind, every argument used; the
registrations list each error, warning and information message once with its
kind, no prompt, and the ids that carry no message as information only.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import genlib  # noqa: E402

KIND_COUNTS = {"E": 37, "W": 42, "I": 14, "O": 8}
REGISTRATIONS = 94
ID_RANGE = (125000, 125100)
EXTRA_IDS = {12364}
CLASSES = {"E": "MSG_E", "W": "MSG_W", "I": "MSG_I", "O": "MSG_O"}
NULL_CLASSES = {"W": "MSG_W_NULL", "I": "MSG_I_NULL"}
POST_TYPES = {"E": "MSG_POST_ERROR", "W": "MSG_POST_WARNING", "I": "MSG_POST_INFO"}
ARG_TYPES = {"string": ("const char*", "s"), "integer": ("int", "d")}
PLACEHOLDER = re.compile(r"%(\d)!([a-z])!")


class MessageError(Exception):
    pass


def fail(path, line, text):
    raise MessageError("settings message error: %s:%d: %s" % (os.path.basename(path), line, text))


def factory_name(identifier):
    words = identifier.lower().split("_")
    words = [{"vsf": "settings_file", "vnp": "include_file"}.get(w, w) for w in words]
    return "acf_new_msg_" + "_".join(words)


def read(path, header):
    try:
        return list(genlib.read_tsv(path, header=header, columns=len(header), carriage_return="row"))
    except genlib.TsvError as e:
        if e.kind == "header":
            fail(path, 1, "header is %r, expected %r" % ("\t".join(e.got), "\t".join(e.expected)))
        if e.kind == "columns":
            fail(path, e.line, "%d cells, expected %d" % (e.got, e.expected))
        fail(path, e.line, e.kind)
    except OSError as e:
        raise MessageError("settings message error: %s: %s" % (path, e.strerror))


def load(registry):
    path = os.path.join(registry, "acf", "messages.tsv")
    messages = []
    seen = {}
    for line, (idv, kind, ident, args, text) in read(path, ["id", "kind", "identifier", "arguments", "text"]):
        if not idv.isdigit():
            fail(path, line, "id %r is not a number" % idv)
        num = int(idv)
        if not (ID_RANGE[0] <= num <= ID_RANGE[1] or num in EXTRA_IDS):
            fail(path, line, "id %d outside the settings messages" % num)
        if num in seen:
            fail(path, line, "id %d repeats line %d" % (num, seen[num]))
        seen[num] = line
        if kind not in CLASSES:
            fail(path, line, "kind %r is not one of E, W, I, O" % kind)
        if not re.fullmatch(kind + r"ACF_[A-Z0-9_]+", ident):
            fail(path, line, "identifier %r does not begin with %sACF_ or is not upper case" % (ident, kind))
        arg_list = args.split(",") if args else []
        for a in arg_list:
            if a not in ARG_TYPES:
                fail(path, line, "argument kind %r is not string or integer" % a)
        used = set()
        for m in PLACEHOLDER.finditer(text):
            n, t = int(m.group(1)), m.group(2)
            if n < 1 or n > len(arg_list):
                fail(path, line, "placeholder %%%d!%s! has no argument" % (n, t))
            if ARG_TYPES[arg_list[n - 1]][1] != t:
                fail(path, line, "placeholder %%%d!%s! does not match argument kind %s" % (n, t, arg_list[n - 1]))
            used.add(n)
        for n in range(1, len(arg_list) + 1):
            if n not in used:
                fail(path, line, "argument %d is not used by the text" % n)
        if "\\" in text or any(ord(c) < 0x20 or ord(c) > 0x7E for c in text):
            fail(path, line, "text holds a character outside printable ASCII or a backslash")
        messages.append({"id": num, "kind": kind, "ident": ident, "args": arg_list, "text": text, "line": line})
    counts = {k: sum(1 for m in messages if m["kind"] == k) for k in KIND_COUNTS}
    for k, want in KIND_COUNTS.items():
        if counts[k] != want:
            fail(path, len(messages) + 1, "%d messages of kind %s, expected %d" % (counts[k], k, want))
    names = {}
    for m in messages:
        name = factory_name(m["ident"])
        if name in names:
            fail(path, m["line"], "factory %s repeats line %d" % (name, names[name]))
        names[name] = m["line"]

    rpath = os.path.join(registry, "acf", "message_registrations.tsv")
    by_id = {m["id"]: m for m in messages}
    regs = []
    rseen = {}
    for line, (idv, kind) in read(rpath, ["id", "kind"]):
        if not idv.isdigit():
            fail(rpath, line, "id %r is not a number" % idv)
        num = int(idv)
        if num in rseen:
            fail(rpath, line, "id %d repeats line %d" % (num, rseen[num]))
        rseen[num] = line
        m = by_id.get(num)
        if m is None:
            if kind != "I" or not ID_RANGE[0] <= num <= ID_RANGE[1]:
                fail(rpath, line, "id %d carries no message and is not registered as information" % num)
        elif m["kind"] == "O":
            fail(rpath, line, "id %d is a prompt, which is not registered" % num)
        elif m["kind"] != kind:
            fail(rpath, line, "id %d is registered as %s, its message is %s" % (num, kind, m["kind"]))
        regs.append((num, kind))
    for m in messages:
        if m["kind"] != "O" and m["id"] not in rseen:
            fail(rpath, len(regs) + 1, "message %d (%s) is not registered" % (m["id"], m["ident"]))
    if len(regs) != REGISTRATIONS:
        fail(rpath, len(regs) + 1, "%d registrations, expected %d" % (len(regs), REGISTRATIONS))
    return messages, regs


def signature(m):
    params = ", ".join("%s a%d" % (ARG_TYPES[a][0], i + 1) for i, a in enumerate(m["args"]))
    return "%s* %s(%s)" % (CLASSES[m["kind"]], factory_name(m["ident"]), params)


def generate(messages, regs):
    h = ["// Generated by tools/acf/gen_acf_msgs.py from h/data/acf; do not edit.",
         "// The factories of the settings messages: each returns a new message",
         "// that its caller owns (a warning or information message whose id the",
         "// default message index suppresses comes back as a null message).",
         "#pragma once", "", "#include <cstddef>", "", '#include "diagpost_messages.h"',
         '#include "vx_export.h"', ""]
    for m in messages:
        h.append("// %d %s: %s" % (m["id"], m["kind"], m["text"]))
        h.append("VX_EXPORT %s;" % signature(m))
    # Defined here rather than in the factories' source: only the start-up
    # unit reads them, at every load, and so they lie beside its own
    # constant data instead of on a page of their own at the far end.
    h += ["", "// The ids registered with the message library at load, in order, and their",
          "// post types.",
          "constexpr std::size_t ACF_MSG_REGISTERED_ID_COUNT = %d;" % len(regs),
          "inline constexpr unsigned acf_msg_registered_ids[ACF_MSG_REGISTERED_ID_COUNT] = {",
          "    " + ", ".join("%du" % n for n, _ in regs) + "};",
          "inline constexpr MSG_POST_TYPE acf_msg_registered_types[ACF_MSG_REGISTERED_ID_COUNT] = {",
          "    " + ", ".join(POST_TYPES[k] for _, k in regs) + "};", ""]
    c = ["// Generated by tools/acf/gen_acf_msgs.py from h/data/acf; do not edit.",
         '#include "acf_msgs_auto.h"', "", "namespace {", "",
         "bool suppressed(unsigned id) { return MSG_INDEX::get_default_index()->is_message_suppressed(id); }", "",
         "}  // namespace", ""]
    for m in messages:
        cls = CLASSES[m["kind"]]
        c.append(signature(m) + " {")
        if m["kind"] in NULL_CLASSES:
            c.append("    if (suppressed(%du)) return new %s();" % (m["id"], NULL_CLASSES[m["kind"]]))
        c.append("    %s* msg = new %s(nullptr);" % (cls, cls))
        fill = genlib.c_string(m["text"] + "/" + m["ident"], escape_question=True)
        args = "".join(", a%d" % (i + 1) for i in range(len(m["args"])))
        c.append("    msg->fill_args(%s%s);" % (fill, args))
        c.append("    msg->set_id(%du);" % m["id"])
        c.append("    return msg;")
        c.append("}")
        c.append("")
    return "\n".join(h), "\n".join(c)


def generate_cases(messages):
    """The test table of the factories: each called with the arguments
    "A1", "A2", "A3" or 11, 22, 33 by position."""
    c = ["// Generated by tools/acf/gen_acf_msgs.py from h/data/acf; do not edit.",
         "// Every settings-message factory, called with arguments by position, for the tests.",
         '#include "acf_msgs.h"', '#include "acf_msgs_cases.h"', "",
         "const ACF_MSG_CASE acf_msg_cases[] = {"]
    for m in messages:
        args = ", ".join('"A%d"' % (i + 1) if a == "string" else str(11 * (i + 1)) for i, a in enumerate(m["args"]))
        c.append("    {%du, '%s', %s, [] { return static_cast<MSG_BASE*>(%s(%s)); }}," %
                 (m["id"], m["kind"], genlib.c_string(m["ident"]), factory_name(m["ident"]), args))
    c.append("};")
    c.append("const std::size_t acf_msg_case_count = sizeof acf_msg_cases / sizeof acf_msg_cases[0];")
    c.append("")
    return "\n".join(c)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--registry", required=True, help="the registry directory (h/data)")
    ap.add_argument("--out", required=True, help="directory of the generated sources")
    ap.add_argument("--cases-out", help="also write the test table of the factories to this file")
    args = ap.parse_args(argv)
    try:
        messages, regs = load(args.registry)
    except MessageError as e:
        print(str(e), file=sys.stderr)
        return 1
    header, source = generate(messages, regs)
    os.makedirs(args.out, exist_ok=True)
    genlib.write_if_changed(os.path.join(args.out, "acf_msgs_auto.h"), header)
    genlib.write_if_changed(os.path.join(args.out, "acf_msgs_auto.cpp"), source)
    if args.cases_out:
        genlib.write_if_changed(args.cases_out, generate_cases(messages))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
