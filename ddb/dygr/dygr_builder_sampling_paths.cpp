// The delay builder's sampling toolkit: lookups from a gid to its routing
// element, the connection lookup table's links, the geometry that chooses
// between hops, the two path constructors, path validity and the low-power
// tests, and the delay samples of one node, of a cached path, with added
// loads and fanout paths, and of the multicorner scaling.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_tim_interface.h"
#include "routinggraph.h"

namespace {

// The budget counts the whole path vector. In construct_sampling_path the starting element, its
// fanins and its fanouts therefore share one allowance, not one per direction.
const std::size_t k_path_budget = DYGR_FITTER_DELAY_INFO_BUILDER::SAMPLING_PATH_BUDGET;
// Makes the distance from the previous wire outrank the distance from the current one in
// get_spread_score. The second only settles near ties as long as it stays below 1000.
const int k_spread_weight = 1000;
// Lowest share of the previous sample that a delay with one more fanout path may have. After 100
// ps, 85 ps is about the limit and 80 ps fails the assertion.
const float k_nlspc_inaccuracy_delay_tolerance = 0.85f;

const char* const k_invalid_tree_delay =
    "the delay tree API is giving invalid delay values, please bug the timing modeling group to fix this!";

// Compares rise first and lets fall decide only on equal rise, so (10, 1) is greater than (9, 50).
// The added-load samples use this order to decide whether a new sample still grows.
bool is_delay_greater(const DYGR_DELAY& a, const DYGR_DELAY& b) {
    return a.rise_delay > b.rise_delay || (a.rise_delay == b.rise_delay && a.fall_delay > b.fall_delay);
}

// Deletes a delay tree when the sample stops, also on an internal error.
struct TREE_GUARD {
    // Owned by the guard from the moment build_delay_tree returns it. A tree gets exactly one
    // guard, because a copied guard would delete the same tree twice.
    s_tim_delay_tree_node* tree;
    ~TREE_GUARD() { DYGR_TIM_INTERFACE::delete_delay_tree(tree); }
};

}  // namespace

// ---- lookups -------------------------------------------------------------------

const DYGR_ROUTE_ELEMENT& DYGR_FITTER_DELAY_INFO_BUILDER::get_route_element(unsigned gid) const {
    return route_element_of(gid);
}

// Answers from the dense index when it holds a type for the element and otherwise reads the
// element itself, so the lookup works before index_element_types has run as well as after.
DEV_ELEMENT_ENUM DYGR_FITTER_DELAY_INFO_BUILDER::get_element_type(unsigned gid) const {
    // A routing element's gid is its tag plus its index.
    const unsigned n = gid - DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG;
    // The subtraction is unsigned: a gid below the tag wraps to a huge n, fails the size test and
    // takes the plain lookup.
    if (n < m_element_type_by_index.size() && m_element_type_by_index[n] != DEV_ELEMENT_INVALID)
        return static_cast<DEV_ELEMENT_ENUM>(m_element_type_by_index[n]);
    return route_element_of(gid).get_element_enum();
}

// index_element_types narrows each type to uint16_t; this keeps that cast from losing bits if the
// enum grows.
static_assert(DEV_ELEMENT_MAX <= 65535, "an element type fits 16 bits");

// Slot i stands for the gid that is the tag plus i. The index is a copy, so it has to be built
// again if the element vector changes.
void DYGR_FITTER_DELAY_INFO_BUILDER::index_element_types() {
    const std::size_t n = m_vector_route_elements_ptr->size();
    // Beyond the index bits a gid names no routing element: such a graph keeps the plain lookups.
    if (n > static_cast<std::size_t>(~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK)) return;
    // DEV_ELEMENT_INVALID marks a slot as not indexed, which get_element_type takes as the sign to
    // ask the element itself.
    m_element_type_by_index.assign(n, static_cast<uint16_t>(DEV_ELEMENT_INVALID));
    for (std::size_t i = 0; i < n; ++i) {
        // Held as an int so that both bounds are compared before the value is narrowed to 16 bits.
        const int type = (*m_vector_route_elements_ptr)[i].get_element_enum();
        // A type outside the element types stays out: its lookup stops as before.
        if (type > DEV_ELEMENT_INVALID && type < DEV_ELEMENT_MAX) m_element_type_by_index[i] = static_cast<uint16_t>(type);
    }
}

// Turns a gid into its position among the elements of its own type, which occupy one unbroken
// range. With first_index 100 and num_elements 50, element 120 gives 20, while element 150 gives a
// difference of 50 and stops with the error.
int DYGR_FITTER_DELAY_INFO_BUILDER::get_index_in_type(unsigned gid) const {
    const DEV_ELEMENT_ENUM type = get_element_type(gid);
    const DYGR_ROUTE_ELEMENT_LIST_INFO& info = (*m_vector_route_element_list_info_ptr)[type];
    // Clearing the mask bits leaves the index part of the gid, which counts over all types;
    // first_index is in the same count.
    const unsigned n = gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    if (n < info.first_index || n - info.first_index >= info.num_elements)
        VX_INTERNAL_ERROR(("routing element " + std::to_string(gid) + " lies outside the elements of its type " +
                           dstr_get_debug_string(type))
                              .c_str());
    return static_cast<int>(n - info.first_index);
}

