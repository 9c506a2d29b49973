// The migration chain and the pin-mapping rules: by name, by grid position,
// through a bridge part (forward and reverse), PLL power pins and MSEL
// configuration pins.
#include <cstdint>

#include "dev_basic_info.h"
#include "dev_debug.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_migration_info.h"
#include "dev_pad_info.h"
#include "dev_pkg_info.h"
#include "diagpost.h"
#include "startupopts.h"

namespace {

const char k_source[] = "ddb/dev/dev_migration_info_body";

// `line` comes from the caller, so the report points at the failed check and not at this helper.
[[noreturn]] void fail(const char* text, int line) { MSG_INTERNAL_ERROR::report(text, "DEV", k_source, line); }

// These pick data items by number rather than by enumerator name. If the enums are renumbered, the
// rules below still compile but read other data.
const auto k_pkg_width = DEV_PKG_INFO_INT_DATA_ENUM(1);
const auto k_pkg_height = DEV_PKG_INFO_INT_DATA_ENUM(2);
const auto k_pin_name = DEV_PIN_STRING_DATA_ENUM(0);
const auto k_pin_second_name = DEV_PIN_STRING_DATA_ENUM(1);
const auto k_pin_column = DEV_PIN_INT_DATA_ENUM(0);
const auto k_pin_row = DEV_PIN_INT_DATA_ENUM(1);
const auto k_pin_kind = DEV_PIN_INT_DATA_ENUM(11);
const auto k_pin_bonded = DEV_PIN_BOOL_DATA_ENUM(0);
const auto k_pad_pin_id = DEV_PAD_INT_DATA_ENUM(1);
const auto k_pad_config = DEV_PAD_BOOL_DATA_ENUM(58);
const auto k_pad_name = DEV_PAD_STRING_DATA_ENUM(5);
const auto k_nonsocket_trait = static_cast<DEV_FAMILY_TRAIT_ENUM>(28);
// The only pin kinds that get_pll_power_pin_mapping() handles; a pin of another kind gets no
// answer from that rule.
const int k_pll_power_kinds[] = {7, 12};

// The ini switch of the non-socket debug lines, read once.
bool debug_nonsocket() {
    static const bool on = cfg_is_on("dev_debug_nonsocket_mig", false);
    return on;
}

DEV_FAMILY_ENUM internal_family_of(DEV_DEVICE_ENUM device) {
    return DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_internal_family_view()->get_internal_family_of(device);
}
DEV_FAMILY_ENUM internal_family_of(DEV_PART_ENUM part) {
    return DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_internal_family_view()->get_internal_family_of(part);
}

std::string plain(const DEV_STRING& s) { return std::string(s.data(), s.size()); }

std::string pin_name(const DEV_PKG_INFO* pkg, unsigned pin_id) {
    return plain(pkg->get_pin_string_data(pin_id, k_pin_name));
}

// The pad of a non-socket rule, which must exist.
const DEV_PAD* bonded_pad(const DEV_PAD_INFO* pads, unsigned pad_id, int line) {
    // Missing pad data and a missing pad end in the same error, so callers can use the returned
    // pad without a test.
    const DEV_PAD* pad = pads != nullptr ? pads->get_pad(pad_id) : nullptr;
    if (pad == nullptr) fail("pad != NULL", line);
    return pad;
}

void debug_result(const std::string& name, const std::string& bridge_name, const DEV_PKG_INFO* target,
                  unsigned result) {
    if (!debug_nonsocket()) return;
    // Tested before the names are printed, because an illegal id has no pin in the target package
    // to look up.
    if (result == DEV_ILLEGAL_PIN_ID) {
        dev_debug_printf("Nonsocket migration: failed to find pin map for for %s.", name.c_str());
        return;
    }
    dev_debug_printf("Nonsocket migration: Pin %s migrates to same socket pin %s, nonsocket pin: %s", name.c_str(),
                     bridge_name.empty() ? "(none)" : bridge_name.c_str(), pin_name(target, result).c_str());
}

bool is_config_name(const std::string& text) {
    DEV_REGEXP msel("^MSEL\\d+$", true);
    const DEV_STRING s(text.c_str(), text.size());
    // The match has to cover the whole text: "MSEL3" passes, while "MSEL" lacks a digit and
    // "MSEL3A" has a character too many.
    return msel.match(s) && static_cast<std::size_t>(msel.characters_matched()) == s.size();
}

}  // namespace

