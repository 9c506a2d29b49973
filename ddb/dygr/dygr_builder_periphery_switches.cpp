// The delay builder's periphery switches: in the first power setting the
// routing elements that start a walk into the periphery and their drivers,
// the walks through the periphery routing, each completed into a route from
// a route source to a route sink (or the routes of the FDI cache); in every
// setting the stored routes sampled and the part of each that covers the
// periphery added to the sampled routes.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "blockenumtext.h"
#include "diagpost.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"

// Routes are found once and then reused: sample_periphery_switch_delays calls find_periphery_paths
// in the first power setting, and each setting simulates what m_periphery_paths holds. Finding
// first fills m_periphery_start_drivers; enumerate_periphery_paths then walks depth first from
// each start, holding the walk in m_temp_route, and hands each ended walk to
// complete_periphery_walk. Completion reads the start drivers, so they must be finished before the
// first walk, and the cache may be marked loaded only after the last one. Links found by place
// instead of by a fanout edge are also noted in m_periphery_conn_matrix.
static_assert(std::is_same<unsigned, uint32_t>::value, "a route's gids are the cached path's");

namespace {

// Bounds both the depth of a walk, where going past it trips an assertion, and the finished route,
// where a longer one is dropped. A route of exactly 50 elements is still kept.
const int k_longest_route_path = 50;
// Element indices 0 to 9 are tried at a place, for LAB lines and also for local lines.
const int k_lab_line_indices = 10;

void debug_line(const char* text) { msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", text); }

// The families whose walks never step straight back to the element they came from.
bool walks_without_return(DEV_FAMILY_ENUM family) {
    switch (static_cast<int>(family)) {
    case 46: case 47: case 50: case 7: case 42: case 44: return true;
    default: return false;
    }
}

}  // namespace

// A type beyond the end of the table is reported as unknown instead of being read out of range.
// Such a type never starts a walk, and it ends one that reaches it.
int DYGR_FITTER_DELAY_INFO_BUILDER::wire_type_of(DEV_ELEMENT_ENUM type) const {
    const std::size_t t = static_cast<std::size_t>(type);
    return t < m_wire_type.size() ? m_wire_type[t] : WIRE_TYPE_UNKNOWN;
}

// Groups the elements of one type by grid place with a counting sort, so that find_element_at
// scans one place and not the whole type. Elements outside the grid go to a separate sorted list.
DYGR_FITTER_DELAY_INFO_BUILDER::ELEMENT_PLACE_INDEX DYGR_FITTER_DELAY_INFO_BUILDER::make_element_place_index(
    DEV_ELEMENT_ENUM type) const {
    ELEMENT_PLACE_INDEX index;
    index.built = true;
    // A negative size is raised to zero, since it would turn into a huge count once cast to an
    // unsigned type. With a zero size each element lands in the outside list.
    index.nx = std::max(m_place_info->get_nx(), 0);
    index.ny = std::max(m_place_info->get_ny(), 0);
    const std::size_t places = static_cast<std::size_t>(index.nx) * static_cast<std::size_t>(index.ny);
    // One entry more than there are places, so that the last place also has an end offset.
    index.offsets.assign(places + 1, 0);
    const unsigned n = m_dygr_route_info->get_num_element(type);
    // The list's elements with their places (places for those outside the grid), counted per place.
    struct PLACED {
        std::size_t place;
        int32_t index;
        unsigned gid;
    };
    std::vector<PLACED> placed;
    placed.reserve(n);
    for (unsigned k = 0; k < n; ++k) {
        const unsigned gid = m_dygr_route_info->get_global_id(type, k);
        const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
        const int x = re.get_x(), y = re.get_y();
        if (x < 0 || x >= index.nx || y < 0 || y >= index.ny) {
            index.outside.emplace_back(std::make_tuple(x, y, re.get_index()), gid);
            continue;
        }
        // Places are numbered column by column: with ny = 3, x = 1 and y = 2 give place 1 * 3 + 2
        // = 5. find_element_at must use the same formula.
        const std::size_t place = static_cast<std::size_t>(x) * static_cast<std::size_t>(index.ny) + static_cast<std::size_t>(y);
        placed.push_back(PLACED{place, re.get_index(), gid});
        // Counted one slot ahead, so that the running sum below turns the counts into start
        // offsets.
        ++index.offsets[place + 1];
    }
    // With four places and elements at places 1, 1 and 3, the counts 0 0 2 0 1 become 0 0 2 2 3.
    // Place 1 then owns entries 0 and 1, place 2 is empty and place 3 owns entry 2.
    for (std::size_t p = 0; p < places; ++p) index.offsets[p + 1] += index.offsets[p];
    // Each place's elements in list order.
    index.entries.resize(placed.size());
    // A write cursor for each place, copied from the start offsets so that the offsets themselves
    // stay intact while the entries are filled.
    std::vector<uint32_t> next(index.offsets.begin(), index.offsets.end() - 1);
    for (const PLACED& e : placed) index.entries[next[e.place]++] = std::make_pair(e.index, e.gid);
    // Stable: of two elements at one place the earlier in the list stays first, as a scan finds it.
    std::stable_sort(index.outside.begin(), index.outside.end(),
                     [](const std::pair<std::tuple<int, int, int>, unsigned>& a,
                        const std::pair<std::tuple<int, int, int>, unsigned>& b) { return a.first < b.first; });
    return index;
}

// Returns the gid of the element with this index at the place, or DEV_ILLEGAL_GLOBAL_ID if there
// is none. Callers use that value to go on to the next index.
unsigned DYGR_FITTER_DELAY_INFO_BUILDER::find_element_at(const ELEMENT_PLACE_INDEX& index, int x, int y,
                                                         int element_index) {
    if (x >= 0 && x < index.nx && y >= 0 && y < index.ny) {
        const std::size_t place = static_cast<std::size_t>(x) * static_cast<std::size_t>(index.ny) + static_cast<std::size_t>(y);
        // Keeps the read of the end offset below in range if the offsets are shorter than the grid
        // sizes call for.
        if (place + 1 >= index.offsets.size()) return DEV_ILLEGAL_GLOBAL_ID;
        for (uint32_t j = index.offsets[place]; j < index.offsets[place + 1]; ++j)
            if (index.entries[j].first == element_index) return index.entries[j].second;
        return DEV_ILLEGAL_GLOBAL_ID;
    }
    // Outside places are searched by x, then y, then element index, the same order the list was
    // sorted in; another order would break the binary search.
    const std::tuple<int, int, int> place(x, y, element_index);
    auto it = std::lower_bound(index.outside.begin(), index.outside.end(), place,
                               [](const std::pair<std::tuple<int, int, int>, unsigned>& a,
                                  const std::tuple<int, int, int>& b) { return a.first < b; });
    return it != index.outside.end() && it->first == place ? it->second : DEV_ILLEGAL_GLOBAL_ID;
}

// Collects the start elements with one driver each, then gets the routes either from the cache or
// by walking. The starts and drivers are built in both cases; a loaded cache saves only the walks.
void DYGR_FITTER_DELAY_INFO_BUILDER::find_periphery_paths() {
    m_temp_route.assign(k_longest_route_path, 0);
    m_periphery_start_drivers.clear();
    m_periphery_paths.clear();
    // The indexes by place live while the routes are found, also when a stage stops.
    struct PLACES_RELEASE {
        DYGR_FITTER_DELAY_INFO_BUILDER* b;
        // Runs on each return, including the early one for a loaded cache. Swapping with an empty
        // vector gives the memory back, which clear() would not do.
        ~PLACES_RELEASE() {
            b->m_lab_line_places = ELEMENT_PLACE_INDEX();
            b->m_local_line_places = ELEMENT_PLACE_INDEX();
            std::vector<unsigned>().swap(b->m_periphery_route);
            std::vector<unsigned>().swap(b->m_periphery_part);
        }
    } release{this};
    m_lab_line_places = make_element_place_index(DEV_ELEMENT_LAB_LINE);
    // Notes that one type may drive another; a pair whose driving or driven type lies beyond the
    // matrix is ignored.
    auto set_conn = [this](DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to) {
        if (static_cast<std::size_t>(from) < m_periphery_conn_matrix.size() &&
            static_cast<std::size_t>(to) < m_periphery_conn_matrix[from].size())
            m_periphery_conn_matrix[from].set(static_cast<uint32_t>(to));
    };

    // Whether an element is of a periphery type: the dense element types read in place (the lookup otherwise).
    const unsigned tag = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG;
    const std::vector<uint16_t>& dense = m_element_type_by_index;
    auto is_periphery = [&](unsigned gid) {
        // A gid below the tag wraps around to a very large number, so it fails the size test and
        // takes the lookup.
        const unsigned i = gid - tag;
        const DEV_ELEMENT_ENUM type = i < dense.size() && dense[i] != DEV_ELEMENT_INVALID
                                          ? static_cast<DEV_ELEMENT_ENUM>(dense[i])
                                          : get_element_type(gid);
        return wire_type_of(type) == WIRE_TYPE_PERIPHERY;
    };
    // Core elements that drive a periphery element start it (a later driver replaces an earlier one).
    for (uint32_t tt = 0; tt < static_cast<uint32_t>(DEV_ELEMENT_MAX); ++tt) {
        const DEV_ELEMENT_ENUM t = static_cast<DEV_ELEMENT_ENUM>(tt);
        if (wire_type_of(t) != WIRE_TYPE_CORE) continue;
        const unsigned n = m_dygr_route_info->get_num_element(t);
        if (n == 0) continue;
        // A type's gids are consecutive in its list (else each is looked up).
        const unsigned first = m_dygr_route_info->get_global_id(t, 0);
        // Only the ends of the list are compared, so this relies on the gids ascending without
        // repeats. With n = 4 and a first gid of 100, the last must be 103.
        const bool consecutive = m_dygr_route_info->get_global_id(t, n - 1) == first + (n - 1);
        for (unsigned k = 0; k < n; ++k) {
            const unsigned gid = consecutive ? first + k : m_dygr_route_info->get_global_id(t, k);
            const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
            // Used as the number of fanouts to look at: edges from this one on are purely
            // redundant and are left out.
            const int edges = re.get_first_purely_redundant_edge();
            // Only an element with a periphery fanout is asked whether it can be sampled.
            int e = 0;
            while (e < edges && !is_periphery(re.get_fanout_incl_purely_redundant_edges(e))) ++e;
            if (e == edges || !is_element_valid_for_sampling(gid)) continue;
            // Goes on from the first periphery fanout found above, since the ones before it are
            // known not to be periphery.
            for (; e < edges; ++e) {
                const unsigned f = re.get_fanout_incl_purely_redundant_edges(e);
                if (is_periphery(f)) m_periphery_start_drivers[f] = gid;
            }
        }
    }

    // The global clock muxes, each driven by the LAB line at its place.
    if (static_cast<int>(m_family) == 56) {
        const unsigned n = m_dygr_route_info->get_num_element(DEV_ELEMENT_GLOBAL_CLK_MUX);
        for (unsigned k = 0; k < n; ++k) {
            const unsigned mux = m_dygr_route_info->get_global_id(DEV_ELEMENT_GLOBAL_CLK_MUX, k);
            const DYGR_ROUTE_ELEMENT& re = get_route_element(mux);
            // Only the LAB line with index 0 counts here, and a mux without a usable one trips the
            // assertion. The assignment below replaces any driver the core scan gave this mux.
            const unsigned ll = find_element_at(m_lab_line_places, re.get_x(), re.get_y(), 0);
            VX_ASSERT_TEXT(ll != DEV_ILLEGAL_GLOBAL_ID && is_element_valid_for_sampling(ll),
                           "ll_gid != DEV_ILLEGAL_GLOBAL_ID && is_element_valid_for_sampling(ll_gid)");
            m_periphery_start_drivers[mux] = ll;
        }
        set_conn(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_GLOBAL_CLK_MUX);
    }

    // Interface elements, each driven by a LAB line at its place; one per LAB-line wire class and type.
    for (uint32_t tt = 0; tt < static_cast<uint32_t>(DEV_ELEMENT_MAX); ++tt) {
        const DEV_ELEMENT_ENUM t = static_cast<DEV_ELEMENT_ENUM>(tt);
        if (wire_type_of(t) != WIRE_TYPE_INTERFACE) continue;
        const unsigned n = m_dygr_route_info->get_num_element(t);
        VX_ASSERT_TEXT(n != 0, "node_found");
        // Started afresh for each interface type. If the LAB lines found for three elements have
        // wire classes 4, 4 and 7, the first and third elements become starts and the second is
        // skipped.
        std::set<int16_t> used_wcids;
        bool found = false;
        for (unsigned k = 0; k < n; ++k) {
            const unsigned gid = m_dygr_route_info->get_global_id(t, k);
            const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
            unsigned ll = DEV_ILLEGAL_GLOBAL_ID;
            // Takes the lowest index whose LAB line exists and can be sampled; an element without
            // one is passed over. The assertion after the loop demands that at least one element
            // of the type has such a line.
            for (int i = 0; i < k_lab_line_indices && ll == DEV_ILLEGAL_GLOBAL_ID; ++i) {
                const unsigned g = find_element_at(m_lab_line_places, re.get_x(), re.get_y(), i);
                if (g != DEV_ILLEGAL_GLOBAL_ID && is_element_valid_for_sampling(g)) ll = g;
            }
            if (ll == DEV_ILLEGAL_GLOBAL_ID) continue;
            found = true;
            if (!used_wcids.insert(get_base_wire_class_id(ll)).second) continue;
            m_periphery_start_drivers[gid] = ll;
            set_conn(DEV_ELEMENT_LAB_LINE, t);
        }
        VX_ASSERT_TEXT(found, "node_found");
    }

    // The starting points are exactly the start drivers' keys (in order: each goes in at the end).
    m_periphery_starting_points_set.clear();
    for (const auto& kv : m_periphery_start_drivers)
        m_periphery_starting_points_set.insert(m_periphery_starting_points_set.end(), kv.first);

    if (m_fdi_cache && m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_PERIPHERY_SWITCH)) {
        for (const DYGR_FDI_CACHE_OBJECT* object : m_fdi_cache->get_objects(DYGR_FDI_CACHE_TYPE_PATH_PERIPHERY_SWITCH)) {
            const DYGR_FDI_PATH* any = object ? object->cast_to_path() : nullptr;
            const DYGR_FDI_PATH_PERIPHERY_SWITCH* path = any ? any->cast_to_periphery_switch() : nullptr;
            VX_ASSERT_TEXT(path != nullptr, "periphery_switch_path != NULL");
            m_periphery_paths.emplace_back(path->get_path().begin(), path->get_path().end());
        }
        const DYGR_FDI_CACHE_OBJECT* object = m_fdi_cache->get_next_object(DYGR_FDI_CACHE_TYPE_PERIPHERY_SAMPLING_DATA);
        const DYGR_FDI_PERIPHERY_SAMPLING_DATA* data = object ? object->cast_to_periphery_sampling_data() : nullptr;
        VX_ASSERT_TEXT(data != nullptr, "periphery_sampling_data != NULL");
        // Replaces the matrix as a whole. The cached one also holds the local line links that
        // complete_periphery_walk adds, which would be missing here because no walk runs.
        m_periphery_conn_matrix = data->get_periphery_conn_matrix();
        return;
    }
    // Shared by the walks from all starts, so an element reached from an earlier start counts as
    // seen for a later one.
    std::vector<bool> visited(m_vector_route_elements_ptr->size(), false);
    for (unsigned start : m_periphery_starting_points_set) enumerate_periphery_paths(start, 0, visited, false);
    if (m_fdi_cache) {
        // Must come after the walks: complete_periphery_walk asserts that this type is not yet
        // loaded whenever it is called.
        m_fdi_cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_PERIPHERY_SWITCH);
        auto* data = new DYGR_FDI_PERIPHERY_SAMPLING_DATA();
        // Stored after the walks, because completing them can still add links to the matrix.
        data->set_periphery_conn_matrix(m_periphery_conn_matrix);
        m_fdi_cache->add_object(data);
        m_fdi_cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PERIPHERY_SAMPLING_DATA);
        m_fdi_cache->set_data_loaded(true);
    }
}

