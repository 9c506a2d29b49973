// The PCS data-rate computation of the Veltor V transceivers: the width and
// node tables, and the range that the PCS and PMA limits of the current
// device's timing model allow. Limits are signed 32-bit integers, data rates
// in kbps and PCS clock frequencies in kHz; a result is one range of
// BIG_TIME values in Mbps or in MHz (half the data rate). Internal functions
// of legalrules; the getters over them are in
// rbc_veltorv_hssi_pcs_data_rate_check_getters.cpp.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "dstr_translator.h"
#include "rbc_hssi_util.h"

// Fixed raises a getter may ask for; the getters copy a record of three false
// flags and set one.
struct RBC_PCS_DATA_RATE_OVERRIDES {
    bool gen3_width_32;  // 8G PCS limit as for PCI Express Gen3, both widths 32
    bool pma_12p8g;      // a PMA limit of exactly 12.5 Gbps becomes 12.8 Gbps
    bool pma_14p1g;      // the PMA limit becomes 14.1 Gbps on qualifying devices
};
constexpr RBC_PCS_DATA_RATE_OVERRIDES RBC_NO_PCS_DATA_RATE_OVERRIDES = {false, false, false};

// Timing-model kinds and table nodes of the limits.
constexpr int32_t RBC_DTM_UPPER_LIMIT = 769;
constexpr int32_t RBC_DTM_LOWER_LIMIT = 500;
constexpr int32_t RBC_PMA_DATA_RATE_NODE = 308;
constexpr int32_t RBC_PCS_FREQUENCY_NODE = 309;

// The 8G PCS PMA data width (8, 10, 16, 20) of a transmit or receive
// enumeration value 0 to 3; another value is the internal error "Invalid
// CDB_HD_PCS8G_DIGI_TX_PMA_DW_ENUM" (or RX) of `source`.
int rbc_pcs8g_pma_data_width(int32_t value, bool transmit, const char* source);

int get_w5_pma_width_node(int width);
int get_w5_pld_width_node(int width);
int get_w5_10g_tx_pma_width(int value);
int get_w5_10g_tx_pld_width(int value);
int get_w5_10g_rx_pma_width(int value);
int get_w5_10g_rx_pld_width(int value);
int get_w5_8g_tx_pld_width(int data_width, int serializer);
int get_w5_8g_rx_pld_width(int data_width, int deserializer);

// Appends at most one range; `overrides` may be null (none).
void get_w5_pcs_data_rate_range(bool is_8g, bool is_pcie_g1_g2, int pma_width, int pld_width, bool is_low_latency,
                                RBC_TIME_RANGES* legal_values, BIG_TIME::TIME_UNIT time_unit,
                                const RBC_PCS_DATA_RATE_OVERRIDES* overrides, bool is_alt_latency_mode);

// A limit of the current device's timing model: kind, index 0 and the nodes
// given (the rest 0); DTM_ILLEGAL_DELAY without an entry or without timing
// information.
int32_t rbc_pcs_limit(const DTM_TIMING_INFO* timing, int32_t kind, int32_t n0, int32_t n1, int32_t n2 = 0,
                      int32_t n3 = 0);

// True when the valid bytes of the record's values at the positions are all
// set (the valid bytes follow one another from is_d0_valid).
template <class R>
bool rbc_values_valid(const R* p, std::initializer_list<int> positions) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&p->is_d0_valid);
    for (int k : positions)
        if (bytes[k] == 0) return false;
    return true;
}

// A part of the catalogue: above DEV_PART_INVALID and below DEV_PART_GENERIC.
inline bool rbc_is_orderable_part(DEV_PART_ENUM part) {
    return static_cast<int32_t>(part) > static_cast<int32_t>(DEV_PART_INVALID) &&
           static_cast<int32_t>(part) < static_cast<int32_t>(DEV_PART_GENERIC);
}
