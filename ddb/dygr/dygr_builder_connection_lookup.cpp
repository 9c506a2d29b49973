// The delay builder's connection lookup table: one chosen fanin and fanout
// per routing element, so that a sampling path through any element is a
// walk along these links; the pruning of elements that can lie on no
// complete chain, the chain test, the structural tests that keep unusable
// LAB lines and wire pairs out, the statistics file and the dump.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_location.h"
#include "diagpost.h"
#include "dygr_builder_indexed.h"
#include "dygr_builder_type_lists.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_text_file.h"
#include "routinggraph.h"

namespace {

// Builds a table that gives each routing element one fanin, one fanout and a valid flag.
// build_connection_lookup_table either takes it from the cache or prunes dead elements, offers the
// sampled edges one by one to update_connection_lookup, and finally lets has_complete_path set the
// flags by walking the chosen links. The rows of m_connection_lookup own the entries, and
// m_lookup_by_element points into them, so a row must not be resized without a new call of
// index_lookup_by_element. The element table, its type map and the wire types must be filled
// before the build, and the block interfaces before LAB lines are tested.
const int k_open = -1;
// One budget covers both halves of a chain walk in has_complete_path. It is also what ends a walk
// whose links run in a circle.
const int k_hop_budget = 50;

bool is_lab_or_local(int type) { return type == DEV_ELEMENT_LAB_LINE || type == DEV_ELEMENT_LOCAL; }

// Driver types that never carry a sampled fanout of the new path construction.
bool is_unsampled_lim_driver(int driver) {
    return driver == DEV_ROUTING_SWITCH_LIM_SNEAK_RIGHT || driver == DEV_ROUTING_SWITCH_MEAB_LIM ||
           driver == DEV_ROUTING_SWITCH_MAC_LIM || driver == DEV_ROUTING_SWITCH_MRAM_LIM;
}

// Clock networks a clock-buffer input may feed to be sampled.
bool is_sampled_clock_output(int type) {
    return type == DEV_ELEMENT_GLOBAL_CLOCK || type == DEV_ELEMENT_GLOBAL_CLOCK_FEEDBACK ||
           type == DEV_ELEMENT_QUADRANT_CLOCK || type == DEV_ELEMENT_QUADRANT_CLOCK_FEEDBACK ||
           type == DEV_ELEMENT_PERIPHERY_CLOCK || type == DEV_ELEMENT_GLOBAL_CLK_H || type == DEV_ELEMENT_GLOBAL_CLK_V;
}

void fdi_debug(const char* text) { msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", text); }

}  // namespace

// ---- family sets ---------------------------------------------------------------

bool DYGR_FITTER_DELAY_INFO_BUILDER::in_family_set(int list) const {
    bool found = false;
    // The callback ignores the values it is handed: a single visit makes the answer true, and a
    // list with no entry for this pair of families leaves it false.
    dygr_for_each_listed_type(static_cast<DYGR_TYPE_LIST>(list), m_base_family, m_family,
                              [&found](int, int) { found = true; });
    return found;
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::needs_lab_line_check() const { return in_family_set(DYGR_TYPE_LIST_LAB_LINE_CHECK); }
bool DYGR_FITTER_DELAY_INFO_BUILDER::needs_back_edge_check() const {
    return in_family_set(DYGR_TYPE_LIST_BACK_EDGE_CHECK);
}
bool DYGR_FITTER_DELAY_INFO_BUILDER::runs_dead_node_elimination() const {
    return in_family_set(DYGR_TYPE_LIST_DEAD_NODE_ELIMINATION);
}

// ---- route block interfaces --------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_BUILDER::init_route_block_interfaces() {
    note_call("init_route_block_interfaces");
    VX_ASSERT_TEXT(m_place_info != nullptr, "m_place_info != 0");
    VX_ASSERT_TEXT(m_dygr_route_info != nullptr, "m_dygr_route_info != 0");
    const DYGR_BLK_INTERFACES_INFO* interfaces = m_place_info->get_blk_interfaces_info();
    VX_ASSERT_TEXT(interfaces != nullptr, "blk_interfaces_info != 0");
    const int nx = m_place_info->get_nx(), ny = m_place_info->get_ny();
    // Sizes below zero are raised to zero before the conversion, which would otherwise turn them
    // into huge lengths. Every coordinate starts with a null interface.
    m_route_block_interface_at_coord.assign(static_cast<std::size_t>(std::max(nx, 0)),
                                            std::vector<const DYGR_ROUTE_BLOCK_INTERFACE*>(std::max(ny, 0), nullptr));
    m_interface_connection_counts.clear();
    for (int x = 0; x < nx; ++x)
        for (int y = 0; y < ny; ++y) {
            const std::string& name = interfaces->get_interface_name(DYGR_BLOCK_INTERFACE_TYPE_NONE, x, y);
            const DYGR_ROUTE_BLOCK_INTERFACE* rbi = m_dygr_route_info->get_block_interface(0, name);
            m_route_block_interface_at_coord[x][y] = rbi;
            if (!rbi) continue;
            for (const auto& group : rbi->get_node_groups()) {
                auto key = std::make_pair(rbi, static_cast<DEV_ELEMENT_ENUM>(group.first));
                // Counts belong to an interface and an element type, not to a coordinate, so an
                // interface found at many places is counted once. The test has to come before the
                // operator[] below, which creates the key.
                if (m_interface_connection_counts.count(key)) continue;
                std::vector<int32_t>& counts = m_interface_connection_counts[key];
                // A count's position in the vector is its node's position in the group;
                // is_usable_lab_line reads it with the element's own index.
                for (const DYGR_ROUTE_BLOCK_INTERFACE_NODE& node : group.second)
                    counts.push_back(static_cast<int32_t>(node.get_connections().size()));
            }
        }
}

const DYGR_ROUTE_BLOCK_INTERFACE* DYGR_FITTER_DELAY_INFO_BUILDER::get_route_block_interface_at(int x, int y) const {
    // Outside the grid, and as long as init_route_block_interfaces has not run, the answer is
    // null, just as for a coordinate without an interface. Negative values are refused before the
    // casts to an unsigned type.
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= m_route_block_interface_at_coord.size()) return nullptr;
    const auto& column = m_route_block_interface_at_coord[x];
    return static_cast<std::size_t>(y) < column.size() ? column[y] : nullptr;
}

