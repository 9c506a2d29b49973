#!/usr/bin/env python3
"""Writes the hard-cell texts of the sample device database.

usage: gen_sample_hard_cells.py REGISTRY DDB_DIR MANIFEST

For each family with an HLE grid (ALBREK, WMZ, WMZIV), in the family's folder
below DDB_DIR: ddb_<family>_kpi.txt, the hard-cell information (libraries of
CHLE, DFF, ADDER, DSP, HRAM, HROM and a few C-names), which includes
ddb_<family>_lib.txt, the cells: CHLE cells with look-up masks and the
reduced-port-set cells of h/data/hardcell, and cells of the other types, all
with positioned ports. MANIFEST lists, per family, the information file, the
folder and the family's lower-case name, for vornexa_kp_build.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from genlib import read_tsv, write_if_changed  # noqa: E402

FAMILIES = ["ALBREK", "WMZ", "WMZIV"]
LIBS = [  # library id, record type, atom type, fields
    (0, "CHLE", "VX_HLE_COMB", "INT_ID INT_FIELD_01 INT_FIELD_02 INT_INPUT_COUNT QWORD_LUTMASK STRING_NAME"),
    (1, "DFF", "VX_HLE_REG", "INT_ID INT_FIELD_01 INT_FIELD_02 STRING_FIELD_15 STRING_NAME"),
    (2, "ADDER", "VX_HLE_ADDER", "INT_ID INT_FIELD_01 INT_FIELD_02 STRING_FIELD_15 STRING_NAME"),
    (4, "DSP", "VX_MAC_BLOCK", "INT_ID STRING_FIELD_16 STRING_NAME"),
    (10, "HRAM", "VX_HRAM_BLOCK", "INT_ID INT_FIELD_10 INT_FIELD_11 STRING_NAME"),
    (11, "HROM", "VX_HROM_BLOCK", "INT_ID INT_FIELD_10 INT_FIELD_11 STRING_NAME"),
]
COMB_INPUTS = ["dataa", "datab", "datac", "datad", "datae", "cin"]


def rows(path):
    it = read_tsv(path, header=True, skip_blank=True, skip_comments=True)
    _, header = next(it)
    return [dict(zip(header, cells)) for _, cells in it]


def port(out, direction, name, k, hle=None):
    out.append("\t%s %s" % (direction, name))
    out.append("\t\tFLOAT_X_POSITION = %.3f" % (0.5 + 1.1 * k))
    out.append("\t\tFLOAT_Y_POSITION = %.3f" % (0.25 + 0.9 * k))
    out.append("\t\tINT_HLE_PORT_ENUM = %s" % (hle if hle else "-1"))
    out.append("\tend_%s" % direction)


def module(out, name, fields, inputs, outputs):
    out.append("module %s" % name)
    for key, value in fields:
        out.append("\t%s = %s" % (key, value))
    for k, p in enumerate(inputs):
        port(out, "input", p, k, "MUX_IN%d" % k if k < 2 else None)
    for k, p in enumerate(outputs):
        port(out, "output", p, k, "MUX_OUT" if k == 0 else None)
    out.append("end_module")
    out.append("")


def library_text(reduced):
    out = ["# Cells of the sample hard-cell libraries.", "type CHLE", "STRING_VERSION = s1",
           "2D_INT_IPORT_MAP = {{DATAA DATAB}{DATAC DATAD}}", ""]
    seen = set()
    for n in range(1, 7):
        for m in range(6):
            mask = (m * 0x1F1 + n) & ((1 << (1 << n)) - 1)
            if (n, mask) in seen:
                continue
            seen.add((n, mask))
            module(out, "chle_%d_%x" % (n, mask),
                   [("INT_FIELD_01", str(1 + m % 3)), ("INT_FIELD_02", "1"), ("INT_INPUT_COUNT", str(n)),
                    ("QWORD_LUTMASK", "%X" % mask)], COMB_INPUTS[:n], ["combout"])
    for r in reduced:
        n, b, name = int(r["input_count"]), int(r["field_01"]), r["cell_name"]
        mask = name.split("_")[3]
        module(out, name, [("INT_FIELD_01", str(b)), ("INT_FIELD_02", "1"), ("INT_INPUT_COUNT", str(n)),
                           ("QWORD_LUTMASK", mask)], COMB_INPUTS[:n], ["combout", "cout"])
    out += ["end_type", "", "type DFF", ""]
    for name, ins in (("reg_plain", ["d", "clk"]), ("reg_ena", ["d", "clk", "ena"]),
                      ("reg_clr", ["d", "clk", "ena", "clrn"]), ("reg_sync", ["d", "clk", "sclr"])):
        module(out, name, [("INT_FIELD_01", "1"), ("INT_FIELD_02", str(len(ins))), ("STRING_FIELD_15", "reg")],
               ins, ["q"])
    out += ["end_type", "", "type ADDER", ""]
    for w in (1, 2, 4):
        module(out, "add_%d" % w, [("INT_FIELD_01", str(w)), ("INT_FIELD_02", "2"), ("STRING_FIELD_15", "add")],
               ["dataa%d" % i for i in range(w)] + ["datab%d" % i for i in range(w)] + ["cin"], ["sum", "cout"])
    out += ["end_type", "", "type DSP", ""]
    for w in (9, 18):
        module(out, "mac_%dx%d" % (w, w), [("STRING_FIELD_16", "mul%d" % w)],
               ["ax[%d]" % i for i in range(4)] + ["ay[%d]" % i for i in range(4)] + ["clk"], ["result", "chainout"])
    out += ["end_type", "", "type HRAM", ""]
    for depth, width in ((256, 8), (512, 4), (256, 16)):
        module(out, "ram_%dx%d" % (depth, width), [("INT_FIELD_10", str(depth)), ("INT_FIELD_11", str(width))],
               ["A%d" % i for i in range(4)] + ["D", "clk", "we", "re"], ["Q"])
    out += ["end_type", "", "type HROM", ""]
    for depth, width in ((256, 8), (1024, 8)):
        module(out, "rom_%dx%d" % (depth, width), [("INT_FIELD_10", str(depth)), ("INT_FIELD_11", str(width))],
               ["A%d" % i for i in range(4)] + ["clk"], ["Q"])
    out += ["end_type", ""]
    return "\n".join(out) + "\n"


def info_text(family, lib_path):
    out = ["# Hard-cell information of the sample family %s." % family, "STRING_VERSION = s1",
           "INT_FAMILY_ENUM = %s" % family, ""]
    for lib_id, rec, atom, fields in LIBS:
        out += ["record_%d %s" % (lib_id, rec), "\tSTRING_VERSION = s1", "\tINT_WYSIWYG_TYPE_ENUM = %s" % atom,
                "\tINT_VEC_VALID_FIELDS = { %s }" % fields, "end_record", ""]
    out += ["STRING_PNR_VERSION = p1", ""]
    for c in range(1, 5):
        out += ["C%d" % c, "\tIN\tdataa", "\tSWN_SWONLY_IN\tdatab", "\tSWN_IN\tclk", "\tOUT\tcombout",
                "\tSWN_ALWAYS_CONNECTED_OUT\tcout", "end", ""]
    out.append('include "%s"' % lib_path)
    return "\n".join(out) + "\n"


def main():
    registry, ddb_dir, manifest = sys.argv[1], sys.argv[2], sys.argv[3]
    families = {r["debug"]: r for r in rows(os.path.join(registry, "dev_family_enum.tsv"))}
    reduced = rows(os.path.join(registry, "hardcell", "reduced_port_cells.tsv"))
    lines = []
    for fam in FAMILIES:
        folder = os.path.join(ddb_dir, families[fam]["devices_folder"])
        os.makedirs(folder, exist_ok=True)
        low = fam.lower()
        lib = os.path.join(folder, "ddb_%s_lib.txt" % low)
        info = os.path.join(folder, "ddb_%s_kpi.txt" % low)
        write_if_changed(lib, library_text(reduced))
        write_if_changed(info, info_text(fam, lib))
        lines.append("%s\t%s\t%s" % (info, folder, low))
    write_if_changed(manifest, "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
