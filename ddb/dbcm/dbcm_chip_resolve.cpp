// Settings propagation and resolution: settings pushed down through nested
// bits, then bit values merged and checked from the leaves up, choosing every
// unset CUSTOM attribute that exactly one setting fits.
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "basicutil.h"
#include "dbcm_chip.h"
#include "diagpost.h"

namespace {

// A bit column name split at its first "." into child and nested attribute;
// false for a plain bit. Names repeat across blocks, so each split is kept.
bool split_nested(const VSYM& bit, VSYM& child, VSYM& attribute) {
    struct SPLIT {
        bool nested;
        VSYM child, attribute;
    };
    static std::unordered_map<unsigned, SPLIT> splits;
    auto it = splits.find(bit.id());
    if (it == splits.end()) {
        SPLIT s{false, VSYM(), VSYM()};
        const char* text = bit.cname();
        // Only the first dot counts: "core.sub.en" gives child "core" and attribute "sub.en",
        // while "en" has no dot and is a plain bit.
        if (const char* dot = std::strchr(text, '.')) {
            s.nested = true;
            s.child = VSYM(text, static_cast<std::size_t>(dot - text));
            s.attribute = VSYM(dot + 1);
        }
        it = splits.emplace(bit.id(), s).first;
    }
    child = it->second.child;
    attribute = it->second.attribute;
    return it->second.nested;
}

// A scoped bit built in a buffer of the caller's: the lookups of a walk reuse
// its room instead of making a path each; a table copies what it keeps.
const VSYM_PATH& scoped(VSYM_PATH& buffer, const VSYM& first, const VSYM& bit) {
    // The result is the buffer itself, so it holds good only until the next call with the same
    // buffer. Block core and bit en give {core, en}.
    buffer.clear();
    buffer.push_back(first);
    buffer.push_back(bit);
    return buffer;
}

// Puts one more block name in front: top before {core, en} gives {top, core, en}. `rest` must not
// be the buffer, which is cleared first.
const VSYM_PATH& scoped(VSYM_PATH& buffer, const VSYM& first, const VSYM_PATH& rest) {
    buffer.clear();
    buffer.push_back(first);
    buffer.insert(buffer.end(), rest.begin(), rest.end());
    return buffer;
}

// The name under which a block keeps a child's nested-bit map: "child.bit".
VSYM child_scoped(const VSYM& child, const VSYM& bit) {
    static std::unordered_map<uint64_t, VSYM> names;
    // The two ids share one key, the child's in the upper 32 bits: ids 3 and 7 give 0x300000007.
    // The text is thus put together only the first time a pair comes up.
    const uint64_t key = (static_cast<uint64_t>(child.id()) << 32) | bit.id();
    auto it = names.find(key);
    if (it == names.end()) {
        std::string text(child.cname());
        text += '.';
        text += bit.cname();
        it = names.emplace(key, VSYM(text)).first;
    }
    return it->second;
}

using COLUMNS = std::unique_ptr<VTL::ABSTRACT_ITERATOR<VSYM>>;

bool is_firm(const VSYM& v) { return v == DBCM_ATTRIBUTE::ZERO || v == DBCM_ATTRIBUTE::ONE; }
bool is_preference(const VSYM& v) { return v == DBCM_ATTRIBUTE::DONT_CARE_ZERO || v == DBCM_ATTRIBUTE::DONT_CARE_ONE; }

}  // namespace

// Merges one value into a bit and returns false just when the bit holds a firm value and the
// opposite firm value arrives. With `set` false it only tests and the table stays as it is; a bit
// not in the table fits any value.
bool DBCM_CHIP::resolve_or_set_bit(BIT_SETTINGS& bit_settings, const VSYM_PATH& bit, BCM_SYMBOL setting, bool set) {
    VX_ASSERT(setting == DBCM_ATTRIBUTE::DONT_CARE || setting == DBCM_ATTRIBUTE::ZERO ||
              setting == DBCM_ATTRIBUTE::ONE || setting == DBCM_ATTRIBUTE::DONT_CARE_ZERO ||
              setting == DBCM_ATTRIBUTE::DONT_CARE_ONE);
    auto it = bit_settings.find(bit);
    if (it.is_end()) {
        if (set) bit_settings.insert(bit, setting);
        return true;
    }
    VSYM& stored = it.get_value();
    if (stored == DBCM_ATTRIBUTE::DONT_CARE) {
        if (set) stored = setting;
        return true;
    }
    if (setting == DBCM_ATTRIBUTE::DONT_CARE || setting == stored) return true;
    // A stored preference never conflicts: DONT_CARE_ZERO with ONE becomes ONE, and with
    // DONT_CARE_ONE it becomes DONT_CARE.
    if (is_preference(stored)) {
        // A firm value replaces a preference; two different preferences give "?".
        if (set) stored = is_firm(setting) ? VSYM(setting) : VSYM(DBCM_ATTRIBUTE::DONT_CARE);
        return true;
    }
    // A firm value is stored: a preference gives way, the other firm value conflicts.
    return is_preference(setting);
}

