"""The class shape of the rule tables: getters that decide on the protocol-hint
class of a record whose members are named by byte position.

A row of shape `class` (h/data/rbc/README.md):

  element   bool, int, unsigned, range (pairs of int), pattern (strings of 0
            and 1) or an enumeration _ENUM
  params    the record's members by byte position, values first, then one
            valid byte per value in the same order: "w0, b4, ok5, ok6"
            (w a 32-bit member, b a one-byte bool, ok a valid byte), or - for
            a rule that reads none; value K in record order is dK
  decision  cases as in shape 4, each giving its answer: "[0], true",
            "[], true" (nothing, true) or "false" (nothing, false); the
            condition "class dK in {...}" (or "class dK = n") asks the
            protocol-hint class of dK; items are numbers, false/true,
            ranges "(lower, upper)", quoted bit patterns "0101" or dK
  flags     "first 0 1" (nothing appended when one is set), "last 0 1"
            (false after the appends whatever the case) or "none"
  gate      -

The generator (gen_rbc_getters.py) hands its own names in as `gen`, so that
the errors, the tokenizer and the decision parser are the same ones.
"""

import os
import re

SHAPE = "class"
HINT_CLASSES = (0, 1, 7, 8, 9, 10, 20, 21)
ELEMENTS = {"bool": "bool", "int": "int32_t", "unsigned": "uint32_t", "range": "std::pair<int32_t, int32_t>",
            "pattern": "std::string"}
PATTERN_RE = re.compile(r'"([^"]*)"')
FLAG_ORDERS = {"none": ("none", ()), "first 0 1": ("first", (0, 1)), "last 0 1": ("last", (0, 1))}
MEMBER_RE = re.compile(r"(w|b|ok)(\d+)")
MEMBER_SIZE = {"w": 4, "b": 1}


class Member:
    def __init__(self, kind, offset):
        self.kind, self.offset = kind, offset

    @property
    def name(self):
        return "%s%d" % (self.kind, self.offset)


