#!/usr/bin/env python3
"""Generates the rule tables of the 48-pad IO tile translator's setting steps
from h/data/u2b2_core/io48tile_steps.tsv and io48tile_settings.tsv.

io48tile_steps.tsv, one row per step: step (the step's name, a lower-case
identifier), block (the block type of the step's chip instance), message (the
internal error of an attribute outside the step's rows, with one "%s" for the
attribute name) and variables: "-" or comma-separated "name:kind" (kind
"sym", "bool", "int" or "bits"), the design values the step prepares before
it visits its instance's attributes.

io48tile_settings.tsv, one row per attribute, the rows of a step contiguous
and in the order of the steps file: step, attribute, kind ("symbol" or
"bitvec"), width (the bit count of a "bitvec", "-" otherwise), debug (the
line written before the value: "-" none, "bit", "obsolete" or "range"),
rules and settings.

rules: ";"-separated, tried in order; each but the last is "CONDITIONS:VALUE",
the last is a bare VALUE (the value of every other case). CONDITIONS are
"&"-joined tests of the step's variables: "var=A|B" (one of the words),
"var!=A|B" (none of them), "var=LO..HI" (an integer variable in the range).
A Boolean variable is tested with the words "true" and "false". VALUE is a
setting name, "$var" (the variable's value: a symbol for a symbol attribute,
a bit vector or an integer for a bit vector), a name with "{var}" (an integer
variable's number put in its place), a bit string for a bit vector (as many
characters as the width, the last one bit 0), or "!TEXT" (the internal error
TEXT).

settings: "-" or comma-separated setting names, "{LO..HI}" in a name
standing for each number of the range: the settings of a symbol attribute
that no rule names by itself (those of "$var" and "{var}" values). With the
names the rules give, they are what the block description of the attribute
holds.

    gen_io48tile_settings.py DATA_DIR OUT_DIR
    gen_io48tile_settings.py DATA_DIR --attributes FILE

writes OUT_DIR/u2b2_io48tile_settings_auto.h; with --attributes, FILE: the
block attributes as lines of a block-configuration device's attribute list,
"<block> <attribute> -default <first> <setting>..." for a symbol attribute,
"<block> <attribute> -direct <width>" for a bit vector (the sample device's
build reads them, so that its tile intents hold exactly what the steps
write). A malformed table stops the generator with "file:line: cause" and
writes nothing."""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from genlib import TsvError, c_string, read_tsv, write_if_changed  # noqa: E402

STEP_COLUMNS = ["step", "block", "message", "variables"]
SETTING_COLUMNS = ["step", "attribute", "kind", "width", "debug", "rules", "settings"]
VAR_KINDS = ["sym", "bool", "int", "bits"]
DEBUG = ["-", "bit", "obsolete", "range"]
IDENT = re.compile(r"^[a-z_][a-z0-9_]*$")
WORD = re.compile(r"^[A-Za-z0-9_]+$")
TEMPLATE = re.compile(r"^([A-Za-z0-9_]*)\{([a-z_][a-z0-9_]*)\}([A-Za-z0-9_]*)$")
RANGE = re.compile(r"^(-?[0-9]+)\.\.(-?[0-9]+)$")
SETTING_RANGE = re.compile(r"^([A-Za-z0-9_]*)\{([0-9]+)\.\.([0-9]+)\}([A-Za-z0-9_]*)$")

# Condition operators and value kinds, as the translator reads them.
OP_IN, OP_NOT_IN, OP_RANGE = 0, 1, 2
V_SYMBOL, V_VARIABLE, V_TEMPLATE, V_BITS, V_ERROR = 0, 1, 2, 3, 4


def fail(path, line, cause):
    raise SystemExit("gen_io48tile_settings.py: %s:%d: %s" % (path, line, cause))


def rows_of(path, columns):
    try:
        return list(read_tsv(path, header=columns, columns=len(columns), carriage_return="row"))
    except OSError as e:
        raise SystemExit("gen_io48tile_settings.py: %s: cannot be read: %s" % (path, e.strerror))
    except TsvError as e:
        fail(e.path, e.line, {"empty": "the file is empty", "header": "the header is not %s" % "\t".join(columns),
                              "cr": "a carriage return", "columns": "%s cells, not %s" % (e.got, e.expected),
                              "encoding": "not UTF-8 text"}.get(e.kind, e.kind))


