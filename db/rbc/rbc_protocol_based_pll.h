// The protocol-based PLL tables: known transceiver PLL configurations per
// protocol, one table per family group (QVR, Veltor V, Simbra V), and the
// query with which the transceiver rules find the rows that fit the values
// they know. The rows are generated from h/data/rbc/rbc_data_protocol_based_pll.tsv
// and built from their texts when the library loads.
#pragma once

#include <cstdint>
#include <vector>

#include "heapsvc.h"
#include "vtl_bool_vector_sys.h"
#include "vx_export.h"
#include "widetime.h"

// The device family code the dispatch reads (7, 32, 42, 50 QVR; 9, 48
// Veltor V; 8, 17 Simbra V; any other has no table).
using RBC_FAMILY_CODE = int32_t;

// Fields of a row, numbered as the query numbers them.
constexpr int RBC_PROTOCOL_BASED_PLL_FIELD_COUNT = 15;
// Query-field flags per table: one per field and a sixteenth (field 15,
// never allowed).
constexpr int RBC_PROTOCOL_BASED_PLL_QUERY_FLAG_COUNT = 16;

// One row of a table, also the value holder of a query: 0 protocol code,
// 1 PLL type class (second code), 2-9 four [minimum, maximum] time pairs
// (2-3 reference clock MHz, 4-5 output clock MHz, 6-7 base data rate Mbps,
// 8-9 data rate Mbps), 10-14 the integer settings (N, M, two dividers,
// pre-divide). The integers of a default row are not set: a query reads
// only the fields its mask names.
struct RBC_PROTOCOL_BASED_PLL_PARAMS {
    int32_t protocol;
    int32_t pll_type_class;
    BIG_TIME times[8];  // fields 2 to 9
    int32_t values[5];  // fields 10 to 14

    RBC_PROTOCOL_BASED_PLL_PARAMS() {}
    RBC_PROTOCOL_BASED_PLL_PARAMS(const RBC_PROTOCOL_BASED_PLL_PARAMS&) = default;
    RBC_PROTOCOL_BASED_PLL_PARAMS& operator=(const RBC_PROTOCOL_BASED_PLL_PARAMS&) = default;
    ~RBC_PROTOCOL_BASED_PLL_PARAMS() = default;

    // Field f (2 to 9) of the time pairs, and field f (10 to 14) of the integers.
    const BIG_TIME& time(int f) const { return times[f - 2]; }
    int32_t value(int f) const { return values[f - 10]; }
};
static_assert(sizeof(RBC_PROTOCOL_BASED_PLL_PARAMS) == 160, "a row is 160 bytes");
static_assert(offsetof(RBC_PROTOCOL_BASED_PLL_PARAMS, times) == 8 &&
                  offsetof(RBC_PROTOCOL_BASED_PLL_PARAMS, values) == 136,
              "fields in number order");

using RBC_PROTOCOL_BASED_PLL_ROWS =
    std::vector<RBC_PROTOCOL_BASED_PLL_PARAMS, MEM_STL_ALLOCATOR<RBC_PROTOCOL_BASED_PLL_PARAMS>>;

// A query: the wanted values in a row, and a 15-bit mask of the fields that
// take part. Built on the caller's stack for one lookup.
class RBC_PROTOCOL_BASED_PLL_QUERY {
public:
    RBC_PROTOCOL_BASED_PLL_QUERY() : m_mask(RBC_PROTOCOL_BASED_PLL_FIELD_COUNT) {}

    // Four overloads by field kind. A field of the overload's kind is stored
    // and marked; a field of another kind is unmarked (also when an earlier
    // call had marked it) and nothing is stored. A number outside 0 to 14
    // changes nothing.
    void set_query_field(int field, int32_t value) { set_int(field, value); }
    void set_query_field(int field, const BIG_TIME& value) {
        if (field < 0 || field >= RBC_PROTOCOL_BASED_PLL_FIELD_COUNT) return;
        if (field < 2 || field > 9) {
            unmark(field);
            return;
        }
        m_values.times[field - 2] = value;
        mark(field);
    }
    // Fields 0 and 1 have their own names.
    void set_query_protocol_field(int32_t protocol) { set_int(0, protocol); }
    void set_query_pll_type_class_field(int32_t type_class) { set_int(1, type_class); }