// The && keeps resolution from starting on settings that contradict each other. After a failure,
// settings already pushed into children stay there.
bool DBCM_CHIP::propagate_resolve_and_validate(DBCM_INSTANCE& instance) {
    return propagate_settings_to_nested_attributes(instance) && resolve_and_validate_assignments(instance);
}

// Works from the top down: an instance's own attributes are pushed into its children before the
// walk enters them, so that a value reaching a child is passed on to the grandchildren in the same
// run.
bool DBCM_CHIP::propagate_settings_to_nested_attributes(DBCM_INSTANCE& instance) {
    const DBCM_INTENT& intent = instance.get_intent();
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
        const DBCM_ATTRIBUTE* attrib = it.get_value();
        const BCM_SYMBOL name(it.get_key());
        if (!attrib->is_custom() || !instance.symbol_exists(name)) continue;
        const BCM_SYMBOL setting = instance.get_symbol(name);
        for (std::size_t b = 0, n = attrib->num_bits(); b < n; ++b) {
            const VSYM bit = attrib->get_bit(b);
            VSYM child_name, nested;
            if (!split_nested(bit, child_name, nested)) continue;
            // For a nested column such as "core.mode" the data is not a bit value but the setting
            // that mode must have in child core.
            const BCM_SYMBOL data = attrib->get_data(setting, bit);
            DBCM_INSTANCE& child = child_instance(instance, child_name);
            if (child.symbol_exists(nested)) {
                // A child attribute already set, before the call or by another column, must hold
                // the same value; propagation never overwrites.
                if (child.get_symbol(nested) != data) return false;
            } else {
                child.set_symbol(nested, data);
            }
        }
    }
    bool ok = true;
    for (auto it = intent.child_begin(); ok && !it.is_end(); ++it)
        ok = propagate_settings_to_nested_attributes(child_instance(instance, it.get_key())) && ok;
    return ok;
}

// Tests whether the setting an attribute has now fits the bits merged so far, following nested
// bits into the child. bit_settings is never changed, which lets the caller try settings out. With
// `record` set, the leaf bits that each nested bit fixes are noted for resolve_bit_settings and
// the parent. The attribute must be set.
bool DBCM_CHIP::check_settings_and_map_nested_bits(const DBCM_ATTRIBUTE* attribute, const DBCM_INSTANCE& instance,
                                                   NESTED_BIT_SETTINGS& nested_attribute_to_bit_settings,
                                                   NESTED_BIT_SETTINGS& my_nested_attribute_to_bit_settings,
                                                   BIT_SETTINGS& bit_settings, bool record) {
    const BCM_SYMBOL setting = instance.get_symbol(attribute->get_name());
    const VSYM name = instance.get_path()->get_symbol();
    // The buffer of scoped(), kept per thread so that its room is reused
    // (this walk does not nest in itself).
    thread_local VSYM_PATH key;
    bool ok = true;
    for (std::size_t b = 0, n = attribute->num_bits(); b < n; ++b) {
        const VSYM bit = attribute->get_bit(b);
        const BCM_SYMBOL data = attribute->get_data(setting, bit);
        VSYM child_name, nested;
        if (!split_nested(bit, child_name, nested)) {
            // Own bits are filed under this block's name and the children's under theirs, so bits
            // of the same name do not meet in the table.
            ok = resolve_or_set_bit(bit_settings, scoped(key, name, bit), data, false) && ok;
            continue;
        }
        const DBCM_INSTANCE& child = child_instance(instance, child_name);
        // Children are resolved before their parent, so an attribute still unset here had no
        // fitting setting or more than one, and the parent's bit cannot be confirmed.
        if (!child.symbol_exists(nested)) return false;
        const BCM_SYMBOL child_setting = child.get_symbol(nested);
        if (child_setting != data) ok = false;
        if (!ok) return false;
        const DBCM_ATTRIBUTE* child_attribute = child.get_intent().get_attribute(nested);
        for (std::size_t cb = 0, cn = child_attribute->num_bits(); cb < cn; ++cb) {
            const VSYM child_bit = child_attribute->get_bit(cb);
            const BCM_SYMBOL value = child_attribute->get_data(child_setting, child_bit);
            VSYM grandchild, grand_nested;
            if (!split_nested(child_bit, grandchild, grand_nested)) {
                const VSYM_PATH& scoped_bit = scoped(key, child_name, child_bit);
                // The child's attribute is set, so resolving the child has already filed this bit
                // under the child's name.
                VX_ASSERT(bit_settings.find(scoped_bit) != bit_settings.end());
                ok = resolve_or_set_bit(bit_settings, scoped_bit, value, false) && ok;
                if (!ok) return false;
                if (record) my_nested_attribute_to_bit_settings[bit][scoped_bit] = value;
                continue;
            }
            // The child's nested maps are filed under its name: two children
            // of one type may fix the same nested bit differently.
            auto entry = nested_attribute_to_bit_settings.find(child_scoped(child_name, child_bit));
            VX_ASSERT_TEXT(!entry.is_end(),
                           "nested_attribute_to_bit_settings.find(child_bit) != nested_attribute_to_bit_settings.end()");
            // A leaf path starts at the grandchild; the child's name is put in front to match the
            // key in bit_settings, so {sub, en} becomes {core, sub, en}.
            for (auto leaf = entry.get_value().begin(); !leaf.is_end(); ++leaf) {
                const VSYM_PATH& scoped_leaf_bit = scoped(key, child_name, leaf.get_key());
                VX_ASSERT(bit_settings.find(scoped_leaf_bit) != bit_settings.end());
                ok = resolve_or_set_bit(bit_settings, scoped_leaf_bit, leaf.get_value(), false) && ok;
                if (!ok) return false;
                if (record) my_nested_attribute_to_bit_settings[bit][scoped_leaf_bit] = leaf.get_value();
            }
        }
    }
    return ok;
}