class ClassBehaviour:
    """One body of the class shape, with every name it answers under."""

    def __init__(self, gen, path, line, names, element, values, valids, cases, flags_order, flags):
        self.gen = gen
        self.path, self.line, self.names = path, line, names
        self.shape, self.element = SHAPE, element
        self.values, self.valids = values, valids
        self.cases, self.flags_order, self.flags = cases, flags_order, flags
        self.bar_letters = []

    def key(self):
        return (SHAPE, self.element, tuple(m.name for m in self.values + self.valids), repr(self.cases),
                self.flags_order)

    @property
    def namespace(self):
        return self.names[0] + "_rule"

    # ---- output ----

    def element_type(self):
        return ELEMENTS.get(self.element, self.element)

    def header(self):
        ns = self.namespace
        out = ["#include <cstddef>\n#include <string>\n#include \"rbc_hint_class.h\"\n",
               "// protocol-hint class rule, %s:%d\nnamespace %s {\nstruct RBC_PARAM_VALUES {\n"
               % (os.path.basename(self.path), self.line, ns)]
        for m in self.values + self.valids:
            out.append("    %s %s;\n" % ("int32_t" if m.kind == "w" else "bool", m.name))
        out.append("};\n")
        for m in self.values + self.valids:
            out.append("static_assert(offsetof(RBC_PARAM_VALUES, %s) == %d, \"%s sits at byte %d\");\n"
                       % (m.name, m.offset, m.name, m.offset))
        out.append("struct RBC_ACF_VALUES {};\nstruct RBC_CONNECT_STATES {};\n")
        out.append("using LEGAL_VALUES = RBC_LEGAL_VALUES<%s>;\n}  // namespace %s\n" % (self.element_type(), ns))
        for n in self.names:
            out.append("extern \"C\" VX_EXPORT %s;\n" % self.gen.signature(self, n))
        out.append("\n")
        return "".join(out)

    def value_expr(self, k):
        m = self.values[k]
        if m.kind == "b":
            return "static_cast<int32_t>(rbc_byte_is_set(param_values->%s))" % m.name
        return "param_values->%s" % m.name

    def cond_expr(self, cond):
        if cond[0] in ("and", "or"):
            op = " && " if cond[0] == "and" else " || "
            return "(" + op.join(self.cond_expr(c) for c in cond[1]) + ")"
        if cond[0] == "valid":
            e = "rbc_byte_is_set(param_values->%s)" % self.valids[cond[1]].name
            return "!" + e if cond[2] else e
        kind, k, values, negated = cond
        if kind == "class":
            e = " || ".join("hint_class_is(%d)" % x for x in values)
        else:
            v = self.value_expr(k)
            e = " || ".join("%s == %d" % (v, x) for x in values)
        e = "(%s)" % e if len(values) > 1 else e
        return "!(%s)" % e if negated else e

    def item_expr(self, item):
        if item[0] == "bool":
            return "true" if item[1] else "false"
        if item[0] == "range":
            return "LEGAL_VALUES::value_type(%d, %d)" % (item[1], item[2])
        if item[0] == "pattern":
            return "std::string(\"%s\")" % item[1]
        if item[0] == "dep":
            v = self.value_expr(item[1])
            if self.element == "bool":
                return "(%s != 0)" % v
            return "static_cast<%s>(%s)" % (self.element_type(), v)
        if self.element == "unsigned":
            return "%du" % item[1]
        if self.element == "int":
            return "%d" % item[1]
        return "static_cast<%s>(%d)" % (self.element, item[1])

    def outcome(self, items, answer, indent):
        if isinstance(items, self.gen.Nested):
            return self.decision(items.cases, indent)
        lines = []
        if items:
            if len(items) == 1:
                lines.append("%srbc_append(legal_values, %s);\n" % (indent, self.item_expr(items[0])))
            else:
                constant = all(i[0] != "dep" for i in items)
                lines.append("%s%sconst LEGAL_VALUES::value_type k_values[] = {%s};\n"
                             % (indent, "static " if constant else "", ", ".join(self.item_expr(i) for i in items)))
                lines.append("%slegal_values->insert(legal_values->end(), k_values, k_values + %d);\n"
                             % (indent, len(items)))
        if self.flags_order == "last" and answer:
            lines.append("%sreturn !(%s);\n" % (indent, self.gen.flags_expr(self.flags)))
        else:
            lines.append("%sreturn %s;\n" % (indent, "true" if answer else "false"))
        return lines

    def decision(self, cases, indent):
        if len(cases) == 1:
            return self.outcome(*cases[0][1], indent)
        lines = []
        for n, (cond, (items, answer)) in enumerate(cases):
            if cond == "otherwise":
                lines.append("%s} else {\n" % indent)
            else:
                lines.append("%s%sif (%s) {\n" % (indent, "" if n == 0 else "} else ", self.cond_expr(cond)))
            lines.extend(self.outcome(items, answer, indent + "    "))
        lines.append("%s}\n" % indent)
        return lines

    def source(self):
        ns = self.namespace
        every = list(self.gen.walk_cases(self.cases))
        class_member = next((c[1] for cond, _, _ in every for c in self.gen.conditions_of(cond)
                             if c[0] == "class"), None)
        # Not flattened: the appends keep the vector's growth path out of
        # line, so the common call saves no registers it does not use.
        out = ["namespace %s {\n" % ns,
               "static bool body(const RBC_PARAM_VALUES* param_values, "
               "const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {\n"]
        if not self.flags:
            out.append("    (void)flags;\n")
        if not any(items for _, items, _ in every if not isinstance(items, self.gen.Nested)):
            out.append("    (void)legal_values;\n")
        if self.flags_order == "first":
            out.append("    if (%s) return false;\n" % self.gen.flags_expr(self.flags))
        if class_member is not None:
            # The class is computed in place, and only where a case asks it:
            # a hint that is not valid may hold anything, and hints 2 to 5
            # end in the classification's internal errors.
            out.append("    const auto hint_class_is = [param_values](int32_t klass) {\n"
                       "        return rbc_protocol_hint_class_is(%s, klass);\n    };\n"
                       % self.value_expr(class_member))
        cases = self.decision(self.cases, "    ")
        if class_member is None and not any("param_values" in line for line in cases):
            # Rules whose cases test only flags leave the record unread.
            out.append("    (void)param_values;\n")
        out.extend(cases)
        out.append("}\n}  // namespace %s\n" % ns)
        for n in self.names:
            out.append("%s {\n    return %s::body(param_values, flags, legal_values);\n}\n"
                       % (self.gen.signature(self, n, unread_named=False), ns))
        out.append("\n")
        return "".join(out)


