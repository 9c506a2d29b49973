// The Veltor V PCS data-rate getters (rows of
// h/data/rbc/rbc_pcs_data_rate_getters.tsv): each turns its dependency values
// into a PCS path and widths and has the range computed by
// get_w5_pcs_data_rate_range. Dependency value 0 is a time the getters do
// not read; value 1 is the mode (0 and 3 the 8G PCS, 3 with the Gen3
// override, 2 the 10G PCS, any other the direct path over the direct width).
#include <initializer_list>

#include "rbc_getters_auto.h"
#include "rbc_veltorv_hssi_pcs_data_rate_check.h"

namespace {

using UNIT = BIG_TIME::TIME_UNIT;
constexpr UNIT MBPS = BIG_TIME::MEGABPS;
constexpr UNIT MHZ = BIG_TIME::MEGAHERTZ;

constexpr const char* k_source = "db/rbc/rbc_veltorv_hssi_pcs_data_rate_check";

bool is_8g_mode(int32_t mode) { return mode == 0 || mode == 3; }
bool is_pcie_g1_g2(int32_t protocol) { return protocol == 0 || protocol == 1; }

// The getter applies when flags 0 and 2 are clear, a part is current and its
// values are known: the mode always, the listed values of its path (the
// direct width on the direct path).
template <class R>
bool applies(const R* p, const RBC_RULE_FLAGS* flags, std::initializer_list<int> for_8g,
             std::initializer_list<int> for_10g, bool reads_direct_width) {
    if (rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 2) || rbc_get_current_part() == DEV_PART_GENERIC)
        return false;
    if (!rbc_values_valid(p, {1})) return false;
    if (is_8g_mode(p->d1)) return rbc_values_valid(p, for_8g);
    if (p->d1 == 2) return rbc_values_valid(p, for_10g);
    // An unknown direct width leaves nothing to compute with.
    return !reads_direct_width || rbc_values_valid(p, {2});
}

bool full_range(RBC_TIME_RANGES* out, UNIT unit) {
    if (unit == MHZ)
        rbc_push_mhz_range(1000, 1000000000, out);
    else
        rbc_push_mbps_range(1000, 1000000000, out);
    return false;
}

const RBC_PCS_DATA_RATE_OVERRIDES* gen3_overrides(bool gen3) {
    static constexpr RBC_PCS_DATA_RATE_OVERRIDES k_gen3 = {true, false, false};
    return gen3 ? &k_gen3 : nullptr;
}

// The 8G basic getters: the widths come first (a width outside its table
// ends there), then the PCI Express protocols answer false.
bool basic_8g(int32_t mode, int32_t protocol, int32_t data_width, int32_t low_latency, int32_t byte_setting,
              int32_t alt_mode, bool transmit, RBC_TIME_RANGES* out) {
    const int pma_width = rbc_pcs8g_pma_data_width(data_width, transmit, k_source);
    const int pld_width =
        transmit ? get_w5_8g_tx_pld_width(data_width, byte_setting) : get_w5_8g_rx_pld_width(data_width, byte_setting);
    if (is_pcie_g1_g2(protocol)) return false;
    get_w5_pcs_data_rate_range(true, false, pma_width, pld_width, low_latency == 1, out, transmit ? MBPS : MHZ,
                               gen3_overrides(mode == 3), alt_mode == 2);
    return true;
}

// The 8G PCI Express getters: the widths first, then a protocol other than
// Gen1/Gen2 answers false.
bool pcie_8g(int32_t protocol, int32_t data_width, int32_t byte_setting, bool transmit, RBC_TIME_RANGES* out) {
    const int pma_width = rbc_pcs8g_pma_data_width(data_width, transmit, k_source);
    const int pld_width =
        transmit ? get_w5_8g_tx_pld_width(data_width, byte_setting) : get_w5_8g_rx_pld_width(data_width, byte_setting);
    if (!is_pcie_g1_g2(protocol)) return false;
    get_w5_pcs_data_rate_range(true, true, pma_width, pld_width, false, out, transmit ? MBPS : MHZ, nullptr, false);
    return true;
}

// Two ranges when flag 3 asks for the 12.8 Gbps raise, else one; flag 4
// asks for the 14.1 Gbps raise.
bool ranges_10g(const RBC_RULE_FLAGS* flags, bool is_8g, int pma_width, int pld_width, UNIT unit,
                RBC_TIME_RANGES* out) {
    static constexpr RBC_PCS_DATA_RATE_OVERRIDES k_12p8g = {false, true, false};
    static constexpr RBC_PCS_DATA_RATE_OVERRIDES k_14p1g = {false, false, true};
    if (rbc_flag_is_set(flags, 3))
        get_w5_pcs_data_rate_range(is_8g, false, pma_width, pld_width, false, out, unit, &k_12p8g, false);
    get_w5_pcs_data_rate_range(is_8g, false, pma_width, pld_width, false, out, unit,
                               rbc_flag_is_set(flags, 4) ? &k_14p1g : nullptr, false);
    return true;
}

// The 10G getters: the 8G modes answer false; mode 2 takes the gearbox
// widths, the direct path the direct width.
bool getter_10g(int32_t mode, int32_t direct_width, int32_t gearbox_pma, int32_t gearbox_pld,
                const RBC_RULE_FLAGS* flags, bool transmit, RBC_TIME_RANGES* out) {
    const UNIT unit = transmit ? MBPS : MHZ;
    if (is_8g_mode(mode)) return false;
    if (mode != 2) return ranges_10g(flags, true, direct_width, direct_width, unit, out);
    const int pma_width = transmit ? get_w5_10g_tx_pma_width(gearbox_pma) : get_w5_10g_rx_pma_width(gearbox_pma);
    const int pld_width = transmit ? get_w5_10g_tx_pld_width(gearbox_pld) : get_w5_10g_rx_pld_width(gearbox_pld);
    return ranges_10g(flags, false, pma_width, pld_width, unit, out);
}

