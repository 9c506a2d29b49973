// A small typed-key schema over the grammar, for the tests, the fuzzer and
// the benchmark: a file level with every value type, and three block kinds
// (named "element" blocks, "power_supply" blocks and the unnamed
// "global_info" block). The owners are plain maps from key to value.
//
// Key enumerations are the real ones of blockenumtext, except the VEC_INT
// keys, which come from a test-only enumeration whose key 1 has names at
// index 1 (no real VEC_INT key has named values).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dev_grammar.h"

// ---- the test-only VEC_INT enumeration ---------------------------------------

enum GT_VEC_INT_DATA_ENUM : int { GT_VEC_INT_PLAIN = 0, GT_VEC_INT_LEVELS = 1, GT_VEC_INT_DATA_MAX = 2 };

// Answers "" for a key out of range instead of reading past the array. These names have to match
// those in DEV_DATA_KEY_TRAITS below, or a written key could not be looked up again.
inline const char* astr_get_debug_string(GT_VEC_INT_DATA_ENUM key) {
    static const char* const names[] = {"VEC_INT_PLAIN", "VEC_INT_LEVELS"};
    return key >= 0 && key < GT_VEC_INT_DATA_MAX ? names[key] : "";
}
// Only VEC_INT_LEVELS at index 1 has names: "MID" there gives 1, while the same text at index 0,
// or any other text, gives -1. The two lookups below share this function, so they cannot disagree
// about what exists.
inline int gt_level_value(GT_VEC_INT_DATA_ENUM key, int index, const char* text) {
    if (key != GT_VEC_INT_LEVELS || index != 1) return -1;
    static const char* const levels[] = {"LOW", "MID", "HIGH"};
    for (int v = 0; v < 3; ++v)
        if (std::string(text) == levels[v]) return v;
    return -1;
}
inline bool astr_exists_enum_data_by_string(GT_VEC_INT_DATA_ENUM key, int index, const char* text) {
    return gt_level_value(key, index, text) >= 0;
}
inline int astr_get_enum_data_by_string(GT_VEC_INT_DATA_ENUM key, int index, const char* text) {
    return gt_level_value(key, index, text);
}
// The reverse of gt_level_value, and its list must stay in the same order. The text is cleared
// first, so a value without a name leaves it empty: 2 gives "HIGH", 3 gives "".
inline void astr_get_enum_data_debug_string(GT_VEC_INT_DATA_ENUM key, int index, int value, MEM_STRING* text) {
    static const char* const levels[] = {"LOW", "MID", "HIGH"};
    text->clear();
    if (key == GT_VEC_INT_LEVELS && index == 1 && value >= 0 && value < 3) text->assign(levels[value]);
}
// The specialization has to be seen before the first template that uses the traits with this
// enumeration, so it stays above the binding functions.
template <>
struct DEV_DATA_KEY_TRAITS<GT_VEC_INT_DATA_ENUM> {
    static constexpr int max = GT_VEC_INT_DATA_MAX;
    static constexpr const char* max_name = "GT_VEC_INT_DATA_MAX";
    static bool exists(const char* name) {
        return std::string(name) == "VEC_INT_PLAIN" || std::string(name) == "VEC_INT_LEVELS";
    }
    static GT_VEC_INT_DATA_ENUM get(const char* name) {
        // -1 for a name that is no key, as blockenumtext's lookups answer.
        if (std::string(name) == "VEC_INT_PLAIN") return GT_VEC_INT_PLAIN;
        // The enumeration has int as its fixed underlying type, which makes -1 a valid value to
        // cast to it.
        return std::string(name) == "VEC_INT_LEVELS" ? GT_VEC_INT_LEVELS : static_cast<GT_VEC_INT_DATA_ENUM>(-1);
    }
};

// ---- owners ---------------------------------------------------------------------

using GT_PAIRS = std::map<DEV_STRING, DEV_STRING>;