// Extends the walk by one element and recurses into its fanouts. True means that at least one walk
// from here reached its end, even if complete_periphery_walk then dropped the route. False means
// that each fanout was skipped or led nowhere.
bool DYGR_FITTER_DELAY_INFO_BUILDER::enumerate_periphery_paths(unsigned gid, int depth, std::vector<bool>& visited,
                                                               bool stop_after_first) {
    VX_ASSERT_TEXT(depth >= 0 && depth < k_longest_route_path, "iseg < LONGEST_ROUTE_PATH");
    if (m_temp_route.size() < static_cast<std::size_t>(k_longest_route_path))
        m_temp_route.resize(k_longest_route_path, 0);
    m_temp_route[static_cast<std::size_t>(depth)] = gid;
    // An element reached again ends the walk below it at its first recorded route.
    const std::size_t seen = gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    if (seen >= visited.size()) visited.resize(seen + 1, false);
    // A seen element is not barred but walked in a reduced way: its fanouts are tried only until
    // one yields a result. The flag is passed down, so everything below follows the same rule.
    const bool stop = visited[seen] ? true : stop_after_first;
    visited[seen] = true;
    const std::size_t walk_length = static_cast<std::size_t>(depth) + 1;
    // The first element outside the periphery ends the walk and is its last member. Depth 0 is
    // exempt because a start may be an interface element, which would otherwise end its own walk
    // at once.
    if (depth > 0 && wire_type_of(get_element_type(gid)) != WIRE_TYPE_PERIPHERY) {
        complete_periphery_walk(m_temp_route.data(), walk_length);
        return true;
    }
    const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
    const int edges = re.get_first_purely_redundant_edge();
    // A dead end is still handed over, and a lone start without fanouts gives a walk of length 1.
    if (edges <= 0) {
        complete_periphery_walk(m_temp_route.data(), walk_length);
        return true;
    }
    const bool no_return = walks_without_return(m_family);
    // The types of the fanouts outside the periphery walked so far (few).
    std::vector<DEV_ELEMENT_ENUM> types_seen;
    bool result = false;
    for (int e = 0; e < edges; ++e) {
        const unsigned f = re.get_fanout_incl_purely_redundant_edges(e);
        // The entry one level up is still the element this walk came from, because deeper calls
        // write only beyond the current depth. In these families this stops a walk from bouncing
        // between two elements that drive each other.
        if (no_return && depth > 0 && f == m_temp_route[static_cast<std::size_t>(depth) - 1]) continue;
        if (!is_element_valid_for_sampling(f)) continue;
        const DEV_ELEMENT_ENUM f_type = get_element_type(f);
        const bool periphery = wire_type_of(f_type) == WIRE_TYPE_PERIPHERY;
        // Outside the periphery one fanout of each type is enough, while periphery fanouts are
        // each followed. With fanouts of types A, A and periphery, where A is not periphery, the
        // second A is skipped and two walks go on.
        if (!periphery && std::find(types_seen.begin(), types_seen.end(), f_type) != types_seen.end()) continue;
        // The recursion overwrites m_temp_route beyond this depth only.
        result |= enumerate_periphery_paths(f, depth + 1, visited, stop);
        if (stop && result) break;
        if (!periphery) types_seen.push_back(f_type);
    }
    return result;
}

