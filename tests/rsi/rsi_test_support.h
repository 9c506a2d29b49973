// Comparison of two routing-switch bodies, value by value: the global
// record, every descriptor in id order, the by-kind slots and kind lists,
// and the name and MCF tables. Shared by the tests and the fuzzers.
#pragma once

#include <string>

#include "dev_routing_switch_info.h"

namespace rsitest {

// E appears in no parameter, so callers have to name it, while RECORD is deduced. A key set in one
// record and unset in the other counts as a difference, whatever its value.
template <class E, class RECORD>
bool same_ints(const RECORD& a, const RECORD& b) {
    for (int k = 0; k < DEV_DATA_KEY_TRAITS<E>::max; ++k) {
        const E key = static_cast<E>(k);
        // Validity is compared before values because reading an unset key is an internal error.
        // Once this line passes, asking `a` alone is enough for the next one.
        if (a.is_valid_int_enum(key) != b.is_valid_int_enum(key)) return false;
        if (a.is_valid_int_enum(key) && a.get_int_data(key) != b.get_int_data(key)) return false;
    }
    return true;
}

// Same walk as same_ints, for table keys. A key set to an empty table differs from a key that was
// not set, since the validity check comes first.
template <class E, class RECORD>
bool same_tables(const RECORD& a, const RECORD& b) {
    for (int k = 0; k < DEV_DATA_KEY_TRAITS<E>::max; ++k) {
        const E key = static_cast<E>(k);
        if (a.is_valid_2d_int_enum(key) != b.is_valid_2d_int_enum(key)) return false;
        if (a.is_valid_2d_int_enum(key) && a.get_2d_int_data(key) != b.get_2d_int_data(key)) return false;
    }
    return true;
}

// Ints and tables go through the shared templates, bools and strings through loops of their own.
// The pass-tree list is compared as a sequence, so its order and its repeats count too.
inline bool same_switch(const DEV_ROUTING_SWITCH_DESC& a, const DEV_ROUTING_SWITCH_DESC& b) {
    if (!same_ints<DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM>(a, b) ||
        !same_tables<DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM>(a, b) || a.get_id() != b.get_id() ||
        a.get_pass_tree_enums() != b.get_pass_tree_enums())
        return false;
    for (int k = 0; k < DEV_ROUTING_SWITCH_DESC_BOOL_DATA_MAX; ++k) {
        const auto key = static_cast<DEV_ROUTING_SWITCH_DESC_BOOL_DATA_ENUM>(k);
        if (a.is_valid_bool_enum(key) != b.is_valid_bool_enum(key)) return false;
        if (a.is_valid_bool_enum(key) && a.get_bool_data(key) != b.get_bool_data(key)) return false;
    }
    for (int k = 0; k < DEV_ROUTING_SWITCH_DESC_STRING_DATA_MAX; ++k) {
        const auto key = static_cast<DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM>(k);
        if (a.is_valid_string_enum(key) != b.is_valid_string_enum(key)) return false;
        if (a.is_valid_string_enum(key) && a.get_string_data(key) != b.get_string_data(key)) return false;
    }
    return true;
}

inline bool same_pass_tree(const DEV_PASS_TREE_DESC& a, const DEV_PASS_TREE_DESC& b) {
    return same_ints<DEV_PASS_TREE_DESC_INT_DATA_ENUM>(a, b) && same_tables<DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM>(a, b) &&
           a.get_id() == b.get_id();
}

// The name table of `a` maps every name to the descriptor of the same id in
// `b`, and the two tables are as large.
template <class HASH, class GET>
bool same_names(const HASH& a, const HASH& b, GET id_in_b) {
    // Equal sizes make one pass over `a` enough: with {x, y} against {x, z} the sizes agree, but y
    // is not found in `b`.
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); !it.is_end(); ++it) {
        auto found = b.find(it.get_key());
        if (found.is_end() || found.get_value()->get_id() != it.get_value()->get_id()) return false;
        // A pointer comparison: the entry in `b` has to be the very descriptor that `b` gives for
        // that id, not another object carrying the same number.
        if (id_in_b(it.get_value()->get_id()) != found.get_value()) return false;
    }
    return true;
}