// The set has one bit per part value from 0 up to and including DEV_PART_MAX, hence the + 1.
DEV_MIGRATION_INFO_BODY::DEV_MIGRATION_INFO_BODY()
    : m_device(nullptr), m_part_set(static_cast<uint32_t>(static_cast<int32_t>(DEV_PART_MAX) + 1)),
      m_has_nonsocket_migration(false) {}

// Each entry's package and pad data are deleted once per entry, so no two entries may be given the
// same object. The bridge pointers are left alone because the body does not own them.
DEV_MIGRATION_INFO_BODY::~DEV_MIGRATION_INFO_BODY() {
    for (MIG_PART_DATA& e : m_mig_part_data) {
        delete e.m_pkg_info;
        delete e.m_pad_info;
    }
    m_mig_part_data.clear();
}

// When the answer is false the body has taken nothing, and the package and pad data still belong
// to the caller.
bool DEV_MIGRATION_INFO_BODY::add_part_data(DEV_PART_ENUM part, DEV_PAD_INFO* pad_info, DEV_PKG_INFO* pkg_info,
                                            DEV_PART_ENUM bridge_part, DEV_PAD_INFO* bridge_pad_info,
                                            DEV_PKG_INFO* bridge_pkg_info) {
    const int32_t p = part;
    if (p < 0 || p > static_cast<int32_t>(DEV_PART_MAX)) fail("part >= 0 && part <= DEV_PART_MAX", __LINE__);
    // Tested before anything is changed, so a refused part cannot switch on the non-socket flag.
    if (m_part_set.test(static_cast<uint32_t>(p))) return false;
    // One entry with a bridge is enough to mark the whole chain, and later entries without one do
    // not clear the mark.
    if (bridge_part != DEV_PART_INVALID) m_has_nonsocket_migration = true;
    // The entry stores package before pads, while the parameters come pads first; keep the order
    // in mind when changing either.
    m_mig_part_data.push_back({part, pkg_info, pad_info, bridge_part, bridge_pkg_info, bridge_pad_info});
    // The set has to follow the list, since the duplicate test and represents() look only at the
    // set.
    m_part_set.set(static_cast<uint32_t>(p));
    return true;
}

// Turns the list into a set of bits and compares it with the chain's. For a chain of parts 3 and
// 7, the list 7, 3, 7 sets bits 3 and 7 and agrees, while 3 alone does not. An empty list agrees
// with an empty chain.
bool DEV_MIGRATION_INFO_BODY::represents(const std::vector<DEV_PART_ENUM>& parts) const {
    VTL_BOOL_VECTOR set(m_part_set.size());
    for (DEV_PART_ENUM part : parts) {
        const int32_t p = part;
        if (p < 0 || static_cast<uint32_t>(p) >= set.size()) return false;  // never in the chain
        set.set(static_cast<uint32_t>(p));
    }
    return set == m_part_set;
}

// part_id is the zero-based position in the order of adding, not a DEV_PART_ENUM value. The
// reference points into the vector, so it must not be kept across add_part_data(), which may move
// the entries.
const DEV_MIGRATION_INFO_BODY::MIG_PART_DATA& DEV_MIGRATION_INFO_BODY::entry(unsigned part_id, int line) const {
    if (part_id >= m_mig_part_data.size()) fail("part_id < this->m_mig_part_data.size()", line);
    return m_mig_part_data[part_id];
}

DEV_PART_ENUM DEV_MIGRATION_INFO_BODY::get_part_enum_of(unsigned part_id) const {
    return entry(part_id, __LINE__).m_part;
}

DEV_PKG_INFO* DEV_MIGRATION_INFO_BODY::get_pkg_info_of(unsigned part_id) const {
    // The same bound as in entry(), but the message carries the offending id and the chain size.
    if (part_id >= m_mig_part_data.size())
        MSG_INTERNAL_ERROR::reportf("DEV", k_source, __LINE__, "FAILED ASSERT part_id: %d < mig part size: %d",
                                    static_cast<int>(part_id), static_cast<int>(m_mig_part_data.size()));
    return m_mig_part_data[part_id].m_pkg_info;
}