// An element without a table entry gives DEV_ILLEGAL_GLOBAL_ID, the same value that ends a walk
// along the links. Callers cannot tell a missing entry from an entry without a fanin.
unsigned DYGR_FITTER_DELAY_INFO_BUILDER::get_connection_lookup_table_fanin(unsigned gid) const {
    const connection_lookup* c = find_lookup_entry(gid);
    return c ? c->fanin : DEV_ILLEGAL_GLOBAL_ID;
}

// Has the same double meaning as the fanin lookup. construct_fanout_path relies on it to recognise
// candidates that lead nowhere.
unsigned DYGR_FITTER_DELAY_INFO_BUILDER::get_connection_lookup_table_fanout(unsigned gid) const {
    const connection_lookup* c = find_lookup_entry(gid);
    return c ? c->fanout : DEV_ILLEGAL_GLOBAL_ID;
}

// A missing entry counts as not valid. Having a link and being valid are separate: an entry can
// carry a fanin or fanout and still be refused here.
bool DYGR_FITTER_DELAY_INFO_BUILDER::is_element_valid_for_sampling(unsigned gid) const {
    const connection_lookup* c = find_lookup_entry(gid);
    return c && c->valid;
}

// Compares the types of the table neighbours with the preferred ones of the element's row. A
// neighbour that does not exist passes; only a present one of another type fails. With both checks
// off the answer is true.
bool DYGR_FITTER_DELAY_INFO_BUILDER::has_preferred_neighbours(unsigned gid, bool check_fanin, bool check_fanout) const {
    const int row = element_row_of(get_element_type(gid));
    // Every element type asked about needs a row in m_element_info, because the row number indexes
    // that table directly below.
    VX_ASSERT_TEXT(row != -1, "re_type_idx != OPEN");
    const ELEMENT_INFO& info = m_element_info[row];
    if (check_fanin) {
        const unsigned f = get_connection_lookup_table_fanin(gid);
        if (f != DEV_ILLEGAL_GLOBAL_ID && get_element_type(f) != info.m_preferred_fanin_re_type) return false;
    }
    if (check_fanout) {
        const unsigned f = get_connection_lookup_table_fanout(gid);
        return f == DEV_ILLEGAL_GLOBAL_ID || get_element_type(f) == info.m_preferred_fanout_re_type;
    }
    return true;
}

// ---- geometry -------------------------------------------------------------------------

DYGR_FITTER_DELAY_INFO_BUILDER::LOCATION DYGR_FITTER_DELAY_INFO_BUILDER::get_wire_midpoint(unsigned gid) const {
    // The stored position is the wire's lower-left corner, so the midpoint adds half the length
    // whichever way the wire runs: along x for directions 1 and 2, along y for 3 and 4. A wire at
    // (10, 4) with direction 2 and length 5 gives (12, 4).
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
    LOCATION at(re.get_x(), re.get_y());
    // Integer division, so a wire of length 1 has half 0 and its corner stands for the midpoint.
    // Such wires return before their direction is looked at, and direction 0 is an error only from
    // length 2 on.
    const int half = re.get_length() / 2;
    if (half == 0) return at;
    switch (re.get_direction()) {
    case 0: VX_INTERNAL_ERROR("unsupported architecture");
    case 1: case 2: at.first += half; break;
    case 3: case 4: at.second += half; break;
    default: break;
    }
    return at;
}

// Only directions 2 and 3 run away from the stored corner and add the full length. At (10, 4) with
// length 4, direction 2 ends at (14, 4) and direction 1 at (10, 4).
DYGR_FITTER_DELAY_INFO_BUILDER::LOCATION DYGR_FITTER_DELAY_INFO_BUILDER::get_wire_end_point(unsigned gid) const {
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
    LOCATION at(re.get_x(), re.get_y());
    // An element without length has no direction to follow, so it returns before direction 0 can
    // raise the error.
    if (re.get_length() == 0) return at;
    switch (re.get_direction()) {
    case 0: VX_INTERNAL_ERROR("unsupported architecture");
    case 2: at.first += re.get_length(); break;
    case 3: at.second += re.get_length(); break;
    default: break;  // LEFT and DOWN wires end at their lower-left corner
    }
    return at;
}

