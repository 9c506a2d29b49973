// The hand-written getters of the QVR PCI Express hard IP: the limits by the
// current device's family (and, for the Gen2 x8 payload, by the lane pattern
// and the migration targets), the core-clock half-rate check and the lane and
// virtual-channel patterns. The other checks are rows of
// h/data/rbc/rbc_qvr_hssi_pcie_hip_getters.tsv.
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "dev_device.h"
#include "dev_migration_info.h"
#include "dev_part_manager.h"
#include "familyhelper.h"
#include "rbc_qvr_hssi_clock_divider.h"
#include "rbc_getter_types.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

using namespace rbc_qvr_steps;

using BOOLS = RBC_LEGAL_VALUES<bool>;
using INTS = RBC_LEGAL_VALUES<int32_t>;
using INT_RANGES = RBC_LEGAL_RANGES<int32_t>;
using PATTERNS = RBC_LEGAL_VALUES<VTL_BOOL_VECTOR>;


// The current device's family (the device utility's, as every rule reads
// it), -1 without a current device.
int32_t current_family() {
    // The device is tested before the utility is asked. No family list in these getters holds -1,
    // so limit_applies fails without a device.
    return DMGR_UTILITY::get_current_device() ? RBC_DEVICE_UTILITY::get_family_enum() : -1;
}

// The limit frame: flags clear and a current device of one of the families.
bool limit_applies(const RBC_RULE_FLAGS* flags, std::initializer_list<int32_t> families) {
    if (off(flags)) return false;
    const int32_t family = current_family();
    for (int32_t f : families)
        if (f == family) return true;
    return false;
}

// Looks up the family of each migratable part and stops at the first 32. The current device's own
// family is not considered here, so a caller that cares about it has to test it separately.
bool migrates_to_32() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_MIGRATION_INFO* migration = device ? device->get_migration_info() : nullptr;
    if (!migration) return false;
    const unsigned count = migration->get_number_of_migratable_parts();
    const DEV_PART_MANAGER parts;
    for (unsigned i = 0; i < count; ++i)
        if (static_cast<int32_t>(parts.get_family_of(migration->get_part_enum_of(i))) == 32) return true;
    return false;
}

struct PATTERN_RECORD {
    VTL_BOOL_VECTOR pattern;
    bool ok0;
};
// The record is read through a pointer from the caller, so a change in the size of VTL_BOOL_VECTOR
// has to stop the build rather than shift the valid byte.
static_assert(offsetof(PATTERN_RECORD, ok0) == 16, "the valid byte at 16");

struct GEN2X8_RECORD {
    VTL_BOOL_VECTOR pattern;
    unsigned char mode;
    bool ok0, ok1;
};
static_assert(offsetof(GEN2X8_RECORD, mode) == 16 && offsetof(GEN2X8_RECORD, ok0) == 17, "valid bytes at 17, 18");

// ok0, ok1 and ok2 belong to v0, v1 and type in that order.
struct HALF_RATE_RECORD {
    int32_t v0, v1, type;
    bool ok0, ok1, ok2;
};

// A copy of the caller's pattern when it is given and `bits` long.
void push_pattern_of(const PATTERN_RECORD* p, uint32_t bits, PATTERNS* out) {
    // A missing pattern or one of another length adds nothing, and the caller is not told: the two
    // getters that use this answer from the flags alone.
    if (set(p->ok0) && p->pattern.size() == bits) out->push_back(p->pattern);
}

}  // namespace

// Answers true only when it appends the range 0 to 3, which takes both valid bytes, mode 1, eight
// clear lanes, and family 32 as the current family or a migration target.
extern "C" VX_EXPORT bool rbc_get_limit_gen2x8_hip_max_payload_size_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const GEN2X8_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    INT_RANGES* legal_values) {
    if (off(flags)) return false;
    const bool to_32 = migrates_to_32();
    if (set(p->ok0) && set(p->ok1) && DMGR_UTILITY::get_current_device()) {
        const VTL_BOOL_VECTOR lanes(p->pattern);
        // The text is copied into a std::string of its own, so it does not depend on the temporary
        // that to_string returns. Comparing it with eight zeros also checks the length: a
        // seven-lane pattern fails even when all its lanes are clear.
        const std::string text = lanes.to_string().c_str();
        if (p->mode == 1 && text == "00000000" && (current_family() == 32 || to_32)) {
            legal_values->emplace_back(0, 3);
            return true;
        }
    }
    return false;
}

