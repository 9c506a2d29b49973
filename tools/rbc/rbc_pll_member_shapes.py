"""PLL member getters: rule tables whose getters build one clockcalc settings
record through a settings builder and copy one of its members.

The tables are rbc_<family>_fractional_pll.tsv (and later PLL modules) with
the seven columns of the rule tables:

  names     the export names of the behaviour, expanded as in rule tables
  shape     member  the member's legal values: cast into the container by the
                    member's kind, or an enumeration value appended unchanged
            mimic   the member's value, then the other five of the six mimic
                    types (the other group of three first, then its own)
  element   the container's element, which the member's kind must give:
            bool, int, unsigned int, BIG_TIME, or the member's enumeration
  params    the dependency record, then ';' and the assignment record
            (each value directly followed by its valid byte): exactly the
            records of the builder named in `gate`
  decision  the member, ',' and the answer fixed by the flow alone:
            'flow = n', 'flow in {a, b}' or 'flow is not n'
  flags     '-': these getters read no flag
  gate      the settings builder

The member's kind comes from the clockcalc member tables (--records). The
internal errors name the table's module: rbc_x.tsv reports db/rbc/rbc_x.
"""

import os
import re
import sys

SHAPES = ("member", "mimic")
TABLE_RE = re.compile(r"^rbc_(?:[a-z0-9]+_fractional_pll|caldrix_iopll|caldrix_cmu_fpll|[a-z0-9]+_pll_output_counter"
                      r"|[a-z0-9]+_pll_lvds_output)\.tsv$")
# A record larger than this lives in a per-thread scratch record, zeroed at
# every call, never on the stack.
STACK_LIMIT = 65536
DEFAULT_RECORDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                               "h", "data", "clockcalc")
FLOW_FORM = r"flow (?:= (-?\d+)|in \{(-?\d+(?:, -?\d+)*)\}|is not (-?\d+))"
FLOW_RE = re.compile("^%s$" % FLOW_FORM)
# The answer: by the flow, or fixed; "only <flow>, " before it answers false
# at once in the other flows, before anything is built.
_FLOW_TEXT = FLOW_FORM.replace("(-?", "(?:-?")  # the same form without its groups
ANSWER_RE = re.compile(r"^(?:only (%s), )?(%s|true|false)$" % (_FLOW_TEXT, _FLOW_TEXT))
MEMBER_RE = re.compile(r"^[a-z_][a-z0-9_]*$")

# The settings builders: the record they fill, its clockcalc table, the
# dependency and assignment records (kind, name) and the builder's call.
BUILDERS = {
    "rbc_get_fractional_pll_settings": {
        "record": "PLL_VELTORV_FRACTIONAL_PLL_SETTINGS",
        "table": "pll_veltorv_fractional_pll_settings",
        "variable": "fractional_pll_settings",
        "namespace": "rbc_fractional_pll_member_records",
        "params": [("time", "reference_clock_frequency"), ("time", "output_clock_frequency"),
                   ("int", "uses_fractional_vco_multiplier")],
        "acf": [("bool", "auto_reset"), ("enum", "bandwidth_preset"), ("time", "channel_spacing"),
                ("enum", "compensation_mode"), ("enum", "feedback_clock_signal")],
        "call": ("rbc_get_fractional_pll_settings(p->reference_clock_frequency, p->output_clock_frequency, "
                 "p->uses_fractional_vco_multiplier != 0, a->channel_spacing, "
                 "static_cast<ACF_ENUM_VALUE_ENUM>(a->bandwidth_preset), "
                 "static_cast<ACF_ENUM_VALUE_ENUM>(a->compensation_mode), rbc_byte_is_set(a->auto_reset), "
                 "rbc_byte_is_set(p->is_reference_clock_frequency_valid), "
                 "rbc_byte_is_set(p->is_output_clock_frequency_valid), "
                 "rbc_byte_is_set(p->is_uses_fractional_vco_multiplier_valid), "
                 "rbc_byte_is_set(a->is_channel_spacing_valid), rbc_byte_is_set(a->is_bandwidth_preset_valid), "
                 "rbc_byte_is_set(a->is_compensation_mode_valid), rbc_byte_is_set(a->is_auto_reset_valid), "
                 "static_cast<ACF_ENUM_VALUE_ENUM>(a->feedback_clock_signal), "
                 "rbc_byte_is_set(a->is_feedback_clock_signal_valid), settings)"),
    },
}

