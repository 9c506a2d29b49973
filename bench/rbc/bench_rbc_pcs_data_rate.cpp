// The getters that read the current device against inline code making the
// same device queries, timing reads, debug calls and appends, each printed as
// a ratio in one run, 1024 calls an iteration, on an in-memory timing model
// with the sample catalogue loaded:
//   the Veltor V 8G TX basic data-rate getter via dlsym (goal <= 1.5x);
//   get_q5_pcs_data_rate_range on the PMA-direct path (goal <= 1.5x);
//   the DFE and PMA-direct getters via dlsym (goal <= 1.3x each);
//   the LVDS input FIFO write clock via dlsym (goal <= 1.3x).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_info.h"
#include "dev_part_manager.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "familyhelper.h"
#include "filepaths.h"
#include "rbc_bench_calls.h"
#include "rbc_harness.h"
#include "rbc_report.h"
#include "rbc_simbrav_hssi_pcs_data_rate_check.h"
#include "rbc_veltorv_hssi_pcs_data_rate_check.h"
#include "rbc_veltorv_hssi_util.h"
#include "rulecasts.h"
#include "vx_bench_ratio.h"

using namespace rbctest;

namespace {

using RANGES = RBC_LEGAL_RANGES<BIG_TIME>;
using BOOLS = RBC_LEGAL_VALUES<bool>;

LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

// run_calls for a vector of bool, which has no data().
template <class CALL>
void run_bool_calls(benchmark::State& state, CALL call) {
    BOOLS v;
    v.reserve(16);
    for (auto _ : state) {
        for (int i = 0; i < k_calls; ++i) {
            v.clear();
            benchmark::DoNotOptimize(call(i, &v));
            benchmark::DoNotOptimize(v.size());
        }
    }
}

void set_limit(DTM_TIMING_INFO* t, int32_t kind, std::initializer_list<int32_t> nodes, int32_t value) {
    int32_t n[DTM_NODE_COUNT] = {};
    int k = 0;
    for (int32_t x : nodes) n[k++] = x;
    t->set_integer_node_delay(static_cast<DTM_ENUM>(kind), 0, n, value);
}

// A current device of the family over the named part of the sample
// catalogue, with part information and an in-memory model holding the
// limits the benchmarks read.
class DEVICE {
public:
    DEVICE(int32_t family, const char* part_name) {
        static const bool loaded =
            DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(FIO_PATH(VX_SAMPLE_FAMILY_INFO));
        if (!loaded) std::abort();
        const DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string(part_name);
        set_limit(&m_timing, 769, {309, 314, 324, 237}, 250000);
        set_limit(&m_timing, 769, {308, 373}, 12500000);
        set_limit(&m_timing, 500, {308, 314, 250}, 1000000);
        set_limit(&m_timing, 769, {308, 314, 250}, 12500000);
        set_limit(&m_timing, 769, {309, 314, 322, 250}, 400000);
        DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
        DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), family);
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0),
                             static_cast<int32_t>(DEV_PART_MANAGER().get_device_of(part)));
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), static_cast<int32_t>(part));
        body->set_basic_info(new DEV_BASIC_INFO(basic));
        body->set_part_info(new DEV_PART_INFO());
        body->set_timing_info(&m_timing);
        m_device.reset(new DEV_DEVICE(body));
        DMGR_UTILITY::set_current_device(m_device.get());
        RBC_DEVICE_UTILITY::set_family_enum_for_test(family);
    }
    ~DEVICE() {
        DMGR_UTILITY::set_current_device(nullptr);
        RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
    }

private:
    DTM_TIMING_INFO m_timing;
    std::unique_ptr<DEV_DEVICE> m_device;
};

// ---- the Veltor V 8G TX basic getter -------------------------------------------

const char* k_w5 = "rbc_get_veltorv_hssi_8g_tx_pcs_basic_data_rate_veltorv_hssi_config_legal_values";

// Mode 0, protocol 3, data width 3 (20 bits), serializer 1 (PLD 40 bits).
const RECORD& w5_record() {
    static const RECORD r = [] {
        RECORD rec({"time", "int", "int", "int", "int", "int", "int", "int"});
        const int32_t values[] = {0, 0, 3, 3, 0, 1, 0};
        for (int k = 0; k < 7; ++k) rec.set_int(k + 1, values[k]);
        for (int k = 0; k < 8; ++k) rec.set_valid(k, 1);
        return rec;
    }();
    return r;
}

bool inline_w5(const unsigned char* record, const unsigned char* flags, RANGES* v);

