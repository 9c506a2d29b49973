// The delay builder's wire types and its periphery information: which
// element types are core, interface or periphery, how the periphery types
// connect, and where periphery sampling starts.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dev_basic_info.h"
#include "dev_device.h"
#include "diagpost.h"
#include "dygr_builder_indexed.h"
#include "dygr_builder_type_lists.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"

namespace {

// Gives each element type one wire type and, from that, works out where sampling of the periphery
// begins. assign_wire_types fills m_wire_type and m_use_route_block_interface_info; the scan
// behind setup_periphery_re_info reads both, so it has to come second. The scan walks the fanouts
// of the routing graph, fills the connection matrices, the per-type records and the set of
// starting gids, and may still change some wire types. When the cache already holds the
// preparation data, the same members are copied from it and the graph is not scanned.
const DEV_ELEMENT_DESC_INT_DATA_ENUM k_block_key = static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(15);
const DEV_ELEMENT_DESC_BOOL_DATA_ENUM k_routing_key = static_cast<DEV_ELEMENT_DESC_BOOL_DATA_ENUM>(1);
const DEV_ELEMENT_DESC_BOOL_DATA_ENUM k_routed_key = static_cast<DEV_ELEMENT_DESC_BOOL_DATA_ENUM>(24);
const DEV_BASIC_INFO_INT_DATA_ENUM k_refclk_key = static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(41);

// Both ends are excluded, so a type that passes can index m_wire_type, which has DEV_ELEMENT_MAX
// entries.
bool is_valid_type(int type) { return type > DEV_ELEMENT_INVALID && type < DEV_ELEMENT_MAX; }

// Type 0 stands for "no preferred neighbour" in the periphery records, so it is named here without
// a lookup.
const char* type_name(int type) {
    return type == 0 ? "INVALID" : dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(type));
}

}  // namespace

const char* dygr_wire_type_name(int32_t wire_type) {
    switch (wire_type) {
    case WIRE_TYPE_UNKNOWN: return "UNKNOWN";
    case WIRE_TYPE_CORE: return "CORE";
    case WIRE_TYPE_INTERFACE: return "INTERFACE";
    case WIRE_TYPE_PERIPHERY: return "PERIPHERY";
    default: return "INVALID";
    }
}

// Walks the whole list for the current base family and family; found stays true once a match is
// seen, as the visitor cannot end the walk early.
bool DYGR_FITTER_DELAY_INFO_BUILDER::is_listed(int list, DEV_ELEMENT_ENUM type) const {
    bool found = false;
    dygr_for_each_listed_type(static_cast<DYGR_TYPE_LIST>(list), m_base_family, m_family,
                              [&](int t, int) { found = found || t == type; });
    return found;
}

// Resolves a gid to its element with a tag test and a bounds test. The reference points into the
// graph's own array, so it is valid only as long as that array is not resized.
const DYGR_ROUTE_ELEMENT& DYGR_FITTER_DELAY_INFO_BUILDER::route_element_of(unsigned gid) const {
    // The element array the graph holds, indexed by the gid's index bits (the lookups of every path walk).
    const unsigned n = gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    const DYGR_ROUTE_ELEMENT* e = DYGR_DIE_INFO_BODY::is_router_id(gid) && n < m_vector_route_elements_ptr->size()
                                      ? &(*m_vector_route_elements_ptr)[n]
                                      : nullptr;
    VX_ASSERT_TEXT(e != nullptr, "re != NULL");
    // Callers use the element type as an index into m_wire_type, so a type outside the range has
    // to stop here and not at the lookup.
    if (!is_valid_type(e->get_element_enum()))
        VX_INTERNAL_ERROR(("routing element " + std::to_string(gid) + " has the element type " +
                           std::to_string(static_cast<int>(e->get_element_enum())) + " outside the element types")
                              .c_str());
    return *e;
}

