// The output side of the PLLs over arbitrary records and computation answers:
// the input picks a getter (the output-counter, LVDS-output and CMU fPLL
// member rows, the hand-written counter, DPA and CMU fPLL getters, the PLL
// port rows and the CDR PLL reset port), the flow, the flags, which clockcalc calls answer,
// the counts the counter settings hold (negative, huge, bypassed), the bytes
// of the member asked, a connection-state vector and whether every cast
// fails. Records are heap blocks of exactly their size, frequencies and
// phases arbitrary bytes. Only the getters' own internal errors may come out.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "clockcalc.h"
#include "dev_device.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "rbc/rbc_harness.h"
#include "rbc/rbc_pll_fixture.h"
#include "rbc_fuzz_pll.h"
#include "rulecasts.h"

using namespace rbctest;
using rbcfuzz::member_size;

namespace {

struct TARGET {
    GETTER getter;
    std::string record, member;  // the fake's record and the member asked, "" for the others
    std::size_t member_size = 0;
    std::vector<std::string> params;  // dependency record kinds
    std::size_t acf_size = 0;
    std::string element;
    bool connect = false;  // reads one connection-state entry
};

std::vector<TARGET>& targets() {
    static std::vector<TARGET> t;
    return t;
}

// The kinds of a params cell ("kind name, kind name" or "-").
std::vector<std::string> kinds_of(const std::string& cell) {
    std::vector<std::string> kinds;
    if (cell == "-" || cell.empty()) return kinds;
    for (const std::string& p : split(cell, ", ")) kinds.push_back(p.substr(0, p.find(' ')));
    return kinds;
}

// An assignment record: each value followed by its valid byte, at natural alignment.
std::size_t acf_size(const std::vector<std::string>& kinds) {
    std::size_t at = 0, largest = 1;
    for (const std::string& k : kinds) {
        const std::size_t size = k == "bool" ? 1 : k == "time" ? 16 : 4;
        const std::size_t align = size == 16 ? 8 : size;
        largest = align > largest ? align : largest;
        at = (at + align - 1) / align * align + size + 1;
    }
    return (at + largest - 1) / largest * largest;
}

std::string trimmed(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

void add_member_tables(const LIBRARY& lib) {
    const struct {
        const char* builder;
        const char* record;
    } records[] = {{"rbc_get_pll_output_counter_settings", "PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS"},
                   {"rbc_get_tornalv_pll_output_counter_settings", "PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS"},
                   {"rbc_get_pll_lvds_output_settings", "PLL_VELTORV_PLL_LVDS_OUTPUT_SETTINGS"},
                   {"rbc_get_cmu_fpll_settings", "PLL_CALDRIX_CMU_FPLL_SETTINGS"}};
    for (const char* table : {"rbc_veltorv_pll_output_counter", "rbc_simbrav_pll_output_counter",
                              "rbc_tornalv_pll_output_counter", "rbc_veltorv_pll_lvds_output",
                              "rbc_tornalv_pll_lvds_output", "rbc_simbrav_pll_lvds_output", "rbc_caldrix_cmu_fpll"}) {
        const auto lines = lines_of(std::string(RBC_TABLE_DIR) + "/" + table + ".tsv");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const auto cells = split(lines[i], "\t");
            const std::size_t semicolon = cells[3].find(';');
            std::string record;
            for (const auto& r : records)
                if (cells[6] == r.builder) record = r.record;
            if (record.empty() || semicolon == std::string::npos) std::abort();
            const std::string member = cells[4].substr(0, cells[4].find(", "));
            for (const std::string& n : split(cells[0], ", ")) {
                GETTER g = lib.getter(n);
                if (!g) std::abort();
                targets().push_back({g, record, member, member_size(record, member),
                                     kinds_of(trimmed(cells[3].substr(0, semicolon))),
                                     acf_size(kinds_of(trimmed(cells[3].substr(semicolon + 1)))), cells[2]});
            }
        }
    }
}

void add_port_rows(const LIBRARY& lib) {
    const auto lines = lines_of(std::string(RBC_TABLE_DIR) + "/rbc_pll_port_getters.tsv");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto cells = split(lines[i], "\t");
        for (const std::string& n : split(cells[0], ", ")) {
            GETTER g = lib.getter(n);
            if (!g) std::abort();
            targets().push_back({g, "", "", 0, kinds_of(cells[3]), 0, "port"});
        }
    }
    GETTER rstn = lib.getter("rbc_get_simbrav_cdr_pll_iport_rstn_simbrav_hssi_config_legal_values");
    if (!rstn) std::abort();
    targets().push_back({rstn, "", "", 0, {}, 0, "port", true});
}

