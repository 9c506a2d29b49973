// The PCS data-rate computation of the Simbra V transceivers (also serving
// Tornal V): the width and protocol node tables and the ranges that the PMA
// and PCS limits of the current device's timing model allow. Internal
// functions of legalrules; the getters over them are in
// rbc_simbrav_hssi_pcs_data_rate_check_getters.cpp.
#pragma once

#include <cstdint>

#include "rbc_veltorv_hssi_pcs_data_rate_check.h"

int get_q5_pma_width_node(int width);
int get_q5_pld_width_node(int width);
int get_q5_8g_tx_pld_width(int data_width, int a, int b);
int get_q5_8g_rx_pld_width(int data_width, int a, int b);
// 143 for protocol 0, 144 for 1, for 7 and 8 150 or 151 by the detail 1 or 2;
// 399 (no protocol node) otherwise.
int get_q5_protocol_node(int protocol, int detail);

// Appends up to three ranges: the PMA-only range (PMA-direct), the combined
// range, and the 6144 Mbps point on Tornal V.
void get_q5_pcs_data_rate_range(bool is_pma_direct, int pma_width, int protocol_node, int latency_node, int pma_node,
                                int pld_node, RBC_TIME_RANGES* legal_values, BIG_TIME::TIME_UNIT time_unit,
                                bool limit_20_40_to_6p6g, bool limit_to_203p125mhz, bool raise_pcie_10bit_to_500mhz,
                                bool add_6144_point);