// One map for each value type. A map holds a key once and iterates in key order, so the written
// text depends on the contents and not on the order in which they were set.
struct GT_TOP {
    std::map<DEV_BASIC_INFO_BOOL_DATA_ENUM, bool> b;
    std::map<DEV_BASIC_INFO_INT_DATA_ENUM, int> i;
    std::map<DEV_BASIC_INFO_ENUM_DATA_ENUM, int> e;
    std::map<DEV_BASIC_INFO_STRING_DATA_ENUM, DEV_STRING> s;
    std::map<DEV_BASIC_INFO_2D_INT_DATA_ENUM, DEV_INT_2D_VECTOR> t;
    // The only map here keyed by the test-only enumeration.
    std::map<GT_VEC_INT_DATA_ENUM, DEV_INT_VECTOR> vi;
    std::map<DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM, DEV_DOUBLE_VECTOR> vd;
    std::map<DEV_PAD_INFO_VEC_STRING_DATA_ENUM, DEV_STRING_VECTOR> vs;
    // Bound to the reader only where DEV_GRAMMAR_HAS_STRING_HASH is set, yet declared and compared
    // in every build.
    std::map<DEV_PAD_STRING_HASH_DATA_ENUM, GT_PAIRS> h;
    bool operator==(const GT_TOP& o) const {
        return b == o.b && i == o.i && e == o.e && s == o.s && t == o.t && vi == o.vi && vd == o.vd && vs == o.vs &&
               h == o.h;
    }
};

struct GT_ELEMENT {
    std::map<DEV_ELEMENT_DESC_BOOL_DATA_ENUM, bool> b;
    std::map<DEV_ELEMENT_DESC_INT_DATA_ENUM, int> i;
    std::map<DEV_ELEMENT_DESC_STRING_DATA_ENUM, DEV_STRING> s;
    std::map<DEV_ELEMENT_DESC_2D_INT_DATA_ENUM, DEV_INT_2D_VECTOR> t;
    bool operator==(const GT_ELEMENT& o) const { return b == o.b && i == o.i && s == o.s && t == o.t; }
};

struct GT_SUPPLY {
    std::map<DEV_POWER_SUPPLY_DESC_BOOL_DATA_ENUM, bool> b;
    std::map<DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM, int> i;
    std::map<DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM, int> e;
    std::map<DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM, DEV_STRING> s;
    std::map<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM, DEV_INT_2D_VECTOR> t;
    bool operator==(const GT_SUPPLY& o) const { return b == o.b && i == o.i && e == o.e && s == o.s && t == o.t; }
};

// The block has no name, so there is a single owner, and a second global_info block in a file adds
// to the same maps.
struct GT_GLOBAL {
    std::map<DEV_ROUTING_GLOBAL_INT_DATA_ENUM, int> i;
    std::map<DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM, DEV_INT_2D_VECTOR> t;
    bool operator==(const GT_GLOBAL& o) const { return i == o.i && t == o.t; }
};

struct GT_DATA {
    GT_TOP top;
    // A std::map keeps its elements in place when others are inserted. The block handlers rely on
    // this, since they hold a pointer to the element being read.
    std::map<DEV_STRING, GT_ELEMENT> elements;
    std::map<DEV_STRING, GT_SUPPLY> supplies;
    GT_GLOBAL global;
    // "open NAME" and "close" per block, in file order.
    std::vector<std::string> events;
    // The events are left out on purpose of equality: data filled in by hand has none, and can
    // still equal data that was read.
    bool operator==(const GT_DATA& o) const {
        return top == o.top && elements == o.elements && supplies == o.supplies && global == o.global;
    }
};

// ---- binding a reader -------------------------------------------------------------

