// The PCS data-rate computation of the Simbra V transceivers: width and
// protocol nodes, the PMA and PCS limits of the timing model, the fixed
// limits and the resulting ranges.
#include "rbc_simbrav_hssi_pcs_data_rate_check.h"

#include "dev_device.h"
#include "familyhelper.h"
#include "rbc_report.h"
#include "rbc_veltorv_hssi_util.h"
#include "rulecasts.h"

namespace {

// Maps widths and protocol codes to timing-model node numbers, then looks up rate limits by those
// nodes and appends the legal ranges. Callers convert widths with the node getters first and hand
// the results to get_q5_pcs_data_rate_range. The pma_width they pass must match pma_node, because
// the width itself is multiplied in. Line rates are held in kbps and PCS clocks in kHz until push
// converts them to the requested unit.
constexpr const char* k_source = "db/rbc/rbc_simbrav_hssi_pcs_data_rate_check";

// Widths 8, 10, 16, 20, 32, 40, 64, 80 and their nodes; 0 where the side
// does not take the width.
constexpr int k_widths[] = {8, 10, 16, 20, 32, 40, 64, 80};
constexpr int k_pma_nodes[] = {311, 312, 313, 314, 0, 0, 317, 318};
constexpr int k_pld_nodes[] = {319, 320, 321, 322, 323, 324, 326, 329};

constexpr int32_t k_no_protocol_node = 399;
constexpr int32_t k_pcie_node = 144;
constexpr int32_t k_pcie_10bit_pma_node = 312;
constexpr int32_t k_normal_latency_node = 239;

// Widths and nodes are paired by index, so k_widths and both node tables must keep the same order.
// A 0 entry counts as not found: 32 as a PMA width ends in the internal error, while as a PLD
// width it gives 323.
int node_of(const int (&nodes)[8], int width, const char* what) {
    for (std::size_t k = 0; k < sizeof k_widths / sizeof k_widths[0]; ++k)
        if (k_widths[k] == width && nodes[k] != 0) return nodes[k];
    RBC_INTERNAL_ERROR(what, k_source);
    return 0;
}

int pld_width(int data_width, bool transmit, int a, int b) {
    const int width = rbc_pcs8g_pma_data_width(data_width, transmit, k_source);
    RBC_ASSERT(width > 0, k_source);
    // Only the receive side also doubles for a == 2. From a PMA width of 10 with a = 2 and b = 1,
    // receive gives 10 * 2 * 2 = 40 and transmit 10 * 1 * 2 = 20.
    const bool doubled = transmit ? a == 1 : (a == 1 || a == 2);
    return width * (doubled ? 2 : 1) * (b == 1 ? 2 : 1);
}

// A limit x in kbps as a time: x/2000 MHz or x/1000 Mbps.
BIG_TIME limit_time(int32_t x, BIG_TIME::TIME_UNIT unit) {
    // Widened before multiplying: 6600000 kbps is 6600000000 bps, which does not fit 32 bits. It
    // comes out as 6600 Mbps, or halved as 3300 MHz.
    const int64_t count = static_cast<int64_t>(x) * 1000;
    BIG_TIME t = unit == BIG_TIME::MEGAHERTZ ? BIG_TIME(count, BIG_TIME::HERTZ) / 2 : BIG_TIME(count, BIG_TIME::BPS);
    rbc_convert_time_unit(&t, unit);
    return t;
}

void push(int32_t low, int32_t high, BIG_TIME::TIME_UNIT unit, RBC_TIME_RANGES* out) {
    out->emplace_back(limit_time(low, unit), limit_time(high, unit));
}

}  // namespace

int get_q5_pma_width_node(int width) { return node_of(k_pma_nodes, width, "Invalid PMA width"); }
int get_q5_pld_width_node(int width) { return node_of(k_pld_nodes, width, "Invalid PLD width"); }
int get_q5_8g_tx_pld_width(int data_width, int a, int b) { return pld_width(data_width, true, a, b); }
int get_q5_8g_rx_pld_width(int data_width, int a, int b) { return pld_width(data_width, false, a, b); }

