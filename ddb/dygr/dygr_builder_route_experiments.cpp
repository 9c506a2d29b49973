// The delay builder's route experiments: a route described by the element
// types of its steps, adapted to the device and searched depth first along
// the routing graph's fanouts, from every element of its first type.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_builder_type_lists.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_tim_interface.h"
#include "routinggraph.h"

namespace {

// Marks a step index or a coordinate as unset. The search also compares the result of
// element_row_of with it and refuses an element whose type has no row.
const int k_open = -1;
// Size of an experiment's forbidden-switch set. The search compares a driver type with this size
// before testing its bit, so a number at or above it is not refused.
const uint32_t k_num_switch_types = 426;

}  // namespace

// m_has_wire_mux keeps its value, so one experiment object can be reset and refilled for row after
// row. Swapping the step list with an empty temporary also gives up its capacity.
void DYGR_FITTER_DELAY_INFO_BUILDER::ROUTE_EXPERIMENT::reset() {
    m_name = "UNKNOWN";
    std::vector<DEV_ELEMENT_ENUM>().swap(m_route_elements);
    // Shrinking to zero first is what clears the set: resizing to the size it already has would
    // keep the bits of the previous experiment.
    m_forbidden_switches.resize(0);
    m_forbidden_switches.resize(k_num_switch_types, false);
    m_full_length_element = DEV_ELEMENT_MAX;
    m_offset_x = m_offset_y = 0;
    m_idx_start = m_idx_end = k_open;
    m_start_x = m_start_y = k_open;
    m_check_offset = false;
    m_check_lab_at_end = false;
}

// The first marked step becomes the start of the measured segment, the second its end, and a third
// fails the assertion. Marks on steps 1 and 3 of a five-step route give m_idx_start 1 and
// m_idx_end 3.
void DYGR_FITTER_DELAY_INFO_BUILDER::ROUTE_EXPERIMENT::add_step(DEV_ELEMENT_ENUM type, bool mark) {
    if (mark) {
        const int index = static_cast<int>(m_route_elements.size());
        if (m_idx_start == k_open) {
            m_idx_start = index;
        } else {
            VX_ASSERT_TEXT(m_idx_end == k_open, "m_idx_end == OPEN");
            m_idx_end = index;
        }
    }
    m_route_elements.push_back(type);
}

// On a device with wire muxes each wire becomes two steps, the mux and then the wire. The start
// mark goes to the mux and the end mark to the wire, so the segment covers both wires with their
// muxes. Two marked wires give mux 0, wire 1, mux 2, wire 3 with start 0 and end 3; without muxes
// they give 0 and 1.
void DYGR_FITTER_DELAY_INFO_BUILDER::ROUTE_EXPERIMENT::add_wire_step(DEV_ELEMENT_ENUM type, bool mark) {
    if (!m_has_wire_mux) {
        add_step(type, mark);
        return;
    }
    // Read before the first add_step, which may set m_idx_start. Testing afterwards would let one
    // mark set both the start and the end.
    const bool start_open = m_idx_start == k_open;
    add_step(DEV_ELEMENT_WIRE_MUX, mark && start_open);
    add_step(type, mark && !start_open);
}

// Both marks must be set by now. The experiment is modified even when the result is false, and a
// mirror row that follows builds on that modified state. False means that the device has no
// element of some step type, so the route cannot exist there.
bool DYGR_FITTER_DELAY_INFO_BUILDER::prepare_route_experiment(ROUTE_EXPERIMENT& exp) const {
    VX_ASSERT_TEXT(exp.m_idx_start >= 0, "exp.m_idx_start >= 0");
    VX_ASSERT_TEXT(exp.m_idx_end != k_open && exp.m_idx_end < static_cast<int>(exp.m_route_elements.size()),
                   "exp.m_idx_end != OPEN && exp.m_idx_end < static_cast<int>(exp.m_route_elements.size())");
    const int base = m_base_family;
    if (base == 6 || base == 51 || base == 50 || base == 42) {
        exp.m_forbidden_switches.set(DEV_ROUTING_SWITCH_FDIM_SEG4H);
        exp.m_forbidden_switches.set(DEV_ROUTING_SWITCH_FDIM_SEG4V);
        exp.m_forbidden_switches.set(DEV_ROUTING_SWITCH_LIM_SNEAK);
    }
    const int nx = m_place_info->get_nx(), ny = m_place_info->get_ny();
    // An offset that no route inside the grid can have is dropped, unless a full-length wire fixes the route.
    if (exp.m_full_length_element == DEV_ELEMENT_MAX && (std::abs(exp.m_offset_x) >= nx - 2 || std::abs(exp.m_offset_y) >= ny - 2)) {
        // With nx = 20 the largest x offset kept is 17, the distance from column 1 to column 18;
        // an offset of 18 or more clears both components. The route is then accepted wherever it
        // ends.
        exp.m_check_offset = false;
        exp.m_offset_x = exp.m_offset_y = 0;
    }
    for (DEV_ELEMENT_ENUM type : exp.m_route_elements)
        if (m_dygr_route_info->get_num_element(type) == 0) return false;
    return true;
}