// Manhattan distance: midpoints (12, 4) and (9, 8) are 3 + 4 = 7 apart. Both gids must be real
// elements.
int DYGR_FITTER_DELAY_INFO_BUILDER::get_midpoint_distance(unsigned one, unsigned two) const {
    VX_ASSERT_TEXT(one != DEV_ILLEGAL_GLOBAL_ID && two != DEV_ILLEGAL_GLOBAL_ID,
                   "one != DEV_ILLEGAL_GLOBAL_ID && two != DEV_ILLEGAL_GLOBAL_ID");
    const LOCATION a = get_wire_midpoint(one), b = get_wire_midpoint(two);
    return std::abs(a.first - b.first) + std::abs(a.second - b.second);
}

// Scores a hop from node to next, higher being better, so that a path moves away from where it
// came from. If next lies 5 from node and 3 from prev the score is 5 + 3 * 1000 = 3005, which
// beats 900 from node and 2 from prev with 2900.
int DYGR_FITTER_DELAY_INFO_BUILDER::get_spread_score(unsigned prev, unsigned node, unsigned next) const {
    VX_ASSERT_TEXT(node != DEV_ILLEGAL_GLOBAL_ID, "node != DEV_ILLEGAL_GLOBAL_ID");
    // The lowest score there is, since distances are never negative.
    if (next == DEV_ILLEGAL_GLOBAL_ID) return 0;
    // (get_midpoint_distance twice, with the next wire's midpoint read once.)
    const LOCATION at_node = get_wire_midpoint(node), at_next = get_wire_midpoint(next);
    const int d = std::abs(at_node.first - at_next.first) + std::abs(at_node.second - at_next.second);
    // Without a previous wire only the distance from the current one counts, unweighted.
    if (prev == DEV_ILLEGAL_GLOBAL_ID) return d;
    const LOCATION at_prev = get_wire_midpoint(prev);
    return d + k_spread_weight * (std::abs(at_prev.first - at_next.first) + std::abs(at_prev.second - at_next.second));
}

// ---- paths ----------------------------------------------------------------------------

int DYGR_FITTER_DELAY_INFO_BUILDER::construct_sampling_path(unsigned gid, std::vector<unsigned>& out_path,
                                                            bool with_fanouts, bool with_fanins) const {
    // Lays the path out in signal order, fanins first, then gid, then fanouts, and returns where
    // gid sits. For G with fanins A and then B, the vector grows to G, A, B, is reversed to B, A,
    // G with index 2, and the fanouts follow. Over budget, the path comes back empty with -1.
    VX_ASSERT_TEXT(m_connection_lookup.size() != 0, "m_connection_lookup.size() != 0");
    VX_ASSERT_TEXT(out_path.size() == 0, "out_path.size() == 0");
    out_path.push_back(gid);
    // The one-step index and the dense types read in place (the lookups' own paths otherwise).
    const unsigned tag = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG;
    // An empty slot in the one-step index is not proof of a missing entry, so it still falls
    // through to find_lookup_entry.
    auto entry = [&](unsigned g) {
        const unsigned n = g - tag;
        const connection_lookup* c = n < m_lookup_by_element.size() ? m_lookup_by_element[n] : nullptr;
        return c ? c : find_lookup_entry(g);
    };
    // Repeats the dense read of get_element_type, and goes to that method when the slot is absent
    // or unset.
    auto type_of = [&](unsigned g) {
        const unsigned n = g - tag;
        return n < m_element_type_by_index.size() && m_element_type_by_index[n] != DEV_ELEMENT_INVALID
                   ? static_cast<DEV_ELEMENT_ENUM>(m_element_type_by_index[n])
                   : get_element_type(g);
    };
    // Appends the links one way until a stop type; false when the path grows beyond the budget.
    auto walk = [&](bool fanins) {
        // Walking back ends at a source type and walking forward at a sink type. Reaching an
        // element without a link also ends the walk, so the path's ends need not be a source and a
        // sink; is_path_valid_for_delay_sampling checks that separately.
        const VTL_BOOL_VECTOR& stop = fanins ? m_is_route_src : m_is_route_sink;
        auto next = [&](unsigned g) {
            const connection_lookup* c = entry(g);
            return c ? (fanins ? c->fanin : c->fanout) : DEV_ILLEGAL_GLOBAL_ID;
        };
        // The stop test applies to the elements reached, not to gid itself: a gid of a stop type
        // still has its link followed.
        for (unsigned cur = next(gid); cur != DEV_ILLEGAL_GLOBAL_ID; cur = next(cur)) {
            out_path.push_back(cur);
            // Links that form a loop never give an illegal id, and this ends them. It comes before
            // the stop test, so a stop element that takes the size past the budget still fails.
            if (out_path.size() > k_path_budget) return false;
            if (stop.test(type_of(cur))) break;
        }
        return true;
    };
    int idx = 0;
    // The fanins have to be walked first. The reversal below turns the whole vector round, and
    // fanouts already in it would land in front of gid.
    if (with_fanins) {
        if (!walk(true)) {
            out_path.clear();
            return -1;
        }
        std::reverse(out_path.begin(), out_path.end());
        // After the reversal gid is last. Fanouts are appended behind it, so the index stays
        // right; without fanins gid is first and the index stays 0.
        idx = static_cast<int>(out_path.size()) - 1;
    }
    if (with_fanouts && !walk(false)) {
        out_path.clear();
        return -1;
    }
    return idx;
}