// ---- table access ---------------------------------------------------------------------

int DYGR_FITTER_DELAY_INFO_BUILDER::element_row_of(DEV_ELEMENT_ENUM type) const {
    // A type beyond the map answers k_open like a type without a row, so callers must compare with
    // k_open before they use the result as an index.
    if (type <= DEV_ELEMENT_INVALID || static_cast<std::size_t>(type) >= m_dev_elem_to_elem_idx_map.size()) return k_open;
    return m_dev_elem_to_elem_idx_map[type];
}

void DYGR_FITTER_DELAY_INFO_BUILDER::index_lookup_by_element() {
    // Elements whose type has no table row keep a null pointer here, and find_lookup_entry then
    // takes its slower way for them.
    m_lookup_by_element.assign(m_vector_route_elements_ptr->size(), nullptr);
    for (std::size_t row = 0; row < m_element_info.size(); ++row) {
        const DYGR_ROUTE_ELEMENT_LIST_INFO& info = (*m_vector_route_element_list_info_ptr)[m_element_info[row].m_re_type];
        // The slot is the type's first index plus the position in the row: with first_index 1000,
        // entry 3 of the row goes to slot 1003. The loop stops at the shorter of the row and the
        // type's element list.
        for (std::size_t k = 0; k < m_connection_lookup[row].size() && k < info.num_elements; ++k)
            m_lookup_by_element[info.first_index + k] = &m_connection_lookup[row][k];
    }
}

const connection_lookup* DYGR_FITTER_DELAY_INFO_BUILDER::find_lookup_entry(unsigned gid) const {
    const unsigned index = gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    // The flat index answers at once for a router gid with a stored pointer. Everything else is
    // resolved below through the element's type and row.
    if (DYGR_DIE_INFO_BODY::is_router_id(gid) && index < m_lookup_by_element.size() && m_lookup_by_element[index])
        return m_lookup_by_element[index];
    const DEV_ELEMENT_ENUM type = route_element_of(gid).get_element_enum();
    const int row = element_row_of(type);
    // A type without a row is an ordinary null answer, whereas an index outside an existing row is
    // an internal error further down.
    if (row == k_open) return nullptr;
    // The index within the type: the gid's index bits less the type's first element.
    const unsigned n = gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    // With first_index 1000, index bits of 1003 give entry 3. The subtraction is unsigned, so an
    // index below first_index wraps to a very large number and fails the range test that follows.
    const unsigned k = n - (*m_vector_route_element_list_info_ptr)[type].first_index;
    if (row < 0 || static_cast<std::size_t>(row) >= m_connection_lookup.size() ||
        static_cast<std::size_t>(k) >= m_connection_lookup[row].size())
        VX_INTERNAL_ERROR(("routing element " + std::to_string(gid) + " has no entry in the connection lookup table")
                              .c_str());
    return &m_connection_lookup[row][k];
}

connection_lookup& DYGR_FITTER_DELAY_INFO_BUILDER::lookup_entry(unsigned gid) {
    const connection_lookup* entry = indexed_lookup_entry(gid);
    // Here a type without a row is an internal error, not a null answer as in find_lookup_entry,
    // so callers may write through the reference without a test.
    if (!entry)
        VX_INTERNAL_ERROR(("routing element " + std::to_string(gid) + " has a type without an element-table row")
                              .c_str());
    return *const_cast<connection_lookup*>(entry);
}

DEV_ROUTING_SWITCH_ENUM DYGR_FITTER_DELAY_INFO_BUILDER::edge_driver_type(unsigned gid, const DYGR_ROUTE_ELEMENT& re,
                                                                         int edge) const {
    const unsigned to_gid = re.get_fanout_incl_purely_redundant_edges(edge);
    const DYGR_ROUTE_TIMING_NODE* node = m_dygr_route_timing_info->get_timing_node(gid);
    const DYGR_ROUTE_TIMING_NODE* fanout = m_dygr_route_timing_info->get_timing_node(to_gid);
    if (!node || !fanout)
        VX_INTERNAL_ERROR(("routing element " + std::to_string(node ? to_gid : gid) + " has no timing node").c_str());
    // The driver type is stored with the receiving element. The source's edge number is therefore
    // first translated into the position that this edge has among the fanout's drivers.
    const int load_driver = node->get_load_idriver(edge);
    VX_ASSERT_TEXT(load_driver >= 0 && load_driver < fanout->get_num_drivers(),
                   "load_driver < fanout_timing_node.get_num_drivers()");
    return fanout->get_driver_type(load_driver);
}

