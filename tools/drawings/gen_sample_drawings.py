#!/usr/bin/env python3
"""Writes the channel drawing of every family of the bundled sample device
database: ddb_<family>_channels.dxf (lower case), the name that the sample
basic data gives the family's transceiver elements (element string key 7).

The template kinds come from h/data/ace/sample_drawing.tsv (roles root,
channel and pll); family number f takes template f of each kind (the kinds
have 114 templates each). The root block places `count` channel blocks in a
row (index attributes 0, 1, ...), each channel block holds a line, a closed
rectangle, a port point and one pll block, and the pll block a circle and a
text. ASCII DXF: a HEADER section, the BLOCKS section, an ENTITIES section.

usage: gen_sample_drawings.py DATA_DIR OUT_DIR
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "catalogue"))
sys.path.insert(0, os.path.join(HERE, os.pardir))
from catalogue_data import RegistryError, read_tsv, run  # noqa: E402
from genlib import write_if_changed  # noqa: E402


class DXF:
    def __init__(self):
        self.lines = []

    def group(self, code, value):
        self.lines.append("%3d" % code)
        self.lines.append(str(value))

    def entity(self, kind, layer, *groups):
        self.group(0, kind)
        self.group(8, layer)
        for code, value in groups:
            self.group(code, value)

    def text(self):
        return "\n".join(self.lines) + "\n"


def drawing(root, channel, pll, channels):
    d = DXF()
    for code, value in ((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1009"), (0, "ENDSEC"),
                        (0, "SECTION"), (2, "BLOCKS")):
        d.group(code, value)
    d.group(0, "BLOCK"), d.group(2, root), d.group(10, "0.0"), d.group(20, "0.0")
    for i in range(channels):
        d.entity("INSERT", "0", (2, channel), (10, "%d.0" % (i * 40)), (20, "0.0"))
        d.entity("ATTRIB", "0", (2, "INDEX"), (1, "%X" % i))
        d.entity("ATTRIB", "0", (2, "SIDE"), (1, "TOP" if i % 2 == 0 else "BOTTOM"))
    d.group(0, "ENDBLK")
    d.group(0, "BLOCK"), d.group(2, channel), d.group(10, "0.0"), d.group(20, "0.0")
    d.entity("LINE", "SIMPLE", (10, "0.0"), (20, "0.0"), (11, "30.0"), (21, "0.0"))
    d.entity("LWPOLYLINE", "MEDIUM", (70, 1), (10, "0.0"), (20, "0.0"), (10, "30.0"), (20, "0.0"),
             (10, "30.0"), (20, "60.0"), (10, "0.0"), (20, "60.0"))
    d.entity("POINT", "PORTS", (10, "15.0"), (20, "60.0"))
    d.entity("INSERT", "0", (2, pll), (10, "5.0"), (20, "20.0"))
    d.group(0, "ENDBLK")
    d.group(0, "BLOCK"), d.group(2, pll), d.group(10, "0.0"), d.group(20, "0.0")
    d.entity("CIRCLE", "DETAIL_HIGH", (10, "10.0"), (20, "10.0"), (40, "8.0"))
    d.entity("TEXT", "TEXT", (10, "2.0"), (20, "2.0"), (1, pll.lower()))
    d.group(0, "ENDBLK")
    for code, value in ((0, "ENDSEC"), (0, "SECTION"), (2, "ENTITIES"), (0, "ENDSEC"), (0, "EOF")):
        d.group(code, value)
    return d.text()


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: gen_sample_drawings.py DATA_DIR OUT_DIR\n")
        sys.exit(2)
    data, out_dir = sys.argv[1], sys.argv[2]
    families = read_tsv(os.path.join(data, "dev_family_enum.tsv"))
    templates = [r["debug"] for r in read_tsv(os.path.join(data, "dev_ace_template_enum.tsv"))]
    roles = {r["role"]: r for r in read_tsv(os.path.join(data, "ace", "sample_drawing.tsv"))}
    for role in ("root", "channel", "pll"):
        if role not in roles:
            raise RegistryError("sample_drawing.tsv: no row for role %s" % role)
    os.makedirs(out_dir, exist_ok=True)
    for f in families:
        number = int(f["value"])
        picked = {}
        for role, row in roles.items():
            kind = [t for t in templates if t.rsplit("_", 1)[0] == row["template_kind"]]
            if not kind:
                raise RegistryError("sample_drawing.tsv: no template of kind %s" % row["template_kind"])
            picked[role] = kind[(number - 1) % len(kind)]
        text = drawing(picked["root"], picked["channel"], picked["pll"], int(roles["channel"]["count"]))
        write_if_changed(os.path.join(out_dir, "ddb_%s_channels.dxf" % f["debug"].lower()), text)
    with open(os.path.join(out_dir, "sample_drawings.stamp"), "w", encoding="ascii") as stamp:
        stamp.write("%d families\n" % len(families))


if __name__ == "__main__":
    run(main)
