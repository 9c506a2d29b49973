#!/usr/bin/env python3
"""Generates the legal-value getters of legalrules from the rule tables.

Reads a directory of tables (h/data/rbc/README.md describes them):

  *.tsv                  rule tables, one row per behaviour
  rbc_exports.tsv        the hand-written exports, with the source that defines each
  rbc_utility_names.tsv  other names under which rule descriptions know a utility
  rbc_table_counts.tsv   the rows and names each rule table must hold

checks them, and writes into the output directory:

  <table>_auto.h         per table (rbc_x.tsv: rbc_x_auto.h): per behaviour a
                         namespace with its records and result container, and
                         the declaration of every getter
  <table>_auto.cpp       per table: one body per behaviour, one exported
                         wrapper per name (a table without getters, or a
                         getter its source defines: none)
  rbc_getters_auto.h     includes the header of every table
  rbc_pll_member_records_auto.h  the records of the PLL settings builders
  <library>_exports_auto.map  the linker version script: every registered
                         name exported, nothing else

Any fault stops the generator with "rule table error: <file>:<line>: <what>"
and leaves the output directory as it was.

Usage: gen_rbc_getters.py --tables DIR --out DIR --library NAME
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
import genlib  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rbc_data_tables  # noqa: E402
import rbc_pll_member_shapes  # noqa: E402
import rbc_class_shape  # noqa: E402

RULE_HEADER = ["names", "shape", "element", "params", "decision", "flags", "gate"]
EXPORTS_FILE = "rbc_exports.tsv"
EXPORTS_HEADER = ["name", "source"]
NAMES_FILE = "rbc_utility_names.tsv"
NAMES_HEADER = ["name", "other_name"]
COUNTS_FILE = "rbc_table_counts.tsv"
COUNTS_HEADER = ["table", "rows", "names"]
SPECIAL_FILES = (EXPORTS_FILE, NAMES_FILE, COUNTS_FILE)
# The records of hand-written getters, by member (optional: a directory
# without hand-written getters has none). Tests and fuzz targets build each
# record from it.
HAND_RECORDS_FILE = "rbc_hand_records.tsv"
HAND_RECORDS_HEADER = ["name", "element", "form", "record"]
HAND_ELEMENTS = ("codes", "unsigned", "bools", "time_ranges", "int_ranges", "patterns")
# Includes the header of every table.
UMBRELLA_HEADER = "rbc_getters_auto.h"
# The clockcalc member tables of the PLL member getters (--records).
RECORDS_DIR = [rbc_pll_member_shapes.DEFAULT_RECORDS]

IDENT_RE = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
ENUM_RE = re.compile(r"^[A-Z][A-Z0-9_]*_ENUM$")
PORT_ELEMENTS = ("ATOM_PORT_SRC", "ATOM_PORT_DEST")
# The endpoint that connect kinds 0, 1 and 3 name, by element.
F_PORT_TYPE = {"ATOM_PORT_SRC": 9983, "ATOM_PORT_DEST": 9224}
F_ATOM_TYPE = 720
F_KINDS = {"F0": 0, "F1": 1, "F3": 3}
PARAM_KINDS = {"bool": "bool", "int": "int32_t", "enum": "int32_t",
               "bool_vector": "VTL_BOOL_VECTOR", "time": "BIG_TIME"}
COMPARABLE_KINDS = ("bool", "int", "enum")
FLAG_SETS = {"none": (), "0": (0,), "0 1": (0, 1), "0 1 2": (0, 1, 2)}
MAX_EXPANSION = 1000  # names one expansion may stand for
SHAPES = {1: "plain rule", 2: "gated rule", 3: "port getter without dependencies",
          4: "port getter with dependencies", 5: "check", 6: "rule answering false",
          7: "fixed list", 8: "hand-written getter"}
# Container elements other than the enumerations and the port records.
ELEMENT_KINDS = {"int": "int32_t", "unsigned": "uint32_t", "bool": "bool", "time": "BIG_TIME",
                 "time_range": "std::pair<BIG_TIME, BIG_TIME>", "int_range": "std::pair<int32_t, int32_t>",
                 "unsigned_range": "std::pair<uint32_t, uint32_t>"}
# The elements a list of numbers can fill.
NUMBER_ELEMENT_KINDS = ("int", "unsigned", "bool")
# The flow gate that the fixed lists AND into their answer.
FLOW_GATE = "rbc_flow_is_supported"  # inline, from rbc_getter_types.h
SOURCE_RE = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_/.-]*\.cpp$")


class TableError(Exception):
    def __init__(self, path, line, what):
        super().__init__("rule table error: %s:%d: %s" % (os.path.basename(path), line, what))


def read_table(path, header):
    try:
        return list(genlib.read_tsv(path, header=header, columns=len(header), newline="",
                                    carriage_return="file"))
    except OSError as e:
        raise TableError(path, 0, "cannot read: %s" % e.strerror)
    except genlib.TsvError as e:
        if e.kind == "cr":
            raise TableError(path, 0, "carriage return found; tables use LF line ends")
        if e.kind == "empty":
            raise TableError(path, 1, "empty file, expected the header line")
        if e.kind == "header":
            raise TableError(path, 1, "header %r, expected %r" % ("\t".join(e.got), "\t".join(header)))
        raise TableError(path, e.line, "%d cells, expected %d" % (e.got, e.expected))


# ---- names -------------------------------------------------------------------

# A stem set in a name: "{a b c}" stands for one name per word, in order
# (agg_{decctl decdata}ch2_s is agg_decctlch2_s, agg_decdatach2_s); several
# sets stand for every combination, the first set outermost.
STEM_SET_RE = re.compile(r"\{([^{}]*)\}")


def expand_name(path, line, text):
    """The names of one name of a cell: stem sets "{a b}" first, then x0..8
    stands for x0 to x8, and a suffix may follow the range (x0..7_s is x0_s
    to x7_s)."""
    if "{" in text or "}" in text:
        return expand_stem_sets(path, line, text)
    if text.count("..") == 0:
        names = [text]
    else:
        m = re.fullmatch(r"([A-Za-z0-9_]*?[A-Za-z_])(\d+)\.\.(\d+)([A-Za-z0-9_]*)", text)
        if text.count("..") != 1 or not m:
            raise TableError(path, line, "bad name expansion %r: write stem, first..last, suffix" % text)
        low, high = int(m.group(2)), int(m.group(3))
        if low > high:
            raise TableError(path, line, "bad name expansion %r: %d is above %d" % (text, low, high))
        if high - low >= MAX_EXPANSION:
            raise TableError(path, line, "bad name expansion %r: more than %d names" % (text, MAX_EXPANSION))
        names = ["%s%d%s" % (m.group(1), i, m.group(4)) for i in range(low, high + 1)]
    for n in names:
        if not IDENT_RE.match(n):
            raise TableError(path, line, "export name %r is not an identifier" % n)
    return names


def expand_stem_sets(path, line, text):
    rest = STEM_SET_RE.sub("", text)
    if "{" in rest or "}" in rest:
        raise TableError(path, line, "bad stem set in %r: write {stem stem ...}" % text)
    texts = [""]
    at = 0
    for m in STEM_SET_RE.finditer(text):
        stems = m.group(1).split()
        if not stems or len(set(stems)) != len(stems) or not all(re.fullmatch(r"[A-Za-z0-9_]+", w) for w in stems):
            raise TableError(path, line, "bad stem set {%s} in %r: give stems, each once, separated by spaces"
                             % (m.group(1), text))
        texts = [t + text[at:m.start()] + w for t in texts for w in stems]
        if len(texts) > MAX_EXPANSION:
            raise TableError(path, line, "bad stem set in %r: more than %d names" % (text, MAX_EXPANSION))
        at = m.end()
    names = []
    for t in texts:
        names.extend(expand_name(path, line, t + text[at:]))
    if len(names) > MAX_EXPANSION:
        raise TableError(path, line, "bad stem set in %r: more than %d names" % (text, MAX_EXPANSION))
    return names


# A function index: "\u2039k\u203a" stands for k = 0 to 7, "\u2039k=0-4,6,7\u203a" for the listed ones.
FAMILY_RE = re.compile("\u2039k(?:=([^\u203a]*))?\u203a")
FAMILY_INDICES = tuple(range(8))


def family_indices(path, line, text):
    """The function indices of a name or element with a k marker, or None."""
    found = FAMILY_RE.findall(text)
    if not found and "\u2039" not in text and "\u203a" not in text:
        return None
    rest = FAMILY_RE.sub("", text)
    if len(found) != 1 or "\u2039" in rest or "\u203a" in rest:
        raise TableError(path, line, "bad function index in %r: write one \u2039k\u203a or \u2039k=0-4,6\u203a" % text)
    if not found[0]:
        return FAMILY_INDICES
    indices = []
    for part in found[0].split(","):
        m = re.fullmatch(r"(\d)(?:-(\d))?", part)
        if not m or (m.group(2) and int(m.group(2)) <= int(m.group(1))):
            raise TableError(path, line, "bad function index in %r: %r is not k or low-high" % (text, part))
        indices.extend(range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1))
    if len(set(indices)) != len(indices) or any(k not in FAMILY_INDICES for k in indices):
        raise TableError(path, line, "bad function index in %r: indices are 0 to 7, each once" % text)
    return tuple(indices)


def with_index(text, k):
    return FAMILY_RE.sub(str(k), text)


# ---- decisions ---------------------------------------------------------------

TOKEN_RE = re.compile(r"\s*(?:(-?\d+)|([A-Za-z_][A-Za-z0-9_]*)|(\S))")


def tokenize(path, line, text):
    tokens = []
    pos = 0
    while pos < len(text):
        m = TOKEN_RE.match(text, pos)
        if not m or m.end() == pos:
            break
        pos = m.end()
        if m.group(1) is not None:
            tokens.append(("int", int(m.group(1))))
        elif m.group(2) is not None:
            tokens.append(("word", m.group(2)))
        elif m.group(3) is not None:
            if m.group(3) not in "{}[](),:;=/.\u2260":
                raise TableError(path, line, "decision: unexpected character %r" % m.group(3))
            tokens.append(("sym", m.group(3)))
    return tokens


class Nested:
    """The outcome of a case that holds a decision of its own."""

    def __init__(self, cases):
        self.cases = cases

    def __repr__(self):
        return "Nested(%r)" % (self.cases,)


def walk_cases(cases):
    """Every case of a decision, those of nested decisions included."""
    for cond, (items, answer) in cases:
        yield cond, items, answer
        if isinstance(items, Nested):
            yield from walk_cases(items.cases)


class DecisionParser:
    """decision  := case (';' case)*
       case      := cond ':' outcome | 'otherwise' [':'] outcome | outcome
       outcome   := list [',' answer] | answer | '(' decision ')'
       answer    := 'true' | 'false' | cond
       list      := '[' [item (',' item)*] ']'    item := INT | INT '..' INT | INT '/' INT ['/' INT] | F0 | F1 | F3 | dK
       cond      := conj ('or' conj)*             conj := atom ('and' atom)*
       atom      := dK '=' INT | dK ('is' 'not' | '\u2260') INT | dK ['not'] 'in' '{' INT (',' INT)* '}'
                  | dK '=' dK ['in' '{' INT (',' INT)* '}']
                  | ['not'] 'valid' dK | '(' cond ')'
                  | 'flow' ('=' INT | 'is' 'not' INT | ['not'] 'in' '{' INT (',' INT)* '}')

    A nested decision is tried only inside the case that holds it; its last
    case is 'otherwise' as at the top."""

    def __init__(self, path, line, text):
        self.path, self.line, self.text = path, line, text
        self.tokens = tokenize(path, line, text)
        self.i = 0

    def fail(self, what):
        raise TableError(self.path, self.line, "decision %r: %s" % (self.text, what))

    def peek(self, k=0):
        j = self.i + k
        return self.tokens[j] if j < len(self.tokens) else ("end", None)

    def take(self):
        t = self.peek()
        self.i += 1
        return t

    def expect(self, kind, value=None):
        t = self.take()
        if t[0] != kind or (value is not None and t[1] != value):
            self.fail("expected %s, found %s" % (value or kind, t[1] if t[1] is not None else "the end"))
        return t[1]

    def is_word(self, w, k=0):
        return self.peek(k) == ("word", w)

    def is_sym(self, s, k=0):
        return self.peek(k) == ("sym", s)

    def parse(self):
        cases = self.cases()
        if self.is_sym(")"):
            self.fail("')' closes no nested decision or condition")
        if self.peek()[0] != "end":
            self.fail("unexpected %r" % (self.peek()[1],))
        return cases

    def parenthesised(self, inner, what):
        """What `inner` parses between '(' and ')'."""
        self.take()
        result = inner()
        if not self.is_sym(")"):
            self.fail("%s not closed with ')'" % what)
        self.take()
        return result

    def cases(self):
        cases = [self.case()]
        while self.is_sym(";"):
            self.take()
            cases.append(self.case())
        return cases

    def case(self):
        if self.is_word("otherwise"):
            self.take()
            if self.is_sym(":"):
                self.take()
            return ("otherwise", self.outcome())
        if self.is_sym("[") or self.is_word("true") or self.is_word("false"):
            return (None, self.outcome())
        cond = self.disjunction()
        self.expect("sym", ":")
        return (cond, self.outcome())

    def outcome(self):
        items, answer = None, None
        if self.is_sym("("):
            return (Nested(self.parenthesised(self.cases, "nested decision")), None)
        if self.is_sym("["):
            items = self.item_list()
            if self.is_sym(","):
                self.take()
                if self.is_word("true") or self.is_word("false"):
                    answer = self.take()[1] == "true"
                else:
                    answer = self.disjunction()
        elif self.is_word("true") or self.is_word("false"):
            answer = self.take()[1] == "true"
        else:
            self.fail("expected a list of values or an answer")
        return (items, answer)

    def item_list(self):
        self.expect("sym", "[")
        items = []
        if self.is_sym("]"):
            self.take()
            return items
        while True:
            t = self.take()
            if t[0] == "int":
                if self.is_sym("/"):
                    self.take()
                    items.append(self.port_record(t[1]))
                elif self.is_sym(".") and self.is_sym(".", 1):
                    items.extend(self.value_range(t[1]))
                else:
                    items.append(("value", t[1]))
            elif t[0] == "word" and t[1] in F_KINDS:
                items.append(("f", F_KINDS[t[1]]))
            elif t[0] == "word" and re.fullmatch(r"d\d+", t[1]):
                items.append(("dep", int(t[1][1:])))
            else:
                self.fail("bad list item %r" % (t[1],))
            if self.is_sym("]"):
                self.take()
                return items
            self.expect("sym", ",")

    def disjunction(self):
        terms = [self.conjunction()]
        while self.is_word("or"):
            self.take()
            terms.append(self.conjunction())
        return ("or", terms) if len(terms) > 1 else terms[0]

    def conjunction(self):
        terms = [self.atom()]
        while self.is_word("and"):
            self.take()
            terms.append(self.atom())
        return ("and", terms) if len(terms) > 1 else terms[0]

    def dependency(self):
        t = self.take()
        if t[0] != "word" or not re.fullmatch(r"d\d+", t[1]):
            self.fail("expected a dependency value dK, found %r" % (t[1],))
        return int(t[1][1:])

    def int_set(self):
        self.expect("sym", "{")
        values = [self.expect("int")]
        while self.is_sym(","):
            self.take()
            values.append(self.expect("int"))
        self.expect("sym", "}")
        return values

    def atom(self):
        if self.is_sym("("):
            return self.parenthesised(self.disjunction, "condition in parentheses")
        if self.is_word("valid") or (self.is_word("not") and self.is_word("valid", 1)):
            negated = self.is_word("not")
            if negated:
                self.take()
            self.take()
            return ("valid", self.dependency(), negated)
        if self.is_word("flow"):
            return self.flow_atom()
        k = self.dependency()
        if self.is_sym("=") and self.peek(1)[0] == "word" and re.fullmatch(r"d\d+", self.peek(1)[1]):
            return self.equal_values(k)
        if self.is_sym("="):
            self.take()
            return ("in", k, [self.expect("int")], False)
        if self.is_word("is") or self.is_sym("\u2260"):
            if self.take()[1] == "is":
                self.expect("word", "not")
            return ("in", k, [self.expect("int")], True)
        negated = False
        if self.is_word("not"):
            self.take()
            negated = True
        self.expect("word", "in")
        return ("in", k, self.int_set(), negated)

    def flow_atom(self):
        """`flow = n`, `flow is not n`, `flow in {..}`, `flow not in {..}`: the
        flow that asks (first argument of the getter)."""
        self.take()
        if self.is_sym("="):
            self.take()
            return ("flow", [self.expect("int")], False)
        if self.is_word("is") or self.is_sym("\u2260"):
            if self.take()[1] == "is":
                self.expect("word", "not")
            return ("flow", [self.expect("int")], True)
        negated = False
        if self.is_word("not"):
            self.take()
            negated = True
        self.expect("word", "in")
        return ("flow", self.int_set(), negated)

    # ---- equal dependency values and ranges of values ----------------------

    def equal_values(self, a):
        """`dA = dB` (the two values are equal) or `dA = dB in {..}` (equal,
        and the common value one of the set)."""
        self.expect("sym", "=")
        b = self.dependency()
        if b == a:
            self.fail("d%d = d%d compares a value with itself" % (a, b))
        values = None
        if self.is_word("in"):
            self.take()
            values = self.int_set()
        return ("same", a, b, values)

    def port_record(self, atom_type):
        """`a/p` (connect kind 2, any port index) or `a/p/i` (port index i)."""
        port_type = self.expect("int")
        index = -1
        if self.is_sym("/"):
            self.take()
            index = self.expect("int")
            if not -1 <= index < 2 ** 15:
                self.fail("port index %d is not -1 or a 16-bit bit number" % index)
        return ("record", 2, atom_type, port_type, index)

    def value_range(self, low):
        """`a .. b` in a list: every integer from a up to b."""
        self.expect("sym", ".")
        self.expect("sym", ".")
        high = self.expect("int")
        if high < low:
            self.fail("range %d .. %d runs downwards" % (low, high))
        if high - low >= MAX_EXPANSION:
            self.fail("range %d .. %d stands for more than %d values" % (low, high, MAX_EXPANSION))
        return [("value", v) for v in range(low, high + 1)]


def dependencies_of(atom):
    """The dependency values an atom of a condition reads."""
    if atom[0] == "same":
        return [atom[1], atom[2]]
    if atom[0] == "flow":
        return []
    return [atom[1]]


def reads_flow(b):
    """Whether a decision of the behaviour asks the flow."""
    return any(c[0] == "flow" for cond, _, answer in walk_cases(getattr(b, "cases", None) or [])
               for c in list(conditions_of(cond)) + list(conditions_of(answer if isinstance(answer, tuple) else None)))


def conditions_of(cond):
    if cond is None or cond == "otherwise":
        return
    if cond[0] in ("and", "or"):
        for c in cond[1]:
            yield from conditions_of(c)
    else:
        yield cond


# ---- rows --------------------------------------------------------------------

class Param:
    def __init__(self, kind, name, size=0):
        self.kind, self.name, self.size = kind, name, size

    @property
    def valid_name(self):
        return "is_%s_valid" % self.name


class Behaviour:
    def __init__(self, path, line, names, shape, element, params, cases, flags, flags_order, gate):
        self.path, self.line = path, line
        self.names = names
        self.shape, self.element, self.params = shape, element, params
        # flags_order: 'after' the appends, 'first' (nothing appended when one
        # is set), or 'folded' into the answer of each case that appends.
        self.cases, self.flags, self.flags_order, self.gate = cases, flags, flags_order, gate
        self.bar_letters = []  # "bar cell X": the BAR matrix cells whose names it takes
        # A hand-written getter: its assignment values, connection states and source.
        self.acf_count, self.connect_count, self.source = 0, 0, None
        # 'define SOURCE': the source defines the exported getter itself.
        self.defines_getter = False
        # A hand-written getter's record by byte position: (kind, byte) pairs.
        self.members = None
        # A gated rule's debug line: the format, written with "true" or "false".
        self.debug_format = None

    def key(self):
        if self.shape == 8:  # every hand-written row is a body of its own
            return (self.shape, self.path, self.line)
        return (self.shape, self.element, tuple((p.kind, p.name) for p in self.params),
                repr(self.cases), self.flags, self.flags_order, self.gate, self.debug_format)

    @property
    def element_type(self):
        return ELEMENT_KINDS.get(self.element, self.element)

    @property
    def namespace(self):
        return self.names[0] + "_rule"


def parse_params(path, line, text, allow_pad=False):
    if text == "-":
        return []
    params = []
    k = -1
    for part in (p.strip() for p in text.split(",")):
        words = part.split()
        if allow_pad and words and words[0] == "pad":
            # Value bytes the getter does not read: no name, no valid byte.
            if len(words) != 2 or not re.fullmatch(r"[1-9]\d{0,2}", words[1]):
                raise TableError(path, line, "params: %r is not 'pad N' with N from 1 to 999" % part)
            params.append(Param("pad", "pad%d" % len(params), int(words[1])))
            continue
        k += 1
        if not words or len(words) > 2 or words[0] not in PARAM_KINDS:
            raise TableError(path, line, "params: %r is not 'kind [name]' with kind one of %s"
                             % (part, ", ".join(PARAM_KINDS)))
        name = words[1] if len(words) == 2 else "d%d" % k
        if not IDENT_RE.match(name):
            raise TableError(path, line, "params: %r is not an identifier" % name)
        if any(p.name == name for p in params):
            raise TableError(path, line, "params: %s is named twice" % name)
        params.append(Param(words[0], name))
    return params


def check_cases(path, line, shape, element, params, cases, text):
    def fail(what):
        raise TableError(path, line, "decision %r: %s" % (text, what))

    if shape == 3 and (len(cases) != 1 or cases[0][0] is not None):
        fail("a port getter without dependencies appends one list for every input")

    def check_order(level):
        for n, (cond, (items, _)) in enumerate(level):
            last = n == len(level) - 1
            if cond is None and len(level) > 1:
                fail("every case but a lone list needs a condition")
            if cond == "otherwise" and not last:
                fail("'otherwise' must be the last case")
            if last and cond not in (None, "otherwise"):
                fail("the last case must be 'otherwise'")
            if isinstance(items, Nested):
                if shape not in (1, 2, 6):
                    fail("only a rule nests a decision in a case")
                check_order(items.cases)

    check_order(cases)
    for cond, items, answer in walk_cases(cases):
        answer_conditions = list(conditions_of(answer)) if isinstance(answer, tuple) else []
        if answer_conditions and shape != 4:
            fail("only a port getter with dependencies answers by a condition")
        for c in list(conditions_of(cond)) + answer_conditions:
            for k in dependencies_of(c):
                if k >= len(params):
                    fail("d%d is not a dependency value of this rule (%d given)" % (k, len(params)))
                if c[0] in ("in", "same") and params[k].kind not in COMPARABLE_KINDS:
                    fail("d%d is a %s value and cannot be compared with numbers" % (k, params[k].kind))
            if c[0] == "valid" and shape not in (4, 5):
                fail("a %s never reads valid flags" % SHAPES[shape])
            if c[0] == "flow" and shape != 4:
                fail("a %s never reads the flow; only a port getter with dependencies does" % SHAPES[shape])
        if isinstance(items, Nested):
            continue
        if shape in (1, 2, 6):
            if items is None and answer is not False:
                fail("a %s case appends a list, or answers false at once" % SHAPES[shape])
            if items is not None and answer is not None:
                fail("a %s case gives no answer of its own" % SHAPES[shape])
        elif shape == 3:
            if items is None or answer is not None:
                fail("a port getter without dependencies appends a list and gives no answer of its own")
        elif shape == 4:
            if answer is None:
                fail("every case of a port getter with dependencies gives its answer")
            if isinstance(answer, tuple) and not items:
                fail("a case that appends nothing answers true or false")
        elif shape == 5:
            if items is not None or answer is None:
                fail("a check appends nothing and answers true or false")
        for item in items or []:
            if element in PORT_ELEMENTS and item[0] in ("value", "dep"):
                fail("%s lists hold records (atom/port, F0, F1, F3), not numbers" % element)
            if element not in PORT_ELEMENTS and item[0] not in ("value", "dep"):
                fail("%s lists hold numbers, not records" % element)
            if item[0] == "value" and not -2 ** 31 <= item[1] < 2 ** 31:
                fail("%d does not fit in 32 bits" % item[1])
            if item[0] == "dep":
                if item[1] >= len(params):
                    fail("d%d is not a dependency value of this rule (%d given)" % (item[1], len(params)))
                if params[item[1]].kind not in COMPARABLE_KINDS:
                    fail("d%d is a %s value and cannot be appended as a number" % (item[1], params[item[1]].kind))


def parse_rule_row(path, line, cells):
    names_cell, shape_cell, element, params_cell, decision, flags_cell, gate = cells
    if shape_cell == PAIR_SHAPE:
        return parse_pair_row(path, line, cells)
    if shape_cell == rbc_class_shape.SHAPE:
        names = [n for t in names_cell.split(", ") for n in expand_name(path, line, t.strip())]
        for n in names:
            if not n.startswith("rbc_get_"):
                raise TableError(path, line, "getter name %r does not begin with rbc_get_" % n)
        return [rbc_class_shape.parse_row(globals(), path, line, cells, names)]
    if shape_cell != BAR_SHAPE and (not re.fullmatch(r"\d+", shape_cell) or int(shape_cell) not in SHAPES):
        raise TableError(path, line, "unknown shape %r (shapes are 1 to 8, or %s)" % (shape_cell, BAR_SHAPE))
    if shape_cell == BAR_SHAPE:
        return [parse_bar_row(path, line, cells)]
    shape = int(shape_cell)
    # A per-function family: every name with a k marker stands for one name
    # per function index; with the marker in the element too, each index is a
    # behaviour of its own with its own element.
    texts = [t.strip() for t in names_cell.split(", ")]
    letters = [m.group(1) for m in (BAR_CELL_RE.fullmatch(t) for t in texts) if m]
    texts = [t for t in texts if not BAR_CELL_RE.fullmatch(t)]
    if any(t.startswith("bar cell") for t in texts):
        raise TableError(path, line, "bad BAR cell name in %r: write 'bar cell' and one letter A to Z" % names_cell)
    element_indices = family_indices(path, line, element)
    families = [family_indices(path, line, t) for t in texts]
    if element_indices is not None:
        if element_indices != FAMILY_INDICES or not FAMILY_RE.search(element).group(0).endswith("k\u203a"):
            raise TableError(path, line, "element %r: write the function index of an element as \u2039k\u203a" % element)
        if letters or any(f is None or f != families[0] for f in families):
            raise TableError(path, line, "element %r has a function index: every name needs one, with the same indices"
                             % element)
        element_indices = families[0]
    per_index = {}
    for text, indices in zip(texts, families):
        for k in indices if indices is not None else (None,):
            for n in expand_name(path, line, text if k is None else with_index(text, k)):
                if not n.startswith("rbc_get_"):
                    raise TableError(path, line, "getter name %r does not begin with rbc_get_" % n)
                per_index.setdefault(k if element_indices is not None else None, []).append(n)
    if element_indices is None:
        b = parse_rule_body(path, line, per_index.get(None, []), shape, element, cells)
        b.bar_letters = letters
        return [b]
    return [parse_rule_body(path, line, per_index[k], shape, with_index(element, k), cells) for k in element_indices]


# A gated pair: one row holds the engineering-sample getter and its
# production twin, two gated rules over one element. The decision cell gives
# both decisions, "ES | PRODUCTION" (the params cell one record for both, or
# the two alike when they read different values); the production side may say
# "same" (the engineering-sample decision), either side "no getter". The gate
# cell gives both gates alike, each with its debug line if any. The production
# names insert "_production" after the first word "rule" or "rules" of each
# name; a row without an engineering-sample getter names the production
# getters as they are.
PAIR_SHAPE = "pair"
PAIR_SEPARATOR = " | "
NO_GETTER = "no getter"
SAME = "same"


def production_name(path, line, name):
    words = name.split("_")
    for i, w in enumerate(words):
        if w in ("rule", "rules"):
            return "_".join(words[:i + 1] + ["production"] + words[i + 1:])
    raise TableError(path, line, "gated pair: %s has no word 'rule' or 'rules' to put '_production' after" % name)


def parse_pair_row(path, line, cells):
    names_cell, _, element, params_cell, decision, flags_cell, gate = cells
    decisions = decision.split(PAIR_SEPARATOR)
    gates = gate.split(PAIR_SEPARATOR)
    if len(decisions) != 2:
        raise TableError(path, line, "gated pair: give the two decisions as 'ES | PRODUCTION'")
    if len(gates) != 2:
        raise TableError(path, line, "gated pair: give the two gates as 'ES_GATE | PRODUCTION_GATE'")
    records = [r.strip() for r in params_cell.split(PAIR_SEPARATOR)]
    if len(records) > 2:
        raise TableError(path, line, "gated pair: give one record or the two as 'ES | PRODUCTION'")
    records = records * (3 - len(records))
    es, production = (d.strip() for d in decisions)
    if es == SAME:
        raise TableError(path, line, "gated pair: only the production decision may be 'same'")
    if es == NO_GETTER and production in (NO_GETTER, SAME):
        raise TableError(path, line, "gated pair: the row holds no getter")
    texts = [t.strip() for t in names_cell.split(", ")]
    if any(FAMILY_RE.search(t) or BAR_CELL_RE.fullmatch(t) for t in texts):
        raise TableError(path, line, "gated pair: the names are plain names or expansions")
    names = [n for t in texts for n in expand_name(path, line, t)]
    for n in names:
        if not n.startswith("rbc_get_"):
            raise TableError(path, line, "getter name %r does not begin with rbc_get_" % n)
    out = []
    if es != NO_GETTER:
        out.append(parse_rule_body(path, line, names, 2, element,
                                   [names_cell, "2", element, records[0], es, flags_cell, gates[0].strip()]))
    if production != NO_GETTER:
        own = names if es == NO_GETTER else [production_name(path, line, n) for n in names]
        out.append(parse_rule_body(path, line, own, 2, element,
                                   [names_cell, "2", element, records[1], es if production == SAME else production,
                                    flags_cell, gates[1].strip()]))
    return out


# The BAR matrix: one row per BAR and kind names the behaviour (a letter) of
# each function; a row of another shape whose names hold "bar cell X" takes
# the names of every cell lettered X.
BAR_SHAPE = "bar"
BAR_CELL_RE = re.compile(r"bar cell ([A-Z])")
BAR_KINDS = ("io_space", "64bit_mem_space", "prefetchable")
BAR_COUNT = 6
BAR_PATTERN_RE = re.compile("_bar(\\d)_(%s)_\u2039k\u203a_" % "|".join(BAR_KINDS))


class BarRow:
    def __init__(self, path, line, bar, kind, cells):
        self.path, self.line, self.bar, self.kind = path, line, bar, kind
        self.cells = cells  # per function index: (letter, name)
        self.names = [name for _, name in cells]


def parse_bar_row(path, line, cells):
    names_cell, _, element, params_cell, decision, flags_cell, gate = cells
    texts = names_cell.split(", ")
    m = BAR_PATTERN_RE.search(texts[0])
    if not m or int(m.group(1)) >= BAR_COUNT or FAMILY_RE.findall(texts[0]) != [""]:
        raise TableError(path, line, "BAR row %r: the first name holds _barB_<kind>_\u2039k\u203a_ with B 0 to %d and "
                         "kind one of %s" % (texts[0], BAR_COUNT - 1, ", ".join(BAR_KINDS)))
    starred = texts[1:]
    if len(starred) > 1 or any(not t.startswith("*") for t in starred):
        raise TableError(path, line, "BAR row: after the pattern at most one '*name', the name of the starred cell")
    if (element, params_cell, flags_cell, gate) != ("-", "-", "-", "-"):
        raise TableError(path, line, "BAR row: element, params, flags and gate are '-'")
    letters = decision.split()
    if len(letters) != len(FAMILY_INDICES):
        raise TableError(path, line, "BAR %s, %s: %d function cells, expected %d"
                         % (m.group(1), m.group(2), len(letters), len(FAMILY_INDICES)))
    row = []
    for k, cell in enumerate(letters):
        mm = re.fullmatch(r"([A-Z])(\*?)", cell)
        if not mm:
            raise TableError(path, line, "BAR %s, %s: function %d cell %r is not a letter A to Z, starred or not"
                             % (m.group(1), m.group(2), k, cell))
        if mm.group(2) and not starred:
            raise TableError(path, line, "BAR %s, %s: function %d is starred and the row names no '*name'"
                             % (m.group(1), m.group(2), k))
        name = starred[0][1:] if mm.group(2) else with_index(texts[0], k)
        row.append((mm.group(1), name))
    if starred and sum(c.endswith("*") for c in letters) != 1:
        raise TableError(path, line, "BAR %s, %s: '*name' given, so exactly one cell is starred" % (m.group(1), m.group(2)))
    for _, name in row:
        expand_name(path, line, name)
        if not name.startswith("rbc_get_"):
            raise TableError(path, line, "getter name %r does not begin with rbc_get_" % name)
    return BarRow(path, line, int(m.group(1)), m.group(2), row)


def resolve_bar_matrix(path, items):
    """Gives each behaviour with "bar cell X" the names of the cells lettered X
    and checks that the matrix has every BAR and kind and uses every letter;
    returns the behaviours of the table."""
    bar_rows = [r for r in items if isinstance(r, BarRow)]
    behaviours = [b for b in items if not isinstance(b, BarRow)]
    by_letter = {}
    for b in behaviours:
        for x in b.bar_letters:
            if x in by_letter:
                raise TableError(path, b.line, "bar cell %s is defined twice (also at line %d)" % (x, by_letter[x].line))
            by_letter[x] = b
    if not bar_rows:
        if by_letter:
            b = next(iter(by_letter.values()))
            raise TableError(path, b.line, "bar cell %s, but the table has no BAR rows" % b.bar_letters[0])
        return behaviours
    # A BAR and kind given twice repeats its names, which registering refuses.
    seen = set()
    for r in bar_rows:
        seen.add((r.bar, r.kind))
        for k, (x, name) in enumerate(r.cells):
            if x not in by_letter:
                raise TableError(path, r.line, "BAR %d, %s: function %d names behaviour %s, which no row defines "
                                 "with 'bar cell %s'" % (r.bar, r.kind, k, x, x))
            by_letter[x].names.append(name)
    for bar in range(BAR_COUNT):
        for kind in BAR_KINDS:
            if (bar, kind) not in seen:
                raise TableError(path, bar_rows[0].line, "the BAR matrix has no row for BAR %d, %s" % (bar, kind))
    used = {x for r in bar_rows for x, _ in r.cells}
    for x, b in by_letter.items():
        if x not in used:
            raise TableError(path, b.line, "bar cell %s names no cell of the BAR matrix" % x)
    return behaviours


def parse_hand_written(path, line, names, element, cells):
    """A hand-written getter: the generator declares its records and body and
    writes its exported wrappers; the decision cell gives its other records and
    the source that defines the body: "acf N, connect M, export SOURCE". With
    "define SOURCE" in place of "export SOURCE" the source defines the one
    exported getter itself (no body, no wrapper), so that a call through the
    getter's pointer enters the rule's code directly."""
    _, _, _, params_cell, decision, flags_cell, gate = cells
    if not (ENUM_RE.match(element) or element in PORT_ELEMENTS or element in ELEMENT_KINDS):
        raise TableError(path, line, "element %r is not an enumeration, a port record or one of %s"
                         % (element, ", ".join(ELEMENT_KINDS)))
    members = None
    if POSITION_MEMBER_RE.fullmatch(params_cell.split(",")[0].strip()):
        members, params = parse_position_members(path, line, params_cell), []
    else:
        params = parse_params(path, line, params_cell, allow_pad=True)
    if flags_cell != "-" or gate != "-":
        raise TableError(path, line, "a hand-written getter tests its flags itself: flags and gate must be '-'")
    b = Behaviour(path, line, names, 8, element, params, [], (), "after", "-")
    b.members = members
    seen = set()
    for part in (p.strip() for p in decision.split(",")):
        words = part.split()
        # 'export' and 'define' both name the source: one of them, once.
        word = "export" if words and words[0] == "define" else (words[0] if words else "")
        if len(words) != 2 or word not in ("acf", "connect", "export") or word in seen:
            raise TableError(path, line, "decision %r: give 'acf N', 'connect M' (each at most once) and "
                             "'export SOURCE' or 'define SOURCE'" % decision)
        seen.add(word)
        if word == "export":
            if not SOURCE_RE.match(words[1]) or ".." in words[1].split("/"):
                raise TableError(path, line, "%s %r is not the path of a .cpp source" % (words[0], words[1]))
            if words[0] == "define" and len(names) != 1:
                raise TableError(path, line, "'define %s' defines one getter, the row names %d"
                                 % (words[1], len(names)))
            b.source = words[1]
            b.defines_getter = words[0] == "define"
        elif not re.fullmatch(r"\d{1,2}", words[1]):
            raise TableError(path, line, "%s %r: give a count 0 to 99" % (words[0], words[1]))
        elif words[0] == "acf":
            b.acf_count = int(words[1])
        else:
            b.connect_count = int(words[1])
    if b.source is None:
        raise TableError(path, line, "decision %r: a hand-written getter names its source ('export SOURCE' "
                         "or 'define SOURCE')" % decision)
    return b


# A hand-written getter's record by byte position, as the rule engine lays it
# out: "w0, b4, u8, ok12, ok13" (w a signed and u an unsigned 32-bit value,
# b a one-byte bool, ok a valid byte). Members come in increasing byte order;
# bytes between them are bytes the getter does not read.
POSITION_MEMBER_RE = re.compile(r"(w|u|b|ok)(\d{1,3})")
POSITION_MEMBER_TYPES = {"w": ("int32_t", 4), "u": ("uint32_t", 4), "b": ("bool", 1), "ok": ("bool", 1)}


def parse_position_members(path, line, text):
    members, end = [], 0
    for part in (p.strip() for p in text.split(",")):
        m = POSITION_MEMBER_RE.fullmatch(part)
        if not m:
            raise TableError(path, line, "params %r: %r is not a member by byte position (w0, u4, b8, ok9)"
                             % (text, part))
        kind, offset = m.group(1), int(m.group(2))
        size = POSITION_MEMBER_TYPES[kind][1]
        if offset % size:
            raise TableError(path, line, "params %r: %s is a 32-bit value off its 4-byte alignment" % (text, part))
        if offset < end:
            raise TableError(path, line, "params %r: %s overlaps or precedes the member before it" % (text, part))
        members.append((kind, offset))
        end = offset + size
    if not any(k == "ok" for k, _ in members):
        raise TableError(path, line, "params %r: a record by byte position has at least one valid byte" % text)
    return members


def position_record_text(members):
    """The record of a hand-written getter by byte position, each member
    checked at its byte."""
    out, end = ["struct RBC_PARAM_VALUES {\n"], 0
    for kind, offset in members:
        ctype, size = POSITION_MEMBER_TYPES[kind]
        aligned = (end + size - 1) // size * size
        if offset > aligned:
            out.append("    unsigned char unread_%d[%d];\n" % (end, offset - end))
        out.append("    %s %s%d;\n" % (ctype, kind, offset))
        end = offset + size
    out.append("};\n")
    for kind, offset in members:
        out.append("static_assert(offsetof(RBC_PARAM_VALUES, %s%d) == %d, \"%s%d sits at byte %d\");\n"
                   % (kind, offset, offset, kind, offset, offset))
    return "".join(out)


def parse_fixed_list(path, line, names, element, cells):
    """A fixed list: appends its numbers, answers flags 0 and 1 clear and the flow gate."""
    _, _, _, params_cell, decision, flags_cell, gate = cells
    if not (ENUM_RE.match(element) or element in NUMBER_ELEMENT_KINDS) or element in PORT_ELEMENTS:
        raise TableError(path, line, "element %r: a fixed list fills an enumeration or one of %s"
                         % (element, ", ".join(NUMBER_ELEMENT_KINDS)))
    if params_cell != "-":
        raise TableError(path, line, "a fixed list reads no dependency value: params must be '-'")
    cases = DecisionParser(path, line, decision).parse()
    if len(cases) != 1 or cases[0][0] is not None or not cases[0][1][0] or cases[0][1][1] is not None \
            or isinstance(cases[0][1][0], Nested):
        raise TableError(path, line, "decision %r: a fixed list is one list of numbers" % decision)
    for item in cases[0][1][0]:
        if item[0] != "value":
            raise TableError(path, line, "decision %r: a fixed list holds numbers only" % decision)
        if not -2 ** 31 <= item[1] < 2 ** 31:
            raise TableError(path, line, "decision %r: %d does not fit in 32 bits" % (decision, item[1]))
    if flags_cell != "0 1":
        raise TableError(path, line, "a fixed list tests flags 0 and 1: flags must be '0 1'")
    if gate != "-":
        raise TableError(path, line, "a fixed list asks the flow gate only: gate must be '-'")
    return Behaviour(path, line, names, 7, element, [], cases, (0, 1), "after", "-")


def parse_rule_body(path, line, names, shape, element, cells):
    _, _, _, params_cell, decision, flags_cell, gate = cells
    if shape == 8:
        return parse_hand_written(path, line, names, element, cells)
    if shape == 7:
        return parse_fixed_list(path, line, names, element, cells)
    if shape == 5:
        if element != "-":
            raise TableError(path, line, "a check appends nothing: element must be '-', not %r" % element)
    elif shape in (3, 4):
        if element not in PORT_ELEMENTS:
            raise TableError(path, line, "a port getter fills ATOM_PORT_SRC or ATOM_PORT_DEST, not %r" % element)
    elif (not ENUM_RE.match(element) and element not in NUMBER_ELEMENT_KINDS) or element in PORT_ELEMENTS:
        raise TableError(path, line, "element %r is not an enumeration name ending in _ENUM" % element)
    params = parse_params(path, line, params_cell)
    if shape == 3 and params:
        raise TableError(path, line, "a port getter without dependencies has no params")
    cases = DecisionParser(path, line, decision).parse()
    check_cases(path, line, shape, element, params, cases, decision)
    flags_order = "first" if shape == 4 else "after"
    if shape in (5, 6):
        if flags_cell != "-":
            raise TableError(path, line, "a %s tests no flag: flags must be '-'" % SHAPES[shape])
        flags = ()
    else:
        text = flags_cell
        if shape == 3 and text.startswith("first "):
            flags_order, text = "first", text[len("first "):]
        elif shape == 4 and text.startswith("last "):
            flags_order, text = "folded", text[len("last "):]
        if text not in FLAG_SETS:
            raise TableError(path, line, "flags %r: give none, 0, '0 1' or '0 1 2'" % flags_cell)
        flags = FLAG_SETS[text]
        if shape in (1, 2) and flags != (0, 1):
            raise TableError(path, line, "a %s tests flags 0 and 1: flags must be '0 1'" % SHAPES[shape])
    debug_format = None
    if shape == 2:
        gate, debug_format = parse_gate_cell(path, line, gate)
    elif gate != "-":
        raise TableError(path, line, "only a gated rule has a gate; gate must be '-'")
    b = Behaviour(path, line, names, shape, element, params, cases, flags, flags_order, gate)
    b.debug_format = debug_format
    return b


# A gated rule's gate cell: the gate, optionally followed by "; debug " and
# the format of the line the getter writes through rbc_debug_printf with its
# result, "true" or "false", as the one argument (`%s`; `\n` ends the line).
DEBUG_FORMAT_RE = re.compile(r'^[ !#-$&-\[\]-~]*%s[ !#-$&-\[\]-~]*(\\n)?$')


def parse_gate_cell(path, line, cell):
    gate, sep, debug = cell.partition("; debug ")
    if not IDENT_RE.match(gate) or gate == "-":
        raise TableError(path, line, "a gated rule names its device-status gate")
    if not sep:
        return gate, None
    if not DEBUG_FORMAT_RE.match(debug) or debug.count("%") != 1:
        raise TableError(path, line, "debug line %r: printable text with one %%s for the result "
                         "(no other %%, no quote or backslash but a final \\n)" % debug)
    return gate, debug


# ---- loading -----------------------------------------------------------------

def check_hand_records(path, hand_written):
    """Refuses a record row of a name that is not a registered hand-written
    export, a name listed twice, an unknown element or form, and a record
    that is neither '-' nor a member list of the rule tables' kinds (a
    length alone says nothing of where the values and valid bytes lie). A
    lane pattern is the first member of a 'seven lanes' row and nowhere
    else."""
    seen = {}
    for line, (name, element, form, record) in read_table(path, HAND_RECORDS_HEADER):
        if name not in hand_written:
            raise TableError(path, line, "%s is not a hand-written export of %s" % (name, EXPORTS_FILE))
        if name in seen:
            raise TableError(path, line, "%s is listed twice (also at line %d)" % (name, seen[name]))
        seen[name] = line
        if element not in HAND_ELEMENTS:
            raise TableError(path, line, "element %r is not one of %s" % (element, ", ".join(HAND_ELEMENTS)))
        if not re.fullmatch(r"seven|seven lanes|five \d{1,4}", form):
            raise TableError(path, line, "form %r is not 'seven', 'seven lanes' or 'five N'" % form)
        if record.startswith("bytes "):
            raise TableError(path, line, "record %r: give the record's members, not its length" % record)
        params = parse_params(path, line, record, allow_pad=True)
        lanes = form == "seven lanes"
        if lanes and (not params or params[0].kind != "bool_vector"):
            raise TableError(path, line, "record %r: a 'seven lanes' record begins with its lane pattern"
                             " (bool_vector)" % record)
        if any(p.kind == "bool_vector" for p in params[1 if lanes else 0:]):
            raise TableError(path, line, "record %r: a lane pattern stands only first in a 'seven lanes'"
                             " record" % record)


def load(tables_dir):
    behaviours, hand_written, _ = load_all(tables_dir)
    return behaviours, hand_written


def load_data_tables(tables_dir):
    """The checked contents of the data tables (rbc_data_*.tsv), by file."""
    return load_all(tables_dir)[2]


def table_files(tables_dir):
    """Every table of the directory, in name order."""
    try:
        return sorted(f for f in os.listdir(tables_dir) if f.endswith(".tsv"))
    except OSError as e:
        raise TableError(tables_dir, 0, "cannot list: %s" % e.strerror)


def load_all(tables_dir):
    files = table_files(tables_dir)
    for special in SPECIAL_FILES:
        if special not in files:
            raise TableError(os.path.join(tables_dir, special), 0, "missing")

    names_path = os.path.join(tables_dir, NAMES_FILE)
    other_names = {}  # other name -> (name, line)
    for line, (name, other) in read_table(names_path, NAMES_HEADER):
        for n in (name, other):
            if not IDENT_RE.match(n) or not n.startswith("rbc_"):
                raise TableError(names_path, line, "%r is not an rbc_ identifier" % n)
        if other in other_names or other == name:
            raise TableError(names_path, line, "other name %s is listed twice" % other)
        other_names[other] = (name, line)

    defined = {}  # name -> (file, line)

    def register(path, line, name):
        if name in defined:
            raise TableError(path, line, "export name %s is defined twice (also at %s:%d)"
                             % (name, os.path.basename(defined[name][0]), defined[name][1]))
        if name in other_names:
            real, at = other_names[name]
            raise TableError(path, line, "%s is another name of %s (%s:%d); the library uses %s"
                             % (name, real, NAMES_FILE, at, real))
        defined[name] = (path, line)

    exports_path = os.path.join(tables_dir, EXPORTS_FILE)
    hand_written = []
    for line, (name, source) in read_table(exports_path, EXPORTS_HEADER):
        if not IDENT_RE.match(name) or not name.startswith("rbc_"):
            raise TableError(exports_path, line, "export name %r is not an rbc_ identifier" % name)
        if not source:
            raise TableError(exports_path, line, "%s names no source" % name)
        register(exports_path, line, name)
        hand_written.append(name)

    counts_path = os.path.join(tables_dir, COUNTS_FILE)
    counts = {}
    for line, (table, rows, names) in read_table(counts_path, COUNTS_HEADER):
        if not re.fullmatch(r"\d+", rows) or not re.fullmatch(r"\d+", names):
            raise TableError(counts_path, line, "counts of %s are not numbers" % table)
        if table in counts:
            raise TableError(counts_path, line, "%s is listed twice" % table)
        counts[table] = (int(rows), int(names), line)

    if HAND_RECORDS_FILE in files:
        check_hand_records(os.path.join(tables_dir, HAND_RECORDS_FILE), set(hand_written))

    data_files = [f for f in files if rbc_data_tables.is_data_table(f)]
    data = rbc_data_tables.check_all(tables_dir, data_files, counts, read_table, TableError)
    member_files = [f for f in files if rbc_pll_member_shapes.is_member_table(f)]

    behaviours = []
    rule_files = [f for f in files if f not in SPECIAL_FILES + (HAND_RECORDS_FILE,) and f not in data_files
                  and f not in member_files]
    for f in rule_files + member_files:
        path = os.path.join(tables_dir, f)
        if f not in counts:
            raise TableError(path, 0, "not listed in %s" % COUNTS_FILE)
        rows = read_table(path, RULE_HEADER) if f not in member_files else []
        items = []
        for line, cells in rows:
            items.extend(parse_rule_row(path, line, cells))
        for line, cells in (read_table(path, RULE_HEADER) if f in member_files else ()):
            items.append(rbc_pll_member_shapes.parse_row(path, line, cells, RECORDS_DIR[0], expand_name,
                                                         parse_params, TableError))
        n_names = 0
        for item in items:
            for n in item.names:
                register(path, item.line, n)
            n_names += len(item.names)
        table_behaviours = resolve_bar_matrix(path, items)
        for b in table_behaviours:
            if not b.names:
                raise TableError(path, b.line, "the row names no getter")
        behaviours.extend(table_behaviours)
        want_rows, want_names, at = counts[f]
        n_rows = len(rows) if f not in member_files else len(items)
        if (n_rows, n_names) != (want_rows, want_names):
            raise TableError(path, 0, "%d rows and %d names, expected %d and %d (%s:%d)"
                             % (n_rows, n_names, want_rows, want_names, COUNTS_FILE, at))
    for table, (_, _, at) in counts.items():
        if table not in rule_files and table not in data_files and table not in member_files:
            raise TableError(counts_path, at, "table %s does not exist" % table)

    # Rows that behave alike share one body.
    merged = {}
    for b in behaviours:
        first = merged.setdefault(b.key(), b)
        if first is not b:
            first.names.extend(b.names)
    return list(merged.values()), hand_written, data


# ---- output ------------------------------------------------------------------

HEAD = "// Generated by tools/rbc/gen_rbc_getters.py from the rule tables; do not edit.\n"


def signature(b, name, unread_named=True):
    """The getter's seven arguments; a definition leaves the unread ones unnamed."""
    ns = b.namespace
    flow, acf, connect, unused = ("flow", "acf_values", "connect_states", "unused") if unread_named else ("",) * 4
    if b.shape == 7 or reads_flow(b):
        flow = "flow"
    elif b.shape == 8:
        flow, acf, connect = "flow", "acf_values", "connect_states"
    values = "" if b.shape == 7 and not unread_named else "param_values"
    return ("bool %s(RBCGEN_FLOW_TYPE_ENUM %s, const %s::RBC_PARAM_VALUES* %s, "
            "const %s::RBC_ACF_VALUES* %s, const %s::RBC_CONNECT_STATES* %s, "
            "const RBC_RULE_FLAGS* flags, void* %s, %s::LEGAL_VALUES* legal_values)"
            % (name, flow, ns, values, ns, acf, ns, connect, unused, ns))