// Builds a side branch that leaves gid and ends at a sink. The branch does not contain gid itself,
// its first element has first_hop_type, and no element comes from the excluded set. Later hops
// prefer the table's link and fall back to the edge with the best spread score. The result is true
// only if the last element is a sink type.
bool DYGR_FITTER_DELAY_INFO_BUILDER::construct_fanout_path(unsigned gid, std::vector<unsigned>& out_path,
                                                          const std::set<unsigned>& excluded,
                                                          DEV_ELEMENT_ENUM first_hop_type) const {
    VX_ASSERT_TEXT(out_path.size() == 0, "out_path.size() == 0");
    // Gives the first hop a previous wire to spread away from; the score copes with an illegal id
    // here.
    unsigned prev = get_connection_lookup_table_fanin(gid);
    unsigned cur = gid;
    for (;;) {
        VX_ASSERT_TEXT(cur != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
        // Tested before a hop is sought, so the path ends at the first sink it reaches. The inner
        // assertion demands that gid itself is not a sink.
        if (m_is_route_sink.test(get_element_type(cur))) {
            VX_ASSERT_TEXT(out_path.size() > 0, "out_path.size() > 0");
            break;
        }
        // The first hop skips the table: it must have first_hop_type, which the table's single
        // link does not promise, so it is picked from the edges.
        if (!out_path.empty()) {
            const unsigned f = get_connection_lookup_table_fanout(cur);
            if (f != DEV_ILLEGAL_GLOBAL_ID && is_element_valid_for_sampling(f) && excluded.count(f) == 0) {
                out_path.push_back(f);
                prev = cur;
                cur = f;
                continue;
            }
        }
        const DYGR_ROUTE_ELEMENT& re = get_route_element(cur);
        unsigned choice = DEV_ILLEGAL_GLOBAL_ID;
        int best_score = 0;
        // Purely redundant edges start at this bound and are not considered as hops.
        for (int e = 0; e < re.get_first_purely_redundant_edge(); ++e) {
            const unsigned t = re.get_fanout_incl_purely_redundant_edges(e);
            const DEV_ELEMENT_ENUM t_type = get_element_type(t);
            // Only the first hop is tied to a type; once the path has an element, an edge to any
            // type may compete.
            if (!out_path.empty() || t_type == first_hop_type) {
                if (excluded.count(t)) continue;
                // A candidate must either have a table fanout to go on with or be a valid sink
                // itself. Otherwise a high score could draw the path into a dead end.
                const bool leads_on = get_connection_lookup_table_fanout(t) != DEV_ILLEGAL_GLOBAL_ID ||
                                      (m_is_route_sink.test(t_type) && is_element_valid_for_sampling(t));
                if (!leads_on) continue;
                const int score = get_spread_score(prev, cur, t);
                // The first usable candidate is taken whatever its score, even 0. After that only
                // a strictly higher score replaces it, so the earliest edge wins a tie.
                if (choice == DEV_ILLEGAL_GLOBAL_ID || score > best_score) {
                    choice = t;
                    best_score = score;
                }
            }
        }
        // Without a candidate the loop ends through the illegal id and the return value is false.
        // The hops found so far then stay in out_path, so a caller must go by the result and not
        // by whether the path is empty.
        if (choice != DEV_ILLEGAL_GLOBAL_ID) out_path.push_back(choice);
        prev = cur;
        cur = choice;
        if (cur == DEV_ILLEGAL_GLOBAL_ID) break;
        // A path that loops through the table never reaches a sink: the budget ends it.
        if (out_path.size() > k_path_budget) {
            out_path.clear();
            return false;
        }
    }
    return !out_path.empty() && m_is_route_sink.test(get_element_type(out_path.back()));
}

// Collects the elements already used. The set is handed back to construct_fanout_path, which keeps
// later branches from sharing an element with earlier ones.
void DYGR_FITTER_DELAY_INFO_BUILDER::add_path_to_set(const std::vector<unsigned>& path, std::set<unsigned>& excluded) {
    excluded.insert(path.begin(), path.end());
}

// Looks at the two ends only; the elements between them and their links are taken as given. A
// fanout path starts after the measured element, not at a source, so its caller switches the
// source check off.
bool DYGR_FITTER_DELAY_INFO_BUILDER::is_path_valid_for_delay_sampling(const std::vector<unsigned>& path,
                                                                     bool check_source, bool check_sink) const {
    if (path.empty()) return false;
    if (check_source && !m_is_route_src.test(get_element_type(path.front()))) return false;
    if (check_sink && !m_is_route_sink.test(get_element_type(path.back()))) return false;
    return true;
}

// A switch's delay is booked on one of its two sides, the front one if is_front_delay_lumped is
// set and the rear one otherwise. Only that side's type decides. A pair unknown to the switch map
// counts as not low power.
bool DYGR_FITTER_DELAY_INFO_BUILDER::switch_touches_low_power_re(DEV_ELEMENT_ENUM from_type,
                                                                 DEV_ELEMENT_ENUM to_type) const {
    VX_ASSERT_TEXT(m_switch_map != nullptr, "m_switch_map != 0");
    auto it = m_switch_map->find(DYGR_ELEM_PAIR(from_type, to_type));
    if (it == m_switch_map->end()) return false;
    return m_is_low_power_re.test(it->second.is_front_delay_lumped ? from_type : to_type);
}

// True as soon as one switch along the path books its delay on a low-power type. This decides
// whether a later power setting has to simulate the path again.
bool DYGR_FITTER_DELAY_INFO_BUILDER::path_touches_low_power_re(const std::vector<unsigned>& path) const {
    VX_ASSERT_TEXT(m_switch_map != nullptr, "m_switch_map != 0");
    if (path.empty()) return false;
    // A single element has no switch to judge, so its own type is tested.
    if (path.size() == 1) return m_is_low_power_re.test(get_element_type(path[0]));
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        if (switch_touches_low_power_re(get_element_type(path[i]), get_element_type(path[i + 1]))) return true;
    return false;
}

// ---- delay samples ---------------------------------------------------------------------

DYGR_DELAY DYGR_FITTER_DELAY_INFO_BUILDER::simulate_path_delay(const std::vector<unsigned>& path, int idx,
                                                               bool record_route) {
    // The tree is annotated before a delay is read, and the guard deletes it on every way out.
    TREE_GUARD guard{m_tim_interface_ptr->build_delay_tree(path)};
    m_tim_interface_ptr->annotate_delay_tree(guard.tree, 0);
    // The tree counts its nodes one ahead of the path: path[2] is node 3.
    const DYGR_DELAY delay = m_tim_interface_ptr->get_nth_router_node_delay(guard.tree, idx + 1, false);
    if (!delay.is_legal()) VX_INTERNAL_ERROR(k_invalid_tree_delay);
    // The route is read from the same annotated tree, so its delays belong to the same simulation
    // as the returned one. It holds copies of gids and delays and outlives the tree.
    if (record_route) {
        SAMPLED_ROUTE route = get_tree_node_delays(guard.tree);
        add_sampled_route(route);
    }
    return delay;
}

DYGR_FITTER_DELAY_INFO_BUILDER::SAMPLED_ROUTE DYGR_FITTER_DELAY_INFO_BUILDER::simulate_route(
    const std::vector<unsigned>& route) {
    // Simulates a given list of elements and returns the delay of each node, leaving it to the
    // caller to store the route.
    TREE_GUARD guard{m_tim_interface_ptr->build_delay_tree(route)};
    m_tim_interface_ptr->annotate_delay_tree(guard.tree, 0);
    return get_tree_node_delays(guard.tree);
}

// Has three outcomes. An invalid element or an unwanted neighbour gives an illegal delay; a path
// skipped in a later power setting gives a zero delay; otherwise the simulated delay is returned.
// Callers must keep zero and illegal apart, and may use out_path and out_idx only after the last
// two.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_node_delay(DYGR_DELAY& out, unsigned gid, bool check_fanin,
                                                       bool check_fanout, bool record_route,
                                                       std::vector<unsigned>& out_path, int& out_idx,
                                                       bool skip_unless_low_power) {
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    VX_ASSERT_TEXT(m_connection_lookup.size() != 0, "m_connection_lookup.size() != 0");
    if (!is_element_valid_for_sampling(gid)) {
        out = DYGR_DELAY::ILLEGAL_DYGR_DELAY;
        return;
    }
    std::vector<unsigned> path;
    // A path over budget comes back empty and is caught by the assertion that follows, before idx
    // -1 can be used.
    const int idx = construct_sampling_path(gid, path, true, true);
    VX_ASSERT_TEXT(path.size() != 0, "path.size() != 0");
    const int row = element_row_of(get_element_type(gid));
    VX_ASSERT_TEXT(row != -1, "re_type_idx != OPEN");
    const ELEMENT_INFO& info = m_element_info[row];
    // Checks the neighbours in the built path. With idx 2 in a path of 3 elements there is no
    // fanout to compare, and the fanout check passes.
    if ((check_fanin && idx > 0 && get_element_type(path[idx - 1]) != info.m_preferred_fanin_re_type) ||
        (check_fanout && idx < static_cast<int>(path.size()) - 1 &&
         get_element_type(path[idx + 1]) != info.m_preferred_fanout_re_type)) {
        out = DYGR_DELAY::ILLEGAL_DYGR_DELAY;
        return;
    }
    DYGR_DELAY delay(0.0f, 0.0f);
    // After the first power setting, a path without a low-power switch is not simulated again if
    // the caller asked for that; its delay stays 0.
    if (!(skip_unless_low_power && m_first_power_setting_done && !path_touches_low_power_re(path)))
        delay = simulate_path_delay(path, idx, record_route);
    out_path = path;
    out_idx = idx;
    out = delay;
}

