// The QVR CMU supply-voltage check: the VCCEH voltages a device's channels
// allow, from the family, a raised-supply package and the channel rates. The
// other CMU getters are rows of h/data/rbc/rbc_qvr_hssi_cmu_getters.tsv.
#include <cstddef>

#include "dev_device.h"
#include "dev_pkg_info.h"
#include "familyhelper.h"
#include "rbc_hssi_util.h"
#include "rbc_report.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

const char* const k_source = "db/rbc/rbc_qvr_hssi_cmu";

bool set(const bool& b) { return rbc_byte_is_set(b); }

// The valid bytes follow field order: ok[0] to ok[7] belong to v0 to v7, and ok[8 + i] belongs to
// pairs[i].
struct VCCEH_RECORD {
    BIG_TIME v0;
    int32_t v1;
    BIG_TIME v2;
    int32_t v3;
    BIG_TIME v4;
    int32_t v5;
    BIG_TIME v6;
    int32_t v7;
    BIG_TIME pairs[12];
    bool ok[20];
};
static_assert(offsetof(VCCEH_RECORD, v2) == 24 && offsetof(VCCEH_RECORD, pairs) == 96 &&
                  offsetof(VCCEH_RECORD, ok) == 288,
              "times at 0, 24, 48, 72, 96..272; valid bytes at 288 to 307");

// A row of package table 5 with 30 in its second and 29 or 30 in its third
// entry marks a raised VCCEH supply.
bool raised_supply(const DEV_PKG_INFO& pkg) {
    const auto key = static_cast<DEV_PKG_INFO_2D_INT_DATA_ENUM>(5);
    // The table is asked for only after this test; a package without it counts as not raised.
    if (!pkg.is_valid_2d_int_enum(key)) return false;
    // The size test comes first because the second and third entries are read by index; a row
    // ending 30, 28 does not match.
    for (const auto& row : pkg.get_2d_int_data(key))
        if (row.size() >= 3 && row[1] == 30 && (row[2] == 29 || row[2] == 30)) return true;
    return false;
}

}  // namespace

// Family decides first, then the raised package, then the channel rates. The flags and missing
// package information only turn the answer false; values are still appended.
extern "C" VX_EXPORT bool rbc_get_check_cmu_vcceh_voltage_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const VCCEH_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    const DEV_DEVICE* dev_device = DMGR_UTILITY::get_current_device();
    if (dev_device == nullptr) RBC_INTERNAL_ERROR_AT("dev_device != NULL", k_source, 2192);
    bool result = true;
    bool raised = false;
    if (const DEV_PKG_INFO* pkg = dev_device->get_pkg_info())
        raised = raised_supply(*pkg);
    else
        result = false;
    if (rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 1)) result = false;
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    if (!device) return result;
    if (RBC_DEVICE_UTILITY::get_family_enum() == 42) {
        legal_values->insert(legal_values->end(), {27, 32});
    } else if (raised) {
        // 32 accompanies either voltage; trait 13 only exchanges 29 for 30.
        if (rbc_test_current_part_trait(static_cast<DEV_PART_TRAIT_ENUM>(13)))
            legal_values->insert(legal_values->end(), {30, 32});
        else
            legal_values->insert(legal_values->end(), {29, 32});
    } else {
        const bool* ok = p->ok;
        // low stands for 27 and high for 28. Both go by pointer through all the calls below, so
        // the channels share one verdict.
        bool low = true, high = true;
        if ((set(ok[1]) && p->v1 == 10) || (set(ok[5]) && p->v5 == 10)) low = false;
        rbc_check_cmu_vcceh_voltage(set(ok[0]), &p->v0, set(ok[2]), &p->v2, set(ok[3]), p->v3, &low, &high);
        rbc_check_cmu_vcceh_voltage(set(ok[4]), &p->v4, set(ok[6]), &p->v6, set(ok[7]), p->v7, &low, &high);
        // Pair k uses times 2k and 2k + 1 with valid bytes 8 + 2k and 9 + 2k, so k = 5 ends at
        // pairs[11] and ok[19].
        for (int k = 0; k < 6; ++k)
            rbc_check_cmu_vcceh_voltage(set(ok[8 + 2 * k]), &p->pairs[2 * k], set(ok[9 + 2 * k]), &p->pairs[2 * k + 1],
                                        true, 1, &low, &high);
        // 32 is added only beside 27 or 28; with both cleared nothing is appended.
        if (high) legal_values->push_back(28);
        if (low) legal_values->push_back(27);
        if (low || high) legal_values->push_back(32);
    }
    return result;
}