def header_text(behaviours):
    """The header of one table's getters: its records, result containers and
    declarations."""
    members = [b for b in behaviours if rbc_pll_member_shapes.owns(b)]
    behaviours = [b for b in behaviours if not rbc_pll_member_shapes.owns(b)]
    out = [HEAD, "#pragma once\n\n#include \"rbc_getter_types.h\"\n#include \"vx_export.h\"\n\n"]
    if any(b.members for b in behaviours if b.shape == 8):
        out.append("#include <cstddef>\n\n")
    enums = sorted({b.element for b in behaviours if ENUM_RE.match(b.element) and b.element not in PORT_ELEMENTS})
    if enums:
        # Declared, not defined: the headers of several tables declare one
        # enumeration alike.
        out.append("// The result enumerations of the compiler database, 32 bits each.\n")
        for e in enums:
            out.append("enum %s : int32_t;\n" % e)
        out.append("\n")
    for b in behaviours:
        if b.shape == rbc_class_shape.SHAPE:
            out.append(b.header())
            continue
        out.append("// %s, %s:%d\nnamespace %s {\n" % (SHAPES[b.shape], os.path.basename(b.path), b.line,
                                                      b.namespace))
        if b.shape == 8 and b.members:
            out.append(position_record_text(b.members))
        else:
            out.append("struct RBC_PARAM_VALUES {\n")
            for p in b.params:
                if p.kind == "pad":
                    out.append("    unsigned char %s[%d];\n" % (p.name, p.size))
                else:
                    out.append("    %s %s;\n" % (PARAM_KINDS[p.kind], p.name))
            for p in b.params:
                if p.kind != "pad":
                    out.append("    bool %s;\n" % p.valid_name)
            out.append("};\n")
        if b.acf_count:
            out.append("struct RBC_ACF_VALUES {\n    RBC_ACF_VALUE values[%d];\n};\n" % b.acf_count)
        else:
            out.append("struct RBC_ACF_VALUES {};\n")
        if b.connect_count:
            out.append("struct RBC_CONNECT_STATES {\n    RBC_CONNECT_STATE_ENTRY ports[%d];\n};\n" % b.connect_count)
        else:
            out.append("struct RBC_CONNECT_STATES {};\n")
        if b.element == "-":
            out.append("using LEGAL_VALUES = void;\n")
        else:
            out.append("using LEGAL_VALUES = RBC_LEGAL_VALUES<%s>;\n" % b.element_type)
        if b.shape == 8 and b.defines_getter:
            out.append("// The getter is written by hand in %s.\n" % b.source)
        elif b.shape == 8:
            out.append("// Written by hand in %s.\n"
                       "bool body(RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* param_values, "
                       "const RBC_ACF_VALUES* acf_values, const RBC_CONNECT_STATES* connect_states, "
                       "const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values);\n" % b.source)
        out.append("}  // namespace %s\n" % b.namespace)
        for n in b.names:
            out.append("extern \"C\" VX_EXPORT %s;\n" % signature(b, n))
        out.append("\n")
    out.append(rbc_pll_member_shapes.header_text(members))
    return "".join(out)