void BM_w5_getter_dlsym(benchmark::State& state) {
    const DEVICE device(48, "VELTORVGX05_FBGA1152_C2");
    const GETTER g = library().getter(k_w5);
    const FLAGS flags;
    if (!same_calls<RANGES>(
            state, [&](int, RANGES* v) { return g(0, w5_record().data(), nullptr, nullptr, flags.bytes, nullptr, v); },
            [&](int, RANGES* v) { return inline_w5(w5_record().data(), flags.bytes, v); }))
        return;
    run_calls<RANGES>(state, [&](int, RANGES* v) {
        return g(0, w5_record().data(), nullptr, nullptr, flags.bytes, nullptr, v);
    });
}

int32_t read_int(const unsigned char* record, std::size_t offset) {
    int32_t v;
    std::memcpy(&v, record + offset, 4);
    return v;
}

// The same steps written out: the part, the valid bytes, the two widths, the
// debug lines, the PCS and PMA limits, the family variant and the push.
__attribute__((noinline)) bool inline_w5(const unsigned char* record, const unsigned char* flags, RANGES* v) {
    const int32_t mode = read_int(record, 16);
    if (mode == 2) return false;
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_BASIC_INFO* basic = device ? device->get_basic_info() : nullptr;
    const DEV_PART_ENUM part = basic ? basic->get_part_enum() : DEV_PART_GENERIC;
    if (flags[0] || flags[2] || part == DEV_PART_GENERIC || !record[45] || !record[48] || !record[49] || !record[50]) {
        rbc_push_mbps_range(1000, 1000000000, v);
        return false;
    }
    static const int k_widths[] = {8, 10, 16, 20};
    const int32_t dw = read_int(record, 28), serializer = read_int(record, 36);
    const int pma_width = k_widths[dw], pld_width = pma_width * (serializer == 1 ? 2 : serializer == 2 ? 4 : 1);
    const int pma_node = 314, pld_node = 324;
    rbc_debug_printf("get_w5_pcs_data_rate_range");
    rbc_debug_printf("\tis_8g          = %s", "TRUE");
    rbc_debug_printf("\tis_pcie_g1_g2  = %s", "FALSE");
    rbc_debug_printf("\tpma_width      = %d", pma_width);
    rbc_debug_printf("\tpld_width      = %d", pld_width);
    rbc_debug_printf("\tis_low_latency = %s", "FALSE");
    const DTM_TIMING_INFO* timing = device->get_timing_info();
    const int32_t f = timing->get_integer_node_delay(static_cast<DTM_ENUM>(769), 0, 309, pma_node, pld_node, 237, 0, 0,
                                                     0, 0, 0, 0);
    if (f < 0) return true;
    const int32_t r = f * pma_width;
    rbc_debug_printf("\t==== max_freq_pcs (based on purely PCS limits) = %d", f);
    rbc_debug_printf("\t==== max_data_rate_pcs (based on purely PCS limits) = %d", r);
    const int32_t variant = static_cast<int32_t>(DEV_PART_MANAGER().get_family_variant_of(part));
    const int32_t p = timing->get_integer_node_delay(static_cast<DTM_ENUM>(769), 0, 308, 373,
                                                     variant >= 13 && variant <= 17 && variant != 15 ? 379 : 0, 0, 0,
                                                     0, 0, 0, 0, 0);
    rbc_debug_printf("\t==== max_data_rate_pma (based on purely PMA limits) = %d", p);
    rbc_push_mbps_range(600000, r < p ? r : p, v);
    return true;
}

void BM_w5_getter_inline(benchmark::State& state) {
    const DEVICE device(48, "VELTORVGX05_FBGA1152_C2");
    const FLAGS flags;
    run_calls<RANGES>(state, [&](int, RANGES* v) { return inline_w5(w5_record().data(), flags.bytes, v); });
}

// ---- the Simbra V computation on the PMA-direct path -------------------------

void inline_q5(RANGES* v);

void BM_q5_range(benchmark::State& state) {
    const DEVICE device(8, "SMV_GX20_FBGA1152_I3");
    if (!same_calls<RANGES>(
            state,
            [](int, RANGES* v) {
                get_q5_pcs_data_rate_range(true, 20, 399, 250, 314, 322, v, BIG_TIME::MEGABPS, false, false, false, false);
                return true;
            },
            [](int, RANGES* v) {
                inline_q5(v);
                return true;
            }))
        return;
    run_calls<RANGES>(state, [&](int, RANGES* v) {
        get_q5_pcs_data_rate_range(true, 20, 399, 250, 314, 322, v, BIG_TIME::MEGABPS, false, false, false, false);
        return true;
    });
}

