// The QVR clock-divider, transceiver-PLL, CMU, hard-IP and PMA getters and the
// Harpex PMA checks on random input: every row of their tables and every
// hand-written getter (the Veltor II GX ones in their five-argument form),
// bound by name from legalrules, with records of exactly their size (random
// times, codes and valid bytes; lane patterns real vectors of random size),
// random flags and flows, a pre-filled container and a current device of a
// random family with random timing limits, or none. Two calls must agree;
// the only internal errors allowed are the listed ones.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_fuzz_device.h"
#include "rbc_fuzz_input.h"
#include "rbc_getter_types.h"
#include "rbc_harness.h"
#include "rulecasts.h"
#include "timingdata.h"

using namespace rbctest;
using rbcfuzz::INPUT;

// The elements of the pre-filled containers beyond the shared ones: ranges
// of data rates, lane patterns of up to eight lanes, ports.
template <>
std::pair<BIG_TIME, BIG_TIME> rbcfuzz::item<std::pair<BIG_TIME, BIG_TIME>>(uint8_t b) {
    return {BIG_TIME(b, BIG_TIME::MEGABPS), BIG_TIME(b * 100, BIG_TIME::MEGABPS)};
}
template <>
VTL_BOOL_VECTOR rbcfuzz::item<VTL_BOOL_VECTOR>(uint8_t b) {
    VTL_BOOL_VECTOR v;
    v.resize(b % 9, false);
    return v;
}
template <>
PORT_RECORD rbcfuzz::item<PORT_RECORD>(uint8_t b) {
    return {b & 3, 720, 9224, -1};
}