// Works by overwriting: each step may replace what an earlier one set, so the order of the steps
// decides the result. The lists give the first guess, the descriptors and family lists refine it,
// the element counts settle the rest, and the exclusions come last.
void DYGR_FITTER_DELAY_INFO_BUILDER::assign_wire_types() {
    note_call("assign_wire_types");
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "assigning wire types");
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
    m_wire_type.assign(DEV_ELEMENT_MAX, WIRE_TYPE_UNKNOWN);
    auto mark = [this](DYGR_TYPE_LIST list, int32_t wire_type) {
        dygr_for_each_listed_type(list, m_base_family, m_family, [&](int t, int) { m_wire_type[t] = wire_type; });
    };
    mark(DYGR_TYPE_LIST_CORE, WIRE_TYPE_CORE);

    // Descriptors of routed elements: core when they belong to a core block.
    const DEV_BASIC_INFO* basic = m_dev_device->get_basic_info();
    // When several descriptors share an element type, the last one that passes the tests decides.
    // The result also replaces a CORE mark set from the list above.
    for (const DEV_ELEMENT_DESC* desc : basic->get_element_descs()) {
        if (!desc || !desc->is_valid_int_enum(k_block_key) || !desc->is_valid_bool_enum(k_routed_key)) continue;
        // A descriptor without key 1 counts as key 1 false.
        if (!desc->is_valid_bool_enum(k_routing_key) || !desc->get_bool_data(k_routing_key)) continue;
        if (!desc->get_bool_data(k_routed_key)) continue;
        const int type = desc->get_element_enum();
        if (!is_valid_type(type)) continue;
        // The value under key 15 is read as an element type of its own, the block, and looked up
        // in the core-block list. A type whose block is not listed becomes periphery here.
        m_wire_type[type] = is_listed(DYGR_TYPE_LIST_CORE_BLOCK, static_cast<DEV_ELEMENT_ENUM>(desc->get_int_data(k_block_key)))
                                ? WIRE_TYPE_CORE
                                : WIRE_TYPE_PERIPHERY;
    }

    // The flag picks the interface list used below. scan_periphery_fanouts reads it again to
    // decide whether a periphery type without neighbours is an error or becomes an interface type.
    // A new family has to be added to one of the two groups, or it ends in the error.
    switch (static_cast<int>(m_family)) {
    case 6: case 7: case 14: case 15: case 16: case 40: case 42: case 44: case 46: case 47: case 48: case 49:
    case 50: case 51: case 53:
        m_use_route_block_interface_info = true;
        break;
    case 12: case 52: case 56:
        m_use_route_block_interface_info = false;
        break;
    default:
        VX_INTERNAL_ERROR("Unsupported architecture");
    }
    mark(m_use_route_block_interface_info ? DYGR_TYPE_LIST_INTERFACE_RBI : DYGR_TYPE_LIST_INTERFACE_PLAIN,
         WIRE_TYPE_INTERFACE);
    // These three lists override both the descriptors and the interface list. A type found in more
    // than one of them takes the wire type of the last.
    mark(DYGR_TYPE_LIST_FIXED_PERIPHERY, WIRE_TYPE_PERIPHERY);
    mark(DYGR_TYPE_LIST_FIXED_CORE, WIRE_TYPE_CORE);
    mark(DYGR_TYPE_LIST_FIXED_INTERFACE, WIRE_TYPE_INTERFACE);

    // A type without elements on this die loses its mark, and a type with elements but no mark
    // becomes periphery. For example, a listed core type with 0 elements ends as UNKNOWN, while an
    // unlisted type with 12 elements ends as PERIPHERY.
    for (int t = 1; t < DEV_ELEMENT_MAX; ++t) {
        if (m_dygr_route_info->get_num_element(static_cast<DEV_ELEMENT_ENUM>(t)) == 0)
            m_wire_type[t] = WIRE_TYPE_UNKNOWN;
        else if (m_wire_type[t] == WIRE_TYPE_UNKNOWN)
            m_wire_type[t] = WIRE_TYPE_PERIPHERY;
    }

    // Has to follow the loop above, which would otherwise turn an excluded type that has elements
    // back into periphery.
    mark(DYGR_TYPE_LIST_EXCLUDED, WIRE_TYPE_UNKNOWN);
    int refclk = 0;
    // A device without this key counts as 0, so the extra exclusions apply only when the key is
    // present and equals 1.
    if (basic->is_valid_int_enum(k_refclk_key)) refclk = basic->get_int_data(k_refclk_key);
    if (refclk == 1) mark(DYGR_TYPE_LIST_EXCLUDED_BY_KEY41, WIRE_TYPE_UNKNOWN);
    // Families with a kept list ignore every type outside it.
    std::vector<bool> kept(DEV_ELEMENT_MAX, false);
    bool has_kept_list = false;
    dygr_for_each_listed_type(DYGR_TYPE_LIST_KEPT_ONLY, m_base_family, m_family, [&](int t, int) {
        kept[t] = true;
        has_kept_list = true;
    });
    // Without this test, a family that has no kept list would lose all its wire types, because
    // kept is then false throughout.
    if (has_kept_list)
        for (int t = 0; t < DEV_ELEMENT_MAX; ++t)
            if (!kept[t]) m_wire_type[t] = WIRE_TYPE_UNKNOWN;
}

