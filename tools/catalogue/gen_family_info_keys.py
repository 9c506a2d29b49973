#!/usr/bin/env python3
"""Generates the family-information key readers and writers of the catalogue
body (parse_*_data, write_*_desc) from the key table h/data/catalogue/dev_family_info_keys.tsv.

usage: gen_family_info_keys.py KEYS_TSV OUT_CPP
"""
import os
import sys

from catalogue_data import read_tsv, run

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from genlib import c_string, write_if_changed  # noqa: E402

BLOCKS = [
    # block word, owner kind, descriptor type, slot vector, parameter, own value expression
    ("family", "DEV_CAT_KIND_FAMILY", "DEV_FAMILY_DESC", "m_family_descriptors", "family_enum",
     "static_cast<int32_t>(family_enum)", "DEV_FAMILY_ENUM"),
    ("device", "DEV_CAT_KIND_DEVICE", "DEV_DEVICE_DESC", "m_device_descriptors", "device_enum",
     "static_cast<int32_t>(device_enum)", "DEV_DEVICE_ENUM"),
    ("part", "DEV_CAT_KIND_PART", "DEV_PART_DESC", "m_part_descriptors", "part_enum",
     "dev_part_number(part_enum)", "DEV_PART_ENUM"),
    ("operating_conditions", "DEV_CAT_KIND_OPERATING_CONDITIONS", "DEV_OPERATING_CONDITIONS_DESC",
     "m_operating_conditions_descriptors", "operating_conditions_enum",
     "static_cast<int32_t>(operating_conditions_enum)", "DEV_OPERATING_CONDITIONS_ENUM"),
]

NAME_KINDS = {
    "family": "DEV_CAT_KIND_FAMILY", "device": "DEV_CAT_KIND_DEVICE", "voltage": "DEV_CAT_KIND_VOLTAGE",
    "family_variant": "DEV_CAT_KIND_FAMILY_VARIANT", "speed": "DEV_CAT_KIND_SPEED",
    "grade_revision": "DEV_CAT_KIND_GRADE_REVISION", "temperature": "DEV_CAT_KIND_TEMPERATURE",
    "pkg": "DEV_CAT_KIND_PKG", "power_model_status": "DEV_CAT_KIND_POWER_MODEL_STATUS",
    "operating_conditions": "DEV_CAT_KIND_OPERATING_CONDITIONS",
}
LIST_KINDS = {
    "device_list": "DEV_CAT_KIND_DEVICE", "family_list": "DEV_CAT_KIND_FAMILY",
    "part_list": "DEV_CAT_KIND_PART", "timing_model_list": "DEV_CAT_KIND_TIMING_MODEL",
}
TRAIT_KINDS = {
    "family_trait": "DEV_CAT_KIND_FAMILY_TRAIT", "device_trait": "DEV_CAT_KIND_DEVICE_TRAIT",
    "part_trait": "DEV_CAT_KIND_PART_TRAIT",
}


def pattern(key, form):
    if form == "word":
        return r"\s*%s\s*=\s*(\w+)\s*$" % key
    if form == "quoted":
        return r'\s*%s\s*=\s*"([^"]*)"\s*$' % key
    if form == "integer":
        return r"\s*%s\s*=\s*([-]?\w+)\s*$" % key
    raise SystemExit("unknown form " + form)