BIG_TIME mbps(int32_t kbps) {
    BIG_TIME t(static_cast<int64_t>(kbps) * 1000, BIG_TIME::BPS);
    rbc_convert_time_unit(&t, BIG_TIME::MEGABPS);
    return t;
}

__attribute__((noinline)) void inline_q5(RANGES* v) {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DTM_TIMING_INFO* t = device->get_timing_info();
    const int32_t a = t->get_integer_node_delay(static_cast<DTM_ENUM>(500), 0, 308, 314, 250, 0, 0, 0, 0, 0, 0, 0);
    const int32_t b = t->get_integer_node_delay(static_cast<DTM_ENUM>(769), 0, 308, 314, 250, 0, 0, 0, 0, 0, 0, 0);
    if (a < 0 || b < 0) return;
    v->emplace_back(mbps(a), mbps(b));
    const int32_t c = t->get_integer_node_delay(static_cast<DTM_ENUM>(769), 0, 309, 314, 322, 250, 0, 0, 0, 0, 0, 0);
    if (c < 0) return;
    const int64_t rate = static_cast<int64_t>(c) * 20;
    v->emplace_back(mbps(a), mbps(rate < b ? static_cast<int32_t>(rate) : b));
}

void BM_q5_inline(benchmark::State& state) {
    const DEVICE device(8, "SMV_GX20_FBGA1152_I3");
    run_calls<RANGES>(state, [&](int, RANGES* v) {
        inline_q5(v);
        return true;
    });
}

// ---- DFE and PMA-direct getters ----------------------------------------------------

bool inline_dfe(const unsigned char* flags, ENUM_VECTOR* v);

void BM_dfe_dlsym(benchmark::State& state) {
    const DEVICE device(48, "VELTORVGX05_FBGA1152_C2");
    const GETTER g = library().getter("rbc_get_veltorv_hssi_pma_rx_buf_pcnt3_bsel_veltorv_hssi_config_legal_values");
    const FLAGS flags;
    if (!same_calls<ENUM_VECTOR>(
            state, [&](int, ENUM_VECTOR* v) { return g(0, nullptr, nullptr, nullptr, flags.bytes, nullptr, v); },
            [&](int, ENUM_VECTOR* v) { return inline_dfe(flags.bytes, v); }))
        return;
    run_calls<ENUM_VECTOR>(state, [&](int, ENUM_VECTOR* v) { return g(0, nullptr, nullptr, nullptr, flags.bytes, nullptr, v); });
}

__attribute__((noinline)) bool inline_dfe(const unsigned char* flags, ENUM_VECTOR* v) {
    if (flags[0]) return false;
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const int32_t status = rbc_get_engineering_sample_status();
    if (!device) return true;
    const DEV_BASIC_INFO* basic = device->get_basic_info();
    if (!basic || static_cast<int32_t>(basic->get_family_enum()) != 48 || status == 2) return false;
    ENUM_VECTOR().swap(*v);
    for (int32_t x = status == 0 ? 11 : 7; x >= (status == 0 ? 8 : 0); --x) v->push_back(x);
    return true;
}

void BM_dfe_inline(benchmark::State& state) {
    const DEVICE device(48, "VELTORVGX05_FBGA1152_C2");
    const FLAGS flags;
    run_calls<ENUM_VECTOR>(state, [&](int, ENUM_VECTOR* v) { return inline_dfe(flags.bytes, v); });
}

bool inline_pma_direct(int32_t flow, const unsigned char* flags, BOOLS* v);

void BM_pma_direct_dlsym(benchmark::State& state) {
    const DEVICE device(8, "SMV_GX20_FBGA1152_I4");
    const GETTER g =
        library().getter("rbc_get_simbrav_hssi_pma_tx_ser_pma_direct_device_simbrav_hssi_config_legal_values");
    const FLAGS flags;
    if (!same_calls<BOOLS>(
            state, [&](int, BOOLS* v) { return g(2, nullptr, nullptr, nullptr, flags.bytes, nullptr, v); },
            [&](int, BOOLS* v) { return inline_pma_direct(2, flags.bytes, v); }))
        return;
    run_bool_calls(state, [&](int, BOOLS* v) { return g(2, nullptr, nullptr, nullptr, flags.bytes, nullptr, v); });
}

__attribute__((noinline)) bool inline_pma_direct(int32_t flow, const unsigned char* flags, BOOLS* v) {
    const bool result = !flags[0] && !flags[1] && (flow == 2 || flow == 3);
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    DEV_PART_ENUM part = DEV_PART_INVALID;
    if (device && device->get_part_info() && device->get_basic_info()) part = device->get_basic_info()->get_part_enum();
    const int32_t variant = rbc_is_orderable_part(part) ? static_cast<int32_t>(DEV_PART_MANAGER().get_family_variant_of(part)) : 0;
    if ((variant >= 13 && variant <= 17 && variant != 15) || variant == 27 || variant == 28) v->push_back(true);
    v->push_back(false);
    return result;
}