template <class E>
void gt_bind(DEV_GRAMMAR_READER& r, int ctx, std::map<E, bool>& m) {
    // The handler holds a reference to the map, so the map has to outlive the reader and must not
    // be moved. A key that comes twice keeps its last value.
    r.add_keys(ctx, dev_grammar_bool_keys<E>([&m](E k, bool v) { m[k] = v; }));
}
template <class E>
void gt_bind(DEV_GRAMMAR_READER& r, int ctx, std::map<E, int>& m, DEV_GRAMMAR_KIND kind) {
    // Integers and enumerated values are both stored as int, so the map's type cannot tell them
    // apart and the caller has to pass the kind.
    r.add_keys(ctx, dev_grammar_int_keys<E>([&m](E k, int v) { m[k] = v; }, kind));
}
template <class E>
void gt_bind(DEV_GRAMMAR_READER& r, int ctx, std::map<E, DEV_STRING>& m) {
    r.add_keys(ctx, dev_grammar_string_keys<E>([&m](E k, const DEV_STRING& v) { m[k] = v; }));
}
template <class E>
void gt_bind(DEV_GRAMMAR_READER& r, int ctx, std::map<E, DEV_INT_2D_VECTOR>& m) {
    r.add_keys(ctx, dev_grammar_2d_int_keys<E>([&m](E k, const DEV_INT_2D_VECTOR& v) { m[k] = v; }));
}
template <class E>
void gt_bind(DEV_GRAMMAR_READER& r, int ctx, std::map<E, DEV_INT_VECTOR>& m) {
    r.add_keys(ctx, dev_grammar_vec_int_keys<E>([&m](E k, const DEV_INT_VECTOR& v) { m[k] = v; }));
}
template <class E>
void gt_bind(DEV_GRAMMAR_READER& r, int ctx, std::map<E, DEV_DOUBLE_VECTOR>& m) {
    r.add_keys(ctx, dev_grammar_vec_double_keys<E>([&m](E k, const DEV_DOUBLE_VECTOR& v) { m[k] = v; }));
}
template <class E>
void gt_bind(DEV_GRAMMAR_READER& r, int ctx, std::map<E, DEV_STRING_VECTOR>& m) {
    r.add_keys(ctx, dev_grammar_vec_string_keys<E>([&m](E k, const DEV_STRING_VECTOR& v) { m[k] = v; }));
}
#if DEV_GRAMMAR_HAS_STRING_HASH
template <class E>
void gt_bind(DEV_GRAMMAR_READER& r, int ctx, std::map<E, GT_PAIRS>& m) {
    // The hash is copied into a sorted map, so comparing and writing do not depend on the hash's
    // iteration order.
    r.add_keys(ctx, dev_grammar_string_hash_keys<E>([&m](E k, const DEV_STRING_STRING_HASH& v) {
                   GT_PAIRS pairs;
                   for (auto it = v.begin(); it != v.end(); ++it)
                       pairs[DEV_STRING(it.get_key().c_str())] = DEV_STRING(it.get_value().c_str());
                   // Replaces the pairs of an earlier line with the same key; they are not merged.
                   m[k] = pairs;
               }));
}
#endif

// Keys of a named block go to the owner of the block being read, which the
// block's open (and resume, after an include) points `owner` at.
template <class T>
using GT_OWNER = std::shared_ptr<T*>;

// All handlers of a block kind share one pointer cell. They look through it when a value arrives,
// not when they are bound, so the value lands in whichever block is open then. The cell starts out
// null, so these handlers may run only after the block's open has set it.
template <class T, class E>
void gt_bind(DEV_GRAMMAR_READER& r, int ctx, const GT_OWNER<T>& owner, std::map<E, bool> T::*m) {
    r.add_keys(ctx, dev_grammar_bool_keys<E>([owner, m](E k, bool v) { ((*owner)->*m)[k] = v; }));
}
template <class T, class E>
void gt_bind(DEV_GRAMMAR_READER& r, int ctx, const GT_OWNER<T>& owner, std::map<E, int> T::*m,
             DEV_GRAMMAR_KIND kind) {
    r.add_keys(ctx, dev_grammar_int_keys<E>([owner, m](E k, int v) { ((*owner)->*m)[k] = v; }, kind));
}
template <class T, class E>
void gt_bind(DEV_GRAMMAR_READER& r, int ctx, const GT_OWNER<T>& owner, std::map<E, DEV_STRING> T::*m) {
    r.add_keys(ctx,
               dev_grammar_string_keys<E>([owner, m](E k, const DEV_STRING& v) { ((*owner)->*m)[k] = v; }));
}
template <class T, class E>
void gt_bind(DEV_GRAMMAR_READER& r, int ctx, const GT_OWNER<T>& owner, std::map<E, DEV_INT_2D_VECTOR> T::*m) {
    r.add_keys(ctx, dev_grammar_2d_int_keys<E>(
                        [owner, m](E k, const DEV_INT_2D_VECTOR& v) { ((*owner)->*m)[k] = v; }));
}