int DYGR_FITTER_DELAY_INFO_BUILDER::get_load_position(unsigned src_gid, unsigned fanout_gid) const {
    VX_ASSERT_TEXT(src_gid != DEV_ILLEGAL_GLOBAL_ID && fanout_gid != DEV_ILLEGAL_GLOBAL_ID,
                   "src_gid != DEV_ILLEGAL_GLOBAL_ID && fanout_gid != DEV_ILLEGAL_GLOBAL_ID");
    const DYGR_ROUTE_ELEMENT& re = get_route_element(src_gid);
    const DYGR_ROUTE_TIMING_NODE* node = m_dygr_route_timing_info->get_timing_node(src_gid);
    if (!node) VX_INTERNAL_ERROR(("routing element " + std::to_string(src_gid) + " has no timing node").c_str());
    // The first matching edge decides. A fanout reached only over purely redundant edges counts as
    // not connected and gives -1, which callers use as a test for "no edge".
    for (int e = 0; e < re.get_first_purely_redundant_edge(); ++e)
        if (re.get_fanout_incl_purely_redundant_edges(e) == fanout_gid) return node->get_load(e).first;
    return -1;
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::is_echo_fanout(unsigned node_gid, unsigned fanout_gid) const {
    const DYGR_ROUTE_ELEMENT& f = get_route_element(fanout_gid);
    // An IQTXRX element whose single non-redundant edge leads straight back to the node offers no
    // way onward. eliminate_dead_nodes therefore does not let such a fanout keep the node alive.
    return f.get_element_enum() == DEV_ELEMENT_IQTXRX && f.get_first_purely_redundant_edge() == 1 &&
           f.get_fanout_incl_purely_redundant_edges(0) == node_gid;
}

DEV_ELEMENT_ENUM DYGR_FITTER_DELAY_INFO_BUILDER::get_clock_buffer_output_fanout_type(unsigned gid) const {
    const DYGR_ROUTE_ELEMENT& in = get_route_element(gid);
    const DEV_ELEMENT_DESC* desc = m_dev_device->get_basic_info()->get_element_by_enum(DEV_ELEMENT_CLKBUF_OUT);
    if (!desc) return DEV_ELEMENT_INVALID;
    // The clock-buffer output at the input's coordinate, the first of its place.
    const unsigned n = m_dygr_route_info->get_num_element(DEV_ELEMENT_CLKBUF_OUT);
    for (unsigned k = 0; k < n; ++k) {
        const unsigned out_gid = m_dygr_route_info->get_global_id(DEV_ELEMENT_CLKBUF_OUT, k);
        const DYGR_ROUTE_ELEMENT& out = get_route_element(out_gid);
        if (out.get_x() != in.get_x() || out.get_y() != in.get_y()) continue;
        // The first output found at this coordinate settles the answer: if it has no edges the
        // result is DEV_ELEMENT_INVALID, and no further output at the same place is tried.
        if (out.get_num_edges() == 0) return DEV_ELEMENT_INVALID;
        return get_element_type(out.get_fanout_incl_purely_redundant_edges(0));
    }
    return DEV_ELEMENT_INVALID;
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::is_usable_clock_buffer_input(unsigned gid) const {
    return is_sampled_clock_output(get_clock_buffer_output_fanout_type(gid));
}

// ---- the build -------------------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_BUILDER::build_connection_lookup_table() {
    note_call("build_connection_lookup_table");
    // The build expects an empty table, so it cannot be repeated on a builder that still holds
    // one.
    VX_ASSERT_TEXT(m_connection_lookup.size() == 0, "m_connection_lookup.size() == 0");
    VX_ASSERT_TEXT(m_element_info.size() != 0, "m_element_info.size() != 0");
    VX_ASSERT_TEXT(m_dev_elem_to_elem_idx_map.size() != 0, "m_dev_elem_to_elem_idx_map.size() != 0");
    fdi_debug("");
    fdi_debug("building connection lookup table");
    fdi_debug("");

    if (m_fdi_cache && m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH)) {
        const DYGR_FDI_CACHE_OBJECT* object = m_fdi_cache->get_next_object(DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH);
        const DYGR_FDI_CONNECTIVITY_GRAPH* graph = object ? object->cast_to_connectivity_graph() : nullptr;
        VX_ASSERT_TEXT(graph != nullptr, "connectivity_graph != NULL");
        m_connection_lookup = graph->get_connection_lookup();
        m_num_dead_nodes = graph->get_num_dead_nodes();
        // A table of another element table would be read out of its rows.
        bool fits = m_connection_lookup.size() == m_element_info.size() && m_num_dead_nodes.size() == m_element_info.size();
        // Each cached row must have exactly as many entries as its type has elements: a type with
        // 120 elements needs 120. Negative counts are taken as zero for the comparison.
        for (std::size_t i = 0; fits && i < m_element_info.size(); ++i)
            fits = m_connection_lookup[i].size() == static_cast<std::size_t>(std::max(m_element_info[i].m_nelem, 0));
        if (!fits) VX_INTERNAL_ERROR("the cached connection lookup table does not fit the element table");
        // The flat index holds pointers into this builder's rows, so it has to be made anew once
        // the cached table is in place.
        index_lookup_by_element();
    } else {
        m_connection_lookup.resize(m_element_info.size());
        for (std::size_t i = 0; i < m_element_info.size(); ++i) {
            VX_ASSERT_TEXT(m_element_info[i].m_nelem != 0, "nelem != 0");
            VX_ASSERT_TEXT(m_element_info[i].m_nelem >= 0, "nelem >= 0");
            connection_lookup blank;
            blank.fanin = DEV_ILLEGAL_GLOBAL_ID;
            blank.fanout = DEV_ILLEGAL_GLOBAL_ID;
            // Until the chain test near the end, valid means "not found dead". It starts as true
            // because eliminate_dead_nodes only clears it, and a family that skips the elimination
            // keeps every element.
            blank.valid = true;
            m_connection_lookup[i].assign(static_cast<std::size_t>(m_element_info[i].m_nelem), blank);
        }
        // This must come before the elimination, which sizes its working records by the flat index
        // and reads the valid flags through it.
        index_lookup_by_element();
        eliminate_dead_nodes();

        for (int t = 0; t < DEV_ELEMENT_MAX && static_cast<std::size_t>(t) < m_wire_type.size(); ++t) {
            if (m_wire_type[t] == WIRE_TYPE_UNKNOWN) continue;
            const DEV_ELEMENT_ENUM type = static_cast<DEV_ELEMENT_ENUM>(t);
            // Only live elements count towards the warning: 1200 elements with 150 dead leave 1050
            // and warn, with 250 dead they leave 950 and stay silent. The warning changes nothing
            // in the build.
            long count = m_dygr_route_info->get_num_element(type);
            const int row = element_row_of(type);
            if (row != k_open)
                for (const connection_lookup& c : m_connection_lookup[row])
                    if (!c.valid) --count;
            if (m_wire_type[t] == WIRE_TYPE_PERIPHERY && count > 1000)
                msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2,
                                "Warning: this periphery RE (%s) has more than 1000 elements, which may cause FDI "
                                "build time to explode. Consider changing it to a core RE, and sample it manually",
                                dstr_get_debug_string(type));
        }

        std::vector<int> order(m_element_info.size());
        std::iota(order.begin(), order.end(), 0);
        // The order of the rows affects the result. update_connection_lookup replaces a link on a
        // strictly better score only, so of two equal candidates the one visited first stays.
        std::sort(order.begin(), order.end(), [this](int a, int b) { return order_element_rows(a, b); });
        const bool back_edge_check = needs_back_edge_check();
        for (int row : order) {
            const ELEMENT_INFO& info = m_element_info[row];
            const DEV_ELEMENT_ENUM type = info.m_re_type;
            // Sinks end a chain, so their outgoing edges are not offered as links; neither are
            // those of types without a known wire type.
            if (m_wire_type[type] == WIRE_TYPE_UNKNOWN || m_is_route_sink.test(type)) continue;
            msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Starting connection lookup for type %s with %d nodes",
                            dstr_get_debug_string(type), info.m_nelem);
            VX_ASSERT_TEXT(info.m_nelem >= 0, "nelem >= 0");
            for (int k = 0; k < info.m_nelem; ++k) {
                const unsigned gid = m_dygr_route_info->get_global_id(type, static_cast<unsigned>(k));
                const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
                for (int e = 0; e < re.get_first_purely_redundant_edge(); ++e) {
                    const unsigned to_gid = re.get_fanout_incl_purely_redundant_edges(e);
                    const DEV_ELEMENT_ENUM to_type = indexed_element_type(to_gid);
                    // The type tests first: they drop most edges without reading the two timing nodes.
                    if (m_wire_type[to_type] == WIRE_TYPE_UNKNOWN || !is_sampled_connection(type, to_type)) continue;
                    const DEV_ROUTING_SWITCH_ENUM driver = edge_driver_type(gid, re, e);
                    if (is_forbidden_driver(driver, type)) continue;
                    if (m_use_new_sampling_path_construction && driver == DEV_ROUTING_SWITCH_LIM_SNEAK_RIGHT) continue;
                    VX_ASSERT_TEXT(indexed_lookup_fanin(to_gid) != to_gid,
                                   "get_connection_lookup_table_fanin( to_gid ) != to_gid");
                    VX_ASSERT_TEXT(indexed_lookup_fanin(gid) != gid, "get_connection_lookup_table_fanin( gid ) != gid");
                    // In these families an edge is dropped when the two elements are already
                    // linked the other way round. If to_gid is the chosen fanin of gid, accepting
                    // gid -> to_gid could make the two feed each other, a loop that reaches
                    // neither a source nor a sink.
                    if (back_edge_check &&
                        (indexed_lookup_fanin(gid) == to_gid || indexed_lookup_fanout(to_gid) == gid))
                        continue;
                    update_connection_lookup(type, to_type, gid, to_gid);
                    VX_ASSERT_TEXT(indexed_lookup_fanin(to_gid) != to_gid,
                                   "get_connection_lookup_table_fanin( to_gid ) != to_gid");
                    VX_ASSERT_TEXT(indexed_lookup_fanin(gid) != gid, "get_connection_lookup_table_fanin( gid ) != gid");
                }
            }
        }

        for (std::size_t row = 0; row < m_element_info.size(); ++row)
            for (int k = 0; k < m_element_info[row].m_nelem; ++k) {
                const unsigned gid = m_dygr_route_info->get_global_id(m_element_info[row].m_re_type, static_cast<unsigned>(k));
                // From here on valid has its final meaning: the chosen links lead from a source
                // through this element to a sink. The test follows links of other elements, so it
                // has to wait until every edge has been offered.
                m_connection_lookup[row][k].valid = has_complete_path(gid);
            }

        for (std::size_t row = 0; row < m_element_info.size(); ++row) {
            const DEV_ELEMENT_ENUM type = m_element_info[row].m_re_type;
            if (m_wire_type[type] == WIRE_TYPE_UNKNOWN) continue;
            for (int k = 0; k < m_element_info[row].m_nelem; ++k) {
                const unsigned gid = m_dygr_route_info->get_global_id(type, static_cast<unsigned>(k));
                const unsigned fanout = m_connection_lookup[row][k].fanout;
                const unsigned fanin = m_connection_lookup[row][k].fanin;
                // No element may be the fanout of its own fanout, nor the fanin of its own fanin.
                // Longer loops are not looked for here; they use up the hop budget of
                // has_complete_path instead.
                if (fanout != DEV_ILLEGAL_GLOBAL_ID)
                    VX_ASSERT_TEXT(indexed_lookup_fanout(fanout) != gid,
                                   "get_connection_lookup_table_fanout(fanout_gid) != gid");
                if (fanin != DEV_ILLEGAL_GLOBAL_ID)
                    VX_ASSERT_TEXT(indexed_lookup_fanin(fanin) != gid,
                                   "get_connection_lookup_table_fanin(fanin_gid) != gid");
            }
        }

        // The table is stored after the flags are final. A build that finds it in the cache skips
        // the elimination, the edge loop and the chain tests.
        if (m_fdi_cache) {
            auto* graph = new DYGR_FDI_CONNECTIVITY_GRAPH();
            graph->set_connection_lookup(m_connection_lookup);
            graph->set_num_dead_nodes(m_num_dead_nodes);
            m_fdi_cache->add_object(graph);
            m_fdi_cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH);
            m_fdi_cache->set_data_loaded(true);
        }
    }

    // The statistics and the optional dump are written for a cached table as well as for a fresh
    // one.
    write_dead_node_stats();
    if (m_options.m_dump_connection_lookup_table) dump_connection_lookup_table("fdi_connection_lookup_table.txt");
    VX_ASSERT_TEXT(get_num_cached_dev_elements() > 0, "get_num_cached_dev_elements() > 0");
    VX_ASSERT_TEXT(m_element_info.size() == static_cast<std::size_t>(get_num_cached_dev_elements()),
                   "m_element_info.size() == get_num_cached_dev_elements()");
    if (m_fdi_cache && m_fdi_cache->is_data_loaded_from_pdb()) m_fdi_cache->free_temporary_data();
}

