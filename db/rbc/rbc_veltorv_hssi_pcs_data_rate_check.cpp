// The PCS data-rate computation of the Veltor V transceivers: width tables,
// the PCS and PMA limits of the timing model, the fixed raises and the
// resulting range.
#include "rbc_veltorv_hssi_pcs_data_rate_check.h"

#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_part_manager.h"
#include "familyhelper.h"
#include "rbc_report.h"
#include "rbc_settings_auto.h"
#include "rbc_veltorv_hssi_util.h"

namespace {

constexpr const char* k_source = "db/rbc/rbc_veltorv_hssi_pcs_data_rate_check";

// A width and its timing-model node.
struct WIDTH_NODE {
    int width;
    int node;
};
// The same width has a different node on each side, 316 for a 40-bit PMA and 324 for a 40-bit PLD,
// so the two tables cannot stand in for each other. The width 32 entries, 315 and 323, are
// repeated as literals in get_w5_pcs_data_rate_range and must change together with these.
constexpr WIDTH_NODE k_pma_nodes[] = {{8, 311}, {10, 312}, {16, 313}, {20, 314}, {32, 315}, {40, 316}, {64, 317}};
constexpr WIDTH_NODE k_pld_nodes[] = {{8, 319},  {10, 320}, {16, 321}, {20, 322}, {32, 323},
                                      {40, 324}, {50, 325}, {64, 326}, {66, 327}, {67, 328}};

// Indexed by the enumeration value, not by a width; rbc_pcs8g_pma_data_width checks for 0 to 3
// before it reads.
constexpr int k_pcs8g_data_widths[] = {8, 10, 16, 20};

// The 10G gearbox widths by enumeration value 0 to 5; 0 where the PMA side
// does not take the value.
constexpr int k_10g_tx_pma_widths[] = {32, 40, 0, 0, 64, 0};
constexpr int k_10g_tx_pld_widths[] = {32, 40, 50, 67, 64, 66};
// The receive order differs from the transmit one: value 0 is 40 here but 32 on transmit, so a
// value must be looked up in the table of its own direction.
constexpr int k_10g_rx_pma_widths[] = {40, 32, 64, 0, 0, 0};
constexpr int k_10g_rx_pld_widths[] = {40, 32, 64, 50, 67, 66};

constexpr int32_t k_pcie_g1_g2_node = 144;
constexpr int32_t k_alt_latency_node = 377;
constexpr int32_t k_pma_speed_node = 373;
constexpr int32_t k_high_speed_node = 379;

// Only an exact width matches, with no rounding to a neighbour: 50 has a PLD node but is an
// internal error as a PMA width.
template <std::size_t N>
int node_of(const WIDTH_NODE (&table)[N], int width, const char* what) {
    for (const WIDTH_NODE& e : table)
        if (e.width == width) return e.node;
    RBC_INTERNAL_ERROR(what, k_source);
    return 0;
}

// The range tests come first so that the table is not read outside its six entries by the zero
// test. With the transmit PMA table, value 4 gives 64, while value 2 finds 0 and raises the error.
int gearbox_width(const int (&table)[6], int value, const char* what) {
    if (value < 0 || value > 5 || table[value] == 0) RBC_INTERNAL_ERROR(what, k_source);
    return table[value];
}

const char* yes_no(bool b) { return b ? "TRUE" : "FALSE"; }

bool is_high_speed_variant(int32_t v) { return v == 13 || v == 14 || v == 16 || v == 17; }

// The 14.1 Gbps raise: on an extended-range ES part of speed grade 2_H2, 3_H2
// or 4_H2 and variant TRANSCEIVER_MAINSTREAM or TRANSCEIVER_PCIE, P becomes
// 14100000; otherwise P stays and a line says why.
void raise_to_14p1g(int32_t* max_data_rate_pma) {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    if (!device) {
        rbc_debug_printf("\tDevice info is NULL ");
        return;
    }
    // Missing basic information becomes DEV_PART_INVALID, which rbc_is_orderable_part rejects, so
    // the limit stays unchanged and this exit prints no line.
    const DEV_BASIC_INFO* basic = device->get_basic_info();
    const DEV_PART_ENUM part = basic ? basic->get_part_enum() : DEV_PART_INVALID;
    if (!rbc_is_orderable_part(part)) return;
    const DEV_PART_MANAGER manager;
    const int32_t speed = static_cast<int32_t>(manager.get_speed_of(part));
    if (speed != 8 && speed != 13 && speed != 17) {
        rbc_debug_printf("\tNot a -2 transceiver device");
        return;
    }
    const int32_t variant = static_cast<int32_t>(manager.get_family_variant_of(part));
    if (variant != 8 && variant != 9) {
        rbc_debug_printf("\tNot a GX device ");
        return;
    }
    if (!rbc_is_engineering_sample_of_devices_406_415()) {
        rbc_debug_printf("\tNot an ES device ");
        return;
    }
    *max_data_rate_pma = 14100000;
    rbc_debug_printf("\t==== max_data_rate_pma - overriden from 12.5Gbps to 14.1Gbps for Vesk2 PMA Screened parts");
}

}  // namespace

