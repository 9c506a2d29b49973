// The transceiver ranges and the PLL solver with random times (unset, zero,
// negative, huge, in a wrong unit), types, hints and limits: only the
// internal errors these functions list may arise.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_fuzz_input.h"
#include "rbc_hssi_util.h"
#include "rulecasts.h"

namespace {

using rbcfuzz::INPUT;

// Every value takes eight bytes of the input.
int64_t next64(INPUT& in) { return in.value<int64_t>(); }
int32_t next(INPUT& in) { return static_cast<int32_t>(next64(in)); }
bool flag(INPUT& in) { return next64(in) & 1; }

// A time unset, zero, of a small count (positive or negative) in one of a
// few units, a huge bare count, or an everyday data rate.
BIG_TIME random_time(INPUT& in) {
    const int64_t v = next64(in);
    static const BIG_TIME::TIME_UNIT units[] = {BIG_TIME::MEGAHERTZ, BIG_TIME::MEGABPS, BIG_TIME::HERTZ,
                                               BIG_TIME::NANOSECOND, BIG_TIME::GIGABPS};
    switch (v & 7) {
        case 0: return BIG_TIME();
        case 1: return BIG_TIME(0);
        case 2: return BIG_TIME((v >> 3) % 20000, units[(v >> 3 & 0xff) % 5]);
        case 3: return BIG_TIME(-((v >> 3) % 20000), units[(v >> 3 & 0xff) % 5]);
        case 4: return BIG_TIME(v >> 3);  // a huge bare count
        default: return BIG_TIME((v >> 3) % 10000, BIG_TIME::MEGABPS);
    }
}

bool listed(const std::string& text) {
    return text == "m_legal_values.size() == 1" || text == "old_unit_max_precision == new_unit_max_precision" ||
           text == "lower_limit >= 0 && upper_limit >= 0" ||
           text.rfind("protocol_hint != CDB_CDR_PROTOCOL_HINT_", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    INPUT in{data, size};
    static const int32_t families[] = {7, 32, 42, 44, 50, 58};
    const int32_t family = families[static_cast<uint32_t>(next(in)) % 6];
    DTM_TIMING_INFO info;
    static const int32_t ids[] = {493, 494, 498, 499, 500, 501, 503, 504};
    static const int32_t nodes[] = {218, 219, 220, 222, 223, 224};
    for (int32_t id : ids)
        for (int32_t node : nodes)
            info.set_micro_node_delay(static_cast<DTM_ENUM>(id), {20, node, 0, 0, 0, 0, 0, 0, 0, 0}, next(in) % 9000);
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    body->set_basic_info(new DEV_BASIC_INFO(new DEV_BASIC_INFO_BODY()));
    body->set_timing_info(&info);
    std::unique_ptr<DEV_DEVICE> device(new DEV_DEVICE(body));
    DMGR_UTILITY::set_current_device(device.get());
    RBC_DEVICE_UTILITY::set_family_enum_for_test(family);
    rbc_saved_rule_option_flag = flag(in);
    const BIG_TIME clock = random_time(in), rate = random_time(in), effective = random_time(in);
    const int32_t type = next(in) % 18, hint = next(in) % 23, mode = next(in) % 34, n = next(in) % 10;
    const bool f2 = flag(in), f3 = flag(in), f4 = flag(in), f5 = flag(in);
    RBC_INT_VALUES ints;
    RBC_TIME_RANGES ranges;
    try {
        switch (static_cast<uint32_t>(next(in)) % 9) {
            case 0: rbc_get_vco_post_scale_legal_values(f2, f3, &rate, type, hint, mode, &ints); break;
            case 1: rbc_get_pll_m_legal_values(f2, f3, &rate, &clock, n, type, hint, mode, &ints); break;
            case 2: rbc_get_pll_n_legal_values(f2, f3, f4, &clock, &rate, type, hint, mode, &ints); break;
            case 3: rbc_get_pll_type_legal_values(f2, f3, f4, &clock, &rate, &effective, hint, mode, &ints); break;
            case 4: rbc_get_pll_input_clock_frequencies(f2, f3, f4, f5, flag(in), &rate, type, hint, mode, &ranges); break;
            case 5: rbc_get_pll_data_rate_legal_values(f2, f3, f4, flag(in), &clock, type, hint, mode, &ranges); break;
            case 6: rbc_get_legal_pre_divide_values(hint, type, mode, &effective, &rate, &ints); break;
            case 7: rbc_push_pfd_ranges(f2, f3, &rate, n, next(in) % 30, hint, type, BIG_TIME::MEGAHERTZ, &ranges); break;
            default: {
                bool low = true, high = true;
                rbc_check_cmu_vcceh_voltage(f2, &clock, f3, &rate, f4, next(in), &low, &high);
                rbc_get_legal_pll_bandwidth_types(&clock, next(in) % 4, hint, type, next(in), next(in), &rate, &ints);
                rbc_get_protocol_based_pll_n_candidates(&clock, &rate, type, hint, f2, f3, f4, f5, &ints);
                BIG_TIME t = rate;
                rbc_relabel_time_unit(BIG_TIME::MEGAHERTZ, &t);
                break;
            }
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (!listed(e.text())) std::abort();
    }
    DMGR_UTILITY::set_current_device(nullptr);
    RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
    rbc_saved_rule_option_flag = 0;
    return 0;
}