void DYGR_FITTER_DELAY_INFO_BUILDER::update_connection_lookup(DEV_ELEMENT_ENUM from_type, DEV_ELEMENT_ENUM to_type,
                                                              unsigned node_gid, unsigned fanout_gid) {
    VX_ASSERT_TEXT(m_element_info.size() != 0, "m_element_info.size() != 0");
    VX_ASSERT_TEXT(m_dev_elem_to_elem_idx_map.size() != 0, "m_dev_elem_to_elem_idx_map.size() != 0");
    VX_ASSERT_TEXT(node_gid != fanout_gid, "node_gid != fanout_gid");
    VX_ASSERT_TEXT(node_gid != DEV_ILLEGAL_GLOBAL_ID, "node_gid != DEV_ILLEGAL_GLOBAL_ID");
    VX_ASSERT_TEXT(fanout_gid != DEV_ILLEGAL_GLOBAL_ID, "fanout_gid != DEV_ILLEGAL_GLOBAL_ID");
    const int re_idx = element_row_of(from_type);
    const int fanout_re_idx = element_row_of(to_type);
    VX_ASSERT_TEXT(re_idx != k_open, "re_idx != OPEN");
    VX_ASSERT_TEXT(fanout_re_idx != k_open, "fanout_re_idx != OPEN");
    // The index within the type must lead back to the same gid; otherwise the table entry would
    // belong to another element.
    VX_ASSERT_TEXT(m_dygr_route_info->get_global_id(from_type, static_cast<unsigned>(get_index_in_type(node_gid))) ==
                       node_gid,
                   "m_dygr_route_info->get_global_id( elem_re_type, node_index ) == node_gid");
    connection_lookup& lookup = lookup_entry(node_gid);
    connection_lookup& fanout_lookup = lookup_entry(fanout_gid);
    VX_ASSERT_TEXT(&fanout_lookup != &lookup, "&fanout_lookup_entry != &lookup_entry");

    // In these families a LAB or LOCAL line without connections at its block interface is not
    // linked at all: both the node's fanout and the line's fanin stay as they were.
    if (needs_lab_line_check() && is_lab_or_local(to_type) && !is_usable_lab_line(fanout_gid)) return;

    // The node's fanout.
    if (!m_use_new_sampling_path_construction) {
        const unsigned cur = lookup.fanout;
        const DEV_ELEMENT_ENUM pref = m_element_info[re_idx].m_preferred_fanout_re_type;
        bool take = false;
        if (cur == DEV_ILLEGAL_GLOBAL_ID) {
            // An empty link takes the first candidate offered, even one that is not valid. The
            // ranking below only decides whether a later candidate replaces it.
            take = true;
        } else {
            const DEV_ELEMENT_ENUM cur_type = get_element_type(cur);
            if (is_lab_or_local(cur_type) && !is_usable_lab_line(cur)) {
                // When the current fanout is a LAB or LOCAL line without connections, it gives way
                // only to another such line that has some. Candidates of other types do not
                // replace it.
                take = is_lab_or_local(to_type) && is_usable_lab_line(fanout_gid);
            } else if (!fanout_lookup.valid) {
                take = false;
            } else if (!is_element_valid_for_sampling(cur)) {
                // A current fanout that cannot be sampled is given up for any candidate that is
                // still valid, before types or scores are compared.
                take = true;
            } else if (to_type == pref && cur_type != to_type) {
                // The preferred type beats any other type, whatever the spread scores say; the
                // next branch protects it in the same way. Scores are compared only when both
                // candidates are of the preferred type or neither is.
                take = true;
            } else if (cur_type == pref && pref != to_type) {
                take = false;
            } else {
                // An equal score keeps the current fanout. lookup.fanin is the fanin chosen so far
                // and may still be DEV_ILLEGAL_GLOBAL_ID, so the score depends on the edges
                // already visited.
                take = get_spread_score(lookup.fanin, node_gid, fanout_gid) > get_spread_score(lookup.fanin, node_gid, cur);
            }
        }
        if (take) lookup.fanout = fanout_gid;
    } else if (lookup.fanout == DEV_ILLEGAL_GLOBAL_ID) {
        // Here the fanout is picked once from all fanouts of the node, so the result need not be
        // the fanout_gid of this call. If nothing usable was found the link stays empty and the
        // next edge tries again.
        lookup.fanout = choose_sampling_fanout(node_gid);
    }

    // The fanout's fanin.
    const unsigned cur = fanout_lookup.fanin;
    const DEV_ELEMENT_ENUM pref = m_element_info[fanout_re_idx].m_preferred_fanin_re_type;
    bool take = false;
    if (cur == DEV_ILLEGAL_GLOBAL_ID) {
        take = true;
    } else if (!lookup.valid) {
        // A node found dead cannot displace a fanin that is already set, though it may fill an
        // empty one.
        take = false;
    } else if (!is_element_valid_for_sampling(cur)) {
        take = true;
    } else {
        const DEV_ELEMENT_ENUM cur_type = get_element_type(cur);
        if (from_type == pref && cur_type != from_type) {
            take = true;
        } else if (cur_type == pref && pref != from_type) {
            take = false;
        } else if (m_use_new_sampling_path_construction && pref == DEV_ELEMENT_LE_BUFFER &&
                   cur_type != DEV_ELEMENT_LE_BUFFER) {
            // Neither driver is of the preferred LE_BUFFER type at this point, so the one nearer
            // the start of its own wire wins: position 3 replaces position 5. Both positions must
            // be at least 1, which also rules out the -1 of a missing edge.
            const int mine = get_load_position(node_gid, fanout_gid);
            const int theirs = get_load_position(cur, fanout_gid);
            take = mine >= 1 && theirs >= 1 && mine < theirs;
        } else {
            const unsigned next = fanout_lookup.fanout;
            take = get_spread_score(node_gid, fanout_gid, next) > get_spread_score(cur, fanout_gid, next);
        }
    }
    if (take) fanout_lookup.fanin = node_gid;
}