// Either restores the result of an earlier scan or runs the scan and stores its result. The
// statistics are printed in both cases.
void DYGR_FITTER_DELAY_INFO_BUILDER::setup_periphery_re_info() {
    note_call("setup_periphery_re_info");
    if (m_fdi_cache && m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PREPARATION_DATA)) {
        const DYGR_FDI_CACHE_OBJECT* object = m_fdi_cache->get_next_object(DYGR_FDI_CACHE_TYPE_PREPARATION_DATA);
        const DYGR_FDI_PREPARATION_DATA* data = object ? object->cast_to_preparation_data() : nullptr;
        VX_ASSERT_TEXT(data != nullptr, "preparation_data != NULL");
        // The cached table replaces the one from assign_wire_types. It was stored after the scan,
        // so it includes the types that the scan moved to UNKNOWN or INTERFACE.
        m_wire_type = data->get_wire_type();
        m_use_route_block_interface_info = data->get_use_route_block_interface_info();
        m_periphery_re_type_info = data->get_periphery_re_type_info();
        m_chip_conn_matrix = data->get_chip_conn_matrix();
        m_periphery_conn_matrix = data->get_periphery_conn_matrix();
        m_periphery_starting_points_set = data->get_periphery_starting_points_set();
    } else {
        scan_periphery_fanouts();
        if (m_fdi_cache) {
            auto* data = new DYGR_FDI_PREPARATION_DATA();
            data->set_wire_type(m_wire_type);
            data->set_use_route_block_interface_info(m_use_route_block_interface_info);
            data->set_periphery_re_type_info(m_periphery_re_type_info);
            data->set_chip_conn_matrix(m_chip_conn_matrix);
            data->set_periphery_conn_matrix(m_periphery_conn_matrix);
            data->set_periphery_starting_points_set(m_periphery_starting_points_set);
            // The cache owns the object from here on. The kind is marked as loaded only after the
            // object is in its list, because a set bit sends the next call to get_next_object,
            // which raises an error on an empty list.
            m_fdi_cache->add_object(data);
            m_fdi_cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PREPARATION_DATA);
            m_fdi_cache->set_data_loaded(true);
        }
    }
    print_wire_type_statistics();
}