// For callers that need only the delay: the path and index go into locals and are dropped.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_node_delay(DYGR_DELAY& out, unsigned gid, bool check_fanin,
                                                       bool check_fanout, bool record_route,
                                                       bool skip_unless_low_power) {
    std::vector<unsigned> path;
    int idx = -1;
    sample_node_delay(out, gid, check_fanin, check_fanout, record_route, path, idx, skip_unless_low_power);
}

// Measures a path kept in the cache without building it from the connection table. The cached
// index names the measured element.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_cached_path_delay(DYGR_DELAY& out, const DYGR_FDI_PATH& cached,
                                                              bool record_route, bool skip_unless_low_power) {
    // Set first so that a skipped path returns an illegal delay, unlike sample_node_delay, which
    // reports zero for a skip.
    out = DYGR_DELAY::ILLEGAL_DYGR_DELAY;
    const std::vector<unsigned> path(cached.get_path().begin(), cached.get_path().end());
    if (skip_unless_low_power && m_first_power_setting_done && !path_touches_low_power_re(path)) return;
    // The cache's check keeps m_idx inside its path; an empty path is no measurement.
    VX_ASSERT_TEXT(!path.empty() && cached.get_idx() >= 0 && cached.get_idx() < static_cast<int>(path.size()),
                   "cached path holds its measured element");
    TREE_GUARD guard{m_tim_interface_ptr->build_delay_tree(path)};
    m_tim_interface_ptr->annotate_delay_tree(guard.tree, 0);
    const DYGR_DELAY delay = m_tim_interface_ptr->get_nth_router_node_delay(guard.tree, cached.get_idx() + 1, false);
    VX_ASSERT_TEXT(delay.is_legal(), "delay.is_legal()");
    if (record_route) {
        SAMPLED_ROUTE route = get_tree_node_delays(guard.tree);
        add_sampled_route(route);
    }
    out = delay;
}