namespace {

enum class KIND { CODES, UNSIGNED, BOOLS, TIME_RANGES, INT_RANGES, PATTERNS, PORTS };

struct TARGET {
    std::string name;
    void* symbol;
    std::size_t size;   // the record's length (the second record's for the five-argument form)
    KIND kind;
    bool five;          // the five-argument form
    bool lanes;         // a bit pattern at byte 0 of the record
    std::size_t first;  // the five-argument form's first record
};

std::vector<TARGET>& targets() {
    static std::vector<TARGET> t;
    return t;
}

struct HAND {
    const char* name;
    std::size_t size;
    KIND kind;
    bool five = false;
    bool lanes = false;
    std::size_t first = 0;
};

#define Q(x) "rbc_get_qvr_hssi_" #x "_qvr_hssi_config_legal_values"
#define C(x) "rbc_get_check_" #x "_qvr_hssi_config_legal_values"
#define H(x) "rbc_get_check_" #x "_harpex_hssi_config_legal_values"
const HAND k_hand[] = {
    {"rbc_get_rx_enum_oct_type_veltoriigx_hssi_config_legal_values", 5, KIND::CODES, true, false, 0},
    {"rbc_get_tx_enum_oct_type_veltoriigx_hssi_config_legal_values", 5, KIND::CODES, true, false, 0},
    {"rbc_get_rx_flag_cdr_dprio_config_mode_veltoriigx_hssi_config_legal_values", 5, KIND::CODES, true, false, 19},
    {"rbc_get_tx_flag_cdr_dprio_config_mode_veltoriigx_hssi_config_legal_values", 5, KIND::CODES, true, false, 12},
    {"rbc_get_rtest_is_test_only_qvr_hssi_config_legal_values", 0, KIND::BOOLS},
    {Q(clock_divider_divider_type), 0, KIND::CODES},
    {Q(clock_divider_effective_data_rate), 128, KIND::TIME_RANGES},
    {Q(clock_divider_pre_divide_by), 110, KIND::CODES},
    {Q(tx_pcs_pma_effective_datarate), 92, KIND::TIME_RANGES},
    {Q(clock_divider_divide_by), 45, KIND::CODES},
    {Q(clock_divider_enable_dynamic_divider), 65, KIND::BOOLS},
    {Q(lc_clock_divider_enable_dynamic_divider), 55, KIND::BOOLS},
    {Q(clock_divider_inclk_select), 21, KIND::CODES},
    {Q(clock_divider_use_vco_bypass_internal), 10, KIND::BOOLS},
    {Q(pll_rx_bandwidth_type), 58, KIND::CODES},
    {Q(pll_tx_bandwidth_type), 87, KIND::CODES},
    {Q(pll_input_clock_frequency), 66, KIND::TIME_RANGES},
    {Q(pll_rx_loop_filter_r_bits), 25, KIND::CODES},
    {Q(pll_tx_loop_filter_r_bits), 50, KIND::CODES},
    {Q(pll_m), 84, KIND::CODES},
    {Q(pll_n), 79, KIND::CODES},
    {Q(pll_vco_post_scale), 67, KIND::CODES},
    {Q(pll_pll_type), 101, KIND::CODES},
    {Q(pll_base_data_rate), 114, KIND::TIME_RANGES},
    {Q(pll_effective_data_rate), 36, KIND::TIME_RANGES},
    {Q(rx_pcs_pma_effective_datarate), 31, KIND::TIME_RANGES},
    {Q(pll_charge_pump_current_bits), 30, KIND::CODES},
    {Q(pll_vco_range), 27, KIND::CODES},
    {Q(pll_volt_reg_control_bits), 27, KIND::CODES},
    {Q(pll_volt_reg_output_bits), 22, KIND::CODES},
    {Q(pll_m_16_20_checks), 0, KIND::CODES},
    {Q(pll_pfd_fb_select), 60, KIND::CODES},
    {Q(pll_channel_number), 40, KIND::CODES},
    {Q(pll_logical_channel_address), 5, KIND::CODES},
    {Q(pll_pd_charge_pump_current_bits), 10, KIND::CODES},
    {Q(pll_enable_dynamic_divider), 17, KIND::BOOLS},
    {Q(pll_cdr_dprio_config_mode), 5, KIND::PATTERNS},
    {C(cmu_vcceh_voltage), 308, KIND::CODES},
    {"rbc_get_limit_gen2x8_hip_max_payload_size_qvr_hssi_config_legal_values", 19, KIND::INT_RANGES, false, true},
    {C(hip_enable_coreclk_out_half_rate), 15, KIND::BOOLS},
    {C(hip_lane_mask), 17, KIND::PATTERNS, false, true},
    {C(hip_hot_plug_support), 17, KIND::PATTERNS, false, true},
    {C(hip_vc_enable), 0, KIND::PATTERNS},
    {"rbc_get_limit_hip_low_priority_vc_qvr_hssi_config_legal_values", 0, KIND::CODES},
    {"rbc_get_limit_hip_max_payload_size_qvr_hssi_config_legal_values", 0, KIND::INT_RANGES},
    {"rbc_get_limit_hip_retry_buffer_last_active_address_qvr_hssi_config_legal_values", 0, KIND::INT_RANGES},
    {"rbc_get_limit_hip_gen2_lane_rate_mode_qvr_hssi_config_legal_values", 0, KIND::BOOLS},
    {"rbc_get_limit_hip_enable_retrybuf_ecc_qvr_hssi_config_legal_values", 0, KIND::BOOLS},
    {"rbc_get_limit_hip_enable_rx0buf_ecc_qvr_hssi_config_legal_values", 0, KIND::BOOLS},
    {"rbc_get_limit_hip_vc1_clk_enable_qvr_hssi_config_legal_values", 0, KIND::BOOLS},
    {C(rx_pma_termination_setting), 5, KIND::CODES},
    {C(rx_pma_protocol_hint), 0, KIND::CODES},
    {C(tx_pma_protocol_hint), 0, KIND::CODES},
    {C(rx_pma_send_direct_reverse_serial_loopback), 26, KIND::CODES},
    {C(rx_pma_eqa_ctrl), 0, KIND::INT_RANGES},
    {C(rx_pma_eqv_ctrl), 0, KIND::INT_RANGES},
    {C(rx_pma_eq_dc_gain), 5, KIND::CODES},
    {C(rx_pma_ppm_gen1_x2cnt_ena), 0, KIND::CODES},
    {C(rx_pma_dfe_piclk_bandwidth), 0, KIND::CODES},
    {C(rx_pma_dfe_piclk_sel), 0, KIND::CODES},
    {C(rx_pma_dfe_piclk_phase), 0, KIND::CODES},
    {C(rx_pma_use_pma_direct), 5, KIND::BOOLS},
    {C(tx_pma_use_pma_direct), 5, KIND::BOOLS},
    {C(rx_pma_force_signal_detect), 5, KIND::BOOLS},
    {C(rx_pma_signal_detect_loss_threshold), 31, KIND::CODES},
    {C(rx_pma_signal_detect_hysteresis_valid_threshold), 31, KIND::CODES},
    {C(rx_pma_signal_detect_hysteresis), 31, KIND::CODES},
    {C(rx_pma_adaptive_equalization_mode), 32, KIND::CODES},
    {C(eyemon_bandwidth), 17, KIND::CODES},
    {C(tx_pma_preemp_pretap_settings_rule_1), 20, KIND::CODES},
    {C(tx_pma_preemp_pretap_settings_rule_2), 20, KIND::CODES},
    {C(tx_pma_preemp_pretap_settings_rule_3), 20, KIND::CODES},
    {C(tx_pma_preemp_posttap1_settings_rule_1), 37, KIND::CODES},
    {C(tx_pma_preemp_posttap1_settings_rule_2), 37, KIND::CODES},
    {C(tx_pma_preemp_posttap1_settings_rule_3), 37, KIND::CODES},
    {C(tx_pma_preemp_posttap2_settings_rule_1), 20, KIND::CODES},
    {C(tx_pma_preemp_posttap2_settings_rule_2), 20, KIND::CODES},
    {C(tx_pma_preemp_posttap2_settings_rule_3), 20, KIND::CODES},
    {C(tx_pma_vod_selection), 36, KIND::CODES},
    {C(tx_pma_slew_rate), 26, KIND::CODES},
    {C(tx_pma_common_mode), 5, KIND::CODES},
    {C(tx_pma_termination_setting), 27, KIND::CODES},
    {C(tx_pma_serialization_factor), 10, KIND::CODES},
    {C(rx_pma_deserialization_factor), 10, KIND::CODES},
    {C(tx_pma_analog_power), 0, KIND::CODES},
    {C(tx_pma_preemp_pretap_invert), 0, KIND::BOOLS},
    {H(tx_pma_common_mode), 5, KIND::CODES},
    {H(tx_pma_slew_rate), 5, KIND::CODES},
    {H(tx_pma_termination_setting), 7, KIND::CODES},
    {H(tx_pma_vod_selection), 5, KIND::UNSIGNED},
    {H(tx_pma_preemp_posttap1_settings_rule_1), 10, KIND::UNSIGNED},
    {H(tx_pma_preemp_posttap1_settings_rule_3), 10, KIND::UNSIGNED},
    {H(rx_pma_eq_setting), 0, KIND::UNSIGNED},
    {H(rx_pma_eq_dc_gain), 0, KIND::UNSIGNED},
    {H(rx_pma_common_mode), 5, KIND::CODES},
    {H(rx_pma_deserialization_factor), 5, KIND::UNSIGNED},
    {H(rx_pma_termination_setting), 5, KIND::CODES},
    {H(rx_pma_signal_detect_loss_threshold), 10, KIND::UNSIGNED},
    {H(rx_pma_signal_detect_hysteresis), 10, KIND::UNSIGNED},
    {H(rx_pma_loop_1_digital_filter), 7, KIND::UNSIGNED},
    {H(rx_pma_enable_second_order_loop), 5, KIND::BOOLS},
    {H(rx_pma_protocol_hint), 17, KIND::CODES},
    {H(rx_pma_enable_local_divider), 31, KIND::BOOLS},
    {"rbc_get_harpex_hssi_rx_pcs_pma_effective_datarate_harpex_hssi_config_legal_values", 14, KIND::TIME_RANGES},
};
#undef Q
#undef C
#undef H

const char* const k_tables[] = {"rbc_qvr_hssi_clock_divider_getters.tsv", "rbc_qvr_hssi_pll_getters.tsv",
                                "rbc_qvr_hssi_cmu_getters.tsv",           "rbc_qvr_hssi_pcie_hip_getters.tsv",
                                "rbc_qvr_hssi_pma_getters.tsv",           "rbc_harpex_hssi_pma_getters.tsv"};

KIND kind_of(const std::string& element) {
    if (element == "bool") return KIND::BOOLS;
    if (element == "unsigned") return KIND::UNSIGNED;
    if (element == "range") return KIND::INT_RANGES;
    if (element == "ATOM_PORT_DEST") return KIND::PORTS;
    return KIND::CODES;
}

// A class row's record length from its members by byte position.
std::size_t class_record_size(const std::string& params) {
    if (params == "-") return 0;
    std::size_t size = 0;
    for (const std::string& m : split(params, ", ")) {
        const std::size_t digits = m.find_first_of("0123456789");
        size = std::max(size, std::stoul(m.substr(digits)) + (m[0] == 'w' ? 4 : 1));
    }
    return size;
}

// The internal errors the getters and the utilities they call may end in.
bool allowed_error(const std::string& text) {
    static const char* const k_allowed[] = {
        "Unsupported CGA_ENUM_DIVIDER_TYPE", "dev_device != NULL", "Unsupported protocol hint",
        "Unsupported OCT value", "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X1",
        "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X4", "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X8",
        "protocol_hint != CDB_CDR_PROTOCOL_HINT_SONET"};
    for (const char* a : k_allowed)
        if (text == a) return true;
    return false;
}

// A current device of a random family with random limits of the PLL types'
// timing nodes, or none.
struct DEVICE {
    DEVICE(uint8_t pick, INPUT& in) : current(family_of(pick), pick & 8, &timing) {
        if (!current.present() || !(pick & 16)) return;
        for (int32_t node : {218, 219, 220, 221, 222, 223, 224}) {
            const int32_t nodes[DTM_NODE_COUNT] = {20, node, 0, 0, 0, 0, 0, 0, 0, 0};
            for (int32_t id : {493, 494, 498, 499, 500, 501, 503, 504}) {
                const uint8_t b = in.byte();
                const int32_t v = (b & 0x80) ? in.value<int32_t>() : static_cast<int32_t>(b) * 50;
                timing.set_micro_node_delay(static_cast<DTM_ENUM>(id), nodes, v);
            }
        }
    }
    static int32_t family_of(uint8_t pick) {
        static const int32_t k_families[] = {0, 7, 32, 42, 50, 44, 46, 47};
        return k_families[pick % 8];
    }
    DTM_TIMING_INFO timing;  // before the device, which points at it
    rbcfuzz::CURRENT_DEVICE current;
};

bool same(const RBC_LEGAL_VALUES<VTL_BOOL_VECTOR>& a, const RBC_LEGAL_VALUES<VTL_BOOL_VECTOR>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::string(a[i].to_string().c_str()) != b[i].to_string().c_str()) return false;
    return true;
}
template <class V>
bool same(const V& a, const V& b) {
    return a == b;
}