int32_t rbc_pcs_limit(const DTM_TIMING_INFO* timing, int32_t kind, int32_t n0, int32_t n1, int32_t n2, int32_t n3) {
    if (!timing) return DTM_ILLEGAL_DELAY;
    return timing->get_integer_node_delay(static_cast<DTM_ENUM>(kind), 0, n0, n1, n2, n3, 0, 0, 0, 0, 0, 0);
}

// Both directions share one width table; `transmit` only selects the error text, and `source` lets
// the error carry the caller's location.
int rbc_pcs8g_pma_data_width(int32_t value, bool transmit, const char* source) {
    if (value < 0 || value > 3)
        RBC_INTERNAL_ERROR(transmit ? "Invalid CDB_HD_PCS8G_DIGI_TX_PMA_DW_ENUM" : "Invalid CDB_HD_PCS8G_DIGI_RX_PMA_DW_ENUM",
                           source);
    return k_pcs8g_data_widths[value];
}

int get_w5_pma_width_node(int width) { return node_of(k_pma_nodes, width, "Invalid PMA width"); }
int get_w5_pld_width_node(int width) { return node_of(k_pld_nodes, width, "Invalid PLD width"); }

int get_w5_10g_tx_pma_width(int value) {
    return gearbox_width(k_10g_tx_pma_widths, value, "Invalid CDB_HD_PCS10G_TX_CHNL_GB_TX_WIDTH_ENUM");
}
int get_w5_10g_tx_pld_width(int value) {
    return gearbox_width(k_10g_tx_pld_widths, value, "Invalid CDB_HD_PCS10G_TX_CHNL_GB_TX_WIDTH_ENUM");
}
int get_w5_10g_rx_pma_width(int value) {
    return gearbox_width(k_10g_rx_pma_widths, value, "Invalid CDB_HD_PCS10G_RX_CHNL_GB_RX_WIDTH_ENUM");
}
int get_w5_10g_rx_pld_width(int value) {
    return gearbox_width(k_10g_rx_pld_widths, value, "Invalid CDB_HD_PCS10G_RX_CHNL_GB_RX_WIDTH_ENUM");
}

// Takes the enumeration value of the data width, not the width. Value 2 is 16 bits, so serializer
// 1 gives 32 and serializer 2 gives 64. Value 3 with serializer 2 gives 80, which has no PLD node
// and ends in the internal error of get_w5_pld_width_node.
int get_w5_8g_tx_pld_width(int data_width, int serializer) {
    const int pld_width = rbc_pcs8g_pma_data_width(data_width, true, k_source);
    RBC_ASSERT(pld_width > 0, k_source);
    return pld_width * (serializer == 1 ? 2 : serializer == 2 ? 4 : 1);
}