def read_steps(path):
    steps = []
    for line, (name, block, message, variables) in rows_of(path, STEP_COLUMNS):
        if not IDENT.match(name):
            fail(path, line, "%r is no step name" % name)
        if any(s["name"] == name for s in steps):
            fail(path, line, "step %s is listed twice" % name)
        if not IDENT.match(block):
            fail(path, line, "%r is no block type" % block)
        if message.count("%") != 1 or "%s" not in message:
            fail(path, line, "the message needs one %%s and no other %%, not %r" % message)
        var = {}
        if variables != "-":
            for item in variables.split(","):
                parts = item.split(":")
                if len(parts) != 2 or not IDENT.match(parts[0]) or parts[1] not in VAR_KINDS:
                    fail(path, line, "%r is no variable name:kind" % item)
                if parts[0] in var:
                    fail(path, line, "variable %s is listed twice" % parts[0])
                var[parts[0]] = (len(var), parts[1])
        steps.append({"name": name, "block": block, "message": message, "vars": var, "line": line})
    if not steps:
        fail(path, 2, "the table has no rows")
    return steps


def expand_settings(path, line, text):
    if text == "-":
        return []
    out = []
    for item in text.split(","):
        m = SETTING_RANGE.match(item)
        if m:
            lo, hi = int(m.group(2)), int(m.group(3))
            if lo > hi:
                fail(path, line, "the range of %r is empty" % item)
            out += ["%s%d%s" % (m.group(1), n, m.group(4)) for n in range(lo, hi + 1)]
        elif WORD.match(item):
            out.append(item)
        else:
            fail(path, line, "%r is no setting name" % item)
    return out


def parse_condition(path, line, text, step):
    negate = "!=" in text
    parts = text.split("!=" if negate else "=")
    if len(parts) != 2 or parts[0] not in step["vars"]:
        fail(path, line, "%r is no test of a variable of step %s" % (text, step["name"]))
    index, kind = step["vars"][parts[0]]
    m = RANGE.match(parts[1])
    if m:
        if kind != "int" or negate:
            fail(path, line, "only an integer variable has a range test: %r" % text)
        lo, hi = int(m.group(1)), int(m.group(2))
        if lo > hi:
            fail(path, line, "the range of %r is empty" % text)
        return (index, OP_RANGE, [], lo, hi)
    words = parts[1].split("|")
    for w in words:
        if kind == "bool" and w not in ("true", "false"):
            fail(path, line, "a Boolean variable is tested with true or false, not %r" % w)
        if kind == "sym" and not WORD.match(w):
            fail(path, line, "%r is no word" % w)
        if kind in ("int", "bits"):
            fail(path, line, "variable %s of kind %s has no word test" % (parts[0], kind))
    return (index, OP_NOT_IN if negate else OP_IN, words, 0, 0)


def parse_value(path, line, text, step, kind, width, names):
    if text.startswith("!"):
        if not text[1:] or ":" in text:
            fail(path, line, "%r is no internal error text" % text)
        return (V_ERROR, text[1:], "", 0)
    if text.startswith("$"):
        var = step["vars"].get(text[1:])
        if var is None:
            fail(path, line, "%r names no variable of step %s" % (text, step["name"]))
        allowed = ("sym",) if kind == "symbol" else ("bits", "int")
        if var[1] not in allowed:
            fail(path, line, "a %s attribute cannot take variable %s of kind %s" % (kind, text[1:], var[1]))
        return (V_VARIABLE, "", "", var[0])
    if kind == "bitvec":
        if not re.fullmatch(r"[01]+", text) or len(text) != width:
            fail(path, line, "%r is no bit string of %d bits" % (text, width))
        return (V_BITS, text, "", 0)
    m = TEMPLATE.match(text)
    if m:
        var = step["vars"].get(m.group(2))
        if var is None or var[1] != "int":
            fail(path, line, "%r names no integer variable of step %s" % (text, step["name"]))
        return (V_TEMPLATE, m.group(1), m.group(3), var[0])
    if not WORD.match(text):
        fail(path, line, "%r is no setting name" % text)
    names.append(text)
    return (V_SYMBOL, text, "", 0)