// Lists, for each element of the first type, the numbers of its edges that lead to the second
// type, so that the search need not scan all fanouts of each candidate. Tables are kept per pair
// of types, unusable ones included, and a later experiment with the same first two steps reuses
// them.
const DYGR_FITTER_DELAY_INFO_BUILDER::FIRST_STEP_EDGES& DYGR_FITTER_DELAY_INFO_BUILDER::first_step_edges(
    DEV_ELEMENT_ENUM first, DEV_ELEMENT_ENUM second) {
    const std::pair<int, int> key(first, second);
    auto found = m_first_step_edges.find(key);
    if (found != m_first_step_edges.end()) return found->second;
    FIRST_STEP_EDGES table;
    const unsigned n = m_dygr_route_info->get_num_element(first);
    table.offsets.reserve(static_cast<std::size_t>(n) + 1);
    // Element k owns the entries from offsets[k] up to but not including offsets[k + 1]. Matching
    // edge counts of 2, 0 and 3 give the offsets 0, 2, 2, 5.
    table.offsets.push_back(0);
    for (unsigned k = 0; k < n && table.usable; ++k) {
        const DYGR_ROUTE_ELEMENT& re = get_route_element(m_dygr_route_info->get_global_id(first, k));
        const int edges = re.get_first_purely_redundant_edge();
        // Edge numbers are stored in 16 bits, so 65536 edges (0 to 65535) still fit. One element
        // with more ends the build, and the incomplete table must not be read; the caller checks
        // usable first.
        table.usable = edges <= 65536;
        for (int e = 0; e < edges && table.usable; ++e)
            if (get_element_type(re.get_fanout_incl_purely_redundant_edges(e)) == second)
                table.edges.push_back(static_cast<uint16_t>(e));
        table.offsets.push_back(static_cast<uint32_t>(table.edges.size()));
    }
    return m_first_step_edges.emplace(key, std::move(table)).first->second;
}

// Collects the distinct displacements (dx, dy) by which an edge from any element of the source
// type can move, grouped by the target's type. A target type is in by_target if its displacements
// all fit the grid's span, in unbounded if one does not, and in neither if no edge leads to it.
// Computed once per source type.
const DYGR_FITTER_DELAY_INFO_BUILDER::STEP_DISPLACEMENTS& DYGR_FITTER_DELAY_INFO_BUILDER::step_displacements(
    DEV_ELEMENT_ENUM source) {
    auto found = m_step_displacements.find(source);
    if (found != m_step_displacements.end()) return found->second;
    STEP_DISPLACEMENTS table;
    const int nx = m_place_info->get_nx(), ny = m_place_info->get_ny();
    // One byte per place within the grid's span (|dx| < nx, |dy| < ny) and target type reached.
    const long long w = 2LL * nx - 1, h = 2LL * ny - 1;
    std::vector<std::vector<uint8_t>> seen(static_cast<std::size_t>(DEV_ELEMENT_MAX));
    std::vector<std::vector<std::pair<int32_t, int32_t>>> places(static_cast<std::size_t>(DEV_ELEMENT_MAX));
    // The dense element types and the element array read in place (the lookups for any other gid).
    const unsigned tag = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG;
    const std::vector<uint16_t>& dense = m_element_type_by_index;
    const std::vector<DYGR_ROUTE_ELEMENT>& elements = *m_vector_route_elements_ptr;
    const unsigned n = m_dygr_route_info->get_num_element(source);
    for (unsigned k = 0; k < n; ++k) {
        const DYGR_ROUTE_ELEMENT& re = get_route_element(m_dygr_route_info->get_global_id(source, k));
        const int x = re.get_x(), y = re.get_y();
        const int edges = re.get_first_purely_redundant_edge();
        for (int e = 0; e < edges; ++e) {
            const unsigned t = re.get_fanout_incl_purely_redundant_edges(e);
            // Unsigned subtraction: a gid below the tag wraps to a huge index, fails the bounds
            // test and goes through the ordinary lookups.
            const unsigned i = t - tag;
            const bool in_place = i < dense.size() && i < elements.size() && dense[i] != DEV_ELEMENT_INVALID;
            const int type = in_place ? static_cast<int>(dense[i]) : static_cast<int>(get_element_type(t));
            if (type < 0 || type >= static_cast<int>(DEV_ELEMENT_MAX) || table.unbounded.count(type)) continue;
            const DYGR_ROUTE_ELEMENT& target = in_place ? elements[i] : get_route_element(t);
            const int dx = target.get_x() - x, dy = target.get_y() - y;
            if (w <= 0 || h <= 0 || dx <= -nx || dx >= nx || dy <= -ny || dy >= ny) {
                // From here on the type is skipped at once, since a list lacking this displacement
                // would be incomplete and could rule out a route that exists.
                table.unbounded.insert(type);
                continue;
            }
            std::vector<uint8_t>& bits = seen[static_cast<std::size_t>(type)];
            if (bits.empty()) bits.assign(static_cast<std::size_t>(w * h), 0);
            // Both displacements are shifted to start at zero. With nx = 10 and ny = 8, w is 19
            // and h is 15: (-9, -7) maps to 0, (0, 0) to 7 * 19 + 9 = 142 and (9, 7) to 284, the
            // last byte.
            uint8_t& bit = bits[static_cast<std::size_t>((dy + ny - 1) * w + (dx + nx - 1))];
            if (bit) continue;
            bit = 1;
            places[static_cast<std::size_t>(type)].emplace_back(dx, dy);
        }
    }
    for (int type = 0; type < static_cast<int>(DEV_ELEMENT_MAX); ++type) {
        std::vector<std::pair<int32_t, int32_t>>& list = places[static_cast<std::size_t>(type)];
        // A type may have gathered places before it turned out to be unbounded; that partial list
        // is dropped.
        if (list.empty() || table.unbounded.count(type)) continue;
        std::sort(list.begin(), list.end());
        table.by_target[type].swap(list);
    }
    return m_step_displacements.emplace(static_cast<int>(source), std::move(table)).first->second;
}

