// A tour of the legality rules as the suite's rule engine meets them: a
// sample device is made current, its timing limits are loaded from the
// sample device database, and the rule library is loaded and its exports
// bound by name: the protocol-based PLL tables, a transmitter tap getter and
// the fixed getters of the ATT CDR, and a PCS data-rate getter on a Veltor V
// part. Later rule sets add their questions here.
//
// usage: vornexa_rules_tour LEGALRULES_LIBRARY DDB_DIR
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_part_manager.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "familyhelper.h"
#include "heapsvc.h"
#include "rbc_protocol_based_pll.h"
#include "timingdata.h"
#include "widetime.h"

namespace {

using GET = const RBC_PROTOCOL_BASED_PLL_PARAMS* (*)(int32_t family, int index);
using SIZE = int32_t (*)(int32_t family);
using CHECK = bool (*)(int32_t family, int field);
// A legal-value getter as the rule engine binds it: records and container by address.
using GETTER = bool (*)(int32_t flow, const void* param_values, const void* acf_values, const void* connect_states,
                        const unsigned char* flags, void* unused, void* legal_values);
template <class T>
using VALUES = std::vector<T, MEM_STL_ALLOCATOR<T>>;

template <class T>
void print_values(const char* what, bool answer, const VALUES<T>& values) {
    std::printf("  %-44s %s:", what, answer ? "true" : "false");
    for (T v : values) std::printf(" %d", static_cast<int>(v));
    std::printf("\n");
}

// The transmitter main-tap levels and the fixed ATT CDR lists, bound by name.
void driver_and_cdr_getters(void* handle) {
    std::printf("\nTransmitter and ATT CDR getters:\n");
    const unsigned char flags[7] = {0, 0, 0, 0, 0, 0, 0};
    // The main tap's record: termination selector, data rate, their valid bytes.
    struct MAIN_TAP_VALUES {
        int32_t termination_select;
        BIG_TIME data_rate;
        bool termination_valid, data_rate_valid;
    } main_tap{2, BIG_TIME("6 Gbps", true), true, true};
    const auto main_getter = reinterpret_cast<GETTER>(
        dlsym(handle, "rbc_get_check_pm_tx_vod_switching_ctrl_main_tap_veltorv_hssi_config_legal_values"));
    if (main_getter) {
        VALUES<uint32_t> levels;
        const bool answer = main_getter(0, &main_tap, nullptr, nullptr, flags, nullptr, &levels);
        print_values("main tap levels, 100 ohms, 6 Gbps", answer, levels);
    }
    struct {
        int32_t value;
        bool valid;
    } preset{61, true};  // HIGH
    const char* fixed[] = {"regulator_volt_inc", "bbpd_salatch_sel", "charge_pump_current_test", "fb_sel",
                           "pd_charge_pump_current_ctrl", "pd_bw_ctrl"};
    for (const char* part : fixed) {
        const std::string name = std::string("rbc_get_veltorv_hssi_pma_cdr_att_") + part + "_veltorv_hssi_config_legal_values";
        const auto getter = reinterpret_cast<GETTER>(dlsym(handle, name.c_str()));
        if (!getter) continue;
        VALUES<int32_t> values;
        const bool answer = getter(2, nullptr, &preset, nullptr, flags, nullptr, &values);
        print_values((std::string("ATT CDR ") + part).c_str(), answer, values);
    }
}

std::string text(const BIG_TIME& t) {
    return std::string(t.to_string(t.get_time_unit(), BIG_TIME::get_max_precision_for(t.get_time_unit()), true).c_str());
}

// The first catalogue device of the family (by code), 0 for none.
DEV_DEVICE_ENUM first_device_of(int family) {
    DEV_PART_MANAGER parts;
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d)
        if (parts.get_family_of(static_cast<DEV_DEVICE_ENUM>(d)) == family) return static_cast<DEV_DEVICE_ENUM>(d);
    return static_cast<DEV_DEVICE_ENUM>(0);
}

