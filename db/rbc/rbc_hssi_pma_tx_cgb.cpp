/*
 * Works out the legal settings and connections of the transmit CGB for both families: the
 * frequencies behind an X1 selector, the data rate and dividers that go with them, the data width,
 * and the ports that may feed the block or be fed by it. The frequency path decodes the selector
 * into source ids and looks each one up in the record through the bank id tables. The port queries
 * combine the decoded selector or the bonded pairs with fixed port records. Results are appended
 * to the caller's lists, and bad input is mostly reported through the fault argument.
 */
#include "rbc_hssi_pma_tx_cgb.h"

#include "rbc_veltorv_hssi_util.h"

namespace {

constexpr const char* k_veltorv_param_source = "db/rbc/rbc_veltorv_hssi_pma_tx_cgb_param_check";
constexpr const char* k_simbrav_param_source = "db/rbc/rbc_simbrav_hssi_pma_tx_cgb_param_check";

// The X1 source ids of one bank, in the order of the candidate frequencies.
constexpr int32_t k_veltorv_bank_ids[8] = {3, 4, 2, 12, 11, 5, 1, 0};
// The position in this array is the index into the record's frequencies, and plus 4 into its valid
// bytes. It differs between the families: id 5 is at 3 here and at 5 for Veltor V.
constexpr int32_t k_simbrav_bank_ids[6] = {3, 4, 2, 5, 1, 0};

template <int N>
int position_of(const int32_t (&ids)[N], int32_t id) {
    for (int k = 0; k < N; ++k)
        if (ids[k] == id) return k;
    return -1;
}

// The argument is never read; its type alone selects the family, which lets one template serve
// both records.
RBC_CGB_FAMILY family_of(const RBC_CGB_X1_CLOCK_RECORD*) { return RBC_CGB_FAMILY::VELTORV; }
RBC_CGB_FAMILY family_of(const RBC_QM_CGB_X1_CLOCK_RECORD*) { return RBC_CGB_FAMILY::SIMBRAV; }

template <class REC>
bool clock_frequencies(const REC* r, RBC_LEGAL_VALUES<BIG_TIME>* out, RBC_CGB_FAULT* fault) {
    const RBC_CGB_FAMILY family = family_of(r);
    // Tested ahead of the decoders, which would end in an internal error on an unknown selector,
    // whereas here the caller gets a fault.
    if (!rbc_is_known_x1_clock_source_sel(r->x1_sel))
        return rbc_cgb_fault(fault, "unrecognized CDB_VELTORV_CGB_X1_CLOCK_SOURCE_SEL_ENUM",
                             rbc_clknetwk_source(family));
    // These sources have no place in the bank tables. Leaving here gives a plain false instead of
    // the "unsupported X1 selector setting" fault of the lookup.
    if (r->x1_sel == k_rbc_x1_none || rbc_is_x6_xn_x1_clock_source_sel(r->x1_sel, family)) return false;
    RBC_X1_SOURCE_LIST list;
    rbc_decode_x1_clock_source_sel(r->x1_sel, &list, family);
    const int32_t mode = rbc_select_valid_value(rbc_byte_is_set(r->valid[2]), rbc_byte_is_set(r->valid[3]),
                                                r->mode_a, r->mode_b);
    // Mode 10 needs two sources; any other mode, also -1 when neither mode is valid, takes the
    // primary alone. Selector 13 (ids 0 and 4) gives two frequencies in mode 10 and otherwise only
    // that of id 0, while selector 3 fails in mode 10.
    if (mode == 10 && list.size() != 2) return false;
    const size_t count = mode == 10 ? 2 : 1;
    for (size_t i = 0; i < count; ++i) {
        BIG_TIME f;
        // When the second lookup fails, the first frequency is already in the list, so the list
        // counts only when the answer is true.
        if (!rbc_get_x1_source_frequency(r, list[i], &f, fault)) return false;
        out->push_back(f);
    }
    return true;
}

bool valid_frequency(bool valid, const BIG_TIME& f) {
    const int32_t unit = static_cast<int32_t>(f.get_time_unit());
    const bool rate_or_frequency = (unit >= 7 && unit <= 10) || (unit >= 12 && unit <= 14);
    // The bound of half the 64-bit range leaves room to double the value without overflow.
    return rbc_is_positive_value(valid, f) && rate_or_frequency && f.get_time_value() <= INT64_MAX / 2 &&
           rbc_check_time_value(&f);
}

}  // namespace