// Follows the single chain of children and pairs each router node's gid with its delay. It fits
// only an unbranched tree, as the assertions demand exactly one child at the root and at each
// router node.
DYGR_FITTER_DELAY_INFO_BUILDER::SAMPLED_ROUTE DYGR_FITTER_DELAY_INFO_BUILDER::get_tree_node_delays(
    const s_tim_delay_tree_node* tree) const {
    const int n = m_tim_interface_ptr->get_num_router_nodes(tree);
    // The lower bound of 0 keeps a negative count from turning into a huge size.
    SAMPLED_ROUTE route(static_cast<std::size_t>(std::max(n, 0)),
                        NODE_DELAY(DEV_ILLEGAL_GLOBAL_ID, DYGR_DELAY::ILLEGAL_DYGR_DELAY));
    VX_ASSERT_TEXT(tree != nullptr && tree->num_children == 1, "node->num_children == 1");
    // The root is not a router node; the first path element is its only child.
    const s_tim_delay_tree_node* node = tree->children[0];
    for (int k = 0; k < n; ++k) {
        VX_ASSERT_TEXT(node != nullptr && node->gid != DEV_ILLEGAL_GLOBAL_ID,
                       "node != NULL && node->gid != DEV_ILLEGAL_GLOBAL_ID");
        route[k] = NODE_DELAY(node->gid, m_tim_interface_ptr->get_router_node_delay(node, false));
        // This holds for the last router node too, so the tree must go on by one node behind the
        // route.
        VX_ASSERT_TEXT(node->num_children == 1, "node->num_children == 1");
        node = node->children[0];
    }
    return route;
}

// Takes over the route's contents by swapping, which leaves the caller's route empty. The order of
// these calls matters: annotate_switch_delays tells general routes from the others by their
// position in the list.
void DYGR_FITTER_DELAY_INFO_BUILDER::add_sampled_route(SAMPLED_ROUTE& route) {
    m_sampled_routes.push_back(SAMPLED_ROUTE());
    m_sampled_routes.back().swap(route);
}