// One PLL member getter on the first sample device of a family, with every
// dependency and assignment value left unset: the computation stand-in
// answers and keeps the members that no script sets at 0.
using MEMBER_GETTER = bool (*)(int32_t flow, const void* param_values, const void* acf_values,
                               const void* connect_states, const unsigned char* flags, void* unused, void* legal_values);

int pll_member(void* handle, int family, const char* name, std::size_t param_size, std::size_t acf_size) {
    const DEV_DEVICE_ENUM device = first_device_of(family);
    const auto getter = reinterpret_cast<MEMBER_GETTER>(dlsym(handle, name));
    if (!device || !getter) {
        std::fprintf(stderr, "vornexa_rules_tour: no sample device of family %d or no export %s\n", family, name);
        return 1;
    }
    DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device);
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    body->set_basic_info(new DEV_BASIC_INFO(basic));
    std::unique_ptr<DEV_DEVICE> current(new DEV_DEVICE(body));
    DMGR_UTILITY::set_current_device(current.get());
    std::vector<unsigned char> params(param_size), acf(acf_size);
    const unsigned char flags[7] = {};
    std::vector<int, MEM_STL_ALLOCATOR<int>> values;
    const bool answer = getter(3, params.data(), acf.data(), nullptr, flags, nullptr, &values);
    std::printf("  %s on %s: %s,", name, dstr_get_debug_string(device), answer ? "true" : "false");
    for (int v : values) std::printf(" %d", v);
    std::printf("\n");
    DMGR_UTILITY::set_current_device(nullptr);
    return 0;
}

// A Tornal V counter fed by fractional PLL 0 at 300 MHz asked for 100 MHz at
// 50 %: the stand-in leaves the counts at 0, so 50 alone.
struct COUNTER_VALUES {
    int32_t source;
    BIG_TIME requested, phase_shift;
    int32_t duty_cycle;
    BIG_TIME fractional_pll0;
    bool valid[5];
};

int pll_outputs(void* handle) {
    std::printf("\nPLL output and port getters:\n");
    const DEV_DEVICE_ENUM device = first_device_of(17);
    const auto duty = reinterpret_cast<MEMBER_GETTER>(
        dlsym(handle, "rbc_get_pll_output_counter_duty_cycle_tornalv_pll_config_legal_values"));
    const auto clkcdr = reinterpret_cast<MEMBER_GETTER>(
        dlsym(handle, "rbc_get_simbrav_cdr_pll_oport_clkcdr_simbrav_hssi_config_legal_values"));
    if (!device || !duty || !clkcdr) {
        std::fprintf(stderr, "vornexa_rules_tour: no sample device of family 17 or no output getter export\n");
        return 1;
    }
    DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device);
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    body->set_basic_info(new DEV_BASIC_INFO(basic));
    std::unique_ptr<DEV_DEVICE> current(new DEV_DEVICE(body));
    DMGR_UTILITY::set_current_device(current.get());
    const COUNTER_VALUES counter = {0, BIG_TIME("100 MHz", true), BIG_TIME("0 ps", true), 50,
                                    BIG_TIME("300 MHz", true), {true, true, true, true, true}};
    const unsigned char flags[7] = {};
    std::vector<int, MEM_STL_ALLOCATOR<int>> duty_cycles;
    const bool answer = duty(3, &counter, nullptr, nullptr, flags, nullptr, &duty_cycles);
    std::printf("  output-counter duty cycles on %s: %s,", dstr_get_debug_string(device), answer ? "true" : "false");
    for (int v : duty_cycles) std::printf(" %d", v);
    std::printf("\n");
    DMGR_UTILITY::set_current_device(nullptr);
    // The CDR clock output with its dependency set: six destinations outside flow 3.
    struct PORT {
        int32_t connect_kind, atom_type, port_type;
        int16_t port_index;
    };
    const bool dependency[2] = {true, true};
    std::vector<PORT, MEM_STL_ALLOCATOR<PORT>> ports;
    const bool port_answer = clkcdr(1, dependency, nullptr, nullptr, flags, nullptr, &ports);
    std::printf("  CDR PLL clkcdr destinations (flow 1): %s,", port_answer ? "true" : "false");
    for (const PORT& p : ports) std::printf(" (%d, %d, %d)", p.connect_kind, p.atom_type, p.port_type);
    std::printf("\n");
    return 0;
}