DEV_PAD_INFO* DEV_MIGRATION_INFO_BODY::get_pad_info_of(unsigned part_id) const {
    return entry(part_id, __LINE__).m_pad_info;
}
DEV_PART_ENUM DEV_MIGRATION_INFO_BODY::get_nonsocket_bridge_part_enum_of(unsigned part_id) const {
    return entry(part_id, __LINE__).m_bridge_part;
}
DEV_PKG_INFO* DEV_MIGRATION_INFO_BODY::get_nonsocket_bridge_pkg_info_of(unsigned part_id) const {
    return entry(part_id, __LINE__).m_bridge_pkg_info;
}
DEV_PAD_INFO* DEV_MIGRATION_INFO_BODY::get_nonsocket_bridge_pad_info_of(unsigned part_id) const {
    return entry(part_id, __LINE__).m_bridge_pad_info;
}

// The list keeps the chain's order, so the index of a part in it is the part_id that the other
// methods take.
std::vector<DEV_PART_ENUM> DEV_MIGRATION_INFO_BODY::get_part_enum_list_in_migration_chain() const {
    std::vector<DEV_PART_ENUM> parts;
    parts.reserve(m_mig_part_data.size());
    for (const MIG_PART_DATA& e : m_mig_part_data) parts.push_back(e.m_part);
    return parts;
}

// Null when no device has been set; the rules that need the package turn that into their own
// error.
const DEV_PKG_INFO* DEV_MIGRATION_INFO_BODY::current_pkg_info() const {
    return m_device != nullptr ? m_device->get_pkg_info() : nullptr;
}
const DEV_PAD_INFO* DEV_MIGRATION_INFO_BODY::current_pad_info() const {
    return m_device != nullptr ? m_device->get_pad_info() : nullptr;
}

// The device has to be set first, and the target entry must use the same package enum as the
// device. The pin counts then choose the rule, and the family matters only when they differ.
unsigned DEV_MIGRATION_INFO_BODY::get_pin_mapping(unsigned part_id, unsigned pin_id) const {
    if (pin_id == DEV_ILLEGAL_PIN_ID) fail("pin_id != DEV_ILLEGAL_PIN_ID", __LINE__);
    const DEV_PKG_INFO* current = current_pkg_info();
    if (current == nullptr) fail("current_pkg_info != NULL", __LINE__);
    const DEV_PKG_INFO* target = get_pkg_info_of(part_id);
    if (target == nullptr) fail("target_pkg_info != NULL", __LINE__);
    if (current->get_package_enum() != target->get_package_enum())
        fail("current_pkg_info->get_package_enum() == target_pkg_info->get_package_enum()", __LINE__);
    // With equal counts the name alone decides: a pin named "A5" here maps to whichever target pin
    // is named "A5", wherever it sits in the grid.
    if (current->get_number_of_pins() == target->get_number_of_pins())
        return target->get_pin_id_by_string(pin_name(current, pin_id));
    // m_device needs no test here, because a current package can only have come from a device that
    // is set.
    const DEV_BASIC_INFO* binfo = m_device->get_basic_info();
    if (binfo == nullptr) fail("binfo != NULL", __LINE__);
    const DEV_FAMILY_ENUM family = internal_family_of(binfo->get_device_enum());
    // The trait is asked of the current device's family; the target's family plays no part in the
    // choice.
    if (DEV_FAMILY_MANAGER().test_trait_of(family, k_nonsocket_trait)) return get_nonsocket_pin_mapping(part_id, pin_id);
    return get_grid_pin_mapping(current, target, pin_id);
}