def parse_members(gen, path, line, text):
    """The record's value members and valid bytes, checked against the
    natural layout: each value at the next byte of its alignment, the valid
    bytes directly after the last value, one per value."""
    def fail(what):
        raise gen.TableError(path, line, "params %r: %s" % (text, what))

    if text == "-":
        return [], []  # a rule that reads no value
    members = []
    for part in (p.strip() for p in text.split(",")):
        m = MEMBER_RE.fullmatch(part)
        if not m:
            fail("%r is not a member by byte position (w0, b4, ok5)" % part)
        members.append(Member(m.group(1), int(m.group(2))))
    values = [m for m in members if m.kind != "ok"]
    valids = [m for m in members if m.kind == "ok"]
    if not values or members[:len(values)] != values:
        fail("the values come first, then their valid bytes")
    if len(valids) != len(values):
        fail("%d values need %d valid bytes, %d given" % (len(values), len(values), len(valids)))
    offset = 0
    for m in values:
        size = MEMBER_SIZE[m.kind]
        offset = (offset + size - 1) // size * size
        if m.offset != offset:
            fail("%s: the %s member after the previous one sits at byte %d" % (m.name, m.kind, offset))
        offset += size
    for m in valids:
        if m.offset != offset:
            fail("%s: the next valid byte sits at byte %d" % (m.name, offset))
        offset += 1
    return values, valids


def parser_class(gen):
    class ClassDecisionParser(gen.DecisionParser):
        """The decision parser with the class condition and the list items
        of the class shape."""

        def __init__(self, path, line, text):
            super().__init__(path, line, PATTERN_RE.sub("0", text))
            # Quoted bit patterns: each one a token of its own.
            patterns = iter(PATTERN_RE.findall(text))
            spans = [m.span() for m in PATTERN_RE.finditer(text)]
            if spans:
                tokens, at = [], 0
                for begin, end in spans:
                    tokens.extend(gen.tokenize(path, line, text[at:begin]))
                    tokens.append(("pattern", next(patterns)))
                    at = end
                tokens.extend(gen.tokenize(path, line, text[at:]))
                self.tokens = tokens

        def item_list(self):
            self.expect("sym", "[")
            items = []
            if self.is_sym("]"):
                self.take()
                return items
            while True:
                t = self.take()
                if t[0] == "int":
                    items.append(("value", t[1]))
                elif t == ("word", "false") or t == ("word", "true"):
                    items.append(("bool", t[1] == "true"))
                elif t == ("sym", "("):
                    low = self.expect("int")
                    self.expect("sym", ",")
                    high = self.expect("int")
                    self.expect("sym", ")")
                    items.append(("range", low, high))
                elif t[0] == "word" and re.fullmatch(r"d\d+", t[1]):
                    items.append(("dep", int(t[1][1:])))
                elif t[0] == "pattern":
                    if not re.fullmatch(r"[01]+", t[1]):
                        self.fail("bit pattern %r: write the characters 0 and 1" % t[1])
                    items.append(("pattern", t[1]))
                else:
                    self.fail("bad list item %r" % (t[1],))
                if self.is_sym("]"):
                    self.take()
                    return items
                self.expect("sym", ",")

        def atom(self):
            if not self.is_word("class"):
                return super().atom()
            self.take()
            k = self.dependency()
            negated = False
            if self.is_sym("="):
                self.take()
                values = [self.expect("int")]
            else:
                if self.is_word("not"):
                    self.take()
                    negated = True
                self.expect("word", "in")
                values = self.int_set()
            for v in values:
                if v not in HINT_CLASSES:
                    self.fail("%d is no protocol-hint class (%s)" % (v, ", ".join(map(str, HINT_CLASSES))))
            return ("class", k, values, negated)

    return ClassDecisionParser