int pll_members(void* handle) {
    std::printf("\nPLL member getters (flow 3, nothing chosen yet):\n");
    // Records: three values and their valid bytes, five pairs; 29 values, four pairs.
    if (pll_member(handle, 17, "rbc_get_fractional_pll_pll_m_cnt_hi_div_tornalv_pll_config_legal_values", 40, 56))
        return 1;
    return pll_member(handle, 41, "rbc_get_iopll_pll_c_counter_0_high_caldrix_pll_config_legal_values", 456, 28);
}

// The device made current with basic data naming it (and the part, when
// given) and its timing limits loaded; null, with the reason printed, when
// they do not load.
std::unique_ptr<DEV_DEVICE> make_current(int32_t device, int32_t part) {
    DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device);
    if (part > 0) basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), part);
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    body->set_basic_info(new DEV_BASIC_INFO(basic));
    std::unique_ptr<DEV_DEVICE> current(new DEV_DEVICE(body));
    DMGR_UTILITY::set_current_device(current.get());
    std::string error;
    if (!DMGR_UTILITY::load_timing_info(&error)) {
        std::fprintf(stderr, "vornexa_rules_tour: %s\n", error.c_str());
        DMGR_UTILITY::set_current_device(nullptr);
        return nullptr;
    }
    return current;
}

// The transmit PCS data rate of a Veltor V channel on the 8G PCS with widths
// 20 and 40, on a part of the family's second device (the first one lacks
// that limit). Record: a time, ten integers, eleven valid bytes.
int pcs_data_rate(void* handle) {
    const int family = 48;
    DEV_PART_MANAGER parts;
    DEV_PART_ENUM part = DEV_PART_INVALID;
    const int32_t second = first_device_of(family) + 1;
    for (int32_t p = 1; p < static_cast<int32_t>(DEV_PART_GENERIC) && part == DEV_PART_INVALID; ++p)
        if (static_cast<int32_t>(parts.get_device_of(static_cast<DEV_PART_ENUM>(p))) == second)
            part = static_cast<DEV_PART_ENUM>(p);
    const char* name = "rbc_get_veltorv_hssi_tx_pcs_data_rate_valid_config_veltorv_hssi_config_legal_values";
    const auto getter = reinterpret_cast<GETTER>(dlsym(handle, name));
    if (part == DEV_PART_INVALID || !getter) {
        std::fprintf(stderr, "vornexa_rules_tour: no part of the second Veltor V device or no export %s\n", name);
        return 1;
    }
    const std::unique_ptr<DEV_DEVICE> current = make_current(second, static_cast<int32_t>(part));
    if (!current) return 1;
    // Mode 0 (8G PCS), protocol 3, data width 3 (20 bits), serializer 1 (PLD 40 bits).
    unsigned char record[67] = {};
    const int32_t values[10] = {0, 0, 3, 3, 0, 1, 0, 0, 0, 0};
    std::memcpy(record + 16, values, sizeof values);
    std::memset(record + 56, 1, 11);
    const unsigned char flags[7] = {};
    VALUES<std::pair<BIG_TIME, BIG_TIME>> ranges;
    const bool answer = getter(0, record, nullptr, nullptr, flags, nullptr, &ranges);
    std::printf("\nVeltor V transmit PCS data rate, 8G PCS at widths 20/40, on %s: %s,",
                dstr_get_debug_string(part), answer ? "true" : "false");
    for (const auto& r : ranges) std::printf(" %s to %s", text(r.first).c_str(), text(r.second).c_str());
    std::printf("\n");
    DMGR_UTILITY::set_current_device(nullptr);
    return 0;
}