    bool is_query_field_set(int field) const {
        return field >= 0 && field < RBC_PROTOCOL_BASED_PLL_FIELD_COUNT && m_mask.test(static_cast<uint32_t>(field));
    }
    const VTL_BOOL_VECTOR& get_field_mask() const { return m_mask; }
    const RBC_PROTOCOL_BASED_PLL_PARAMS& get_values() const { return m_values; }

    // True when the family's table allows every marked field (a family
    // without a table allows all); stops at the first refused field.
    bool has_legal_query_fields(RBC_FAMILY_CODE family) const;
    // True when the row agrees with every marked field: integers equal, a
    // time of field 2, 4, 6 or 8 within the row's pair, ends included.
    bool matches(const RBC_PROTOCOL_BASED_PLL_PARAMS& row) const;
    // Appends copies of the family's matching rows in table order; nothing
    // when a marked field is refused or the family has no table.
    void find_matching_params(RBC_FAMILY_CODE family, RBC_PROTOCOL_BASED_PLL_ROWS* out) const;

    // Called with each query and family that find_matching_params is asked
    // for; null for none. Benchmarks record the queries a computation makes.
    using FIND_OBSERVER = void (*)(const RBC_PROTOCOL_BASED_PLL_QUERY& query, RBC_FAMILY_CODE family);
    static void set_find_observer(FIND_OBSERVER observer);

private:
    // Inline: the rules build a query for every lookup they make.
    void set_int(int field, int32_t value) {
        if (field < 0 || field >= RBC_PROTOCOL_BASED_PLL_FIELD_COUNT) return;
        if (field == 0) {
            m_values.protocol = value;
        } else if (field == 1) {
            m_values.pll_type_class = value;
        } else if (field >= 10) {
            m_values.values[field - 10] = value;
        } else {
            unmark(field);
            return;
        }
        mark(field);
    }
    void mark(int field) {
        m_mask.set(static_cast<uint32_t>(field));
        m_bits |= 1u << field;
    }
    void unmark(int field) {
        m_mask.clear(static_cast<uint32_t>(field));
        m_bits &= ~(1u << field);
    }

    RBC_PROTOCOL_BASED_PLL_PARAMS m_values;
    VTL_BOOL_VECTOR m_mask;
    uint32_t m_bits = 0;  // the mask's bits in one word, for the scans
};

// The exported accessors (C linkage, by name).
extern "C" {
VX_EXPORT const RBC_PROTOCOL_BASED_PLL_PARAMS* rbc_qvr_get_protocol_based_pll_params(int index);
VX_EXPORT int32_t rbc_qvr_get_protocol_based_pll_params_table_size();
VX_EXPORT bool rbc_qvr_check_protocol_based_pll_params_query_field(int field);
VX_EXPORT const RBC_PROTOCOL_BASED_PLL_PARAMS* rbc_veltorv_get_protocol_based_pll_params(int index);
VX_EXPORT int32_t rbc_veltorv_get_protocol_based_pll_params_table_size();
VX_EXPORT bool rbc_veltorv_check_protocol_based_pll_params_query_field(int field);
VX_EXPORT const RBC_PROTOCOL_BASED_PLL_PARAMS* rbc_simbrav_get_protocol_based_pll_params(int index);
VX_EXPORT int32_t rbc_simbrav_get_protocol_based_pll_params_table_size();
VX_EXPORT bool rbc_simbrav_check_protocol_based_pll_params_query_field(int field);
// By family: null, 0 and true for a family without a table; the index goes
// on to the table's accessor unchecked.
VX_EXPORT const RBC_PROTOCOL_BASED_PLL_PARAMS* rbc_get_protocol_based_pll_params(RBC_FAMILY_CODE family, int index);
VX_EXPORT int32_t rbc_get_protocol_based_pll_params_table_size(RBC_FAMILY_CODE family);
VX_EXPORT bool rbc_check_protocol_based_pll_params_query_field(RBC_FAMILY_CODE family, int field);
}