extern "C" VX_EXPORT bool rbc_get_check_hip_enable_coreclk_out_half_rate_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const HALF_RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    if (!limit_applies(flags, {42, 7})) return false;
    // The list may already hold the caller's values, so the answer is taken from its growth and
    // not from whether it is empty.
    const std::size_t before = legal_values->size();
    const bool given = set(p->ok1) && set(p->ok2);
    // Type 9 with v1 = 2 counts for families 42 and 7, type 10 with v1 = 1 for family 7 alone. The
    // types exclude each other, so at most one true is appended.
    if (given && p->type == 9 && p->v1 == 2) legal_values->push_back(true);
    if (given && current_family() == 7 && p->type == 10 && p->v1 == 1) legal_values->push_back(true);
    return legal_values->size() > before;
}

// The caller's own eight-bit pattern is handed back as the legal one. This happens before the
// flags are looked at, so a switched-off rule still leaves the pattern in the list.
extern "C" VX_EXPORT bool rbc_get_check_hip_lane_mask_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const PATTERN_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    PATTERNS* legal_values) {
    push_pattern_of(p, 8, legal_values);
    return !off(flags);
}

// Works as the lane mask getter does, but with seven bits: an eight-bit pattern is not appended
// here.
extern "C" VX_EXPORT bool rbc_get_check_hip_hot_plug_support_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const PATTERN_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    PATTERNS* legal_values) {
    push_pattern_of(p, 7, legal_values);
    return !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_check_hip_vc_enable_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    PATTERNS* legal_values) {
    if (!limit_applies(flags, {42, 44, 7})) return false;
    VTL_BOOL_VECTOR channels;
    // Seven clear bits are the one pattern offered, so no channel bit may be set on families 42,
    // 44 and 7.
    channels.resize(7, false);
    legal_values->push_back(channels);
    return true;
}

extern "C" VX_EXPORT bool rbc_get_limit_hip_low_priority_vc_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    INTS* legal_values) {
    // As in the other getters built on limit_applies, false here means that the rule does not
    // apply and that the list is untouched.
    if (!limit_applies(flags, {42, 44})) return false;
    legal_values->push_back(0);
    return true;
}

extern "C" VX_EXPORT bool rbc_get_limit_hip_max_payload_size_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    INT_RANGES* legal_values) {
    // Family 42 alone gets 0 to 2. The Gen2 x8 getter has a range of its own, up to 3, for family
    // 32.
    if (!limit_applies(flags, {42})) return false;
    legal_values->emplace_back(0, 2);
    return true;
}

extern "C" VX_EXPORT bool rbc_get_limit_hip_retry_buffer_last_active_address_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    INT_RANGES* legal_values) {
    if (!limit_applies(flags, {42})) return false;
    legal_values->emplace_back(0, 255);
    return true;
}

extern "C" VX_EXPORT bool rbc_get_limit_hip_gen2_lane_rate_mode_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    // With false as the single value, families 42 and 44 cannot have this mode on.
    if (!limit_applies(flags, {42, 44})) return false;
    legal_values->push_back(false);
    return true;
}

namespace {
// Shared by the retry buffer and the rx0 buffer getters, so a change of family or value here moves
// both. On family 42 true is the single value appended.
bool limit_enable_ecc(const RBC_RULE_FLAGS* flags, BOOLS* legal_values) {
    if (!limit_applies(flags, {42})) return false;
    legal_values->push_back(true);
    return true;
}
}  // namespace

extern "C" VX_EXPORT bool rbc_get_limit_hip_enable_retrybuf_ecc_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    return limit_enable_ecc(flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_limit_hip_enable_rx0buf_ecc_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    return limit_enable_ecc(flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_limit_hip_vc1_clk_enable_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    // The single value is false, the opposite of the ECC limits, which apply to the same family
    // 42.
    if (!limit_applies(flags, {42})) return false;
    legal_values->push_back(false);
    return true;
}