// Settings 1 and 2 both double the width here and 3 quadruples it, whereas on transmit 2 already
// quadruples. Data width value 1 (10 bits) with deserializer 2 therefore gives 20, not 40.
int get_w5_8g_rx_pld_width(int data_width, int deserializer) {
    const int pld_width = rbc_pcs8g_pma_data_width(data_width, false, k_source);
    RBC_ASSERT(pld_width > 0, k_source);
    return pld_width * (deserializer == 1 || deserializer == 2 ? 2 : deserializer == 3 ? 4 : 1);
}

void get_w5_pcs_data_rate_range(bool is_8g, bool is_pcie_g1_g2, int pma_width, int pld_width, bool is_low_latency,
                                RBC_TIME_RANGES* legal_values, BIG_TIME::TIME_UNIT time_unit,
                                const RBC_PCS_DATA_RATE_OVERRIDES* overrides, bool is_alt_latency_mode) {
    // The unit is tested up front because the end of the function treats whatever is not MEGAHERTZ
    // as Mbps.
    if (time_unit != BIG_TIME::MEGAHERTZ && time_unit != BIG_TIME::MEGABPS)
        RBC_INTERNAL_ERROR("time_unit == BIG_TIME::MEGAHERTZ ||time_unit == BIG_TIME::MEGABPS", k_source);
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    if (!device) RBC_INTERNAL_ERROR("device != 0", k_source);
    const DTM_TIMING_INFO* timing = device->get_timing_info();
    const DEV_BASIC_INFO* basic = device->get_basic_info();
    const DEV_PART_ENUM part = basic ? basic->get_part_enum() : DEV_PART_INVALID;

    // Both nodes are looked up before the timing test and before the Gen3 branch replaces the
    // width, so a width outside its table is an internal error even when those paths would not use
    // its node.
    const int pma_node = get_w5_pma_width_node(pma_width);
    const int pld_node = get_w5_pld_width_node(pld_width);
    // Used by the plain 8G branch alone; the PCI Express, Gen3 and alternative latency branches
    // put their own node in this position and so ignore is_low_latency.
    const int latency_node = is_low_latency ? 238 : 237;

    rbc_debug_printf("get_w5_pcs_data_rate_range");
    rbc_debug_printf("\tis_8g          = %s", yes_no(is_8g));
    rbc_debug_printf("\tis_pcie_g1_g2  = %s", yes_no(is_pcie_g1_g2));
    rbc_debug_printf("\tpma_width      = %d", pma_width);
    rbc_debug_printf("\tpld_width      = %d", pld_width);
    rbc_debug_printf("\tis_low_latency = %s", yes_no(is_low_latency));
    // Without timing information there is no limit, as in a model without
    // entries: nothing is appended.
    if (!timing) return;

    int32_t max_freq_pcs;
    // The order of the branches sets the priority: Gen1/Gen2 wins over the Gen3 override, which
    // wins over the alternative latency mode.
    if (is_8g && is_pcie_g1_g2) {
        max_freq_pcs = rbc_pcs_limit(timing, RBC_DTM_UPPER_LIMIT, RBC_PCS_FREQUENCY_NODE, pma_node, pld_node,
                                     k_pcie_g1_g2_node);
    } else if (is_8g && overrides && overrides->gen3_width_32) {
        // The limit read below belongs to a 32-bit path, and pma_width is the factor that later
        // turns it into a data rate. Keeping a caller's width of 8 would make the rate four times
        // too low.
        pma_width = 32;
        max_freq_pcs = rbc_pcs_limit(timing, RBC_DTM_UPPER_LIMIT, RBC_PCS_FREQUENCY_NODE, 315, 323, k_pcie_g1_g2_node);
        rbc_debug_printf("\t==== PMA width overriden to 32 for Gen3");
    } else if (is_8g && is_alt_latency_mode) {
        max_freq_pcs = rbc_pcs_limit(timing, RBC_DTM_UPPER_LIMIT, RBC_PCS_FREQUENCY_NODE, pma_node, pld_node,
                                     k_alt_latency_node);
        // This replaces the model's value whatever it was, even a negative one: 495000 kHz times
        // 20 bits gives 9900000 kbps.
        if (static_cast<int32_t>(part) == RBC_W5_ALT_LATENCY_495000_KHZ_PART && pma_width == 20 && pld_width == 40)
            max_freq_pcs = 495000;
    } else if (is_8g) {
        max_freq_pcs = rbc_pcs_limit(timing, RBC_DTM_UPPER_LIMIT, RBC_PCS_FREQUENCY_NODE, pma_node, pld_node,
                                     latency_node);
    } else {
        max_freq_pcs = rbc_pcs_limit(timing, RBC_DTM_UPPER_LIMIT, RBC_PCS_FREQUENCY_NODE, pma_node, pld_node);
    }
    // A negative PCS limit means no range and returns quietly, while a negative PMA limit further
    // down is an internal error.
    if (max_freq_pcs < 0) return;

    // In 64 bits, held to the 32-bit limit: a model's frequency times a width
    // must not wrap around.
    const int64_t rate = static_cast<int64_t>(max_freq_pcs) * pma_width;
    // At width 64 the hold takes effect from 33554432 kHz, whose product 2147483648 is one above
    // INT32_MAX.
    const int32_t max_data_rate_pcs = rate > INT32_MAX ? INT32_MAX : static_cast<int32_t>(rate);
    rbc_debug_printf("\t==== max_freq_pcs (based on purely PCS limits) = %d", max_freq_pcs);
    rbc_debug_printf("\t==== max_data_rate_pcs (based on purely PCS limits) = %d", max_data_rate_pcs);

    // The high-speed variants read a different entry, keyed by one more node.
    int32_t max_data_rate_pma =
        is_high_speed_variant(static_cast<int32_t>(rbc_get_current_family_variant()))
            ? rbc_pcs_limit(timing, RBC_DTM_UPPER_LIMIT, RBC_PMA_DATA_RATE_NODE, k_pma_speed_node, k_high_speed_node)
            : rbc_pcs_limit(timing, RBC_DTM_UPPER_LIMIT, RBC_PMA_DATA_RATE_NODE, k_pma_speed_node);
    if (max_data_rate_pma == DTM_ILLEGAL_DELAY) RBC_INTERNAL_ERROR("max_data_rate_pma != DTM_ILLEGAL_DELAY", k_source);
    if (max_data_rate_pma < 0) RBC_INTERNAL_ERROR("max_data_rate_pma >= 0", k_source);

    if (overrides) {
        // The equality test confines the raise to a model limit of exactly 12500000, so a higher
        // limit is not lowered and a lower one is not lifted.
        if (overrides->pma_12p8g && max_data_rate_pma == 12500000) {
            max_data_rate_pma = 12800000;
            rbc_debug_printf("\t==== max_data_rate_pma - overriden from 12.5Gbps to 12.8Gbps");
        }
        // Runs after the 12.8 Gbps raise, so with both flags set a qualifying device ends at
        // 14100000.
        if (overrides->pma_14p1g) raise_to_14p1g(&max_data_rate_pma);
    }
    rbc_debug_printf("\t==== max_data_rate_pma (based on purely PMA limits) = %d", max_data_rate_pma);

    // The tighter side decides: a PCS rate of 9900000 against a PMA limit of 12500000 gives
    // 9900000 kbps.
    const int32_t upper = max_data_rate_pcs < max_data_rate_pma ? max_data_rate_pcs : max_data_rate_pma;
    // The MHz range is the same range at half the data rate, in its floor as well: 600000 kbps
    // becomes 300000 kHz, and an upper end of 9900000 becomes 4950000.
    if (time_unit == BIG_TIME::MEGAHERTZ)
        rbc_push_mhz_range(300000, upper / 2, legal_values);
    else
        rbc_push_mbps_range(600000, upper, legal_values);
}