// Rebuilds the table from the instance's set attributes, with each key beginning with the
// instance's name, the form in which the parent looks it up. Two attributes that give one bit
// opposite firm values make it fail, and bit_settings is then left as it was. Each nested bit must
// already have its map, as recorded by check_settings_and_map_nested_bits.
bool DBCM_CHIP::resolve_bit_settings(const DBCM_INSTANCE& instance, BIT_SETTINGS& bit_settings,
                                     NESTED_BIT_SETTINGS& nested_attribute_to_bit_settings) {
    const VSYM name = instance.get_path()->get_symbol();
    const DBCM_INTENT& intent = instance.get_intent();
    BIT_SETTINGS resolved;
    // The buffer of scoped(), kept per thread so that its room is reused
    // (this walk does not nest in itself).
    thread_local VSYM_PATH key;
    bool ok = true;
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
        const DBCM_ATTRIBUTE* attr = it.get_value();
        if (attr->is_direct()) continue;
        VX_ASSERT_TEXT(attr->is_custom(), "attr->is_direct()");
        if (!instance.symbol_exists(it.get_key())) continue;
        const BCM_SYMBOL setting = instance.get_symbol(it.get_key());
        for (std::size_t b = 0, n = attr->num_bits(); b < n; ++b) {
            const VSYM bit = attr->get_bit(b);
            VSYM child_name, nested;
            if (!split_nested(bit, child_name, nested)) {
                scoped(key, name, bit);
                auto held = bit_settings.find(key);
                // A value held from before is merged first, so the attribute's data has to agree
                // with it.
                if (!held.is_end()) ok = resolve_or_set_bit(resolved, key, held.get_value(), true) && ok;
                ok = resolve_or_set_bit(resolved, key, attr->get_data(setting, bit), true) && ok;
                if (!ok) return false;
                continue;
            }
            // Only the nested map's values are merged: the bit settings hold
            // the children's bits under child-relative paths, not these keys.
            auto entry = nested_attribute_to_bit_settings.find(bit);
            VX_ASSERT(nested_attribute_to_bit_settings.find(bit) != nested_attribute_to_bit_settings.end());
            for (auto leaf = entry.get_value().begin(); !leaf.is_end(); ++leaf) {
                ok = resolve_or_set_bit(resolved, scoped(key, name, leaf.get_key()), leaf.get_value(), true) && ok;
                if (!ok) return false;
            }
        }
    }
    // The swap happens only on success and drops the old contents, including child bits that no
    // set attribute here refers to.
    bit_settings.swap(resolved);
    return ok;
}

