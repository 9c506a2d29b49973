// The family dispatch over the three protocol-based PLL tables, the query
// engine, and the building of the rows from their texts.
#include "rbc_protocol_based_pll.h"

#include <new>

#include "diagpost.h"

namespace {

// Routes a family code to one of three generated PLL tables and answers row, size and query-field
// lookups through that one mapping. A search checks the query's marked fields against the family's
// flags, turns them into a list of tests and appends a copy of each row that passes. The tables
// object builds the rows from their texts on construction and destroys them in reverse order, so
// searches must run while it is alive. Two process-wide observer pointers, null by default, are
// called during searches and teardown.
enum TABLE_KIND { TABLE_NONE, TABLE_QVR, TABLE_VELTORV, TABLE_SIMBRAV };

TABLE_KIND table_of(RBC_FAMILY_CODE family) {
    switch (family) {
        case 7: case 32: case 42: case 50: return TABLE_QVR;
        case 9: case 48: return TABLE_VELTORV;
        case 8: case 17: return TABLE_SIMBRAV;
        default: return TABLE_NONE;
    }
}

// Each observer is a single pointer: setting one replaces the one before, and null switches the
// call off.
RBC_PROTOCOL_BASED_PLL_TABLES::DESTROY_OBSERVER s_destroy_observer = nullptr;
RBC_PROTOCOL_BASED_PLL_QUERY::FIND_OBSERVER s_find_observer = nullptr;

// The query-field flags of the family's table, null without one.
const bool* query_fields_of(RBC_FAMILY_CODE family) {
    switch (table_of(family)) {
        case TABLE_QVR: return rbc_qvr_protocol_based_pll_config_table_query_fields;
        case TABLE_VELTORV: return rbc_veltorv_protocol_based_pll_config_table_query_fields;
        case TABLE_SIMBRAV: return rbc_simbrav_protocol_based_pll_config_table_query_fields;
        // Null means that there is no table, which differs from a table that refuses a field;
        // has_legal_query_fields turns it into true.
        default: return nullptr;
    }
}

}  // namespace

extern "C" VX_EXPORT const RBC_PROTOCOL_BASED_PLL_PARAMS* rbc_get_protocol_based_pll_params(RBC_FAMILY_CODE family,
                                                                                            int index) {
    switch (table_of(family)) {
        case TABLE_QVR: return rbc_qvr_get_protocol_based_pll_params(index);
        case TABLE_VELTORV: return rbc_veltorv_get_protocol_based_pll_params(index);
        case TABLE_SIMBRAV: return rbc_simbrav_get_protocol_based_pll_params(index);
        // find_matching_params does not get this null: the size is 0 for the same families, and it
        // returns before it asks for a row.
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
        // No field is refused without a table; it is the size of 0 that makes a search come back
        // empty.
        default: return true;
    }
}

// ---- the query ---------------------------------------------------------------

bool RBC_PROTOCOL_BASED_PLL_QUERY::has_legal_query_fields(RBC_FAMILY_CODE family) const {
    // The family's flags, read as its check function answers them.
    const bool* flags = query_fields_of(family);
    if (!flags) return true;
    // Each step clears the lowest set bit. Fields 0, 1 and 4 give bits 10011 in binary, so the
    // loop looks at flags 0, 1 and 4. The loop condition also keeps zero away from __builtin_ctz,
    // which is undefined for it.
    for (uint32_t bits = m_bits; bits; bits &= bits - 1)
        if (!flags[__builtin_ctz(bits)]) return false;
    return true;
}

bool RBC_PROTOCOL_BASED_PLL_QUERY::matches(const RBC_PROTOCOL_BASED_PLL_PARAMS& row) const {
    bool result = true;
    // Only the set fields are tested; of a time pair the minimum's bit is
    // compared with the row's range, bits 3, 5, 7 and 9 compare nothing.
    for (uint32_t bits = m_bits & ~((1u << 3) | (1u << 5) | (1u << 7) | (1u << 9)); bits; bits &= bits - 1) {
        // After the mask, f can only be 0, 1, 2, 4, 6, 8 or 10 to 14, so the last branch gets the
        // minimum fields alone and f + 1 names the row's maximum. Field 4, for example, is held
        // against the row's fields 4 and 5.
        const int f = __builtin_ctz(bits);
        if (f == 0)
            result &= m_values.protocol == row.protocol;
        else if (f == 1)
            result &= m_values.pll_type_class == row.pll_type_class;
        else if (f >= 10)
            result &= m_values.value(f) == row.value(f);
        else
            result &= !(m_values.time(f) < row.time(f)) && !(m_values.time(f) > row.time(f + 1));
    }
    return result;
}