void BM_pma_direct_inline(benchmark::State& state) {
    const DEVICE device(8, "SMV_GX20_FBGA1152_I4");
    const FLAGS flags;
    run_bool_calls(state, [&](int, BOOLS* v) { return inline_pma_direct(2, flags.bytes, v); });
}

// ---- the LVDS input FIFO write clock ------------------------------------------------

const RECORD& writeclock_record() {
    static const RECORD r = [] {
        RECORD rec({"enum"});
        rec.set_int(0, 4);
        rec.set_valid(0, 1);
        return rec;
    }();
    return r;
}

bool inline_writeclock(const unsigned char* record, const unsigned char* flags, PORT_VECTOR* v);

void BM_writeclock_dlsym(benchmark::State& state) {
    const DEVICE device(8, "SMV_GX20_FBGA1152_C2");
    const GETTER g = library().getter("rbc_get_simbrav_lvds_ir_fifo_userdes_writeclock_simbrav_lvds_config_legal_values");
    const FLAGS flags;
    if (!same_calls<PORT_VECTOR>(
            state,
            [&](int, PORT_VECTOR* v) { return g(0, writeclock_record().data(), nullptr, nullptr, flags.bytes, nullptr, v); },
            [&](int, PORT_VECTOR* v) { return inline_writeclock(writeclock_record().data(), flags.bytes, v); }))
        return;
    run_calls<PORT_VECTOR>(state, [&](int, PORT_VECTOR* v) {
        return g(0, writeclock_record().data(), nullptr, nullptr, flags.bytes, nullptr, v);
    });
}

__attribute__((noinline)) bool inline_writeclock(const unsigned char* record, const unsigned char* flags,
                                                 PORT_VECTOR* v) {
    const int32_t family = RBC_DEVICE_UTILITY::get_family_enum();
    if (flags[0] || flags[1]) return false;
    const int32_t d0 = read_int(record, 0);
    if (record[4] && (d0 == 0 || d0 == 1)) return false;
    if (family != 17 && family != 8) return false;
    if (!record[4]) return true;
    if (family == 17) {
        static const PORT_RECORD k[] = {{2, 537, 4376, -1}, {2, 424, 4538, -1}, {2, 596, 4356, -1}, {2, 380, 22, -1}};
        v->insert(v->end(), k, k + 4);
        return true;
    }
    if (d0 == 4) v->push_back({2, 385, 4602, -1});
    else if (d0 == 2 || d0 == 3) v->push_back({2, 385, 4603, -1});
    else return false;
    return true;
}

void BM_writeclock_inline(benchmark::State& state) {
    const DEVICE device(8, "SMV_GX20_FBGA1152_C2");
    const FLAGS flags;
    run_calls<PORT_VECTOR>(state, [&](int, PORT_VECTOR* v) {
        return inline_writeclock(writeclock_record().data(), flags.bytes, v);
    });
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("Veltor V 8G TX data-rate getter via dlsym / its steps inline", "BM_w5_getter_dlsym",
                    "BM_w5_getter_inline", 1.5);
    rep.print_ratio("get_q5_pcs_data_rate_range (PMA-direct) / its steps inline", "BM_q5_range", "BM_q5_inline", 1.5);
    rep.print_ratio("DFE getter via dlsym / inline device queries and appends", "BM_dfe_dlsym", "BM_dfe_inline", 1.3);
    rep.print_ratio("PMA-direct getter via dlsym / inline device queries and appends", "BM_pma_direct_dlsym",
                    "BM_pma_direct_inline", 1.3);
    rep.print_ratio("LVDS FIFO write clock via dlsym / inline family and appends", "BM_writeclock_dlsym",
                    "BM_writeclock_inline", 1.3);
}

}  // namespace

BENCHMARK(BM_w5_getter_dlsym);
BENCHMARK(BM_w5_getter_inline);
BENCHMARK(BM_q5_range);
BENCHMARK(BM_q5_inline);
BENCHMARK(BM_dfe_dlsym);
BENCHMARK(BM_dfe_inline);
BENCHMARK(BM_pma_direct_dlsym);
BENCHMARK(BM_pma_direct_inline);
BENCHMARK(BM_writeclock_dlsym);
BENCHMARK(BM_writeclock_inline);

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
