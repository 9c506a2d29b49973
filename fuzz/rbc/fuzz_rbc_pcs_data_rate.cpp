// The PCS data-rate computations and their eleven getters on random input:
// a current device of a transceiver family (or another) over a part of the
// sample catalogue that the rules single out, with or without a timing model
// whose entries answer limits, DTM_ILLEGAL_DELAY, zero, negatives and the
// largest values at nodes drawn from the width, protocol and latency tables;
// then either a computation called with random widths, nodes, units and
// switches, or a getter bound by name with a record of exactly its size
// (random values and valid bytes), random flags and flow. The only internal
// errors allowed are the computations' listed texts, from their two sources,
// at a line of them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
#include "rbc_harness.h"
#include "rbc_settings_auto.h"
#include "rbc_simbrav_hssi_pcs_data_rate_check.h"
#include "rbc_veltorv_hssi_pcs_data_rate_check.h"
#include "rulecasts.h"

using namespace rbctest;

namespace {

// Reads the input from the front; zeros once it is used up.
class INPUT {
public:
    INPUT(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int32_t word() {
        uint32_t w = 0;
        for (int k = 0; k < 4; ++k) w = w << 8 | byte();
        return static_cast<int32_t>(w);
    }
    template <class T, std::size_t N>
    T pick(const T (&from)[N]) {
        return from[byte() % N];
    }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

constexpr int32_t k_nodes[] = {0,   143, 144, 150, 151, 237, 238, 239, 250, 311, 312, 313, 314, 315, 316, 317, 318,
                               319, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 373, 377, 379, 399};
constexpr int k_widths[] = {8, 10, 16, 20, 32, 40, 50, 64, 66, 67, 80, 0, -1, 12};
constexpr int32_t k_families[] = {8, 9, 17, 48, 50};

struct GETTER_ROW {
    GETTER getter;
    std::vector<std::string> kinds;
};

struct STATE {
    std::vector<DEV_PART_ENUM> parts;
    std::vector<GETTER_ROW> getters;
};

STATE& state() {
    static STATE* s = [] {
        STATE* st = new STATE();
        if (!DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(FIO_PATH(VX_SAMPLE_FAMILY_INFO))) std::abort();
        for (const char* name : {RBC_W5_ALT_LATENCY_495000_KHZ_PART_NAME, "VELTORVGX01_UFBGA484_C2",
                                 "VELTORVGX01_UFBGA484_C3", "VELTORVGX01_UFBGA484_C4", "VELTORVGX12_FBGA1152_C2",
                                 "VELTORVGX12_FBGA1152_I3", "SMV_GX20_FBGA1152_C2", "SMV_GX20_FBGA1152_I3",
                                 "SMV_GX20_FBGA1517_C3", "SMV_GX20_FBGA1517_I3", "TORNALVGX10_FBGA1152_C3",
                                 "VELTORVE02_FBGA1152_C2"})
            st->parts.push_back(dstr_get_dev_part_enum_by_string(name));
        st->parts.push_back(DEV_PART_GENERIC);
        st->parts.push_back(DEV_PART_INVALID);
        static LIBRARY library(RBC_LIBRARY);
        for (const RULE_ROW& r : read_rule_table(std::string(RBC_TABLE_DIR) + "/rbc_pcs_data_rate_getters.tsv")) {
            GETTER g = library.getter(r.names.at(0));
            if (!g) std::abort();
            st->getters.push_back({g, r.param_kinds});
        }
        return st;
    }();
    return *s;
}

bool allowed(const ERR_MSG_EXCEPTION& e) {
    static const char* const texts[] = {"Invalid PMA width",
                                        "Invalid PLD width",
                                        "Invalid CDB_HD_PCS8G_DIGI_TX_PMA_DW_ENUM",
                                        "Invalid CDB_HD_PCS8G_DIGI_RX_PMA_DW_ENUM",
                                        "Invalid CDB_HD_PCS10G_TX_CHNL_GB_TX_WIDTH_ENUM",
                                        "Invalid CDB_HD_PCS10G_RX_CHNL_GB_RX_WIDTH_ENUM",
                                        "max_data_rate_pma != DTM_ILLEGAL_DELAY",
                                        "max_data_rate_pma >= 0",
                                        "device != 0",
                                        "time_unit == BIG_TIME::MEGAHERTZ ||time_unit == BIG_TIME::MEGABPS",
                                        "time_unit == BIG_TIME::MEGAHERTZ || time_unit == BIG_TIME::MEGABPS"};
    const bool known_source = e.file() == "db/rbc/rbc_veltorv_hssi_pcs_data_rate_check" ||
                              e.file() == "db/rbc/rbc_simbrav_hssi_pcs_data_rate_check";
    if (!known_source || e.module_tag() != "RBC" || e.line() <= 0) return false;
    for (const char* t : texts)
        if (e.text() == t) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    STATE& st = state();
    INPUT in(data, size);
    static const bool quiet = [] {
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        return true;
    }();
    (void)quiet;

    // The device: family, part, part information, timing model.
    const int32_t family = in.pick(k_families);
    const DEV_PART_ENUM part = st.parts[in.byte() % st.parts.size()];
    const uint8_t shape = in.byte();
    DTM_TIMING_INFO timing;
    const int entries = in.byte() % 24;
    for (int k = 0; k < entries; ++k) {
        int32_t nodes[DTM_NODE_COUNT] = {};
        nodes[0] = in.byte() & 1 ? 309 : 308;
        const int count = 1 + in.byte() % 3;
        for (int n = 1; n <= count; ++n) nodes[n] = in.pick(k_nodes);
        const int32_t kind = in.byte() & 1 ? 769 : 500;
        int32_t value;
        switch (in.byte() % 6) {
            case 0: value = DTM_ILLEGAL_DELAY; break;
            case 1: value = -1 - (in.byte() % 100); break;
            case 2: value = 0; break;
            case 3: value = INT32_MAX; break;
            default: value = in.word() & 0x3fffffff; break;
        }
        timing.set_integer_node_delay(static_cast<DTM_ENUM>(kind), 0, nodes, value);
    }
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), family);
    const bool orderable = part != DEV_PART_GENERIC && part != DEV_PART_INVALID;
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0),
                         orderable ? static_cast<int32_t>(DEV_PART_MANAGER().get_device_of(part))
                                   : static_cast<int32_t>(DEV_DEVICE_GENERIC));
    if (part != DEV_PART_GENERIC) basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(2), part);
    body->set_basic_info(new DEV_BASIC_INFO(basic));
    if (shape & 1) body->set_part_info(new DEV_PART_INFO());
    if (shape & 2) body->set_timing_info(&timing);
    std::unique_ptr<DEV_DEVICE> device(new DEV_DEVICE(body));
    DMGR_UTILITY::set_current_device(shape & 4 ? nullptr : device.get());
    RBC_DEVICE_UTILITY::set_family_enum_for_test(family);

    RBC_LEGAL_RANGES<BIG_TIME> v;
    try {
        if (shape & 8) {
            const BIG_TIME::TIME_UNIT units[] = {BIG_TIME::MEGAHERTZ, BIG_TIME::MEGABPS, BIG_TIME::GIGAHERTZ};
            const BIG_TIME::TIME_UNIT unit = in.pick(units);
            if (shape & 16) {
                const RBC_PCS_DATA_RATE_OVERRIDES o = {static_cast<bool>(in.byte() & 1),
                                                       static_cast<bool>(in.byte() & 1),
                                                       static_cast<bool>(in.byte() & 1)};
                const uint8_t b = in.byte();
                const int pma = in.pick(k_widths), pld = in.pick(k_widths);
                get_w5_pcs_data_rate_range(b & 1, b & 2, pma, pld, b & 4, &v, unit, b & 8 ? &o : nullptr, b & 16);
            } else {
                const uint8_t b = in.byte();
                const int width = in.pick(k_widths);
                const int32_t protocol = in.pick(k_nodes), latency = in.pick(k_nodes), pma = in.pick(k_nodes),
                              pld = in.pick(k_nodes);
                get_q5_pcs_data_rate_range(b & 1, width, protocol, latency, pma, pld, &v, unit, b & 2, b & 4, b & 8,
                                           b & 16);
            }
        } else {
            const GETTER_ROW& g = st.getters[in.byte() % st.getters.size()];
            RECORD r(g.kinds);
            for (std::size_t k = 1; k < g.kinds.size(); ++k) {
                // Mostly small values, as the enumerations are; now and then any word.
                const uint8_t b = in.byte();
                r.set_int(k, b & 0x80 ? in.word() : static_cast<int32_t>(b % 12) - 1);
            }
            if (g.kinds.at(0) != "time") {
                const uint8_t b = in.byte();
                r.set_int(0, b & 0x80 ? in.word() : static_cast<int32_t>(b % 12) - 1);
            }
            for (std::size_t k = 0; k < g.kinds.size(); ++k) r.set_valid(k, in.byte() % 4 != 0);
            FLAGS flags;
            for (unsigned char& f : flags.bytes) f = in.byte() % 3 == 0;
            const int32_t flow = static_cast<int32_t>(in.byte() % 5);
            g.getter(flow, r.data(), nullptr, nullptr, flags.bytes, nullptr, &v);
        }
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (!allowed(e)) {
            std::fprintf(stderr, "unexpected internal error: %s (%s:%d)\n", e.text().c_str(), e.file().c_str(),
                         e.line());
            std::abort();
        }
    }
    for (const auto& r : v)
        if (!r.first.is_set() || !r.second.is_set()) std::abort();
    DMGR_UTILITY::set_current_device(nullptr);
    RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
    return 0;
}