def _clock_params(clocks):
    return [(kind, "outclk%d_%s" % (k, what)) for k in range(clocks)
            for kind, what in (("time", "frequency"), ("time", "phase_shift"), ("int", "duty_cycle"))]


IOPLL_CLOCKS = _clock_params(9)


def _clock_call(builder, head, clocks):
    # Grouped by kind: the head, frequencies, phase shifts, duty cycles, then their valid bytes alike.
    refs = ["p->%s" % h for h in head]
    refs += ["p->outclk%d_frequency" % k for k in range(clocks)]
    refs += ["p->outclk%d_phase_shift" % k for k in range(clocks)]
    refs += ["p->outclk%d_duty_cycle" % k for k in range(clocks)]
    acf = ["static_cast<ACF_ENUM_VALUE_ENUM>(a->bandwidth_preset)", "static_cast<ACF_ENUM_VALUE_ENUM>(a->compensation_mode)",
           "static_cast<ACF_ENUM_VALUE_ENUM>(a->feedback_clock_signal)", "rbc_byte_is_set(a->auto_reset)"]
    valid = ["rbc_byte_is_set(p->is_%s_valid)" % r[3:] for r in refs]
    valid += ["rbc_byte_is_set(a->is_%s_valid)" % n for n in
              ("bandwidth_preset", "compensation_mode", "feedback_clock_signal", "auto_reset")]
    return "%s(%s, settings)" % (builder, ", ".join(refs + acf + valid))


def _iopll_call():
    return _clock_call("rbc_get_iopll_settings", ["reference_clock_frequency", "vco_frequency"], 9)


BUILDERS["rbc_get_iopll_settings"] = {
    "record": "PLL_CALDRIX_IOPLL_SETTINGS",
    "table": "pll_caldrix_iopll_settings",
    "variable": "legal_settings",
    "namespace": "rbc_iopll_member_records",
    "params": [("time", "reference_clock_frequency"), ("time", "vco_frequency")] + IOPLL_CLOCKS,
    "acf": [("bool", "auto_reset"), ("enum", "bandwidth_preset"), ("enum", "compensation_mode"),
            ("enum", "feedback_clock_signal")],
    "call": _iopll_call(),
}

CMU_FPLL_CLOCKS = _clock_params(4)


def _cmu_fpll_call():
    return _clock_call("rbc_get_cmu_fpll_settings",
                       ["reference_clock_frequency", "vco_frequency", "hssi_output_clock_frequency"], 4)


BUILDERS["rbc_get_cmu_fpll_settings"] = {
    "record": "PLL_CALDRIX_CMU_FPLL_SETTINGS",
    "table": "pll_caldrix_cmu_fpll_settings",
    "variable": "legal_settings",
    "namespace": "rbc_cmu_fpll_member_records",
    "params": [("time", "reference_clock_frequency"), ("time", "vco_frequency"),
               ("time", "hssi_output_clock_frequency")] + CMU_FPLL_CLOCKS,
    "acf": [("bool", "auto_reset"), ("enum", "bandwidth_preset"), ("enum", "compensation_mode"),
            ("enum", "feedback_clock_signal")],
    "call": _cmu_fpll_call(),
}

def _counter_call(builder, sources):
    values = ["p->this_cga_enum_cnt_fpll_src", "p->this_cga_time_output_clock_frequency", "p->this_cga_time_phase_shift",
              "p->this_cga_int_duty_cycle"] + ["p->fractional_pll%d_cga_time_output_clock_frequency" % k
                                               for k in range(sources)]
    valid = ["rbc_byte_is_set(p->is_%s_valid)" % v[3:] for v in values]
    return "%s(%s, module, settings)" % (builder, ", ".join(valid + values))