// Runs in passes: set up a record per periphery type, walk the fanouts, check the type matrix,
// choose preferred neighbours, then collect the starting points. Later passes rely on the counts
// and flags of the earlier ones.
void DYGR_FITTER_DELAY_INFO_BUILDER::scan_periphery_fanouts() {
    const int n_types = DEV_ELEMENT_MAX;
    // Reads m_wire_type at each call, so a type that is changed further down is seen with its new
    // wire type by the loops that follow.
    auto wire = [this](int t) { return m_wire_type[t]; };
    std::vector<periphery_re_type_info> record(n_types);
    std::vector<std::vector<bool>> start(n_types);
    std::vector<bool> no_start(n_types, false);
    dygr_for_each_listed_type(DYGR_TYPE_LIST_NO_START, m_base_family, m_family, [&](int t, int) { no_start[t] = true; });
    for (int t = 1; t < n_types; ++t) {
        if (wire(t) != WIRE_TYPE_PERIPHERY) continue;
        periphery_re_type_info& r = record[t];
        r.re_type = static_cast<DEV_ELEMENT_ENUM>(t);
        r.nelem = static_cast<int32_t>(m_dygr_route_info->get_num_element(r.re_type));
        r.start_gid = m_dygr_route_info->get_global_id(r.re_type, 0);
        // Both flags start as true and are cleared when the walk finds a counted connection that
        // contradicts them.
        r.is_src = r.is_sink = true;
        // One flag per element, indexed by its position within the type. Types in the no-start
        // list begin with all flags false, and since the walk only clears flags, they add no
        // starting point.
        start[t].assign(static_cast<std::size_t>(std::max(r.nelem, 0)), !no_start[t]);
    }
    std::set<std::pair<int, int>> ignored;
    dygr_for_each_listed_type(DYGR_TYPE_LIST_IGNORED_CONNECTION, m_base_family, m_family,
                              [&](int f, int t) { ignored.insert({f, t}); });
    // Full squares over the element types, with row and column 0 left unused. check_against_die
    // expects this size when the matrices come back from an archive.
    m_chip_conn_matrix.assign(n_types, VTL_BOOL_VECTOR(n_types));
    m_periphery_conn_matrix.assign(n_types, VTL_BOOL_VECTOR(n_types));
    std::map<std::pair<int, int>, int> count;
    // Turns a gid into a position within its type, relying on the gids of a type being
    // consecutive. With start_gid 100 and 10 elements, gid 105 gives 5 and gid 110 is an error.
    // The first test catches smaller gids, for which the subtraction would wrap around. For a type
    // that is not periphery the flag list is empty, so every gid fails.
    auto index_in_type = [&](unsigned gid, int t) -> std::size_t {
        const std::size_t k = static_cast<std::size_t>(gid - record[t].start_gid);
        if (gid < record[t].start_gid || k >= start[t].size())
            VX_INTERNAL_ERROR(("routing element " + std::to_string(gid) + " lies outside the elements of its type " +
                               type_name(t))
                                  .c_str());
        return k;
    };

    for (int f = 1; f < n_types; ++f) {
        if (wire(f) == WIRE_TYPE_UNKNOWN) continue;
        const unsigned n = m_dygr_route_info->get_num_element(static_cast<DEV_ELEMENT_ENUM>(f));
        for (unsigned k = 0; k < n; ++k) {
            const unsigned gid = m_dygr_route_info->get_global_id(static_cast<DEV_ELEMENT_ENUM>(f), k);
            const DYGR_ROUTE_ELEMENT* e = m_dygr_route_info->get_route_element(gid);
            VX_ASSERT_TEXT(e != nullptr, "route_element != NULL");
            // Only edges before the first purely redundant one are walked, so the redundant ones
            // affect neither counts nor flags.
            const int edges = e->get_first_purely_redundant_edge();
            // A periphery element that drives nothing has no path to sample, so it cannot be a
            // starting point.
            if (wire(f) == WIRE_TYPE_PERIPHERY && edges <= 0) start[f][index_in_type(gid, f)] = false;
            for (int i = 0; i < edges; ++i) {
                const unsigned to_gid = e->get_fanout_incl_purely_redundant_edges(i);
                // (The dense types first: the fanouts' records lie scattered over the die.)
                const int t = indexed_element_type(to_gid);
                // An ignored connection leaves no trace in the matrix, the counts or the flags.
                // The empty test spares most families a set lookup per edge.
                if (wire(t) == WIRE_TYPE_UNKNOWN || (!ignored.empty() && ignored.count({f, t}))) continue;
                m_chip_conn_matrix[f].set(t);
                const bool fp = wire(f) == WIRE_TYPE_PERIPHERY, tp = wire(t) == WIRE_TYPE_PERIPHERY;
                if (fp) record[f].is_sink = false;
                if (fp && tp) {
                    // An element driven by another periphery element lies inside a path, not at
                    // its start. In a chain of periphery elements a, b, c only a keeps its flag.
                    start[t][index_in_type(to_gid, t)] = false;
                    record[t].is_src = false;
                }
                // A core driver clears is_src for the type but leaves the element's start flag, so
                // sampling can still begin where core wires enter the periphery.
                if (wire(f) == WIRE_TYPE_CORE && tp) record[t].is_src = false;
                if (fp || tp) ++count[{f, t}];
            }
        }
    }

    // Core and interface types may not connect directly in either direction. The last two checks
    // hold because the walk skipped UNKNOWN types and no wire type has changed since.
    for (int f = 1; f < n_types; ++f)
        for (int t = 1; t < n_types; ++t) {
            if (!m_chip_conn_matrix[f].test(t)) continue;
            VX_ASSERT_TEXT(!(m_wire_type[f] == WIRE_TYPE_INTERFACE && m_wire_type[t] == WIRE_TYPE_CORE),
                           "!(m_wire_type[itype] == WIRE_TYPE_INTERFACE && m_wire_type[to_type] == WIRE_TYPE_CORE)");
            VX_ASSERT_TEXT(!(m_wire_type[f] == WIRE_TYPE_CORE && m_wire_type[t] == WIRE_TYPE_INTERFACE),
                           "!(m_wire_type[itype] == WIRE_TYPE_CORE && m_wire_type[to_type] == WIRE_TYPE_INTERFACE)");
            VX_ASSERT_TEXT(m_wire_type[f] != WIRE_TYPE_UNKNOWN, "m_wire_type[itype] != WIRE_TYPE_UNKNOWN");
            VX_ASSERT_TEXT(m_wire_type[t] != WIRE_TYPE_UNKNOWN, "m_wire_type[to_type] != WIRE_TYPE_UNKNOWN");
        }

    // Preferred neighbours: the most frequent, the lower type on ties (the map walks types ascending).
    std::vector<std::pair<int, int>> best_out(n_types, {0, 0}), best_in(n_types, {0, 0});
    // A connection between two periphery types counts both as a fanout of f and as a fanin of t.
    // The strict comparison keeps the first of equals: if type 5 drives types 7 and 9 forty times
    // each, 7 is chosen.
    for (const auto& c : count) {
        const int f = c.first.first, t = c.first.second;
        if (wire(f) == WIRE_TYPE_PERIPHERY) {
            m_periphery_conn_matrix[f].set(t);
            if (c.second > best_out[f].second) best_out[f] = {t, c.second};
        }
        if (wire(t) == WIRE_TYPE_PERIPHERY) {
            m_periphery_conn_matrix[f].set(t);
            if (c.second > best_in[t].second) best_in[t] = {f, c.second};
        }
    }
    for (int p = 1; p < n_types; ++p) {
        if (wire(p) != WIRE_TYPE_PERIPHERY) continue;
        record[p].preferred_fanout_re_type = static_cast<DEV_ELEMENT_ENUM>(best_out[p].first);
        record[p].preferred_fanin_re_type = static_cast<DEV_ELEMENT_ENUM>(best_in[p].first);
        // Uses the counted fanin, before the fixed fanin list below can replace it, so an entry in
        // that list does not change is_src.
        if (record[p].preferred_fanin_re_type == DEV_ELEMENT_LAB_LINE) record[p].is_src = true;
        // For this base family an unconnected periphery type is reported and dropped. Once
        // UNKNOWN, it is passed over by the fixed lists and by the check for missing neighbours.
        if (static_cast<int>(m_base_family) == 48 && best_out[p].second == 0 && best_in[p].second == 0) {
            msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s",
                            (std::string("ERROR: Type ") + type_name(p) + " has no fanin or fanout for any instance!")
                                .c_str());
            m_wire_type[p] = WIRE_TYPE_UNKNOWN;
        }
    }
    // The lists replace the counted neighbours. They have to run before the next loop, as they can
    // supply a neighbour to a type for which the walk found none.
    dygr_for_each_listed_type(DYGR_TYPE_LIST_FIXED_FANOUT, m_base_family, m_family, [&](int t, int other) {
        if (wire(t) == WIRE_TYPE_PERIPHERY) record[t].preferred_fanout_re_type = static_cast<DEV_ELEMENT_ENUM>(other);
    });
    dygr_for_each_listed_type(DYGR_TYPE_LIST_FIXED_FANIN, m_base_family, m_family, [&](int t, int other) {
        if (wire(t) == WIRE_TYPE_PERIPHERY) record[t].preferred_fanin_re_type = static_cast<DEV_ELEMENT_ENUM>(other);
    });

    for (int p = 1; p < n_types; ++p) {
        if (wire(p) != WIRE_TYPE_PERIPHERY || record[p].preferred_fanin_re_type != 0 ||
            record[p].preferred_fanout_re_type != 0)
            continue;
        if (!m_use_route_block_interface_info) {
            // The type leaves the periphery here, so it gets no record below and is treated as an
            // interface type in the last loop.
            m_wire_type[p] = WIRE_TYPE_INTERFACE;
            continue;
        }
        VX_INTERNAL_ERROR((std::string("Problem with ") + type_name(p) +
                           ". Either this RE is a periphery RE that has no fanin nor fanout, " +
                           "or it is an interface RE that has no LL interface port mapping defined.")
                              .c_str());
    }

    // Built only now, when the wire types are final. Records are stored in ascending order of
    // type.
    m_periphery_starting_points_set.clear();
    m_periphery_re_type_info.clear();
    for (int t = 1; t < n_types; ++t) {
        if (wire(t) != WIRE_TYPE_PERIPHERY) continue;
        for (std::size_t k = 0; k < start[t].size(); ++k)
            if (start[t][k])
                m_periphery_starting_points_set.insert(
                    m_dygr_route_info->get_global_id(static_cast<DEV_ELEMENT_ENUM>(t), static_cast<unsigned>(k)));
        m_periphery_re_type_info.push_back(record[t]);
    }

    // Adds interface elements as starting points, one per pair of interface type and neighbour
    // type. If a thousand elements of f drive type t, only the first one found is inserted, which
    // keeps the set small.
    std::set<std::pair<int, int>> seen;
    for (int f = 1; f < n_types; ++f) {
        if (wire(f) != WIRE_TYPE_INTERFACE) continue;
        const unsigned n = m_dygr_route_info->get_num_element(static_cast<DEV_ELEMENT_ENUM>(f));
        for (unsigned k = 0; k < n; ++k) {
            const unsigned gid = m_dygr_route_info->get_global_id(static_cast<DEV_ELEMENT_ENUM>(f), k);
            const DYGR_ROUTE_ELEMENT* e = m_dygr_route_info->get_route_element(gid);
            VX_ASSERT_TEXT(e != nullptr, "route_element != NULL");
            for (int i = 0; i < e->get_fanout_size(); ++i) {
                const int t = route_element_of(e->get_fanout_incl_purely_redundant_edges(i)).get_element_enum();
                // The wire types may have changed since the first walk, so they are tested again
                // along with the ignored pairs.
                if (wire(t) == WIRE_TYPE_UNKNOWN || (!ignored.empty() && ignored.count({f, t}))) continue;
                if (wire(t) != WIRE_TYPE_INTERFACE && wire(t) != WIRE_TYPE_PERIPHERY) continue;
                if (!seen.insert({f, t}).second) continue;
                m_periphery_starting_points_set.insert(gid);
                m_periphery_conn_matrix[f].set(t);
            }
        }
    }
}