// The generated tables (internal).
extern const int32_t rbc_qvr_protocol_based_pll_config_table_size;
extern const int32_t rbc_veltorv_protocol_based_pll_config_table_size;
extern const int32_t rbc_simbrav_protocol_based_pll_config_table_size;
extern const bool rbc_qvr_protocol_based_pll_config_table_query_fields[RBC_PROTOCOL_BASED_PLL_QUERY_FLAG_COUNT];
extern const bool rbc_veltorv_protocol_based_pll_config_table_query_fields[RBC_PROTOCOL_BASED_PLL_QUERY_FLAG_COUNT];
extern const bool rbc_simbrav_protocol_based_pll_config_table_query_fields[RBC_PROTOCOL_BASED_PLL_QUERY_FLAG_COUNT];
extern RBC_PROTOCOL_BASED_PLL_PARAMS* const rbc_qvr_protocol_based_pll_config_table;
extern RBC_PROTOCOL_BASED_PLL_PARAMS* const rbc_veltorv_protocol_based_pll_config_table;
extern RBC_PROTOCOL_BASED_PLL_PARAMS* const rbc_simbrav_protocol_based_pll_config_table;

// Building and destroying a table: rows in index order, each from its
// texts; destroyed from the last row to the first. The rows alive.
void rbc_qvr_protocol_based_pll_config_table_build();
void rbc_qvr_protocol_based_pll_config_table_destroy();
int32_t rbc_qvr_protocol_based_pll_config_table_live_rows();
void rbc_veltorv_protocol_based_pll_config_table_build();
void rbc_veltorv_protocol_based_pll_config_table_destroy();
int32_t rbc_veltorv_protocol_based_pll_config_table_live_rows();
void rbc_simbrav_protocol_based_pll_config_table_build();
void rbc_simbrav_protocol_based_pll_config_table_destroy();
int32_t rbc_simbrav_protocol_based_pll_config_table_live_rows();

// The three tables from load to unload: built QVR, Veltor V, Simbra V,
// destroyed in the reverse order. One object, in the start-up unit.
class RBC_PROTOCOL_BASED_PLL_TABLES {
public:
    RBC_PROTOCOL_BASED_PLL_TABLES();
    ~RBC_PROTOCOL_BASED_PLL_TABLES();
    RBC_PROTOCOL_BASED_PLL_TABLES(const RBC_PROTOCOL_BASED_PLL_TABLES&) = delete;
    RBC_PROTOCOL_BASED_PLL_TABLES& operator=(const RBC_PROTOCOL_BASED_PLL_TABLES&) = delete;

    // Called with the table's name ("simbrav", "veltorv", "qvr") after each
    // table is destroyed; null for none. Tests watch the unload order.
    using DESTROY_OBSERVER = void (*)(const char* table);
    static void set_destroy_observer(DESTROY_OBSERVER observer);
};

// What the generator writes per row: the two codes, the eight time texts
// and the five integers.
struct RBC_PROTOCOL_BASED_PLL_ROW_TEXTS {
    int32_t protocol;
    int32_t pll_type_class;
    const char* times[8];
    int32_t values[5];
};
// Builds rows `built` to `count` - 1 into `rows` (raw storage); answers the
// rows built. A throw destroys every row built here and passes on.
int32_t rbc_build_protocol_based_pll_rows(const RBC_PROTOCOL_BASED_PLL_ROW_TEXTS* texts, int32_t count,
                                          RBC_PROTOCOL_BASED_PLL_PARAMS* rows, int32_t built);
// Destroys the `built` rows from the last; answers 0.
int32_t rbc_destroy_protocol_based_pll_rows(RBC_PROTOCOL_BASED_PLL_PARAMS* rows, int32_t built);
