// The row loop of the protocol counter lookups of the transceiver PLLs: the
// query of the clocks, type, protocol and the given counters, then each
// matching row's answer field when the family's two checks accept the row.
#pragma once

#include <cstdint>

#include "rbc_getter_types.h"
#include "rbc_protocol_based_pll.h"
#include "rulecasts.h"
#include "widetime.h"

// Which lookup: the fields it sets and the field it answers.
enum RBC_PROTOCOL_LOOKUP { RBC_LOOKUP_N, RBC_LOOKUP_PFD_L, RBC_LOOKUP_M, RBC_LOOKUP_PD_L };

using RBC_CHECK_N_FN = bool (*)(const BIG_TIME*, const BIG_TIME*, int32_t, int32_t, bool*);
using RBC_CHECK_VCO_FN = bool (*)(const BIG_TIME*, const BIG_TIME*, int32_t, int32_t, int32_t, int32_t, int32_t, bool,
                                  bool, bool*);

// Appends the answers while `ok` holds; answers `ok`.
inline bool rbc_protocol_counter_rows(RBC_PROTOCOL_LOOKUP kind, const BIG_TIME* reference_clock,
                                      const BIG_TIME* output_clock, int32_t type, int32_t protocol, int32_t n,
                                      int32_t m, int32_t pfd_l, bool auxiliary, RBC_CHECK_N_FN check_n,
                                      RBC_CHECK_VCO_FN check_vco, bool ok, RBC_LEGAL_VALUES<int32_t>* out) {
    RBC_PROTOCOL_BASED_PLL_QUERY query;
    const BIG_TIME zero(0);
    if (*output_clock > zero) query.set_query_field(4, *output_clock);
    if (*reference_clock > zero) query.set_query_field(2, *reference_clock);
    if (type != -1) query.set_query_field(1, type);
    query.set_query_field(0, protocol);
    if (kind != RBC_LOOKUP_N) query.set_query_field(10, n);
    if (kind == RBC_LOOKUP_M || kind == RBC_LOOKUP_PD_L) query.set_query_field(12, pfd_l);
    if (kind == RBC_LOOKUP_PD_L) query.set_query_field(11, m);
    RBC_PROTOCOL_BASED_PLL_ROWS rows;
    query.find_matching_params(RBC_DEVICE_UTILITY::get_family_enum(), &rows);
    for (const RBC_PROTOCOL_BASED_PLL_PARAMS& row : rows) {
        if (!ok) break;
        const int32_t rn = kind == RBC_LOOKUP_N ? row.value(10) : n;
        const int32_t rm = kind == RBC_LOOKUP_PD_L ? m : row.value(11);
        const int32_t rpfd = kind == RBC_LOOKUP_M || kind == RBC_LOOKUP_PD_L ? pfd_l : row.value(12);
        const bool aux = kind == RBC_LOOKUP_M || kind == RBC_LOOKUP_PD_L ? auxiliary : false;
        bool legal = check_n(reference_clock, output_clock, type, rn, &ok);
        if (ok && legal)
            legal = check_vco(reference_clock, output_clock, type, rn, rm, rpfd, row.value(13), false, aux, &ok);
        if (ok && legal) {
            const int field = kind == RBC_LOOKUP_N ? 10 : kind == RBC_LOOKUP_PFD_L ? 12 : kind == RBC_LOOKUP_M ? 11 : 13;
            out->push_back(row.value(field));
        }
    }
    return ok;
}