def value_expr(b, k):
    p = b.params[k]
    if p.kind == "bool":
        return "static_cast<int32_t>(rbc_byte_is_set(param_values->%s))" % p.name
    return "param_values->%s" % p.name


def cond_expr(b, cond):
    if cond[0] in ("and", "or"):
        op = " && " if cond[0] == "and" else " || "
        return "(" + op.join(cond_expr(b, c) for c in cond[1]) + ")"
    if cond[0] == "valid":
        e = "rbc_byte_is_set(param_values->%s)" % b.params[cond[1]].valid_name
        return "!" + e if cond[2] else e
    if cond[0] == "same":
        return equal_values_expr(b, cond)
    if cond[0] == "flow":
        _, values, negated = cond
        v = "static_cast<int32_t>(flow)"
    else:
        _, k, values, negated = cond
        v = value_expr(b, k)
    e = " || ".join("%s == %d" % (v, x) for x in values)
    e = "(%s)" % e if len(values) > 1 else e
    return "!(%s)" % e if negated else e


def equal_values_expr(b, cond):
    _, a, k, values = cond
    va, vk = value_expr(b, a), value_expr(b, k)
    e = "%s == %s" % (va, vk)
    if values:
        e += " && (%s)" % " || ".join("%s == %d" % (va, x) for x in values)
    return "(%s)" % e