// The pin at the same place of the target grid, the grids centred on each
// other; DEV_ILLEGAL_PIN_ID when the place lies outside the target grid or
// holds no pin.
unsigned DEV_MIGRATION_INFO_BODY::get_grid_pin_mapping(const DEV_PKG_INFO* current, const DEV_PKG_INFO* target,
                                                       unsigned pin_id) const {
    const int32_t pin_x_index = current->get_pin_int_data(pin_id, k_pin_column);
    const int32_t pin_y_index = current->get_pin_int_data(pin_id, k_pin_row);
    const int32_t current_pkg_width = current->get_int_data(k_pkg_width);
    const int32_t current_pkg_height = current->get_int_data(k_pkg_height);
    const int32_t target_pkg_width = target->get_int_data(k_pkg_width);
    const int32_t target_pkg_height = target->get_int_data(k_pkg_height);
    // The pin must lie inside its own grid, with columns and rows counted from 0; otherwise the
    // shifted place would mean nothing.
    if (!((pin_y_index >= 0) && (pin_y_index < current_pkg_height) && (pin_x_index >= 0) &&
          (pin_x_index < current_pkg_width)))
        fail("(pin_y_index >= 0) && (pin_y_index < current_pkg_height) && (pin_x_index >= 0) && "
             "(pin_x_index < current_pkg_width)",
             __LINE__);
    // 64-bit differences: sizes read from a file cannot overflow the shift.
    const int64_t x = pin_x_index + (static_cast<int64_t>(target_pkg_width) - current_pkg_width) / 2;
    // Half the size difference centres the grids. From height 20 to 24 the shift is 2, so row 3
    // becomes row 5; from 24 to 20 it is -2, which leads back. An odd difference is cut toward
    // zero, so 5 gives 2 and -5 gives -2.
    const int64_t y = pin_y_index + (static_cast<int64_t>(target_pkg_height) - current_pkg_height) / 2;
    // Going to a smaller grid can leave it on either side: with a shift of -2, column 1 becomes -1
    // and has no counterpart.
    if (x < 0 || y < 0 || x >= target_pkg_width || y >= target_pkg_height) return DEV_ILLEGAL_PIN_ID;
    const unsigned n = target->get_number_of_pins();
    // Searches the target pins in id order for that row and column, and the first one found is the
    // answer.
    for (unsigned t = 0; t < n; ++t)
        if (target->get_pin_int_data(t, k_pin_row) == y && target->get_pin_int_data(t, k_pin_column) == x) return t;
    return DEV_ILLEGAL_PIN_ID;
}

// Can also be called directly, so it checks the device and its basic info again rather than
// relying on get_pin_mapping().
unsigned DEV_MIGRATION_INFO_BODY::get_nonsocket_pin_mapping(unsigned part_id, unsigned pin_id) const {
    const MIG_PART_DATA& e = entry(part_id, __LINE__);
    const DEV_BASIC_INFO* binfo = m_device != nullptr ? m_device->get_basic_info() : nullptr;
    if (binfo == nullptr) fail("binfo != NULL", __LINE__);
    // The direction follows from which side shares pad ids with the bridge. Reverse looks up the
    // current package's pads in the bridge's pad data; forward looks up the bridge's pads in the
    // target's. A bridge of the current part's own family takes the reverse way.
    if (internal_family_of(binfo->get_part_enum()) == internal_family_of(e.m_bridge_part))
        return get_reverse_nonsocket_pin_mapping(part_id, pin_id);
    return get_forward_nonsocket_pin_mapping(part_id, pin_id);
}

// The entry of a rule and the current package; both packages must exist.
const DEV_PKG_INFO* DEV_MIGRATION_INFO_BODY::rule_start(unsigned part_id, const MIG_PART_DATA*& e) const {
    // `e` is set for the caller along with the returned package. After this call both
    // e->m_pkg_info and the result are known to be non-null, and the rules use them untested.
    e = &entry(part_id, __LINE__);
    const DEV_PKG_INFO* current = current_pkg_info();
    if (current == nullptr) fail("current_pkg_info != NULL", __LINE__);
    if (e->m_pkg_info == nullptr) fail("target_pkg_info != NULL", __LINE__);
    return current;
}

// The PLL power rule goes first, and the configuration rule is asked only when it finds nothing.
// Both give DEV_ILLEGAL_PIN_ID for pins they do not cover, so that can be the final answer.
unsigned DEV_MIGRATION_INFO_BODY::fallback_pin_mapping(unsigned part_id, unsigned pin_id) const {
    const unsigned result = get_pll_power_pin_mapping(part_id, pin_id);
    return result != DEV_ILLEGAL_PIN_ID ? result : get_config_pin_mapping(part_id, pin_id);
}