def main(argv):
    if len(argv) != 3 and not (len(argv) == 4 and argv[2] == "--attributes"):
        raise SystemExit(__doc__)
    steps = read_steps(os.path.join(argv[1], "io48tile_steps.tsv"))
    path = os.path.join(argv[1], "io48tile_settings.tsv")
    by_name = {s["name"]: i for i, s in enumerate(steps)}
    rows, rules, conds, words = [], [], [], []
    blocks = {}  # block -> {attribute: [kind, width, settings, line]}, in first-seen order
    last = -1
    seen = set()
    for line, (step_name, attribute, kind, width, debug, rule_text, settings_text) in rows_of(path, SETTING_COLUMNS):
        if step_name not in by_name:
            fail(path, line, "%r is no step of the steps file" % step_name)
        index = by_name[step_name]
        if index < last:
            fail(path, line, "step %s comes after step %s" % (step_name, steps[last]["name"]))
        last = index
        step = steps[index]
        if not IDENT.match(attribute):
            fail(path, line, "%r is no lower-case attribute name" % attribute)
        if (step_name, attribute) in seen:
            fail(path, line, "attribute %s of step %s is listed twice" % (attribute, step_name))
        seen.add((step_name, attribute))
        if kind not in ("symbol", "bitvec"):
            fail(path, line, "%r is no kind" % kind)
        bits = 0
        if kind == "bitvec":
            if not re.fullmatch(r"[1-9][0-9]*", width):
                fail(path, line, "a bit vector needs a width, not %r" % width)
            bits = int(width)
            if settings_text != "-":
                fail(path, line, "a bit vector has no settings")
        elif width != "-":
            fail(path, line, "only a bit vector has a width")
        if debug not in DEBUG:
            fail(path, line, "%r is no debug line" % debug)
        names = []
        first_rule = len(rules)
        parts = rule_text.split(";")
        for n, part in enumerate(parts):
            cells = part.split(":", 1) if not part.startswith("!") else [part]
            if n == len(parts) - 1 and len(cells) != 1:
                fail(path, line, "the last rule is a bare value, not %r" % part)
            if n < len(parts) - 1 and len(cells) != 2:
                fail(path, line, "%r is no rule CONDITIONS:VALUE" % part)
            first_cond = len(conds)
            if len(cells) == 2:
                for c in cells[0].split("&"):
                    var, op, test_words, lo, hi = parse_condition(path, line, c, step)
                    conds.append((var, op, len(words), len(test_words), lo, hi))
                    words.extend(test_words)
            value = parse_value(path, line, cells[-1], step, kind, bits, names)
            rules.append((first_cond, len(conds) - first_cond) + value)
        extra = expand_settings(path, line, settings_text)
        needs = any(r[2] in (V_VARIABLE, V_TEMPLATE) for r in rules[first_rule:])
        if kind == "symbol" and needs and not extra:
            fail(path, line, "a value of a variable needs the settings it can take")
        if kind == "symbol" and not needs and extra:
            fail(path, line, "settings are listed only for values of variables")
        rows.append((index, attribute, 1 if kind == "bitvec" else 0, bits, DEBUG.index(debug), first_rule,
                     len(rules) - first_rule))
        # The block description: one attribute per block and name, its
        # settings the union over the steps that write it.
        attrs = blocks.setdefault(step["block"], {})
        settings = []
        for s in names + extra:
            if s not in settings:
                settings.append(s)
        if attribute in attrs:
            old = attrs[attribute]
            if old[0] != kind or old[1] != bits:
                fail(path, line, "attribute %s of block %s is written with another kind or width on line %d" %
                     (attribute, step["block"], old[3]))
            for s in settings:
                if s not in old[2]:
                    old[2].append(s)
        else:
            attrs[attribute] = [kind, bits, settings, line]
    if not rows:
        fail(path, 2, "the table has no rows")
    for attrs in blocks.values():
        for attribute, (kind, _, settings, line) in attrs.items():
            if kind == "symbol" and not settings:
                fail(path, line, "attribute %s names no setting" % attribute)
    if argv[2] == "--attributes":
        out = []
        for block, attrs in blocks.items():
            for attribute, (kind, bits, settings, _) in attrs.items():
                if kind == "bitvec":
                    out.append("%s %s -direct %d" % (block, attribute, bits))
                else:
                    out.append("%s %s -default %s %s" % (block, attribute, settings[0], " ".join(settings)))
        write_if_changed(argv[3], "\n".join(out) + "\n")
        return

    h = ["// Generated by tools/u2b2_core/gen_io48tile_settings.py from h/data/u2b2_core/io48tile_steps.tsv and",
         "// io48tile_settings.tsv.", "#pragma once", "", "enum U2B2_IO48_STEP {"]
    for i, s in enumerate(steps):
        h.append("    U2B2_IO48_STEP_%s = %d," % (s["name"].upper(), i))
    h += ["};", "", "// The variables of each step: indices into the values the step prepares."]
    for s in steps:
        for var, (i, _) in sorted(s["vars"].items(), key=lambda kv: kv[1][0]):
            h.append("inline constexpr unsigned U2B2_IO48_%s_%s = %d;" % (s["name"].upper(), var.upper(), i))
    h += ["",
          "// A step: its block type, the message of an attribute outside its rows",
          "// (rows first .. first + count - 1) and its number of variables.",
          "struct U2B2_IO48_STEP_ROW {", "    const char* name;", "    const char* block;", "    const char* message;",
          "    unsigned first_row;", "    unsigned row_count;", "    unsigned variable_count;", "};",
          "// An attribute: bitvec 0 CUSTOM (symbol), 1 DIRECT of `width` bits;",
          "// debug 0 none, 1 \"bit\", 2 \"obsolete bit\", 3 \"bit based on range\"; its rules.",
          "struct U2B2_IO48_SETTING_ROW {", "    unsigned step;", "    const char* attribute;", "    unsigned bitvec;",
          "    unsigned width;", "    unsigned debug;", "    unsigned first_rule;", "    unsigned rule_count;", "};",
          "// A rule: its conditions (all must hold) and its value: kind 0 the setting",
          "// `text`, 1 the variable `variable`, 2 `text` + the variable's number +",
          "// `suffix`, 3 the bit string `text`, 4 the internal error `text`.",
          "struct U2B2_IO48_RULE_ROW {", "    unsigned first_condition;", "    unsigned condition_count;",
          "    unsigned value_kind;", "    const char* text;", "    const char* suffix;", "    unsigned variable;",
          "};",
          "// A condition on a variable: op 0 one of the words, 1 none of them, 2 lo <= number <= hi.",
          "struct U2B2_IO48_CONDITION_ROW {", "    unsigned variable;", "    unsigned op;", "    unsigned first_word;",
          "    unsigned word_count;", "    long lo;", "    long hi;", "};",
          "// An attribute of a block description with every setting the steps write.",
          "struct U2B2_IO48_BLOCK_ATTRIBUTE_ROW {", "    const char* block;", "    const char* attribute;",
          "    unsigned bitvec;", "    unsigned width;", "    unsigned first_setting;", "    unsigned setting_count;",
          "};", ""]
    settings_all = []
    block_rows = []
    for block, attrs in blocks.items():
        for attribute, (kind, bits, settings, _) in attrs.items():
            block_rows.append((block, attribute, 1 if kind == "bitvec" else 0, bits, len(settings_all), len(settings)))
            settings_all.extend(settings)
    counts = [("STEPS", len(steps)), ("SETTINGS", len(rows)), ("RULES", len(rules)), ("CONDITIONS", len(conds)),
              ("WORDS", max(1, len(words))), ("BLOCK_ATTRIBUTES", len(block_rows)),
              ("BLOCK_SETTINGS", max(1, len(settings_all)))]
    for name, n in counts:
        h.append("inline constexpr unsigned U2B2_IO48_NUM_%s = %d;" % (name, n))
    h += ["", "inline constexpr U2B2_IO48_STEP_ROW U2B2_IO48_STEPS[U2B2_IO48_NUM_STEPS] = {"]
    for i, s in enumerate(steps):
        mine = [r for r in rows if r[0] == i]
        first = rows.index(mine[0]) if mine else 0
        h.append("    {%s, %s, %s, %d, %d, %d}," % (c_string(s["name"]), c_string(s["block"]), c_string(s["message"]),
                                                   first, len(mine), len(s["vars"])))
    h += ["};", "", "inline constexpr U2B2_IO48_SETTING_ROW U2B2_IO48_SETTINGS[U2B2_IO48_NUM_SETTINGS] = {"]
    for r in rows:
        h.append("    {%d, %s, %d, %d, %d, %d, %d}," % (r[0], c_string(r[1]), r[2], r[3], r[4], r[5], r[6]))
    h += ["};", "", "inline constexpr U2B2_IO48_RULE_ROW U2B2_IO48_RULES[U2B2_IO48_NUM_RULES] = {"]
    for r in rules:
        h.append("    {%d, %d, %d, %s, %s, %d}," % (r[0], r[1], r[2], c_string(r[3]), c_string(r[4]), r[5]))
    h += ["};", "", "inline constexpr U2B2_IO48_CONDITION_ROW U2B2_IO48_CONDITIONS[U2B2_IO48_NUM_CONDITIONS] = {"]
    for c in conds:
        h.append("    {%d, %d, %d, %d, %d, %d}," % c)
    h += ["};", "", "inline constexpr const char* U2B2_IO48_WORDS[U2B2_IO48_NUM_WORDS] = {"]
    h += ["    %s," % c_string(w) for w in (words or [""])]
    h += ["};", "",
          "inline constexpr U2B2_IO48_BLOCK_ATTRIBUTE_ROW U2B2_IO48_BLOCK_ATTRIBUTES[U2B2_IO48_NUM_BLOCK_ATTRIBUTES] = {"]
    for b in block_rows:
        h.append("    {%s, %s, %d, %d, %d, %d}," % (c_string(b[0]), c_string(b[1]), b[2], b[3], b[4], b[5]))
    h += ["};", "", "inline constexpr const char* U2B2_IO48_BLOCK_SETTINGS[U2B2_IO48_NUM_BLOCK_SETTINGS] = {"]
    h += ["    %s," % c_string(s) for s in (settings_all or [""])]
    h.append("};")
    os.makedirs(argv[2], exist_ok=True)
    write_if_changed(os.path.join(argv[2], "u2b2_io48tile_settings_auto.h"), "\n".join(h) + "\n")


if __name__ == "__main__":
    main(sys.argv)