// Both calls start from the same pre-filled container and must agree.
template <class VECTOR>
bool same_twice(const TARGET& t, int32_t flow, const unsigned char* first, const unsigned char* record,
                const unsigned char* flags, INPUT& in) {
    const VECTOR before = rbcfuzz::prefilled<VECTOR>(in);
    VECTOR a = before, b = before;
    bool ra, rb;
    if (t.five) {
        GETTER5 g = reinterpret_cast<GETTER5>(t.symbol);
        ra = g(first, record, nullptr, flags, &a);
        rb = g(first, record, nullptr, flags, &b);
    } else {
        GETTER g = reinterpret_cast<GETTER>(t.symbol);
        std::unique_ptr<unsigned char[]> empty(new unsigned char[0]);
        ra = g(flow, record, empty.get(), empty.get(), flags, nullptr, &a);
        rb = g(flow, record, empty.get(), empty.get(), flags, nullptr, &b);
    }
    return ra == rb && same(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static LIBRARY rules(RBC_LIBRARY);
    for (const char* table : k_tables) {
        std::ifstream in(std::string(RBC_TABLE_DIR) + "/" + table);
        if (!in) std::abort();
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::vector<std::string> c = split(line, "\t");
            if (n == 1 || c.size() != 7) continue;
            for (const std::string& name : split(c[0], ", ")) {
                void* s = rules.symbol(name);
                if (!s) std::abort();
                targets().push_back({name, s, class_record_size(c[3]), kind_of(c[2]), false, false, 0});
            }
        }
    }
    for (const HAND& h : k_hand) {
        void* s = rules.symbol(h.name);
        if (!s) {
            std::fprintf(stderr, "no export %s\n", h.name);
            std::abort();
        }
        targets().push_back({h.name, s, h.size, h.kind, h.five, h.lanes, h.first});
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    INPUT in{data, size};
    const unsigned low = in.byte(), high = in.byte();
    const TARGET& t = targets()[(low | high << 8) % targets().size()];
    const uint8_t mode = in.byte();
    const int32_t flow = in.byte() % 7;
    const DEVICE device(in.byte(), in);
    std::unique_ptr<unsigned char[]> flags(new unsigned char[7]);
    for (int i = 0; i < 7; ++i) flags[i] = (mode & 1) ? in.byte() : (in.byte() % 4 == 0);
    // Records of exactly their size; with mode bit 1 the aligned words are
    // small (codes, hints, settings) and the other bytes mostly 0 or 1.
    auto fill = [&](std::size_t n) {
        std::unique_ptr<unsigned char[]> r(new unsigned char[n ? n : 1]);
        for (std::size_t i = 0; i < n; ++i) {
            const uint8_t b = in.byte();
            r[i] = !(mode & 2) ? b : i % 4 == 0 ? b % 70 : (b & 0x80) ? (b & 1) : 0;
        }
        return r;
    };
    std::unique_ptr<unsigned char[]> first = fill(t.first), record = fill(t.size);
    // A lane pattern is a real vector: its words live here while the calls run.
    VTL_BOOL_VECTOR lanes;
    if (t.lanes) {
        const uint8_t bits = in.byte();
        lanes.resize(bits % 10, false);
        for (uint32_t i = 0; i < lanes.size(); ++i)
            if (in.byte() & 1) lanes.set(i);
        std::memcpy(record.get(), &lanes, sizeof lanes);
    }
    try {
        bool agree = true;
        const unsigned char* f = first.get();
        const unsigned char* r = record.get();
        switch (t.kind) {
            case KIND::CODES: agree = same_twice<RBC_LEGAL_VALUES<int32_t>>(t, flow, f, r, flags.get(), in); break;
            case KIND::UNSIGNED: agree = same_twice<RBC_LEGAL_VALUES<uint32_t>>(t, flow, f, r, flags.get(), in); break;
            case KIND::BOOLS: agree = same_twice<RBC_LEGAL_VALUES<bool>>(t, flow, f, r, flags.get(), in); break;
            case KIND::TIME_RANGES:
                agree = same_twice<RBC_LEGAL_RANGES<BIG_TIME>>(t, flow, f, r, flags.get(), in);
                break;
            case KIND::INT_RANGES: agree = same_twice<RBC_LEGAL_RANGES<int32_t>>(t, flow, f, r, flags.get(), in); break;
            case KIND::PATTERNS:
                agree = same_twice<RBC_LEGAL_VALUES<VTL_BOOL_VECTOR>>(t, flow, f, r, flags.get(), in);
                break;
            case KIND::PORTS: agree = same_twice<PORT_VECTOR>(t, flow, f, r, flags.get(), in); break;
        }
        if (!agree) {
            std::fprintf(stderr, "%s answered two calls apart\n", t.name.c_str());
            std::abort();
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (!allowed_error(e.text())) {
            std::fprintf(stderr, "%s: internal error: %s (%s:%d)\n", t.name.c_str(), e.text().c_str(),
                         e.file().c_str(), e.line());
            std::abort();
        }
    }
    return 0;
}
