#!/usr/bin/env python3
"""Generates the persistence members of persisted classes.

Input: declaration files (*.pdb), one class family each. Format, one item a line,
'#' starts a comment:

    tag DEV                           module tag of the member context (default: the
                                      library's VX_MODULE_TAG)
    source ddb/dev/partbase__pdb      source name of the member context
    stubs ddb/dev/partbase__pdbg      source name of the is_auto_match_pdb_xfr stubs
    include "dev_thing.h"             header the generated source includes
    class NAME [options]              a persisted class, its members until 'end'
    template NAME<class E, int N> [options]   the same for a class template
      MEMBER KIND                     one persisted member, in transfer order
      MEMBER=NAME KIND                the same, written under the archive name NAME
      MEMBER KIND unhashed            the same, taking no step of the layout hash
    end
    use NAME<ARGS>                    registers one use of a template

Options: base=DDB|CDB|ANY (segment base, default DDB), start=N (start value of the
layout hash, decimal or 0x hex), root (root of a polymorphic family), family=ROOT
(member of the family of ROOT), abstract (registered without callbacks),
destroy=none (the destroy callback does nothing), parent=CLASS (moves CLASS's
members first; they are not hashed again), nohash (the layout hash is the start
value alone: the members take no steps), after_read=METHOD (the transfer calls
this->METHOD() once it has read every member; not while a failed read is
released; METHOD may raise PDB_DATABASE_EXCEPTION to refuse what it read).

Kinds: bool, boolref (a bool moved through its address), u8, i16, u16, i32, u32,
u64, float, double, enum, part (a DEV_PART_ENUM moved as an enumeration; its kind
PDB_K_PART_ENUM is in dev_pdb_kinds.h), string, obj (an embedded object with its own transfer),
boolvec (a bit vector), ptr<T> (a reference), own<T> (the one owner), body<T> (the
owner, never null), vptr<R> and vown<R> (pointers into the family of R),
vector<K>, list<K>, set<K> (a std::set or std::unordered_set), map<K,V>, hash<K,V>,
mmap<K,V> (any keyed container with PDB_KEYED_TRAITS, std::multimap included),
pair<A,B>, owned<K> (an owned pointer to a container of kind K), and K[] for a
fixed array (its length is taken from the member's type). An enum member is
checked on reading against PDB_ENUM_RANGE of its type (h/pdb_sys.h): every
value of a fixed underlying type, else the range its header declares.

Classes are registered in the order of their 'class' and 'use' lines. The class
body holds PDB_PERSISTENT_CLASS(T, BASE) or, in a family, PDB_VIRTUAL_CLASS(T, BASE).
Output: NAME__pdb_auto.cpp (transfer functions, hashes, registration function
NAME_pdb_register_classes), NAME__pdbg_auto.cpp (stubs), NAME__pdb_auto.h (the
members of class templates; included at the end of the template's own header).
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from genlib import write_if_changed  # noqa: E402

BASES = {"DDB": "PDB_DDB_SEG_BASE", "CDB": "PDB_CDB_SEG_BASE", "ANY": "PDB_ANY_SEG_BASE"}
SCALARS = {
    "bool": "PDB_K_BOOL", "boolref": "PDB_K_BOOL_PTR", "u8": "PDB_K_U8", "i16": "PDB_K_I16",
    "u16": "PDB_K_I16", "i32": "PDB_K_I32", "u32": "PDB_K_I32", "u64": "PDB_K_U64", "i64": "PDB_K_U64",
    "float": "PDB_K_FLOAT", "double": "PDB_K_DOUBLE", "enum": "PDB_K_ENUM", "string": "PDB_K_STRING",
    "obj": "PDB_K_OBJ", "boolvec": "PDB_K_BOOLVEC", "part": "PDB_K_PART_ENUM",
}
POINTERS = {"ptr": "PDB_K_PTR", "own": "PDB_K_OWN", "body": "PDB_K_BODY", "vptr": "PDB_K_VPTR",
            "vown": "PDB_K_VOWN"}
CONTAINERS = {"vector": ("PDB_K_VECTOR", 1), "list": ("PDB_K_LIST", 1), "set": ("PDB_K_SET", 1),
              "map": ("PDB_K_MAP", 2), "mmap": ("PDB_K_MAP", 2),
              "hash": ("PDB_K_HASH", 2), "pair": ("PDB_K_PAIR", 2), "owned": ("PDB_K_OWNED", 1)}

# strhash<V>: a GEN_STRING_HASH member (string keys, values of kind V) that
# keeps its bucket count, growth flag and insertion order
# (PDB_K_GEN_STRING_HASH of h/pdb_gen_string_hash_sys.h, which the class's
# header includes).
CONTAINERS["strhash"] = ("PDB_K_GEN_STRING_HASH", 1)


class DeclError(Exception):
    pass


def split_args(text):
    """Splits at the commas outside angle brackets."""
    args, depth, cur = [], 0, ""
    for ch in text:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        if ch == "," and depth == 0:
            args.append(cur.strip())
            cur = ""
        else:
            cur += ch
    if cur.strip():
        args.append(cur.strip())
    return args


def kind_cpp(text):
    text = text.strip()
    if text.endswith("[]"):
        return "PDB_K_ARRAY<%s>" % kind_cpp(text[:-2])
    m = re.fullmatch(r"(\w+)\s*<(.*)>", text)
    if not m:
        if text in SCALARS:
            return SCALARS[text]
        raise DeclError("unknown kind '%s'" % text)
    name, inner = m.group(1), m.group(2)
    if name in POINTERS:
        return "%s<%s>" % (POINTERS[name], inner.strip())
    if name in CONTAINERS:
        cpp, n = CONTAINERS[name]
        args = split_args(inner)
        if len(args) != n:
            raise DeclError("%s takes %d kind(s)" % (name, n))
        return "%s<%s>" % (cpp, ", ".join(kind_cpp(a) for a in args))
    raise DeclError("unknown kind '%s'" % name)


class Klass:
    def __init__(self, name, params, where):
        self.name = name          # template name without arguments
        self.params = params      # template parameter list text, or None
        self.where = where
        self.base = "DDB"
        self.start = None
        self.root = False
        self.family = None
        self.abstract = False
        self.destroy = True
        self.parent = None
        self.nohash = False
        self.after_read = None
        self.members = []         # (name, kind text, cpp kind)
        self.archive_names = {}   # member name -> the name written with it, where they differ
        self.unhashed = set()     # members that take no step of the layout hash

    @property
    def is_template(self):
        return self.params is not None

    @property
    def virtual(self):
        return self.root or self.family is not None

    @property
    def cpp_type(self):
        if not self.is_template:
            return self.name
        names = [re.findall(r"\w+", p)[-1] for p in split_args(self.params)]
        return "%s<%s>" % (self.name, ", ".join(names))


def parse(paths):
    settings = {"tag": None, "source": None, "stubs": None}
    includes, classes, order = [], [], []
    for path in paths:
        cur = None
        with open(path, encoding="utf-8") as f:
            for lineno, raw in enumerate(f, 1):
                where = "%s:%d" % (path, lineno)
                line = raw.split("#", 1)[0].strip()
                if not line:
                    continue
                try:
                    words = line.split()
                    if cur is not None:
                        if line == "end":
                            classes.append(cur)
                            if not cur.is_template:
                                order.append(cur.cpp_type)
                            cur = None
                            continue
                        if len(words) < 2:
                            raise DeclError("expected 'MEMBER KIND' or 'end'")
                        unhashed = len(words) > 2 and words[-1] == "unhashed"
                        if unhashed:
                            words = words[:-1]
                        member, kind = words[0], " ".join(words[1:])
                        if unhashed:
                            cur.unhashed.add(member)
                        if "=" in member:
                            member, archive_name = member.split("=", 1)
                            if not re.fullmatch(r"[A-Za-z_][\w.]*", archive_name):
                                raise DeclError("bad archive name '%s'" % archive_name)
                            cur.archive_names[member] = archive_name
                        if not re.fullmatch(r"[A-Za-z_]\w*", member):
                            raise DeclError("bad member name '%s'" % member)
                        if any(m[0] == member for m in cur.members):
                            raise DeclError("member '%s' declared twice" % member)
                        cur.members.append((member, kind, kind_cpp(kind)))
                        continue
                    key = words[0]
                    if key in ("tag", "source", "stubs"):
                        if len(words) != 2:
                            raise DeclError("'%s' takes one value" % key)
                        settings[key] = words[1]
                    elif key == "include":
                        includes.append(line[len("include"):].strip())
                    elif key == "use":
                        use = line[len("use"):].strip()
                        if not re.fullmatch(r"\w+\s*<.+>", use):
                            raise DeclError("'use' takes a template use NAME<ARGS>")
                        order.append(use)
                    elif key in ("class", "template"):
                        rest = line[len(key):].strip()
                        if key == "template":
                            m = re.match(r"(\w+)\s*<([^>]*)>\s*(.*)$", rest)
                            if not m:
                                raise DeclError("expected 'template NAME<PARAMS> [options]'")
                            cur = Klass(m.group(1), m.group(2), where)
                            opts = m.group(3).split()
                        else:
                            if len(words) < 2 or not re.fullmatch(r"[A-Za-z_][\w:]*", words[1]):
                                raise DeclError("expected 'class NAME [options]'")
                            cur = Klass(words[1], None, where)
                            opts = words[2:]
                        for opt in opts:
                            k, _, v = opt.partition("=")
                            if k == "base" and v in BASES:
                                cur.base = v
                            elif k == "start":
                                cur.start = int(v, 0)
                                if not 0 <= cur.start < 2 ** 32:
                                    raise DeclError("start value out of 32 bits")
                            elif k == "root" and not v:
                                cur.root = True
                            elif k == "family" and v:
                                cur.family = v
                            elif k == "abstract" and not v:
                                cur.abstract = True
                            elif k == "destroy" and v == "none":
                                cur.destroy = False
                            elif k == "parent" and v:
                                cur.parent = v
                            elif k == "nohash" and not v:
                                cur.nohash = True
                            elif k == "after_read" and re.fullmatch(r"[A-Za-z_]\w*", v or ""):
                                cur.after_read = v
                            else:
                                raise DeclError("unknown option '%s'" % opt)
                        if cur.start is None:
                            raise DeclError("class %s has no start value (start=N)" % cur.name)
                        if any(c.name == cur.name for c in classes):
                            raise DeclError("class %s declared twice" % cur.name)
                    else:
                        raise DeclError("unknown line '%s'" % line)
                except (DeclError, ValueError) as e:
                    raise DeclError("%s: %s" % (where, e))
        if cur is not None:
            raise DeclError("%s: class %s has no 'end'" % (cur.where, cur.name))
    return settings, includes, classes, order


class Out:
    def __init__(self):
        self.lines = []

    def add(self, text=""):
        self.lines.extend(text.split("\n"))

    @property
    def line(self):
        """The number the next line will have."""
        return len(self.lines) + 1

    def text(self):
        return "\n".join(self.lines) + "\n"


# Kinds of fixed size, whose values may be their own bytes in an archive
# (whether they are is decided for each member's type in PDB_K_RUN).
FIXED_KINDS = {"PDB_K_U8", "PDB_K_I16", "PDB_K_I32", "PDB_K_U64", "PDB_K_FLOAT", "PDB_K_DOUBLE"}


def is_fixed_kind(cpp):
    m = re.fullmatch(r"PDB_K_ARRAY<(.*)>", cpp)
    return is_fixed_kind(m.group(1)) if m else cpp in FIXED_KINDS


# Kinds that a run may hold: the fixed-size ones, and enumerations (32 bits
# each, taken with the run only when each is within its range; see
# PDB_K_RUN_MEMBER).
def is_run_kind(cpp):
    return is_fixed_kind(cpp) or cpp == "PDB_K_ENUM"


def member_runs(members):
    """Index of each member in a run of two or more run members -> (first, end) of its run."""
    runs, i = {}, 0
    while i < len(members):
        j = i
        while j < len(members) and is_run_kind(members[j][2]):
            j += 1
        if j - i >= 2:
            for n in range(i, j):
                runs[n] = (i, j)
        i = max(j, i + 1)
    return runs


def emit_class(out, stubs, k, settings):
    T = k.cpp_type
    base = BASES[k.base]
    tpl = "template <%s>\n" % k.params if k.is_template else ""
    inl = ""
    tag = '"%s"' % settings["tag"] if settings["tag"] else "VX_MODULE_TAG"
    source = settings["source"]
    root = k.family if k.family else T

    out.add("// ---- %s" % T)
    out.add(tpl + "void %s::operator<<(PDB_SEGMENT_TEMPLATE<%s>& segment) {" % (T, base))
    out.add("    PDB_SEGMENT& s = segment.segment();")
    out.add('    PDB_TRANSFER_SCOPE scope(s, s_base_thunk.m_class_info, this, %s, "%s");' % (tag, source))
    if k.parent:
        out.add("    { PDB_SEGMENT_TEMPLATE<%s::pdb_seg_base> p(s); %s::operator<<(p); }" % (k.parent, k.parent))
    # A run of two or more members of the fixed-size kinds and enumerations
    # is read at once where the reader reads in place, its bytes are all
    # there and its enumerations are in range (PDB_K_RUN): the members' own
    # lines then only leave the last member's context set, as moving them one
    # by one does. One line per member, so that every member keeps its line.
    runs = member_runs(k.members)
    for i, (name, _, cpp) in enumerate(k.members):
        desc = "static const PDB_MEMBER_DESC d = {&typeid(decltype(%s)), sizeof(decltype(%s)), __LINE__};" % (
            name, name)
        context = 's.set_member("%s", __LINE__, &d);' % k.archive_names.get(name, name)
        move = "%s::xfer(s, %s);" % (cpp, name)
        run = runs.get(i)
        if run is None:
            out.add("    { %s %s %s }" % (desc, context, move))
        elif run[0] == i:
            members = k.members[run[0]:run[1]]
            out.add("    { const bool pdb_run = PDB_K_RUN<%s>::take(s, %s); { %s if (!pdb_run) { %s %s } }"
                    % (", ".join(m[2] for m in members), ", ".join(m[0] for m in members), desc, context, move))
        elif run[1] - 1 == i:
            out.add("    { %s %s if (!pdb_run) %s } }" % (desc, context, move))
        else:
            out.add("    { %s if (!pdb_run) { %s %s } }" % (desc, context, move))
    if k.after_read:
        out.add("    if (s.is_reading() && !s.is_releasing()) %s();" % k.after_read)
    out.add("}")
    out.add(tpl + inl + "PDB_BASE_CLASS_THUNK<%s> %s::s_base_thunk;" % (T, T))
    out.add(tpl + "void %s::serialize(PDB_SEGMENT& s) {" % T)
    out.add("    PDB_SEGMENT_TEMPLATE<%s> t(s);" % base)
    out.add("    *this << t;")
    out.add("}")
    out.add(tpl + "PDB_CLASS_INFO* %s::pdb_class_info() const { return s_base_thunk.m_class_info; }" % T)
    if k.virtual:
        out.add(tpl + "PDB_CLASS_INFO* %s::pdb_class_info() { return s_base_thunk.m_class_info; }" % T)
    out.add(tpl + "void %s::operator<<(const PDB_SET_LAST_THIS_PTR& last) {" % T)
    out.add("    if (s_base_thunk.m_class_info) s_base_thunk.m_class_info->set_last_this(last.ptr);")
    out.add("}")
    out.add(tpl + "unsigned %s::pdb_class_body_hash() const { return pdb_compute_body_hash(); }" % T)
    out.add(tpl + "unsigned %s::pdb_compute_body_hash() {" % T)
    out.add("    unsigned h = %du;" % k.start)
    for name, _, cpp in ([] if k.nohash else k.members):
        if name in k.unhashed:
            continue
        out.add("    h = %s::template hash<decltype(%s::%s)>(h);" % (cpp, T, name))
    out.add("    return h;")
    out.add("}")
    out.add(tpl + "unsigned %s::pdb_min_bytes() {" % T)
    terms = ["%s::template min_bytes<decltype(%s::%s)>()" % (cpp, T, name) for name, _, cpp in k.members]
    if k.parent:
        terms.append("%s::pdb_min_bytes()" % k.parent)
    out.add("    return 0u%s;" % "".join(" + " + t for t in terms))
    out.add("}")
    out.add(tpl + "void %s::pdb_construct(PDB_SEGMENT& s, void* storage) {" % T)
    if k.abstract:
        out.add("    (void)s;")
        out.add("    (void)storage;")
    else:
        out.add("    %s* object = new (storage) %s();" % (T, T))
        out.add("    object->serialize(s);")
    out.add("}")
    out.add(tpl + "void %s::pdb_transfer(PDB_SEGMENT& s, void* object) { static_cast<%s*>(object)->serialize(s); }"
            % (T, T))
    out.add(tpl + "void %s::pdb_destroy(void* object) {" % T)
    if k.destroy and not k.abstract:
        out.add("    static_cast<%s*>(object)->~%s();" % (T, k.name.split("::")[-1]))
    else:
        out.add("    (void)object;")
    out.add("}")
    if k.virtual:
        out.add(tpl + "PDB_VIRTUAL_OBJECT_BASE* %s::pdb_to_virtual_base(void* object) {" % T)
        out.add("    return static_cast<%s*>(object);" % T)
        out.add("}")
    out.add(tpl + "void %s::pdb_register() {" % T)
    cb = "nullptr, nullptr, nullptr" if k.abstract else \
        "&%s::pdb_construct, &%s::pdb_transfer, %s" % (T, T, "&%s::pdb_destroy" % T if k.destroy else "nullptr")
    vb = "&%s::pdb_to_virtual_base" % T if k.virtual else "nullptr"
    out.add("    s_base_thunk.m_class_info = PDB_CLASS_INFO::register_class(")
    out.add("        typeid(%s), typeid(%s), sizeof(%s), pdb_compute_body_hash(), %s::segment_info()," % (T, root, T, base))
    out.add("        &%s::s_base_thunk.m_object_info, %s, %s);" % (root, cb, vb))
    out.add("}")
    out.add()

    # The stub that is never meant to run.
    other = "const PDB_VIRTUAL_OBJECT_BASE*" if k.virtual else "const %s*" % T
    stubs.add(tpl + "bool %s::is_auto_match_pdb_xfr(%s, PDB_MATCH_DATA*) const {" % (T, other))
    stubs.add('    MSG_INTERNAL_ERROR::report("Auto-generation of %s::is_auto_match_pdb_xfr is not enabled", %s, '
              '"%s", __LINE__);' % (k.name, tag, settings["stubs"]))
    stubs.add("}")


def generate(name, decls, out_dir):
    settings, includes, classes, order = parse(decls)
    if not settings["source"]:
        settings["source"] = name + "__pdb"
    if not settings["stubs"]:
        settings["stubs"] = name + "__pdbg"

    banner = "// Generated by tools/pdb/pdb_gen.py from %s. Do not edit." % ", ".join(
        os.path.basename(d) for d in decls)
    header = Out()
    header.add(banner)
    header.add("#pragma once")
    header.add('#include "pdb_stl_sys.h"')
    # A template's header includes this one at its end; including it here too
    # lets either come first.
    for inc in includes:
        header.add("#include %s" % inc)
    if not includes:
        header.add()
    tstubs = Out()
    for c in classes:
        if c.is_template:
            emit_class(header, tstubs, c, settings)
    header.lines.extend(tstubs.lines)
    header.add()
    header.add("// Registers the persisted classes of %s, in load order." % name)
    header.add("void %s_pdb_register_classes();" % name)

    cpp = Out()
    cpp.add(banner)
    for inc in includes:
        cpp.add("#include %s" % inc)
    cpp.add('#include "%s__pdb_auto.h"' % name)
    cpp.add()
    stubs = Out()
    stubs.add(banner)
    for inc in includes:
        stubs.add("#include %s" % inc)
    stubs.add('#include "%s__pdb_auto.h"' % name)
    stubs.add()
    stubs.add("#pragma GCC diagnostic ignored \"-Wunused-parameter\"")
    for c in classes:
        if not c.is_template:
            emit_class(cpp, stubs, c, settings)
    cpp.add("void %s_pdb_register_classes() {" % name)
    for t in order:
        cpp.add("    %s::pdb_register();" % t)
    cpp.add("}")

    os.makedirs(out_dir, exist_ok=True)
    for suffix, content in (("__pdb_auto.h", header), ("__pdb_auto.cpp", cpp), ("__pdbg_auto.cpp", stubs)):
        write_if_changed(os.path.join(out_dir, name + suffix), content.text())


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--name", required=True, help="library name: prefix of the outputs")
    ap.add_argument("--out-dir", required=True)
    ap.add_argument("decls", nargs="*")
    a = ap.parse_args()
    try:
        generate(a.name, a.decls, a.out_dir)
    except (DeclError, OSError) as e:
        print("pdb_gen: error: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