bool rbc_get_x1_source_frequency(const RBC_CGB_X1_CLOCK_RECORD* r, int32_t id, BIG_TIME* out,
                                 RBC_CGB_FAULT* fault) {
    const int k = (id >= 6 && id <= 10) ? -1 : position_of(k_veltorv_bank_ids, id);
    if (k < 0) return rbc_cgb_fault(fault, "unsupported X1 selector setting", k_veltorv_param_source);
    // Bank 1, else bank 3, else bank 2.
    for (int bank : {0, 2, 1}) {
        // The banks lie one after another, eight entries each. Id 12 is at k = 3, so it is looked
        // for at 3, then 19, then 11, with the valid bytes 7, 23 and 15; the first valid one wins.
        const int at = bank * 8 + k;
        if (rbc_byte_is_set(r->valid[4 + at])) {
            *out = r->frequencies[at];
            return true;
        }
    }
    return false;
}

bool rbc_get_x1_source_frequency(const RBC_QM_CGB_X1_CLOCK_RECORD* r, int32_t id, BIG_TIME* out,
                                 RBC_CGB_FAULT* fault) {
    // clklct and clklcb are no inputs of Simbra V: they have no frequency.
    if (id == 11 || id == 12) return false;
    const int k = position_of(k_simbrav_bank_ids, id);
    if (k < 0) return rbc_cgb_fault(fault, "unsupported X1 selector setting", k_simbrav_param_source);
    // There is a single bank and so no fallback: id 5 reads valid[7] and frequencies[3] or has no
    // frequency.
    if (!rbc_byte_is_set(r->valid[4 + k])) return false;
    *out = r->frequencies[k];
    return true;
}

bool rbc_get_x1_clock_frequencies(const RBC_CGB_X1_CLOCK_RECORD* r, RBC_LEGAL_VALUES<BIG_TIME>* out,
                                  RBC_CGB_FAULT* fault) {
    return clock_frequencies(r, out, fault);
}

bool rbc_get_x1_clock_frequencies(const RBC_QM_CGB_X1_CLOCK_RECORD* r, RBC_LEGAL_VALUES<BIG_TIME>* out,
                                  RBC_CGB_FAULT* fault) {
    return clock_frequencies(r, out, fault);
}

// Writes *out only on success. The zero divider is refused before the division, and a conversion
// that leaves the rate unset answers false.
bool rbc_cgb_data_rate(const BIG_TIME& frequency, int32_t divider, BIG_TIME* out) {
    if (divider == 0 || !valid_frequency(true, frequency)) return false;
    BIG_TIME rate;
    rbc_convert_frequency_data_rate(&frequency, BIG_TIME::MEGABPS, &rate);
    if (!rate.is_set()) return false;
    *out = rate / divider;
    return true;
}

bool rbc_cgb_x1_dividers(const BIG_TIME& frequency, const BIG_TIME& data_rate, RBC_LEGAL_VALUES<int32_t>* out) {
    // Guards the next step: a zero rate cannot divide, and a value beyond half the range would
    // overflow when doubled.
    if (data_rate.get_time_value() == 0 || frequency.get_time_value() > INT64_MAX / 2 ||
        frequency.get_time_value() < INT64_MIN / 2)
        return false;
    // A quotient of 4 offers only divider 4. One that is no divider, such as 0 or 3, is not a
    // failure: all four dividers are offered.
    const int64_t q = (frequency * 2) / data_rate;
    if (q == 1 || q == 2 || q == 4 || q == 8) {
        out->push_back(static_cast<int32_t>(q));
    } else {
        for (int32_t d : {1, 2, 4, 8}) out->push_back(d);
    }
    return true;
}