// The clock-divider types of the first sample part of the device and the
// VCCEH supply voltages its channels allow (nothing given: every rate low).
// The part is current while the questions run; the device stays current after.
int clock_divider_and_supply(void* handle, DEV_DEVICE_ENUM device) {
    using INT_GETTER = bool (*)(int32_t, const void*, const void*, const void*, const unsigned char*, void*, void*);
    const auto divider_types = reinterpret_cast<INT_GETTER>(
        dlsym(handle, "rbc_get_qvr_hssi_clock_divider_divider_type_qvr_hssi_config_legal_values"));
    const auto supply = reinterpret_cast<INT_GETTER>(
        dlsym(handle, "rbc_get_check_cmu_vcceh_voltage_qvr_hssi_config_legal_values"));
    if (!divider_types || !supply) {
        std::fprintf(stderr, "vornexa_rules_tour: the library lacks the clock-divider or CMU getters\n");
        return 1;
    }
    const DEV_PART_MANAGER parts;
    DEV_PART_ENUM part = DEV_PART_INVALID;
    for (int p = 1; p < static_cast<int>(DEV_PART_GENERIC) && part == DEV_PART_INVALID; ++p)
        if (parts.get_device_of(static_cast<DEV_PART_ENUM>(p)) == device) part = static_cast<DEV_PART_ENUM>(p);
    if (part == DEV_PART_INVALID) {
        std::fprintf(stderr, "vornexa_rules_tour: no sample part of device %s\n", dstr_get_debug_string(device));
        return 1;
    }
    DEV_DEVICE* previous = DMGR_UTILITY::get_current_device();
    DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device);
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), part);
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    body->set_basic_info(new DEV_BASIC_INFO(basic));
    std::unique_ptr<DEV_DEVICE> current(new DEV_DEVICE(body));
    DMGR_UTILITY::set_current_device(current.get());
    const unsigned char no_flags[7] = {};
    std::vector<int32_t, MEM_STL_ALLOCATOR<int32_t>> types, volts;
    const bool typed = divider_types(0, nullptr, nullptr, nullptr, no_flags, nullptr, &types);
    // Twenty values (four rates with a PLL type or multiplier each, twelve
    // further rates), none given: 288 value bytes, then 20 valid bytes.
    unsigned char record[308] = {};
    const bool checked = supply(0, record, nullptr, nullptr, no_flags, nullptr, &volts);
    DMGR_UTILITY::set_current_device(previous);
    std::printf("\nClock-divider types of part %s:", dstr_get_debug_string(part));
    for (int32_t t : types) std::printf(" %d", t);
    std::printf(" (%s)\nVCCEH supply voltages (codes):", typed ? "rule applies" : "rule does not apply");
    for (int32_t v : volts) std::printf(" %d", v);
    std::printf(" (%s)\n", checked ? "package checked" : "no package information");
    return 0;
}