def item_expr(b, item):
    if item[0] == "value":
        return "static_cast<%s>(%d)" % (b.element_type, item[1])
    if item[0] == "dep":
        return "static_cast<%s>(%s)" % (b.element_type, value_expr(b, item[1]))
    if item[0] == "record":
        return "%s{2, %d, %d, %d}" % (b.element, item[2], item[3], item[4])
    return "%s{%d, %d, %d, -1}" % (b.element, item[1], F_ATOM_TYPE, F_PORT_TYPE[b.element])


def flags_expr(flags):
    return " || ".join("rbc_flag_is_set(flags, %d)" % f for f in flags)


def fixed_list_body(b):
    items = b.cases[0][1][0]
    # Not flattened: the one append of a fixed list keeps the vector's growth
    # path out of line, so the common call saves no registers it does not use.
    out = ["static bool body(RBCGEN_FLOW_TYPE_ENUM flow, const RBC_RULE_FLAGS* flags, "
           "LEGAL_VALUES* legal_values) {\n"]
    out.append("    static const %s k_values[] = {%s};\n" % (b.element_type, ", ".join(item_expr(b, i) for i in items)))
    out.append("    legal_values->insert(legal_values->end(), k_values, k_values + %d);\n" % len(items))
    out.append("    return !(%s) && %s(flow);\n}\n" % (flags_expr(b.flags), FLOW_GATE))
    return "".join(out)