// Resolves the tree from the leaves up. On success the two tables carry this instance's results to
// the parent: bits under paths that begin with its name, and leaf values by nested bit. Choices
// for unset attributes are written to the instances themselves.
bool DBCM_CHIP::resolve_and_validate_assignments_helper(DBCM_INSTANCE& instance, BIT_SETTINGS& bit_settings,
                                                        NESTED_BIT_SETTINGS& nested_attribute_to_bit_settings) {
    const DBCM_INTENT& intent = instance.get_intent();
    bool ok = true;
    // A block without children merges its set attributes first, so that the trials below have bits
    // to be compared with. A block with children must wait: its nested maps do not exist until its
    // attributes have been checked.
    if (intent.get_number_of_children() == 0)
        ok = resolve_bit_settings(instance, bit_settings, nested_attribute_to_bit_settings);
    // Shared by the children in turn: each successful call replaces the contents of the first two
    // by its closing swaps, and they are copied out before the next call.
    BIT_SETTINGS child_bits;
    NESTED_BIT_SETTINGS child_nested;
    NESTED_BIT_SETTINGS my_nested;
    for (auto it = intent.child_begin(); !it.is_end(); ++it) {
        if (!resolve_and_validate_assignments_helper(child_instance(instance, it.get_key()), child_bits, child_nested))
            ok = false;
        if (!ok) return false;
        for (auto b = child_bits.begin(); !b.is_end(); ++b) bit_settings[b.get_key()] = b.get_value();
        for (auto n = child_nested.begin(); !n.is_end(); ++n) {
            BIT_SETTINGS& into = nested_attribute_to_bit_settings[child_scoped(it.get_key(), n.get_key())];
            for (auto b = n.get_value().begin(); !b.is_end(); ++b) into[b.get_key()] = b.get_value();
        }
    }
    for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
        const DBCM_ATTRIBUTE* attribute = it.get_value();
        const BCM_SYMBOL name(it.get_key());
        if (attribute->is_custom() && instance.symbol_exists(name)) {
            ok = check_settings_and_map_nested_bits(attribute, instance, nested_attribute_to_bit_settings, my_nested,
                                                    bit_settings, true) && ok;
        } else if (attribute->is_custom()) {
            // The settings that fit, searched until two are known.
            BCM_SYMBOL candidate;
            int candidates = 0;
            COLUMNS settings(attribute->get_setting_iterator());
            // Two fits are enough to know that the choice is open. If the first and third of five
            // settings fit, the loop stops after the third and the attribute stays unset; with no
            // fit it stays unset too, and neither is a failure here.
            for (settings->first(); !settings->is_done() && candidates < 2; settings->next()) {
                const BCM_SYMBOL trial(settings->current_item());
                // The check reads the setting from the instance, so each trial is set and then
                // removed; `record` is false so that a trial leaves no nested map behind.
                instance.set_symbol(name, trial);
                const bool fits = check_settings_and_map_nested_bits(attribute, instance,
                                                                     nested_attribute_to_bit_settings, my_nested,
                                                                     bit_settings, false);
                instance.unset_symbol(name);
                if (fits && candidates++ == 0) candidate = trial;
            }
            if (candidates == 1) {
                // bit_settings does not yet know this choice, so later attributes of the block are
                // not tried against it; the closing resolve_bit_settings finds a conflict between
                // choices.
                instance.set_symbol(name, candidate);
                VX_ASSERT_TEXT(check_settings_and_map_nested_bits(attribute, instance, nested_attribute_to_bit_settings,
                                                                  my_nested, bit_settings, true),
                               "check_settings_and_map_nested_bits(attribute, instance, "
                               "nested_attribute_to_bit_settings, my_nested_attribute_to_bit_settings, bit_settings)");
            }
        }
        if (!ok) return false;
    }
    // This must come before resolve_bit_settings, which looks nested bits up by this block's own
    // column names rather than the names filed per child. The swapped table is also what the
    // parent receives.
    nested_attribute_to_bit_settings.swap(my_nested);
    return resolve_bit_settings(instance, bit_settings, nested_attribute_to_bit_settings) && ok;
}

// The caller gets the verdict and the settings chosen in the tree; the merged tables start empty
// and are dropped. Settings chosen before a failure stay set.
bool DBCM_CHIP::resolve_and_validate_assignments(DBCM_INSTANCE& instance) {
    GEN_PROFILER profile("DBCM", "DBCM_CHIP::resolve_and_validate_assignments");
    BIT_SETTINGS bit_settings;
    NESTED_BIT_SETTINGS nested_attribute_to_bit_settings;
    return resolve_and_validate_assignments_helper(instance, bit_settings, nested_attribute_to_bit_settings);
}