bool rbc_get_cgb_mode_width(bool pcs8g_data_valid, bool pcs10g_data_valid, int32_t mode, int32_t code_8g,
                            int32_t code_10g, RBC_LEGAL_VALUES<int32_t>* out, const char* source,
                            RBC_CGB_FAULT* fault) {
    // Equal flags mean both or neither, and the fault text is the condition that has to hold. The
    // test precedes the one for mode 10, so the fault is raised in that mode too.
    if (pcs8g_data_valid == pcs10g_data_valid)
        return rbc_cgb_fault(fault,
                             "(pcs8g_data_valid && !pcs10g_data_valid) || (!pcs8g_data_valid && pcs10g_data_valid)",
                             source);
    if (mode == 10) return false;
    if (pcs8g_data_valid) {
        static constexpr int32_t k_widths_8g[4] = {8, 10, 16, 20};
        if (code_8g < 0 || code_8g > 3) return rbc_cgb_fault(fault, "unsupported PCS8G TX PMA DW", source);
        out->push_back(k_widths_8g[code_8g]);
        return true;
    }
    // The codes are not consecutive: 2 and 3 are faults.
    switch (code_10g) {
        case 0: out->push_back(32); return true;
        case 1: out->push_back(40); return true;
        case 4: out->push_back(64); return true;
        default: return rbc_cgb_fault(fault, "unsupported PCS10G ODWIDTH", source);
    }
}

int32_t rbc_cgb_serialiser_input(int32_t output_port) {
    switch (output_port) {
        case 7737: return 3074;  // hfclkp
        case 4191: return 3075;  // cpulse
        case 7741: return 3076;  // lfclkp
        case 7744: return 786;   // pclk
        default: return -1;
    }
}

namespace {

constexpr int32_t k_flow_migration = 4;
constexpr const char* k_migration = "HSSI_MIGRATION flow is not supported";

// These are the atom types that the X1 driver tables pair with port type 7738.
int32_t cgb_atom(RBC_CGB_FAMILY family) { return family == RBC_CGB_FAMILY::VELTORV ? 702 : 524; }

}  // namespace

// Selector 10 answers false before either fault is considered, even in the migration flow. Flow 3
// lists the one driver of the port, the other flows all five candidates.
bool rbc_get_cgb_x1_port_legal_sources(RBC_CGB_FAMILY family, int32_t flow, int32_t port_type, int32_t x1_id,
                                       int32_t x1_sel, int32_t mode, RBC_CGB_SOURCES* out, RBC_CGB_FAULT* fault) {
    if (x1_sel == k_rbc_x1_none) return false;
    // Both faults are found before anything is appended.
    if (!rbc_is_known_x1_clock_source_sel(x1_sel))
        return rbc_cgb_fault(fault, "unrecognized CDB_VELTORV_CGB_X1_CLOCK_SOURCE_SEL_ENUM",
                             rbc_clknetwk_source(family));
    if (flow == k_flow_migration) return rbc_cgb_fault(fault, k_migration, rbc_cgb_port_check_source(family));
    if (flow == 3) {
        ATOM_PORT_SRC driver;
        // A port type that is no X1 input of the family ends in an internal error here, not in a
        // fault, so flow 3 needs a port type that was checked before.
        rbc_get_x1_port_driver(port_type, &driver, family);
        out->push_back(driver);
    } else {
        const ATOM_PORT_SRC* drivers = rbc_possible_x1_drivers(family);
        out->insert(out->end(), drivers, drivers + k_rbc_cgb_possible_driver_count);
    }
    RBC_X1_SOURCE_LIST list;
    rbc_decode_x1_clock_source_sel(x1_sel, &list, family);
    // An input that the selector uses keeps only its real drivers; an unused one may also have the
    // two fixed records. For selector 21 (ids 3 and 4), the input of id 4 counts as used only in
    // mode 10.
    if (list[0] == x1_id || (mode == 10 && list.size() > 1 && list[1] == x1_id)) return true;
    out->push_back(k_rbc_cgb_s3);
    out->push_back(k_rbc_cgb_s1);
    return true;
}