// Turns one walk into at most two stored routes, one through the start's recorded driver and, for
// an interface element, one through a local line. A variant that cannot be completed, is too long
// or has wrong ends is dropped silently.
void DYGR_FITTER_DELAY_INFO_BUILDER::complete_periphery_walk(const unsigned* walk, std::size_t length) {
    VX_ASSERT_TEXT(!m_fdi_cache || !m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_PERIPHERY_SWITCH),
                   "!m_fdi_cache || !m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_PERIPHERY_SWITCH)");
    VX_ASSERT_TEXT(length > 0, "route.size() > 0");
    const std::size_t k_max_route = static_cast<std::size_t>(k_longest_route_path);
    const unsigned s = walk[0];
    const DEV_ELEMENT_ENUM s_type = get_element_type(s);
    const int s_wire = wire_type_of(s_type);
    auto driver_it = m_periphery_start_drivers.find(s);
    // A start of another wire type, or one without a driver, gets a single attempt in which the
    // walk has nothing put in front.
    const bool has_prefix = (s_wire == WIRE_TYPE_PERIPHERY || s_wire == WIRE_TYPE_INTERFACE) &&
                            driver_it != m_periphery_start_drivers.end();
    // A lone interface element is its route's end: no suffix after it.
    const bool needs_suffix = !(length == 1 && s_wire == WIRE_TYPE_INTERFACE);
    // The route is put together in m_periphery_route (its parts in m_periphery_part), kept at its size when stored.
    std::vector<unsigned>& route = m_periphery_route;
    std::vector<unsigned>& part = m_periphery_part;
    // The fanin chain of a routing element (a route source first, the element last), then the walk.
    auto fanins_then_walk = [&](unsigned gid) {
        part.clear();
        // A negative result means no chain was found, and the caller then drops this attempt.
        if (construct_sampling_path(gid, part, false, true) < 0) return false;
        route.assign(part.begin(), part.end());
        route.insert(route.end(), walk, walk + length);
        return route.size() <= k_max_route;
    };

    for (int attempt = 0; attempt < (has_prefix ? 2 : 1); ++attempt) {
        route.assign(walk, walk + length);
        if (has_prefix) {
            const unsigned d = driver_it->second;
            if (attempt == 0) {
                if (!fanins_then_walk(d)) continue;
            } else {
                // The second variant exists only for an interface element whose recorded driver is
                // a LAB line.
                if (s_wire != WIRE_TYPE_INTERFACE || get_element_type(d) != DEV_ELEMENT_LAB_LINE) continue;
                const DYGR_ROUTE_ELEMENT& re = get_route_element(s);
                // Without a LAB at this place nothing is put in front, and the bare walk goes on
                // to the suffix step and the end tests.
                if (has_lab_at_location(re.get_x(), re.get_y())) {
                    // Built when a route first needs it and then kept for the following walks,
                    // until find_periphery_paths returns.
                    if (m_local_line_places.empty()) m_local_line_places = make_element_place_index(DEV_ELEMENT_LOCAL);
                    unsigned local = DEV_ILLEGAL_GLOBAL_ID;
                    for (int i = 0; i < k_lab_line_indices && local == DEV_ILLEGAL_GLOBAL_ID; ++i) {
                        const unsigned g = find_element_at(m_local_line_places, re.get_x(), re.get_y(), i);
                        if (g != DEV_ILLEGAL_GLOBAL_ID && is_element_valid_for_sampling(g)) local = g;
                    }
                    VX_ASSERT_TEXT(local != DEV_ILLEGAL_GLOBAL_ID, "node_found");
                    if (!fanins_then_walk(local)) continue;
                    // Set as soon as the local line's chain is found, so the link stays even if
                    // the route is dropped further down.
                    if (static_cast<std::size_t>(DEV_ELEMENT_LOCAL) < m_periphery_conn_matrix.size())
                        m_periphery_conn_matrix[DEV_ELEMENT_LOCAL].set(static_cast<uint32_t>(s_type));
                }
            }
        }
        // Only a route that stops on a core element is continued to a sink; any other last element
        // has to pass the sink test itself.
        if (needs_suffix && wire_type_of(get_element_type(route.back())) == WIRE_TYPE_CORE) {
            part.clear();
            if (construct_sampling_path(route.back(), part, true, false) < 0) continue;
            // The suffix begins with the route's last element, so that one is removed first or it
            // would appear twice. A route s, a, c with suffix c, d, e becomes s, a, c, d, e.
            route.pop_back();
            route.insert(route.end(), part.begin(), part.end());
            // Checked again because the suffix can push a route over the limit that its front part
            // still met.
            if (route.size() > k_max_route) continue;
        }
        if (!m_is_route_src.test(get_element_type(route.front())) || !m_is_route_sink.test(get_element_type(route.back())))
            continue;
        if (m_fdi_cache) {
            auto* path = new DYGR_FDI_PATH_PERIPHERY_SWITCH();
            path->set_path(route);
            m_fdi_cache->add_object(path);
        }
        m_periphery_paths.emplace_back(route.begin(), route.end());
    }
}