// Current pin -> the bridge pin of the same name -> its pads in the target
// part's pad data -> the target pin they are bonded to.
unsigned DEV_MIGRATION_INFO_BODY::get_forward_nonsocket_pin_mapping(unsigned part_id, unsigned pin_id) const {
    const MIG_PART_DATA* entry_data = nullptr;
    const DEV_PKG_INFO* current = rule_start(part_id, entry_data);
    const MIG_PART_DATA& e = *entry_data;
    if (e.m_bridge_pkg_info == nullptr) fail("bridge_pkg_info != NULL", __LINE__);
    const std::string name = pin_name(current, pin_id);
    const unsigned bridge_pin = e.m_bridge_pkg_info->get_pin_id_by_string(name);
    unsigned result = DEV_ILLEGAL_PIN_ID;
    std::string bridge_name;
    // Example: current pin "A5" is pin 40 of the bridge, pin 40 has pad 112, and pad 112 of the
    // target part is on pin 52, so the answer is 52. A name the bridge lacks skips straight to the
    // fallback.
    if (bridge_pin != DEV_ILLEGAL_PIN_ID) {
        bridge_name = pin_name(e.m_bridge_pkg_info, bridge_pin);
        const DEV_PAD_ID_LIST pads = e.m_bridge_pkg_info->get_list_of_pad_ids(bridge_pin);
        for (unsigned pad_id : pads) {
            const DEV_PAD* pad = bonded_pad(e.m_pad_info, pad_id, __LINE__);
            if (pad->is_valid_int_enum(k_pad_pin_id)) result = static_cast<unsigned>(pad->get_int_data(k_pad_pin_id));
            // The stored id may itself be DEV_ILLEGAL_PIN_ID, so the value is tested and not just
            // its presence; the search then goes on to the next pad.
            if (result != DEV_ILLEGAL_PIN_ID) break;
        }
    }
    if (result == DEV_ILLEGAL_PIN_ID) result = fallback_pin_mapping(part_id, pin_id);
    debug_result(name, bridge_name, e.m_pkg_info, result);
    return result;
}

// Current pin -> its pads in the bridge part's pad data -> the bridge pin
// they are bonded to -> the target pin of that name.
unsigned DEV_MIGRATION_INFO_BODY::get_reverse_nonsocket_pin_mapping(unsigned part_id, unsigned pin_id) const {
    const MIG_PART_DATA* entry_data = nullptr;
    const DEV_PKG_INFO* current = rule_start(part_id, entry_data);
    const MIG_PART_DATA& e = *entry_data;
    const std::string name = pin_name(current, pin_id);
    const DEV_PAD_ID_LIST pads = current->get_list_of_pad_ids(pin_id);
    unsigned result = DEV_ILLEGAL_PIN_ID;
    std::string bridge_name;
    for (unsigned pad_id : pads) {
        const DEV_PAD* pad = bonded_pad(e.m_bridge_pad_info, pad_id, __LINE__);
        // Pads without a pin on the bridge are passed over. If pad 112 has none and pad 113 is on
        // the bridge pin "A5", the target's pin "A5" is the answer.
        if (!pad->is_valid_int_enum(k_pad_pin_id)) continue;
        const unsigned b = static_cast<unsigned>(pad->get_int_data(k_pad_pin_id));
        if (b == DEV_ILLEGAL_PIN_ID) continue;
        // Checked only here, since a pin whose pads lead to no bridge pin goes to the fallback
        // without needing the bridge package.
        if (e.m_bridge_pkg_info == nullptr) fail("bridge_pkg_info != NULL", __LINE__);
        bridge_name = pin_name(e.m_bridge_pkg_info, b);
        result = e.m_pkg_info->get_pin_id_by_string(bridge_name);
        // A bridge pin whose name the target lacks does not end the search, as another pad may
        // lead to a pin it has. bridge_name keeps the last name tried, for the debug line only.
        if (result != DEV_ILLEGAL_PIN_ID) break;
    }
    if (result == DEV_ILLEGAL_PIN_ID) result = fallback_pin_mapping(part_id, pin_id);
    debug_result(name, bridge_name, e.m_pkg_info, result);
    return result;
}

