// The PLL getters over arbitrary records and computation answers: the input
// picks a getter of the PLL member tables or a hand-written PLL getter, the
// flow, whether clockcalc answers, the bytes clockcalc writes into the
// member asked (values above UINT_MAX, entries that are no PLL_BOOLEAN) and
// whether every cast fails. Records are heap blocks of exactly their size.
// Only the getters' own internal errors may come out.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clockcalc.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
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
    std::string record, member;  // the fake's record and member, "" for a hand-written getter
    std::size_t member_size = 0;
    std::vector<std::string> params;  // dependency record kinds
    std::size_t acf_size = 0;
    std::string element;
};

std::vector<TARGET>& targets() {
    static std::vector<TARGET> t;
    return t;
}


std::vector<std::string> repeat(std::vector<std::string> head, const std::vector<std::string>& group, int n) {
    for (int i = 0; i < n; ++i) head.insert(head.end(), group.begin(), group.end());
    return head;
}

void add_tables(const LIBRARY& lib) {
    const std::vector<std::string> fractional = {"time", "time", "int"};
    const std::vector<std::string> iopll = repeat({"time", "time"}, {"time", "time", "int"}, 9);
    for (const char* table : {"rbc_veltorv_fractional_pll", "rbc_tornalv_fractional_pll", "rbc_simbrav_fractional_pll",
                              "rbc_caldrix_iopll"}) {
        const bool io = std::string(table) == "rbc_caldrix_iopll";
        const auto lines = lines_of(std::string(RBC_TABLE_DIR) + "/" + table + ".tsv");
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const auto cells = split(lines[i], "\t");
            const std::string member = cells[4].substr(0, cells[4].find(", "));
            const std::string record = io ? "PLL_CALDRIX_IOPLL_SETTINGS" : "PLL_VELTORV_FRACTIONAL_PLL_SETTINGS";
            for (const std::string& n : split(cells[0], ", ")) {
                GETTER g = lib.getter(n);
                if (!g) std::abort();
                targets().push_back({g, record, member, member_size(record, member), io ? iopll : fractional,
                                     io ? std::size_t(28) : std::size_t(49), cells[2]});
            }
        }
    }
    // The hand-written getters, with their records' exact sizes.
    auto add = [&](const std::string& name, const std::vector<std::string>& params, std::size_t acf,
                   const std::string& element) {
        GETTER g = lib.getter(name);
        if (!g) std::abort();
        targets().push_back({g, "", "", 0, params, acf, element});
    };
    for (const char* f : {"veltorv", "tornalv", "simbrav"}) {
        const std::string s = std::string("_") + f + "_pll_config_legal_values";
        add("rbc_get_fractional_pll_reference_clock_frequency" + s, {"int"}, 17, "range");
        add("rbc_get_fractional_pll_fvco_device_range" + s, {"int"}, 0, "range");
        add("rbc_get_fractional_pll_output_clock_frequency" + s, {"time", "int", "time", "time", "int"}, 17, "none");
    }
    const auto counter = repeat({"time", "time", "time", "int", "bool"}, {"time", "time", "int"}, 17);
    add("rbc_get_reference_clock_frequency_generic_pll_legal_values", {"bool"}, 25, "range");
    add("rbc_get_output_clock_frequency_generic_pll_legal_values", counter, 25, "BIG_TIME");
    add("rbc_get_phase_shift_generic_pll_legal_values", counter, 25, "BIG_TIME");
    add("rbc_get_duty_cycle_generic_pll_legal_values", counter, 25, "int");
    add("rbc_get_pll_output_clock_frequency_generic_pll_legal_values",
        repeat({"time", "bool", "time"}, {"time", "time", "int"}, 18), 65, "BIG_TIME");
    add("rbc_get_veltorv_clkctrl_iport_clock_enable_veltorv_pll_config_legal_values", {"int"}, 0, "port");
    add("rbc_get_simbrav_clkctrl_iport_clock_enable_simbrav_pll_config_legal_values", {"int"}, 0, "port");
}

bool listed(const std::string& text) {
    return text.rfind("RBC_CAST_UTILITY::cast(", 0) == 0 ||
           text == "fractional_pll_settings.pll_fractional_division <= UINT_MAX";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static LIBRARY rules(RBC_LIBRARY);
    add_tables(rules);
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
    for (const char* f : {"pll_get_veltorv_fractional_pll_settings", "pll_get_caldrix_iopll_settings",
                          "pll_get_reference_clock_frequency_range", "pll_get_device_limits",
                          "pll_get_veltorv_counter_output_clock_frequency_values",
                          "pll_get_veltorv_counter_phase_shift_values", "pll_get_veltorv_counter_duty_cycle_values",
                          "pll_get_veltorv_pll_output_clock_frequency_values"})
        CLOCKCALC_FAKE::set_answer(f, control & 1);
    RBC_CAST_UTILITY::set_fail_for_test((control & 2) != 0);
    auto take = [&](std::size_t n, unsigned char* out) { input.take(n, out); };
    if (!t.member.empty()) {
        std::vector<unsigned char> marker(t.member_size);
        take(marker.size(), marker.data());
        CLOCKCALC_FAKE::set_member(t.record, t.member, marker.data(), marker.size());
    } else {
        PLL_FREQUENCY_RANGE_TYPE limits;
        take(sizeof(limits), reinterpret_cast<unsigned char*>(&limits));
        CLOCKCALC_FAKE::set_member("PLL_VELTORV_DEVICE_LIMITS", "fvco", &limits, sizeof(limits));
        CLOCKCALC_FAKE::set_result("pll_get_reference_clock_frequency_range", &limits, sizeof(limits));
    }
    RECORD params(t.params);
    take(params.size(), params.data());
    std::unique_ptr<unsigned char[]> acf(new unsigned char[t.acf_size]);
    take(t.acf_size, acf.get());
    unsigned char flags[7];
    take(7, flags);
    try {
        if (!rbcfuzz::run_with_container(t.element, t.getter, flow, params.data(), acf.get(), nullptr, flags))
            t.getter(flow, params.data(), acf.get(), nullptr, flags, nullptr, nullptr);
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (!listed(e.text())) std::abort();
    }
    RBC_CAST_UTILITY::set_fail_for_test(false);
    return 0;
}