// A cheap test before the search. False proves that no route exists; true promises nothing. It
// adds up displacements per type without asking whether the same element joins two steps, and it
// ignores switches, lengths and validity, so it can only overestimate what is reachable.
bool DYGR_FITTER_DELAY_INFO_BUILDER::may_route_experiment_succeed(const ROUTE_EXPERIMENT& exp) {
    // More end places than this and the search decides alone.
    const std::size_t k_max_places = std::size_t(1) << 16;
    const std::vector<DEV_ELEMENT_ENUM>& steps = exp.m_route_elements;
    // The places of the current step's elements relative to the first step's, over all routes of the types.
    std::vector<std::pair<int32_t, int32_t>> reached(1, std::make_pair(0, 0)), next;
    for (std::size_t s = 0; s + 1 < steps.size(); ++s) {
        const STEP_DISPLACEMENTS& table = step_displacements(steps[s]);
        const int to = static_cast<int>(steps[s + 1]);
        // Tested before the lookup below because an unbounded type has no list in by_target; the
        // other order would report it as unreachable.
        if (table.unbounded.count(to)) return true;
        auto found = table.by_target.find(to);
        if (found == table.by_target.end()) return false;
        // Without an offset to meet, it is enough that each step type has some edge to the next.
        if (!exp.m_check_offset) continue;
        next.clear();
        next.reserve(reached.size() * found->second.size());
        // Each place reached so far is combined with each displacement of this step. From (4, 0)
        // and (-4, 0) a step of (0, 2) leads to (4, 2) and (-4, 2), so an offset of (4, 3) would
        // be ruled out.
        for (const std::pair<int32_t, int32_t>& a : reached)
            for (const std::pair<int32_t, int32_t>& d : found->second)
                next.emplace_back(a.first + d.first, a.second + d.second);
        // The order serves both unique, which removes adjacent duplicates only, and the binary
        // search at the end.
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        if (next.size() > k_max_places) return true;
        reached.swap(next);
    }
    return !exp.m_check_offset ||
           std::binary_search(reached.begin(), reached.end(), std::make_pair(exp.m_offset_x, exp.m_offset_y));
}