def body_text(b):
    if b.shape == 7:
        return fixed_list_body(b)
    # flatten: the appends are expanded in each body, as a hand-written getter's would be.
    out = ["__attribute__((flatten)) static bool body(%sconst RBC_PARAM_VALUES* param_values, "
           "const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {\n"
           % ("RBCGEN_FLOW_TYPE_ENUM flow, " if reads_flow(b) else "")]
    every_case = list(walk_cases(b.cases))
    reads_values = any(c[0] != "flow" for cond, items, answer in every_case
                       for c in list(conditions_of(cond)) + list(conditions_of(answer if isinstance(answer, tuple) else None))
                       + [i for i in (items if isinstance(items, list) else []) if i[0] == "dep"])
    appends = any(items for _, items, _ in every_case if not isinstance(items, Nested))
    for used, arg in ((reads_values, "param_values"), (b.flags, "flags"), (appends, "legal_values")):
        if not used:
            out.append("    (void)%s;\n" % arg)
    if b.flags_order == "first":
        if b.flags:
            out.append("    if (%s) return false;\n" % flags_expr(b.flags))
    if b.shape == 2:
        out.append("    const bool gate = %s();\n" % b.gate)

    def outcome(items, answer, indent):
        if isinstance(items, Nested):
            return decision(items.cases, indent)
        lines = []
        if items:
            if len(items) == 1:
                lines.append("%slegal_values->push_back(%s);\n" % (indent, item_expr(b, items[0])))
            else:
                # A constant array in read-only data, appended at once; one
                # that holds a dependency value is built on the stack.
                constant = all(i[0] != "dep" for i in items)
                lines.append("%s%sconst %s k_values[] = {%s};\n"
                             % (indent, "static " if constant else "", b.element,
                                ", ".join(item_expr(b, i) for i in items)))
                lines.append("%slegal_values->insert(legal_values->end(), k_values, k_values + %d);\n"
                             % (indent, len(items)))
        if b.shape in (4, 5) or (items is None and answer is False):
            lines.append("%sreturn %s;\n" % (indent, answer_expr(items, answer)))
        return lines

    def answer_expr(items, answer):
        e = cond_expr(b, answer) if isinstance(answer, tuple) else ("true" if answer else "false")
        if b.flags_order == "folded" and items and b.flags and answer is not False:
            return "!(%s) && %s" % (flags_expr(b.flags), e) if e != "true" else "!(%s)" % flags_expr(b.flags)
        return e

    def decision(cases, indent):
        if len(cases) == 1:
            return outcome(*cases[0][1], indent)
        lines = []
        for n, (cond, (items, answer)) in enumerate(cases):
            if cond == "otherwise":
                lines.append("%s} else {\n" % indent)
            else:
                lines.append("%s%sif (%s) {\n" % (indent, "" if n == 0 else "} else ", cond_expr(b, cond)))
            lines.extend(outcome(items, answer, indent + "    "))
        lines.append("%s}\n" % indent)
        return lines

    out.extend(decision(b.cases, "    "))
    if b.shape in (1, 2, 3):
        tested = flags_expr(b.flags) if b.flags and b.flags_order == "after" else ""
        if b.shape == 2 and b.debug_format:
            out.append("    const bool result = !(%s) && gate;\n" % tested)
            out.append("    rbc_debug_printf(\"%s\", result ? \"true\" : \"false\");\n" % b.debug_format)
            out.append("    return result;\n")
        elif b.shape == 2:
            out.append("    if (%s) return false;\n    return gate;\n" % tested)
        else:
            out.append("    return %s;\n" % ("!(%s)" % tested if tested else "true"))
    elif b.shape == 6:
        out.append("    return false;\n")
    out.append("}\n")
    return "".join(out)