int tour(const char* library, const char* ddb) {
    gen_set_device_db_fullpath(ddb);
    // The second device of the Veltor IV family: the first one lacks some limits.
    const int family = 50;
    DEV_PART_MANAGER parts;
    DEV_DEVICE_ENUM device = static_cast<DEV_DEVICE_ENUM>(0);
    for (int d = first_device_of(family) + 1; d <= DEV_CATALOGUE_NUM_DEVICES && !device; ++d)
        if (parts.get_family_of(static_cast<DEV_DEVICE_ENUM>(d)) == family) device = static_cast<DEV_DEVICE_ENUM>(d);
    if (!device) {
        std::fprintf(stderr, "vornexa_rules_tour: no sample device of family %d in %s\n", family, ddb);
        return 1;
    }
    const std::unique_ptr<DEV_DEVICE> current = make_current(device, 0);
    if (!current) return 1;
    const DTM_TIMING_INFO* limits = current->get_timing_info();
    std::printf("Current device %s (%s), %zu timing limits loaded\n", dstr_get_debug_string(device),
                dstr_get_user_string(static_cast<DEV_FAMILY_ENUM>(family)), limits->size());
    const int32_t vco_min = limits->get_micro_node_delay(static_cast<DTM_ENUM>(493), 20, 218, 0, 0, 0, 0, 0, 0, 0, 0);
    const int32_t vco_max = limits->get_micro_node_delay(static_cast<DTM_ENUM>(494), 20, 218, 0, 0, 0, 0, 0, 0, 0, 0);
    std::printf("  VCO range of the channel PLL: %d to %d MHz\n\n", vco_min, vco_max);

    // The engine loads the library and binds what it calls by name.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "vornexa_rules_tour: %s\n", dlerror());
        return 1;
    }
    const auto get = reinterpret_cast<GET>(dlsym(handle, "rbc_get_protocol_based_pll_params"));
    const auto size = reinterpret_cast<SIZE>(dlsym(handle, "rbc_get_protocol_based_pll_params_table_size"));
    const auto check = reinterpret_cast<CHECK>(dlsym(handle, "rbc_check_protocol_based_pll_params_query_field"));
    if (!get || !size || !check) {
        std::fprintf(stderr, "vornexa_rules_tour: %s lacks the protocol-based PLL exports\n", library);
        return 1;
    }
    std::printf("Protocol-based PLL tables, by family:\n");
    for (int f : {family, 48, 17, 44}) {
        const int32_t rows = size(f);
        std::printf("  %-12s %2d rows", dstr_get_user_string(static_cast<DEV_FAMILY_ENUM>(f)), rows);
        if (rows == 0) {
            std::printf(" (no table)\n");
            continue;
        }
        std::printf(", queries may set fields");
        for (int field = 0; field < RBC_PROTOCOL_BASED_PLL_FIELD_COUNT; ++field)
            if (check(f, field)) std::printf(" %d", field);
        std::printf("\n");
        for (int i : {0, rows - 1}) {
            const RBC_PROTOCOL_BASED_PLL_PARAMS* r = get(f, i);
            std::printf("    row %2d: protocol %d, class %d, reference clock %s, data rate %s, N %d, M %d\n", i,
                        r->protocol, r->pll_type_class, text(r->time(2)).c_str(),
                        text(r->time(f == family ? 6 : 8)).c_str(), r->value(10), r->value(11));
        }
    }
    driver_and_cdr_getters(handle);

    // A receiver PCS question on this part: the PCS-to-fabric widths of a
    // channel of protocol hint 13, nothing else given (record: b0, w4, the
    // hint at byte 8, b12, w16, b20, valid bytes 21 to 26).
    using PCS_GETTER = bool (*)(int32_t, const void*, const void*, const void*, const unsigned char*, void*, void*);
    const auto widths_of =
        reinterpret_cast<PCS_GETTER>(dlsym(handle, "rbc_get_pcs_pld_width_qvr_hssi_config_legal_values"));
    if (!widths_of) {
        std::fprintf(stderr, "vornexa_rules_tour: %s lacks the receiver PCS getters\n", library);
        return 1;
    }
    unsigned char record[28] = {};
    const int32_t hint = 13;
    std::memcpy(record + 8, &hint, sizeof hint);
    record[23] = 1;
    const unsigned char no_flags[7] = {};
    std::vector<int32_t, MEM_STL_ALLOCATOR<int32_t>> widths;
    const bool applies = widths_of(0, record, nullptr, nullptr, no_flags, nullptr, &widths);
    std::printf("\nReceiver PCS-to-fabric widths for protocol hint %d:", hint);
    for (int32_t w : widths) std::printf(" %d", w);
    std::printf(" (%s)\n", applies ? "rule applies" : "rule does not apply");
    if (clock_divider_and_supply(handle, device)) return 1;
    DMGR_UTILITY::set_current_device(nullptr);
    if (pll_members(handle)) return 1;
    if (pll_outputs(handle)) return 1;
    return pcs_data_rate(handle);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LEGALRULES_LIBRARY DDB_DIR\n", argv[0]);
        return 2;
    }
    try {
        return tour(argv[1], argv[2]);
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "vornexa_rules_tour: internal error: %s\n", e.text().c_str());
        return 1;
    }
}