// For each element of every step but the last, computes a box around the displacements from that
// element to the places where the remaining steps can end. The steps are worked from back to
// front, as each box is built from those of the next step. An empty box means that the remaining
// types cannot be followed from there. A box can hold places that no route reaches, so only a
// place outside it is conclusive.
void DYGR_FITTER_DELAY_INFO_BUILDER::compute_search_boxes(const ROUTE_EXPERIMENT& exp) {
    const std::vector<DEV_ELEMENT_ENUM>& steps = exp.m_route_elements;
    const std::size_t m = steps.size();
    m_search_boxes.assign(m > 0 ? m - 1 : 0, std::vector<SEARCH_BOX>());
    if (m < 2) return;
    const unsigned tag = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG;
    const unsigned mask = ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    const std::vector<uint16_t>& dense = m_element_type_by_index;
    const std::vector<DYGR_ROUTE_ELEMENT>& elements = *m_vector_route_elements_ptr;
    const std::vector<DYGR_ROUTE_ELEMENT_LIST_INFO>& lists = *m_vector_route_element_list_info_ptr;
    // Any place: a box no end place lies outside.
    SEARCH_BOX any;
    // A quarter of the integer range leaves room to add displacements over the steps without
    // overflow.
    any.x0 = any.y0 = INT_MIN / 4;
    any.x1 = any.y1 = INT_MAX / 4;
    SEARCH_BOX here;
    here.x0 = here.x1 = here.y0 = here.y1 = 0;
    // Counts down with an unsigned index: for three steps it visits 1, then 0. The test comes
    // before the decrement, so the loop stops before s could wrap.
    for (std::size_t s = m - 1; s-- > 0;) {
        const DEV_ELEMENT_ENUM type = steps[s], next = steps[s + 1];
        const unsigned n = m_dygr_route_info->get_num_element(type);
        std::vector<SEARCH_BOX>& boxes = m_search_boxes[s];
        boxes.assign(n, SEARCH_BOX());
        // Null when the next step is the last one: the route ends at the target itself, so the
        // zero box is used.
        const std::vector<SEARCH_BOX>* below = s + 2 < m ? &m_search_boxes[s + 1] : nullptr;
        const unsigned next_first = lists[next].first_index;
        for (unsigned k = 0; k < n; ++k) {
            const DYGR_ROUTE_ELEMENT& re = get_route_element(m_dygr_route_info->get_global_id(type, k));
            SEARCH_BOX& box = boxes[k];
            const int edges = re.get_first_purely_redundant_edge();
            for (int e = 0; e < edges; ++e) {
                const unsigned t = re.get_fanout_incl_purely_redundant_edges(e);
                const unsigned i = t - tag;
                const bool in_place = i < dense.size() && i < elements.size() && dense[i] != DEV_ELEMENT_INVALID;
                if ((in_place ? static_cast<DEV_ELEMENT_ENUM>(dense[i]) : get_element_type(t)) != next) continue;
                const DYGR_ROUTE_ELEMENT& target = in_place ? elements[i] : get_route_element(t);
                SEARCH_BOX child = here;
                if (below) {
                    // The element's position within its type's list, which is how the boxes are
                    // indexed. A position outside the list takes the unlimited box, so that the
                    // element is not ruled out by mistake.
                    const unsigned c = (t & mask) - next_first;
                    child = c < below->size() ? (*below)[c] : any;
                    // The target leads nowhere, so it must not widen this element's box.
                    if (child.empty()) continue;
                }
                const int32_t dx = target.get_x() - re.get_x(), dy = target.get_y() - re.get_y();
                // Makes the box relative to this element instead of the target. From x = 5 to a
                // target at x = 9, a child range of -2 to 2 becomes 2 to 6.
                const SEARCH_BOX moved{child.x0 + dx, child.x1 + dx, child.y0 + dy, child.y1 + dy};
                if (box.empty()) {
                    box = moved;
                    continue;
                }
                box.x0 = std::min(box.x0, moved.x0);
                box.x1 = std::max(box.x1, moved.x1);
                box.y0 = std::min(box.y0, moved.y0);
                box.y1 = std::max(box.y1, moved.y1);
            }
        }
    }
}