unsigned DEV_MIGRATION_INFO_BODY::get_pll_power_pin_mapping(unsigned part_id, unsigned pin_id) const {
    const MIG_PART_DATA* entry_data = nullptr;
    const DEV_PKG_INFO* current = rule_start(part_id, entry_data);
    const MIG_PART_DATA& e = *entry_data;
    // The kind has to be known to be present before it is read; a pin without one is no match for
    // this rule.
    if (!current->is_valid_pin_int_enum(pin_id, k_pin_kind)) return DEV_ILLEGAL_PIN_ID;
    const int kind = current->get_pin_int_data(pin_id, k_pin_kind);
    if (kind != k_pll_power_kinds[0] && kind != k_pll_power_kinds[1]) return DEV_ILLEGAL_PIN_ID;
    const DEV_STRING second = current->get_pin_string_data(pin_id, k_pin_second_name);
    const DEV_PKG_INFO* target = e.m_pkg_info;
    const unsigned n = target->get_number_of_pins();
    for (unsigned t = 0; t < n; ++t) {
        if (!target->is_valid_pin_int_enum(t, k_pin_kind) || target->get_pin_int_data(t, k_pin_kind) != kind) continue;
        // Kind and second name must both agree: a target pin of kind 12 does not stand in for one
        // of kind 7 even under the same second name. The lowest pin id wins.
        if (target->get_pin_string_data(t, k_pin_second_name) == second) return t;
    }
    return DEV_ILLEGAL_PIN_ID;
}

std::string DEV_MIGRATION_INFO_BODY::get_config_pin_name(const DEV_PKG_INFO* pkg_info, const DEV_PAD_INFO* pad_info,
                                                         unsigned pin_id) const {
    if (pkg_info == nullptr) fail("pkg_info != NULL", __LINE__);
    // A bonded pin is named by its pads alone, an unbonded one by its second name.
    if (pkg_info->get_pin_bool_data(pin_id, k_pin_bonded)) {
        const DEV_PAD_ID_LIST pads = pkg_info->get_list_of_pad_ids(pin_id);
        for (unsigned pad_id : pads) {
            // As in the non-socket rules, the pad must exist.
            const DEV_PAD* pad = bonded_pad(pad_info, pad_id, __LINE__);
            // Each item is tested for presence before it is read. A pad counts only if it is
            // flagged for configuration and its name has the MSEL form; otherwise the next pad is
            // tried.
            if (pad->is_valid_bool_enum(k_pad_config) && pad->get_bool_data(k_pad_config) &&
                pad->is_valid_string_enum(k_pad_name)) {
                const std::string name = plain(pad->get_string_data(k_pad_name));
                if (is_config_name(name)) return name;
            }
        }
        // The second name is not consulted for a bonded pin, even when it has the MSEL form.
        return std::string();
    }
    if (pkg_info->is_valid_pin_string_enum(pin_id, k_pin_second_name)) {
        const std::string name = plain(pkg_info->get_pin_string_data(pin_id, k_pin_second_name));
        if (is_config_name(name)) return name;
    }
    return std::string();
}

// Both sides are named by the same helper, so a bonded pin whose pad is named "MSEL0" can map to
// an unbonded target pin with the second name "MSEL0".
unsigned DEV_MIGRATION_INFO_BODY::get_config_pin_mapping(unsigned part_id, unsigned pin_id) const {
    const MIG_PART_DATA& e = entry(part_id, __LINE__);
    const std::string c = get_config_pin_name(current_pkg_info(), current_pad_info(), pin_id);
    // Has to stop here: an empty name would compare equal to the first target pin that has no
    // configuration name either, and so map to an unrelated pin.
    if (c.empty()) return DEV_ILLEGAL_PIN_ID;
    if (e.m_pkg_info == nullptr) fail("target_pkg_info != NULL", __LINE__);
    const unsigned n = e.m_pkg_info->get_number_of_pins();
    // The name of each target pin is worked out afresh, pads included, until one agrees; the
    // lowest pin id wins.
    for (unsigned t = 0; t < n; ++t)
        if (get_config_pin_name(e.m_pkg_info, e.m_pad_info, t) == c) return t;
    return DEV_ILLEGAL_PIN_ID;
}