// The named block `word`: each block read is items[name], and the events
// record "open WORD NAME" and "close WORD".
template <class T>
void gt_add_named_block(DEV_GRAMMAR_READER& r, GT_DATA& d, const char* word, int ctx,
                        std::map<DEV_STRING, T>& items, const GT_OWNER<T>& owner) {
    // The handlers run long after this call, so they keep a copy of the word rather than the
    // caller's pointer.
    const std::string w(word);
    // Opening creates the entry, so even an empty block leaves one behind, and a second block of
    // the same name continues the first. Resuming only points the owner back, as an included file
    // may have opened another block of this kind, and records no event. Closing leaves the owner
    // as it is; the next open moves it.
    r.add_block({word, true, ctx,
                 [&d, &items, owner, w](const DEV_STRING& name) {
                     *owner = &items[name];
                     d.events.push_back("open " + w + " " + std::string(name.c_str()));
                 },
                 [&d, w]() { d.events.push_back("close " + w); },
                 [&items, owner](const DEV_STRING& name) { *owner = &items[name]; }});
}

// Binds the whole schema to `data`; the reader keeps references into it.
// Top-level kinds are tried in the order STRING, INT, BOOL, ENUM, 2D_INT,
// VEC_INT, VEC_DOUBLE, VEC_STRING, STRING_HASH.
inline void gt_bind_schema(DEV_GRAMMAR_READER& r, GT_DATA& d) {
    // Context 0 is the file level. The order of these calls is the order of trying named above, so
    // moving a line changes which kind gets a name that two enumerations share.
    gt_bind(r, 0, d.top.s);
    gt_bind(r, 0, d.top.i, DEV_GRAMMAR_INT);
    gt_bind(r, 0, d.top.b);
    gt_bind(r, 0, d.top.e, DEV_GRAMMAR_ENUM);
    gt_bind(r, 0, d.top.t);
    gt_bind(r, 0, d.top.vi);
    gt_bind(r, 0, d.top.vd);
    gt_bind(r, 0, d.top.vs);
#if DEV_GRAMMAR_HAS_STRING_HASH
    gt_bind(r, 0, d.top.h);
#endif

    // The cell is kept alive by the handlers that copy the shared pointer, so it outlasts this
    // function.
    const GT_OWNER<GT_ELEMENT> element = std::make_shared<GT_ELEMENT*>(nullptr);
    // The context number comes first, since the keys and the block are tied together by it.
    const int element_context = r.add_context();
    gt_bind(r, element_context, element, &GT_ELEMENT::b);
    gt_bind(r, element_context, element, &GT_ELEMENT::i, DEV_GRAMMAR_INT);
    gt_bind(r, element_context, element, &GT_ELEMENT::s);
    gt_bind(r, element_context, element, &GT_ELEMENT::t);
    gt_add_named_block(r, d, "element", element_context, d.elements, element);

    // A cell of its own, so that opening a supply never moves the element owner.
    const GT_OWNER<GT_SUPPLY> supply = std::make_shared<GT_SUPPLY*>(nullptr);
    const int supply_context = r.add_context();
    gt_bind(r, supply_context, supply, &GT_SUPPLY::b);
    gt_bind(r, supply_context, supply, &GT_SUPPLY::i, DEV_GRAMMAR_INT);
    gt_bind(r, supply_context, supply, &GT_SUPPLY::e, DEV_GRAMMAR_ENUM);
    gt_bind(r, supply_context, supply, &GT_SUPPLY::s);
    gt_bind(r, supply_context, supply, &GT_SUPPLY::t);
    gt_add_named_block(r, d, "power_supply", supply_context, d.supplies, supply);

    // With a single owner no cell is needed: the handlers refer to d.global directly, and there is
    // nothing to point back after an include, hence the null resume handler.
    const int global = r.add_context();
    gt_bind(r, global, d.global.i, DEV_GRAMMAR_INT);
    gt_bind(r, global, d.global.t);
    r.add_block({"global_info", false, global, [&d](const DEV_STRING&) { d.events.push_back("open global_info"); },
                 [&d]() { d.events.push_back("close global_info"); }, nullptr});
}

// ---- writing ------------------------------------------------------------------------