def _counter_params(sources):
    return [("enum", "this_cga_enum_cnt_fpll_src"), ("time", "this_cga_time_output_clock_frequency"),
            ("time", "this_cga_time_phase_shift"), ("int", "this_cga_int_duty_cycle")] + [
        ("time", "fractional_pll%d_cga_time_output_clock_frequency" % k) for k in range(sources)]


# The output counters: the builder (db/rbc/rbc_pll_output_counter) answers -1
# without device settings (the getter answers false at once), 0 when the
# library declines, 1 with the settings; its internal errors name the table's
# module; the members' casts are not checked and the integers are appended.
for _gate, _sources in (("rbc_get_pll_output_counter_settings", 2), ("rbc_get_tornalv_pll_output_counter_settings", 1)):
    BUILDERS[_gate] = {
        "record": "PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS",
        "table": "pll_veltorv_pll_output_counter_settings",
        "variable": "pll_output_counter_settings",
        "namespace": _gate[len("rbc_get_"):] + "_records",
        "params": _counter_params(_sources),
        "acf": [],
        "call": _counter_call(_gate, _sources),
        "module": True, "tristate": True, "checked": False, "appended": ("int",),
        "include": "rbc_pll_output_counter.h",
    }

BUILDERS["rbc_get_pll_lvds_output_settings"] = {
    "record": "PLL_VELTORV_PLL_LVDS_OUTPUT_SETTINGS",
    "table": "pll_veltorv_pll_lvds_output_settings",
    "variable": "pll_lvds_output_settings",
    "namespace": "rbc_lvds_output_member_records",
    "params": [],
    "acf": [],
    "call": "rbc_get_pll_lvds_output_settings(settings)",
}

# The member kinds a getter copies, with the container's element.
KIND_ELEMENTS = {"bool": "bool", "bool2": "bool", "boolparam": "bool", "int": "int", "int4": "int", "int256": "int",
                 "int4097": "int", "phase6": "BIG_TIME", "u64": "unsigned int"}
C_KINDS = {"bool": "bool", "int": "int32_t", "enum": "int32_t", "time": "BIG_TIME"}
MIMIC_ELEMENT = "CDB_PLL_MIMIC_FBCLK_ENUM"
# The generated header of the builders' records.
RECORDS_HEADER = "rbc_pll_member_records_auto.h"


def is_member_table(name):
    return bool(TABLE_RE.match(name))


def module_of(path):
    return "db/rbc/" + os.path.basename(path)[:-len(".tsv")]


class MemberBehaviour:
    """One body: a member copied from a builder's record, answered by the flow."""

    def __init__(self, path, line, names, shape, element, member, kind, flows, negated, builder):
        self.path, self.line, self.names = path, line, names
        self.shape, self.element, self.member, self.kind = shape, element, member, kind
        self.flows, self.negated, self.builder = flows, negated, builder
        self.record_size = 0
        self.only = None  # (flows, negated): false at once in the other flows
        self.module = module_of(path)
        self.bar_letters = []

    def key(self):
        # A body without internal error is the same in every module.
        builder = BUILDERS[self.builder]
        errors = builder.get("module") or (self.kind in KIND_ELEMENTS and builder.get("checked", True))
        module = self.module if errors else None
        return ("pll member", self.shape, self.element, self.member, self.flows, self.negated, self.only,
                self.builder, module)

    @property
    def namespace(self):
        return self.names[0] + "_rule"


_record_cache = {}


def record_kinds(records_dir, table_error):
    """member -> kind of every clockcalc record, by record table name."""
    key = os.path.abspath(records_dir)
    if key not in _record_cache:
        # The member tables are read by clockcalc's own generator, so that the
        # kinds here are the ones the records are built from.
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "clockcalc"))
        import gen_clockcalc_records as module
        try:
            records = module.load(records_dir)
        except module.TableError as e:
            raise table_error(records_dir, 0, "the clockcalc member tables are refused: %s" % e)
        kinds = {}
        for name, members, total, _ in records:
            table = {"": total}
            for member, ctype, count, _, _, _, enum in members:
                table[member] = enum if enum else _kind_word(ctype, count)
            kinds[name] = table
        _record_cache[key] = kinds
    return _record_cache[key]