bool rbc_get_cgb_bonded_port_legal_sources(RBC_CGB_FAMILY family, int32_t port_type, int32_t line_group,
                                           int32_t xn_sel, RBC_CGB_SOURCES* out, RBC_CGB_FAULT* fault) {
    int32_t output = 0;
    if (family == RBC_CGB_FAMILY::VELTORV) {
        const auto it = bonded_cgb_input_to_output_map.find(port_type);
        if (it == bonded_cgb_input_to_output_map.end())
            return rbc_cgb_fault(fault, "it != bonded_cgb_input_to_output_map.end()",
                                 rbc_cgb_port_check_source(family));
        output = it->second;
    } else {
        const auto it = qm_bonded_cgb_input_to_output_map.find(port_type);
        if (it == qm_bonded_cgb_input_to_output_map.end())
            return rbc_cgb_fault(fault, "it != qm_bonded_cgb_input_to_output_map.end()",
                                 rbc_cgb_port_check_source(family));
        output = it->second;
    }
    out->push_back(rbc_cgb_record<ATOM_PORT_SRC>(2, cgb_atom(family), output));
    // The fixed records are legal in addition only when the selector points to another line group
    // than this port's.
    if (xn_sel != line_group) {
        out->push_back(k_rbc_cgb_s3);
        out->push_back(k_rbc_cgb_s1);
    }
    return true;
}

// Walks the bonded pairs from output to input, the reverse of the lookup above; an output without
// a pair appends nothing.
void rbc_cgb_append_bonded_inputs(RBC_CGB_FAMILY family, int32_t output_port, RBC_CGB_DESTINATIONS* out) {
    const RBC_CGB_BONDED_PAIR* pairs =
        family == RBC_CGB_FAMILY::VELTORV ? k_rbc_veltorv_cgb_bonded_pairs : k_rbc_simbrav_cgb_bonded_pairs;
    for (size_t k = 0; k < k_rbc_cgb_bonded_pair_count; ++k)
        if (pairs[k].output == output_port)
            out->push_back(rbc_cgb_record<ATOM_PORT_DEST>(2, cgb_atom(family), pairs[k].input));
}

bool rbc_get_cgb_out_legal_destinations(RBC_CGB_FAMILY family, int32_t output_port, int32_t xn_sel, bool reaches,
                                        RBC_CGB_DESTINATIONS* out, RBC_CGB_FAULT* fault) {
    if (xn_sel > 6)
        return rbc_cgb_fault(fault, "unsupported XN_CLOCK_SOURCE_SEL enum", rbc_cgb_port_check_source(family));
    const int32_t serialiser_input = rbc_cgb_serialiser_input(output_port);
    if (serialiser_input < 0) return rbc_cgb_fault(fault, "invalid DB_OPORT", rbc_cgb_port_check_source(family));
    const int32_t serialiser = family == RBC_CGB_FAMILY::VELTORV ? 703 : 525;
    // Simbra V drives its serialiser also when the selector is 4.
    if (reaches || (family == RBC_CGB_FAMILY::SIMBRAV && xn_sel == 4))
        out->push_back(rbc_cgb_record<ATOM_PORT_DEST>(2, serialiser, serialiser_input));
    // Appended in each successful case, so it is the only destination when the serialiser is not
    // listed.
    out->push_back(k_rbc_cgb_d3);
    return true;
}