void RBC_PROTOCOL_BASED_PLL_QUERY::find_matching_params(RBC_FAMILY_CODE family,
                                                        RBC_PROTOCOL_BASED_PLL_ROWS* out) const {
    // Called before any check, so the observer also sees queries that are refused and families
    // without a table.
    if (s_find_observer) s_find_observer(*this, family);
    // A refused query leaves the output as it was, which the caller can't tell from a search
    // without matches.
    if (!has_legal_query_fields(family)) return;
    const int32_t count = rbc_get_protocol_based_pll_params_table_size(family);
    if (count < 1) return;
    // The rows lie one after the other from the first that the accessor
    // gives. The set fields become a short list of tests made once.
    const RBC_PROTOCOL_BASED_PLL_PARAMS* rows = rbc_get_protocol_based_pll_params(family, 0);
    // The time pointers lead into this query's own values, so the list is good only during the
    // call. At most 11 of the 15 slots are used, since four fields are masked out.
    struct TEST {
        int32_t field;
        int32_t value;     // an integer field's
        const BIG_TIME* time;  // a time field's (the minimum of its pair)
    } tests[RBC_PROTOCOL_BASED_PLL_FIELD_COUNT];
    int n = 0;
    for (uint32_t bits = m_bits & ~((1u << 3) | (1u << 5) | (1u << 7) | (1u << 9)); bits; bits &= bits - 1) {
        const int f = __builtin_ctz(bits);
        if (f >= 2 && f <= 8 && !m_values.time(f).is_set()) continue;  // an unset time is within every range
        // The 0 stored for a time field is never compared, because a non-null time pointer selects
        // the range test.
        tests[n++] = {f, f == 0 ? m_values.protocol : f == 1 ? m_values.pll_type_class : f >= 10 ? m_values.value(f) : 0,
                      f >= 2 && f <= 8 ? &m_values.time(f) : nullptr};
    }
    for (int32_t i = 0; i < count; ++i) {
        const RBC_PROTOCOL_BASED_PLL_PARAMS& row = rows[i];
        bool ok = true;
        // Stops at the first failed test. With no tests at all ok stays true, so a query without
        // marked fields returns the whole table.
        for (int k = 0; k < n && ok; ++k) {
            const TEST& t = tests[k];
            if (t.time)
                ok = !(*t.time < row.time(t.field)) && !(*t.time > row.time(t.field + 1));
            else
                ok = t.value == (t.field == 0 ? row.protocol : t.field == 1 ? row.pll_type_class : row.value(t.field));
        }
        if (ok) out->push_back(row);
    }
}

void RBC_PROTOCOL_BASED_PLL_QUERY::set_find_observer(FIND_OBSERVER observer) { s_find_observer = observer; }

// ---- building the tables -----------------------------------------------------

int32_t rbc_build_protocol_based_pll_rows(const RBC_PROTOCOL_BASED_PLL_ROW_TEXTS* texts, int32_t count,
                                          RBC_PROTOCOL_BASED_PLL_PARAMS* rows, int32_t built) {
    // Marks where this call began, so that a rollback spares earlier rows: starting at 3, a throw
    // at index 5 destroys rows 4 and 3 and leaves 0 to 2.
    const int32_t first = built;
    try {
        // When built already equals count nothing is constructed, and the same number is returned.
        for (; built < count; ++built) {
            const RBC_PROTOCOL_BASED_PLL_ROW_TEXTS& t = texts[built];
            // The storage is raw, so the row must be constructed in place before its members can
            // be assigned.
            RBC_PROTOCOL_BASED_PLL_PARAMS* row = new (&rows[built]) RBC_PROTOCOL_BASED_PLL_PARAMS();
            row->protocol = t.protocol;
            row->pll_type_class = t.pll_type_class;
            // Here f counts array slots: times 0 to 7 are query fields 2 to 9, and values 0 to 4
            // are fields 10 to 14.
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
    // The 0 is the number of rows still alive, so a caller can store it as its new count.
    return 0;
}

RBC_PROTOCOL_BASED_PLL_TABLES::RBC_PROTOCOL_BASED_PLL_TABLES() {
    // Outside the try block, because no earlier table needs undoing if this build throws.
    rbc_qvr_protocol_based_pll_config_table_build();
    try {
        rbc_veltorv_protocol_based_pll_config_table_build();
        try {
            rbc_simbrav_protocol_based_pll_config_table_build();
        } catch (...) {
            // The destructor does not run for an object whose constructor threw, so finished
            // tables are undone by hand. The rethrow lands in the outer handler, which then
            // destroys the QVR table too.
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
    // Reported after the rows are gone, so the observer must not read the table it is told about.
    if (s_destroy_observer) s_destroy_observer("simbrav");
    rbc_veltorv_protocol_based_pll_config_table_destroy();
    if (s_destroy_observer) s_destroy_observer("veltorv");
    rbc_qvr_protocol_based_pll_config_table_destroy();
    if (s_destroy_observer) s_destroy_observer("qvr");
}

void RBC_PROTOCOL_BASED_PLL_TABLES::set_destroy_observer(DESTROY_OBSERVER observer) { s_destroy_observer = observer; }