unsigned DYGR_FITTER_DELAY_INFO_BUILDER::choose_sampling_fanout(unsigned gid) const {
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
    const DEV_ELEMENT_ENUM type = re.get_element_enum();
    const int re_idx = element_row_of(type);
    VX_ASSERT_TEXT(re_idx != k_open, "re_idx != OPEN");
    const DEV_ELEMENT_ENUM pref = m_element_info[re_idx].m_preferred_fanout_re_type;
    const DYGR_ROUTE_TIMING_NODE* node = m_dygr_route_timing_info->get_timing_node(gid);
    if (!node) VX_INTERNAL_ERROR(("routing element " + std::to_string(gid) + " has no timing node").c_str());
    // The tolerance is two percent of the wire's length, cut to a whole number: a length of 230
    // gives 4, a length of 40 gives 0.
    const int tolerance = static_cast<int>(static_cast<float>(node->get_length()) * 0.02f);
    const int num_fanout = re.get_first_purely_redundant_edge();
    unsigned best = DEV_ILLEGAL_GLOBAL_ID, first_usable = DEV_ILLEGAL_GLOBAL_ID;
    int best_position = -1, unusable = 0;
    for (int e = 0; e < num_fanout; ++e) {
        const unsigned f = re.get_fanout_incl_purely_redundant_edges(e);
        const int p = get_load_position(gid, f);
        const DEV_ROUTING_SWITCH_ENUM d = edge_driver_type(gid, re, e);
        const DEV_ELEMENT_ENUM f_type = get_element_type(f);
        // A fanout with an edge back to this element is refused, since the two could end up linked
        // in a circle. The driver must also be of a sampled kind and the fanout itself fit for
        // sampling.
        const bool usable = get_load_position(f, gid) < 0 && !is_forbidden_driver(d, type) &&
                            !is_unsampled_lim_driver(d) && is_element_valid_for_sampling(f);
        // For a PLLBUF that feeds a clock-buffer input, the input counts only when the buffer's
        // output goes on to one of the sampled clock networks.
        if (!usable || (type == DEV_ELEMENT_PLLBUF && f_type == DEV_ELEMENT_CLKBUF_IN &&
                        !is_usable_clock_buffer_input(f))) {
            ++unusable;
            continue;
        }
        if (first_usable == DEV_ILLEGAL_GLOBAL_ID) first_usable = f;
        // A wire mux is held only until a usable fanout of another type turns up, which replaces
        // it even from an earlier position.
        if (best != DEV_ILLEGAL_GLOBAL_ID && f_type != DEV_ELEMENT_WIRE_MUX &&
            get_element_type(best) == DEV_ELEMENT_WIRE_MUX) {
            best = f;
            best_position = p;
        }
        const int delta = p - best_position;
        // The farthest fanout wins, and within the tolerance the preferred type does. With a
        // tolerance of 4 and the best at 50, a fanout at 55 is taken, one at 46 to 54 only if it
        // has the preferred type, and one at 45 is not.
        if (delta > tolerance || (std::abs(delta) <= tolerance && f_type == pref)) {
            best = f;
            best_position = p;
        }
    }
    // Usable fanouts all near the driver's start and none of the preferred
    // type leave nothing chosen: the first usable one is taken then.
    if (best == DEV_ILLEGAL_GLOBAL_ID) best = first_usable;
    // Nothing chosen is legal only when each fanout was refused above; the caller then receives
    // DEV_ILLEGAL_GLOBAL_ID.
    if (best == DEV_ILLEGAL_GLOBAL_ID)
        VX_ASSERT_TEXT(num_fanout <= unusable, "num_fanout <= num_fanouts_that_couldnt_be_sampled");
    return best;
}