// Searches from each candidate of the first type, first strictly and then, if no candidate
// succeeds, relaxed, where elements need not be valid for sampling. The first route found ends the
// run and stays in m_temp_route, which the caller must have sized to the number of steps. Without
// the offset check all candidates share one search key, so a dead end met from one candidate also
// stops the others.
bool DYGR_FITTER_DELAY_INFO_BUILDER::run_route_experiment(int max_candidates, bool distinct_only) {
    ROUTE_EXPERIMENT* exp = m_current_route_experiment;
    VX_ASSERT_TEXT(exp != nullptr, "m_current_route_experiment != 0");
    VX_ASSERT_TEXT(exp->m_route_elements.size() > 0, "exp->m_route_elements.size() > 0");
    VX_ASSERT_TEXT(m_temp_route.size() == exp->m_route_elements.size(), "m_temp_route.size() == exp->m_route_elements.size()");
    const DEV_ELEMENT_ENUM first = exp->m_route_elements[0];
    const unsigned n = m_dygr_route_info->get_num_element(first);
    const int nx = m_place_info->get_nx(), ny = m_place_info->get_ny();
    // No route of the step types ends at the offset: every candidate's search would fail.
    if (!may_route_experiment_succeed(*exp)) return false;
    // Dead ends of every step but the last, released when the run ends.
    struct DEAD_ENDS_RELEASE {
        std::vector<std::vector<SEARCH_DEAD_END>>& memo;
        ~DEAD_ENDS_RELEASE() { std::vector<std::vector<SEARCH_DEAD_END>>().swap(memo); }
    } release{m_search_dead_ends};
    // The last step keeps an empty table, for which recorded_dead_end returns null. The other
    // tables are sized here and do not grow during the run, so the search may hold pointers into
    // them across its recursion.
    m_search_dead_ends.assign(exp->m_route_elements.size(), std::vector<SEARCH_DEAD_END>());
    for (std::size_t s = 0; s + 1 < exp->m_route_elements.size(); ++s)
        m_search_dead_ends[s].resize(m_dygr_route_info->get_num_element(exp->m_route_elements[s]));
    m_search_refusals = 0;
    // The first step's edges by type, while this run searches (an edge beyond 65535 keeps the plain scan).
    struct FIRST_STEP_RELEASE {
        const FIRST_STEP_EDGES*& current;
        ~FIRST_STEP_RELEASE() { current = nullptr; }
    } first_step_release{m_current_first_step_edges};
    // Null makes the search scan the first element's fanouts itself, as it must when the table is
    // not usable.
    m_current_first_step_edges = nullptr;
    if (exp->m_route_elements.size() > 1) {
        const FIRST_STEP_EDGES& table = first_step_edges(first, exp->m_route_elements[1]);
        if (table.usable) m_current_first_step_edges = &table;
    }
    // The end-place boxes serve one relaxed sweep.
    struct BOXES_RELEASE {
        std::vector<std::vector<SEARCH_BOX>>& boxes;
        ~BOXES_RELEASE() { std::vector<std::vector<SEARCH_BOX>>().swap(boxes); }
    } boxes_release{m_search_boxes};
    m_search_boxes.clear();
    for (int sweep = 0; sweep < 2; ++sweep) {
        const bool relaxed = sweep == 1;
        // The strict sweep is 1 and the relaxed one 2. is_dead_end_for_search relies on the 1 to
        // recognise entries left by the strict sweep.
        m_search_key.sweep = static_cast<uint32_t>(sweep) + 1;
        // A relaxed sweep over every candidate searches each below the boxes of where it can end.
        if (relaxed && max_candidates == INT_MAX) compute_search_boxes(*exp);
        int tried = 0;
        int last_x = -1, last_y = -1;
        for (unsigned k = 0; k < n; ++k) {
            const unsigned gid = m_dygr_route_info->get_global_id(first, k);
            const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
            const int x = re.get_x(), y = re.get_y();
            // The end must lie within columns 1 to nx - 2 and rows 1 to ny - 2. With nx = 20 and
            // an offset of 6, a candidate at x = 12 ends at 18 and is searched, while one at 13 is
            // passed over without being counted.
            if (exp->m_check_lab_at_end && exp->m_check_offset &&
                (x + exp->m_offset_x < 1 || x + exp->m_offset_x > nx - 2 || y + exp->m_offset_y < 1 ||
                 y + exp->m_offset_y > ny - 2))
                continue;
            // The search derives the required end place from these two fields, so they must be set
            // before it starts.
            exp->m_start_x = x;
            exp->m_start_y = y;
            // The end place decides a search only under the offset check.
            m_search_key.x = exp->m_check_offset ? x + exp->m_offset_x : 0;
            m_search_key.y = exp->m_check_offset ? y + exp->m_offset_y : 0;
            if (search_route_experiment(gid, 0, relaxed)) return true;
            // With distinct_only, a candidate at the same place as the last counted one is still
            // searched but does not use up the limit. Only neighbours in the list are compared, so
            // a place that comes up again later counts again.
            if (!distinct_only || x != last_x || y != last_y) {
                last_x = x;
                last_y = y;
                ++tried;
            }
            if (tried > max_candidates) break;
        }
    }
    return false;
}

// Finds the slot by step and by the element's position in its type's list. The gid must be of the
// given type, or the position would refer to another list. Null means that there is nowhere to
// record, and callers then simply search.
DYGR_FITTER_DELAY_INFO_BUILDER::SEARCH_DEAD_END* DYGR_FITTER_DELAY_INFO_BUILDER::recorded_dead_end(unsigned gid,
                                                                                                DEV_ELEMENT_ENUM type,
                                                                                                int s) {
    if (s < 0 || static_cast<std::size_t>(s) >= m_search_dead_ends.size()) return nullptr;
    const DYGR_ROUTE_ELEMENT_LIST_INFO& list = (*m_vector_route_element_list_info_ptr)[type];
    const unsigned k = (gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK) - list.first_index;
    std::vector<SEARCH_DEAD_END>& step = m_search_dead_ends[static_cast<std::size_t>(s)];
    return k < step.size() ? &step[k] : nullptr;
}