template <class E>
void gt_write(DEV_STRING& out, bool in_block, const std::map<E, bool>& m) {
    for (const auto& kv : m) dev_grammar_write_bool(out, in_block, kv.first, kv.second);
}
template <class E>
void gt_write(DEV_STRING& out, bool in_block, const std::map<E, int>& m) {
    // Serves integers and enumerated values alike. Unlike for binding, no kind is passed; the
    // key's type is all the writer gets to go by.
    for (const auto& kv : m) dev_grammar_write_int(out, in_block, kv.first, kv.second);
}
template <class E>
void gt_write(DEV_STRING& out, bool in_block, const std::map<E, DEV_STRING>& m) {
    for (const auto& kv : m) dev_grammar_write_string(out, in_block, kv.first, kv.second);
}
template <class E>
void gt_write(DEV_STRING& out, bool in_block, const std::map<E, DEV_INT_2D_VECTOR>& m, const char* indentation) {
    // The indentation is passed separately from in_block because the two do not always go
    // together; see gt_write_data.
    for (const auto& kv : m) dev_grammar_write_2d_int(out, in_block, kv.first, kv.second, indentation);
}
template <class E>
void gt_write(DEV_STRING& out, bool in_block, const std::map<E, DEV_INT_VECTOR>& m) {
    for (const auto& kv : m) dev_grammar_write_vec_int(out, in_block, kv.first, kv.second);
}
template <class E>
void gt_write(DEV_STRING& out, bool in_block, const std::map<E, DEV_DOUBLE_VECTOR>& m) {
    for (const auto& kv : m) dev_grammar_write_vec_double(out, in_block, kv.first, kv.second);
}
template <class E>
void gt_write(DEV_STRING& out, bool in_block, const std::map<E, DEV_STRING_VECTOR>& m) {
    for (const auto& kv : m) dev_grammar_write_vec_string(out, in_block, kv.first, kv.second);
}
template <class E>
void gt_write(DEV_STRING& out, bool in_block, const std::map<E, GT_PAIRS>& m) {
    for (const auto& kv : m) {
        // Copied into a vector because a map's pairs have a const key and so are of another type
        // than the writer's parameter. The pairs stay sorted by key.
        std::vector<std::pair<DEV_STRING, DEV_STRING>> pairs(kv.second.begin(), kv.second.end());
        dev_grammar_write_string_pairs(out, in_block, astr_get_debug_string(kv.first), pairs);
    }
}

// File-level keys come first, then the elements, the supplies and the global block. The events are
// not written, and equal data gives equal text since all the maps are sorted.
inline DEV_STRING gt_write_data(const GT_DATA& d) {
    DEV_STRING out;
    dev_grammar_write_file_header(out, "Grammar test (GT file)");
    gt_write(out, false, d.top.b);
    gt_write(out, false, d.top.i);
    gt_write(out, false, d.top.e);
    gt_write(out, false, d.top.s);
    gt_write(out, false, d.top.t, DEV_2D_INT_INDENT_FILE);
    gt_write(out, false, d.top.vi);
    gt_write(out, false, d.top.vd);
    gt_write(out, false, d.top.vs);
    gt_write(out, false, d.top.h);
    // Blocks come out sorted by name, not in the order in which they were read, so the events
    // after reading the text back may differ from the first ones.
    for (const auto& el : d.elements) {
        dev_grammar_write_block_header(out, "element", el.first, true);
        gt_write(out, true, el.second.b);
        gt_write(out, true, el.second.i);
        gt_write(out, true, el.second.s);
        gt_write(out, true, el.second.t, DEV_2D_INT_INDENT_BLOCK);
        dev_grammar_write_block_end(out);
    }
    for (const auto& su : d.supplies) {
        dev_grammar_write_block_header(out, "power_supply", su.first, true);
        gt_write(out, true, su.second.b);
        gt_write(out, true, su.second.i);
        gt_write(out, true, su.second.e);
        gt_write(out, true, su.second.s);
        // The tables differ from block to block: an element's go with in_block true and the block
        // indentation, a supply's with false and the file indentation, the global block's with
        // true and the file indentation. Folding the three into one helper would change the text.
        gt_write(out, false, su.second.t, DEV_2D_INT_INDENT_FILE);
        dev_grammar_write_block_end(out);
    }
    // An empty global block is left out entirely. Reading it back still compares equal, but no
    // "open global_info" event appears.
    if (!d.global.i.empty() || !d.global.t.empty()) {
        dev_grammar_write_block_header(out, "global_info", DEV_STRING(), false);
        gt_write(out, true, d.global.i);
        gt_write(out, true, d.global.t, DEV_2D_INT_INDENT_FILE);
        dev_grammar_write_block_end(out);
    }
    return out;
}