// ---- dead nodes -------------------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_BUILDER::eliminate_dead_nodes() {
    // The counts are set up before the family test, so families without the elimination still have
    // a zero for each row in the statistics and the cache.
    m_num_dead_nodes.assign(m_element_info.size(), 0);
    if (!runs_dead_node_elimination()) return;
    VX_ASSERT_TEXT(!m_connection_lookup.empty(), "!m_connection_lookup.empty()");
    VX_ASSERT_TEXT(m_element_info.size() != 0, "m_element_info.size() != 0");
    VX_ASSERT_TEXT(m_dev_elem_to_elem_idx_map.size() != 0, "m_dev_elem_to_elem_idx_map.size() != 0");
    fdi_debug("eliminating dead nodes from the connection lookup table with no fanouts\n");
    // The working records, flat by element index (the index bits of a gid):
    // k_counted for the nodes of wired types with a table row (their edges
    // are followed and they count as fanouts), k_done once a node is decided,
    // k_has_fanin once a visited node has an edge to it.
    const uint8_t k_counted = 1, k_done = 2, k_has_fanin = 4;
    const std::size_t n_elements = m_lookup_by_element.size();
    std::vector<uint8_t> state(n_elements, 0);
    auto wired = [this](DEV_ELEMENT_ENUM t) { return m_wire_type[t] != WIRE_TYPE_UNKNOWN; };
    auto first_index = [this](std::size_t row) {
        return (*m_vector_route_element_list_info_ptr)[m_element_info[row].m_re_type].first_index;
    };
    auto num_in_list = [this](std::size_t row) {
        return static_cast<std::size_t>(
            (*m_vector_route_element_list_info_ptr)[m_element_info[row].m_re_type].num_elements);
    };
    for (std::size_t row = 0; row < m_element_info.size(); ++row) {
        if (!wired(m_element_info[row].m_re_type)) continue;
        const std::size_t first = first_index(row);
        // Only listed elements of wired types are marked. Edges to anything else are passed over
        // in the sweeps and cannot keep a node alive.
        for (std::size_t k = 0; k < m_connection_lookup[row].size() && k < num_in_list(row); ++k)
            if (first + k < n_elements) state[first + k] = k_counted;
    }
    const unsigned index_bits = ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    int iteration = 1, found = 0;
    // The sweeps repeat because a dead node can take its drivers with it. Take A -> B -> C,
    // visited in that order, where C is no sink and has no fanout: the first sweep drops C, the
    // second B, the third A, and the fourth finds nothing and ends the loop.
    do {
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "executing iteration %d", iteration++);
        found = 0;
        for (std::size_t row = 0; row < m_element_info.size(); ++row) {
            const DEV_ELEMENT_ENUM type = m_element_info[row].m_re_type;
            if (!wired(type)) continue;
            const std::size_t first = first_index(row), listed = num_in_list(row);
            for (std::size_t k = 0; k < m_connection_lookup[row].size(); ++k) {
                // Node k of the type's list is the element first + k (the graph's own answer past the list).
                const unsigned gid = k < listed ? DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG |
                                                      static_cast<unsigned>(first + k)
                                                : m_dygr_route_info->get_global_id(type, static_cast<unsigned>(k));
                const std::size_t self = gid & index_bits;
                if (self < n_elements && (state[self] & k_done)) continue;
                const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
                bool alive = false, all_done = true;
                // The loop does not stop at the first live fanout: each edge must also leave its
                // k_has_fanin mark for the second pass and have its say in all_done.
                for (int e = 0; e < re.get_first_purely_redundant_edge(); ++e) {
                    const unsigned to_gid = re.get_fanout_incl_purely_redundant_edges(e);
                    const std::size_t to = to_gid & index_bits;
                    // A gid outside the graph stops the build with the lookup's internal error.
                    if (!DYGR_DIE_INFO_BODY::is_router_id(to_gid) || to >= n_elements) get_element_type(to_gid);
                    const uint8_t to_state = state[to];
                    // k_counted is set only for elements that have a pointer in the flat index,
                    // which is why the valid flag below is read without a null test.
                    if (!(to_state & k_counted)) continue;
                    state[to] = static_cast<uint8_t>(to_state | k_has_fanin);
                    // Only an IQTXRX fanout can be an echo: the dense types spare the others' records.
                    if (!alive && m_lookup_by_element[to]->valid) {
                        const uint16_t to_type =
                            to < m_element_type_by_index.size() ? m_element_type_by_index[to]
                                                                : static_cast<uint16_t>(DEV_ELEMENT_INVALID);
                        const bool maybe_echo = to_type == DEV_ELEMENT_INVALID || to_type == DEV_ELEMENT_IQTXRX;
                        if (!maybe_echo || !is_echo_fanout(gid, to_gid)) alive = true;
                    }
                    if (!(to_state & k_done)) all_done = false;
                }
                // The node's own index is checked in the same way as those of its fanouts, before
                // the state is written under it below.
                if (self >= n_elements) get_element_type(gid);
                if (!alive) {
                    // A sink needs no fanout, so it stays valid and is merely marked as decided.
                    if (!m_is_route_sink.test(type)) {
                        m_connection_lookup[row][k].valid = false;
                        ++m_num_dead_nodes[row];
                        ++found;
                    }
                    state[self] |= k_done;
                }
                // Once all followed fanouts are decided, their flags no longer change in these
                // sweeps and neither can the answer for this node, so later sweeps skip it.
                if (all_done) state[self] |= k_done;
            }
        }
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "number of dead nodes found = %d", found);
    } while (found > 0);

    fdi_debug("eliminating dead nodes from the connection lookup table with no fanins\n");
    int no_fanin = 0;
    for (std::size_t row = 0; row < m_element_info.size(); ++row) {
        // Sources start a chain and need no fanin, so they are exempt.
        if (m_is_route_src.test(m_element_info[row].m_re_type)) continue;
        const std::size_t first = first_index(row);
        for (std::size_t k = 0; k < m_connection_lookup[row].size(); ++k) {
            // A mark from a driver that was itself found dead still counts, and this pass is not
            // repeated. An element fed only by invalid ones can therefore stay valid here;
            // has_complete_path gives the final answer once the links are chosen.
            const bool has_fanin =
                k < num_in_list(row) && first + k < n_elements && (state[first + k] & k_has_fanin) != 0;
            if (!has_fanin) {
                m_connection_lookup[row][k].valid = false;
                ++m_num_dead_nodes[row];
                ++no_fanin;
            }
        }
    }
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "number of dead nodes found = %d", no_fanin);
}