// Prints one line per known type, then the element totals per wire type, then the periphery
// records. Nothing is changed.
void DYGR_FITTER_DELAY_INFO_BUILDER::print_wire_type_statistics() const {
    int totals[4] = {0, 0, 0, 0};
    for (int t = 1; t < static_cast<int>(m_wire_type.size()); ++t) {
        const int32_t w = m_wire_type[t];
        if (w == WIRE_TYPE_UNKNOWN) continue;
        const int n = static_cast<int>(m_dygr_route_info->get_num_element(static_cast<DEV_ELEMENT_ENUM>(t)));
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s : type = %s, count = %d", type_name(t), dygr_wire_type_name(w),
                        n);
        // The wire type itself is the index into totals, so values outside 1 to 3 are left out.
        if (w > 0 && w < 4) totals[w] += n;
    }
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Statistics:");
    for (int w = WIRE_TYPE_CORE; w <= WIRE_TYPE_PERIPHERY; ++w)
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "wire type %s : total count = %d", dygr_wire_type_name(w),
                        totals[w]);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Periphery RE type info:");
    for (const periphery_re_type_info& r : m_periphery_re_type_info)
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "RE %s : is_src %d, is_sink %d, preferred fanin %s, preferred fanout %s",
                        type_name(r.re_type), r.is_src ? 1 : 0, r.is_sink ? 1 : 0, type_name(r.preferred_fanin_re_type),
                        type_name(r.preferred_fanout_re_type));
}