void add_hand_written(const LIBRARY& lib) {
    auto add = [&](const std::string& name, const std::vector<std::string>& params, const std::string& element) {
        GETTER g = lib.getter(name);
        if (!g) std::abort();
        targets().push_back({g, "", "", 0, params, 0, element});
    };
    const std::vector<std::string> two = {"enum", "time", "time", "int", "time", "time"};
    const std::vector<std::string> one = {"enum", "time", "time", "int", "time"};
    for (const char* f : {"veltorv", "simbrav", "tornalv"}) {
        const std::string s = std::string("_") + f + "_pll_config_legal_values";
        const auto& counter = std::string(f) == "tornalv" ? one : two;
        add("rbc_get_pll_output_counter_output_clock_frequency" + s, counter, "BIG_TIME");
        add("rbc_get_pll_output_counter_phase_shift" + s, counter, "BIG_TIME");
        add("rbc_get_pll_output_counter_duty_cycle" + s, counter, "int");
        add("rbc_get_pll_output_counter_cnt_fpll_src" + s, counter, "int");
        add("rbc_get_pll_output_counter_fout_device_range" + s, {}, "range");
    }
    for (const char* f : {"veltorv", "simbrav"}) {
        const std::string s = std::string("_") + f + "_pll_config_legal_values";
        add("rbc_get_pll_dpa_output_output_clock_frequency" + s, {"time"}, "BIG_TIME");
        add("rbc_get_pll_dpa_output_pll_vcoph_div" + s, {"time", "time"}, "int");
    }
    // The CMU fPLL: VCO (reference, HSSI output, mode, four clocks) and output
    // clock N (reference, VCO, clock N, mode, the three others).
    const std::vector<std::string> clock = {"time", "time", "int"};
    std::vector<std::string> vco = {"time", "time", "int"}, output = {"time", "time", "time", "time", "int", "int"};
    for (int k = 0; k < 4; ++k) vco.insert(vco.end(), clock.begin(), clock.end());
    for (int k = 0; k < 3; ++k) output.insert(output.end(), clock.begin(), clock.end());
    const std::string cmu = "rbc_get_cmu_fpll_", caldrix = "_caldrix_pll_config_legal_values";
    add(cmu + "vco_frequency" + caldrix, vco, "BIG_TIME");
    for (int n = 0; n < 4; ++n) add(cmu + "output_clock_frequency_" + std::to_string(n) + caldrix, output, "BIG_TIME");
    for (const char* m : {"pll_manu_clk_sw_en", "pll_auto_clk_sw_en", "pll_clk_loss_sw_en"})
        add(cmu + "refclk_select_" + m + caldrix, {}, "bool");
    for (const char* m : {"pll_clk_sw_dly", "pll_clk_loss_edge", "pll_sw_refclk_src"})
        add(cmu + "refclk_select_" + m + caldrix, {}, "int");
}

bool listed(const std::string& text) {
    return text.rfind("RBC_CAST_UTILITY::cast(", 0) == 0 ||
           text.rfind("get_fractional_pll_output_clock_frequency(", 0) == 0 ||
           (text.size() > 12 && text.compare(text.size() - 12, 12, " <= UINT_MAX") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static LIBRARY rules(RBC_LIBRARY);
    add_member_tables(rules);
    add_port_rows(rules);
    add_hand_written(rules);
    static std::unique_ptr<DEV_DEVICE> device(new_pll_device());
    DMGR_UTILITY::set_current_device(device.get());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 12) return 0;
    rbcfuzz::INPUT input{data, size};
    const rbcfuzz::HEAD head = rbcfuzz::read_head(&input);
    const TARGET& t = targets()[head.pick % targets().size()];
    const int32_t flow = head.flow;
    const uint8_t control = head.control;
    CLOCKCALC_FAKE::reset();
    for (const char* f : {"pll_get_veltorv_pll_output_counter_settings", "pll_get_device_limits",
                          "pll_get_veltorv_dpa_output_clock_frequency_values", "pll_get_veltorv_pll_dpa_output_settings",
                          "pll_get_veltorv_pll_lvds_output_settings", "pll_get_caldrix_cmu_fpll_settings",
                          "pll_get_caldrix_cmu_fpll_refclk_select_settings",
                          "pll_get_caldrix_cmu_fpll_vco_frequency_values",
                          "pll_get_caldrix_cmu_fpll_output_clock_frequency_values"})
        CLOCKCALC_FAKE::set_answer(f, control & 1);
    // The divider and phase-shift settings answer 0 on success.
    CLOCKCALC_FAKE::set_answer("pll_output_counter_divider_settings", (control & 4) ? 0 : -1);
    CLOCKCALC_FAKE::set_answer("pll_output_counter_phase_shift_settings", (control & 8) ? 0 : 1);
    RBC_CAST_UTILITY::set_fail_for_test((control & 2) != 0);
    auto take = [&](std::size_t n, unsigned char* out) { input.take(n, out); };
    // The counts and bypass of every counter computation.
    const char* const counter = "PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS";
    for (const char* m : {"dprio0_cnt_hi_div", "dprio0_cnt_lo_div", "dprio0_cnt_bypass_en"}) {
        std::vector<unsigned char> bytes(member_size(counter, m));
        take(bytes.size(), bytes.data());
        CLOCKCALC_FAKE::set_member(counter, m, bytes.data(), bytes.size());
    }
    if (!t.member.empty()) {
        std::vector<unsigned char> marker(t.member_size);
        take(marker.size(), marker.data());
        CLOCKCALC_FAKE::set_member(t.record, t.member, marker.data(), marker.size());
    }
    RECORD params(t.params);
    take(params.size(), params.data());
    std::unique_ptr<unsigned char[]> acf(new unsigned char[t.acf_size + 1]);
    take(t.acf_size, acf.get());
    unsigned char flags[7];
    take(7, flags);
    // One connection-state entry: 0 to 3 states, valid or not.
    unsigned char shape = 0;
    take(1, &shape);
    CONNECT_ENTRY entry;
    for (int i = 0; i < (shape & 3); ++i) {
        unsigned char s = 0;
        take(1, &s);
        entry.states.push_back(static_cast<int32_t>(s % 4) - 1);
    }
    entry.is_valid = (shape & 4) != 0;
    const void* connect = t.connect ? &entry : nullptr;
    try {
        if (!rbcfuzz::run_with_container(t.element, t.getter, flow, params.data(), acf.get(), connect, flags))
            std::abort();
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (!listed(e.text())) std::abort();
    }
    RBC_CAST_UTILITY::set_fail_for_test(false);
    return 0;
}