// Has a side effect: skipping an unclean dead end raises the refusal count, just as searching it
// again would have done. Without that, the element above would be recorded as clean and wrongly
// skipped in the relaxed sweep.
bool DYGR_FITTER_DELAY_INFO_BUILDER::is_dead_end_for_search(const SEARCH_DEAD_END& dead_end, bool relaxed) {
    // Recorded for this end place, in this sweep or cleanly in the strict one.
    if (dead_end.x != m_search_key.x || dead_end.y != m_search_key.y) return false;
    // Clean means that no validity refusal contributed to the failure. Such a strict result holds
    // in the relaxed sweep too, while an unclean one must be searched again because the refused
    // elements are now allowed.
    if (dead_end.sweep != m_search_key.sweep && !(relaxed && dead_end.sweep == 1 && dead_end.clean)) return false;
    // The refusals below it are below the callers too.
    if (!dead_end.clean) ++m_search_refusals;
    return true;
}

// Tries to complete the route from element gid as step s. The last step checks the end place; on
// success the calls fill m_temp_route from the last step back to the first as they return.
// Failures of steps before the last are recorded for the current end place and sweep, so an
// element reached again by another path is not searched twice.
bool DYGR_FITTER_DELAY_INFO_BUILDER::search_route_experiment(unsigned gid, int s, bool relaxed) {
    ROUTE_EXPERIMENT* exp = m_current_route_experiment;
    VX_ASSERT_TEXT(exp != nullptr, "m_current_route_experiment != 0");
    const int m = static_cast<int>(exp->m_route_elements.size());
    const DEV_ELEMENT_ENUM type = get_element_type(gid);
    if (type != exp->m_route_elements[s]) return false;
    const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
    // The boxes exist only in an unlimited relaxed sweep and not for the last step; otherwise this
    // test skips them.
    if (static_cast<std::size_t>(s) < m_search_boxes.size()) {
        const std::vector<SEARCH_BOX>& boxes = m_search_boxes[static_cast<std::size_t>(s)];
        const DYGR_ROUTE_ELEMENT_LIST_INFO& list = (*m_vector_route_element_list_info_ptr)[type];
        const unsigned k = (gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK) - list.first_index;
        if (k < boxes.size()) {
            const SEARCH_BOX& box = boxes[k];
            if (box.empty()) return false;
            if (exp->m_check_offset) {
                // The distance still to go, compared with what the remaining steps can cover. For
                // a start at x = 10, an offset of 24 and an element at x = 14 it is 20, which a
                // box from 16 to 24 admits.
                const int32_t dx = exp->m_start_x + exp->m_offset_x - re.get_x();
                const int32_t dy = exp->m_start_y + exp->m_offset_y - re.get_y();
                if (dx < box.x0 || dx > box.x1 || dy < box.y0 || dy > box.y1) return false;
            }
        }
    }
    // Only the marked segment is measured, so steps before its start or after its end may use
    // elements that are not valid for sampling even in the strict sweep.
    if (!relaxed && s >= exp->m_idx_start && s <= exp->m_idx_end && !is_element_valid_for_sampling(gid)) {
        // Counted because the relaxed sweep would lift this refusal. The other reasons for failing
        // apply in both sweeps and are not counted.
        ++m_search_refusals;
        return false;
    }
    // Of this type, only elements with exactly the representative length of their row are
    // accepted, in both sweeps.
    if (type == exp->m_full_length_element) {
        const int row = element_row_of(type);
        if (row == k_open || re.get_length() != m_element_info[row].m_representative_length) return false;
    }
    if (s < m - 1) {
        SEARCH_DEAD_END* dead_end = recorded_dead_end(gid, type, s);
        if (dead_end && is_dead_end_for_search(*dead_end, relaxed)) return false;
        // Compared with the count after the loop to tell whether anything below was refused for
        // validity.
        const uint64_t refusals = m_search_refusals;
        const DEV_ELEMENT_ENUM next_type = exp->m_route_elements[static_cast<std::size_t>(s) + 1];
        // The first step's element reads its edges to the next type from the run's table.
        const uint16_t* listed = nullptr;
        int num_listed = 0;
        if (s == 0 && m_current_first_step_edges) {
            const DYGR_ROUTE_ELEMENT_LIST_INFO& list = (*m_vector_route_element_list_info_ptr)[type];
            const unsigned k = (gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK) - list.first_index;
            if (k + 1 < m_current_first_step_edges->offsets.size()) {
                const uint32_t begin = m_current_first_step_edges->offsets[k];
                listed = m_current_first_step_edges->edges.data() + begin;
                num_listed = static_cast<int>(m_current_first_step_edges->offsets[k + 1] - begin);
            }
        }
        // Either the number of listed edges or all edges before the first purely redundant one;
        // the redundant ones are not followed.
        const int num_edges = listed ? num_listed : re.get_first_purely_redundant_edge();
        for (int i = 0; i < num_edges; ++i) {
            const int e = listed ? listed[i] : i;
            const unsigned t = re.get_fanout_incl_purely_redundant_edges(e);
            // A fanout of another type than the next step's ends there, whatever its switch.
            if (!listed && get_element_type(t) != next_type) continue;
            // A dead end below needs no switch test (the search there would stop at once).
            if (s + 1 < m - 1) {
                SEARCH_DEAD_END* below = recorded_dead_end(t, next_type, s + 1);
                if (below && is_dead_end_for_search(*below, relaxed)) continue;
            }
            // A negative driver type, or one beyond the set, cannot be forbidden and lets the edge
            // through.
            const int driver = edge_driver_type(gid, re, e);
            if (driver >= 0 && static_cast<uint32_t>(driver) < exp->m_forbidden_switches.size() &&
                exp->m_forbidden_switches.test(static_cast<uint32_t>(driver)))
                continue;
            if (search_route_experiment(t, s + 1, relaxed)) {
                m_temp_route[s] = gid;
                return true;
            }
        }
        if (dead_end) {
            *dead_end = m_search_key;
            // In the relaxed sweep nothing is refused for validity, so its dead ends are clean by
            // definition.
            dead_end->clean = relaxed || m_search_refusals == refusals;
        }
        return false;
    }
    // The place first: it is the cheaper test.
    if (exp->m_check_offset &&
        (re.get_x() != exp->m_start_x + exp->m_offset_x || re.get_y() != exp->m_start_y + exp->m_offset_y))
        return false;
    // Runs after the place comparison, so under the offset check the block lookup is made only for
    // elements at the required end.
    if (exp->m_check_lab_at_end && !has_lab_at_location(re.get_x(), re.get_y())) return false;
    m_temp_route[s] = gid;
    return true;
}