def _kind_word(ctype, count):
    return {("PLL_BOOLEAN", 0): "bool", ("PLL_BOOLEAN", 2): "bool2", ("int32_t", 0): "int",
            ("int32_t", 4): "int4", ("int32_t", 256): "int256", ("int32_t", 4097): "int4097",
            ("uint64_t", 0): "u64", ("PLL_PHASE_VALUE_TYPE", 6): "phase6",
            ("PLL_BOOL_PARAMETER_STRUCT", 0): "boolparam"}.get((ctype, count), ctype)


def _flows(text):
    """(flows, negated) of 'flow = n', 'flow in {..}' or 'flow is not n'."""
    m = FLOW_RE.match(text)
    if m.group(1) is not None:
        return (int(m.group(1)),), False
    if m.group(2) is not None:
        return tuple(int(x) for x in m.group(2).split(", ")), False
    return (int(m.group(3)),), True


def parse_row(path, line, cells, records_dir, expand_name, parse_params, table_error):
    names_cell, shape, element, params_cell, decision, flags, gate = cells

    def fail(what):
        raise table_error(path, line, what)

    if shape not in SHAPES:
        fail("unknown shape %r (a PLL member table has shapes %s)" % (shape, ", ".join(SHAPES)))
    if gate not in BUILDERS:
        fail("gate %r is not a settings builder (%s)" % (gate, ", ".join(sorted(BUILDERS))))
    builder = BUILDERS[gate]
    if flags != "-":
        fail("a PLL member getter reads no flag: flags must be '-'")
    halves = params_cell.split(";")
    if len(halves) != 2:
        fail("params: give the dependency record, ';' and the assignment record")
    for half, want, what in ((halves[0], builder["params"], "dependency"), (halves[1], builder["acf"], "assignment")):
        got = [(p.kind, p.name) for p in parse_params(path, line, half.strip())]
        if got != want:
            fail("params: the %s record of %s is %r" % (what, gate, ", ".join("%s %s" % kn for kn in want)))
    parts = decision.split(", ", 1)
    if len(parts) != 2 or not MEMBER_RE.match(parts[0]):
        fail("decision %r: give the member, ',' and the answer by the flow" % decision)
    member, flow_text = parts
    m = ANSWER_RE.match(flow_text)
    if not m:
        fail("decision %r: the answer is 'flow = n', 'flow in {a, b}' or 'flow is not n' (or 'true' or 'false'; "
             "'only <flow>, ' before it answers false at once in the other flows)" % decision)
    only = _flows(m.group(1)) if m.group(1) else None
    flows, negated = _flows(m.group(2)) if m.group(2) not in ("true", "false") else (m.group(2) == "true", None)
    kinds = record_kinds(records_dir, table_error)[builder["table"]]
    if member not in kinds or not member:
        fail("decision %r: %s has no member %s" % (decision, builder["record"], member))
    kind = kinds[member]
    want = KIND_ELEMENTS.get(kind, kind if kind.startswith("CDB_") else None)
    if want is None:
        fail("member %s is of kind %s, which a getter does not copy" % (member, kind))
    if shape == "mimic" and kind != MIMIC_ELEMENT:
        fail("a mimic getter lists a %s member, not %s" % (MIMIC_ELEMENT, kind))
    if element != want:
        fail("element %r: member %s of kind %s fills %s" % (element, member, kind, want))
    names = []
    for text in names_cell.split(", "):
        for n in expand_name(path, line, text.strip()):
            if not n.startswith("rbc_get_"):
                fail("getter name %r does not begin with rbc_get_" % n)
            names.append(n)
    b = MemberBehaviour(path, line, names, shape, element, member, kind, flows, negated, gate)
    b.only = only
    b.record_size = kinds[""]
    return b


