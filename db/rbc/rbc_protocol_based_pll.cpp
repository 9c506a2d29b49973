// The family dispatch over the three protocol-based PLL tables, the query
// engine, and the building of the rows from their texts.
#include "rbc_protocol_based_pll.h"

#include <new>

#include "diagpost.h"

namespace {

enum TABLE_KIND { TABLE_NONE, TABLE_QVR, TABLE_VELTORV, TABLE_SIMBRAV };

TABLE_KIND table_of(RBC_FAMILY_CODE family) {
    switch (family) {
        case 7: case 32: case 42: case 50: return TABLE_QVR;
        case 9: case 48: return TABLE_VELTORV;
        case 8: case 17: return TABLE_SIMBRAV;
        default: return TABLE_NONE;
    }
}

RBC_PROTOCOL_BASED_PLL_TABLES::DESTROY_OBSERVER s_destroy_observer = nullptr;

}  // namespace

extern "C" VX_EXPORT const RBC_PROTOCOL_BASED_PLL_PARAMS* rbc_get_protocol_based_pll_params(RBC_FAMILY_CODE family,
                                                                                            int index) {
    switch (table_of(family)) {
        case TABLE_QVR: return rbc_qvr_get_protocol_based_pll_params(index);
        case TABLE_VELTORV: return rbc_veltorv_get_protocol_based_pll_params(index);
        case TABLE_SIMBRAV: return rbc_simbrav_get_protocol_based_pll_params(index);
        default: return nullptr;
    }
}

extern "C" VX_EXPORT int32_t rbc_get_protocol_based_pll_params_table_size(RBC_FAMILY_CODE family) {
    switch (table_of(family)) {
        case TABLE_QVR: return rbc_qvr_get_protocol_based_pll_params_table_size();
        case TABLE_VELTORV: return rbc_veltorv_get_protocol_based_pll_params_table_size();
        case TABLE_SIMBRAV: return rbc_simbrav_get_protocol_based_pll_params_table_size();
        default: return 0;
    }
}

extern "C" VX_EXPORT bool rbc_check_protocol_based_pll_params_query_field(RBC_FAMILY_CODE family, int field) {
    switch (table_of(family)) {
        case TABLE_QVR: return rbc_qvr_check_protocol_based_pll_params_query_field(field);
        case TABLE_VELTORV: return rbc_veltorv_check_protocol_based_pll_params_query_field(field);
        case TABLE_SIMBRAV: return rbc_simbrav_check_protocol_based_pll_params_query_field(field);
        default: return true;
    }
}

// ---- the query ---------------------------------------------------------------

void RBC_PROTOCOL_BASED_PLL_QUERY::set_int(int field, int32_t value) {
    if (field < 0 || field >= RBC_PROTOCOL_BASED_PLL_FIELD_COUNT) return;
    if (field == 0) {
        m_values.protocol = value;
    } else if (field == 1) {
        m_values.pll_type_class = value;
    } else if (field >= 10) {
        m_values.values[field - 10] = value;
    } else {
        m_mask.clear(static_cast<uint32_t>(field));
        return;
    }
    m_mask.set(static_cast<uint32_t>(field));
}

void RBC_PROTOCOL_BASED_PLL_QUERY::set_query_field(int field, const BIG_TIME& value) {
    if (field < 0 || field >= RBC_PROTOCOL_BASED_PLL_FIELD_COUNT) return;
    if (field < 2 || field > 9) {
        m_mask.clear(static_cast<uint32_t>(field));
        return;
    }
    m_values.times[field - 2] = value;
    m_mask.set(static_cast<uint32_t>(field));
}

bool RBC_PROTOCOL_BASED_PLL_QUERY::has_legal_query_fields(RBC_FAMILY_CODE family) const {
    const uint32_t mask = m_mask.get_words()[0];
    for (int f = 0; f < RBC_PROTOCOL_BASED_PLL_FIELD_COUNT; ++f)
        if ((mask >> f & 1u) && !rbc_check_protocol_based_pll_params_query_field(family, f)) return false;
    return true;
}