void DYGR_FITTER_DELAY_INFO_BUILDER::write_dead_node_stats() const {
    std::string text;
    for (std::size_t row = 0; row < m_element_info.size(); ++row) {
        const ELEMENT_INFO& info = m_element_info[row];
        const int dead = row < m_num_dead_nodes.size() ? m_num_dead_nodes[row] : 0;
        // The fraction is cut off, so 3 of 8 is shown as 37%. A type without elements shows 0 and
        // avoids the division.
        const int percent =
            info.m_nelem ? static_cast<int>(static_cast<double>(static_cast<float>(dead)) * 100.0 / info.m_nelem) : 0;
        text += std::string(dstr_get_debug_string(info.m_re_type)) + " = " + std::to_string(dead) + "/" +
                std::to_string(info.m_nelem) + " (" + std::to_string(percent) + "%)\n";
    }
    // A file that cannot be written is skipped without a message.
    dygr_write_text_file_whole(m_file_prefix + "_dead_node_stats.txt", text);
}

// ---- chains and structural tests ---------------------------------------------------------

bool DYGR_FITTER_DELAY_INFO_BUILDER::has_complete_path(unsigned gid) const {
    VX_ASSERT_TEXT(m_connection_lookup.size() != 0, "m_connection_lookup.size() != 0");
    const DEV_ELEMENT_ENUM start_type = indexed_element_type(gid);
    if (needs_lab_line_check() && is_lab_or_local(start_type) && !is_usable_lab_line(gid)) return false;
    // The count starts with the element itself and runs on from the fanin walk into the fanout
    // walk. In S -> A -> gid it stands at 3 when S is reached, leaving 47 further steps for the
    // way to a sink.
    int hops = 1;
    unsigned cur = gid;
    // Each hop reads its node's link once: `next` is the link of `cur`.
    unsigned next = indexed_lookup_fanin(cur);
    if (next != DEV_ILLEGAL_GLOBAL_ID) {
        for (;;) {
            if (++hops > k_hop_budget) {
                msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Warning: could not find path for %s after %d hops",
                                dstr_get_debug_string(start_type), hops);
                return false;
            }
            // A source ends the walk even if it has a fanin link of its own.
            if (m_is_route_src.test(indexed_element_type(cur))) break;
            cur = next;
            next = indexed_lookup_fanin(cur);
            if (next == DEV_ILLEGAL_GLOBAL_ID) break;
        }
    }
    // The walk also ends where a link is missing, so the type of the last element must be tested:
    // a chain that breaks off before a source is not complete.
    if (!m_is_route_src.test(indexed_element_type(cur))) return false;
    // The second half starts again from the element itself and follows the fanouts; the hop count
    // is not reset.
    cur = gid;
    next = indexed_lookup_fanout(cur);
    if (next != DEV_ILLEGAL_GLOBAL_ID) {
        for (;;) {
            if (++hops > k_hop_budget) return false;
            if (m_is_route_sink.test(indexed_element_type(cur))) break;
            cur = next;
            next = indexed_lookup_fanout(cur);
            if (next == DEV_ILLEGAL_GLOBAL_ID) break;
        }
    }
    // An element that has no fanout link passes only if it is a sink itself.
    return m_is_route_sink.test(indexed_element_type(cur));
}