// A place without a block counts as having no LAB. The z passed to the lookup is 0 on devices that
// use z coordinates and -1 on the others.
bool DYGR_FITTER_DELAY_INFO_BUILDER::has_lab_at_location(int x, int y) const {
    const int z = m_arch_use_z_coordinates ? 0 : -1;
    const DYGR_PLACE_BLOCK* block = m_place_info->get_place_block(m_place_info->get_global_id_at(x, y, z));
    return block && block->get_element_enum() == DEV_ELEMENT_LAB;
}

// ---- characteristic switch experiments ---------------------------------------------------

void DYGR_FITTER_DELAY_INFO_BUILDER::sample_characteristic_switch_delays() {
    note_call("sample_characteristic_switch_delays");
    switch (static_cast<int>(m_base_family)) {
    case 51: case 50: case 42: case 14: case 44: case 48: return;
    default: break;
    }
    m_route_experiments.clear();
    const bool has_wire_mux = m_dygr_route_info->get_num_element(DEV_ELEMENT_WIRE_MUX) > 0;
    // Declared outside the loop because a mirror row starts from what the previous row left in it,
    // even if that row's experiment was not kept.
    ROUTE_EXPERIMENT working(has_wire_mux);
    const bool h24 = m_dygr_route_info->get_num_element(DEV_ELEMENT_H24) > 0;
    const bool v16 = m_dygr_route_info->get_num_element(DEV_ELEMENT_V16) > 0;
    const DEV_ELEMENT_ENUM long_h = h24 ? DEV_ELEMENT_H24 : DEV_ELEMENT_H20, long_v = v16 ? DEV_ELEMENT_V16 : DEV_ELEMENT_V12;
    const int lh = h24 ? 24 : 20, lv = v16 ? 16 : 12;
    for (const DYGR_EXPERIMENT_ROW& row : DYGR_EXPERIMENT_ROWS) {
        // Offsets are given in lengths of the device's long wires plus a constant. A row with x_lh
        // = 1 and x_c = -2 gives 22 where H24 exists and 18 where H20 is used.
        const int dx = row.x_lh * lh + row.x_lv * lv + row.x_c, dy = row.y_lh * lh + row.y_lv * lv + row.y_c;
        if (row.mirror) {
            // The previous row's experiment as its preparation left it, the shown offset component negated.
            working.m_name = row.name;
            // The row's value only selects the component to flip. After (24, 16), a row with dx
            // nonzero and dy zero gives (-24, 16), and another such row flips it back. An offset
            // dropped during preparation stays zero.
            if (dx != 0) working.m_offset_x = -working.m_offset_x;
            if (dy != 0) working.m_offset_y = -working.m_offset_y;
        } else {
            working.reset();
            working.m_name = row.name;
            working.m_offset_x = dx;
            working.m_offset_y = dy;
            working.m_check_offset = true;
            working.m_check_lab_at_end = row.check_lab_at_end;
            for (int k = 0; k < row.num_steps; ++k) {
                const DYGR_EXPERIMENT_STEP& step = DYGR_EXPERIMENT_STEPS[row.first_step + k];
                const DEV_ELEMENT_ENUM type =
                    step.type == -1 ? long_h : step.type == -2 ? long_v : static_cast<DEV_ELEMENT_ENUM>(step.type);
                if (step.wire) working.add_wire_step(type, step.mark);
                else working.add_step(type, step.mark);
            }
        }
        // Stores a copy, so later changes to the working experiment do not reach it.
        if (prepare_route_experiment(working)) m_route_experiments.push_back(working);
    }
    // The first steps' edge tables serve this stage's runs only.
    struct TABLES_RELEASE {
        DYGR_FITTER_DELAY_INFO_BUILDER* b;
        ~TABLES_RELEASE() { b->release_first_step_edges(); }
    } release{this};
    // m_current_route_experiment points into this vector, so the vector must not be changed while
    // the experiments run.
    for (ROUTE_EXPERIMENT& experiment : m_route_experiments) {
        m_current_route_experiment = &experiment;
        run_switch_sampling_experiment();
    }
    m_current_route_experiment = nullptr;
    // Set only after the last experiment: run_switch_sampling_experiment reads this flag to choose
    // between cache and search, and setting it earlier would send the remaining experiments to the
    // cache.
    if (m_fdi_cache && !m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH)) {
        m_fdi_cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH);
        m_fdi_cache->set_data_loaded(true);
    }
}