# ---- output ------------------------------------------------------------------

def _struct(name, fields, pairs):
    out = ["struct %s {\n" % name]
    if pairs:
        for kind, n in fields:
            out.append("    %s %s;\n    bool is_%s_valid;\n" % (C_KINDS[kind], n, n))
    else:
        for kind, n in fields:
            out.append("    %s %s;\n" % (C_KINDS[kind], n))
        for kind, n in fields:
            out.append("    bool is_%s_valid;\n" % n)
    out.append("};\n")
    return "".join(out)


def owns(b):
    return isinstance(b, MemberBehaviour)


def signature(b, name):
    ns = BUILDERS[b.builder]["namespace"]
    return ("bool %s(RBCGEN_FLOW_TYPE_ENUM flow, const %s::RBC_PARAM_VALUES* param_values, "
            "const %s::RBC_ACF_VALUES* acf_values, const void* connect_states, const RBC_RULE_FLAGS* flags, "
            "void* unused, %s::LEGAL_VALUES* legal_values)" % (name, ns, ns, b.namespace))


def records_header_text():
    """The records of every settings builder, in one header that each table's
    header of member getters includes."""
    out = ["// Generated by tools/rbc/gen_rbc_getters.py; do not edit.\n#pragma once\n\n"
           "#include \"rbc_getter_types.h\"\n\n// The records of the PLL settings builders.\n"]
    for gate in sorted(BUILDERS):
        builder = BUILDERS[gate]
        out.append("namespace %s {\n" % builder["namespace"])
        out.append(_struct("RBC_PARAM_VALUES", builder["params"], False))
        out.append(_struct("RBC_ACF_VALUES", builder["acf"], True))
        out.append("}  // namespace %s\n" % builder["namespace"])
    return "".join(out)


def header_text(behaviours):
    if not behaviours:
        return ""
    out = ["#include \"%s\"\n\n" % RECORDS_HEADER,
           "// The PLL member getters; the enumerations are clockcalc's (defined\n"
           "// with its records).\n"]
    for e in sorted({b.element for b in behaviours if b.element.startswith("CDB_")}):
        out.append("enum %s : int32_t;\n" % e)
    out.append("\n")
    for b in behaviours:
        out.append("// PLL %s getter, %s:%d\nnamespace %s {\nusing LEGAL_VALUES = RBC_LEGAL_VALUES<%s>;\n}\n"
                   % (b.shape, os.path.basename(b.path), b.line, b.namespace, b.element))
        for n in b.names:
            out.append("extern \"C\" VX_EXPORT %s;\n" % signature(b, n))
        out.append("\n")
    return "".join(out)


def _flow_expr(flows, negated):
    e = " || ".join("flow == %d" % f for f in flows)
    return "!(%s)" % e if negated else e


def _answer(b):
    if b.negated is None:
        return "true" if b.flows else "false"
    return _flow_expr(b.flows, b.negated)