// Empty when equal, else what differs first.
inline std::string difference(const DEV_ROUTING_SWITCH_INFO_BODY& a, const DEV_ROUTING_SWITCH_INFO_BODY& b) {
    const DEV_ROUTING_GLOBAL_INFO* ga = a.get_global_info();
    const DEV_ROUTING_GLOBAL_INFO* gb = b.get_global_info();
    // Past this line both records are present or both are absent, so testing `ga` below also
    // covers `gb`.
    if ((ga == nullptr) != (gb == nullptr)) return "global record present in one only";
    if (ga && (!same_ints<DEV_ROUTING_GLOBAL_INT_DATA_ENUM>(*ga, *gb) ||
               !same_tables<DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM>(*ga, *gb) || ga->get_body()->get_id() != gb->get_body()->get_id()))
        return "global record";
    // Both counts are settled before the id loops, which use the count of `a` to index `b`; an id
    // beyond the last descriptor of `b` would be an internal error.
    if (a.get_total_routing_switches() != b.get_total_routing_switches()) return "switch count";
    if (a.get_total_pass_trees() != b.get_total_pass_trees()) return "pass-tree count";
    for (int id = 0; id < a.get_total_routing_switches(); ++id)
        if (!same_switch(*a.get_routing_switch_by_id(id), *b.get_routing_switch_by_id(id)))
            return "switch " + std::to_string(id);
    for (int id = 0; id < a.get_total_pass_trees(); ++id)
        if (!same_pass_tree(*a.get_pass_tree_by_id(id), *b.get_pass_tree_by_id(id)))
            return "pass tree " + std::to_string(id);
    for (int e = 0; e < DEV_ROUTING_SWITCH_MAX; ++e) {
        const auto* sa = a.get_routing_switch_by_enum(static_cast<DEV_ROUTING_SWITCH_ENUM>(e));
        const auto* sb = b.get_routing_switch_by_enum(static_cast<DEV_ROUTING_SWITCH_ENUM>(e));
        // Each body has its own descriptors, so slots are compared by id, not by pointer. The
        // contents behind equal ids were already found equal in the loops above.
        if ((sa == nullptr) != (sb == nullptr) || (sa && sa->get_id() != sb->get_id()))
            return "switch slot " + std::to_string(e);
    }
    for (int e = 0; e < DEV_PASS_TREE_MAX; ++e) {
        const auto* ta = a.get_pass_tree_by_enum(static_cast<DEV_PASS_TREE_ENUM>(e));
        const auto* tb = b.get_pass_tree_by_enum(static_cast<DEV_PASS_TREE_ENUM>(e));
        if ((ta == nullptr) != (tb == nullptr) || (ta && ta->get_id() != tb->get_id()))
            return "pass-tree slot " + std::to_string(e);
    }
    // These lists can differ although the slots agree: a kind added twice is listed twice but has
    // one slot.
    if (a.get_routing_switch_enums() != b.get_routing_switch_enums()) return "switch kind list";
    if (a.get_pass_tree_enums() != b.get_pass_tree_enums()) return "pass-tree kind list";
    // With the sizes equal, looking up the names of `a` in `b` is enough. A name missing from `b`
    // yields DEV_ROUTING_SWITCH_INVALID, which differs from a real kind.
    if (a.get_mcf_table().size() != b.get_mcf_table().size()) return "MCF table size";
    for (auto it = a.get_mcf_table().begin(); !it.is_end(); ++it)
        if (b.get_routing_switch_enum_by_mcf_string(it.get_key().c_str()) != it.get_value())
            return "MCF name " + it.get_key();
    // The lambda gives same_names the id lookup that belongs to this table, so one template serves
    // switches and pass trees.
    if (!same_names(a.get_routing_switch_name_table(), b.get_routing_switch_name_table(),
                    [&](int id) { return b.get_routing_switch_by_id(id); }))
        return "switch names";
    if (!same_names(a.get_pass_tree_name_table(), b.get_pass_tree_name_table(),
                    [&](int id) { return b.get_pass_tree_by_id(id); }))
        return "pass-tree names";
    return "";
}

}  // namespace rsitest