def source_text(behaviours, header):
    """The source of one table's getters: a body per behaviour and a wrapper
    per name, over the table's own header."""
    members = [b for b in behaviours if rbc_pll_member_shapes.owns(b)]
    behaviours = [b for b in behaviours if not rbc_pll_member_shapes.owns(b)]
    out = [HEAD, "#include \"%s\"\n\n" % header]
    gates = sorted({b.gate for b in behaviours if b.shape == 2})
    if gates:
        out.append("// The device-status gates of the gated rules.\n")
        for g in gates:
            out.append("extern \"C\" bool %s();\n" % g)
        out.append("\n")
    if any(getattr(b, "debug_format", None) for b in behaviours):
        out.append("#include \"rbc_report.h\"\n\n")
    for b in behaviours:
        if b.shape == rbc_class_shape.SHAPE:
            out.append(b.source())
            continue
        if b.shape == 8 and b.defines_getter:
            continue
        if b.shape == 8:
            args = "flow, param_values, acf_values, connect_states, flags, legal_values"
        else:
            out.append("namespace %s {\n%s}  // namespace %s\n" % (b.namespace, body_text(b), b.namespace))
            args = "flow, flags, legal_values" if b.shape == 7 else "param_values, flags, legal_values"
            if reads_flow(b):
                args = "flow, " + args
        for n in b.names:
            out.append("%s {\n    return %s::body(%s);\n}\n" % (signature(b, n, unread_named=False), b.namespace, args))
        out.append("\n")
    out.append(rbc_pll_member_shapes.source_text(members))
    return "".join(out)


