#!/usr/bin/env python3
"""Writes the routing-switch (RSI) text of every family of the bundled sample
device database from the product-data registry (h/data): one file
ddb_<family>.rsi per family, lower case, with

  - a global_info block: INT_KEY_000 the family number, INT_KEY_001 the number
    of switches, and a two-row table 2D_INT_KEY_000;
  - six routing_switch blocks: switch kinds 3 + (7 * family + 11 * i) mod 420
    for i = 0..5 (kinds 0 to 2 are the placeholders NONE, DUMMY, NIL), each
    named by its user string when it has one, else its debug string, with
    INT_KEY_001 = i + 1, BOOL_KEY_000 = (i even), an NLSPC string
    (STRING_KEY_000) "nl_<name>", one MCF name (STRING_KEY_002)
    "mcf_<family>_<name>", a table 2D_INT_KEY_000 and a PASS_TREES list of two
    pass-tree kinds, (family + i) mod 26 and (family + 2 i + 1) mod 26;
  - one pass_tree block per pass-tree kind those lists name, in kind order,
    with INT_KEY_001 its kind and a one-row table 2D_INT_KEY_001.

No randomness: the output is the same on every run. vornexa_rsi_build then
reads each text with the system's RSI reader and writes its archive.

usage: gen_sample_rsi.py DATA_DIR OUT_DIR
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "catalogue"))
sys.path.insert(0, os.path.join(HERE, os.pardir))
from catalogue_data import read_tsv, run  # noqa: E402
from genlib import write_if_changed  # noqa: E402

SWITCHES_PER_FAMILY = 6
FIRST_REAL_SWITCH = 3
PASS_TREE_KINDS = 26


def switch_name(row):
    user = row["user_string"]
    return user if user != "\\N" else row["debug_string"]


def family_text(family, name, switches, pass_trees):
    out = ["# Routing switches of the %s family (sample database)." % name, "", "global_info",
           "\tINT_KEY_000 = %d" % family, "\tINT_KEY_001 = %d" % SWITCHES_PER_FAMILY,
           "2D_INT_KEY_000 = {", "\t{ %d %d %d }" % (family, family + 1, family + 2),
           "\t{ %d -1 }}" % (family * 10), "end", ""]
    used = set()
    count = len(switches)
    for i in range(SWITCHES_PER_FAMILY):
        row = switches[(7 * family + 11 * i) % (count - FIRST_REAL_SWITCH) + FIRST_REAL_SWITCH]
        sw = switch_name(row)
        if sw in used:
            continue
        used.add(sw)
        trees = [(family + i) % PASS_TREE_KINDS, (family + 2 * i + 1) % PASS_TREE_KINDS]
        out += ["routing_switch %s" % sw,
                "\tINT_KEY_001 = %d" % (i + 1),
                "\tBOOL_KEY_000 = %s" % ("true" if i % 2 == 0 else "false"),
                '\tSTRING_KEY_000 = "nl_%s"' % sw.lower(),
                '\tSTRING_KEY_002 = "mcf_%s_%s"' % (name.lower(), sw.lower()),
                "2D_INT_KEY_000 = {{ %d %d }}" % (i, family),
                "\tPASS_TREES = %s" % ", ".join(pass_trees[t]["debug_string"] for t in trees),
                "end", ""]
        for t in trees:
            pass_trees[t]["used"] = True
    for kind, row in enumerate(pass_trees):
        if row.get("used"):
            out += ["pass_tree %s" % row["debug_string"], "\tINT_KEY_001 = %d" % kind,
                    "\t2D_INT_KEY_001 = {{ %d %d }}" % (kind, family), "end", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: gen_sample_rsi.py DATA_DIR OUT_DIR\n")
        sys.exit(2)
    data, out_dir = sys.argv[1], sys.argv[2]
    families = read_tsv(os.path.join(data, "dev_family_enum.tsv"))
    switches = read_tsv(os.path.join(data, "translators", "dev_routing_switch_enum.tsv"))
    trees = read_tsv(os.path.join(data, "translators", "dev_pass_tree_enum.tsv"))
    os.makedirs(out_dir, exist_ok=True)
    for row in families:
        family = int(row["value"])
        for tree in trees:
            tree.pop("used", None)
        text = family_text(family, row["debug"], switches, trees)
        write_if_changed(os.path.join(out_dir, "ddb_%s.rsi" % row["debug"].lower()), text)
    # The stamp is written on every run: it tells the build the texts are new.
    with open(os.path.join(out_dir, "sample_rsi.stamp"), "w", encoding="ascii") as f:
        f.write("%d families\n" % len(families))


if __name__ == "__main__":
    run(main)