// The whole transmit or receive PCS over the eleven-value record: value 2
// the direct width, 3 the protocol, 4 the data width, 5 low latency, 6 the
// (de)serializer, 7 the alternative mode, 9 and 10 the gearbox widths (PLD
// then PMA side on transmit, PMA then PLD side on receive).
template <class R>
bool is_w5_pcs_data_rate_config_valid(const R* p, const RBC_RULE_FLAGS* flags) {
    return applies(p, flags, {4, 5, 6}, {9, 10}, true);
}

template <class R>
void whole_pcs(const R* p, bool transmit, RBC_TIME_RANGES* out) {
    bool is_8g = true, pcie = false, low_latency = false, alt = false;
    int pma_width = p->d2, pld_width = p->d2;
    if (is_8g_mode(p->d1)) {
        pma_width = rbc_pcs8g_pma_data_width(p->d4, transmit, k_source);
        pld_width = transmit ? get_w5_8g_tx_pld_width(p->d4, p->d6) : get_w5_8g_rx_pld_width(p->d4, p->d6);
        low_latency = p->d5 == 1;
        pcie = is_pcie_g1_g2(p->d3);
        alt = p->d7 == 2;
    } else if (p->d1 == 2) {
        is_8g = false;
        pma_width = transmit ? get_w5_10g_tx_pma_width(p->d10) : get_w5_10g_rx_pma_width(p->d9);
        pld_width = transmit ? get_w5_10g_tx_pld_width(p->d9) : get_w5_10g_rx_pld_width(p->d10);
    }
    get_w5_pcs_data_rate_range(is_8g, pcie, pma_width, pld_width, low_latency, out, transmit ? MBPS : MHZ,
                               gen3_overrides(p->d1 == 3), p->d1 == 3 ? false : alt);
}

}  // namespace

#define RBC_W5_GETTER(check)                                                                                          \
    bool rbc_get_veltorv_hssi_##check##_veltorv_hssi_config_legal_values_rule::body(                                 \
        RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,          \
        const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values)

// Values: 1 mode, 3 protocol, 4 data width, 5 low latency, 6 serializer, 7
// alternative mode.
RBC_W5_GETTER(8g_tx_pcs_basic_data_rate) {
    if (p->d1 == 2) return false;
    if (!applies(p, flags, {4, 5, 6}, {}, false)) return full_range(legal_values, MBPS);
    if (!is_8g_mode(p->d1)) return true;
    return basic_8g(p->d1, p->d3, p->d4, p->d5, p->d6, p->d7, true, legal_values);
}

// Values: 1 mode, 2 direct width, 3 protocol, 4 data width, 5 serializer.
RBC_W5_GETTER(8g_tx_pcs_pcie_data_rate) {
    if (p->d1 == 2) return false;
    if (!applies(p, flags, {4, 5}, {}, true)) return full_range(legal_values, MBPS);
    if (is_8g_mode(p->d1)) return pcie_8g(p->d3, p->d4, p->d5, true, legal_values);
    get_w5_pcs_data_rate_range(true, false, p->d2, p->d2, false, legal_values, MBPS, nullptr, false);
    return true;
}

// Values: 1 mode, 2 direct width, 4 gearbox (PLD side), 5 gearbox (PMA side).
RBC_W5_GETTER(10g_tx_pcs_data_rate) {
    if (!applies(p, flags, {}, {4, 5}, true)) return full_range(legal_values, MBPS);
    return getter_10g(p->d1, p->d2, p->d5, p->d4, flags, true, legal_values);
}

// Values: 1 mode, 3 protocol, 4 data width, 5 low latency, 6 deserializer, 7
// alternative mode.
RBC_W5_GETTER(8g_rx_pcs_basic_data_rate) {
    if (!applies(p, flags, {4, 5, 6}, {}, false)) return full_range(legal_values, MHZ);
    if (!is_8g_mode(p->d1)) return false;
    return basic_8g(p->d1, p->d3, p->d4, p->d5, p->d6, p->d7, false, legal_values);
}

// Values: 1 mode, 3 protocol, 4 data width, 5 (its valid byte only), 6
// deserializer.
RBC_W5_GETTER(8g_rx_pcs_pcie_data_rate) {
    if (!applies(p, flags, {4, 5, 6}, {}, false)) return full_range(legal_values, MHZ);
    if (!is_8g_mode(p->d1)) return false;
    return pcie_8g(p->d3, p->d4, p->d6, false, legal_values);
}

// Values: 1 mode, 2 direct width, 3 gearbox (PMA side), 4 gearbox (PLD side).
RBC_W5_GETTER(10g_rx_pcs_data_rate) {
    if (!applies(p, flags, {}, {3, 4}, true)) return full_range(legal_values, MHZ);
    return getter_10g(p->d1, p->d2, p->d3, p->d4, flags, false, legal_values);
}

RBC_W5_GETTER(tx_pcs_data_rate) {
    if (!is_w5_pcs_data_rate_config_valid(p, flags)) return full_range(legal_values, MBPS);
    whole_pcs(p, true, legal_values);
    return false;
}

RBC_W5_GETTER(tx_pcs_data_rate_valid_config) {
    if (!is_w5_pcs_data_rate_config_valid(p, flags)) return full_range(legal_values, MBPS);
    whole_pcs(p, true, legal_values);
    return true;
}

RBC_W5_GETTER(rx_pcs_data_rate) {
    if (!is_w5_pcs_data_rate_config_valid(p, flags)) return full_range(legal_values, MHZ);
    whole_pcs(p, false, legal_values);
    return false;
}