def output_stem(table):
    """The generated header and source of a table: rbc_x.tsv gives
    rbc_x_auto.h and rbc_x_auto.cpp."""
    return table[:-len(".tsv")] + "_auto"


def umbrella_text(tables):
    out = [HEAD, "// The getters of every table.\n#pragma once\n\n#include \"rbc_getter_types.h\"\n"
           "#include \"vx_export.h\"\n\n"]
    out.extend("#include \"%s.h\"\n" % output_stem(t) for t in tables)
    return "".join(out)


def output_files(tables, behaviours, hand_written, library):
    """(name, text) of every output: one header and one source per table of
    the directory (those of a table without getters hold none), so that the
    build compiles each table apart and lists the outputs from the table
    files alone; the header of every table; the PLL member records; the
    version script. A body shared by rows of several tables is written with
    the table of its first row."""
    by_table = {t: [] for t in tables}
    for b in behaviours:
        by_table[os.path.basename(b.path)].append(b)
    files = []
    for t in tables:
        stem = output_stem(t)
        files.append((stem + ".h", header_text(by_table[t])))
        files.append((stem + ".cpp", source_text(by_table[t], stem + ".h")))
    files.append((UMBRELLA_HEADER, umbrella_text(tables)))
    files.append((rbc_pll_member_shapes.RECORDS_HEADER, rbc_pll_member_shapes.records_header_text()))
    files.append(("%s_exports_auto.map" % library, version_script(behaviours, hand_written)))
    return files


def version_script(behaviours, hand_written):
    names = sorted(hand_written + [n for b in behaviours for n in b.names])
    return ("/* " + HEAD.strip()[3:] + " */\n{\n  global:\n" + "".join("    %s;\n" % n for n in names)
            + "  local:\n    *;\n};\n")


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--tables", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--library", required=True)
    ap.add_argument("--records", default=rbc_pll_member_shapes.DEFAULT_RECORDS,
                    help="the clockcalc member tables that give the PLL members' kinds")
    args = ap.parse_args(argv)
    RECORDS_DIR[0] = args.records
    try:
        behaviours, hand_written = load(args.tables)
    except TableError as e:
        sys.stderr.write("%s\n" % e)
        return 1
    files = output_files(table_files(args.tables), behaviours, hand_written, args.library)
    os.makedirs(args.out, exist_ok=True)
    for name, text in files:
        genlib.write_if_changed(os.path.join(args.out, name), text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