def check_cases(gen, path, line, element, values, cases, text):
    def fail(what):
        raise gen.TableError(path, line, "decision %r: %s" % (text, what))

    def check_order(level):
        for n, (cond, (items, _)) in enumerate(level):
            last = n == len(level) - 1
            if cond is None and len(level) > 1:
                fail("every case but a lone outcome needs a condition")
            if cond == "otherwise" and not last:
                fail("'otherwise' must be the last case")
            if last and cond not in (None, "otherwise"):
                fail("the last case must be 'otherwise'")
            if isinstance(items, gen.Nested):
                check_order(items.cases)

    check_order(cases)
    class_members = set()
    for cond, items, answer in gen.walk_cases(cases):
        for c in gen.conditions_of(cond):
            if c[0] == "flow":
                fail("a class rule never reads the flow")
            k = c[1]
            if k >= len(values):
                fail("d%d is not a value of this record (%d given)" % (k, len(values)))
            if c[0] == "class":
                if values[k].kind != "w":
                    fail("the class of d%d: a protocol hint is a 32-bit member" % k)
                class_members.add(k)
        if isinstance(items, gen.Nested):
            continue
        if not isinstance(answer, bool):
            fail("every case gives its answer: '[...], true', '[], true' or 'false'")
        if items is None and answer:
            fail("write a case that appends nothing and answers true as '[], true'")
        for item in items or []:
            kind = item[0]
            if kind == "dep":
                if item[1] >= len(values):
                    fail("d%d is not a value of this record (%d given)" % (item[1], len(values)))
                continue
            want = {"bool": "bool", "range": "range", "pattern": "pattern"}.get(element, "value")
            if kind != want:
                fail("a %s list holds %s" % (element, {"bool": "false and true", "range": "ranges (lower, upper)",
                                                       "pattern": "quoted bit patterns",
                                                       "value": "numbers"}[want]))
            if kind == "value":
                low, high = (0, 2 ** 32) if element == "unsigned" else (-2 ** 31, 2 ** 31)
                if not low <= item[1] < high:
                    fail("%d does not fit in a %s element" % (item[1], element))
            if kind == "range":
                for v in item[1:]:
                    if not -2 ** 31 <= v < 2 ** 31:
                        fail("%d does not fit in 32 bits" % v)
                if item[1] > item[2]:
                    fail("range (%d, %d): the lower bound is above the upper" % (item[1], item[2]))
    if len(class_members) > 1:
        fail("the class is asked of one protocol hint per rule")


class GeneratorNames:
    """The generator's names (its globals), as attributes."""

    def __init__(self, names):
        self.__dict__ = names


def parse_row(gen_globals, path, line, cells, names):
    """The behaviour of one class row, whose names the generator has expanded."""
    gen = GeneratorNames(gen_globals)
    _, _, element, params_cell, decision, flags_cell, gate = cells
    if element not in ELEMENTS and not gen.ENUM_RE.match(element):
        raise gen.TableError(path, line, "element %r: give bool, int, unsigned, range, pattern or an enumeration _ENUM"
                             % element)
    values, valids = parse_members(gen, path, line, params_cell)
    cases = parser_class(gen)(path, line, decision).parse()
    check_cases(gen, path, line, element, values, cases, decision)
    if flags_cell not in FLAG_ORDERS:
        raise gen.TableError(path, line, "flags %r: give 'first 0 1', 'last 0 1' or none" % flags_cell)
    flags_order, flags = FLAG_ORDERS[flags_cell]
    if gate != "-":
        raise gen.TableError(path, line, "a class rule has no gate; gate must be '-'")
    return ClassBehaviour(gen, path, line, names, element, values, valids, cases, flags_order, flags)