// Gets the route from the cache if this type is loaded, otherwise by searching, and measures it on
// success. Reading takes one cache object per experiment and writing adds one, failures included,
// which keeps objects and experiments paired.
void DYGR_FITTER_DELAY_INFO_BUILDER::run_switch_sampling_experiment() {
    VX_ASSERT_TEXT(m_current_route_experiment != nullptr, "m_current_route_experiment != 0");
    // run_route_experiment asserts this size, and the search writes entries by step index without
    // growing the vector.
    m_temp_route.assign(m_current_route_experiment->m_route_elements.size(), 0);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "running switch sampling experiment %s",
                    m_current_route_experiment->m_name.c_str());
    bool success = false;
    if (m_fdi_cache && m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH)) {
        const DYGR_FDI_CACHE_OBJECT* object = m_fdi_cache->get_next_object(DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH);
        const DYGR_FDI_PATH* any = object ? object->cast_to_path() : nullptr;
        const DYGR_FDI_PATH_CHARACTERISTIC_SWITCH* path = any ? any->cast_to_characteristic_switch() : nullptr;
        VX_ASSERT_TEXT(path != nullptr, "characteristic_switch_path != NULL");
        m_temp_route.assign(path->get_path().begin(), path->get_path().end());
        success = path->get_success();
        // A cached route of another experiment would be measured at the wrong steps.
        if (success && m_temp_route.size() != m_current_route_experiment->m_route_elements.size())
            VX_INTERNAL_ERROR(("FDI cache: the route of experiment " + m_current_route_experiment->m_name +
                               " does not have its steps")
                                  .c_str());
    } else {
        // INT_MAX removes the limit on candidates and lets the relaxed sweep use the end-place
        // boxes.
        success = run_route_experiment(INT_MAX, false);
        if (m_fdi_cache) {
            auto* path = new DYGR_FDI_PATH_CHARACTERISTIC_SWITCH();
            // A failed search leaves no route (its entries are stale or 0, no routing elements): an empty path.
            if (success) path->set_path(std::vector<uint32_t>(m_temp_route.begin(), m_temp_route.end()));
            // A failure is stored as well, so a run from the loaded cache skips the experiment
            // instead of searching again.
            path->set_success(success);
            m_fdi_cache->add_object(path);
        }
    }
    if (success) {
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "... SUCCESS");
        sample_route_experiment_delays();
    } else {
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "... FAILED");
    }
}

// Simulates the whole route but passes on only the part between the marks. The steps around it are
// there to lead into and out of the measured segment.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_route_experiment_delays() {
    VX_ASSERT_TEXT(m_current_route_experiment != nullptr, "m_current_route_experiment != 0");
    VX_ASSERT_TEXT(is_path_valid_for_delay_sampling(m_temp_route), "is_path_valid_for_delay_sampling(m_temp_route)");
    const SAMPLED_ROUTE route = simulate_route(m_temp_route);
    const ROUTE_EXPERIMENT& exp = *m_current_route_experiment;
    // The end mark is inclusive, hence the + 1: marks 1 and 3 select three nodes. This needs
    // simulate_route to return one node per step, in route order.
    SAMPLED_ROUTE segment(route.begin() + exp.m_idx_start, route.begin() + exp.m_idx_end + 1);
    for (const NODE_DELAY& node : route) {
        const DYGR_ROUTE_ELEMENT& re = get_route_element(node.first);
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s(%d,%d) [%g/%g]", dstr_get_debug_string(re.get_element_enum()),
                        re.get_x(), re.get_y(), static_cast<double>(node.second.rise_delay),
                        static_cast<double>(node.second.fall_delay));
    }
    add_sampled_route(segment);
}