int DYGR_FITTER_DELAY_INFO_BUILDER::is_usable_lab_line(unsigned gid) const {
    const DYGR_ROUTE_ELEMENT* re = m_dygr_route_info->get_route_element(gid);
    VX_ASSERT_TEXT(re != nullptr, "re != NULL");
    const DEV_ELEMENT_ENUM re_type = re->get_element_enum();
    VX_ASSERT_TEXT(is_lab_or_local(re_type), "re_type == DEV_ELEMENT_LAB_LINE || re_type == DEV_ELEMENT_LOCAL");
    const DYGR_ROUTE_BLOCK_INTERFACE* rbi = get_route_block_interface_at(re->get_x(), re->get_y());
    // The result is the number of connections, which callers read as a yes or no. A missing
    // interface, element type or index counts as 0, as does any call made before
    // init_route_block_interfaces.
    if (!rbi) return 0;
    auto it = m_interface_connection_counts.find(std::make_pair(rbi, re_type));
    if (it == m_interface_connection_counts.end()) return 0;
    const int index = re->get_index();
    if (index < 0 || static_cast<std::size_t>(index) >= it->second.size()) return 0;
    return it->second[index];
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::is_valid_connection(unsigned from_gid, unsigned to_gid) const {
    VX_ASSERT_TEXT(from_gid != DEV_ILLEGAL_GLOBAL_ID && to_gid != DEV_ILLEGAL_GLOBAL_ID,
                   "from_node != DEV_ILLEGAL_GLOBAL_ID && to_node != DEV_ILLEGAL_GLOBAL_ID");
    const DYGR_ROUTE_ELEMENT* from = m_dygr_route_info->get_route_element(from_gid);
    const DYGR_ROUTE_ELEMENT* to = m_dygr_route_info->get_route_element(to_gid);
    VX_ASSERT_TEXT(from != nullptr && to != nullptr, "re_from != NULL && re_to != NULL");
    auto long_wire = [](int t) { return t == DEV_ELEMENT_H24 || t == DEV_ELEMENT_V16 || t == DEV_ELEMENT_V4; };
    const int from_type = from->get_element_enum(), to_type = to->get_element_enum();
    if (long_wire(from_type) && long_wire(to_type) && from->get_direction() == to->get_direction()) {
        // The spans of two wires of one direction must touch or overlap.
        if (from_type == DEV_ELEMENT_H24) {
            // A wire at x 10 with length 24 reaches x 34: another wire starting at 34 still
            // touches it, one starting at 35 does not and the pair is refused.
            if (from->get_x() + from->get_length() < to->get_x() || to->get_x() + to->get_length() < from->get_x())
                return false;
        } else if (from->get_y() + from->get_length() < to->get_y() || to->get_y() + to->get_length() < from->get_y()) {
            return false;
        }
    }
    // The remaining test concerns LAB lines in one base family, less two of its members; other
    // connections are accepted at this point.
    if (static_cast<int>(m_base_family) != DEV_FAMILY_PRENSK) return true;
    if (static_cast<int>(m_family) == DEV_FAMILY_GAVROLT || static_cast<int>(m_family) == DEV_FAMILY_LUMOV ||
        to_type != DEV_ELEMENT_LAB_LINE)
        return true;
    const int z = m_arch_use_z_coordinates ? 0 : -1;
    const DYGR_PLACE_BLOCK* block = m_place_info->get_place_block(m_place_info->get_global_id_at(to->get_x(), to->get_y(), z));
    // The LAB line must lie at a place that holds a LAB block; a place without a block refuses the
    // connection.
    return block && block->get_element_enum() == DEV_ELEMENT_LAB;
}

void DYGR_FITTER_DELAY_INFO_BUILDER::dump_connection_lookup_table(const std::string& file_name) const {
    const DYGR_ROUTE_INFO_BODY* body = m_dygr_route_info->get_body();
    auto repr = [body](unsigned gid) {
        // An empty link is written as a word, because the illegal gid stands for no element that
        // the route body could describe.
        if (gid == DEV_ILLEGAL_GLOBAL_ID) return std::string("illegal");
        return body->get_string_representation(gid) + "(" + std::to_string(gid) + ")";
    };
    std::string text;
    for (std::size_t row = 0; row < m_element_info.size(); ++row) {
        const DEV_ELEMENT_ENUM type = m_element_info[row].m_re_type;
        for (std::size_t k = 0; k < m_connection_lookup[row].size(); ++k) {
            const unsigned gid = m_dygr_route_info->get_global_id(type, static_cast<unsigned>(k));
            const connection_lookup& c = m_connection_lookup[row][k];
            text += repr(c.fanin) + " -> " + repr(gid) + " -> " + repr(c.fanout) + "\n";
        }
    }
    text += "\ninvalid paths\n";
    for (std::size_t row = 0; row < m_element_info.size(); ++row) {
        const DEV_ELEMENT_ENUM type = m_element_info[row].m_re_type;
        for (std::size_t k = 0; k < m_connection_lookup[row].size(); ++k) {
            if (m_connection_lookup[row][k].valid) continue;
            const unsigned gid = m_dygr_route_info->get_global_id(type, static_cast<unsigned>(k));
            std::vector<unsigned> path;
            // Elements that failed the chain test are listed a second time with the path built for
            // them, which shows where their links lead. An empty path is written as a text of its
            // own.
            construct_sampling_path(gid, path, true, true);
            text += body->get_string_representation(gid) + "(" + std::to_string(gid) + ") : ";
            if (path.empty()) {
                text += "path too long";
            } else {
                for (unsigned p : path) text += repr(p) + " -> ";
            }
            text += "\n";
        }
    }
    // A file that cannot be written is skipped without a message.
    dygr_write_text_file_whole(file_name, text);
}