def gen_parse(out, block, rows):
    word, owner, desc_type, slots, param, own, enum_type = block
    out.append("bool DEV_FAMILY_INFO_MGR_BODY::parse_%s_data(const MEM_STRING& line, %s %s) {" %
               (word, enum_type, param))
    out.append("    VX_ASSERT_TEXT(%s[%s] != NULL, %s);" % (slots, own, c_string("%s[%s] != NULL" % (slots, param))))
    out.append("    %s* desc = %s[%s];" % (desc_type, slots, own))
    out.append("    std::size_t begin = 0, size = 0;")
    out.append("    if (!dev_cat_leading_word(line, &begin, &size)) return false;")
    out.append("    const char* word = line.c_str() + begin;")
    for r in rows:
        key, form, kind, field = r["key"], r["form"], r["kind"], r["field"]
        message = "Parsing %s info: Invalid %s string " % (word, key)
        out.append("    if (size == %d && std::memcmp(word, %s, %d) == 0) {" % (len(key), c_string(key), len(key)))
        out.append("        static DEV_REGEXP s_pattern(%s, true);" % c_string(pattern(key, form)))
        out.append("        if (!s_pattern.match(line)) return false;")
        out.append("        DEV_STRING value;")
        out.append("        s_pattern.group(1, value);")
        if kind in NAME_KINDS:
            out.append("        dev_cat_read_name<%s, %s>(desc->%s, value, %s, %s, %s);" %
                       (owner, NAME_KINDS[kind], field, c_string(message), c_string(key), own))
        elif kind in LIST_KINDS:
            out.append("        dev_cat_read_name_list<%s>(desc->%s, value, %s);" %
                       (LIST_KINDS[kind], field, c_string(message)))
        elif kind in TRAIT_KINDS:
            out.append("        dev_cat_read_trait<%s>(desc->%s, value, %s);" %
                       (TRAIT_KINDS[kind], field, c_string(message)))
        elif kind == "text":
            out.append("        dev_cat_read_text<%s>(desc->%s, value, %s, %s, %s);" %
                       (owner, field, c_string(message), c_string(key), own))
        elif kind in ("int", "byte"):
            out.append("        dev_cat_read_int<%s>(desc->%s, value, %s, %s, %s);" %
                       (owner, field, c_string(message), c_string(key), own))
        else:
            raise SystemExit("unknown kind " + kind)
        out.append("        return true;")
        out.append("    }")
    out.append("    return false;")
    out.append("}")
    out.append("")


def gen_write(out, block, rows):
    word, owner, desc_type, slots, param, own, enum_type = block
    out.append("void DEV_FAMILY_INFO_MGR_BODY::write_%s_desc(DEV_ARCHIVE* fp, const %s* desc) {" % (word, desc_type))
    out.append('    VX_ASSERT_TEXT(fp != NULL, "fp != NULL");')
    out.append('    VX_ASSERT_TEXT(desc != NULL, "desc != NULL");')
    for r in rows:
        key, kind, field = r["key"], r["kind"], r["field"]
        if kind in NAME_KINDS:
            k = NAME_KINDS[kind]
            out.append("    {")
            out.append("        const int32_t v = %s::value(desc->%s);" % (k, field))
            out.append("        if (v > 0 && v <= %s::N) fp->sprintf(%s, %s::debug(v));" %
                       (k, c_string("\t%s = %%s\n" % key).replace("\t", "\\t").replace("\n", "\\n"), k))
            out.append("    }")
        elif kind in LIST_KINDS:
            k = LIST_KINDS[kind]
            fmt = c_string('\t%s = "%%s"\n' % key).replace("\t", "\\t").replace("\n", "\\n")
            out.append("    if (!desc->%s.empty())" % field)
            out.append("        for (int32_t v : dev_cat_name_list_members<%s>(desc->%s)) fp->sprintf(%s, %s::debug(v));" %
                       (k, field, fmt, k))
        elif kind in TRAIT_KINDS:
            k = TRAIT_KINDS[kind]
            fmt = c_string("\t%s = %%s\n" % key).replace("\t", "\\t").replace("\n", "\\n")
            out.append("    if (dev_enum_flag_any(desc->%s))" % field)
            out.append("        for (int32_t v = 1; v <= %s::N; ++v)" % k)
            out.append("            if (dev_enum_flag_test(desc->%s, %s::make(v))) fp->sprintf(%s, %s::debug(v));" % (field, k, fmt, k))
        elif kind == "text":
            fmt = c_string('\t%s = "%%s"\n' % key).replace("\t", "\\t").replace("\n", "\\n")
            out.append("    if (!desc->%s.empty()) fp->sprintf(%s, desc->%s.c_str());" % (field, fmt, field))
        elif kind in ("int", "byte"):
            fmt = c_string("\t%s = %%d\n" % key).replace("\t", "\\t").replace("\n", "\\n")
            out.append("    fp->sprintf(%s, static_cast<int>(desc->%s));" % (fmt, field))
    out.append("}")
    out.append("")


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    rows = read_tsv(sys.argv[1])
    out = ["// Generated by tools/catalogue/gen_family_info_keys.py from h/data/catalogue/dev_family_info_keys.tsv.",
           "// Do not edit.", "#include <cstring>", "", '#include "dev_archive.h"',
           '#include "dev_family_info_kinds.h"', '#include "dev_family_info_mgr_body.h"', ""]
    for block in BLOCKS:
        gen_parse(out, block, [r for r in rows if r["block"] == block[0]])
    for block in BLOCKS:
        gen_write(out, block, [r for r in rows if r["block"] == block[0]])
    text = "\n".join(out) + "\n"
    write_if_changed(sys.argv[2], text)


if __name__ == "__main__":
    run(main)