// Measures gid at the end of its path while more and more sinks are hung on the tree. out[0] is
// the delay without extra load, and each later sample is greater than the one before by
// is_delay_greater. The result may hold fewer samples than m_num_fanout_samples.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_delays_with_added_loads(unsigned gid, std::vector<DYGR_DELAY>& out) {
    VX_ASSERT_TEXT(out.size() == 0, "out_sampled_delay.size() == 0");
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    std::vector<unsigned> path;
    const int idx = construct_sampling_path(gid, path, true, true);
    VX_ASSERT_TEXT(path.size() > 0, "path.size() > 0");
    // The measured element must be the path's last one, with no fanout behind it.
    VX_ASSERT_TEXT(idx == static_cast<int>(path.size()) - 1, "re_idx == ((int)path.size() - 1)");
    VX_ASSERT_TEXT(is_path_valid_for_delay_sampling(path), "is_path_valid_for_delay_sampling(path)");
    // How far a delay may fall below the last sample before it counts as an error and not as
    // noise.
    const float delay_tolerance = static_cast<int>(m_family) == 51 ? 8e-12f : 1e-12f;
    TREE_GUARD guard{m_tim_interface_ptr->build_delay_tree(path)};
    m_tim_interface_ptr->annotate_delay_tree(guard.tree, 0);
    out.push_back(m_tim_interface_ptr->get_nth_router_node_delay(guard.tree, idx + 1, false));
    VX_ASSERT_TEXT(out[0].is_legal(), "out_sampled_delay[0].is_legal()");
    int count = 1;
    // Counts kept samples, not added sinks. A sink that leaves the delay unchanged adds no sample,
    // and the loop goes on to the next sink.
    while (count < m_options.m_num_fanout_samples) {
        if (!m_tim_interface_ptr->add_extra_lab_sink(guard.tree)) break;
        // The tree has changed, so it is annotated again before the delay is read.
        m_tim_interface_ptr->annotate_delay_tree(guard.tree, 0);
        const DYGR_DELAY d = m_tim_interface_ptr->get_nth_router_node_delay(guard.tree, idx + 1, false);
        VX_ASSERT_TEXT(d.is_legal(), "delay.is_legal()");
        const DYGR_DELAY last = out.back();
        if (d == last) continue;
        // Stops only if both edges fell by at least the tolerance. With 1 ps and a last sample of
        // (100, 100), (98, 98) is an error, while (98, 101) passes and ends the sampling at the
        // next test.
        if (!(d.fall_delay + delay_tolerance - last.fall_delay > 0 || d.rise_delay + delay_tolerance - last.rise_delay > 0))
            VX_INTERNAL_ERROR("(delay.fall_delay + delay_tolerance - out_sampled_delay[ifanout - 1].fall_delay) > 0 || "
                              "(delay.rise_delay + delay_tolerance - out_sampled_delay[ifanout - 1].rise_delay) > 0");
        if (!is_delay_greater(d, last)) break;
        out.push_back(d);
        ++count;
    }
}

// Measures gid while whole branches down to a sink are added at it one by one. out[0] is the delay
// with the main path alone, and sample k has k extra branches.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_delays_with_fanout_paths(unsigned gid, std::vector<DYGR_DELAY>& out,
                                                                     DEV_ELEMENT_ENUM first_hop_type) {
    VX_ASSERT_TEXT(out.size() == 0, "out_sampled_delay.size() == 0");
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    std::vector<unsigned> path;
    const int idx = construct_sampling_path(gid, path, true, true);
    VX_ASSERT_TEXT(path.size() > 0, "path.size() > 0");
    std::set<unsigned> excluded;
    // The main path goes into the set before the first branch is sought, or a branch could run
    // over elements the tree already contains.
    add_path_to_set(path, excluded);
    VX_ASSERT_TEXT(is_path_valid_for_delay_sampling(path), "is_path_valid_for_delay_sampling(path)");
    TREE_GUARD guard{m_tim_interface_ptr->build_delay_tree(path)};
    m_tim_interface_ptr->annotate_delay_tree(guard.tree, 0);
    out.push_back(m_tim_interface_ptr->get_nth_router_node_delay(guard.tree, idx + 1, false));
    VX_ASSERT_TEXT(out[0].is_legal(), "out_sampled_delay[0].is_legal()");
    int count = 1;
    while (count < m_options.m_num_fanout_samples) {
        std::vector<unsigned> fanout_path;
        // When no further separate branch exists, the samples gathered so far are the result,
        // possibly fewer than asked for.
        if (!construct_fanout_path(gid, fanout_path, excluded, first_hop_type)) break;
        VX_ASSERT_TEXT(fanout_path.size() > 0, "fanout_path.size() > 0");
        VX_ASSERT_TEXT(is_path_valid_for_delay_sampling(fanout_path, false, true),
                       "is_path_valid_for_delay_sampling(fanout_path, false, true)");
        add_path_to_set(fanout_path, excluded);
        // The branch is attached at the node of the measured element, counted one ahead of its
        // path index.
        m_tim_interface_ptr->add_fanout_path(guard.tree, idx + 1, fanout_path);
        m_tim_interface_ptr->annotate_delay_tree(guard.tree, 0);
        DYGR_DELAY d = m_tim_interface_ptr->get_nth_router_node_delay(guard.tree, idx + 1, false);
        VX_ASSERT_TEXT(d.is_legal(), "fanout_delay.is_legal()");
        const DYGR_DELAY last = out.back();
        VX_ASSERT_TEXT(d.rise_delay >= last.rise_delay * k_nlspc_inaccuracy_delay_tolerance,
                       "fanout_delay.rise_delay >= out_sampled_delay.back().rise_delay * "
                       "NLSPC_INACCURACY_DELAY_TOLERANCE");
        VX_ASSERT_TEXT(d.fall_delay >= last.fall_delay * k_nlspc_inaccuracy_delay_tolerance,
                       "fanout_delay.fall_delay >= out_sampled_delay.back().fall_delay * "
                       "NLSPC_INACCURACY_DELAY_TOLERANCE");
        // If either edge fell, the whole last sample is repeated, so neither edge ever decreases
        // along the list. After (100, 90), a measured (98, 95) is stored as (100, 90). The repeat
        // still counts, which keeps the sample's position equal to the number of branches.
        if (last.rise_delay > d.rise_delay || last.fall_delay > d.fall_delay) d = last;
        out.push_back(d);
        ++count;
    }
}

