// The Harpex transmitter PMA checks written by hand: common mode, slew rate,
// termination, and the VOD and first post-tap settings from the driver's
// output-voltage model. The constant checks are rows of
// h/data/rbc/rbc_harpex_hssi_pma_getters.tsv.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "familyhelper.h"
#include "rbc_harpex_hssi_pma.h"
#include "rbc_hssi_util.h"
#include "rbc_report.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

const char* const k_source = "db/rbc/rbc_harpex_hssi_tx_pma";

using UNSIGNED = RBC_LEGAL_VALUES<uint32_t>;

// A setting is looked up by value, not by position, so the rows may be read in any order. Times
// the resistance, the current gives the output voltage: setting 3 at 100 ohms is 0.8.
constexpr std::pair<int32_t, double> k_vod_current[] = {{1, 0.004}, {2, 0.006}, {3, 0.008},
                                                         {4, 0.009}, {5, 0.01},  {6, 0.012}};
// Only the settings listed here are ever tried, so 2 to 4, for example, are never offered. From
// setting 1 on, the current is 0.000375 plus 0.000125 per setting (13 gives 0.002); setting 0 is a
// plain zero outside that line.
constexpr std::pair<int32_t, double> k_posttap1_current[] = {
    {0, 0.0},       {1, 0.0005},   {5, 0.001},   {9, 0.0015},   {13, 0.002}, {16, 0.002375},
    {17, 0.0025},   {18, 0.002625}, {19, 0.00275}, {20, 0.002875}, {21, 0.003}};

struct TERMINATION_RECORD {
    int32_t termination;
    bool d2;
    bool ok1, ok2;
};
// The member d2 fills byte 4 and so keeps ok1 at 5; removing or widening it would move both flags
// and stop the build here.
static_assert(offsetof(TERMINATION_RECORD, ok1) == 5, "valid bytes at 5, 6");

struct TAP_RECORD {
    int32_t termination, vod;
    bool ok1, ok2;
};

// The termination resistance as the model takes it: the ohms of the
// setting read as an unsigned number (no termination, -1, is 4294967295).
double ohms(int32_t termination) { return static_cast<double>(static_cast<uint32_t>(rbc_get_oct_ohms(termination))); }

// (high, low) of the output voltage for currents I and P at R.
std::pair<double, double> swing(double r, double i, double p) { return {r * (i + 0.4 * p), r * (i - p)}; }

}  // namespace

// Leaves *current untouched when the setting is not in the table, so the answer has to be tested
// before the current is used.
bool rbc_harpex_get_vod_current(int32_t setting, double* current) {
    for (const auto& row : k_vod_current)
        if (row.first == setting) {
            *current = row.second;
            return true;
        }
    return false;
}

bool rbc_harpex_vod_within_upper_limit(const std::pair<double, double>& v) { return v.first <= 1.4; }
bool rbc_harpex_vod_above_lower_limit(const std::pair<double, double>& v) { return v.second > 0.1; }
// The resistance cancels out of the ratio. The widest case of the two tables, VOD 1 with post-tap
// 21, is 0.0052 / 0.001 = 5.2.
bool rbc_harpex_vod_ratio_within_limit(const std::pair<double, double>& v) { return v.first / v.second < 7.0; }

void rbc_harpex_get_legal_vod_settings(double r, UNSIGNED* legal_values) {
    for (const auto& row : k_vod_current) {
        const std::pair<double, double> v = swing(r, row.second, 0.0);
        if (rbc_harpex_vod_within_upper_limit(v) && rbc_harpex_vod_above_lower_limit(v) &&
            rbc_harpex_vod_ratio_within_limit(v))
            legal_values->push_back(static_cast<uint32_t>(row.first));
    }
}

// Judges each post-tap setting by one rule alone, at the current of the given VOD. At 85 ohms and
// VOD 1, rule 2 keeps setting 19 (low is 0.10625) and drops 20 (0.095625). A VOD outside its table
// answers false with nothing appended.
bool rbc_harpex_get_legal_posttap1_settings(double r, int rule, int32_t vod, UNSIGNED* legal_values) {
    double i = 0;
    if (!rbc_harpex_get_vod_current(vod, &i)) return false;
    for (const auto& row : k_posttap1_current) {
        const std::pair<double, double> v = swing(r, i, row.second);
        const bool ok = rule == 1   ? rbc_harpex_vod_within_upper_limit(v)
                        : rule == 2 ? rbc_harpex_vod_above_lower_limit(v)
                                    : rbc_harpex_vod_ratio_within_limit(v);
        if (ok) legal_values->push_back(static_cast<uint32_t>(row.first));
    }
    return true;
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_common_mode_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_HARPEX_ONE_VALUE* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_LEGAL_VALUES<int32_t>* legal_values) {
    return rbc_harpex_common_mode(3, flow, p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_slew_rate_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_HARPEX_ONE_VALUE* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<int32_t>* legal_values) {
    if (rbc_harpex_off(flags) || !rbc_byte_is_set(p->ok1)) return false;
    switch (p->d1) {
        case 0: legal_values->push_back(2); break;
        case 1: legal_values->insert(legal_values->end(), {1, 3}); break;
        case 9: legal_values->push_back(1); break;
        case 7: case 20: case 8: case 16: case 17: case 19: case 21:
            legal_values->insert(legal_values->end(), {1, 0, 2, 3});
            break;
        // Hints 2 to 5 and 10 are among those that end here, so a further hint needs its own case
        // above.
        default: RBC_INTERNAL_ERROR("Unsupported protocol hint", k_source);
    }
    return true;
}

// Only the presence of both inputs counts: their values are not handed to the shared check.
extern "C" VX_EXPORT bool rbc_get_check_tx_pma_termination_setting_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TERMINATION_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<int32_t>* legal_values) {
    return rbc_harpex_termination(rbc_byte_is_set(p->ok1) && rbc_byte_is_set(p->ok2), flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_vod_selection_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_HARPEX_ONE_VALUE* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    UNSIGNED* legal_values) {
    if (rbc_harpex_off(flags) || !rbc_byte_is_set(p->ok1)) return false;
    // With no termination the huge resistance puts each voltage far above 1.4, so nothing is
    // appended and the check still answers true.
    rbc_harpex_get_legal_vod_settings(ohms(p->d1), legal_values);
    return true;
}

namespace {
bool posttap1(int rule, const TAP_RECORD* p, const RBC_RULE_FLAGS* flags, UNSIGNED* legal_values) {
    // Both valid bytes are tested before either value is read, since the resistance and the VOD
    // current are needed together.
    if (rbc_harpex_off(flags) || !rbc_byte_is_set(p->ok1) || !rbc_byte_is_set(p->ok2)) return false;
    return rbc_harpex_get_legal_posttap1_settings(ohms(p->termination), rule, p->vod, legal_values);
}
}  // namespace

// The three rules answer with separate lists. At 85 ohms and VOD 1, post-tap 21 passes here with a
// high of 0.442 but fails rule 2 with a low of 0.085.
extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_posttap1_settings_rule_1_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TAP_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    UNSIGNED* legal_values) {
    return posttap1(1, p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_posttap1_settings_rule_2_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TAP_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    UNSIGNED* legal_values) {
    return posttap1(2, p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_posttap1_settings_rule_3_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TAP_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    UNSIGNED* legal_values) {
    return posttap1(3, p, flags, legal_values);
}