def body_text(b):
    builder = BUILDERS[b.builder]
    v = builder["variable"]
    out = ["static bool member_body(RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* param_values, "
           "const RBC_ACF_VALUES* acf_values, LEGAL_VALUES* legal_values) {\n"]
    if b.only:
        out.append("    if (!(%s)) return false;\n" % _flow_expr(*b.only))
    answer = _answer(b)
    if answer in ("true", "false") and not b.only:
        out.append("    (void)flow;\n")
    out.append("    const bool answer = %s;\n" % answer)
    if b.record_size > STACK_LIMIT:
        out.append("    %s& %s = scratch_record();\n" % (builder["record"], v))
    else:
        out.append("    %s %s = {};\n" % (builder["record"], v))
    source = "\"%s\"" % b.module
    args = "param_values, acf_values, %s&%s" % (source + ", " if builder.get("module") else "", v)
    if builder.get("tristate"):
        out.append("    const int built = build(%s);\n    if (built < 0) return false;\n"
                   "    if (built == 0) return answer;\n" % args)
    else:
        out.append("    if (!build(%s)) return answer;\n" % args)
    if not builder.get("checked", True):
        # The member's cast answers nothing the getter reads.
        if b.kind in builder.get("appended", ()) or b.kind not in KIND_ELEMENTS:
            out.append("    legal_values->push_back(%s.%s);\n" % (v, b.member))
        else:
            out.append("    RBC_CAST_UTILITY::cast(%s.%s, legal_values);\n" % (v, b.member))
    elif b.shape == "mimic":
        out.append("    rbc_append_mimic_fbclk_order(%s.%s, legal_values);\n" % (v, b.member))
    elif b.kind == "u64":
        out.append("    if (!(%s.%s <= UINT_MAX))\n"
                   "        RBC_INTERNAL_ERROR(\"%s.%s <= UINT_MAX\", %s);\n" % (v, b.member, v, b.member, source))
        out.append("    if (!RBC_CAST_UTILITY::cast(static_cast<UINT>(%s.%s), legal_values))\n"
                   "        RBC_INTERNAL_ERROR(\"RBC_CAST_UTILITY::cast(static_cast<UINT>(%s.%s), legal_values)\", %s);\n"
                   % (v, b.member, v, b.member, source))
    elif b.kind in KIND_ELEMENTS:
        out.append("    if (!RBC_CAST_UTILITY::cast(%s.%s, legal_values))\n"
                   "        RBC_INTERNAL_ERROR(\"RBC_CAST_UTILITY::cast(%s.%s, legal_values)\", %s);\n"
                   % (v, b.member, v, b.member, source))
    else:
        out.append("    legal_values->push_back(%s.%s);\n" % (v, b.member))
    out.append("    return answer;\n}\n")
    return "".join(out)


def source_text(behaviours):
    if not behaviours:
        return ""
    out = ["// The PLL member getters.\n#include <climits>\n#include <cstring>\n#include <memory>\n\n#include \"rbc_fractional_pll.h\"\n#include \"rbc_pll_util.h\"\n"
           "#include \"rbc_report.h\"\n"]
    for include in sorted({BUILDERS[b.builder]["include"] for b in behaviours if "include" in BUILDERS[b.builder]}):
        out.append("#include \"%s\"\n" % include)
    out.append("\nusing UINT = unsigned int;\n\n")
    for gate in sorted({b.builder for b in behaviours}):
        builder = BUILDERS[gate]
        out.append("namespace %s {\n" % builder["namespace"])
        out.append("// The builder's inputs, each passed with its valid byte.\n"
                   "static %s build(const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES* a, %s%s* settings) {\n"
                   "    (void)p, (void)a;\n    return %s;\n}\n"
                   % ("int" if builder.get("tristate") else "bool",
                      "const char* module, " if builder.get("module") else "", builder["record"], builder["call"]))
        if any(b.builder == gate and b.record_size > STACK_LIMIT for b in behaviours):
            out.append("// The record is too large for a stack: one per thread, zeroed at every call.\n"
                       "static %s& scratch_record() {\n"
                       "    static thread_local std::unique_ptr<%s> record(new %s());\n"
                       "    std::memset(static_cast<void*>(record.get()), 0, sizeof(%s));\n"
                       "    return *record;\n}\n" % ((builder["record"],) * 4))
        out.append("}  // namespace %s\n\n" % builder["namespace"])
    for b in behaviours:
        ns = BUILDERS[b.builder]["namespace"]
        out.append("namespace %s {\nusing namespace %s;\n%s}  // namespace %s\n"
                   % (b.namespace, ns, body_text(b), b.namespace))
        for n in b.names:
            out.append("%s {\n    (void)connect_states;\n    (void)flags;\n    (void)unused;\n"
                       "    return %s::member_body(flow, param_values, acf_values, legal_values);\n}\n"
                       % (signature(b, n), b.namespace))
        out.append("\n")
    return "".join(out)