// Annotates one tree twice, with 0 and then with 1, and compares the delay at the sink, not that
// of a single node, so the whole path enters the scaling data under the route type of gid.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_multicorner_scaling(unsigned gid) {
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    VX_ASSERT_TEXT(is_element_valid_for_sampling(gid), "is_element_valid_for_sampling( gid )");
    std::vector<unsigned> path;
    construct_sampling_path(gid, path, true, true);
    VX_ASSERT_TEXT(path.size() != 0, "path.size() != 0");
    const DEV_ELEMENT_ENUM type = get_element_type(gid);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "\t Including into multicorner scaling factor calculation: %s",
                    dstr_get_debug_string(type));
    TREE_GUARD guard{m_tim_interface_ptr->build_delay_tree(path)};
    m_tim_interface_ptr->annotate_delay_tree(guard.tree, 0);
    // Read out before the tree is annotated again with 1; otherwise both delays would come from
    // the second annotation.
    DYGR_DELAY default_delay = m_tim_interface_ptr->get_sink_delay(guard.tree);
    m_tim_interface_ptr->annotate_delay_tree(guard.tree, 1);
    const DYGR_DELAY min_delay = m_tim_interface_ptr->get_sink_delay(guard.tree);
    VX_ASSERT_TEXT(default_delay.is_legal(), "default_delay.is_legal()");
    VX_ASSERT_TEXT(min_delay.is_legal(), "min_delay.is_legal()");
    // All four values must be non-zero before they go into the scaling data.
    VX_ASSERT_TEXT(default_delay.rise_delay != 0.0f && default_delay.fall_delay != 0.0f,
                   "default_delay.rise_delay != 0.0 && default_delay.fall_delay != 0.0");
    VX_ASSERT_TEXT(min_delay.rise_delay != 0.0f && min_delay.fall_delay != 0.0f,
                   "min_delay.rise_delay != 0.0 && min_delay.fall_delay != 0.0");
    const DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE route_type = get_scaling_factor_route_type(type);
    // With several operating conditions only the default delay is passed on. The minimum delay is
    // measured and checked all the same, but used only in the other branch.
    if (m_has_multiple_operating_conditions)
        m_delays->add_scaling_factor_computation_data(route_type, m_current_sampling_power_mode, default_delay);
    else
        m_delays->update_scaling_factors_with_delays(route_type, m_current_sampling_power_mode, default_delay, min_delay,
                                                     m_options.m_has_risefall_support);
}

// Only the types listed here may be given to sample_multicorner_scaling. A type that is missing
// stops the build, so a newly sampled type needs its case added.
DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE DYGR_FITTER_DELAY_INFO_BUILDER::get_scaling_factor_route_type(
    DEV_ELEMENT_ENUM type) const {
    switch (type) {
    case DEV_ELEMENT_LOCAL: case DEV_ELEMENT_LE_BUFFER: case DEV_ELEMENT_H4: case DEV_ELEMENT_H8: case DEV_ELEMENT_H20:
    case DEV_ELEMENT_H24: case DEV_ELEMENT_V4: case DEV_ELEMENT_V8: case DEV_ELEMENT_V12: case DEV_ELEMENT_V16:
    case DEV_ELEMENT_IO_BUS:
        return DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE_0;
    case DEV_ELEMENT_LAB_CLK:
        return DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE_1;
    default:
        VX_INTERNAL_ERROR("Unexpected re type");
    }
}