bool RBC_PROTOCOL_BASED_PLL_QUERY::matches(const RBC_PROTOCOL_BASED_PLL_PARAMS& row) const {
    const uint32_t mask = m_mask.get_words()[0];
    bool result = true;
    if ((mask & 1u) && m_values.protocol != row.protocol) result = false;
    if ((mask >> 1 & 1u) && m_values.pll_type_class != row.pll_type_class) result = false;
    // The minimum of each pair is tested; bits 3, 5, 7 and 9 compare nothing.
    for (int f = 2; f <= 8; f += 2)
        if ((mask >> f & 1u) && (m_values.time(f) < row.time(f) || m_values.time(f) > row.time(f + 1)))
            result = false;
    for (int f = 10; f < RBC_PROTOCOL_BASED_PLL_FIELD_COUNT; ++f)
        if ((mask >> f & 1u) && m_values.value(f) != row.value(f)) result = false;
    return result;
}

void RBC_PROTOCOL_BASED_PLL_QUERY::find_matching_params(RBC_FAMILY_CODE family,
                                                        RBC_PROTOCOL_BASED_PLL_ROWS* out) const {
    if (!has_legal_query_fields(family)) return;
    const int32_t count = rbc_get_protocol_based_pll_params_table_size(family);
    for (int32_t i = 0; i < count; ++i) {
        const RBC_PROTOCOL_BASED_PLL_PARAMS* row = rbc_get_protocol_based_pll_params(family, i);
        if (matches(*row)) out->push_back(*row);
    }
}

// ---- building the tables -----------------------------------------------------

int32_t rbc_build_protocol_based_pll_rows(const RBC_PROTOCOL_BASED_PLL_ROW_TEXTS* texts, int32_t count,
                                          RBC_PROTOCOL_BASED_PLL_PARAMS* rows, int32_t built) {
    const int32_t first = built;
    try {
        for (; built < count; ++built) {
            const RBC_PROTOCOL_BASED_PLL_ROW_TEXTS& t = texts[built];
            RBC_PROTOCOL_BASED_PLL_PARAMS* row = new (&rows[built]) RBC_PROTOCOL_BASED_PLL_PARAMS();
            row->protocol = t.protocol;
            row->pll_type_class = t.pll_type_class;
            for (int f = 0; f < 8; ++f) row->times[f] = BIG_TIME(t.times[f], true);
            for (int f = 0; f < 5; ++f) row->values[f] = t.values[f];
        }
    } catch (...) {
        while (built > first) rows[--built].~RBC_PROTOCOL_BASED_PLL_PARAMS();
        throw;
    }
    return built;
}

int32_t rbc_destroy_protocol_based_pll_rows(RBC_PROTOCOL_BASED_PLL_PARAMS* rows, int32_t built) {
    while (built > 0) rows[--built].~RBC_PROTOCOL_BASED_PLL_PARAMS();
    return 0;
}

RBC_PROTOCOL_BASED_PLL_TABLES::RBC_PROTOCOL_BASED_PLL_TABLES() {
    rbc_qvr_protocol_based_pll_config_table_build();
    try {
        rbc_veltorv_protocol_based_pll_config_table_build();
        try {
            rbc_simbrav_protocol_based_pll_config_table_build();
        } catch (...) {
            rbc_veltorv_protocol_based_pll_config_table_destroy();
            throw;
        }
    } catch (...) {
        rbc_qvr_protocol_based_pll_config_table_destroy();
        throw;
    }
}

RBC_PROTOCOL_BASED_PLL_TABLES::~RBC_PROTOCOL_BASED_PLL_TABLES() {
    rbc_simbrav_protocol_based_pll_config_table_destroy();
    if (s_destroy_observer) s_destroy_observer("simbrav");
    rbc_veltorv_protocol_based_pll_config_table_destroy();
    if (s_destroy_observer) s_destroy_observer("veltorv");
    rbc_qvr_protocol_based_pll_config_table_destroy();
    if (s_destroy_observer) s_destroy_observer("qvr");
}

void RBC_PROTOCOL_BASED_PLL_TABLES::set_destroy_observer(DESTROY_OBSERVER observer) { s_destroy_observer = observer; }
