#!/usr/bin/env python3
"""Generates the string tables of blockenumtext from its registry.

Inputs (h/data/blockenumtext/):
  keys.tsv         one row per key of every key enumeration:
                   enumeration, index, name, value_type, values
  value_enums.tsv  one row per value of every value enumeration of its own:
                   enumeration, value, name, user_string, served
  cga_enumerations.tsv  the cell-parameter key enumerations: enumeration, count
  cga_keys.tsv     their named keys: enumeration, key, name, values (the other
                   keys are param_<key, four digits>)
and, from the shared registry (--shared, h/data/translators), the value
enumerations named in SHARED_VALUE_ENUMS (value, debug_string, user_string).

Outputs (into the output directory):
  astr_data_enums_auto.h   the enumeration types with their _DATA_MAX counts
  astr_functions_auto.h    the declarations of the lookups
  astr_tables_auto.cpp     the tables and the lookups
  dev_data_key_traits_auto.h  DEV_DATA_KEY_TRAITS<E>: the key lookups of each
                           enumeration under one template name (partbase)
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from genlib import TsvError, c_string, read_tsv as read_table, write_if_changed  # noqa: E402

KINDS = ['BOOL', 'INT', 'ENUM', 'STRING', '2D_INT', 'VEC_INT', 'VEC_DOUBLE', 'VEC_STRING', 'STRING_HASH']
# The value enumerations of other registry files that the key rules and the
# value types use.
SHARED_VALUE_ENUMS = ['DEV_POWER_TYPE_NAME_ENUM', 'DEV_VOLTAGE_OPTION_TYPE_ENUM', 'DEV_VOLTAGE_OPTION_ENUM',
                      'GEN_TYPE_ENUM', 'DB_INPUT_PORT_TYPE', 'DB_OUTPUT_PORT_TYPE']
NAME_RE = re.compile(r'^[A-Za-z0-9_]+$')


def fail(msg):
    sys.stderr.write('gen_blockenumtext: %s\n' % msg)
    sys.exit(1)


def read_tsv(path, columns=None, header=None):
    """The rows of a table as a list of (line number, cells); every fault of
    the file stops the generator with a message naming it."""
    try:
        return list(read_table(path, header=header, columns=columns, skip_blank=True, skip_comments=True))
    except OSError as e:
        fail('%s: cannot read: %s' % (path, e.strerror or e))
    except TsvError as e:
        if e.kind == 'encoding':
            fail('%s:%d: byte 0x%02x is not %s text' % (e.path, e.line, e.got, e.expected.upper()))
        fail('%s:%d: %d columns, expected %d' % (e.path, e.line, e.got, e.expected))


class KeyEnum:
    def __init__(self, name):
        self.name = name
        self.keys = []          # (index, name, value_type, values)
        m = re.match(r'^DEV_(.+?)_(2D_INT|VEC_INT|VEC_DOUBLE|VEC_STRING|STRING_HASH|BOOL|INT|ENUM|STRING)_DATA_ENUM$', name)
        c = re.match(r'^CGA_(BOOL|INT|ENUM|TIME)_DATA_ENUM$', name)
        self.invalid_name = None
        self.cga = c is not None
        if c:
            # Cell-parameter keys: enumerator CGA_<KIND>_<NAME>, -1 invalid.
            self.owner, self.kind = 'CGA', c.group(1)
            self.prefix = 'CGA_%s_' % self.kind
            self.max_name = 'CGA_%s_DATA_MAX' % self.kind
            self.invalid_name = 'CGA_%s_DATA_INVALID' % self.kind
            self.begin_name = None
        elif m:
            self.owner, self.kind = m.group(1), m.group(2)
            self.prefix = 'DEV_%s_' % self.owner
            self.max_name = name[:-len('_ENUM')] + '_MAX'
            self.begin_name = None
        elif name == 'DEV_KP_FIELD_ENUM':
            self.owner, self.kind = 'KP_FIELD', 'FIELD'
            self.prefix = 'DEV_KP_FIELD_'
            self.max_name = 'DEV_KP_FIELD_MAX'
            self.begin_name = 'DEV_KP_FIELD_BEGIN'
        else:
            fail('unknown key enumeration %s' % name)

    @property
    def lower(self):
        return self.name.lower()

    def enumerator(self, name):
        return self.prefix + (name.upper() if self.cga else name)

    def value_shape(self):
        """Which enum-data functions the enumeration has: 1 (key), 'index', '2d' or None."""
        if self.cga:
            return 'one' if self.kind == 'ENUM' else None
        if self.kind in ('INT', 'ENUM', 'FIELD'):
            return 'one'
        if self.kind == 'VEC_INT':
            return 'index'
        if self.kind == '2D_INT':
            return '2d'
        return None


class ValueEnum:
    def __init__(self, name):
        self.name = name
        self.values = []        # (value, name, user)
        self.served = None

    @property
    def lower(self):
        return self.name.lower()


def load_shared_enum(path, enum):
    """A value enumeration of the shared registry (value, debug_string, user_string)."""
    ve = ValueEnum(enum)
    ve.served = 'no'
    rows = iter(read_tsv(path, header=True))
    _, header = next(rows)
    if header[:2] != ['value', 'debug_string']:
        fail('%s: unexpected header %r' % (path, header))
    for lineno, cells in rows:
        if int(cells[0]) != len(ve.values):
            fail('%s:%d: values must run from 0 without gaps' % (path, lineno))
        ve.values.append((int(cells[0]), cells[1], cells[2] if len(cells) > 2 and cells[2] else cells[1]))
    return ve


CGA_NAME_RE = re.compile(r'^[a-z][a-z0-9_]*$')
# The value type (GEN_TYPE_ENUM name) of the keys of each cell-parameter kind.
CGA_VALUE_TYPES = {'BOOL': 'BOOL', 'INT': 'INT', 'ENUM': 'ENUM_DATA', 'TIME': 'QWORD'}


def load_cga(data_dir, values, gen_types):
    """The cell-parameter key enumerations: `count` keys each, named by
    cga_keys.tsv or param_<key>; ENUM keys may name a value enumeration."""
    enums = {}
    order = []
    for lineno, (enum, count) in read_tsv(os.path.join(data_dir, 'cga_enumerations.tsv'), 2):
        if not re.match(r'^CGA_(BOOL|INT|ENUM|TIME)_DATA_ENUM$', enum) or enum in enums:
            fail('cga_enumerations.tsv:%d: bad or repeated enumeration %s' % (lineno, enum))
        if not count.isdigit() or int(count) < 1:
            fail('cga_enumerations.tsv:%d: bad count %s' % (lineno, count))
        ke = KeyEnum(enum)
        enums[enum] = (ke, {})
        ke.count = int(count)
        order.append(ke)
    for lineno, (enum, key, name, vals) in read_tsv(os.path.join(data_dir, 'cga_keys.tsv'), 4):
        if enum not in enums:
            fail('cga_keys.tsv:%d: unknown enumeration %s' % (lineno, enum))
        ke, named = enums[enum]
        if not key.isdigit() or int(key) >= ke.count or int(key) in named:
            fail('cga_keys.tsv:%d: key %s outside %s or repeated' % (lineno, key, enum))
        if not CGA_NAME_RE.match(name) or name.startswith('param_'):
            fail('cga_keys.tsv:%d: bad key name %r' % (lineno, name))
        rules = []
        if vals != '-':
            m = re.match(r'^\*:([A-Z0-9_]+)$', vals)
            if not m or ke.kind != 'ENUM' or m.group(1) not in values:
                fail('cga_keys.tsv:%d: bad values %r (ENUM keys only, *:<value enumeration>)' % (lineno, vals))
            rules.append(('*', 0, m.group(1)))
        named[int(key)] = (name, rules)
    for ke in order:
        _, named = enums[ke.name]
        vtype = gen_types[CGA_VALUE_TYPES[ke.kind]]
        for key in range(ke.count):
            name, rules = named.get(key, ('param_%04d' % key, []))
            ke.keys.append((key, name, vtype, rules))
    return order


def load(data_dir, shared_dirs, referenced):
    key_rows = read_tsv(os.path.join(data_dir, 'keys.tsv'), 5)
    value_rows = read_tsv(os.path.join(data_dir, 'value_enums.tsv'), 5)
    values = {}
    order_values = []
    # Value enumerations that other parts of the registry keep (enumtext's
    # tables) are read from there, not copied.
    for enum in referenced:
        for d in shared_dirs:
            path = os.path.join(d, enum.lower() + '.tsv')
            if os.path.exists(path):
                ve = load_shared_enum(path, enum)
                values[enum] = ve
                order_values.append(ve)
                break
        else:
            fail('value enumeration %s is in no registry directory' % enum)
    for lineno, (enum, value, name, user, served) in value_rows:
        ve = values.get(enum)
        if ve is None:
            ve = values[enum] = ValueEnum(enum)
            order_values.append(ve)
        if int(value) != len(ve.values):
            fail('value_enums.tsv:%d: %s values must run from 0 without gaps' % (lineno, enum))
        if not NAME_RE.match(name):
            fail('value_enums.tsv:%d: bad name %r' % (lineno, name))
        if served not in ('yes', 'no'):
            fail('value_enums.tsv:%d: served must be yes or no' % lineno)
        if ve.served is not None and ve.served != served:
            fail('value_enums.tsv:%d: %s is served in some rows only' % (lineno, enum))
        ve.served = served
        ve.values.append((int(value), name, name if user == '-' else user))
    for ve in order_values:
        names = [n for _, n, _ in ve.values]
        if len(set(names)) != len(names):
            fail('%s has duplicate names' % ve.name)
    gen_types = {n: v for v, n, _ in values['GEN_TYPE_ENUM'].values} if 'GEN_TYPE_ENUM' in values else None
    if gen_types is None:
        fail('value_enums.tsv lacks GEN_TYPE_ENUM')

    enums = {}
    order_enums = []
    for lineno, (enum, index, name, vtype, vals) in key_rows:
        ke = enums.get(enum)
        if ke is None:
            ke = enums[enum] = KeyEnum(enum)
            if ke.cga:
                fail('keys.tsv:%d: %s belongs in cga_keys.tsv' % (lineno, enum))
            order_enums.append(ke)
        if int(index) != len(ke.keys):
            fail('keys.tsv:%d: %s keys must run from 0 without gaps' % (lineno, enum))
        if not NAME_RE.match(name):
            fail('keys.tsv:%d: bad key name %r' % (lineno, name))
        if ke.kind not in ('FIELD',) and not name.startswith(ke.kind + '_'):
            fail('keys.tsv:%d: key %s of %s lacks the prefix %s_' % (lineno, name, enum, ke.kind))
        if ke.kind == 'INT' and name.startswith('INT_NUM_PINS'):
            fail('keys.tsv:%d: INT_NUM_PINS is a fixed line of the package file' % lineno)
        if vtype not in gen_types:
            fail('keys.tsv:%d: unknown value type %s' % (lineno, vtype))
        rules = []
        if vals != '-':
            for rule in vals.split(','):
                m = re.match(r'^(\*|c(\d+)|i(\d+)):([A-Z0-9_]+)$', rule)
                if not m:
                    fail('keys.tsv:%d: bad values %r' % (lineno, rule))
                target = m.group(4)
                if target not in values:
                    fail('keys.tsv:%d: unknown value enumeration %s' % (lineno, target))
                shape = ke.value_shape()
                if shape is None:
                    fail('keys.tsv:%d: %s keys hold no named values' % (lineno, ke.kind))
                if m.group(2) is not None:
                    if shape != '2d':
                        fail('keys.tsv:%d: a column rule needs a 2D_INT key' % lineno)
                    rules.append(('c', int(m.group(2)), target))
                elif m.group(3) is not None:
                    if shape != 'index':
                        fail('keys.tsv:%d: an index rule needs a VEC_INT key' % lineno)
                    rules.append(('i', int(m.group(3)), target))
                else:
                    rules.append(('*', 0, target))
        ke.keys.append((int(index), name, gen_types[vtype], rules))
    order_enums.extend(load_cga(data_dir, values, gen_types))
    for ke in order_enums:
        names = [n for _, n, _, _ in ke.keys]
        if len(set(names)) != len(names):
            fail('%s has duplicate key names' % ke.name)
        upper = [n.upper() for n in names]
        if len(set(upper)) != len(upper):
            fail('%s has key names that differ only in case' % ke.name)
    return order_enums, order_values, values


def gen_enums_header(enums, values):
    out = ['// Generated by tools/blockenumtext/gen_blockenumtext.py from h/data/blockenumtext; do not edit.',
           '// The key enumerations of the device data and the value enumerations served',
           '// by blockenumtext. Every type has a fixed underlying int, so that any',
           '// integer read from a file can be held and range-checked. The types have',
           '// default visibility, so that template instances over them can be',
           '// exported by the libraries that compile them.',
           '#pragma once', '', '#pragma GCC visibility push(default)', '']
    for ke in enums:
        out.append('enum %s : int {' % ke.name)
        if ke.invalid_name:
            out.append('    %s = -1,' % ke.invalid_name)
        if ke.begin_name:
            out.append('    %s = 0,' % ke.begin_name)
        for index, name, _, _ in ke.keys:
            out.append('    %s = %d,' % (ke.enumerator(name), index))
        out.append('    %s = %d' % (ke.max_name, len(ke.keys)))
        out.append('};')
        out.append('')
    for ve in values:
        if ve.served != 'yes':
            continue
        base = ve.name[:-len('_ENUM')]
        out.append('enum %s : int {' % ve.name)
        out.append('    %s_INVALID = -1,' % base)
        out.append('    %s_BEGIN = 0,' % base)
        for value, name, _ in ve.values:
            out.append('    %s_%s = %d,' % (base, name, value))
        out.append('    %s_END = %d,' % (base, len(ve.values)))
        out.append('    %s_MAX = %d' % (base, len(ve.values)))
        out.append('};')
        out.append('')
    out.append('#pragma GCC visibility pop')
    out.append('')
    return '\n'.join(out)


def gen_functions_header(enums, values):
    out = ['// Generated by tools/blockenumtext/gen_blockenumtext.py from h/data/blockenumtext; do not edit.',
           '#pragma once', '', '#include "astr_data_enums_auto.h"', '#include "heapsvc.h"', '']
    for ke in enums:
        e, l = ke.name, ke.lower
        out.append('// %s' % e)
        out.append('bool astr_exists_%s_by_string(const char* name);' % l)
        out.append('%s astr_get_%s_by_string(const char* name);' % (e, l))
        out.append('const char* astr_get_debug_string(%s key);' % e)
        if not ke.cga:
            out.append('int astr_get_enum_value_type(%s key);' % e)
        shape = ke.value_shape()
        if shape == 'one':
            out.append('bool astr_exists_enum_data_by_string(%s key, const char* text);' % e)
            out.append('int astr_get_enum_data_by_string(%s key, const char* text);' % e)
            out.append('void astr_get_enum_data_debug_string(%s key, int value, MEM_STRING* text);' % e)
        elif shape == 'index':
            out.append('bool astr_exists_enum_data_by_string(%s key, int index, const char* text);' % e)
            out.append('int astr_get_enum_data_by_string(%s key, int index, const char* text);' % e)
            out.append('void astr_get_enum_data_debug_string(%s key, int index, int value, MEM_STRING* text);' % e)
        elif shape == '2d':
            out.append('bool astr_exists_enum_data_by_string(%s key, int row, int column, const char* text);' % e)
            out.append('int astr_get_enum_data_by_string(%s key, int row, int column, const char* text);' % e)
            out.append('void astr_get_enum_data_debug_string(%s key, int row, int column, int value, MEM_STRING* text);' % e)
        out.append('')
    for ve in values:
        if ve.served != 'yes':
            continue
        e, l = ve.name, ve.lower
        out.append('// %s' % e)
        out.append('bool astr_exists_%s_by_string(const char* name);' % l)
        out.append('%s astr_get_%s_by_string(const char* name);' % (e, l))
        out.append('const char* astr_get_debug_string(%s value);' % e)
        out.append('const char* astr_get_user_string(%s value);' % e)
        out.append('')
    out.append('// Every key enumeration, for listings and tests.')
    out.append('struct ASTR_KEY_TABLE;')
    out.append('int astr_key_enumeration_count();')
    out.append('const ASTR_KEY_TABLE* astr_key_enumeration(int i);')
    out.append('')
    return '\n'.join(out)


def sorted_index(names):
    return sorted(((n, v) for v, n in names), key=lambda p: p[0].encode())


def gen_tables(enums, values):
    out = ['// Generated by tools/blockenumtext/gen_blockenumtext.py from h/data/blockenumtext; do not edit.',
           '#include "blockenumtext.h"', '#include "astr_engine.h"', '', 'namespace {', '']
    for ve in values:
        l = ve.lower
        out.append('const char* const k_%s_names[] = {' % l)
        out.extend('    %s,' % c_string(n) for _, n, _ in ve.values)
        out.append('};')
        out.append('const char* const k_%s_users[] = {' % l)
        out.extend('    %s,' % c_string(u) for _, _, u in ve.values)
        out.append('};')
        out.append('const ASTR_NAME_ENTRY k_%s_sorted[] = {' % l)
        out.extend('    {%s, %d},' % (c_string(n), v) for n, v in sorted_index([(v, n) for v, n, _ in ve.values]))
        out.append('};')
        out.append('[[maybe_unused]] const ASTR_VALUE_SET k_%s = {%s, %d, k_%s_names, k_%s_users, k_%s_sorted};'
                   % (l, c_string(ve.name), len(ve.values), l, l, l))
        out.append('')
    for ke in enums:
        l = ke.lower
        out.append('const char* const k_%s_names[] = {' % l)
        out.extend('    %s,' % c_string(n) for _, n, _, _ in ke.keys)
        out.append('};')
        out.append('const int k_%s_types[] = {%s};' % (l, ', '.join(str(t) for _, _, t, _ in ke.keys)))
        if ke.name == 'CGA_TIME_DATA_ENUM':
            # A time key's debug name is its enumerator without "CGA_"
            # ("TIME_IOPLL_REF_BUF_DLY"); it is looked up by its name.
            out.append('const char* const k_%s_debug[] = {' % l)
            out.extend('    %s,' % c_string('TIME_' + n.upper()) for _, n, _, _ in ke.keys)
            out.append('};')
        out.append('const ASTR_NAME_ENTRY k_%s_sorted[] = {' % l)
        out.extend('    {%s, %d},' % (c_string(n), v) for n, v in sorted_index([(i, n) for i, n, _, _ in ke.keys]))
        out.append('};')
        rules = [(i, r) for i, _, _, rs in ke.keys for r in rs]
        if rules:
            out.append('const ASTR_VALUE_RULE k_%s_rules[] = {' % l)
            for i, (pos, at, target) in rules:
                out.append("    {%d, '%s', %d, &k_%s}," % (i, pos, at, target.lower()))
            out.append('};')
            rules_ref = 'k_%s_rules' % l
        else:
            rules_ref = 'nullptr'
        out.append('const ASTR_KEY_TABLE k_%s = {%s, %d, k_%s_names, k_%s_types, k_%s_sorted, %s, %d};'
                   % (l, c_string(ke.name), len(ke.keys), l, l, l, rules_ref, len(rules)))
        out.append('')
    out.append('}  // namespace')
    out.append('')
    for ke in enums:
        e, l = ke.name, ke.lower
        t = 'k_%s' % l
        out.append('bool astr_exists_%s_by_string(const char* name) { return astr_find_key(%s, name) >= 0; }' % (l, t))
        out.append('%s astr_get_%s_by_string(const char* name) { return static_cast<%s>(astr_find_key(%s, name)); }'
                   % (e, l, e, t))
        if ke.name == 'CGA_TIME_DATA_ENUM':
            out.append('const char* astr_get_debug_string(%s key) { return key >= 0 && key < %d ? k_%s_debug[key] : ""; }'
                       % (e, len(ke.keys), l))
        else:
            out.append('const char* astr_get_debug_string(%s key) { return astr_key_name(%s, key); }' % (e, t))
        if not ke.cga:
            out.append('int astr_get_enum_value_type(%s key) { return astr_key_value_type(%s, key); }' % (e, t))
        shape = ke.value_shape()
        if shape == 'one':
            out.append('bool astr_exists_enum_data_by_string(%s key, const char* text) { return astr_value_by_name(%s, key, ASTR_ANY, ASTR_ANY, text, nullptr); }' % (e, t))
            out.append('int astr_get_enum_data_by_string(%s key, const char* text) { int v = -1; astr_value_by_name(%s, key, ASTR_ANY, ASTR_ANY, text, &v); return v; }' % (e, t))
            out.append('void astr_get_enum_data_debug_string(%s key, int value, MEM_STRING* text) { astr_value_text(%s, key, ASTR_ANY, ASTR_ANY, value, true, text); }' % (e, t))
        elif shape == 'index':
            out.append('bool astr_exists_enum_data_by_string(%s key, int index, const char* text) { return astr_value_by_name(%s, key, ASTR_ANY, index, text, nullptr); }' % (e, t))
            out.append('int astr_get_enum_data_by_string(%s key, int index, const char* text) { int v = -1; astr_value_by_name(%s, key, ASTR_ANY, index, text, &v); return v; }' % (e, t))
            out.append('void astr_get_enum_data_debug_string(%s key, int index, int value, MEM_STRING* text) { astr_value_text(%s, key, ASTR_ANY, index, value, false, text); }' % (e, t))
        elif shape == '2d':
            out.append('bool astr_exists_enum_data_by_string(%s key, int row, int column, const char* text) { return astr_value_by_name(%s, key, row, column, text, nullptr); }' % (e, t))
            out.append('int astr_get_enum_data_by_string(%s key, int row, int column, const char* text) { int v = -1; astr_value_by_name(%s, key, row, column, text, &v); return v; }' % (e, t))
            out.append('void astr_get_enum_data_debug_string(%s key, int row, int column, int value, MEM_STRING* text) { astr_value_text(%s, key, row, column, value, false, text); }' % (e, t))
        out.append('')
    for ve in values:
        if ve.served != 'yes':
            continue
        e, l = ve.name, ve.lower
        t = 'k_%s' % l
        out.append('bool astr_exists_%s_by_string(const char* name) { return astr_find_value(%s, name) >= 0; }' % (l, t))
        out.append('%s astr_get_%s_by_string(const char* name) { return static_cast<%s>(astr_find_value(%s, name)); }'
                   % (e, l, e, t))
        out.append('const char* astr_get_debug_string(%s value) { return astr_value_name(%s, value); }' % (e, t))
        out.append('const char* astr_get_user_string(%s value) { return astr_value_user_name(%s, value); }' % (e, t))
        out.append('')
    out.append('static const ASTR_KEY_TABLE* const k_all_key_tables[] = {')
    out.extend('    &k_%s,' % ke.lower for ke in enums)
    out.append('};')
    out.append('int astr_key_enumeration_count() { return %d; }' % len(enums))
    out.append('const ASTR_KEY_TABLE* astr_key_enumeration(int i) {')
    out.append('    return i >= 0 && i < %d ? k_all_key_tables[i] : nullptr;' % len(enums))
    out.append('}')
    out.append('')
    return '\n'.join(out)


def gen_traits_header(enums):
    out = ['// Generated by tools/blockenumtext/gen_blockenumtext.py from h/data/blockenumtext; do not edit.',
           '// The key lookups of every data-key enumeration under one template name, so',
           '// that the typed-key templates of the device-database grammar can reach the',
           '// per-enumeration functions of blockenumtext.',
           '#pragma once', '', '#include "blockenumtext.h"', '',
           'template <class E>', 'struct DEV_DATA_KEY_TRAITS;', '']
    for ke in (k for k in enums if not k.cga):
        e, l = ke.name, ke.lower
        out.append('template <>')
        out.append('struct DEV_DATA_KEY_TRAITS<%s> {' % e)
        out.append('    static constexpr int max = %s;' % ke.max_name)
        out.append('    static constexpr const char* max_name = %s;' % c_string(ke.max_name))
        out.append('    static bool exists(const char* name) { return astr_exists_%s_by_string(name); }' % l)
        out.append('    static %s get(const char* name) { return astr_get_%s_by_string(name); }' % (e, l))
        out.append('};')
        out.append('')
    return '\n'.join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--data', required=True)
    ap.add_argument('--shared', action='append', default=[],
                    help='registry directory of enumerations named by value rules')
    ap.add_argument('--out', required=True)
    args = ap.parse_args()
    enums, values, _ = load(args.data, args.shared, SHARED_VALUE_ENUMS)
    os.makedirs(args.out, exist_ok=True)
    write_if_changed(os.path.join(args.out, 'astr_data_enums_auto.h'), gen_enums_header(enums, values))
    write_if_changed(os.path.join(args.out, 'astr_functions_auto.h'), gen_functions_header(enums, values))
    write_if_changed(os.path.join(args.out, 'astr_tables_auto.cpp'), gen_tables(enums, values))
    write_if_changed(os.path.join(args.out, 'dev_data_key_traits_auto.h'), gen_traits_header(enums))


if __name__ == '__main__':
    main()