// Cuts a simulated route down to its periphery part, with one element before it and the elements
// that lead out of it. For core, core, periphery, periphery, core, sink, where the last core type
// is not transitive and the sink is not a periphery type, the result is elements 1 to 4.
DYGR_FITTER_DELAY_INFO_BUILDER::SAMPLED_ROUTE DYGR_FITTER_DELAY_INFO_BUILDER::get_periphery_segment(
    const SAMPLED_ROUTE& route) const {
    const int n = static_cast<int>(route.size());
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i) {
        const DEV_ELEMENT_ENUM type = get_element_type(route[static_cast<std::size_t>(i)].first);
        const int wire = wire_type_of(type);
        if (wire == WIRE_TYPE_PERIPHERY || wire == WIRE_TYPE_INTERFACE) {
            if (first == -1) first = i;
            last = i;
            continue;
        }
        // Elements ahead of the first periphery or interface element are skipped; the one directly
        // before it is added back at the end.
        if (first == -1) continue;
        // The element that leaves the periphery belongs to the segment even when the scan stops on
        // it.
        last = i;
        // The scan goes on past a transitive element, or past one directly followed by a periphery
        // element, so a short detour outside does not split the segment.
        const bool goes_on =
            m_is_transitive_re.test(type) ||
            (i != n - 1 &&
             wire_type_of(get_element_type(route[static_cast<std::size_t>(i) + 1].first)) == WIRE_TYPE_PERIPHERY);
        if (!goes_on) break;
    }
    // A route without a periphery node has no segment.
    if (first == -1) return SAMPLED_ROUTE();
    // Takes in the element that drives the first periphery node; a route that starts with that
    // node has none to add.
    if (first > 0) --first;
    return SAMPLED_ROUTE(route.begin() + first, route.begin() + last + 1);
}

