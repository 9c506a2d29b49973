// The delay builder's element table: one row per routing-element type it
// models (preferred neighbours, sampling method, order rank, lengths), and
// the per-type transitive and low-power classifications.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dev_basic_info.h"
#include "dev_device.h"
#include "diagpost.h"
#include "dygr_builder_type_lists.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"

namespace {

// Chooses the routing element types that the delay model covers and gives each one row. Rows come
// from a static list filtered by family and by the types the device has, with periphery records
// and interface types expanded in place. The table takes two calls, one that counts and one that
// fills; the fill asserts that the number still matches, so the device data must not change
// between them. Filling also builds the map from type to row and a zeroed fanout table of matching
// size. Separate steps flag transitive and low-power types.
const DEV_ELEMENT_DESC_BOOL_DATA_ENUM k_low_power_key = static_cast<DEV_ELEMENT_DESC_BOOL_DATA_ENUM>(31);
enum { METHOD_RC = 2 };

bool one_of(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

void DYGR_FITTER_DELAY_INFO_BUILDER::init_transitive_re() {
    note_call("init_transitive_re");
    VX_ASSERT_TEXT(m_is_transitive_re.size() == 0, "m_is_transitive_re.empty()");
    m_is_transitive_re.resize(DEV_ELEMENT_MAX, false);
    // On these base families add_lumped_switch_pairs leaves out periphery pairs that begin or end
    // at WIRE_MUX.
    if (one_of(m_base_family, {6, 51, 50, 42, 48})) m_is_transitive_re.set(DEV_ELEMENT_WIRE_MUX);
}

void DYGR_FITTER_DELAY_INFO_BUILDER::init_low_power_re() {
    note_call("init_low_power_re");
    // Emptying the set first lets the method run again without keeping old flags.
    m_is_low_power_re.resize(0);
    m_is_low_power_re.resize(DEV_ELEMENT_MAX, false);
    const DEV_BASIC_INFO* basic = m_dev_device->get_basic_info();
    for (int t = 1; t <= 1800; ++t) {
        const DEV_ELEMENT_DESC* desc = basic->get_element_by_enum(static_cast<DEV_ELEMENT_ENUM>(t));
        // The description may be absent and the key may not be valid for it, so both are tested
        // before the value is read; such types keep false.
        if (desc && desc->is_valid_bool_enum(k_low_power_key) && desc->get_bool_data(k_low_power_key))
            m_is_low_power_re.set(static_cast<uint32_t>(t));
    }
    // The LAB type alone decides the mode of the whole device; other flagged types affect just
    // their own bits.
    m_has_low_power_mode = m_is_low_power_re.test(DEV_ELEMENT_LAB);
    m_delays->set_has_low_power_mode(m_has_low_power_mode);
    m_has_multiple_operating_conditions = m_delays->has_multiple_operating_conditions();
}

// Visits every element of the type, so the cost grows with their number. A type with no elements
// gives 0.
int DYGR_FITTER_DELAY_INFO_BUILDER::get_max_wire_length(DEV_ELEMENT_ENUM type) const {
    VX_ASSERT_TEXT(m_dygr_die_info != nullptr, "m_dygr_die_info");
    VX_ASSERT_TEXT(m_dygr_die_info->get_route_timing_info() != nullptr, "m_dygr_die_info->get_route_timing_info()");
    VX_ASSERT_TEXT(m_dygr_route_info != nullptr, "m_dygr_route_info");
    const unsigned n = m_dygr_route_info->get_num_element(type);
    int longest = 0;
    for (unsigned k = 0; k < n; ++k) {
        const unsigned gid = m_dygr_route_info->get_global_id(type, k);
        const DYGR_ROUTE_TIMING_NODE* node = m_dygr_route_timing_info->get_timing_node(gid);
        // A missing timing node is an error and not skipped, since leaving the element out could
        // understate the maximum.
        if (!node)
            VX_INTERNAL_ERROR(("routing element " + std::to_string(gid) + " has no timing node").c_str());
        longest = std::max(longest, node->get_length());
    }
    return longest;
}

// Width and height are maximised separately and may come from different blocks: 3 by 10 and 8 by 2
// give (8, 10), or (13, 15) when the family is 48.
std::pair<int, int> DYGR_FITTER_DELAY_INFO_BUILDER::get_max_block_span() const {
    std::pair<int, int> span(0, 0);
    for (const DYGR_BLK_TYPE_INFO& type : m_place_info->get_blk_type_info_list())
        for (const DYGR_BLK_PHYSICAL_IMPLEMENTATION& impl : type.get_physical_implementation_list()) {
            span.first = std::max(span.first, impl.get_width());
            span.second = std::max(span.second, impl.get_height());
        }
    if (static_cast<int>(m_family) == 48) {
        span.first += 5;
        span.second += 5;
    }
    return span;
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::order_element_rows(int a, int b) const {
    const int n = static_cast<int>(m_element_info.size());
    VX_ASSERT_TEXT(a >= 0 && a < n, "a >= 0 && a < static_cast<int>(m_fdi_builder->m_element_info.size())");
    VX_ASSERT_TEXT(b >= 0 && b < n, "b >= 0 && b < static_cast<int>(m_fdi_builder->m_element_info.size())");
    auto key = [this](int i) {
        // Lower ranks sort first and, within a rank, types with more elements. Rank 1 with 500
        // elements gives 16777216 - 500 = 16776716, ahead of 16777196 for 20 elements. Rank 0 with
        // 500 wraps in unsigned arithmetic and becomes -500 as a signed value, so it still leads.
        // This holds while counts stay below 2 to the 24th and ranks are from 0 to 127.
        return static_cast<int32_t>((static_cast<uint32_t>(m_element_info[i].m_order_rank) << 24) -
                                    static_cast<uint32_t>(m_element_info[i].m_nelem));
    };
    return key(a) < key(b);
}

std::vector<DYGR_FITTER_DELAY_INFO_BUILDER::ELEMENT_INFO> DYGR_FITTER_DELAY_INFO_BUILDER::collect_element_rows() const {
    std::vector<ELEMENT_INFO> rows;
    auto present = [this](DEV_ELEMENT_ENUM t) { return m_dygr_route_info->get_num_element(t) > 0; };
    auto add = [&](DEV_ELEMENT_ENUM type, DEV_ELEMENT_ENUM fanin, DEV_ELEMENT_ENUM fanout, int method, int rank,
                   int length, bool require = false) {
        // Types the device lacks get no row, which is why callers of add need no presence test.
        if (!present(type)) return;
        ELEMENT_INFO row;
        row.m_re_type = type;
        row.m_preferred_fanin_re_type = fanin;
        row.m_preferred_fanout_re_type = fanout;
        row.m_nelem = static_cast<int32_t>(m_dygr_route_info->get_num_element(type));
        row.m_sampling_method = method;
        row.m_order_rank = rank;
        row.m_require_preferred_fanin = row.m_require_preferred_fanout = require;
        row.m_representative_length = row.m_maximum_length = length;
        rows.push_back(row);
    };
    const DEV_ELEMENT_ENUM none = DEV_ELEMENT_INVALID;
    const int base = m_base_family;
    if (!in_family_set(DYGR_TYPE_LIST_ELEMENT_ROW_FAMILIES)) VX_INTERNAL_ERROR("unsupported architecture");
    const std::pair<int, int> span = get_max_block_span();
    // A list entry's demand for its preferred neighbours takes effect only where this is true;
    // elsewhere the neighbours remain mere preferences.
    const bool f = !one_of(base, {56, 14, 44}) && !m_use_new_sampling_path_construction;
    auto type_of = [](int t) { return static_cast<DEV_ELEMENT_ENUM>(t); };
    auto vertical = [](int t) {
        return one_of(t, {DEV_ELEMENT_V4, DEV_ELEMENT_V8, DEV_ELEMENT_V12, DEV_ELEMENT_V14, DEV_ELEMENT_V16});
    };

    // The clock rows' fanin: the first applying row of the list whose
    // required type (when given) is present.
    DEV_ELEMENT_ENUM clock_fanin = none;
    dygr_for_each_listed_type(DYGR_TYPE_LIST_CLOCK_FANIN, base, m_family, [&](int t, int needs) {
        if (clock_fanin == none && (needs == 0 || present(type_of(needs)))) clock_fanin = type_of(t);
    });

    for (const DYGR_ELEMENT_ROW& entry : DYGR_ELEMENT_ROWS) {
        // Wraps the entry's scope and families in a type-list row so that the same family test
        // serves both kinds of list.
        const DYGR_TYPE_LIST_ROW scope{0, entry.scope, entry.families, 0, 0};
        if (!dygr_type_list_row_applies(scope, base, m_family)) continue;
        // The entry is kept only if the presence of when_type equals when_present, so a pair of
        // entries can describe a device with and without that type.
        if (entry.when_type != 0 && present(type_of(entry.when_type)) != entry.when_present) continue;
        switch (entry.type) {
        case -1:  // the periphery records
            // The rank comes from the record and not from the entry: 0 for a source, 2 for a sink,
            // 1 for neither. A type that is both gets 0.
            for (const periphery_re_type_info& r : m_periphery_re_type_info)
                add(r.re_type, r.preferred_fanin_re_type, r.preferred_fanout_re_type, entry.method,
                    r.is_src ? 0 : (r.is_sink ? 2 : 1), entry.length);
            continue;
        case -2:  // the interface types, ascending
            for (int t = 1; t < static_cast<int>(m_wire_type.size()); ++t)
                if (m_wire_type[t] == WIRE_TYPE_INTERFACE)
                    add(type_of(t), none, none, entry.method, entry.rank, entry.length);
            continue;
        default: break;
        }
        int length = entry.length;
        // Kind 1 adds the largest block's extent along the wire to the listed length: with a span
        // of (8, 10), a listed 4 becomes 14 for a vertical type and 12 for others. Kind 2 replaces
        // the listed length with the longest one found in the device.
        if (entry.length_kind == 1) length += vertical(entry.type) ? span.second : span.first;
        if (entry.length_kind == 2) length = get_max_wire_length(type_of(entry.type));
        // A fanin of -1 stands for the clock fanin chosen above, which is still the invalid type
        // if no list row applied.
        add(type_of(entry.type), entry.fanin == -1 ? clock_fanin : type_of(entry.fanin), type_of(entry.fanout),
            entry.method, entry.rank, length, entry.require && f);
    }

    // A type that two steps add keeps one row, the later one: a second row
    // would give the type a second delay element.
    std::vector<bool> seen(DEV_ELEMENT_MAX, false);
    std::vector<ELEMENT_INFO> unique;
    // Walking backwards meets the later row first, and the final reverse restores the order: rows
    // A, B, A2, where A2 repeats A's type, become B, A2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (seen[it->m_re_type]) continue;
        seen[it->m_re_type] = true;
        unique.push_back(*it);
    }
    std::reverse(unique.begin(), unique.end());
    return unique;
}

// A count-only call leaves the table and the map untouched. A fill needs both to be empty and the
// element count already set.
int DYGR_FITTER_DELAY_INFO_BUILDER::build_element_table(bool count_only) {
    note_call(count_only ? "build_element_table(count)" : "build_element_table(fill)");
    if (!count_only) {
        VX_ASSERT_TEXT(m_element_info.empty(), "m_element_info.size() == 0");
        VX_ASSERT_TEXT(get_num_cached_dev_elements() > 0, "get_num_cached_dev_elements() > 0");
        VX_ASSERT_TEXT(m_dev_elem_to_elem_idx_map.empty(), "m_dev_elem_to_elem_idx_map.size() == 0");
        // -1 marks a type without a row, and indexed_element_row hands it on to its callers.
        m_dev_elem_to_elem_idx_map.assign(DEV_ELEMENT_MAX, -1);
    }
    std::vector<ELEMENT_INFO> rows = collect_element_rows();
    if (count_only) return static_cast<int>(rows.size());
    VX_ASSERT_TEXT(static_cast<int>(rows.size()) == get_num_cached_dev_elements(),
                   "inout_counter < (int)m_element_info.size()");
    m_element_info = std::move(rows);
    // The map holds positions, so reordering m_element_info afterwards would make it stale.
    for (std::size_t i = 0; i < m_element_info.size(); ++i)
        m_dev_elem_to_elem_idx_map[m_element_info[i].m_re_type] = static_cast<int32_t>(i);

    const int nx = m_place_info->get_nx(), ny = m_place_info->get_ny();
    // Changes the representative length alone; the maximum length stays as collected. Types
    // without a row are passed over.
    auto representative = [this](DEV_ELEMENT_ENUM type, int length) {
        const int row = m_dev_elem_to_elem_idx_map[type];
        if (row >= 0) m_element_info[row].m_representative_length = length;
    };
    // The nominal length is cut to fit the device: with nx 20 the value is 17, with nx 40 it is
    // 24.
    representative(DEV_ELEMENT_H24, std::min(nx - 3, 24));
    representative(DEV_ELEMENT_H20, std::min(nx - 3, 20));
    representative(DEV_ELEMENT_V16, std::min(ny - 3, 16));
    representative(DEV_ELEMENT_V12, std::min(ny - 3, 12));
    representative(DEV_ELEMENT_V4, 4);

    const std::size_t n = m_element_info.size();
    m_fanout_effect_delays.assign(n, std::vector<DYGR_DELAY>(n, DYGR_DELAY(0.0f, 0.0f)));
    for (ELEMENT_INFO& row : m_element_info) {
        row.m_nelem = static_cast<int32_t>(m_dygr_route_info->get_num_element(row.m_re_type));
        VX_ASSERT_TEXT(row.m_nelem > 0, "nelem > 0");
    }
    VX_ASSERT_TEXT(n > 0, "get_num_cached_dev_elements() > 0");
    return static_cast<int>(n);
}