int get_q5_protocol_node(int protocol, int detail) {
    if (protocol == 0) return 143;
    if (protocol == 1) return 144;
    if (protocol == 7 || protocol == 8) return detail == 1 ? 150 : detail == 2 ? 151 : k_no_protocol_node;
    return k_no_protocol_node;
}

void get_q5_pcs_data_rate_range(bool is_pma_direct, int pma_width, int protocol_node, int latency_node, int pma_node,
                                int pld_node, RBC_TIME_RANGES* legal_values, BIG_TIME::TIME_UNIT time_unit,
                                bool limit_20_40_to_6p6g, bool limit_to_203p125mhz, bool raise_pcie_10bit_to_500mhz,
                                bool add_6144_point) {
    if (time_unit != BIG_TIME::MEGAHERTZ && time_unit != BIG_TIME::MEGABPS)
        RBC_INTERNAL_ERROR("time_unit == BIG_TIME::MEGAHERTZ || time_unit == BIG_TIME::MEGABPS", k_source);
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    if (!device) RBC_INTERNAL_ERROR("device != 0", k_source);
    // Without timing information there is no limit: nothing is appended.
    const DTM_TIMING_INFO* timing = device->get_timing_info();
    if (!timing) return;

    const int32_t third = is_pma_direct ? latency_node : 0;
    int32_t lower = rbc_pcs_limit(timing, RBC_DTM_LOWER_LIMIT, RBC_PMA_DATA_RATE_NODE, pma_node, third);
    int32_t upper = rbc_pcs_limit(timing, RBC_DTM_UPPER_LIMIT, RBC_PMA_DATA_RATE_NODE, pma_node, third);
    const bool usable = lower >= 0 && upper >= 0;
    // Pushed before the PCS lookup, so a PMA-direct caller keeps this range even when a negative
    // PCS limit ends the function early.
    if (usable && is_pma_direct) push(lower, upper, time_unit, legal_values);

    int32_t max_freq_pcs;
    // Without a protocol node, the latency node becomes the last lookup key. The raised PCIe case
    // skips the lookup: 500000 kHz over 10 bits allows 5000000 kbps.
    if (protocol_node == k_no_protocol_node)
        max_freq_pcs =
            rbc_pcs_limit(timing, RBC_DTM_UPPER_LIMIT, RBC_PCS_FREQUENCY_NODE, pma_node, pld_node, latency_node);
    else if (pma_node == k_pcie_10bit_pma_node && protocol_node == k_pcie_node && raise_pcie_10bit_to_500mhz)
        max_freq_pcs = 500000;
    else
        max_freq_pcs =
            rbc_pcs_limit(timing, RBC_DTM_UPPER_LIMIT, RBC_PCS_FREQUENCY_NODE, pma_node, pld_node, protocol_node);
    if (!usable || max_freq_pcs < 0) return;

    if (limit_20_40_to_6p6g && latency_node != k_normal_latency_node && pma_node == 314 && pld_node == 324) {
        // The two values agree: 330000 kHz times the PMA width of 20 is 6600000 kbps.
        upper = 6600000;
        max_freq_pcs = 330000;
    } else if (limit_to_203p125mhz && latency_node != k_normal_latency_node &&
               ((pma_node == 313 && pld_node == 321) || (pma_node == 314 && pld_node == 322))) {
        max_freq_pcs = 203125;
        // Gives 3250000 kbps for 16 bits and 4062500 kbps for 20.
        upper = pma_width * 203125;
    }
    // In 64 bits: a model's frequency times a width must not wrap around.
    const int64_t pcs_rate = static_cast<int64_t>(max_freq_pcs) * pma_width;
    const int32_t combined = pcs_rate < upper ? static_cast<int32_t>(pcs_rate) : upper;
    push(lower, combined, time_unit, legal_values);

    if (add_6144_point && RBC_DEVICE_UTILITY::get_family_enum() == 17) {
        const char* point = time_unit == BIG_TIME::MEGAHERTZ ? "3072 MHz" : "6144 Mbps";
        // A range with equal ends, appended whatever the combined upper limit is.
        legal_values->emplace_back(BIG_TIME(point, true), BIG_TIME(point, true));
    }
}