// The first call has to run before m_first_power_setting_done is set, because later calls only
// filter and reuse the routes that call stored.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_periphery_switch_delays() {
    note_call("sample_periphery_switch_delays");
    debug_line("");
    debug_line("Start of periphery delay sampling");
    // Must precede the filter and the counts below, which work on the list filled here.
    if (!m_first_power_setting_done) find_periphery_paths();

    debug_line("");
    debug_line("Sampling periphery routes ...");
    // The erase is permanent: routes dropped here are also gone for any call after this one.
    if (m_first_power_setting_done) {
        // The later setting samples only the routes that cross a low-power switch, and keeps only those.
        m_periphery_paths.erase(std::remove_if(m_periphery_paths.begin(), m_periphery_paths.end(),
                                               [this](const std::vector<unsigned>& path) {
                                                   return !path_touches_low_power_re(path);
                                               }),
                                m_periphery_paths.end());
    }
    std::size_t num_res = 0;
    for (const std::vector<unsigned>& path : m_periphery_paths) num_res += path.size();
    const int num_paths = static_cast<int>(m_periphery_paths.size());
    debug_line("");
    debug_line("Statistics:");
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "num paths = %d, num REs = %d", num_paths, static_cast<int>(num_res));
    debug_line("");
    if (num_paths == 0) {
        debug_line("");
        debug_line("End of periphery delay sampling");
        return;
    }
    int count = 0;
    for (const std::vector<unsigned>& path : m_periphery_paths) {
        ++count;
        if (count % 100 == 0) msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "sampling path %d/%d", count, num_paths);
        VX_ASSERT_TEXT(is_path_valid_for_delay_sampling(path), "is_path_valid_for_delay_sampling(path)");
        // The whole route is simulated from source to sink and cut afterwards, so the values kept
        // come from the complete route and not from an isolated piece.
        SAMPLED_ROUTE segment = get_periphery_segment(simulate_route(path));
        // A route without a periphery or interface element gives an empty segment and adds
        // nothing.
        if (!segment.empty()) add_sampled_route(segment);
    }
    debug_line("");
    debug_line("End of periphery delay sampling");
}
